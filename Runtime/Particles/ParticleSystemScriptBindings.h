// The engine side of the script ParticleSystem class's three calls: the cycle time, Simulate and
// Play of one system. Each waits for the particle jobs first; a script object without a live
// system raises the null-reference exception. Rows of the particles library's binding block in the
// internal-call list.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace ParticleSystemScriptBindings
{
using VexelEngine::ParticleSystem_Instance;

void set_time(ParticleSystem_Instance* self, float value);
// Both answer false: the script side walks the children itself.
ManagedBool Internal_Simulate(ParticleSystem_Instance* self, float t, ManagedBool restart);
ManagedBool Internal_Play(ParticleSystem_Instance* self);
}

// Registers the block's rows; the player runs it at start-up, before any managed code.
void RegisterParticlesInternalCalls();
