#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/LightSetup.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/BuiltinShaderMaterial.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/DeferredDepthNormals.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Camera/RenderLoops/PerObjectProperties.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderNodePass.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"
#include "Runtime/Camera/Shadows/ShadowMapRendering.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SharedLightData.h"

using Vexel::Material;

int32_t DeferredPropertyNames::lightPos, DeferredPropertyNames::lightDir, DeferredPropertyNames::lightColor,
    DeferredPropertyNames::lightTexture0, DeferredPropertyNames::lightBuffer, DeferredPropertyNames::lightAsQuad,
    DeferredPropertyNames::stencilNonBackground, DeferredPropertyNames::shadowMapTexture, DeferredPropertyNames::cameraDepthTexture,
    DeferredPropertyNames::cameraNormalsTexture, DeferredPropertyNames::lastCameraDepthTexture,
    DeferredPropertyNames::lastCameraNormalsTexture, DeferredPropertyNames::cameraReflectionsTexture,
    DeferredPropertyNames::gBufferTexture[4], DeferredPropertyNames::srcBlend, DeferredPropertyNames::dstBlend;

void DeferredPropertyNames::Init()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    lightPos = PropertyNameToID("_LightPos");
    lightDir = PropertyNameToID("_LightDir");
    lightColor = PropertyNameToID("_LightColor");
    lightTexture0 = PropertyNameToID("_LightTexture0");
    lightBuffer = PropertyNameToID("_LightBuffer");
    lightAsQuad = PropertyNameToID("_LightAsQuad");
    stencilNonBackground = PropertyNameToID("_StencilNonBackground");
    shadowMapTexture = PropertyNameToID("_ShadowMapTexture");
    cameraDepthTexture = PropertyNameToID("_CameraDepthTexture");
    cameraNormalsTexture = PropertyNameToID("_CameraNormalsTexture");
    lastCameraDepthTexture = PropertyNameToID("_LastCameraDepthTexture");
    lastCameraNormalsTexture = PropertyNameToID("_LastCameraNormalsTexture");
    cameraReflectionsTexture = PropertyNameToID("_CameraReflectionsTexture");
    gBufferTexture[0] = PropertyNameToID("_CameraGBufferTexture0");
    gBufferTexture[1] = PropertyNameToID("_CameraGBufferTexture1");
    gBufferTexture[2] = PropertyNameToID("_CameraGBufferTexture2");
    gBufferTexture[3] = PropertyNameToID("_CameraGBufferTexture3");
    srcBlend = PropertyNameToID("_SrcBlend");
    dstBlend = PropertyNameToID("_DstBlend");
}

// ------------------------------------------------------------------------------------------------
// Light layers

void BuildLightLayerTable(LightLayerTable& table, uint32_t excludedLayers)
{
    table.values[0] = int32_t(excludedLayers);
    int32_t counted = 0;
    for (int32_t layer = 0; layer < LightLayerTable::kLayerCount; ++layer)
    {
        int32_t bit = -1;
        if ((excludedLayers & (1u << layer)) != 0)
        {
            if (counted < 4)
                bit = 3 - counted;
            ++counted;
        }
        table.values[1 + layer] = bit;
    }
    table.values[1 + LightLayerTable::kLayerCount] = counted;
}

uint32_t GetLightExcludedLayers()
{
    uint32_t lit = 0xFFFFFFFFu;
    bool any = false;
    GetLightList().ForEach([&](const SharedLightData& light) {
        if (light.m_CullingMask == 0)
            return;
        lit &= light.m_CullingMask;
        any = true;
    });
    return any ? ~lit : 0u;
}

uint32_t GetLightStencilMask(uint32_t cullingMask, const LightLayerTable& table)
{
    uint32_t bits = 0;
    const uint32_t excluded = ~cullingMask;
    for (int32_t layer = 0; layer < LightLayerTable::kLayerCount; ++layer)
        if ((excluded & (1u << layer)) != 0 && table.LayerBit(layer) >= 0)
            bits |= 1u << table.LayerBit(layer);
    return bits;
}

// ------------------------------------------------------------------------------------------------
// Light list

void BuildDeferredLightList(DeferredLightList& list, const ActiveLights& lights, CullResults& results, ShadowMapCache* cache,
                            const MinMaxAABB& receiverBounds)
{
    list = DeferredLightList();
    const size_t total = lights.lights.size();
    const size_t first = lights.hasMainLight ? 1 : 0;
    if (total > first)
        list.entries = static_cast<DeferredLightEntry*>(VEXEL_MALLOC_ALIGNED(kMemTempAlloc, sizeof(DeferredLightEntry) * (total - first), 16));
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool shadowsOn = quality != nullptr && quality->GetCurrent().shadows != 0;
    auto fill = [&](DeferredLightEntry& entry, const ActiveLight& light) {
        entry = DeferredLightEntry();
        entry.light = &light;
        entry.cachedShadow = cache != nullptr && light.light != nullptr ? cache->Find(light.light->m_InstanceID) : nullptr;
        if (entry.cachedShadow == nullptr && light.shadowedLight >= 0 && shadowsOn && light.light != nullptr && light.light->HasShadows())
            entry.shadowHeader = SetupShadowMap(results, light, receiverBounds);
    };
    if (lights.hasMainLight && total > 0)
        fill(list.mainLight, lights.lights[0]);
    for (size_t i = first; i < total; ++i)
    {
        const ActiveLight& light = lights.lights[i];
        if (!light.onScreen || list.entries == nullptr)
            continue;
        fill(list.entries[list.count++], light);
    }
}

void ReleaseDeferredLightList(DeferredLightList& list)
{
    auto release = [](DeferredLightEntry& entry) {
        if (entry.shadowHeader != nullptr)
            entry.shadowHeader->Release();
        entry.shadowHeader = nullptr;
    };
    release(list.mainLight);
    for (int32_t i = 0; i < list.count; ++i)
        release(list.entries[i]);
    if (list.entries != nullptr)
        VEXEL_FREE(kMemTempAlloc, list.entries);
    list = DeferredLightList();
}

// ------------------------------------------------------------------------------------------------
// Sort

bool DeferredObjectLess::operator()(const RenderObjectData& a, const RenderObjectData& b) const
{
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (coarseDistance)
    {
        const uint32_t da = FloatBits(a.distanceKey) >> 24, db = FloatBits(b.distanceKey) >> 24;
        if (da != db)
            return da < db;
    }
    if (a.lightmapIndices != b.lightmapIndices)
        return uint32_t(a.lightmapIndices) < uint32_t(b.lightmapIndices);
    if (a.staticBatchMeshID != b.staticBatchMeshID)
        return a.staticBatchMeshID > b.staticBatchMeshID;
    const InstanceID ma = a.material != nullptr ? a.material->GetInstanceID() : 0;
    const InstanceID mb = b.material != nullptr ? b.material->GetInstanceID() : 0;
    if (ma != mb)
        return ma < mb;
    return a.distanceKey > b.distanceKey;
}

void SortDeferredObjects(RenderObjectData* objects, size_t count, bool coarseDistance, JobSyncPoint& outFence)
{
    ParallelIntroSort(objects, count, DeferredObjectLess{coarseDistance}, outFence);
}

// ------------------------------------------------------------------------------------------------
// Materials

namespace
{
// The caches by instance id as well: a material deleted with the scene's objects is made again.
struct MaterialCache
{
    Material* material = nullptr;
    InstanceID id = 0;

    Material* Ensure(int32_t type, int32_t requiredPasses)
    {
        if (material != nullptr && PPtr<Material>(id).Get() != material)
            material = nullptr;
        GraphicsSettings* settings = GetGraphicsSettingsPtr();
        if (settings == nullptr)
            return material;
        EnsureBuiltinShaderMaterial(settings->GetBuiltinShaderSettings(type), material, requiredPasses);
        id = material != nullptr ? material->GetInstanceID() : 0;
        return material;
    }
};
MaterialCache s_ShadingMaterial, s_ReflectionsMaterial;
void ForgetMaterials(void*)
{
    s_ShadingMaterial = MaterialCache();
    s_ReflectionsMaterial = MaterialCache();
}
const StaticCallbackRegistrar s_MaterialCleanup(nullptr, &ForgetMaterials, 0);
}

void DeferredRenderLoop::ReleaseMaterials()
{
    for (MaterialCache* cache : {&s_ShadingMaterial, &s_ReflectionsMaterial})
    {
        if (cache->material != nullptr && PPtr<Material>(cache->id).Get() == cache->material)
            Object::DeleteObject(cache->material);
        *cache = MaterialCache();
    }
}

Material* DeferredRenderLoop::GetShadingMaterial() { return s_ShadingMaterial.Ensure(kBuiltinShaderDeferred, 2); }
Material* DeferredRenderLoop::GetReflectionsMaterial() { return s_ReflectionsMaterial.Ensure(kBuiltinShaderDeferredReflections, 1); }

RenderTexture* GetDeferredPoolTexture(int32_t width, int32_t height, int32_t depthFormat, int32_t format, uint32_t flags, int32_t readWrite,
                                      const char* name)
{
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    RenderTexture* texture = pool != nullptr ? pool->GetTempBuffer(width, height, depthFormat, format, flags, readWrite, 1) : nullptr;
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    if (texture->EnsureCreated() != nullptr)
        return texture;
    pool->ReleaseTempBuffer(texture);
    return nullptr;
}

// ------------------------------------------------------------------------------------------------
// Run

namespace
{
RenderSurface* DepthSurfaceOf(RenderTexture* target)
{
    if (target != nullptr && target->GetDepthSurface() != nullptr)
        return target->GetDepthSurface();
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
}

RenderSurface* ColorSurfaceOf(RenderTexture* target)
{
    if (target != nullptr)
        return target->GetColorSurface();
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
}

bool HasAnyLightmap(const RenderObjectData& object)
{
    const uint32_t indices = uint32_t(object.lightmapIndices);
    return (indices & 0xFFFFu) < kNoLightmapIndex || (indices >> 16) < kNoLightmapIndex;
}

void DrawEverythingForward(const RenderObjectDataList& opaque, RenderObjectDataList& fallback)
{
    fallback.resize_uninitialized(0);
    for (const RenderObjectData& object : opaque)
        fallback.push_back(object);
}

void ExecuteEvent(RenderLoop& loop, int32_t event)
{
    if (GlobalShaderState* state = GetGlobalShaderState())
        ExecuteCommandBuffersForEvent(&loop.commandBuffers, event, *state);
}
}

// Only OpenGL ES 3 (and the renderer that shares its depth handling) copies the depth into a texture.
void ResolveDeferredDepth(GfxDevice& device, RenderLoop& loop, RenderTexture* cameraTarget, RenderTexture*& depthTexture, bool& resolved)
{
    const int32_t renderer = int32_t(device.GetRenderer());
    if (renderer != kGfxRendererOpenGLES3x && renderer != 17)
        return;
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr || loop.camera == nullptr)
        return;
    const PixelRect size = loop.camera->GetPixelRect();
    // The camera target's depth format (the back buffer's is the deepest).
    const int32_t depthFormat = cameraTarget != nullptr && cameraTarget->GetDepthFormat() != 0 ? cameraTarget->GetDepthFormat() : 2;
    RenderTexture* texture = GetDeferredPoolTexture(size.width, size.height, depthFormat, 1, 4, 1, "Deferred Depth");
    if (texture == nullptr)
        return;
    loop.SetBuiltinTexture(kBuiltinTextureResolvedDepth, texture);
    device.ResolveDepthIntoTexture(texture->GetColorSurface(), texture->GetDepthSurface());
    depthTexture = texture;
    resolved = true;
}

void RenderFallbackObjectsDepth(RenderLoop& loop, RenderObjectDataList& fallback, RenderSurface* color, RenderSurface* depth,
                                bool allObjects)
{
    if (fallback.empty() || loop.cullResults == nullptr)
        return;
    RenderObjectDataList receivers(kMemTempAlloc);
    const RenderObjectDataList* list = &fallback;
    if (!allObjects)
    {
        for (const RenderObjectData& object : fallback)
        {
            int32_t shadowPass = 0;
            const BaseRenderer* renderer = object.visibleNode != nullptr ? object.visibleNode->renderer : nullptr;
            const Tincture::ParsedShader* parsed = object.shader != nullptr ? object.shader->GetParsedForm() : nullptr;
            if (renderer != nullptr && renderer->m_ReceiveShadows != 0 && parsed != nullptr && object.shader->GetShadowCasterPassToUse(object.GetSubShaderIndex(), shadowPass) != nullptr)
                receivers.push_back(object);
        }
        if (receivers.empty())
            return;
        list = &receivers;
    }
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (device == nullptr || state == nullptr)
        return;
    RenderSurface* colors[1] = {color};
    RenderTexture::SetActiveSurfaces(1, colors, depth, nullptr, 0, -1, 0);
    // No device of this platform asks for a depth bias here.
    RenderDepthPassFromList(*list, Replacement{loop.cullResults->replacementShader, loop.cullResults->replacementTag}, false, *state);
}

void SetDeferredAmbient(BuiltinShaderParams& builtins)
{
    // The scaled sky colour of the render settings; black without them.
    const RenderSettings* settings = GetRenderSettingsPtr();
    ColorRGBA ambient = settings != nullptr ? settings->GetScaledAmbientSkyColor() : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    if (GetActiveColorSpace() == 1)
        ambient = GammaToLinearSpace(ambient);
    SetBuiltinVector(builtins, "vexel_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));
}

void EncapsulateReceiverBounds(MinMaxAABB& box, const AABB& bounds)
{
    const Vector3f lo = bounds.GetMin(), hi = bounds.GetMax();
    box.m_Min = Vector3f(std::min(box.m_Min.x, lo.x), std::min(box.m_Min.y, lo.y), std::min(box.m_Min.z, lo.z));
    box.m_Max = Vector3f(std::max(box.m_Max.x, hi.x), std::max(box.m_Max.y, hi.y), std::max(box.m_Max.z, hi.z));
}

MinMaxAABB EmptyReceiverBounds()
{
    MinMaxAABB box;
    box.m_Min = Vector3f(INFINITY, INFINITY, INFINITY);
    box.m_Max = Vector3f(-INFINITY, -INFINITY, -INFINITY);
    return box;
}

void PadReceiverBounds(MinMaxAABB& box)
{
    if (box.m_Min.x > box.m_Max.x || box.m_Min.y > box.m_Max.y || box.m_Min.z > box.m_Max.z)
        return;
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    box.m_Min = box.m_Min - grow;
    box.m_Max = box.m_Max + grow;
}

DeferredObjectClassifier::DeferredObjectClassifier(const RenderLoop& loop, const LightLayerTable& table) : layers(table)
{
    const ShadowCullData* cull = loop.cullResults != nullptr ? loop.cullResults->shadowCullData : nullptr;
    shadowDistance = cull != nullptr ? cull->shadowDistance : 0.0f;
    const Matrix4x4f& view = loop.worldToCamera;
    viewAxis = Vector3f(std::fabs(view.Get(2, 0)), std::fabs(view.Get(2, 1)), std::fabs(view.Get(2, 2)));
}

bool DeferredObjectClassifier::ReceivesShadows(const RenderObjectData& object, bool& inShadowRange) const
{
    const VisibleRendererData& node = *object.visibleNode;
    const float extent = Dot(viewAxis, node.transform.worldAABB.m_Extent);
    inShadowRange = object.depthKey <= shadowDistance || object.depthKey - extent <= shadowDistance;
    return inShadowRange && node.renderer->m_ReceiveShadows != 0;
}

int32_t DeferredObjectClassifier::StencilReference(const RenderObjectData& object, bool inShadowRange) const
{
    const BaseRenderer& renderer = *object.visibleNode->renderer;
    const bool baked = HasAnyLightmap(object) || RendererUsesLightProbes(renderer, false, false);
    int32_t reference = baked ? kDeferredStencilCovered : kDeferredStencilCovered | kDeferredStencilNoBakedLighting;
    if (!inShadowRange)
        reference |= kDeferredStencilBeyondShadowDistance;
    const int32_t bit = layers.LayerBit(renderer.GetLayer());
    if (bit >= 0)
        reference |= 1 << bit;
    return reference;
}

const GfxStencilState* DeferredObjectClassifier::CreateStencilState(GfxDevice& device)
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.readMask = 0xFF;
    desc.writeMask = 0xEF;
    desc.stencilFuncFront = desc.stencilFuncBack = 8;
    desc.stencilPassOpFront = desc.stencilPassOpBack = 2;
    return device.CreateStencilState(desc);
}

void DeferredRenderLoop::Run(RenderLoop& loop, RenderObjectDataList& opaque, RenderObjectDataList& fallback, RenderTexture*& outDepthTexture,
                             RenderTexture*& outDepthNormalsTexture, const ActiveLights& activeLights, bool& outDepthIsResolved)
{
    outDepthTexture = nullptr;
    outDepthNormalsTexture = nullptr;
    outDepthIsResolved = false;
    Material* shading = GetShadingMaterial();
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (shading == nullptr || device == nullptr || state == nullptr || loop.camera == nullptr || loop.cullResults == nullptr)
    {
        // Without the shading material (or a device) nothing is drawn deferred: every object goes forward.
        DrawEverythingForward(opaque, fallback);
        return;
    }
    DeferredPropertyNames::Init();
    Camera& camera = *loop.camera;

    // The sort runs while the frame's constants are set.
    const bool coarse = camera.GetOpaqueSortMode() == 1 || (camera.GetOpaqueSortMode() == 0 && !GetGraphicsCaps().hasHiddenSurfaceRemoval);
    JobSyncPoint sortFence;
    SortDeferredObjects(opaque.data(), opaque.size(), coarse, sortFence);

    // Shadow fade.
    float fadeDistance = 0.0f, fadeRadius = 0.0f;
    BuiltinShaderParams& builtins = device->GetBuiltinParamValues();
    SetBuiltinVector(builtins, "vexel_ShadowFadeCenterAndType", GetShadowFadeCenterAndType(camera, fadeDistance, fadeRadius));
    const Vector4f shadowData = CalculateLightShadowData(camera, 1.0f, fadeDistance, fadeRadius);

    SetDeferredAmbient(builtins);

    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    if (cameraTarget != nullptr)
        cameraTarget->EnsureCreated();
    LightLayerTable layers;
    BuildLightLayerTable(layers, GetLightExcludedLayers());
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    Material* reflectionsMaterial = settings != nullptr && settings->m_DeferredReflections.m_Mode != 0 ? GetReflectionsMaterial() : nullptr;
    const bool reflections = reflectionsMaterial != nullptr;

    // The loop owns the stencil until the lights are drawn.
    state->stencilAllowed = 0;
    SetBuiltinVector(builtins, "vexel_LightmapFade", Vector4f(shadowData.x, shadowData.y, 1.0f, 1.0f));
    SyncFence(sortFence);

    MinMaxAABB receiverBounds = EmptyReceiverBounds();
    bool fallbackReceivesShadows = false;
    RenderTexture* targets[4] = {};
    const bool hdr = camera.GetUsingHDR();
    if (!RenderGBuffer(loop, cameraTarget, layers, opaque, fallback, fallbackReceivesShadows, receiverBounds, targets, hdr, reflections))
    {
        // No G-buffer: the camera draws nothing deferred this frame; every object goes forward.
        state->stencilAllowed = 1;
        DrawEverythingForward(opaque, fallback);
        return;
    }
    outDepthTexture = targets[0];
    PadReceiverBounds(receiverBounds);

    DeferredLightList lights;
    BuildDeferredLightList(lights, activeLights, *loop.cullResults, loop.shadowCache, receiverBounds);

    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool depthTextures = caps.supportsRenderTextureFormat[1];
    if (depthTextures)
    {
        const ActiveLight* main = lights.mainLight.light;
        const bool mainShadowed = main != nullptr && main->type == kLightDirectional && main->light != nullptr && main->light->HasShadows();
        const bool depthMode = (camera.GetDepthTextureMode() & 1) != 0;
        if (mainShadowed || depthMode)
        {
            RenderFallbackObjectsDepth(loop, fallback, targets[0]->GetColorSurface(), DepthSurfaceOf(cameraTarget), depthMode);
            if (hdr)
            {
                RenderSurface* color = ColorSurfaceOf(cameraTarget);
                RenderTexture::SetActiveSurfaces(1, &color, DepthSurfaceOf(cameraTarget), &cameraTarget, 0, -1, 0);
            }
        }
    }
    RenderTexture* depthTexture = targets[0];
    ResolveDeferredDepth(*device, loop, cameraTarget, depthTexture, outDepthIsResolved);
    outDepthTexture = depthTexture;
    if (depthTextures)
    {
        const PixelRect size = loop.camera->GetPixelRect();
        const TextureHandle depthID =
            outDepthIsResolved ? depthTexture->GetTextureHandle() : (cameraTarget != nullptr ? cameraTarget->GetDepthTextureHandle() : 0);
        const float w = float(std::max(size.width, 1)), h = float(std::max(size.height, 1));
        state->properties.SetTextureFromID(DeferredPropertyNames::cameraDepthTexture, depthID, w, h, 1.0f / w, 1.0f / h);
        state->properties.SetTextureFromID(DeferredPropertyNames::lastCameraDepthTexture, depthID, w, h, 1.0f / w, 1.0f / h);
    }
    for (int32_t i = 0; i < 4; ++i)
        if (targets[i] != nullptr)
            state->properties.SetTexture(DeferredPropertyNames::gBufferTexture[i], targets[i]);

    if (reflections)
        if (RenderTexture* texture = RenderReflections(loop, cameraTarget, *reflectionsMaterial))
            CombineReflections(loop, texture, targets[3], cameraTarget, *reflectionsMaterial);

    SetBuiltinVector(builtins, "vexel_LightmapFade", shadowData);
    RenderLighting(loop, lights, cameraTarget, targets, shadowData, layers, fallbackReceivesShadows, *shading);
    state->stencilAllowed = 1;

    if (!hdr)
        RenderFinalPass(loop, cameraTarget, targets[3], *shading);
    else
    {
        ExecuteEvent(loop, kCameraEventBeforeFinalPass);
        ExecuteEvent(loop, kCameraEventAfterFinalPass);
    }

    if ((camera.GetDepthTextureMode() & 2) != 0)
        outDepthNormalsTexture = RenderDeferredDepthNormals(loop);

    RenderTexture::SetActive(cameraTarget, 0, -1, 0);
    if (camera.GetClearStencilAfterLightingPass())
        ClearRenderTarget(kGfxClearStencil, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, *state);
    device->SetViewMatrix(loop.worldToCamera);
    device->SetNegativeScaleFlip(false);
    SetObjectSign(*device, false);
    ReleaseDeferredLightList(lights);
}

// ------------------------------------------------------------------------------------------------
// G-buffer

bool DeferredRenderLoop::RenderGBuffer(RenderLoop& loop, RenderTexture* cameraTarget, const LightLayerTable& layers, RenderObjectDataList& opaque,
                                       RenderObjectDataList& fallback, bool& fallbackReceivesShadows, MinMaxAABB& receiverBounds,
                                       RenderTexture* targets[4], bool hdr, bool reflections)
{
    DeferredPropertyNames::Init();
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& state = *GetGlobalShaderState();
    Camera& camera = *loop.camera;
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return false;
    device.SetNegativeScaleFlip(false);
    const GfxStencilState* stencil = DeferredObjectClassifier::CreateStencilState(device);

    // The four targets; an HDR camera's own target is the fourth.
    const GraphicsCaps& caps = GetGraphicsCaps();
    const PixelRect size = camera.GetPixelRect();
    const int32_t wideFormat = caps.supportsRenderTextureFormat[8] ? 8 : 0;
    const int32_t formats[4] = {0, 0, wideFormat, wideFormat};
    const int32_t readWrite[4] = {0, 0, 1, 1};
    const int32_t pooledCount = hdr ? 3 : 4;
    for (int32_t i = 0; i < pooledCount; ++i)
    {
        RenderTexture* texture = GetDeferredPoolTexture(size.width, size.height, 0, formats[i], 0, readWrite[i], "Deferred GBuffer");
        if (texture == nullptr)
        {
            for (int32_t j = 0; j < i; ++j)
            {
                loop.SetBuiltinTexture(kBuiltinTextureGBuffer0 + j, nullptr);
                pool->ReleaseTempBuffer(targets[j]);
                targets[j] = nullptr;
            }
            return false;
        }
        targets[i] = texture;
        loop.SetBuiltinTexture(kBuiltinTextureGBuffer0 + i, texture);
    }
    if (hdr)
    {
        targets[3] = cameraTarget;
        // The camera's own target is not the pool's: its slot stays empty so that it is not released.
        RenderTexture::SetActive(cameraTarget, 0, -1, 0);
        camera.Clear(true);
    }

    RenderSurface* depth = DepthSurfaceOf(cameraTarget);
    const bool keepDepth = camera.GetClearFlags() == 4;
    uint32_t flags = RenderTexture::kFlagDontRestoreColorLoad | (keepDepth ? 0u : uint32_t(RenderTexture::kFlagDontRestoreDepthLoad));
    if (hdr)
        flags |= RenderTexture::kFlagDontSetViewport;
    RenderSurface* colors[4] = {};
    for (int32_t i = 0; i < 4; ++i)
        colors[i] = i < 3 || !hdr ? targets[i]->GetColorSurface() : ColorSurfaceOf(cameraTarget);
    RenderTexture::SetActiveSurfaces(pooledCount, colors, depth, targets, 0, -1, flags);
    ClearRenderTarget(keepDepth ? kGfxClearColor : kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, state);
    if (hdr)
        RenderTexture::SetActiveSurfaces(4, colors, depth, targets, 0, -1, flags);

    device.SetViewMatrix(loop.worldToCamera);
    ExecuteEvent(loop, kCameraEventBeforeGBuffer);

    RenderBatcher batcher(&loop);
    SHPropertySetter sh;
    sh.Init(batcher);
    LightmapSTState lightmapST;
    lightmapST.Init(batcher);
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    if (lightmaps != nullptr)
        lightmaps->SetLightmapDecodeProperties(state);
    const ReflectionProbes* probes = GetReflectionProbesPtr();
    ReflectionProbeBlendInfo probeInfo;
    if (reflections)
    {
        // The reflections pass adds the probes afterwards: the objects see a black cube.
        for (ProbeSample& sample : probeInfo.samples)
        {
            sample.textureID = GetBlackCubeTextureHandle();
            sample.hdrDecode = ReflectionProbes::GetTextureDecodeValues(nullptr, 1.0f);
        }
        SetReflectionProbeProperties(batcher, probeInfo);
    }
    else if (probes != nullptr)
        probes->GetDefaultBlendInfo(probeInfo);
    ReflectionProbeProperties probeProperties;
    probeProperties.Init(batcher, probeInfo);

    fallback.reserve(opaque.size() / 16);
    fallbackReceivesShadows = false;
    const DeferredObjectClassifier classifier(loop, layers);
    DrawState previous;
    previous.lightmapIndices = -1;
    previous.lodFade = -1.0f;
    previous.propertyBlockKey = 0xFFFFFFFFu;
    previous.subShaderAndSign = 0xFFFFFFFFu;
    bool havePrevious = false;
    int32_t lastPass = -1, lastReference = -1;
    const ChannelAssigns* channels = nullptr;
    for (RenderObjectData& object : opaque)
    {
        const VisibleRendererData* node = object.visibleNode;
        BaseRenderer* renderer = node != nullptr ? node->renderer : nullptr;
        Tincture::ParsedShader* parsed = object.shader != nullptr ? object.shader->GetParsedForm() : nullptr;
        if (renderer == nullptr || object.material == nullptr || parsed == nullptr)
            continue;
        int32_t subShader = object.GetSubShaderIndex();
        if (subShader < 0)
            subShader = parsed->GetPathChoice(kRenderPathDeferred);
        const AABB& bounds = node->transform.worldAABB;
        bool inShadowRange = false;
        const bool receivesShadows = classifier.ReceivesShadows(object, inShadowRange);
        if (subShader < 0 || subShader >= parsed->GetSubShaderCount())
        {
            if (receivesShadows)
            {
                EncapsulateReceiverBounds(receiverBounds, bounds);
                fallbackReceivesShadows = true;
            }
            fallback.push_back(object);
            continue;
        }
        const int32_t reference = classifier.StencilReference(object, inShadowRange);
        const DrawState current = DrawState::Build(object);
        bool setUp;
        if (!havePrevious || DrawState::Differs(previous, current))
        {
            batcher.Flush();
            previous = current;
            havePrevious = true;
            SetLODFade(device, state.keywords, current.lodFade);
            SetObjectSign(device, object.IsMirrored());
            // Other lightmap indices differ in the draw state: the batch was flushed above.
            if (lightmaps != nullptr)
                lightmaps->SetupRendererLightmaps(uint32_t(object.lightmapIndices), state);
            setUp = true;
        }
        else
        {
            if (object.shader->IsBatchingDisabled(current.lodFade))
                batcher.Flush();
            setUp = false;
        }
        // Built-in values reach the programs when a pass is applied.
        if (lightmapST.Set(*renderer, object.staticBatchMeshID))
            setUp = true;
        if (!reflections && probes != nullptr)
        {
            probes->GetBlendInfo(*renderer, bounds, probeInfo);
            if (probeProperties.Set(probeInfo))
                setUp = true;
        }
        const Tincture::SubShader& sub = *parsed->GetSubShader(subShader);
        for (int32_t k = 0; k < sub.GetPassCount(); ++k)
        {
            Tincture::Pass* pass = sub.GetPass(k);
            if (pass->GetLightMode() != kLightModeDeferred)
                continue;
            bool passSetUp = setUp;
            if (k != lastPass || reference != lastReference)
            {
                batcher.Flush();
                passSetUp = true;
            }
            if (passSetUp)
            {
                channels = object.material->SetPassWithShader(pass, state, object.shader, k);
                device.SetStencilState(stencil, reference | device.GetStencilReferenceBits());
                lastPass = k;
                lastReference = reference;
                setUp = false;
            }
            if (receivesShadows)
                EncapsulateReceiverBounds(receiverBounds, bounds);
            if (channels != nullptr)
                batcher.AddRenderer(*renderer, *node, object.subMesh, channels, kPassFlagCanBatch);
        }
    }
    batcher.Flush();
    ExecuteEvent(loop, kCameraEventAfterGBuffer);
    return true;
}
