// The engine side of VexelEngine.AnimationCurve: the engine curve a managed curve points to
// (its first field), made by Init, freed by Cleanup, and read by Evaluate, get_length and the key
// reads.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace AnimationCurveScriptBindings
{
    // Makes the engine curve from the managed keys (time, value, in and out slope; none for null):
    // keys with a non-finite time or value are dropped, the rest sorted by time, keys of equal
    // time in the order given.
    void Init(ManagedObjectHeader* self, ManagedArray* keys);
    // Frees the engine curve and clears the pointer (the finalizer thread calls it).
    void Cleanup(ManagedObjectHeader* self);
    // The curve's value at time; 0 without engine curve.
    float Evaluate(ManagedObjectHeader* self, float time);
    int32_t GetLength(ManagedObjectHeader* self);
    // Copies key index; an index outside the keys raises IndexOutOfRangeException "GetKey" (tested
    // before the curve), a missing curve NullReferenceException "GetRef".
    void INTERNAL_CALL_GetKey_Internal(ManagedObjectHeader* self, int32_t index, VexelEngine::Keyframe* value);
    // A new Keyframe[] with a copy of every key; empty without keys. A missing curve raises "GetRef".
    ManagedArray* GetKeys(ManagedObjectHeader* self);
}
