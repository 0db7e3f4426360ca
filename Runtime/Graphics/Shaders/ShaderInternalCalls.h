// The shader layer's rows of the internal-call list (its binding block in InternalCallList.h):
// finding shaders by name, support and LOD of one shader, the global keywords and matrices, and
// property ids. The player registers them at start-up, before any managed code runs.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace ShaderBindings
{
    // The shader the script mapper finds for the name (null: the empty name), as its wrapper.
    VexelEngine::Object_Instance* Find(ManagedString* name);
    ManagedBool get_isSupported(VexelEngine::Object_Instance* self);
    // Switch a keyword of the global shader state; a name beyond the keyword limit switches nothing.
    void EnableKeyword(ManagedString* keyword);
    void DisableKeyword(ManagedString* keyword);
    void set_maximumLOD(VexelEngine::Object_Instance* self, int32_t lod);
    void INTERNAL_CALL_SetGlobalMatrix(int32_t nameID, VexelEngine::Matrix4x4* matrix);
    // -1 for a null name; equal names give equal ids for the life of the process.
    int32_t PropertyToID(ManagedString* name);
}

void RegisterShaderInternalCalls();
