#include "ScriptApi/Rendering/Skybox.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/Material.h"

namespace VexelEngine
{
    ManagedClassRecord Skybox_Class;

    Object_Instance* Skybox_get_material(Skybox_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Skybox_get_material)(self); }
    void Skybox_set_material(Skybox_Instance* self, Object_Instance* value, const MethodRecord*) { VEXEL_ICALL(Skybox_set_material)(self, value); }

    namespace
    {
        ManagedClassRecord* const s_Material[] = {&Material_Class};

        MethodRecord s_Methods[] = {
            MakeMethod<&Skybox_get_material>("get_material", 0, &Material_Class),
            WithParameterClasses(MakeMethod<&Skybox_set_material>("set_material"), s_Material),
        };
    }

    void DefineSkyboxClass(ManagedImage* image)
    {
        ManagedClassBuilder skybox(image, Skybox_Class, "VexelEngine", "Skybox", &Behaviour_Class, sizeof(Skybox_Instance));
        skybox.Sealed();
        for (MethodRecord& method : s_Methods)
            skybox.Method(method);
    }
}
