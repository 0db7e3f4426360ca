// VexelEngine.Projector: the script face of a projector, a Behaviour without script-side fields:
// `material` (get and set; null clears it), internal calls of the camera classes.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Behaviour.h"

namespace VexelEngine
{
    struct Projector_Instance : Behaviour_Instance
    {
    };
    static_assert(sizeof(Projector_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord Projector_Class;

    Object_Instance* Projector_get_material(Projector_Instance* self, const MethodRecord* method);
    void Projector_set_material(Projector_Instance* self, Object_Instance* value, const MethodRecord* method);

    void DefineProjectorClass(ManagedImage* image);
}
