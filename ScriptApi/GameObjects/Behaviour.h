// VexelEngine.Behaviour: a component that can be enabled and disabled.
#pragma once
#include "ScriptApi/GameObjects/Component.h"

namespace VexelEngine
{
    struct Behaviour_Instance : Component_Instance
    {
    };
    static_assert(sizeof(Behaviour_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord Behaviour_Class;


    void Behaviour_ctor(Behaviour_Instance* self, const MethodRecord* method);
    ManagedBool Behaviour_get_enabled(Behaviour_Instance* self, const MethodRecord* method);
    void Behaviour_set_enabled(Behaviour_Instance* self, ManagedBool value, const MethodRecord* method);
}
