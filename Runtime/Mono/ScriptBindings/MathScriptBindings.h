// The internal calls of the script API's math value types and value-holding classes:
// VexelEngine.Vector3, Quaternion, Matrix4x4, Random, Gradient and RectOffset.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

struct RandomState;

namespace Vector3ScriptBindings
{
    // t clamped to 0..1, then the math library's vector slerp (direction turned, length blended).
    void INTERNAL_CALL_Slerp(VexelEngine::Vector3* a, VexelEngine::Vector3* b, float t, VexelEngine::Vector3* value);
}

namespace QuaternionScriptBindings
{
    using VexelEngine::Quaternion;
    using VexelEngine::Vector3;

    // Degrees about the axis; an axis not longer than 1e-6 gives the identity.
    void INTERNAL_CALL_AngleAxis(float angle, Vector3* axis, Quaternion* value);
    // A degenerate forward and up pair turns (0, 0, 1) onto forward; a zero forward logs and gives
    // the identity.
    void INTERNAL_CALL_LookRotation(Vector3* forward, Vector3* upwards, Quaternion* value);
    void INTERNAL_CALL_Slerp(Quaternion* a, Quaternion* b, float t, Quaternion* value);
    // Normalised interpolation along the shorter arc, t clamped to 0..1.
    void INTERNAL_CALL_Lerp(Quaternion* a, Quaternion* b, float t, Quaternion* value);
    // The conjugate, not normalised.
    void INTERNAL_CALL_Inverse(Quaternion* rotation, Quaternion* value);
    void INTERNAL_CALL_Internal_ToEulerRad(Quaternion* rotation, Vector3* value);
    void INTERNAL_CALL_Internal_FromEulerRad(Vector3* euler, Quaternion* value);
}

namespace RandomScriptBindings
{
    // One step of the process's generator (xorshift128): the new w.
    uint32_t NextRandom(RandomState& state);
    // The low 23 bits of a draw scaled so that all bits set give exactly 1.
    float RandomUnit(uint32_t draw);

    float Range(float min, float max);
    int32_t RandomRangeInt(int32_t min, int32_t max);
    float get_value();
    void INTERNAL_get_insideUnitSphere(VexelEngine::Vector3* value);
}

namespace GradientScriptBindings
{
    void Init(VexelEngine::Gradient_Instance* self);
    void Cleanup(VexelEngine::Gradient_Instance* self);
}

namespace Matrix4x4ScriptBindings
{
    void INTERNAL_CALL_TRS(VexelEngine::Vector3* pos, VexelEngine::Quaternion* q, VexelEngine::Vector3* s, VexelEngine::Matrix4x4* value);
    // The full inverse; a singular matrix gives what the inversion leaves (its success is not passed on).
    void INTERNAL_CALL_Inverse(VexelEngine::Matrix4x4* m, VexelEngine::Matrix4x4* value);
}

// The managed RectOffset holds the address of four 32-bit offsets (left, right, top, bottom); a
// call without it raises NullReferenceException "GetRef".
namespace RectOffsetScriptBindings
{
    void Init(ManagedObjectHeader* self);
    // Frees the held offsets and clears the field, so a second clean-up frees nothing.
    void Cleanup(ManagedObjectHeader* self);
    int32_t get_left(ManagedObjectHeader* self);
    void set_left(ManagedObjectHeader* self, int32_t value);
    int32_t get_right(ManagedObjectHeader* self);
    void set_right(ManagedObjectHeader* self, int32_t value);
    int32_t get_top(ManagedObjectHeader* self);
    void set_top(ManagedObjectHeader* self, int32_t value);
    int32_t get_bottom(ManagedObjectHeader* self);
    void set_bottom(ManagedObjectHeader* self, int32_t value);
    int32_t get_horizontal(ManagedObjectHeader* self);
    int32_t get_vertical(ManagedObjectHeader* self);
    // (x + left, y + top, width - left - right, height - top - bottom).
    void INTERNAL_CALL_Remove(ManagedObjectHeader* self, VexelEngine::Rect* rect, VexelEngine::Rect* value);
}
