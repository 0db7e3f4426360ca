#include "Runtime/Camera/ProjectorScriptBindings.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace ProjectorScriptBindings
{
Object_Instance* get_material(Object_Instance* self)
{
    Vexel::Material* material = ScriptingObjectToNative<Projector>(self).GetMaterial();
    return reinterpret_cast<Object_Instance*>(material != nullptr ? InstanceIDToManagedWrapper(material->GetInstanceID()) : nullptr);
}

void set_material(Object_Instance* self, Object_Instance* value)
{
    const Vexel::Material* material = ScriptingObjectToNativeOrNull<Vexel::Material>(value);
    ScriptingObjectToNative<Projector>(self).SetMaterialID(material != nullptr ? material->GetInstanceID() : 0);
}
}
