// The engine side of VexelEngine.AnimationCurve: the engine curve a managed curve points to
// (its first field), made by Init, freed by Cleanup, and read by Evaluate and get_length.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace AnimationCurveScriptBindings
{
    // Makes the engine curve from the managed keys (time, value, in and out slope; none for null).
    void Init(ManagedObjectHeader* self, ManagedArray* keys);
    // Frees the engine curve and clears the pointer (the finalizer thread calls it).
    void Cleanup(ManagedObjectHeader* self);
    // The curve's value at time; 0 without engine curve.
    float Evaluate(ManagedObjectHeader* self, float time);
    int32_t GetLength(ManagedObjectHeader* self);
}
