// The engine side of the script Light class's calls (type, colour, intensity), the Skybox class's
// material and the static RenderSettings class's (fog, fog colour and density, linear fog
// distances, ambient sky colour, skybox material), which act on the active scene's render settings. Rows of the lighting
// library's binding block in the internal-call list.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace LightScriptBindings
{
using VexelEngine::Color;
using VexelEngine::Light_Instance;

int32_t get_type(Light_Instance* self);
void INTERNAL_get_color(Light_Instance* self, Color* value);
void INTERNAL_set_color(Light_Instance* self, Color* value);
void set_intensity(Light_Instance* self, float value);
}

// Without active render settings (no scene) the getters answer the defaults and the setters do
// nothing.
namespace RenderSettingsScriptBindings
{
using VexelEngine::Color;
using VexelEngine::Object_Instance;

ManagedBool get_fog();
void set_fog(ManagedBool value);
int32_t get_fogMode();
void INTERNAL_get_fogColor(Color* value);
void INTERNAL_set_fogColor(Color* value);
float get_fogDensity();
void set_fogDensity(float value);
float get_fogStartDistance();
float get_fogEndDistance();
void INTERNAL_set_ambientSkyColor(Color* value);
Object_Instance* get_skybox();
void set_skybox(Object_Instance* value);
}

// The script Skybox class's material, resolved and stored by the component.
namespace SkyboxScriptBindings
{
using VexelEngine::Object_Instance;

Object_Instance* get_material(Object_Instance* self);
void set_material(Object_Instance* self, Object_Instance* value);
}

// Registers the block's rows; the player runs it at start-up, before any managed code.
void RegisterLightingInternalCalls();
