#include "Runtime/Camera/Shadows/ShadowMapRendering.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowMatrices.h"
#include "Runtime/Camera/Shadows/ShadowSettings.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/BillboardShaderParams.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTextures.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
std::atomic<uint64_t> s_ShadowMapsRendered{0};
constexpr int32_t kNativeShadowMapFormat = 3;
constexpr int32_t kShadowDepthFormat = 1;
// SetActive flags of a map: its previous contents are not loaded.
constexpr uint32_t kShadowMapActiveFlags = RenderTexture::kFlagDontRestoreColorLoad | RenderTexture::kFlagDontRestoreDepthLoad;
// Bytes of render-node data reserved per caster.
constexpr size_t kRenderNodeBytesPerCaster = 128;

int32_t NextPowerOfTwo(int32_t x)
{
    int32_t p = 1;
    while (p < x && p < (1 << 30))
        p <<= 1;
    return p;
}

bool UseScreenSpaceShadowsForMap()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetUseScreenSpaceShadows();
}

void SetBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    SetBuiltinVector(device.GetBuiltinParamValues(), name, value);
}

void DestroyHeader(ShadowMapJobHeader* header) { header->Release(); }

void ClearShadowMap(ShadowMapJobHeader& h)
{
    ClearRenderTarget(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0, h.shaderState);
}

void ExecuteLightEvent(ShadowMapJobHeader& h, int32_t event)
{
    if (h.light != nullptr)
        ExecuteCommandBuffersForEvent(&h.light->m_CommandBuffers, event, h.shaderState);
}

float SpotPointBias(const ShadowMapJobHeader& h) { return GetGraphicsCaps().doubleShadowDepthBias ? 2.0f * h.bias : h.bias; }

void DrawPointLight(GfxDevice& device, ShadowMapJobHeader& h, BillboardShaderParamsScope& billboard)
{
    // Every face is seen from the light's position.
    billboard.Set(true, Matrix4x4f(), h.lightPosition);
    SetBuiltinVector(device, "_LightPositionRange", Vector4f(h.lightPosition.x, h.lightPosition.y, h.lightPosition.z, 1.0f / h.range));
    SetBuiltinVector(device, "_WorldSpaceLightPos0", Vector4f(h.lightPosition.x, h.lightPosition.y, h.lightPosition.z, 1.0f));
    SetBuiltinVector(device, "vexel_LightShadowBias", Vector4f(SpotPointBias(h), 0.0f, 0.0f, 0.0f));
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(h.shadowMap, 0, face, kShadowMapActiveFlags);
        ClearShadowMap(h);
        if (face == 0)
            ExecuteLightEvent(h, kLightEventBeforeShadowMap);
        device.SetProjectionMatrix(h.faceProjections[face]);
        device.SetViewMatrix(h.faceViews[face]);
        SetCameraWorldClipPlanes(device);
        // A caster takes part in the faces whose side planes it is not entirely outside of.
        Plane planes[6];
        ExtractProjectionPlanes(h.faceProjections[face] * h.faceViews[face], planes);
        for (ShadowCasterEntry& entry : h.casters)
            entry.cascadeMask = IntersectAABBPlaneMask(*entry.bounds, planes, 15) ? 1 : 0;
        RenderShadowCasters(0, h.cameraData, h.shaderState, h.casters, h.casterPasses, h.renderNodes);
    }
}

void DrawDirectionalLight(GfxDevice& device, ShadowMapJobHeader& h, BillboardShaderParamsScope& billboard)
{
    SetBuiltinVector(device, "_WorldSpaceLightPos0", Vector4f(h.lightDirection.x, h.lightDirection.y, h.lightDirection.z, 0.0f));
    RenderTexture::SetActive(h.shadowMap, 0, -1, kShadowMapActiveFlags);
    ClearShadowMap(h);
    ExecuteLightEvent(h, kLightEventBeforeShadowMap);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool softBias = h.shadowType == 2 && caps.shaderLevel >= 30 && UseScreenSpaceShadowsForMap() && GetSoftShadowsEnabled();
    const float normalBias = softBias ? h.normalBias * 2.5f : h.normalBias;
    for (int row = 0; row < h.atlasRows; ++row)
        for (int column = 0; column < h.atlasColumns; ++column)
        {
            const int c = row * h.atlasColumns + column;
            const ShadowCascadeInfo& cascade = h.cascades[c];
            if (!cascade.valid)
                continue;
            device.SetProjectionMatrix(cascade.projection);
            device.SetViewMatrix(cascade.view);
            SetCameraWorldClipPlanes(device);
            billboard.Set(false, cascade.view, Vector3f(0.0f, 0.0f, 0.0f));
            const float p = device.GetDeviceProjectionMatrix().Get(2, 2);
            SetBuiltinVector(device, "vexel_LightShadowBias",
                             Vector4f(-h.bias * p, 1.0f, normalBias * std::max(cascade.texelSizeX, cascade.texelSizeY), 0.0f));
            RectInt tile{column * h.tileWidth, row * h.tileHeight, h.tileWidth, h.tileHeight};
            // A lone cascade keeps its outer texel ring at the cleared depth: nothing casts there.
            if (h.cascadeCount == 1)
                tile = RectInt{tile.x + 1, tile.y + 1, tile.width - 2, tile.height - 2};
            device.SetViewport(tile);
            RenderShadowCasters(c, h.cameraData, h.shaderState, h.casters, h.casterPasses, h.renderNodes);
        }
}

void DrawSpotLight(GfxDevice& device, ShadowMapJobHeader& h, BillboardShaderParamsScope& billboard)
{
    SetBuiltinVector(device, "_WorldSpaceLightPos0", Vector4f(h.lightPosition.x, h.lightPosition.y, h.lightPosition.z, 1.0f));
    RenderTexture::SetActive(h.shadowMap, 0, -1, kShadowMapActiveFlags);
    ClearShadowMap(h);
    ExecuteLightEvent(h, kLightEventBeforeShadowMap);
    device.SetProjectionMatrix(h.spotProjection);
    device.SetViewMatrix(h.spotView);
    SetCameraWorldClipPlanes(device);
    billboard.Set(false, h.spotView, Vector3f(0.0f, 0.0f, 0.0f));
    SetBuiltinVector(device, "vexel_LightShadowBias", Vector4f(SpotPointBias(h), 0.0f, 0.0f, 0.0f));
    RenderShadowCasters(0, h.cameraData, h.shaderState, h.casters, h.casterPasses, h.renderNodes);
}
}

void CalculateShadowCascadeSplits(int32_t count, float nearDistance, float shadowDistance, float split2, const Vector3f& split4,
                                  float distances[5], float fractions[5])
{
    distances[0] = nearDistance;
    fractions[0] = 0.0f;
    if (count == 4)
        for (int k = 1; k < 4; ++k)
            fractions[k] = split4[k - 1];
    else if (count == 2)
        fractions[1] = split2;
    for (int k = 1; k < count; ++k)
        distances[k] = nearDistance + (shadowDistance - nearDistance) * fractions[k];
    distances[count] = shadowDistance;
    fractions[count] = 1.0f;
    // Cascades beyond the count start after the last real one.
    for (int k = count + 1; k <= 4; ++k)
    {
        distances[k] = distances[k - 1] * 1.01f;
        fractions[k] = fractions[k - 1] * 1.01f;
    }
}

int32_t CalculateShadowMapSize(const ShadowMapSizeInput& in)
{
    const bool large = in.videoMemoryMB >= 480.0f;
    const int32_t shift = std::clamp(in.resolutionShift, 0, 3);
    const float w = in.screenRect.width * in.viewportWidth, h = in.screenRect.height * in.viewportHeight;
    int32_t limit, floor, size;
    switch (in.lightType)
    {
        case kLightDirectional:
            limit = std::min(large ? 4096 : 2048, in.maxRenderTextureSize);
            floor = 32;
            size = NextPowerOfTwo(int32_t(float(int32_t(std::max(in.viewportWidth, in.viewportHeight))) * 3.8f)) >> shift;
            break;
        case kLightSpot:
            limit = std::min(large ? 2048 : 1024, in.maxRenderTextureSize);
            floor = 16;
            size = NextPowerOfTwo(int32_t(2.0f * std::max(w, h))) >> shift;
            break;
        case kLightPoint:
            limit = std::min(large ? 1024 : 512, in.maxCubeMapSize);
            floor = 16;
            size = NextPowerOfTwo(int32_t(std::max(w, h))) >> shift;
            break;
        default:
            return 128;
    }
    return size < floor ? floor : std::min(size, limit);
}

int32_t CalculateShadowMapMemoryBudget(float videoMemoryMB, int64_t usedBytes)
{
    return int32_t(double(int64_t(videoMemoryMB * 1024.0f) - usedBytes / 1024) * 0.3);
}

void FitShadowMapToMemoryBudget(int32_t& width, int32_t& height, int32_t format, bool cube, int32_t budgetKB)
{
    for (;;)
    {
        const int64_t bytes = CalculateRenderTextureMemorySize(width, height, 1, format, kShadowDepthFormat, cube ? 4 : 2, false);
        if (bytes / 1024 < budgetKB)
            return;
        const int32_t previousWidth = width, previousHeight = height;
        width /= 2;
        height /= 2;
        if (previousHeight < 10 || previousWidth <= 9)
            return;
    }
}

ShadowMapJobHeader* SetupShadowMap(CullResults& results, const ActiveLight& active, const MinMaxAABB& receiverBounds)
{
    // 1-2.
    if (IsShadowBoundsEmpty(receiverBounds) || results.shadowCullData == nullptr || active.shadowedLight < 0 ||
        size_t(active.shadowedLight) >= results.shadowedLights.size())
        return nullptr;
    ShadowMapJobHeader* header = VEXEL_NEW(ShadowMapJobHeader, kMemTempJobAlloc, results, active, receiverBounds);
    if (header == nullptr)
        return nullptr;
    ShadowMapJobHeader& h = *header;
    const SharedLightData& light = *active.light;
    const Camera& camera = *h.cameraData.camera;
    const QualitySettings* qualitySettings = GetQualitySettingsPtr();
    const QualitySetting defaults;
    const QualitySetting& quality = qualitySettings != nullptr ? qualitySettings->GetCurrent() : defaults;
    h.shadowProjection = quality.shadowProjection;
    h.shadowNearPlaneOffset = quality.shadowNearPlaneOffset;
    h.cameraOrthographic = camera.GetOrthographic();
    h.cameraOrthographicSize = camera.GetOrthographicSize();
    h.cameraToWorld = camera.GetCameraToWorldMatrix();

    // 3. Cascades only for a directional light of a perspective camera whose map is collected.
    int32_t cascades = 1;
    if (light.m_Type == kLightDirectional && !h.cameraOrthographic && UseScreenSpaceShadowsForMap())
        cascades = quality.shadowCascades >= 4 ? 4 : (quality.shadowCascades >= 2 ? 2 : 1);
    h.cascadeCount = cascades;
    CalculateShadowCascadeSplits(cascades, camera.GetNear(), h.cameraData.shadowDistance, quality.shadowCascade2Split,
                                 quality.shadowCascade4Split, h.splitDistances, h.splitFractions);

    // 4-5. A stored resolution outside 0..3 counts as the nearest one.
    h.resolutionShift = 3 - std::clamp(GetLightShadowResolution(light, quality.shadowResolution), 0, 3);
    h.cameraFieldOfView = camera.GetFieldOfView();
    h.cameraAspect = camera.GetAspect();

    // 6. The light's casters, once its culling is done, are seen by the renderer scene.
    ShadowedLight& shadowed = results.shadowedLights[size_t(active.shadowedLight)];
    SyncFence(shadowed.fence);
    const SceneCullingParameters& p = results.sceneCullingParameters;
    CullingData seen{shadowed.casters, p.rendererLists};
    GetEngineEventCallbacks().cullingAndShadowSetup.Invoke(&seen);

    // 7. The casters as render nodes.
    size_t casterCount = 0;
    for (const VisibleIndexList& list : shadowed.casters)
        casterCount += list.count;
    if (casterCount == 0)
    {
        DestroyHeader(header);
        return nullptr;
    }
    h.renderNodes.Reserve(casterCount, casterCount * kRenderNodeBytesPerCaster);
    for (int i = 0; i < kRendererListCount; ++i)
    {
        const VisibleIndexList& list = shadowed.casters[i];
        for (size_t k = 0; k < list.count; ++k)
        {
            const int32_t index = list.indices[k];
            // A caster destroyed during the cull's callbacks waits in its node, maybe freed.
            const SceneNode& node = p.rendererLists[i].nodes[index];
            if (node.removalPending == 0 && node.renderer != nullptr)
                node.renderer->AddAsRenderNode(h.renderNodes, i, index, h.cameraData.replacementTag);
        }
    }
    PrepareShadowCastersByRendererType(shadowed, *results.shadowCullData);

    // 8. Size.
    const GraphicsCaps& caps = GetGraphicsCaps();
    ShadowMapSizeInput size;
    size.lightType = light.m_Type;
    size.screenRect = active.screenRect;
    size.viewportWidth = h.cameraData.viewportWidth;
    size.viewportHeight = h.cameraData.viewportHeight;
    size.resolutionShift = h.resolutionShift;
    size.videoMemoryMB = caps.videoMemoryMB;
    size.maxRenderTextureSize = caps.maxRenderTextureSize;
    size.maxCubeMapSize = caps.maxCubeMapSize;
    h.width = h.height = CalculateShadowMapSize(size);

    // 9. Format.
    if (light.m_Type == kLightPoint)
    {
        int32_t format = -1;
        if (!caps.disableCubeShadowMaps)
        {
            if (caps.cubeShadowMapsInColor)
                format = caps.supportsRenderTextureFormat[0] ? 0 : -1;
            else
                for (int32_t candidate : {14, 12, 15})
                    if (caps.supportsRenderTextureFormat[candidate])
                    {
                        format = candidate;
                        break;
                    }
        }
        if (format < 0)
        {
            DestroyHeader(header);
            return nullptr;
        }
        h.format = format;
        h.cube = true;
    }
    else
    {
        if (cascades == 2)
            h.height /= 2;
        h.format = caps.hasNativeShadowMaps ? kNativeShadowMapFormat : kShadowDepthFormat;
        h.cube = false;
    }

    // 10-11. Within the memory budget, and never below 5 texels.
    GfxDevice* device = GetGfxDevice();
    const int64_t used = device != nullptr ? device->GetFrameStats().renderTextureBytes + device->GetFrameStats().screenBytes : 0;
    FitShadowMapToMemoryBudget(h.width, h.height, h.format, h.cube, CalculateShadowMapMemoryBudget(caps.videoMemoryMB, used));
    if (h.width < 5 || h.height <= 4)
    {
        DestroyHeader(header);
        return nullptr;
    }

    // 12.
    if (JobSystemExists())
        ScheduleJob(h.matricesJob, &CalculateShadowMatricesJob, header);
    else
        CalculateShadowMatricesJob(header);
    return header;
}

uint64_t GetShadowMapsRenderedCount() { return s_ShadowMapsRendered.load(std::memory_order_relaxed); }

RenderTexture* RenderShadowMap(ShadowMapJobHeader& h, GlobalShaderState& shaderState)
{
    // 1.
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    RenderTexture* map = pool != nullptr ? pool->GetTempBuffer(h.width, h.height, kShadowDepthFormat, h.format, h.cube ? kTempBufferCube : 0u, 1, 1)
                                         : nullptr;
    if (map == nullptr)
        return nullptr;
    map->SetName("Shadowmap");
    // 2. Native maps filter bilinearly (smoothed comparisons) unless hard shadows read them point-sampled.
    int32_t filter = h.format == kNativeShadowMapFormat ? 1 : 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (filter == 1 && !caps.keepShadowMapFiltering && ((!UseScreenSpaceShadowsForMap() && h.shadowType != 2) || caps.pointFilterShadowMaps))
        filter = 0;
    map->SetFilterMode(filter);
    if (!map->IsCreated() && !map->Create())
    {
        pool->ReleaseTempBuffer(map);
        return nullptr;
    }
    // 3.
    h.shadowMap = map;
    h.shaderState.CopyFrom(shaderState);
    // 4.
    SyncFence(h.matricesJob);
    if (GfxDevice* device = GetGfxDevice())
    {
        device->ExecuteAsync(&RenderShadowMapJob, &h, h.matricesJob);
        s_ShadowMapsRendered.fetch_add(1, std::memory_order_relaxed);
    }
    // 5.
    shaderState.properties.CopyFrom(h.shaderState.properties);
    return map;
}

void RenderShadowMapJob(void* userData)
{
    ShadowMapJobHeader& h = *static_cast<ShadowMapJobHeader*>(userData);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || h.shadowMap == nullptr)
        return;
    // 1. No wireframe; cube faces are seen from inside. Billboards face each light view; the
    // camera's billboard values come back when the scope goes.
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    device->SetUserBackfaceMode(h.lightType == kLightPoint);
    // 2-4. Casters without passes leave the cleared map.
    {
        BillboardShaderParamsScope billboard(h.shaderState.keywords, device->GetBuiltinParamValues());
        switch (h.lightType)
        {
            case kLightPoint: DrawPointLight(*device, h, billboard); break;
            case kLightDirectional: DrawDirectionalLight(*device, h, billboard); break;
            case kLightSpot: DrawSpotLight(*device, h, billboard); break;
            default: break;
        }
    }
    // 5.
    device->SetUserBackfaceMode(false);
    ExecuteLightEvent(h, kLightEventAfterShadowMap);
    h.renderNodes.Clear();
    device->SetWireframe(wireframe);
}
