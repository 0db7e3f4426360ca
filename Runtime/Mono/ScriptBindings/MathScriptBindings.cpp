#include "Runtime/Mono/ScriptBindings/MathScriptBindings.h"
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Foundation/Math/RectOffset.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/RotationConstruction.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Objects/Misc/RandomState.h"

namespace Vector3ScriptBindings
{
    using VexelEngine::Vector3;

    void INTERNAL_CALL_Slerp(Vector3* a, Vector3* b, float t, Vector3* value)
    {
        const float clamped = t > 1.0f ? 1.0f : (t < 0.0f ? 0.0f : t);
        ScriptingValue<Vector3f>(value) = Vector3Slerp(ScriptingValue<Vector3f>(a), ScriptingValue<Vector3f>(b), clamped);
    }
}

namespace QuaternionScriptBindings
{
    namespace
    {
        Vector3f& V(Vector3* value) { return ScriptingValue<Vector3f>(value); }
        Quaternionf& Q(Quaternion* value) { return ScriptingValue<Quaternionf>(value); }
        float Clamp01(float t) { return t > 1.0f ? 1.0f : (t < 0.0f ? 0.0f : t); }
    }

    void INTERNAL_CALL_AngleAxis(float angle, Vector3* axis, Quaternion* value)
    {
        const Vector3f a = V(axis);
        const float length = Magnitude(a);
        if (!(length > 1e-6f))
        {
            Q(value) = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
            return;
        }
        const float half = ((angle / 360.0f) * 2.0f) * 3.1415927f * 0.5f;
        const float k = std::sin(half) / length;
        Q(value) = Quaternionf(a.x * k, a.y * k, a.z * k, std::cos(half));
    }

    void INTERNAL_CALL_LookRotation(Vector3* forward, Vector3* upwards, Quaternion* value)
    {
        Quaternionf result(0.0f, 0.0f, 0.0f, 1.0f);
        const Vector3f view = V(forward);
        if (!LookRotationToQuaternion(view, V(upwards), result))
        {
            result = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
            const float length = Magnitude(view);
            if (length > 1e-5f)
            {
                Matrix3x3f fromTo;
                fromTo.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), view / length);
                MatrixToQuaternion(fromTo, result);
            }
            else
                LogString("Look rotation viewing vector is zero");
        }
        Q(value) = result;
    }

    void INTERNAL_CALL_Slerp(Quaternion* a, Quaternion* b, float t, Quaternion* value) { Q(value) = QuaternionSlerp(Q(a), Q(b), Clamp01(t)); }

    void INTERNAL_CALL_Lerp(Quaternion* a, Quaternion* b, float t, Quaternion* value)
    {
        t = Clamp01(t);
        const Quaternionf from = Q(a);
        Quaternionf to = Q(b);
        if (Dot(from, to) < 0.0f)
            to = Quaternionf(-to.x, -to.y, -to.z, -to.w);
        const Quaternionf r(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t, from.w + (to.w - from.w) * t);
        const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        Q(value) = Quaternionf(r.x / length, r.y / length, r.z / length, r.w / length);
    }

    void INTERNAL_CALL_Inverse(Quaternion* rotation, Quaternion* value)
    {
        const Quaternionf q = Q(rotation);
        Q(value) = Quaternionf(-q.x, -q.y, -q.z, q.w);
    }

    void INTERNAL_CALL_Internal_ToEulerRad(Quaternion* rotation, Vector3* value)
    {
        const Quaternionf q = Q(rotation);
        const float length = Magnitude(q);
        const Quaternionf normalized = length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : q / length;
        V(value) = QuaternionToEuler(normalized, kOrderZXY);
    }

    void INTERNAL_CALL_Internal_FromEulerRad(Vector3* euler, Quaternion* value) { Q(value) = EulerToQuaternion(V(euler), kOrderZXY); }
}

namespace RandomScriptBindings
{
    uint32_t NextRandom(RandomState& state)
    {
        const uint32_t t = state.x ^ (state.x << 11);
        state.x = state.y;
        state.y = state.z;
        state.z = state.w;
        state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
        return state.w;
    }

    float RandomUnit(uint32_t draw)
    {
        const uint32_t bits = 0x34000001u;
        float scale;
        std::memcpy(&scale, &bits, sizeof(scale));
        return static_cast<float>(draw & 0x7FFFFFu) * scale;
    }

    float Range(float min, float max)
    {
        const float u = RandomUnit(NextRandom(GetRandomState()));
        return u * min + (1.0f - u) * max;
    }

    int32_t RandomRangeInt(int32_t min, int32_t max)
    {
        if (min == max)
            return min;
        const uint32_t draw = NextRandom(GetRandomState());
        if (min < max)
            return static_cast<int32_t>(static_cast<uint32_t>(min) + draw % (static_cast<uint32_t>(max) - static_cast<uint32_t>(min)));
        return static_cast<int32_t>(static_cast<uint32_t>(min) - draw % (static_cast<uint32_t>(min) - static_cast<uint32_t>(max)));
    }

    float get_value() { return RandomUnit(NextRandom(GetRandomState())); }

    void INTERNAL_get_insideUnitSphere(VexelEngine::Vector3* value)
    {
        RandomState& state = GetRandomState();
        const float u1 = RandomUnit(NextRandom(state));
        const float u2 = RandomUnit(NextRandom(state));
        const float u3 = RandomUnit(NextRandom(state));
        const float m = 1.0f - 2.0f * u1;
        const float angle = u2 * 0.0f + (1.0f - u2) * 6.2831855f;
        const float radius = std::pow(u3, 0.33333334f);
        const float ring = std::sqrt(1.0f - m * m);
        ScriptingValue<Vector3f>(value) = Vector3f(radius * ring * std::cos(angle), radius * ring * std::sin(angle), radius * m);
    }
}

namespace GradientScriptBindings
{
    namespace
    {
        // The managed object's first field holds the native gradient's address.
        GradientNEW*& Record(VexelEngine::Gradient_Instance* self)
        {
            ManagedObjectHeader* managed = reinterpret_cast<ManagedObjectHeader*>(ScriptingCheckNotNull(self));
            return reinterpret_cast<GradientNEW*&>(static_cast<ScriptingNativeRecordWrapper*>(managed)->nativeRecord);
        }
    }

    void Init(VexelEngine::Gradient_Instance* self)
    {
        GradientNEW*& record = Record(self);
        record = VEXEL_NEW(GradientNEW, kMemDefault);
    }

    void Cleanup(VexelEngine::Gradient_Instance* self)
    {
        GradientNEW*& record = Record(self);
        if (record == nullptr)
            return;
        VEXEL_DELETE(record, kMemDefault);
        // Cleared, so that a second clean-up (the finaliser after an explicit one) frees nothing.
        record = nullptr;
    }
}

namespace Matrix4x4ScriptBindings
{
    void INTERNAL_CALL_TRS(VexelEngine::Vector3* pos, VexelEngine::Quaternion* q, VexelEngine::Vector3* s, VexelEngine::Matrix4x4* value)
    {
        Matrix4x4f result;
        result.SetTRS(ScriptingValue<Vector3f>(pos), ScriptingValue<Quaternionf>(q), ScriptingValue<Vector3f>(s));
        ScriptingValue<Matrix4x4f>(value) = result;
    }

    void INTERNAL_CALL_Inverse(VexelEngine::Matrix4x4* m, VexelEngine::Matrix4x4* value)
    {
        Matrix4x4f copy = ScriptingValue<Matrix4x4f>(m);
        InvertMatrix4x4Full(copy.m_Data, copy.m_Data);
        ScriptingValue<Matrix4x4f>(value) = copy;
    }
}

namespace RectOffsetScriptBindings
{
    namespace
    {
        void*& Field(ManagedObjectHeader* self) { return static_cast<ScriptingNativeRecordWrapper*>(ScriptingCheckNotNull(self))->nativeRecord; }

        RectOffset& Record(ManagedObjectHeader* self)
        {
            void* record = self != nullptr ? Field(self) : nullptr;
            if (record == nullptr)
                ScriptingRaiseNullReferenceException("GetRef");
            return *static_cast<RectOffset*>(record);
        }
    }

    void Init(ManagedObjectHeader* self) { Field(self) = VEXEL_NEW(RectOffset, kMemDefault); }

    void Cleanup(ManagedObjectHeader* self)
    {
        void*& field = Field(self);
        if (field == nullptr)
            return;
        VEXEL_DELETE(static_cast<RectOffset*>(field), kMemDefault);
        field = nullptr;
    }

    int32_t get_left(ManagedObjectHeader* self) { return Record(self).left; }
    void set_left(ManagedObjectHeader* self, int32_t value) { Record(self).left = value; }
    int32_t get_right(ManagedObjectHeader* self) { return Record(self).right; }
    void set_right(ManagedObjectHeader* self, int32_t value) { Record(self).right = value; }
    int32_t get_top(ManagedObjectHeader* self) { return Record(self).top; }
    void set_top(ManagedObjectHeader* self, int32_t value) { Record(self).top = value; }
    int32_t get_bottom(ManagedObjectHeader* self) { return Record(self).bottom; }
    void set_bottom(ManagedObjectHeader* self, int32_t value) { Record(self).bottom = value; }
    int32_t get_horizontal(ManagedObjectHeader* self) { return Record(self).left + Record(self).right; }
    int32_t get_vertical(ManagedObjectHeader* self) { return Record(self).top + Record(self).bottom; }

    void INTERNAL_CALL_Remove(ManagedObjectHeader* self, VexelEngine::Rect* rect, VexelEngine::Rect* value)
    {
        const RectOffset& offsets = Record(self);
        const Rectf r = ScriptingValue<Rectf>(rect);
        const float left = float(offsets.left), right = float(offsets.right), top = float(offsets.top), bottom = float(offsets.bottom);
        ScriptingValue<Rectf>(value) = Rectf(r.x + left, r.y + top, (r.width - left) - right, (r.height - top) - bottom);
    }
}
