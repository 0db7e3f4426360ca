#include "ScriptApi/Math/Vector3.h"
#include <cmath>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Vector3_Class;

    namespace
    {

        std::atomic<uint8_t> s_SetItemMetadata{0};
        std::atomic<uint8_t> s_ToStringMetadata{0};

        MethodRecord s_Ctor = MakeMathMethod<&Vector3_ctor, &Single_Class, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_CtorXY = MakeMathMethod<&Vector3_ctor_XY, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_Lerp =
            MakeMathMethod<&Vector3_Lerp, &Vector3_Class, &Vector3_Class, &Single_Class>("Lerp", kMethodStatic, &Vector3_Class);
        MethodRecord s_Slerp =
            MakeMathMethod<&Vector3_Slerp, &Vector3_Class, &Vector3_Class, &Single_Class>("Slerp", kMethodStatic, &Vector3_Class);
        MethodRecord s_InternalSlerp = MakeMathMethod<&Vector3_INTERNAL_CALL_Slerp>("INTERNAL_CALL_Slerp", kMethodStatic, nullptr);
        MethodRecord s_SetItem = MakeMathMethod<&Vector3_set_Item, &Int32_Class, &Single_Class>("set_Item", 0, nullptr);
        MethodRecord s_Scale = MakeMathMethod<&Vector3_Scale, &Vector3_Class, &Vector3_Class>("Scale", kMethodStatic, &Vector3_Class);
        MethodRecord s_ScaleInPlace = MakeMathMethod<&Vector3_Scale_InPlace, &Vector3_Class>("Scale", 0, nullptr);
        MethodRecord s_Cross = MakeMathMethod<&Vector3_Cross, &Vector3_Class, &Vector3_Class>("Cross", kMethodStatic, &Vector3_Class);
        MethodRecord s_Reflect = MakeMathMethod<&Vector3_Reflect, &Vector3_Class, &Vector3_Class>("Reflect", kMethodStatic, &Vector3_Class);
        MethodRecord s_Dot = MakeMathMethod<&Vector3_Dot, &Vector3_Class, &Vector3_Class>("Dot", kMethodStatic, &Single_Class);
        MethodRecord s_Magnitude = MakeMathMethod<&Vector3_Magnitude, &Vector3_Class>("Magnitude", kMethodStatic, &Single_Class);
        MethodRecord s_GetMagnitude = MakeMathMethod<&Vector3_get_magnitude>("get_magnitude", 0, &Single_Class);
        MethodRecord s_SqrMagnitude = MakeMathMethod<&Vector3_SqrMagnitude, &Vector3_Class>("SqrMagnitude", kMethodStatic, &Single_Class);
        MethodRecord s_GetSqrMagnitude = MakeMathMethod<&Vector3_get_sqrMagnitude>("get_sqrMagnitude", 0, &Single_Class);
        MethodRecord s_Normalize = MakeMathMethod<&Vector3_Normalize, &Vector3_Class>("Normalize", kMethodStatic, &Vector3_Class);
        MethodRecord s_NormalizeInPlace = MakeMathMethod<&Vector3_Normalize_InPlace>("Normalize", 0, nullptr);
        MethodRecord s_GetNormalized = MakeMathMethod<&Vector3_get_normalized>("get_normalized", 0, &Vector3_Class);
        MethodRecord s_Distance = MakeMathMethod<&Vector3_Distance, &Vector3_Class, &Vector3_Class>("Distance", kMethodStatic, &Single_Class);
        MethodRecord s_Angle = MakeMathMethod<&Vector3_Angle, &Vector3_Class, &Vector3_Class>("Angle", kMethodStatic, &Single_Class);
        MethodRecord s_Min = MakeMathMethod<&Vector3_Min, &Vector3_Class, &Vector3_Class>("Min", kMethodStatic, &Vector3_Class);
        MethodRecord s_Max = MakeMathMethod<&Vector3_Max, &Vector3_Class, &Vector3_Class>("Max", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetZero = MakeMathMethod<&Vector3_get_zero>("get_zero", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetOne = MakeMathMethod<&Vector3_get_one>("get_one", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetRight = MakeMathMethod<&Vector3_get_right>("get_right", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetLeft = MakeMathMethod<&Vector3_get_left>("get_left", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetUp = MakeMathMethod<&Vector3_get_up>("get_up", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetDown = MakeMathMethod<&Vector3_get_down>("get_down", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetForward = MakeMathMethod<&Vector3_get_forward>("get_forward", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetBack = MakeMathMethod<&Vector3_get_back>("get_back", kMethodStatic, &Vector3_Class);
        MethodRecord s_Addition =
            MakeMathMethod<&Vector3_op_Addition, &Vector3_Class, &Vector3_Class>("op_Addition", kMethodStatic, &Vector3_Class);
        MethodRecord s_Subtraction =
            MakeMathMethod<&Vector3_op_Subtraction, &Vector3_Class, &Vector3_Class>("op_Subtraction", kMethodStatic, &Vector3_Class);
        MethodRecord s_UnaryNegation =
            MakeMathMethod<&Vector3_op_UnaryNegation, &Vector3_Class>("op_UnaryNegation", kMethodStatic, &Vector3_Class);
        MethodRecord s_Multiply =
            MakeMathMethod<&Vector3_op_Multiply, &Vector3_Class, &Single_Class>("op_Multiply", kMethodStatic, &Vector3_Class);
        MethodRecord s_MultiplyFloatVector =
            MakeMathMethod<&Vector3_op_Multiply_FloatVector, &Single_Class, &Vector3_Class>("op_Multiply", kMethodStatic, &Vector3_Class);
        MethodRecord s_Division =
            MakeMathMethod<&Vector3_op_Division, &Vector3_Class, &Single_Class>("op_Division", kMethodStatic, &Vector3_Class);
        MethodRecord s_Equality =
            MakeMathMethod<&Vector3_op_Equality, &Vector3_Class, &Vector3_Class>("op_Equality", kMethodStatic, &Boolean_Class);
        MethodRecord s_Inequality =
            MakeMathMethod<&Vector3_op_Inequality, &Vector3_Class, &Vector3_Class>("op_Inequality", kMethodStatic, &Boolean_Class);
        MethodRecord s_GetHashCode = MakeValueTypeVirtual<&Vector3_GetHashCode>("GetHashCode", &Int32_Class);
        MethodRecord s_Equals = MakeValueTypeVirtual<&Vector3_Equals, &::Object_Class>("Equals", &Boolean_Class);
        MethodRecord s_ToString = MakeValueTypeVirtual<&Vector3_ToString>("ToString", &String_Class);
    }

    void Vector3_ctor(Vector3* self, float x, float y, float z, const MethodRecord*)
    {
        self->x = x;
        self->y = y;
        self->z = z;
    }

    void Vector3_ctor_XY(Vector3* self, float x, float y, const MethodRecord*)
    {
        self->x = x;
        self->y = y;
        self->z = 0.0f;
    }

    Vector3 Vector3_Lerp(void*, Vector3 a, Vector3 b, float t, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        t = Mathf_Clamp01(nullptr, t, nullptr);
        return Vector3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

    Vector3 Vector3_Slerp(void*, Vector3 a, Vector3 b, float t, const MethodRecord*)
    {
        Vector3 value{};
        Vector3_INTERNAL_CALL_Slerp(nullptr, &a, &b, t, &value, nullptr);
        return value;
    }

    void Vector3_INTERNAL_CALL_Slerp(void*, Vector3* a, Vector3* b, float t, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Vector3_INTERNAL_CALL_Slerp)(a, b, t, value);
    }

    void Vector3_set_Item(Vector3* self, int32_t index, float value, const MethodRecord*)
    {
        switch (index)
        {
            case 0:
                self->x = value;
                return;
            case 1:
                self->y = value;
                return;
            case 2:
                self->z = value;
                return;
            default:
                MethodMetadataGuard(s_SetItemMetadata, kUsage_Vector3SetItem);
                RaiseIndexOutOfRangeWithMessage(MetadataSlotValue<ManagedString>(kSlot_Vector3IndexMessage));
        }
    }

    Vector3 Vector3_Scale(void*, Vector3 a, Vector3 b, const MethodRecord*) { return Vector3{a.x * b.x, a.y * b.y, a.z * b.z}; }

    void Vector3_Scale_InPlace(Vector3* self, Vector3 scale, const MethodRecord*)
    {
        self->x = self->x * scale.x;
        self->y = self->y * scale.y;
        self->z = self->z * scale.z;
    }

    Vector3 Vector3_Cross(void*, Vector3 lhs, Vector3 rhs, const MethodRecord*)
    {
        return Vector3{lhs.y * rhs.z - lhs.z * rhs.y, lhs.z * rhs.x - lhs.x * rhs.z, lhs.x * rhs.y - lhs.y * rhs.x};
    }

    Vector3 Vector3_Reflect(void*, Vector3 inDirection, Vector3 inNormal, const MethodRecord*)
    {
        float s = -2.0f * Vector3_Dot(nullptr, inDirection, inNormal, nullptr);
        return Vector3{inDirection.x + inNormal.x * s, inDirection.y + inNormal.y * s, inDirection.z + inNormal.z * s};
    }

    float Vector3_Dot(void*, Vector3 lhs, Vector3 rhs, const MethodRecord*) { return (lhs.x * rhs.x + lhs.y * rhs.y) + lhs.z * rhs.z; }

    float Vector3_Magnitude(void*, Vector3 a, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        return Mathf_Sqrt(nullptr, (a.x * a.x + a.y * a.y) + a.z * a.z, nullptr);
    }

    float Vector3_get_magnitude(Vector3* self, const MethodRecord*) { return Vector3_Magnitude(nullptr, *self, nullptr); }

    float Vector3_SqrMagnitude(void*, Vector3 a, const MethodRecord*) { return (a.x * a.x + a.y * a.y) + a.z * a.z; }

    float Vector3_get_sqrMagnitude(Vector3* self, const MethodRecord*) { return Vector3_SqrMagnitude(nullptr, *self, nullptr); }

    Vector3 Vector3_Normalize(void*, Vector3 value, const MethodRecord*)
    {
        float magnitude = Vector3_Magnitude(nullptr, value, nullptr);
        return magnitude > kVectorNormalizeThreshold ? Vector3_op_Division(nullptr, value, magnitude, nullptr) : Vector3{0.0f, 0.0f, 0.0f};
    }

    void Vector3_Normalize_InPlace(Vector3* self, const MethodRecord*) { *self = Vector3_Normalize(nullptr, *self, nullptr); }

    Vector3 Vector3_get_normalized(Vector3* self, const MethodRecord*) { return Vector3_Normalize(nullptr, *self, nullptr); }

    float Vector3_Distance(void*, Vector3 a, Vector3 b, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        Vector3 d{a.x - b.x, a.y - b.y, a.z - b.z};
        return Mathf_Sqrt(nullptr, (d.x * d.x + d.y * d.y) + d.z * d.z, nullptr);
    }

    float Vector3_Angle(void*, Vector3 from, Vector3 to, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        Vector3 f = Vector3_Normalize(nullptr, from, nullptr);
        Vector3 t = Vector3_Normalize(nullptr, to, nullptr);
        float d = Mathf_ClampFloat(nullptr, Vector3_Dot(nullptr, f, t, nullptr), -1.0f, 1.0f, nullptr);
        return std::acos(d) * kDegreesPerRadian;
    }

    Vector3 Vector3_Min(void*, Vector3 lhs, Vector3 rhs, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        return Vector3{Mathf_MinFloat(nullptr, lhs.x, rhs.x, nullptr), Mathf_MinFloat(nullptr, lhs.y, rhs.y, nullptr),
                       Mathf_MinFloat(nullptr, lhs.z, rhs.z, nullptr)};
    }

    Vector3 Vector3_Max(void*, Vector3 lhs, Vector3 rhs, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        return Vector3{Mathf_MaxFloat(nullptr, lhs.x, rhs.x, nullptr), Mathf_MaxFloat(nullptr, lhs.y, rhs.y, nullptr),
                       Mathf_MaxFloat(nullptr, lhs.z, rhs.z, nullptr)};
    }

    Vector3 Vector3_get_zero(void*, const MethodRecord*) { return Vector3{0.0f, 0.0f, 0.0f}; }
    Vector3 Vector3_get_one(void*, const MethodRecord*) { return Vector3{1.0f, 1.0f, 1.0f}; }
    Vector3 Vector3_get_right(void*, const MethodRecord*) { return Vector3{1.0f, 0.0f, 0.0f}; }
    Vector3 Vector3_get_left(void*, const MethodRecord*) { return Vector3{-1.0f, 0.0f, 0.0f}; }
    Vector3 Vector3_get_up(void*, const MethodRecord*) { return Vector3{0.0f, 1.0f, 0.0f}; }
    Vector3 Vector3_get_down(void*, const MethodRecord*) { return Vector3{0.0f, -1.0f, 0.0f}; }
    Vector3 Vector3_get_forward(void*, const MethodRecord*) { return Vector3{0.0f, 0.0f, 1.0f}; }
    Vector3 Vector3_get_back(void*, const MethodRecord*) { return Vector3{0.0f, 0.0f, -1.0f}; }

    Vector3 Vector3_op_Addition(void*, Vector3 a, Vector3 b, const MethodRecord*) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z}; }

    Vector3 Vector3_op_Subtraction(void*, Vector3 a, Vector3 b, const MethodRecord*) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }

    Vector3 Vector3_op_UnaryNegation(void*, Vector3 a, const MethodRecord*) { return Vector3{-a.x, -a.y, -a.z}; }

    Vector3 Vector3_op_Multiply(void*, Vector3 a, float d, const MethodRecord*) { return Vector3{a.x * d, a.y * d, a.z * d}; }

    Vector3 Vector3_op_Multiply_FloatVector(void*, float d, Vector3 a, const MethodRecord*) { return Vector3{a.x * d, a.y * d, a.z * d}; }

    Vector3 Vector3_op_Division(void*, Vector3 a, float d, const MethodRecord*) { return Vector3{a.x / d, a.y / d, a.z / d}; }

    ManagedBool Vector3_op_Equality(void*, Vector3 lhs, Vector3 rhs, const MethodRecord*)
    {
        return Vector3_SqrMagnitude(nullptr, Vector3_op_Subtraction(nullptr, lhs, rhs, nullptr), nullptr) < kVectorEqualityTolerance ? 1 : 0;
    }

    ManagedBool Vector3_op_Inequality(void*, Vector3 lhs, Vector3 rhs, const MethodRecord*)
    {
        return Vector3_SqrMagnitude(nullptr, Vector3_op_Subtraction(nullptr, lhs, rhs, nullptr), nullptr) >= kVectorEqualityTolerance ? 1 : 0;
    }

    int32_t Vector3_GetHashCode(Vector3* self, const MethodRecord*)
    {
        return FloatHash(self->x) ^ HashShiftLeft(FloatHash(self->y), 2) ^ HashShiftRight(FloatHash(self->z), 2);
    }

    ManagedBool Vector3_Equals(Vector3* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        if (IsInstSealed(other, &Vector3_Class) == nullptr)
            return 0;
        const Vector3& o = *static_cast<const Vector3*>(UnboxValue(other));
        return FloatEquals(self->x, o.x) && FloatEquals(self->y, o.y) && FloatEquals(self->z, o.z) ? 1 : 0;
    }

    ManagedString* Vector3_ToString(Vector3* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_Vector3ToString);
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_Vector3ToStringFormat), &Single_Class, self, sizeof(float), 3);
    }

    void DefineVector3Class(ManagedImage* image)
    {
        ManagedClassBuilder(image, Vector3_Class, "VexelEngine", "Vector3", &ValueType_Class, 0)
            .ValueType(sizeof(Vector3), alignof(Vector3))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("x", BoxedFieldOffset(offsetof(Vector3, x)), kTypeR4, &Single_Class)
            .Field("y", BoxedFieldOffset(offsetof(Vector3, y)), kTypeR4, &Single_Class)
            .Field("z", BoxedFieldOffset(offsetof(Vector3, z)), kTypeR4, &Single_Class)
            .Method(s_Ctor)
            .Method(s_CtorXY)
            .Method(s_Lerp)
            .Method(s_Slerp)
            .Method(s_InternalSlerp)
            .Method(s_SetItem)
            .Method(s_Scale)
            .Method(s_ScaleInPlace)
            .Method(s_Cross)
            .Method(s_Reflect)
            .Method(s_Dot)
            .Method(s_Magnitude)
            .Method(s_GetMagnitude)
            .Method(s_SqrMagnitude)
            .Method(s_GetSqrMagnitude)
            .Method(s_Normalize)
            .Method(s_NormalizeInPlace)
            .Method(s_GetNormalized)
            .Method(s_Distance)
            .Method(s_Angle)
            .Method(s_Min)
            .Method(s_Max)
            .Method(s_GetZero)
            .Method(s_GetOne)
            .Method(s_GetRight)
            .Method(s_GetLeft)
            .Method(s_GetUp)
            .Method(s_GetDown)
            .Method(s_GetForward)
            .Method(s_GetBack)
            .Method(s_Addition)
            .Method(s_Subtraction)
            .Method(s_UnaryNegation)
            .Method(s_Multiply)
            .Method(s_MultiplyFloatVector)
            .Method(s_Division)
            .Method(s_Equality)
            .Method(s_Inequality)
            .Virtual(kSlotEquals, s_Equals)
            .Virtual(kSlotGetHashCode, s_GetHashCode)
            .Virtual(kSlotToString, s_ToString);
    }
}
