// VexelEngine.Vector2: the two-float value type (x, y), computed here in single precision, and its
// implicit conversions from and to VexelEngine.Vector3.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Vector2
    {
        float x;
        float y;
    };
    static_assert(sizeof(Vector2) == 8);

    extern ManagedClassRecord Vector2_Class;

    // Instance members take the address of the value.
    void Vector2_ctor(Vector2* self, float x, float y, const MethodRecord* method);
    float Vector2_get_magnitude(Vector2* self, const MethodRecord* method);
    float Vector2_get_sqrMagnitude(Vector2* self, const MethodRecord* method);
    // h(x) xor (h(y) << 2).
    int32_t Vector2_GetHashCode(Vector2* self, const MethodRecord* method);
    // Exact: only a boxed Vector2 whose components equal these (NaN equal to NaN).
    ManagedBool Vector2_Equals(Vector2* self, ManagedObjectHeader* other, const MethodRecord* method);
    ManagedString* Vector2_ToString(Vector2* self, const MethodRecord* method);

    // Static members (the receiver is an ignored placeholder).
    // t clamped to [0, 1] first; a + (b - a)·t per component.
    Vector2 Vector2_Lerp(void* receiver, Vector2 a, Vector2 b, float t, const MethodRecord* method);
    Vector2 Vector2_Scale(void* receiver, Vector2 a, Vector2 b, const MethodRecord* method);
    float Vector2_Dot(void* receiver, Vector2 lhs, Vector2 rhs, const MethodRecord* method);
    float Vector2_SqrMagnitude(void* receiver, Vector2 a, const MethodRecord* method);
    Vector2 Vector2_get_zero(void* receiver, const MethodRecord* method);
    Vector2 Vector2_get_one(void* receiver, const MethodRecord* method);
    Vector2 Vector2_get_up(void* receiver, const MethodRecord* method);
    Vector2 Vector2_op_Addition(void* receiver, Vector2 a, Vector2 b, const MethodRecord* method);
    Vector2 Vector2_op_Subtraction(void* receiver, Vector2 a, Vector2 b, const MethodRecord* method);
    Vector2 Vector2_op_UnaryNegation(void* receiver, Vector2 a, const MethodRecord* method);
    Vector2 Vector2_op_Multiply(void* receiver, Vector2 a, float d, const MethodRecord* method);
    Vector2 Vector2_op_Multiply_FloatVector(void* receiver, float d, Vector2 a, const MethodRecord* method);
    // Tolerant: the squared distance below 9.9999994e-11; inequality is its own test (NaN: both false).
    ManagedBool Vector2_op_Equality(void* receiver, Vector2 lhs, Vector2 rhs, const MethodRecord* method);
    ManagedBool Vector2_op_Inequality(void* receiver, Vector2 lhs, Vector2 rhs, const MethodRecord* method);
    // z dropped.
    Vector2 Vector2_op_Implicit_FromVector3(void* receiver, Vector3 v, const MethodRecord* method);
    // z = 0.
    Vector3 Vector2_op_Implicit_ToVector3(void* receiver, Vector2 v, const MethodRecord* method);

    void DefineVector2Class(ManagedImage* image);
}
