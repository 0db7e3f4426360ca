#include "ScriptApi/Rendering/Projector.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/Material.h"

namespace VexelEngine
{
    ManagedClassRecord Projector_Class;

    Object_Instance* Projector_get_material(Projector_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Projector_get_material)(self); }
    void Projector_set_material(Projector_Instance* self, Object_Instance* value, const MethodRecord*) { VEXEL_ICALL(Projector_set_material)(self, value); }

    namespace
    {
        ManagedClassRecord* const s_ProjectorMaterial[] = {&Material_Class};

        MethodRecord s_ProjectorMethods[] = {
            MakeMethod<&Projector_get_material>("get_material", 0, &Material_Class),
            WithParameterClasses(MakeMethod<&Projector_set_material>("set_material"), s_ProjectorMaterial),
        };
    }

    void DefineProjectorClass(ManagedImage* image)
    {
        ManagedClassBuilder projector(image, Projector_Class, "VexelEngine", "Projector", &Behaviour_Class, sizeof(Projector_Instance));
        projector.Sealed();
        for (MethodRecord& method : s_ProjectorMethods)
            projector.Method(method);
    }
}
