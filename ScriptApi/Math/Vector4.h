// VexelEngine.Vector4: the four-float value type (x, y, z, w), computed here in single precision,
// and its implicit conversions from VexelEngine.Vector2 and from and to VexelEngine.Vector3.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Vector4
    {
        float x;
        float y;
        float z;
        float w;
    };
    static_assert(sizeof(Vector4) == 16);

    extern ManagedClassRecord Vector4_Class;

    // Instance members take the address of the value.
    void Vector4_ctor(Vector4* self, float x, float y, float z, float w, const MethodRecord* method);
    // index 0 to 3 read x, y, z, w; any other index raises IndexOutOfRangeException.
    float Vector4_get_Item(Vector4* self, int32_t index, const MethodRecord* method);
    // h(x) xor (h(y) << 2) xor (h(z) >> 2) xor (h(w) >> 1), the right shifts arithmetic.
    int32_t Vector4_GetHashCode(Vector4* self, const MethodRecord* method);
    // Exact: only a boxed Vector4 whose components equal these (NaN equal to NaN).
    ManagedBool Vector4_Equals(Vector4* self, ManagedObjectHeader* other, const MethodRecord* method);
    // With the format literal that VexelEngine.Quaternion's ToString shares.
    ManagedString* Vector4_ToString(Vector4* self, const MethodRecord* method);

    // Static members (the receiver is an ignored placeholder).
    float Vector4_Dot(void* receiver, Vector4 a, Vector4 b, const MethodRecord* method);
    float Vector4_SqrMagnitude(void* receiver, Vector4 a, const MethodRecord* method);
    Vector4 Vector4_get_zero(void* receiver, const MethodRecord* method);
    Vector4 Vector4_get_one(void* receiver, const MethodRecord* method);
    Vector4 Vector4_op_Subtraction(void* receiver, Vector4 a, Vector4 b, const MethodRecord* method);
    Vector4 Vector4_op_Multiply(void* receiver, Vector4 a, float d, const MethodRecord* method);
    Vector4 Vector4_op_Multiply_FloatVector(void* receiver, float d, Vector4 a, const MethodRecord* method);
    // Tolerant: the squared distance below 9.9999994e-11; inequality is its own test (NaN: both false).
    ManagedBool Vector4_op_Equality(void* receiver, Vector4 lhs, Vector4 rhs, const MethodRecord* method);
    ManagedBool Vector4_op_Inequality(void* receiver, Vector4 lhs, Vector4 rhs, const MethodRecord* method);
    // w = 0.
    Vector4 Vector4_op_Implicit_FromVector3(void* receiver, Vector3 v, const MethodRecord* method);
    // w dropped.
    Vector3 Vector4_op_Implicit_ToVector3(void* receiver, Vector4 v, const MethodRecord* method);
    // z = w = 0.
    Vector4 Vector4_op_Implicit_FromVector2(void* receiver, Vector2 v, const MethodRecord* method);

    void DefineVector4Class(ManagedImage* image);
}
