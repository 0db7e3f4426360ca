#include "ScriptApi/Math/Quaternion.h"
#include <bit>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Quaternion_Class;

    namespace
    {
        constexpr float kDegreesToRadians = 0.017453292f;
        constexpr float kRadiansToDegrees = 57.29578f;
        static_assert(std::bit_cast<uint32_t>(kDegreesToRadians) == 0x3C8EFA35u);
        static_assert(std::bit_cast<uint32_t>(kRadiansToDegrees) == 0x42652EE1u);



        std::atomic<uint8_t> s_GetItemMetadata{0};
        std::atomic<uint8_t> s_SetItemMetadata{0};
        std::atomic<uint8_t> s_ToStringMetadata{0};

        [[noreturn]] void RaiseIndexError(std::atomic<uint8_t>& flag, uint32_t usageList)
        {
            MethodMetadataGuard(flag, usageList);
            RaiseIndexOutOfRangeWithMessage(MetadataSlotValue<ManagedString>(kSlot_QuaternionIndexMessage));
        }
    }

    void Quaternion_ctor(Quaternion* self, float x, float y, float z, float w, const MethodRecord*)
    {
        self->x = x;
        self->y = y;
        self->z = z;
        self->w = w;
    }

    float Quaternion_get_Item(Quaternion* self, int32_t index, const MethodRecord*)
    {
        switch (index)
        {
            case 0: return self->x;
            case 1: return self->y;
            case 2: return self->z;
            case 3: return self->w;
            default: RaiseIndexError(s_GetItemMetadata, kUsage_QuaternionGetItem);
        }
    }

    void Quaternion_set_Item(Quaternion* self, int32_t index, float value, const MethodRecord*)
    {
        switch (index)
        {
            case 0: self->x = value; break;
            case 1: self->y = value; break;
            case 2: self->z = value; break;
            case 3: self->w = value; break;
            default: RaiseIndexError(s_SetItemMetadata, kUsage_QuaternionSetItem);
        }
    }

    Vector3 Quaternion_get_eulerAngles(Quaternion* self, const MethodRecord*)
    {
        Vector3 radians = Quaternion_Internal_ToEulerRad(nullptr, *self, nullptr);
        return Vector3_op_Multiply(nullptr, radians, kRadiansToDegrees, nullptr);
    }

    int32_t Quaternion_GetHashCode(Quaternion* self, const MethodRecord*)
    {
        return FloatHash(self->x) ^ HashShiftLeft(FloatHash(self->y), 2) ^ HashShiftRight(FloatHash(self->z), 2) ^
               HashShiftRight(FloatHash(self->w), 1);
    }

    ManagedBool Quaternion_Equals(Quaternion* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        ManagedObjectHeader* boxed = IsInstSealed(other, &Quaternion_Class);
        if (boxed == nullptr)
            return 0;
        const Quaternion& q = *static_cast<const Quaternion*>(UnboxValue(boxed));
        return FloatEquals(self->x, q.x) && FloatEquals(self->y, q.y) && FloatEquals(self->z, q.z) && FloatEquals(self->w, q.w) ? 1 : 0;
    }

    ManagedString* Quaternion_ToString(Quaternion* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_QuaternionToString);
        const float components[4] = {self->x, self->y, self->z, self->w};
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_Vector4ToStringFormat), &Single_Class, components, sizeof(float), 4);
    }

    Quaternion Quaternion_get_identity(void*, const MethodRecord*)
    {
        return Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    }

    float Quaternion_Dot(void*, Quaternion a, Quaternion b, const MethodRecord*)
    {
        return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w;
    }

    Quaternion Quaternion_AngleAxis(void*, float angle, Vector3 axis, const MethodRecord*)
    {
        Quaternion result{};
        Quaternion_INTERNAL_CALL_AngleAxis(nullptr, angle, &axis, &result, nullptr);
        return result;
    }

    Quaternion Quaternion_LookRotation(void*, Vector3 forward, Vector3 upwards, const MethodRecord*)
    {
        Quaternion result{};
        Quaternion_INTERNAL_CALL_LookRotation(nullptr, &forward, &upwards, &result, nullptr);
        return result;
    }

    Quaternion Quaternion_LookRotation_Forward(void*, Vector3 forward, const MethodRecord*)
    {
        return Quaternion_LookRotation(nullptr, forward, Vector3{0.0f, 1.0f, 0.0f}, nullptr);
    }

    Quaternion Quaternion_Slerp(void*, Quaternion a, Quaternion b, float t, const MethodRecord*)
    {
        Quaternion result{};
        Quaternion_INTERNAL_CALL_Slerp(nullptr, &a, &b, t, &result, nullptr);
        return result;
    }

    Quaternion Quaternion_Lerp(void*, Quaternion a, Quaternion b, float t, const MethodRecord*)
    {
        Quaternion result{};
        Quaternion_INTERNAL_CALL_Lerp(nullptr, &a, &b, t, &result, nullptr);
        return result;
    }

    Quaternion Quaternion_Inverse(void*, Quaternion rotation, const MethodRecord*)
    {
        Quaternion result{};
        Quaternion_INTERNAL_CALL_Inverse(nullptr, &rotation, &result, nullptr);
        return result;
    }

    Quaternion Quaternion_Euler(void*, float x, float y, float z, const MethodRecord*)
    {
        return Quaternion_Euler_Vector(nullptr, Vector3{x, y, z}, nullptr);
    }

    Quaternion Quaternion_Euler_Vector(void*, Vector3 euler, const MethodRecord*)
    {
        return Quaternion_Internal_FromEulerRad(nullptr, Vector3_op_Multiply(nullptr, euler, kDegreesToRadians, nullptr), nullptr);
    }

    Vector3 Quaternion_Internal_ToEulerRad(void*, Quaternion rotation, const MethodRecord*)
    {
        Vector3 result{};
        Quaternion_INTERNAL_CALL_Internal_ToEulerRad(nullptr, &rotation, &result, nullptr);
        return result;
    }

    Quaternion Quaternion_Internal_FromEulerRad(void*, Vector3 euler, const MethodRecord*)
    {
        Quaternion result{};
        Quaternion_INTERNAL_CALL_Internal_FromEulerRad(nullptr, &euler, &result, nullptr);
        return result;
    }

    Quaternion Quaternion_op_Multiply(void*, Quaternion l, Quaternion r, const MethodRecord*)
    {
        return Quaternion{l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y,
                          l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
                          l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x,
                          l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
    }

    Vector3 Quaternion_op_Multiply_Point(void*, Quaternion q, Vector3 p, const MethodRecord*)
    {
        float x2 = q.x * 2.0f;
        float y2 = q.y * 2.0f;
        float z2 = q.z * 2.0f;
        float xx = q.x * x2;
        float yy = q.y * y2;
        float zz = q.z * z2;
        float xy = q.x * y2;
        float xz = q.x * z2;
        float yz = q.y * z2;
        float wx = q.w * x2;
        float wy = q.w * y2;
        float wz = q.w * z2;
        return Vector3{(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
                       (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
                       (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
    }

    void Quaternion_INTERNAL_CALL_AngleAxis(void*, float angle, Vector3* axis, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Quaternion_INTERNAL_CALL_AngleAxis)(angle, axis, value);
    }

    void Quaternion_INTERNAL_CALL_LookRotation(void*, Vector3* forward, Vector3* upwards, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Quaternion_INTERNAL_CALL_LookRotation)(forward, upwards, value);
    }

    void Quaternion_INTERNAL_CALL_Slerp(void*, Quaternion* a, Quaternion* b, float t, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Quaternion_INTERNAL_CALL_Slerp)(a, b, t, value);
    }

    void Quaternion_INTERNAL_CALL_Lerp(void*, Quaternion* a, Quaternion* b, float t, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Quaternion_INTERNAL_CALL_Lerp)(a, b, t, value);
    }

    void Quaternion_INTERNAL_CALL_Inverse(void*, Quaternion* rotation, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Quaternion_INTERNAL_CALL_Inverse)(rotation, value);
    }

    void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(void*, Quaternion* rotation, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Quaternion_INTERNAL_CALL_Internal_ToEulerRad)(rotation, value);
    }

    void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(void*, Vector3* euler, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Quaternion_INTERNAL_CALL_Internal_FromEulerRad)(euler, value);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Quaternion_ctor = MakeMethod<&Quaternion_ctor>(".ctor");
        MethodRecord s_Quaternion_get_Item = MakeMethod<&Quaternion_get_Item>("get_Item", 0, &Single_Class);
        MethodRecord s_Quaternion_set_Item = MakeMethod<&Quaternion_set_Item>("set_Item");
        MethodRecord s_Quaternion_get_eulerAngles = MakeMethod<&Quaternion_get_eulerAngles>("get_eulerAngles", 0, &Vector3_Class);
        MethodRecord s_Quaternion_Equals = MakeValueTypeVirtual<&Quaternion_Equals, &::Object_Class>("Equals", &Boolean_Class);
        MethodRecord s_Quaternion_GetHashCode = MakeValueTypeVirtual<&Quaternion_GetHashCode>("GetHashCode", &Int32_Class);
        MethodRecord s_Quaternion_ToString = MakeValueTypeVirtual<&Quaternion_ToString>("ToString", &::String_Class);
        MethodRecord s_Quaternion_get_identity = MakeMethod<&Quaternion_get_identity>("get_identity", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_Dot = MakeMethod<&Quaternion_Dot>("Dot", kStatic, &Single_Class);
        MethodRecord s_Quaternion_AngleAxis = MakeMethod<&Quaternion_AngleAxis>("AngleAxis", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_LookRotation = MakeMathMethod<&Quaternion_LookRotation, &Vector3_Class, &Vector3_Class>("LookRotation", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_LookRotation_Forward = MakeMathMethod<&Quaternion_LookRotation_Forward, &Vector3_Class>("LookRotation", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_Slerp = MakeMethod<&Quaternion_Slerp>("Slerp", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_Lerp = MakeMethod<&Quaternion_Lerp>("Lerp", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_Inverse = MakeMethod<&Quaternion_Inverse>("Inverse", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_Euler = MakeMathMethod<&Quaternion_Euler, &Single_Class, &Single_Class, &Single_Class>("Euler", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_Euler_Vector = MakeMathMethod<&Quaternion_Euler_Vector, &Vector3_Class>("Euler", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_Internal_ToEulerRad = MakeMethod<&Quaternion_Internal_ToEulerRad>("Internal_ToEulerRad", kStatic, &Vector3_Class);
        MethodRecord s_Quaternion_Internal_FromEulerRad =
            MakeMethod<&Quaternion_Internal_FromEulerRad>("Internal_FromEulerRad", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_op_Multiply = MakeMathMethod<&Quaternion_op_Multiply, &Quaternion_Class, &Quaternion_Class>("op_Multiply", kStatic, &Quaternion_Class);
        MethodRecord s_Quaternion_op_Multiply_Point = MakeMathMethod<&Quaternion_op_Multiply_Point, &Quaternion_Class, &Vector3_Class>("op_Multiply", kStatic, &Vector3_Class);
        MethodRecord s_Quaternion_INTERNAL_CALL_AngleAxis = MakeMethod<&Quaternion_INTERNAL_CALL_AngleAxis>("INTERNAL_CALL_AngleAxis", kStatic);
        MethodRecord s_Quaternion_INTERNAL_CALL_LookRotation =
            MakeMethod<&Quaternion_INTERNAL_CALL_LookRotation>("INTERNAL_CALL_LookRotation", kStatic);
        MethodRecord s_Quaternion_INTERNAL_CALL_Slerp = MakeMethod<&Quaternion_INTERNAL_CALL_Slerp>("INTERNAL_CALL_Slerp", kStatic);
        MethodRecord s_Quaternion_INTERNAL_CALL_Lerp = MakeMethod<&Quaternion_INTERNAL_CALL_Lerp>("INTERNAL_CALL_Lerp", kStatic);
        MethodRecord s_Quaternion_INTERNAL_CALL_Inverse = MakeMethod<&Quaternion_INTERNAL_CALL_Inverse>("INTERNAL_CALL_Inverse", kStatic);
        MethodRecord s_Quaternion_INTERNAL_CALL_Internal_ToEulerRad =
            MakeMethod<&Quaternion_INTERNAL_CALL_Internal_ToEulerRad>("INTERNAL_CALL_Internal_ToEulerRad", kStatic);
        MethodRecord s_Quaternion_INTERNAL_CALL_Internal_FromEulerRad =
            MakeMethod<&Quaternion_INTERNAL_CALL_Internal_FromEulerRad>("INTERNAL_CALL_Internal_FromEulerRad", kStatic);
    }

    void DefineQuaternionClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Quaternion_Class, "VexelEngine", "Quaternion", &ValueType_Class, 0)
            .ValueType(sizeof(Quaternion), alignof(Quaternion))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("x", BoxedFieldOffset(offsetof(Quaternion, x)), kTypeR4, &Single_Class)
            .Field("y", BoxedFieldOffset(offsetof(Quaternion, y)), kTypeR4, &Single_Class)
            .Field("z", BoxedFieldOffset(offsetof(Quaternion, z)), kTypeR4, &Single_Class)
            .Field("w", BoxedFieldOffset(offsetof(Quaternion, w)), kTypeR4, &Single_Class)
            .Method(s_Quaternion_ctor)
            .Virtual(kSlotEquals, s_Quaternion_Equals)
            .Virtual(kSlotGetHashCode, s_Quaternion_GetHashCode)
            .Virtual(kSlotToString, s_Quaternion_ToString)
            .Method(s_Quaternion_get_Item)
            .Method(s_Quaternion_set_Item)
            .Method(s_Quaternion_get_eulerAngles)
            .Method(s_Quaternion_get_identity)
            .Method(s_Quaternion_Dot)
            .Method(s_Quaternion_AngleAxis)
            .Method(s_Quaternion_LookRotation)
            .Method(s_Quaternion_LookRotation_Forward)
            .Method(s_Quaternion_Slerp)
            .Method(s_Quaternion_Lerp)
            .Method(s_Quaternion_Inverse)
            .Method(s_Quaternion_Euler)
            .Method(s_Quaternion_Euler_Vector)
            .Method(s_Quaternion_Internal_ToEulerRad)
            .Method(s_Quaternion_Internal_FromEulerRad)
            .Method(s_Quaternion_op_Multiply)
            .Method(s_Quaternion_op_Multiply_Point)
            .Method(s_Quaternion_INTERNAL_CALL_AngleAxis)
            .Method(s_Quaternion_INTERNAL_CALL_LookRotation)
            .Method(s_Quaternion_INTERNAL_CALL_Slerp)
            .Method(s_Quaternion_INTERNAL_CALL_Lerp)
            .Method(s_Quaternion_INTERNAL_CALL_Inverse)
            .Method(s_Quaternion_INTERNAL_CALL_Internal_ToEulerRad)
            .Method(s_Quaternion_INTERNAL_CALL_Internal_FromEulerRad);
    }
}
