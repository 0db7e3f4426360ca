// VexelEngine.Vector3: the three-float value type that internal calls read and write by address,
// and its members, computed here in single precision; only Slerp goes to the engine.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct Vector3
    {
        float x;
        float y;
        float z;
    };
    static_assert(sizeof(Vector3) == 12);

    extern ManagedClassRecord Vector3_Class;

    // Instance members take the address of the value.
    void Vector3_ctor(Vector3* self, float x, float y, float z, const MethodRecord* method);
    // z = 0.
    void Vector3_ctor_XY(Vector3* self, float x, float y, const MethodRecord* method);
    // index 0, 1, 2 set x, y, z; any other index raises IndexOutOfRangeException and changes nothing.
    void Vector3_set_Item(Vector3* self, int32_t index, float value, const MethodRecord* method);
    // In place: each component times the matching one of scale.
    void Vector3_Scale_InPlace(Vector3* self, Vector3 scale, const MethodRecord* method);
    // In place, by the rule of the static Normalize.
    void Vector3_Normalize_InPlace(Vector3* self, const MethodRecord* method);
    Vector3 Vector3_get_normalized(Vector3* self, const MethodRecord* method);
    float Vector3_get_magnitude(Vector3* self, const MethodRecord* method);
    float Vector3_get_sqrMagnitude(Vector3* self, const MethodRecord* method);
    // h(x) xor (h(y) << 2) xor (h(z) >> 2, arithmetic).
    int32_t Vector3_GetHashCode(Vector3* self, const MethodRecord* method);
    // Exact: only a boxed Vector3 whose components equal these (NaN equal to NaN).
    ManagedBool Vector3_Equals(Vector3* self, ManagedObjectHeader* other, const MethodRecord* method);
    ManagedString* Vector3_ToString(Vector3* self, const MethodRecord* method);

    // Static members (the receiver is an ignored placeholder).
    // t clamped to [0, 1] first; a + (b - a)·t per component.
    Vector3 Vector3_Lerp(void* receiver, Vector3 a, Vector3 b, float t, const MethodRecord* method);
    // The engine's spherical interpolation, t passed unclamped.
    Vector3 Vector3_Slerp(void* receiver, Vector3 a, Vector3 b, float t, const MethodRecord* method);
    Vector3 Vector3_Scale(void* receiver, Vector3 a, Vector3 b, const MethodRecord* method);
    Vector3 Vector3_Cross(void* receiver, Vector3 lhs, Vector3 rhs, const MethodRecord* method);
    Vector3 Vector3_Reflect(void* receiver, Vector3 inDirection, Vector3 inNormal, const MethodRecord* method);
    float Vector3_Dot(void* receiver, Vector3 lhs, Vector3 rhs, const MethodRecord* method);
    float Vector3_Magnitude(void* receiver, Vector3 a, const MethodRecord* method);
    float Vector3_SqrMagnitude(void* receiver, Vector3 a, const MethodRecord* method);
    // v / |v| when |v| > 1e-05, else zero.
    Vector3 Vector3_Normalize(void* receiver, Vector3 value, const MethodRecord* method);
    float Vector3_Distance(void* receiver, Vector3 a, Vector3 b, const MethodRecord* method);
    // Degrees between the normalised vectors (acosf of the clamped dot product).
    float Vector3_Angle(void* receiver, Vector3 from, Vector3 to, const MethodRecord* method);
    Vector3 Vector3_Min(void* receiver, Vector3 lhs, Vector3 rhs, const MethodRecord* method);
    Vector3 Vector3_Max(void* receiver, Vector3 lhs, Vector3 rhs, const MethodRecord* method);
    Vector3 Vector3_get_zero(void* receiver, const MethodRecord* method);
    Vector3 Vector3_get_one(void* receiver, const MethodRecord* method);
    Vector3 Vector3_get_right(void* receiver, const MethodRecord* method);
    Vector3 Vector3_get_left(void* receiver, const MethodRecord* method);
    Vector3 Vector3_get_up(void* receiver, const MethodRecord* method);
    Vector3 Vector3_get_down(void* receiver, const MethodRecord* method);
    Vector3 Vector3_get_forward(void* receiver, const MethodRecord* method);
    Vector3 Vector3_get_back(void* receiver, const MethodRecord* method);
    Vector3 Vector3_op_Addition(void* receiver, Vector3 a, Vector3 b, const MethodRecord* method);
    Vector3 Vector3_op_Subtraction(void* receiver, Vector3 a, Vector3 b, const MethodRecord* method);
    Vector3 Vector3_op_UnaryNegation(void* receiver, Vector3 a, const MethodRecord* method);
    Vector3 Vector3_op_Multiply(void* receiver, Vector3 a, float d, const MethodRecord* method);
    Vector3 Vector3_op_Multiply_FloatVector(void* receiver, float d, Vector3 a, const MethodRecord* method);
    // Three divisions, not one reciprocal.
    Vector3 Vector3_op_Division(void* receiver, Vector3 a, float d, const MethodRecord* method);
    // Tolerant: the squared distance below 9.9999994e-11; inequality is its own test (NaN: both false).
    ManagedBool Vector3_op_Equality(void* receiver, Vector3 lhs, Vector3 rhs, const MethodRecord* method);
    ManagedBool Vector3_op_Inequality(void* receiver, Vector3 lhs, Vector3 rhs, const MethodRecord* method);

    // "VexelEngine.Vector3::INTERNAL_CALL_Slerp(VexelEngine.Vector3&,VexelEngine.Vector3&,System.Single,VexelEngine.Vector3&)"
    void Vector3_INTERNAL_CALL_Slerp(void* receiver, Vector3* a, Vector3* b, float t, Vector3* value, const MethodRecord* method);

    void DefineVector3Class(ManagedImage* image);
}
