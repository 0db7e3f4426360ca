// VexelEngine.Skybox: the script face of a camera's own sky, a Behaviour without script-side
// fields: `material` (get and set), internal calls of the lighting classes.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Behaviour.h"

namespace VexelEngine
{
    struct Skybox_Instance : Behaviour_Instance
    {
    };
    static_assert(sizeof(Skybox_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord Skybox_Class;

    Object_Instance* Skybox_get_material(Skybox_Instance* self, const MethodRecord* method);
    void Skybox_set_material(Skybox_Instance* self, Object_Instance* value, const MethodRecord* method);

    void DefineSkyboxClass(ManagedImage* image);
}
