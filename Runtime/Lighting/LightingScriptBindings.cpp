#include "Runtime/Lighting/LightingScriptBindings.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace
{
Light& Self(const void* managed) { return ScriptingObjectToNative<Light>(managed); }

// The stored values of settings that are not there.
const RenderSettingsFields kDefaults;
const RenderSettingsFields& Settings()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? static_cast<const RenderSettingsFields&>(*settings) : kDefaults;
}
}

namespace LightScriptBindings
{
int32_t get_type(Light_Instance* self) { return Self(self).GetType(); }
void INTERNAL_get_color(Light_Instance* self, Color* value) { ScriptingValue<ColorRGBA>(value) = Self(self).GetColor(); }
void INTERNAL_set_color(Light_Instance* self, Color* value) { Self(self).SetColor(ScriptingValue<ColorRGBA>(value)); }
void set_intensity(Light_Instance* self, float value) { Self(self).SetIntensity(value); }
}

namespace RenderSettingsScriptBindings
{
ManagedBool get_fog() { return ScriptingBool(Settings().m_Fog); }

void set_fog(ManagedBool value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetUseFog(value != 0);
}

int32_t get_fogMode() { return Settings().m_FogMode; }
void INTERNAL_get_fogColor(Color* value) { ScriptingValue<ColorRGBA>(value) = Settings().m_FogColor; }

void INTERNAL_set_fogColor(Color* value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetFogColor(ScriptingValue<ColorRGBA>(value));
}

float get_fogDensity() { return Settings().m_FogDensity; }

void set_fogDensity(float value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetFogDensity(value);
}

float get_fogStartDistance() { return Settings().m_LinearFogStart; }
float get_fogEndDistance() { return Settings().m_LinearFogEnd; }

void INTERNAL_set_ambientSkyColor(Color* value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetAmbientSkyColor(ScriptingValue<ColorRGBA>(value));
}

Object_Instance* get_skybox()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    Vexel::Material* material = settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
    return reinterpret_cast<Object_Instance*>(material != nullptr ? InstanceIDToManagedWrapper(material->GetInstanceID()) : nullptr);
}

void set_skybox(Object_Instance* value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetSkyboxMaterial(ScriptingObjectToNativeOrNull<Vexel::Material>(value));
}
}

namespace SkyboxScriptBindings
{
Object_Instance* get_material(Object_Instance* self)
{
    Vexel::Material* material = ScriptingObjectToNative<Skybox>(self).GetMaterial();
    return reinterpret_cast<Object_Instance*>(material != nullptr ? InstanceIDToManagedWrapper(material->GetInstanceID()) : nullptr);
}

void set_material(Object_Instance* self, Object_Instance* value)
{
    ScriptingObjectToNative<Skybox>(self).SetMaterial(ScriptingObjectToNativeOrNull<Vexel::Material>(value));
}
}

void RegisterLightingInternalCalls()
{
    VEXEL_LIGHTING_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL)
}
