#include "Runtime/Mono/ScriptBindings/AnimationCurveScriptBindings.h"
#include <cstring>
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace
{
    AnimationCurve*& CurveSlot(ManagedObjectHeader* self)
    {
        return reinterpret_cast<AnimationCurve*&>(static_cast<ScriptingNativeRecordWrapper*>(self)->nativeRecord);
    }
    // A managed key has the engine key's layout: time, value, in slope, out slope.
    static_assert(sizeof(Keyframe) == 16);
}

namespace AnimationCurveScriptBindings
{
    void Init(ManagedObjectHeader* self, ManagedArray* keys)
    {
        if (self == nullptr)
            return;
        AnimationCurve* curve = VEXEL_NEW(AnimationCurve, kMemDefault);
        if (keys != nullptr)
        {
            const int32_t count = keys->GetLength();
            for (int32_t i = 0; i < count; ++i)
            {
                Keyframe key;
                std::memcpy(&key, static_cast<const char*>(keys->Elements()) + size_t(i) * sizeof(Keyframe), sizeof(Keyframe));
                curve->InsertKey(key);
            }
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
}
