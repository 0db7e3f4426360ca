#include "Game/Effects/Water/WaterMaterialSetup.h"
#include "Game/Effects/Water/WaterShaderNames.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord WaterQuality_Class;
ManagedClassRecord WaterMaterialSetup_Class;

namespace
{
    const ManagedEnumMember kQualities[] = {{"Low", kWaterQualityLow}, {"Medium", kWaterQualityMedium}, {"High", kWaterQualityHigh}};
    constexpr int32_t kDepthTextureFormat = 1;
    constexpr int32_t kDepthTextureBit = 1;

    void AddDepthBit(Camera_Instance* camera)
    {
        Camera_set_depthTextureMode(camera, Camera_get_depthTextureMode(camera, nullptr) | kDepthTextureBit, nullptr);
    }

    void WaterMaterialSetup_ctor(WaterMaterialSetup_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->waterQuality = kWaterQualityHigh;
        self->edgeBlend = 1;
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&WaterMaterialSetup_ctor>(".ctor"),
        MakeMethod<&WaterMaterialSetup_UpdateShader>("UpdateShader"),
        MakeMethod<&WaterMaterialSetup_Update>("Update"),
        MakeMethod<&WaterMaterialSetup_WaterTileBeingRendered>("WaterTileBeingRendered"),
    };
}

void WaterMaterialSetup_UpdateShader(WaterMaterialSetup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t quality = self->waterQuality;
    // An out-of-range quality from a scene counts as the lowest.
    const int32_t lod = kWaterQualityLevels[quality >= kWaterQualityLow && quality <= kWaterQualityHigh ? quality : kWaterQualityLow];
    Object_Instance* shader = WidgetKit::Alive(self->sharedMaterial) ? Material_get_shader(self->sharedMaterial, nullptr) : nullptr;
    if (WidgetKit::Alive(shader))
        Shader_set_maximumLOD(shader, lod, nullptr);
    StaticConstructorGuard(&SystemInfo_Class);
    if (VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(kDepthTextureFormat) == 0)
        self->edgeBlend = 0;
    if (self->edgeBlend != 0)
    {
        Shader_EnableKeyword(nullptr, Game::Text(kWaterEdgeBlendOnKeyword), nullptr);
        Shader_DisableKeyword(nullptr, Game::Text(kWaterEdgeBlendOffKeyword), nullptr);
        Camera_Instance* main = Camera_get_main(nullptr, nullptr);
        if (WidgetKit::Alive(main))
            AddDepthBit(main);
    }
    else
    {
        Shader_EnableKeyword(nullptr, Game::Text(kWaterEdgeBlendOffKeyword), nullptr);
        Shader_DisableKeyword(nullptr, Game::Text(kWaterEdgeBlendOnKeyword), nullptr);
    }
}

void WaterMaterialSetup_Update(WaterMaterialSetup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->sharedMaterial))
        WaterMaterialSetup_UpdateShader(self, nullptr);
}

void WaterMaterialSetup_WaterTileBeingRendered(WaterMaterialSetup_Instance* self, Transform_Instance*, Camera_Instance* camera, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(camera) && self->edgeBlend != 0)
        AddDepthBit(camera);
}

void DefineWaterMaterialSetupClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, WaterQuality_Class, "", "WaterQuality", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kQualities);
    using W = WaterMaterialSetup_Instance;
    ManagedClassBuilder builder(image, WaterMaterialSetup_Class, "", "WaterMaterialSetup", &MonoBehaviour_Class, sizeof(W));
    builder.Field("sharedMaterial", offsetof(W, sharedMaterial), kTypeClass, &Material_Class, kFieldAttrPublic)
        .Field("waterQuality", offsetof(W, waterQuality), kTypeValueType, &WaterQuality_Class, kFieldAttrPublic)
        .Field("edgeBlend", offsetof(W, edgeBlend), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
