// The internal calls of the script API's math value types and value-holding classes:
// VexelEngine.Quaternion, VexelEngine.Random and VexelEngine.Gradient.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

struct RandomState;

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
