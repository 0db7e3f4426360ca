#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include <algorithm>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/RendererVisibility.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/ForwardLightPasses.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"
#include "Runtime/Camera/Shadows/ShadowMapRendering.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"
#include "Runtime/Lighting/SharedLightData.h"

ForwardShadowRecord::ForwardShadowRecord() : receiverBounds(EmptyShadowBounds()) {}

namespace
{
void Encapsulate(MinMaxAABB& box, const AABB& bounds)
{
    const Vector3f lo = bounds.GetMin(), hi = bounds.GetMax();
    box.m_Min = Vector3f(std::min(box.m_Min.x, lo.x), std::min(box.m_Min.y, lo.y), std::min(box.m_Min.z, lo.z));
    box.m_Max = Vector3f(std::max(box.m_Max.x, hi.x), std::max(box.m_Max.y, hi.y), std::max(box.m_Max.z, hi.z));
}

bool CastsShadows(const ActiveLight* light) { return light != nullptr && light->light != nullptr && light->light->HasShadows(); }

bool UseScreenSpaceShadows()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetUseScreenSpaceShadows();
}
}

void ForwardRenderLoop::GatherShadowReceivers(size_t n, const ForwardLightsBlock& block, const Tincture::SubShader& subShader)
{
    const RenderObjectData& object = list[n];
    const VisibleRendererData* node = object.visibleNode;
    const CullResults* results = loop.cullResults;
    if (node == nullptr || node->renderer == nullptr || results == nullptr || results->shadowCullData == nullptr)
        return;
    const AABB& bounds = node->transform.worldAABB;
    if (node->renderer->m_ReceiveShadows == 0 || !IsInsideShadowCullVolume(*results->shadowCullData, bounds))
        return;
    shadowReceivers[n] = 1;
    if (CastsShadows(block.mainLight))
    {
        if (mainShadow.light == nullptr)
            mainShadow.light = block.mainLight;
        if (mainShadow.light == block.mainLight)
            Encapsulate(mainShadow.receiverBounds, bounds);
        else
            AddShadowReceiver(bounds, *block.mainLight);
    }
    if (!subShader.HasForwardAddShadows())
        return;
    for (int32_t i = 0; i < block.addLightCount; ++i)
    {
        const ActiveLight* light = block.GetLights()[i];
        if (CastsShadows(light) && light != mainShadow.light && light->shadowedLight >= 0)
            AddShadowReceiver(bounds, *light);
    }
}

void ForwardRenderLoop::AddShadowReceiver(const AABB& bounds, const ActiveLight& light)
{
    for (ForwardShadowRecord& record : shadows)
        if (record.light == &light)
        {
            Encapsulate(record.receiverBounds, bounds);
            return;
        }
    if (light.type != kLightDirectional)
    {
        const Vector3f position = light.light->m_WorldPosition;
        const float viewZ = loop.worldToCamera.MultiplyPoint3(position).z;
        if (shadowDistance < -viewZ - light.light->m_Range)
            return;
    }
    ForwardShadowRecord record;
    record.light = &light;
    Encapsulate(record.receiverBounds, bounds);
    shadows.push_back(record);
}

void ForwardRenderLoop::PrepareShadowRecord(ForwardShadowRecord& record)
{
    const CachedShadowMap* cached = loop.shadowCache != nullptr ? loop.shadowCache->Find(record.light->light->m_InstanceID) : nullptr;
    if (cached != nullptr)
    {
        record.cached = cached;
        record.shadowMap = cached->shadowMap;
        record.worldToShadow = cached->worldToShadow[0];
        return;
    }
    MinMaxAABB bounds = record.receiverBounds;
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    bounds.m_Min = bounds.m_Min - grow;
    bounds.m_Max = bounds.m_Max + grow;
    record.header = SetupShadowMap(*loop.cullResults, *record.light, bounds);
}

void ForwardRenderLoop::PrepareShadowRecords()
{
    if (mainShadow.light != nullptr)
    {
        PrepareShadowRecord(mainShadow);
        if (mainShadow.cached == nullptr && mainShadow.header == nullptr)
            mainShadow = ForwardShadowRecord();
    }
    for (ForwardShadowRecord& record : shadows)
        PrepareShadowRecord(record);
}

void ForwardRenderLoop::RenderLightShadowMap(ForwardShadowRecord& record, GlobalShaderState& state)
{
    const SharedLightData& light = *record.light->light;
    SetShadowKeywords(state.keywords, light.m_Type, light.m_Shadows.m_Type, false, softShadows);
    // The light's map and its cascades: the cached ones, or those drawn now.
    CachedShadowMap entry;
    if (record.cached != nullptr)
        entry = *record.cached;
    else
    {
        ShadowMapJobHeader& h = *record.header;
        entry.light = light.m_InstanceID;
        entry.shadowMap = RenderShadowMap(h, state);
        std::copy(h.worldToShadow, h.worldToShadow + kMaxShadowCascades, entry.worldToShadow);
        std::copy(h.splitDistances, h.splitDistances + kMaxShadowCascades + 1, entry.splitDistances);
        std::copy(h.splitSpheres, h.splitSpheres + kMaxShadowCascades, entry.splitSpheres);
        entry.cascadeCount = h.cascadeCount;
    }
    record.shadowMap = entry.shadowMap;
    record.worldToShadow = entry.worldToShadow[0];
    record.releaseAfterPass = false;
    // The cache holds what a later loop of this render can use again: the screen-space collection of
    // a directional light, which is the camera's view; in stereo the light's map itself, which each
    // eye collects in its own view (the eye's collection is held until the render's end).
    const bool stereo = loop.camera != nullptr && loop.camera->GetStereoEnabled();
    const bool collect = UseScreenSpaceShadows() && entry.shadowMap != nullptr && light.m_Type == kLightDirectional;
    if (collect && (record.cached == nullptr || stereo))
    {
        SetShadowKeywords(state.keywords, kLightDirectional, light.m_Shadows.m_Type, false, softShadows);
        RenderTexture* collected = CollectScreenSpaceShadows(record, entry, state);
        record.shadowMap = collected;
        if (stereo && loop.shadowCache != nullptr)
            loop.shadowCache->Hold(collected);
        else
            entry.shadowMap = collected;
    }
    else
        SetNoShadowsKeywords(state.keywords);
    if (record.cached == nullptr && entry.shadowMap != nullptr && loop.shadowCache != nullptr)
        loop.shadowCache->Insert(entry);
}

RenderTexture* ForwardRenderLoop::CollectScreenSpaceShadows(ForwardShadowRecord& record, const CachedShadowMap& cascades, GlobalShaderState& state)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || loop.camera == nullptr)
        return nullptr;
    loop.camera->SetupRender(state, 0);
    BindShadowMap(*record.light, record.shadowMap, record.worldToShadow, state);
    SetCascadedShadowReceiverParams(device->GetBuiltinParamValues(), cascades.worldToShadow, cascades.cascadeCount, cascades.splitDistances,
                                    cascades.splitSpheres, state);
    SetupForwardAddLight(*record.light->light, 1.0f, *device, state);
    return RenderShadowMaps(*loop.camera, *record.light->light, record.shadowMap, record.light->light->m_Shadows.m_Type, state);
}

void ForwardRenderLoop::BindShadowMap(const ActiveLight& active, RenderTexture* shadowMap, const Matrix4x4f& worldToShadow,
                                      GlobalShaderState& state)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || shadowMap == nullptr)
        return;
    BuiltinShaderParams& block = device->GetBuiltinParamValues();
    const SharedLightData& light = *active.light;
    SetBuiltinMatrix(block, "_World2Shadow", worldToShadow);
    state.properties.SetTexture(GetShadowMapTexturePropertyID(), shadowMap);
    if (light.m_Type == kLightPoint)
        SetBuiltinVector(block, "_LightPositionRange",
                         Vector4f(light.m_WorldPosition.x, light.m_WorldPosition.y, light.m_WorldPosition.z, 1.0f / light.m_Range));
    const Vector4f shadowData =
        loop.camera != nullptr ? CalculateLightShadowData(*loop.camera, light.m_Shadows.m_Strength, shadowFadeDistance, shadowFadeRadius)
                               : Vector4f(1.0f - light.m_Shadows.m_Strength, 0.0f, 0.0f, 1.0f);
    SetBuiltinVector(block, "vexel_LightmapFade", shadowData);
    SetBuiltinVector(block, "_LightShadowData", shadowData);
    const float e = 0.5f / float(shadowMap->GetWidth()), g = 0.5f / float(shadowMap->GetHeight());
    SetBuiltinVector(block, "_ShadowOffsets0", Vector4f(-e, -g, 0.0f, 0.0f));
    SetBuiltinVector(block, "_ShadowOffsets1", Vector4f(e, -g, 0.0f, 0.0f));
    SetBuiltinVector(block, "_ShadowOffsets2", Vector4f(-e, g, 0.0f, 0.0f));
    SetBuiltinVector(block, "_ShadowOffsets3", Vector4f(e, g, 0.0f, 0.0f));
}

const ForwardShadowRecord* ForwardRenderLoop::FindShadowRecord(const ActiveLight* light) const
{
    if (light == nullptr)
        return nullptr;
    if (mainShadow.light == light)
        return mainShadow.shadowMap != nullptr ? &mainShadow : nullptr;
    for (const ForwardShadowRecord& record : shadows)
        if (record.light == light)
            return record.shadowMap != nullptr ? &record : nullptr;
    return nullptr;
}

void ForwardRenderLoop::ReleaseShadowHeaders()
{
    if (mainShadow.header != nullptr)
        mainShadow.header->Release();
    mainShadow.header = nullptr;
    for (ForwardShadowRecord& record : shadows)
    {
        if (record.header != nullptr)
            record.header->Release();
        record.header = nullptr;
    }
}
