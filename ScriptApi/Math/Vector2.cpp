#include "ScriptApi/Math/Vector2.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord Vector2_Class;

    namespace
    {
        std::atomic<uint8_t> s_ToStringMetadata{0};

        MethodRecord s_Ctor = MakeMathMethod<&Vector2_ctor, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_Lerp =
            MakeMathMethod<&Vector2_Lerp, &Vector2_Class, &Vector2_Class, &Single_Class>("Lerp", kMethodStatic, &Vector2_Class);
        MethodRecord s_Scale = MakeMathMethod<&Vector2_Scale, &Vector2_Class, &Vector2_Class>("Scale", kMethodStatic, &Vector2_Class);
        MethodRecord s_Dot = MakeMathMethod<&Vector2_Dot, &Vector2_Class, &Vector2_Class>("Dot", kMethodStatic, &Single_Class);
        MethodRecord s_GetMagnitude = MakeMathMethod<&Vector2_get_magnitude>("get_magnitude", 0, &Single_Class);
        MethodRecord s_GetSqrMagnitude = MakeMathMethod<&Vector2_get_sqrMagnitude>("get_sqrMagnitude", 0, &Single_Class);
        MethodRecord s_SqrMagnitude = MakeMathMethod<&Vector2_SqrMagnitude, &Vector2_Class>("SqrMagnitude", kMethodStatic, &Single_Class);
        MethodRecord s_GetZero = MakeMathMethod<&Vector2_get_zero>("get_zero", kMethodStatic, &Vector2_Class);
        MethodRecord s_GetOne = MakeMathMethod<&Vector2_get_one>("get_one", kMethodStatic, &Vector2_Class);
        MethodRecord s_GetUp = MakeMathMethod<&Vector2_get_up>("get_up", kMethodStatic, &Vector2_Class);
        MethodRecord s_Addition =
            MakeMathMethod<&Vector2_op_Addition, &Vector2_Class, &Vector2_Class>("op_Addition", kMethodStatic, &Vector2_Class);
        MethodRecord s_Subtraction =
            MakeMathMethod<&Vector2_op_Subtraction, &Vector2_Class, &Vector2_Class>("op_Subtraction", kMethodStatic, &Vector2_Class);
        MethodRecord s_UnaryNegation =
            MakeMathMethod<&Vector2_op_UnaryNegation, &Vector2_Class>("op_UnaryNegation", kMethodStatic, &Vector2_Class);
        MethodRecord s_Multiply =
            MakeMathMethod<&Vector2_op_Multiply, &Vector2_Class, &Single_Class>("op_Multiply", kMethodStatic, &Vector2_Class);
        MethodRecord s_MultiplyFloatVector =
            MakeMathMethod<&Vector2_op_Multiply_FloatVector, &Single_Class, &Vector2_Class>("op_Multiply", kMethodStatic, &Vector2_Class);
        MethodRecord s_Equality =
            MakeMathMethod<&Vector2_op_Equality, &Vector2_Class, &Vector2_Class>("op_Equality", kMethodStatic, &Boolean_Class);
        MethodRecord s_Inequality =
            MakeMathMethod<&Vector2_op_Inequality, &Vector2_Class, &Vector2_Class>("op_Inequality", kMethodStatic, &Boolean_Class);
        MethodRecord s_FromVector3 =
            MakeMathMethod<&Vector2_op_Implicit_FromVector3, &Vector3_Class>("op_Implicit", kMethodStatic, &Vector2_Class);
        MethodRecord s_ToVector3 = MakeMathMethod<&Vector2_op_Implicit_ToVector3, &Vector2_Class>("op_Implicit", kMethodStatic, &Vector3_Class);
        MethodRecord s_GetHashCode = MakeValueTypeVirtual<&Vector2_GetHashCode>("GetHashCode", &Int32_Class);
        MethodRecord s_Equals = MakeValueTypeVirtual<&Vector2_Equals, &::Object_Class>("Equals", &Boolean_Class);
        MethodRecord s_ToString = MakeValueTypeVirtual<&Vector2_ToString>("ToString", &String_Class);
    }

    void Vector2_ctor(Vector2* self, float x, float y, const MethodRecord*)
    {
        self->x = x;
        self->y = y;
    }

    Vector2 Vector2_Lerp(void*, Vector2 a, Vector2 b, float t, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        t = Mathf_Clamp01(nullptr, t, nullptr);
        return Vector2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    Vector2 Vector2_Scale(void*, Vector2 a, Vector2 b, const MethodRecord*) { return Vector2{a.x * b.x, a.y * b.y}; }

    float Vector2_Dot(void*, Vector2 lhs, Vector2 rhs, const MethodRecord*) { return lhs.x * rhs.x + lhs.y * rhs.y; }

    float Vector2_get_magnitude(Vector2* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        return Mathf_Sqrt(nullptr, self->x * self->x + self->y * self->y, nullptr);
    }

    float Vector2_get_sqrMagnitude(Vector2* self, const MethodRecord*) { return self->x * self->x + self->y * self->y; }

    float Vector2_SqrMagnitude(void*, Vector2 a, const MethodRecord*) { return a.x * a.x + a.y * a.y; }

    Vector2 Vector2_get_zero(void*, const MethodRecord*) { return Vector2{0.0f, 0.0f}; }
    Vector2 Vector2_get_one(void*, const MethodRecord*) { return Vector2{1.0f, 1.0f}; }
    Vector2 Vector2_get_up(void*, const MethodRecord*) { return Vector2{0.0f, 1.0f}; }

    Vector2 Vector2_op_Addition(void*, Vector2 a, Vector2 b, const MethodRecord*) { return Vector2{a.x + b.x, a.y + b.y}; }

    Vector2 Vector2_op_Subtraction(void*, Vector2 a, Vector2 b, const MethodRecord*) { return Vector2{a.x - b.x, a.y - b.y}; }

    Vector2 Vector2_op_UnaryNegation(void*, Vector2 a, const MethodRecord*) { return Vector2{-a.x, -a.y}; }

    Vector2 Vector2_op_Multiply(void*, Vector2 a, float d, const MethodRecord*) { return Vector2{a.x * d, a.y * d}; }

    Vector2 Vector2_op_Multiply_FloatVector(void*, float d, Vector2 a, const MethodRecord*) { return Vector2{a.x * d, a.y * d}; }

    ManagedBool Vector2_op_Equality(void*, Vector2 lhs, Vector2 rhs, const MethodRecord*)
    {
        float dx = lhs.x - rhs.x;
        float dy = lhs.y - rhs.y;
        return dx * dx + dy * dy < kVectorEqualityTolerance ? 1 : 0;
    }

    ManagedBool Vector2_op_Inequality(void*, Vector2 lhs, Vector2 rhs, const MethodRecord*)
    {
        float dx = lhs.x - rhs.x;
        float dy = lhs.y - rhs.y;
        return dx * dx + dy * dy >= kVectorEqualityTolerance ? 1 : 0;
    }

    Vector2 Vector2_op_Implicit_FromVector3(void*, Vector3 v, const MethodRecord*) { return Vector2{v.x, v.y}; }

    Vector3 Vector2_op_Implicit_ToVector3(void*, Vector2 v, const MethodRecord*) { return Vector3{v.x, v.y, 0.0f}; }

    int32_t Vector2_GetHashCode(Vector2* self, const MethodRecord*) { return FloatHash(self->x) ^ HashShiftLeft(FloatHash(self->y), 2); }

    ManagedBool Vector2_Equals(Vector2* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        if (IsInstSealed(other, &Vector2_Class) == nullptr)
            return 0;
        const Vector2& o = *static_cast<const Vector2*>(UnboxValue(other));
        return FloatEquals(self->x, o.x) && FloatEquals(self->y, o.y) ? 1 : 0;
    }

    ManagedString* Vector2_ToString(Vector2* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_Vector2ToString);
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_Vector2ToStringFormat), &Single_Class, self, sizeof(float), 2);
    }

    void DefineVector2Class(ManagedImage* image)
    {
        ManagedClassBuilder(image, Vector2_Class, "VexelEngine", "Vector2", &ValueType_Class, 0)
            .ValueType(sizeof(Vector2), alignof(Vector2))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("x", BoxedFieldOffset(offsetof(Vector2, x)), kTypeR4, &Single_Class)
            .Field("y", BoxedFieldOffset(offsetof(Vector2, y)), kTypeR4, &Single_Class)
            .Method(s_Ctor)
            .Method(s_Lerp)
            .Method(s_Scale)
            .Method(s_Dot)
            .Method(s_GetMagnitude)
            .Method(s_GetSqrMagnitude)
            .Method(s_SqrMagnitude)
            .Method(s_GetZero)
            .Method(s_GetOne)
            .Method(s_GetUp)
            .Method(s_Addition)
            .Method(s_Subtraction)
            .Method(s_UnaryNegation)
            .Method(s_Multiply)
            .Method(s_MultiplyFloatVector)
            .Method(s_Equality)
            .Method(s_Inequality)
            .Method(s_FromVector3)
            .Method(s_ToVector3)
            .Virtual(kSlotEquals, s_Equals)
            .Virtual(kSlotGetHashCode, s_GetHashCode)
            .Virtual(kSlotToString, s_ToString);
    }
}
