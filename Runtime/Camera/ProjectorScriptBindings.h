// The engine side of the script class VexelEngine.Projector (rows of the internal-call list): its
// material, read as its wrapper (null when it does not resolve) and written as an instance id
// (null clears it) with no other notice.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace ProjectorScriptBindings
{
using VexelEngine::Object_Instance;

Object_Instance* get_material(Object_Instance* self);
void set_material(Object_Instance* self, Object_Instance* value);
}
