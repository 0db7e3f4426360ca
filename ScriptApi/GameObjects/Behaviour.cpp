#include "ScriptApi/GameObjects/Behaviour.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Behaviour_Class;

    namespace
    {
    }

    void Behaviour_ctor(Behaviour_Instance* self, const MethodRecord*)
    {
        Component_ctor(self, nullptr);
    }

    ManagedBool Behaviour_get_enabled(Behaviour_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Behaviour_get_enabled)(self);
    }

    void Behaviour_set_enabled(Behaviour_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(Behaviour_set_enabled)(self, value);
    }

    namespace
    {
        MethodRecord s_Behaviour_ctor = MakeMethod<&Behaviour_ctor>(".ctor");
        MethodRecord s_Behaviour_get_enabled = MakeMethod<&Behaviour_get_enabled>("get_enabled", 0, &Boolean_Class);
        MethodRecord s_Behaviour_set_enabled = MakeMethod<&Behaviour_set_enabled>("set_enabled");
    }

    void DefineBehaviourClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Behaviour_Class, "VexelEngine", "Behaviour", &Component_Class, sizeof(Behaviour_Instance))
            .Method(s_Behaviour_ctor)
            .Method(s_Behaviour_get_enabled)
            .Method(s_Behaviour_set_enabled);
    }
}
