#include "ScriptApi/Rendering/Light.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineEnumClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Light_Class;
    ManagedClassRecord LightType_Class;

    int32_t Light_get_type(Light_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Light_get_type)(self); }

    Color Light_get_color(Light_Instance* self, const MethodRecord*)
    {
        Color value{};
        VEXEL_ICALL(Light_INTERNAL_get_color)(self, &value);
        return value;
    }

    void Light_set_color(Light_Instance* self, Color value, const MethodRecord*) { VEXEL_ICALL(Light_INTERNAL_set_color)(self, &value); }
    void Light_set_intensity(Light_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(Light_set_intensity)(self, value); }

    namespace
    {
        ManagedClassRecord* const s_Color[] = {&Color_Class};
        ManagedClassRecord* const s_Float[] = {&::Single_Class};

        MethodRecord s_Methods[] = {
            MakeMethod<&Light_get_type>("get_type", 0, &LightType_Class),
            MakeMethod<&Light_get_color>("get_color", 0, &Color_Class),
            WithParameterClasses(MakeMethod<&Light_set_color>("set_color"), s_Color),
            WithParameterClasses(MakeMethod<&Light_set_intensity>("set_intensity"), s_Float),
        };

        const ManagedEnumMember kLightTypeMembers[] = {{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {"Area", 3}};
    }

    void DefineLightClasses(ManagedImage* image)
    {
        DefineEngineInt32Enum(image, LightType_Class, "LightType", kLightTypeMembers);
        ManagedClassBuilder light(image, Light_Class, "VexelEngine", "Light", &Behaviour_Class, sizeof(Light_Instance));
        light.Sealed();
        for (MethodRecord& method : s_Methods)
            light.Method(method);
    }
}
