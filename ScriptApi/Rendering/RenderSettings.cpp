#include "ScriptApi/Rendering/RenderSettings.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/InternalCallWrapper.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/Rendering/Material.h"

namespace VexelEngine
{
    ManagedClassRecord RenderSettings_Class;
    ManagedClassRecord FogMode_Class;

    Color RenderSettings_get_fogColor(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&RenderSettings_Class);
        Color value{};
        VEXEL_ICALL(RenderSettings_INTERNAL_get_fogColor)(&value);
        return value;
    }

    void RenderSettings_set_fogColor(void*, Color value, const MethodRecord*)
    {
        StaticConstructorGuard(&RenderSettings_Class);
        VEXEL_ICALL(RenderSettings_INTERNAL_set_fogColor)(&value);
    }

    void RenderSettings_set_ambientSkyColor(void*, Color value, const MethodRecord*)
    {
        StaticConstructorGuard(&RenderSettings_Class);
        VEXEL_ICALL(RenderSettings_INTERNAL_set_ambientSkyColor)(&value);
    }

    namespace
    {
        // The wrapper of an internal call without script-side logic is StaticInternalCall.
#define VEXEL_WRAPPER(Id, ...) &StaticInternalCall<InternalCalls::Id, &RenderSettings_Class __VA_OPT__(, ) __VA_ARGS__>

        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_Float[] = {&::Single_Class};
        ManagedClassRecord* const s_Color[] = {&Color_Class};
        ManagedClassRecord* const s_Material[] = {&Material_Class};

        MethodRecord s_Methods[] = {
            MakeMethod<VEXEL_WRAPPER(RenderSettings_get_fog)>("get_fog", kStatic, &::Boolean_Class),
            WithParameterClasses(MakeMethod<VEXEL_WRAPPER(RenderSettings_set_fog, ManagedBool)>("set_fog", kStatic), s_Bool),
            MakeMethod<VEXEL_WRAPPER(RenderSettings_get_fogMode)>("get_fogMode", kStatic, &FogMode_Class),
            MakeMethod<&RenderSettings_get_fogColor>("get_fogColor", kStatic, &Color_Class),
            WithParameterClasses(MakeMethod<&RenderSettings_set_fogColor>("set_fogColor", kStatic), s_Color),
            MakeMethod<VEXEL_WRAPPER(RenderSettings_get_fogDensity)>("get_fogDensity", kStatic, &::Single_Class),
            WithParameterClasses(MakeMethod<VEXEL_WRAPPER(RenderSettings_set_fogDensity, float)>("set_fogDensity", kStatic), s_Float),
            MakeMethod<VEXEL_WRAPPER(RenderSettings_get_fogStartDistance)>("get_fogStartDistance", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(RenderSettings_get_fogEndDistance)>("get_fogEndDistance", kStatic, &::Single_Class),
            WithParameterClasses(MakeMethod<&RenderSettings_set_ambientSkyColor>("set_ambientSkyColor", kStatic), s_Color),
            MakeMethod<VEXEL_WRAPPER(RenderSettings_get_skybox)>("get_skybox", kStatic, &Material_Class),
            WithParameterClasses(MakeMethod<VEXEL_WRAPPER(RenderSettings_set_skybox, Object_Instance*)>("set_skybox", kStatic), s_Material),
        };
#undef VEXEL_WRAPPER

        const ManagedEnumMember kFogModeMembers[] = {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}};
    }

    void DefineRenderSettingsClasses(ManagedImage* image)
    {
        DefineEngineInt32Enum(image, FogMode_Class, "FogMode", kFogModeMembers);
        ManagedClassBuilder builder(image, RenderSettings_Class, "VexelEngine", "RenderSettings", &Object_Class, sizeof(ManagedObjectHeader));
        builder.Sealed();
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
