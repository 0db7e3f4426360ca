#include "ScriptApi/Math/Vector4.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord Vector4_Class;

    namespace
    {
        std::atomic<uint8_t> s_GetItemMetadata{0};
        std::atomic<uint8_t> s_ToStringMetadata{0};

        MethodRecord s_Ctor = MakeMathMethod<&Vector4_ctor, &Single_Class, &Single_Class, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
        MethodRecord s_GetItem = MakeMathMethod<&Vector4_get_Item, &Int32_Class>("get_Item", 0, &Single_Class);
        MethodRecord s_Dot = MakeMathMethod<&Vector4_Dot, &Vector4_Class, &Vector4_Class>("Dot", kMethodStatic, &Single_Class);
        MethodRecord s_SqrMagnitude = MakeMathMethod<&Vector4_SqrMagnitude, &Vector4_Class>("SqrMagnitude", kMethodStatic, &Single_Class);
        MethodRecord s_GetZero = MakeMathMethod<&Vector4_get_zero>("get_zero", kMethodStatic, &Vector4_Class);
        MethodRecord s_GetOne = MakeMathMethod<&Vector4_get_one>("get_one", kMethodStatic, &Vector4_Class);
        MethodRecord s_Subtraction =
            MakeMathMethod<&Vector4_op_Subtraction, &Vector4_Class, &Vector4_Class>("op_Subtraction", kMethodStatic, &Vector4_Class);
        MethodRecord s_Multiply =
            MakeMathMethod<&Vector4_op_Multiply, &Vector4_Class, &Single_Class>("op_Multiply", kMethodStatic, &Vector4_Class);
        MethodRecord s_MultiplyFloatVector =
            MakeMathMethod<&Vector4_op_Multiply_FloatVector, &Single_Class, &Vector4_Class>("op_Multiply", kMethodStatic, &Vector4_Class);
        MethodRecord s_Equality =
            MakeMathMethod<&Vector4_op_Equality, &Vector4_Class, &Vector4_Class>("op_Equality", kMethodStatic, &Boolean_Class);
        MethodRecord s_Inequality =
            MakeMathMethod<&Vector4_op_Inequality, &Vector4_Class, &Vector4_Class>("op_Inequality", kMethodStatic, &Boolean_Class);
        MethodRecord s_FromVector3 =
            MakeMathMethod<&Vector4_op_Implicit_FromVector3, &Vector3_Class>("op_Implicit", kMethodStatic, &Vector4_Class);
        MethodRecord s_ToVector3 = MakeMathMethod<&Vector4_op_Implicit_ToVector3, &Vector4_Class>("op_Implicit", kMethodStatic, &Vector3_Class);
        MethodRecord s_FromVector2 =
            MakeMathMethod<&Vector4_op_Implicit_FromVector2, &Vector2_Class>("op_Implicit", kMethodStatic, &Vector4_Class);
        MethodRecord s_GetHashCode = MakeValueTypeVirtual<&Vector4_GetHashCode>("GetHashCode", &Int32_Class);
        MethodRecord s_Equals = MakeValueTypeVirtual<&Vector4_Equals, &::Object_Class>("Equals", &Boolean_Class);
        MethodRecord s_ToString = MakeValueTypeVirtual<&Vector4_ToString>("ToString", &String_Class);
    }

    void Vector4_ctor(Vector4* self, float x, float y, float z, float w, const MethodRecord*)
    {
        self->x = x;
        self->y = y;
        self->z = z;
        self->w = w;
    }

    float Vector4_get_Item(Vector4* self, int32_t index, const MethodRecord*)
    {
        switch (index)
        {
            case 0:
                return self->x;
            case 1:
                return self->y;
            case 2:
                return self->z;
            case 3:
                return self->w;
            default:
                MethodMetadataGuard(s_GetItemMetadata, kUsage_Vector4GetItem);
                RaiseIndexOutOfRangeWithMessage(MetadataSlotValue<ManagedString>(kSlot_Vector4IndexMessage));
        }
    }

    float Vector4_Dot(void*, Vector4 a, Vector4 b, const MethodRecord*) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }

    float Vector4_SqrMagnitude(void*, Vector4 a, const MethodRecord*) { return ((a.x * a.x + a.y * a.y) + a.z * a.z) + a.w * a.w; }

    Vector4 Vector4_get_zero(void*, const MethodRecord*) { return Vector4{0.0f, 0.0f, 0.0f, 0.0f}; }
    Vector4 Vector4_get_one(void*, const MethodRecord*) { return Vector4{1.0f, 1.0f, 1.0f, 1.0f}; }

    Vector4 Vector4_op_Subtraction(void*, Vector4 a, Vector4 b, const MethodRecord*)
    {
        return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }

    Vector4 Vector4_op_Multiply(void*, Vector4 a, float d, const MethodRecord*) { return Vector4{a.x * d, a.y * d, a.z * d, a.w * d}; }

    Vector4 Vector4_op_Multiply_FloatVector(void*, float d, Vector4 a, const MethodRecord*)
    {
        return Vector4{a.x * d, a.y * d, a.z * d, a.w * d};
    }

    ManagedBool Vector4_op_Equality(void*, Vector4 lhs, Vector4 rhs, const MethodRecord*)
    {
        return Vector4_SqrMagnitude(nullptr, Vector4_op_Subtraction(nullptr, lhs, rhs, nullptr), nullptr) < kVectorEqualityTolerance ? 1 : 0;
    }

    ManagedBool Vector4_op_Inequality(void*, Vector4 lhs, Vector4 rhs, const MethodRecord*)
    {
        return Vector4_SqrMagnitude(nullptr, Vector4_op_Subtraction(nullptr, lhs, rhs, nullptr), nullptr) >= kVectorEqualityTolerance ? 1 : 0;
    }

    Vector4 Vector4_op_Implicit_FromVector3(void*, Vector3 v, const MethodRecord*) { return Vector4{v.x, v.y, v.z, 0.0f}; }

    Vector3 Vector4_op_Implicit_ToVector3(void*, Vector4 v, const MethodRecord*) { return Vector3{v.x, v.y, v.z}; }

    Vector4 Vector4_op_Implicit_FromVector2(void*, Vector2 v, const MethodRecord*) { return Vector4{v.x, v.y, 0.0f, 0.0f}; }

    int32_t Vector4_GetHashCode(Vector4* self, const MethodRecord*)
    {
        return FloatHash(self->x) ^ HashShiftLeft(FloatHash(self->y), 2) ^ HashShiftRight(FloatHash(self->z), 2) ^
               HashShiftRight(FloatHash(self->w), 1);
    }

    ManagedBool Vector4_Equals(Vector4* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        if (IsInstSealed(other, &Vector4_Class) == nullptr)
            return 0;
        const Vector4& o = *static_cast<const Vector4*>(UnboxValue(other));
        return FloatEquals(self->x, o.x) && FloatEquals(self->y, o.y) && FloatEquals(self->z, o.z) && FloatEquals(self->w, o.w) ? 1 : 0;
    }

    ManagedString* Vector4_ToString(Vector4* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_Vector4ToString);
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_Vector4ToStringFormat), &Single_Class, self, sizeof(float), 4);
    }

    void DefineVector4Class(ManagedImage* image)
    {
        ManagedClassBuilder(image, Vector4_Class, "VexelEngine", "Vector4", &ValueType_Class, 0)
            .ValueType(sizeof(Vector4), alignof(Vector4))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("x", BoxedFieldOffset(offsetof(Vector4, x)), kTypeR4, &Single_Class)
            .Field("y", BoxedFieldOffset(offsetof(Vector4, y)), kTypeR4, &Single_Class)
            .Field("z", BoxedFieldOffset(offsetof(Vector4, z)), kTypeR4, &Single_Class)
            .Field("w", BoxedFieldOffset(offsetof(Vector4, w)), kTypeR4, &Single_Class)
            .Method(s_Ctor)
            .Method(s_GetItem)
            .Method(s_Dot)
            .Method(s_SqrMagnitude)
            .Method(s_GetZero)
            .Method(s_GetOne)
            .Method(s_Subtraction)
            .Method(s_Multiply)
            .Method(s_MultiplyFloatVector)
            .Method(s_Equality)
            .Method(s_Inequality)
            .Method(s_FromVector3)
            .Method(s_ToVector3)
            .Method(s_FromVector2)
            .Virtual(kSlotEquals, s_Equals)
            .Virtual(kSlotGetHashCode, s_GetHashCode)
            .Virtual(kSlotToString, s_ToString);
    }
}
