// The engine side of VexelEngine.AnimationState's calls: the wrapper's native pointer is the state;
// a wrapper whose state is gone (or none) raises NullReferenceException "GetRef". Rows of the
// animation binding block in the internal-call list.
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace AnimationStateScriptBindings
{
// The state's time as f32.
float get_time(ManagedObjectHeader* self);
void set_time(ManagedObjectHeader* self, float value);
float get_speed(ManagedObjectHeader* self);
void set_speed(ManagedObjectHeader* self, float value);
// The clip's stop time.
float get_length(ManagedObjectHeader* self);
ManagedString* get_name(ManagedObjectHeader* self);
}

// Registers the animation binding block; the player runs it at start-up.
void RegisterAnimationInternalCalls();
