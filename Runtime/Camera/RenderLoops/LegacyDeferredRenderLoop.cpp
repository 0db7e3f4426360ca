#include "Runtime/Camera/RenderLoops/LegacyDeferredRenderLoop.h"
#include <algorithm>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/BuiltinShaderMaterial.h"
#include "Runtime/Camera/RenderLoops/DeferredDepthNormals.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Camera/RenderLoops/PerObjectProperties.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/SharedLightData.h"

using Vexel::Material;

namespace
{
// The lighting material, kept by EnsureBuiltinShaderMaterial. Held by instance id, not pointer: a
// material destroyed elsewhere is made again. The clean-up forgets it (the object goes with the
// other engine objects).
InstanceID s_LightingMaterial = 0;
void ForgetLightingMaterial(void*) { s_LightingMaterial = 0; }
const StaticCallbackRegistrar s_LightingMaterialCleanup(nullptr, &ForgetLightingMaterial, 0);

constexpr int32_t kLegacyLightingPasses = 2;
constexpr int32_t kSubstituteLightBufferSize = 16;
// The render texture format of the normals texture and of the light buffer without HDR.
constexpr int32_t kDefaultColorFormat = 0;
constexpr int32_t kDepthFormat = 1;
constexpr int32_t kReadWriteLinear = 1;

InstanceID IDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

// The deferred shading order; entries it leaves equal go by the secondary key, larger first, then
// by their place in the list (the sort is not stable).
struct LegacyDeferredLess
{
    const RenderObjectData* objects;
    DeferredObjectLess deferred;
    bool operator()(uint32_t ia, uint32_t ib) const
    {
        const RenderObjectData& a = objects[ia];
        const RenderObjectData& b = objects[ib];
        if (deferred(a, b))
            return true;
        if (deferred(b, a))
            return false;
        if (a.reservedValue != b.reservedValue)
            return a.reservedValue > b.reservedValue;
        return ia < ib;
    }
};

RenderTexture* TakePooled(int32_t width, int32_t height, int32_t depthBits, int32_t format, const char* name)
{
    return GetDeferredPoolTexture(width, height, depthBits, format, 0, kReadWriteLinear, name);
}

RenderSurface* TargetDepthSurface(RenderTexture* target, GfxDevice& device)
{
    return target != nullptr ? target->GetDepthSurface() : device.GetBackBufferDepthSurface();
}

// Binds `texture`'s colour with the camera target's depth.
void BindWithTargetDepth(RenderTexture* texture, RenderTexture* cameraTarget, GfxDevice& device, uint32_t flags)
{
    RenderSurface* color = texture->GetColorSurface();
    RenderTexture::SetActiveSurfaces(1, &color, TargetDepthSurface(cameraTarget, device), &texture, 0, -1, flags);
}

// One entry's passes of one light mode through the batcher; returns the last pass index set up.
struct PassDrawer
{
    PassDrawer(GfxDevice& d, GlobalShaderState& s) : device(d), state(s) {}

    GfxDevice& device;
    GlobalShaderState& state;
    RenderBatcher batcher{nullptr};
    DrawState previous;
    const ChannelAssigns* channels = nullptr;
    // Set with every applied pass when not null, with the entry's reference.
    const GfxStencilState* stencil = nullptr;
    int32_t lastPass = -1, lastReference = -1;
    bool havePrevious = false;

    // setUpAgain: per-object built-in values changed since the pass was applied.
    void Draw(const RenderObjectData& object, int32_t subShaderIndex, int32_t lightMode, bool setUpAgain, int32_t reference = 0)
    {
        const VisibleRendererData* node = object.visibleNode;
        BaseRenderer* renderer = node != nullptr ? node->renderer : nullptr;
        Tincture::ParsedShader* parsed = object.shader != nullptr ? object.shader->GetParsedForm() : nullptr;
        if (renderer == nullptr || object.material == nullptr || parsed == nullptr)
            return;
        const DrawState current = DrawState::Build(object);
        bool setUp = setUpAgain;
        if (!havePrevious || DrawState::Differs(previous, current))
        {
            batcher.Flush();
            previous = current;
            havePrevious = true;
            SetLODFade(device, state.keywords, current.lodFade);
            SetObjectSign(device, object.IsMirrored());
            // Other lightmap indices differ in the draw state: the batch was flushed above.
            if (const LightmapSettings* lightmaps = GetLightmapSettingsPtr())
                lightmaps->SetupRendererLightmaps(uint32_t(object.lightmapIndices), state);
            setUp = true;
        }
        const Tincture::SubShader& subShader = *parsed->GetSubShader(subShaderIndex);
        for (int32_t k = 0; k < subShader.GetPassCount(); ++k)
        {
            Tincture::Pass* pass = subShader.GetPass(k);
            if (pass->GetLightMode() != lightMode)
                continue;
            if (k != lastPass || (stencil != nullptr && reference != lastReference))
            {
                batcher.Flush();
                setUp = true;
            }
            if (setUp)
            {
                channels = object.material->SetPassWithShader(pass, state, object.shader, k);
                if (stencil != nullptr)
                    device.SetStencilState(stencil, reference | device.GetStencilReferenceBits());
                lastPass = k;
                lastReference = reference;
                setUp = false;
            }
            if (channels != nullptr)
                batcher.AddRenderer(*renderer, *node, object.subMesh, channels, kPassFlagCanBatch);
        }
    }
};
}

Material* GetLegacyDeferredLightingMaterial()
{
    Material* material = PPtr<Material>(s_LightingMaterial).Get();
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        EnsureBuiltinShaderMaterial(settings->GetBuiltinShaderSettings(kBuiltinShaderLegacyDeferred), material, kLegacyLightingPasses);
    s_LightingMaterial = IDOf(material);
    return material;
}

int32_t GetLegacyDeferredSubShader(const RenderObjectData& object)
{
    const int32_t own = object.GetSubShaderIndex();
    if (own >= 0)
        return own;
    const Tincture::ParsedShader* parsed = object.shader != nullptr ? object.shader->GetParsedForm() : nullptr;
    return parsed != nullptr ? parsed->GetPathChoice(kRenderPathPrepass) : -1;
}

void SortLegacyDeferredObjects(const RenderObjectData* objects, uint32_t* order, size_t count, bool coarseDistance, JobSyncPoint& outFence)
{
    ParallelIntroSort(order, count, LegacyDeferredLess{objects, DeferredObjectLess{coarseDistance}}, outFence);
}

void LegacyDeferredRenderLoop::Run(RenderLoop& loop, RenderObjectDataList& opaque, RenderObjectDataList& fallback, RenderTexture*& outDepth,
                                   RenderTexture*& outDepthNormals, const ActiveLights& lights, bool& outDepthIsResolved)
{
    outDepth = nullptr;
    outDepthNormals = nullptr;
    outDepthIsResolved = false;
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    Camera* camera = loop.camera;
    if (device == nullptr || state == nullptr || camera == nullptr)
        return;

    dynamic_array<uint32_t> order(kMemDynamicArray);
    order.resize_uninitialized(opaque.size());
    for (size_t i = 0; i < opaque.size(); ++i)
        order[i] = uint32_t(i);
    JobSyncPoint sortFence;
    SortLegacyDeferredObjects(opaque.data(), order.data(), order.size(),
                              UseCoarseOpaqueDistanceSort(camera->GetOpaqueSortMode(), GetGraphicsCaps().hasHiddenSurfaceRemoval), sortFence);

    BuiltinShaderParams& builtins = device->GetBuiltinParamValues();
    float fadeDistance = 0.0f, fadeRadius = 0.0f;
    SetBuiltinVector(builtins, "vexel_ShadowFadeCenterAndType", GetShadowFadeCenterAndType(*camera, fadeDistance, fadeRadius));
    const Vector4f shadowData = CalculateLightShadowData(*camera, 1.0f, fadeDistance, fadeRadius);
    SetBuiltinVector(builtins, "vexel_LightmapFade", shadowData);
    SetDeferredAmbient(builtins);

    // While this loop owns the stencil, applied passes leave it alone.
    state->stencilAllowed = 0;
    SyncFence(sortFence);

    RenderTexture* cameraTarget = camera->GetCurrentTargetTexture();
    LightLayerTable layers;
    BuildLightLayerTable(layers, GetLightExcludedLayers());
    MinMaxAABB receiverBounds = EmptyReceiverBounds();
    bool fallbackReceivesShadows = false;
    RenderTexture* normals = RenderNormalsSpec(loop, opaque, order, cameraTarget, layers, fallback, fallbackReceivesShadows, receiverBounds);
    if (normals == nullptr)
    {
        // Nothing was drawn deferred: every object is in the fallback list.
        state->stencilAllowed = 1;
        return;
    }
    outDepth = normals;
    PadReceiverBounds(receiverBounds);
    DeferredLightList lightList;
    if (loop.cullResults != nullptr)
        BuildDeferredLightList(lightList, lights, *loop.cullResults, loop.shadowCache, receiverBounds);

    // ES 2 cannot sample the target's depth: the base passes draw again into a depth texture.
    TextureHandle depthID = cameraTarget != nullptr ? cameraTarget->GetDepthTextureHandle() : 0;
    RenderSurface* fallbackColor = normals->GetColorSurface();
    RenderSurface* fallbackDepth = TargetDepthSurface(cameraTarget, *device);
    const bool gles2 = device->GetRenderer() == kGfxRendererOpenGLES20;
    if (gles2)
        if (RenderTexture* baseDepth = RenderBasePassDepth(loop, opaque, order, *state))
        {
            outDepth = baseDepth;
            outDepthIsResolved = true;
            depthID = baseDepth->GetTextureHandle();
            fallbackColor = baseDepth->GetColorSurface();
            fallbackDepth = baseDepth->GetDepthSurface();
        }

    const bool depthTextures = GetGraphicsCaps().supportsRenderTextureFormat[kDepthFormat];
    if (depthTextures)
    {
        const ActiveLight* main = lightList.mainLight.light;
        const bool mainShadowed = main != nullptr && main->type == kLightDirectional && main->light != nullptr && main->light->HasShadows();
        const bool depthMode = (camera->GetDepthTextureMode() & 1) != 0;
        if (mainShadowed || depthMode)
            RenderFallbackObjectsDepth(loop, fallback, fallbackColor, fallbackDepth, depthMode);
    }

    if (!gles2)
    {
        RenderTexture* resolved = outDepth;
        ResolveDeferredDepth(*device, loop, cameraTarget, resolved, outDepthIsResolved);
        if (outDepthIsResolved)
        {
            outDepth = resolved;
            depthID = resolved->GetTextureHandle();
        }
    }

    const bool hdr = camera->GetUsingHDR();
    RenderTexture* lightBuffer = nullptr;
    RenderLighting(loop, lightList, cameraTarget, depthTextures ? depthID : 0, normals, lightBuffer, shadowData, layers, fallbackReceivesShadows,
                   hdr);
    state->stencilAllowed = 1;
    if (camera->GetClearStencilAfterLightingPass())
        device->Clear(kGfxClearStencil, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);

    RenderFinalPass(loop, opaque, order, cameraTarget, lightBuffer, hdr);

    if ((camera->GetDepthTextureMode() & 2) != 0)
    {
        outDepthNormals = RenderDeferredDepthNormals(loop);
        RenderTexture::SetActive(cameraTarget);
    }
    device->SetViewMatrix(loop.worldToCamera);
    device->SetNegativeScaleFlip(false);
    ReleaseDeferredLightList(lightList);
}

RenderTexture* LegacyDeferredRenderLoop::RenderNormalsSpec(RenderLoop& loop, RenderObjectDataList& opaque, const dynamic_array<uint32_t>& order,
                                                           RenderTexture* cameraTarget, const LightLayerTable& layers,
                                                           RenderObjectDataList& fallback, bool& fallbackReceivesShadows,
                                                           MinMaxAABB& receiverBounds)
{
    fallbackReceivesShadows = false;
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& state = *GetGlobalShaderState();
    Camera& camera = *loop.camera;
    device.SetNegativeScaleFlip(false);
    const PixelRect size = camera.GetPixelRect();
    RenderTexture* normals = TakePooled(size.width, size.height, 0, kDefaultColorFormat, "Deferred NormalsSpec");
    if (normals == nullptr)
    {
        // Without the texture nothing draws deferred: every object goes to the forward fallback.
        for (uint32_t index : order)
            fallback.push_back(opaque[index]);
        return nullptr;
    }
    loop.SetBuiltinTexture(kBuiltinTextureLegacyDeferredNormals, normals);

    const bool keepDepth = camera.GetClearFlags() == 4;
    uint32_t flags = RenderTexture::kFlagDontRestoreColorLoad;
    if (!keepDepth)
        flags |= RenderTexture::kFlagDontRestoreDepthLoad;
    BindWithTargetDepth(normals, cameraTarget, device, flags);
    device.Clear(keepDepth ? kGfxClearColor : (kGfxClearColor | kGfxClearDepth | kGfxClearStencil), ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetViewMatrix(loop.worldToCamera);
    ExecuteCommandBuffersForEvent(&loop.commandBuffers, kCameraEventBeforeGBuffer, state);

    PassDrawer drawer(device, state);
    drawer.stencil = DeferredObjectClassifier::CreateStencilState(device);
    const DeferredObjectClassifier classifier(loop, layers);
    const ReflectionProbes* reflectionProbes = GetReflectionProbesPtr();
    ReflectionProbeBlendInfo probeInfo;
    if (reflectionProbes != nullptr)
        reflectionProbes->GetDefaultBlendInfo(probeInfo);
    ReflectionProbeProperties probes;
    probes.Init(drawer.batcher, probeInfo);
    fallback.reserve(opaque.size() / 16);
    for (uint32_t index : order)
    {
        const RenderObjectData& object = opaque[index];
        const int32_t subShader = GetLegacyDeferredSubShader(object);
        const bool drawable = object.visibleNode != nullptr && object.visibleNode->renderer != nullptr;
        bool inShadowRange = false;
        const bool receivesShadows = drawable && classifier.ReceivesShadows(object, inShadowRange);
        if (receivesShadows)
            EncapsulateReceiverBounds(receiverBounds, object.visibleNode->transform.worldAABB);
        if (subShader < 0)
        {
            fallbackReceivesShadows = fallbackReceivesShadows || receivesShadows;
            fallback.push_back(object);
            continue;
        }
        if (!drawable)
            continue;
        bool changed = false;
        if (reflectionProbes != nullptr)
        {
            reflectionProbes->GetBlendInfo(*object.visibleNode->renderer, object.visibleNode->transform.worldAABB, probeInfo);
            changed = probes.Set(probeInfo);
        }
        drawer.Draw(object, subShader, kLightModePrepassBase, changed, classifier.StencilReference(object, inShadowRange));
    }
    drawer.batcher.Flush();
    ExecuteCommandBuffersForEvent(&loop.commandBuffers, kCameraEventAfterGBuffer, state);
    return normals;
}

void LegacyDeferredRenderLoop::RenderLighting(RenderLoop& loop, const DeferredLightList& lights, RenderTexture* cameraTarget,
                                              TextureHandle depthTextureID, RenderTexture* normals, RenderTexture*& lightBuffer,
                                              const Vector4f& shadowData, const LightLayerTable& layers, bool fallbackReceivesShadows, bool hdr)
{
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& state = *GetGlobalShaderState();
    Material* material = GetLegacyDeferredLightingMaterial();
    if (material == nullptr)
        return;
    DeferredPropertyNames::Init();

    if (normals != nullptr)
    {
        if (depthTextureID != 0 && GetGraphicsCaps().supportsRenderTextureFormat[kDepthFormat])
        {
            const PixelRect size = loop.camera->GetPixelRect();
            const float targetWidth = float(std::max(cameraTarget != nullptr ? cameraTarget->GetWidth() : size.width, 1));
            const float targetHeight = float(std::max(cameraTarget != nullptr ? cameraTarget->GetHeight() : size.height, 1));
            for (int32_t name : {DeferredPropertyNames::cameraDepthTexture, DeferredPropertyNames::lastCameraDepthTexture})
                state.properties.SetTextureFromID(name, depthTextureID, float(normals->GetWidth()), float(normals->GetHeight()),
                                                  1.0f / targetWidth, 1.0f / targetHeight);
        }
        SetRenderTextureAsPropertyTexture(*normals, DeferredPropertyNames::cameraNormalsTexture, state.properties);
        SetRenderTextureAsPropertyTexture(*normals, DeferredPropertyNames::lastCameraNormalsTexture, state.properties);
    }

    // The lights, shared with the deferred shading loop; the first one drawn makes the light buffer.
    DrawDeferredLights(loop, lights, cameraTarget, lightBuffer, shadowData, layers, fallbackReceivesShadows, *material, hdr, true);

    // The lights leave the stencil off.
    SetNoShadowsKeywords(state.keywords);
    SetBuiltinVector(device.GetBuiltinParamValues(), "vexel_LightmapFade", Vector4f(shadowData.x, shadowData.y, 1.0f, 1.0f));
    if (lightBuffer == nullptr)
    {
        lightBuffer = TakePooled(kSubstituteLightBufferSize, kSubstituteLightBufferSize, 0, kDefaultColorFormat, "Fake Light Buffer");
        if (lightBuffer != nullptr)
        {
            RenderTexture::SetActive(lightBuffer);
            const float value = hdr ? 0.0f : 1.0f;
            device.Clear(kGfxClearColor, ColorRGBA(value, value, value, value), 1.0f, 0);
            device.ResetRenderSurfaceFlags(TargetDepthSurface(cameraTarget, device));
        }
    }
    loop.SetBuiltinTexture(kBuiltinTextureLegacyDeferredLight, lightBuffer);
    ExecuteCommandBuffersForEvent(&loop.commandBuffers, kCameraEventAfterLighting, state);
}

void LegacyDeferredRenderLoop::RenderFinalPass(RenderLoop& loop, RenderObjectDataList& opaque, const dynamic_array<uint32_t>& order,
                                               RenderTexture* cameraTarget, RenderTexture* lightBuffer, bool hdr)
{
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& state = *GetGlobalShaderState();
    Camera& camera = *loop.camera;
    device.SetNegativeScaleFlip(false);
    RenderTexture::SetActive(cameraTarget);
    camera.Clear(true);

    const int32_t lightBufferID = PropertyNameToID("_LightBuffer");
    if (lightBuffer != nullptr)
        SetRenderTextureAsPropertyTexture(*lightBuffer, lightBufferID, state.properties);
    else
        state.properties.SetTextureWithScaleOffset(lightBufferID, hdr ? static_cast<Texture*>(GetBlackTexture()) : GetWhiteTexture(),
                                                   Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    ExecuteCommandBuffersForEvent(&loop.commandBuffers, kCameraEventBeforeFinalPass, state);
    device.SetViewMatrix(loop.worldToCamera);

    PassDrawer drawer(device, state);
    LightmapSTState lightmapST;
    lightmapST.Init(drawer.batcher);
    if (const LightmapSettings* lightmaps = GetLightmapSettingsPtr())
        lightmaps->SetLightmapDecodeProperties(state);
    SHPropertySetter sh;
    sh.Init(drawer.batcher);
    for (uint32_t index : order)
    {
        const RenderObjectData& object = opaque[index];
        const int32_t subShader = GetLegacyDeferredSubShader(object);
        if (subShader < 0 || object.visibleNode == nullptr || object.visibleNode->renderer == nullptr)
            continue;
        const bool changed = lightmapST.Set(*object.visibleNode->renderer, object.staticBatchMeshID);
        drawer.Draw(object, subShader, kLightModePrepassFinal, changed);
    }
    drawer.batcher.Flush();
    ExecuteCommandBuffersForEvent(&loop.commandBuffers, kCameraEventAfterFinalPass, state);
}

RenderTexture* RenderBasePassDepth(RenderLoop& loop, RenderObjectDataList& opaque, const dynamic_array<uint32_t>& order, GlobalShaderState& state)
{
    GfxDevice& device = *GetGfxDevice();
    const PixelRect size = loop.camera->GetPixelRect();
    RenderTexture* depth = TakePooled(size.width, size.height, 2, kDepthFormat, "Deferred BasePassDepth");
    if (depth == nullptr)
        return nullptr;
    RenderTexture::SetActive(depth);
    loop.SetBuiltinTexture(kBuiltinTextureLegacyDeferredDepth, depth);
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetViewMatrix(loop.worldToCamera);
    RenderBatcher batcher(nullptr);
    for (uint32_t index : order)
    {
        const RenderObjectData& object = opaque[index];
        const int32_t subShaderIndex = GetLegacyDeferredSubShader(object);
        const VisibleRendererData* node = object.visibleNode;
        if (subShaderIndex < 0 || node == nullptr || node->renderer == nullptr || object.material == nullptr)
            continue;
        SetLODFade(device, state.keywords, node->lodFade);
        SetObjectSign(device, (node->transform.transformType & 4) != 0);
        const Tincture::SubShader& subShader = *object.shader->GetParsedForm()->GetSubShader(subShaderIndex);
        for (int32_t k = 0; k < subShader.GetPassCount(); ++k)
        {
            Tincture::Pass* pass = subShader.GetPass(k);
            if (pass->GetLightMode() != kLightModePrepassBase)
                continue;
            if (const ChannelAssigns* channels = object.material->SetPassWithShader(pass, state, object.shader, k))
                batcher.DrawRendererNow(*node->renderer, *node, object.subMesh, channels);
        }
    }
    return depth;
}
