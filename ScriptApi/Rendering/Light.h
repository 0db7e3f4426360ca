// VexelEngine.Light: the script face of the engine light, a Behaviour without script-side fields:
// `type` (get, VexelEngine.LightType), `color` (get and set, through INTERNAL_get_color and
// INTERNAL_set_color) and `intensity` (set; the engine clamps it to 0..8), each an internal call of
// the lighting classes.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Math/Color.h"

namespace VexelEngine
{
    struct Light_Instance : Behaviour_Instance
    {
    };
    static_assert(sizeof(Light_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord Light_Class;
    // Spot 0, Directional 1, Point 2, Area 3.
    extern ManagedClassRecord LightType_Class;

    int32_t Light_get_type(Light_Instance* self, const MethodRecord* method);
    Color Light_get_color(Light_Instance* self, const MethodRecord* method);
    void Light_set_color(Light_Instance* self, Color value, const MethodRecord* method);
    void Light_set_intensity(Light_Instance* self, float value, const MethodRecord* method);

    void DefineLightClasses(ManagedImage* image);
}
