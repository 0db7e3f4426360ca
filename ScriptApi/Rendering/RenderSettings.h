// VexelEngine.RenderSettings: the static face of the active scene's render settings: `fog` (get
// and set), `fogMode` (get, VexelEngine.FogMode), `fogColor` (get and set through the INTERNAL_
// calls), `fogDensity` (get and set), `fogStartDistance` and `fogEndDistance` (get),
// `ambientSkyColor` (set) and `skybox` (get and set), each an internal call of the lighting classes.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    extern ManagedClassRecord RenderSettings_Class;
    // Linear 1, Exponential 2, ExponentialSquared 3.
    extern ManagedClassRecord FogMode_Class;

    Color RenderSettings_get_fogColor(void*, const MethodRecord* method);
    void RenderSettings_set_fogColor(void*, Color value, const MethodRecord* method);
    void RenderSettings_set_ambientSkyColor(void*, Color value, const MethodRecord* method);

    void DefineRenderSettingsClasses(ManagedImage* image);
}
