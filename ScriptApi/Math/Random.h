// VexelEngine.Random: a static class over the engine's shared random generator, whose state lives
// in the engine; every member is an internal call or a thin wrapper of one.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    extern ManagedClassRecord Random_Class;

    // Static members. Range (float) is the internal call itself.
    float Random_Range(void* receiver, float min, float max, const MethodRecord* method);
    // Through RandomRangeInt: from min up to (not including) max.
    int32_t Random_Range_Int(void* receiver, int32_t min, int32_t max, const MethodRecord* method);
    int32_t Random_RandomRangeInt(void* receiver, int32_t min, int32_t max, const MethodRecord* method);
    float Random_get_value(void* receiver, const MethodRecord* method);
    // A point in the unit ball, through INTERNAL_get_insideUnitSphere.
    Vector3 Random_get_insideUnitSphere(void* receiver, const MethodRecord* method);
    void Random_INTERNAL_get_insideUnitSphere(void* receiver, Vector3* value, const MethodRecord* method);

    // "VexelEngine.Random::Range(System.Single,System.Single)"
    // "VexelEngine.Random::RandomRangeInt(System.Int32,System.Int32)"
    // "VexelEngine.Random::get_value()"
    // "VexelEngine.Random::INTERNAL_get_insideUnitSphere(VexelEngine.Vector3&)"

    void DefineRandomClass(ManagedImage* image);
}
