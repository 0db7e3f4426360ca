#include "Runtime/Mono/ScriptBindings/AnimationCurveScriptBindings.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace
{
    AnimationCurve*& CurveSlot(ManagedObjectHeader* self)
    {
        return reinterpret_cast<AnimationCurve*&>(static_cast<ScriptingNativeRecordWrapper*>(self)->nativeRecord);
    }
    // A managed key has the engine key's layout: time, value, in slope, out slope.
    static_assert(sizeof(Keyframe) == 16);

    AnimationCurve& CheckedCurve(ManagedObjectHeader* self)
    {
        AnimationCurve* curve = self != nullptr ? CurveSlot(self) : nullptr;
        if (curve == nullptr)
            ScriptingRaiseNullReferenceException("GetRef");
        return *curve;
    }
}

namespace AnimationCurveScriptBindings
{
    void Init(ManagedObjectHeader* self, ManagedArray* keys)
    {
        if (self == nullptr)
            return;
        AnimationCurve* curve = VEXEL_NEW(AnimationCurve, kMemDefault);
        if (keys != nullptr && keys->GetLength() > 0)
        {
            AnimationCurve::KeyframeContainer& list = curve->GetKeys();
            list.resize_uninitialized(size_t(keys->GetLength()));
            std::memcpy(list.data(), keys->Elements(), list.size() * sizeof(Keyframe));
            curve->RemoveNonFiniteKeys();
            // Stable: keys of equal time keep the order the script gave them.
            std::stable_sort(list.begin(), list.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            curve->InvalidateCache();
        }
        VEXEL_DELETE(CurveSlot(self), kMemDefault);
        CurveSlot(self) = curve;
    }

    void Cleanup(ManagedObjectHeader* self)
    {
        if (self == nullptr)
            return;
        VEXEL_DELETE(CurveSlot(self), kMemDefault);
        CurveSlot(self) = nullptr;
    }

    float Evaluate(ManagedObjectHeader* self, float time)
    {
        AnimationCurve* curve = self != nullptr ? CurveSlot(self) : nullptr;
        return curve != nullptr ? curve->Evaluate(time) : 0.0f;
    }

    int32_t GetLength(ManagedObjectHeader* self)
    {
        const AnimationCurve* curve = self != nullptr ? CurveSlot(self) : nullptr;
        return curve != nullptr ? curve->GetKeyCount() : 0;
    }

    void INTERNAL_CALL_GetKey_Internal(ManagedObjectHeader* self, int32_t index, VexelEngine::Keyframe* value)
    {
        if (index < 0)
            ScriptingRaiseOutOfRangeException("GetKey");
        const AnimationCurve& curve = CheckedCurve(self);
        if (index >= curve.GetKeyCount())
            ScriptingRaiseOutOfRangeException("GetKey");
        std::memcpy(ScriptingCheckNotNull(value), &curve.GetKey(index), sizeof(Keyframe));
    }

    ManagedArray* GetKeys(ManagedObjectHeader* self)
    {
        const AnimationCurve& curve = CheckedCurve(self);
        const int32_t count = curve.GetKeyCount();
        ManagedArray* keys = ScriptingArrayNew(GetCommonScriptingClasses().keyframe, sizeof(Keyframe), count);
        if (count > 0)
            std::memcpy(keys->Elements(), curve.GetKeys().data(), size_t(count) * sizeof(Keyframe));
        return keys;
    }
}
