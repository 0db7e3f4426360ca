// VexelEngine.Quaternion: the four-float rotation value type (vector part x, y, z first, scalar w
// last) that internal calls read and write by address. Products, rotation of points, element
// access, hashing and comparison run here in single precision; everything that needs
// trigonometry or normalisation is an internal call into the engine.
#pragma once
#include <atomic>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Quaternion
    {
        float x;
        float y;
        float z;
        float w;
    };
    static_assert(sizeof(Quaternion) == 16);

    extern ManagedClassRecord Quaternion_Class;

    // Instance members: the receiver is the address of the value.
    void Quaternion_ctor(Quaternion* self, float x, float y, float z, float w, const MethodRecord* method);
    // Index 0 to 3 is x, y, z, w; any other raises IndexOutOfRangeException and writes nothing.
    float Quaternion_get_Item(Quaternion* self, int32_t index, const MethodRecord* method);
    void Quaternion_set_Item(Quaternion* self, int32_t index, float value, const MethodRecord* method);
    // Degrees: the engine's radians times 57.29578.
    Vector3 Quaternion_get_eulerAngles(Quaternion* self, const MethodRecord* method);
    int32_t Quaternion_GetHashCode(Quaternion* self, const MethodRecord* method);
    // Exact: true only for a boxed Quaternion with equal components, NaN equal to NaN.
    ManagedBool Quaternion_Equals(Quaternion* self, ManagedObjectHeader* other, const MethodRecord* method);
    ManagedString* Quaternion_ToString(Quaternion* self, const MethodRecord* method);

    // Static members (the receiver is an ignored placeholder).
    Quaternion Quaternion_get_identity(void* receiver, const MethodRecord* method);
    float Quaternion_Dot(void* receiver, Quaternion a, Quaternion b, const MethodRecord* method);
    // Angle in degrees, passed to the engine unchanged.
    Quaternion Quaternion_AngleAxis(void* receiver, float angle, Vector3 axis, const MethodRecord* method);
    Quaternion Quaternion_LookRotation(void* receiver, Vector3 forward, Vector3 upwards, const MethodRecord* method);
    // Upwards is (0, 1, 0).
    Quaternion Quaternion_LookRotation_Forward(void* receiver, Vector3 forward, const MethodRecord* method);
    // t goes to the engine unclamped; the engine clamps it.
    Quaternion Quaternion_Slerp(void* receiver, Quaternion a, Quaternion b, float t, const MethodRecord* method);
    Quaternion Quaternion_Lerp(void* receiver, Quaternion a, Quaternion b, float t, const MethodRecord* method);
    // The engine's conjugate: the inverse of a unit quaternion only.
    Quaternion Quaternion_Inverse(void* receiver, Quaternion rotation, const MethodRecord* method);
    // Degrees, turned into radians by 0.017453292 before the engine builds the rotation.
    Quaternion Quaternion_Euler(void* receiver, float x, float y, float z, const MethodRecord* method);
    Quaternion Quaternion_Euler_Vector(void* receiver, Vector3 euler, const MethodRecord* method);
    Vector3 Quaternion_Internal_ToEulerRad(void* receiver, Quaternion rotation, const MethodRecord* method);
    Quaternion Quaternion_Internal_FromEulerRad(void* receiver, Vector3 euler, const MethodRecord* method);
    // Rotates by rhs first, then by lhs; not normalised.
    Quaternion Quaternion_op_Multiply(void* receiver, Quaternion lhs, Quaternion rhs, const MethodRecord* method);
    // The point rotated (and, for a non-unit quaternion, scaled and skewed).
    Vector3 Quaternion_op_Multiply_Point(void* receiver, Quaternion rotation, Vector3 point, const MethodRecord* method);

    // The wrappers of the internal calls: value arguments by address, the result through the last one.
    void Quaternion_INTERNAL_CALL_AngleAxis(void* receiver, float angle, Vector3* axis, Quaternion* value, const MethodRecord* method);
    void Quaternion_INTERNAL_CALL_LookRotation(void* receiver, Vector3* forward, Vector3* upwards, Quaternion* value, const MethodRecord* method);
    void Quaternion_INTERNAL_CALL_Slerp(void* receiver, Quaternion* a, Quaternion* b, float t, Quaternion* value, const MethodRecord* method);
    void Quaternion_INTERNAL_CALL_Lerp(void* receiver, Quaternion* a, Quaternion* b, float t, Quaternion* value, const MethodRecord* method);
    void Quaternion_INTERNAL_CALL_Inverse(void* receiver, Quaternion* rotation, Quaternion* value, const MethodRecord* method);
    void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(void* receiver, Quaternion* rotation, Vector3* value, const MethodRecord* method);
    void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(void* receiver, Vector3* euler, Quaternion* value, const MethodRecord* method);

    // Internal calls (rows of Runtime/Mono/ScriptingAPI/InternalCallList.h).

    void DefineQuaternionClass(ManagedImage* image);
}
