#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include <algorithm>
#include <new>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LegacyDeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"

using Vexel::Material;

namespace
{
// Bit 2 of a node's transform type: the transform mirrors (odd negative scale).
constexpr int32_t kOddNegativeScaleTransform = 4;

// Puts the device's wireframe setting back however Run ends.
struct WireframeRestore
{
    WireframeRestore() : device(GetGfxDevice()), wireframe(device != nullptr && device->GetWireframe()) {}
    ~WireframeRestore()
    {
        if (device != nullptr)
            device->SetWireframe(wireframe);
    }
    GfxDevice* device;
    bool wireframe;
};

void AppendObject(RenderObjectDataList& list, const RenderObjectData& object)
{
    // Grows by doubling from one, filled in place.
    if (list.size() == list.capacity())
        list.reserve(list.capacity() == 0 ? 1 : list.capacity() * 2);
    list.push_back(object);
}
}

RenderLoop* CreateRenderLoop(Camera& camera)
{
    RenderLoop* loop = new (std::nothrow) RenderLoop();
    if (loop == nullptr)
        return nullptr;
    loop->camera = &camera;
    loop->owner = loop;
    return loop;
}

void DeleteRenderLoop(RenderLoop* loop)
{
    if (loop != nullptr)
        loop->commandBuffers.RemoveAllCommandBuffers();
    delete loop;
}

void RenderLoop::PrepareCameraData(bool skipQueues, bool replacement)
{
    VEXEL_ASSERT(camera != nullptr);
    worldToCamera = camera->GetWorldToCameraMatrix();
    cameraPosition = camera->GetPosition();
    // An image effect's texture is drawn whole; the camera's own target and the screen by the
    // camera's viewport.
    RenderTexture* currentTexture = camera->GetCurrentTargetTexture();
    if (currentTexture != nullptr && currentTexture->GetInstanceID() != camera->GetTargetTextureID())
        renderRect = Rectf(0.0f, 0.0f, float(currentTexture->GetWidth()), float(currentTexture->GetHeight()));
    else
        renderRect = camera->GetScreenViewportRect();
    const int32_t sortMode = camera->GetTransparencySortMode();
    sortOrthographic = sortMode == 2 ? true : (sortMode == 1 ? false : camera->GetOrthographic());
    skipQueueRenderables = skipQueues;
    hasReplacement = replacement;
    opaqueObjects.resize_uninitialized(0);
    transparentObjects.resize_uninitialized(0);
    for (RenderTexture*& texture : builtinTextures)
        texture = nullptr;
}

void RenderLoop::BuildObjectLists(Shader* replacementShader, int32_t replacementTag)
{
    VEXEL_ASSERT(cullResults != nullptr);
    Tincture::ParsedShader* replacementParsed = replacementShader != nullptr ? replacementShader->GetParsedForm() : nullptr;
    const float row2[4] = {worldToCamera.Get(2, 0), worldToCamera.Get(2, 1), worldToCamera.Get(2, 2), worldToCamera.Get(2, 3)};
    for (const VisibleRendererData& node : cullResults->visibleRenderers)
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || renderer->m_CastShadows == kShadowCastingShadowsOnly)
            continue;
        const Vector3f center = node.transform.worldAABB.m_Center;
        const float z = center.x * row2[0] + center.y * row2[1] + center.z * row2[2] + row2[3];
        const float baseDistance = sortOrthographic ? z : -SqrMagnitude(center - cameraPosition);
        const float fudge = renderer->GetSortingFudge();
        const int32_t materialCount = renderer->GetMaterialCount();
        const int32_t staticBatchMeshID = renderer->GetStaticBatchMeshID();
        const int32_t lightmapIndices = int32_t(renderer->GetLightmapIndices());
        const uint16_t mirrored = (node.transform.transformType & kOddNegativeScaleTransform) != 0 ? kOddNegativeScaleBit : 0;
        for (int32_t slot = 0; slot < materialCount; ++slot)
        {
            Material* material = PPtr<Material>(renderer->GetMaterialID(slot)).Get();
            if (material == nullptr)
                material = Material::GetDefault();
            if (material == nullptr)
                continue;
            Shader* shader = material->GetShader();
            int32_t subShader = -1;
            int32_t queue = material->GetCustomRenderQueue();
            if (replacementShader != nullptr)
            {
                subShader = Vexel::SelectSubShaderForReplacement(*material, replacementShader, replacementTag, -1);
                if (subShader < 0)
                    continue;
                if (queue < 0)
                    queue = replacementParsed != nullptr ? replacementParsed->GetSubShaderQueue(subShader) : 2000;
            }
            else if (queue < 0)
                queue = material->GetActualRenderQueue();

            RenderObjectData object;
            object.material = material;
            object.queue = int16_t(queue);
            object.subMesh = int16_t(renderer->GetSubMeshIndex(slot));
            object.subShaderAndFlags = uint16_t((subShader < 0 ? kNoReplacementSubShader : (uint16_t(subShader) & 0x7FFF)) | mirrored);
            object.materialIndex = int16_t(slot);
            object.lightmapIndices = lightmapIndices;
            object.staticBatchMeshID = staticBatchMeshID;
            object.distanceKey = baseDistance - fudge;
            object.depthKey = -z;
            object.visibleNode = &node;
            object.shader = replacementShader != nullptr ? replacementShader : shader;
            object.sortingKey = renderer->m_SortingKey;
            object.reservedValue = renderer->GetReservedValue();
            AppendObject(queue > kOpaqueQueueLast ? transparentObjects : opaqueObjects, object);
        }
    }
}

void RenderLoop::Run(int32_t path, CullResults& results, ShadowMapCache* cache, bool skipQueues)
{
    VEXEL_ASSERT(camera != nullptr);
    cullResults = &results;
    shadowCache = cache;
    const WireframeRestore wireframe;
    struct ClearRunPointers
    {
        RenderLoop& loop;
        ~ClearRunPointers()
        {
            loop.cullResults = nullptr;
            loop.shadowCache = nullptr;
        }
    } clearPointers{*this};

    Shader* replacement = results.replacementShader;
    PrepareCameraData(skipQueues, replacement != nullptr);
    BuildObjectLists(replacement, results.replacementTag);
    if (GfxDevice* device = GetGfxDevice())
        device->SetSRGBWrite(GetActiveColorSpace() == 1);

    queueRangeFirst = kOpaqueQueueRangeFirst;
    queueRangeLast = kTransparentQueueRangeFirst;
    GlobalShaderState* state = GetGlobalShaderState();
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool depthIsResolved = false;
    if (path == kRenderLoopLegacyDeferred || path == kRenderLoopDeferred)
    {
        // The deferred loops leave the objects without a pass of theirs to the forward fallback.
        RenderObjectDataList fallback(kMemDynamicArray);
        if (path == kRenderLoopLegacyDeferred)
            LegacyDeferredRenderLoop::Run(*this, opaqueObjects, fallback, depthTexture, depthNormalsTexture, results.activeLights, depthIsResolved);
        else
            DeferredRenderLoop::Run(*this, opaqueObjects, fallback, depthTexture, depthNormalsTexture, results.activeLights, depthIsResolved);
        RenderForwardFallbackObjects(path, *this, fallback, depthTexture, depthNormalsTexture, depthIsResolved);
    }
    else
    {
        if (state != nullptr)
            ExecuteCommandBuffersForEvent(&commandBuffers, kCameraEventBeforeForwardOpaque, *state);
        RunForwardRenderLoop(*this, opaqueObjects, true, false, results.activeLights, true, 0);
        if (state != nullptr)
            ExecuteCommandBuffersForEvent(&commandBuffers, kCameraEventAfterForwardOpaque, *state);
    }

    camera->RenderSkybox();
    RunImageEffectStage(*this, camera->GetCurrentTargetTexture(), true);

    queueRangeFirst = kTransparentQueueRangeFirst;
    queueRangeLast = kQueueRangeEnd;
    if (state != nullptr)
        ExecuteCommandBuffersForEvent(&commandBuffers, kCameraEventBeforeForwardAlpha, *state);
    RunForwardRenderLoop(*this, transparentObjects, false, false, results.activeLights, false, 0);
    if (state != nullptr)
        ExecuteCommandBuffersForEvent(&commandBuffers, kCameraEventAfterForwardAlpha, *state);

    // After a forward path there is no depth texture to complete.
    if (state != nullptr)
        RenderListIntoDepthTextures(*camera, depthTexture, depthNormalsTexture, transparentObjects, Replacement{replacement, results.replacementTag},
                                    depthIsResolved, false, false, *state);
}

void RenderLoop::SetBuiltinTexture(int32_t index, RenderTexture* texture)
{
    if (index >= 0 && index < kBuiltinTextureSlotCount && index != kBuiltinTextureCurrentActive)
        builtinTextures[index] = texture;
}

RenderTexture* RenderLoop::GetBuiltinTexture(int32_t index) const
{
    if (index == kBuiltinTextureCurrentActive)
        return RenderTexture::GetActive();
    return index >= 0 && index < kBuiltinTextureSlotCount ? builtinTextures[index] : nullptr;
}

void RenderLoop::ReleaseBuiltinTextures()
{
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    for (RenderTexture*& texture : builtinTextures)
    {
        if (texture != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(texture);
        texture = nullptr;
    }
    ReleaseGrabTextures();
}

namespace
{
void RunImageFilters(RenderLoop& loop, Camera& camera, RenderTexture* target, bool opaqueStage);
}

void RunImageEffectStage(RenderLoop& loop, RenderTexture* target, bool opaqueStage)
{
    VEXEL_ASSERT(loop.camera != nullptr);
    Camera& camera = *loop.camera;
    GlobalShaderState* state = GetGlobalShaderState();
    if (state != nullptr)
        ExecuteCommandBuffersForEvent(&loop.commandBuffers, opaqueStage ? kCameraEventBeforeImageEffectsOpaque : kCameraEventBeforeImageEffects,
                                      *state);
    RunImageFilters(loop, camera, target, opaqueStage);
    if (state != nullptr)
        ExecuteCommandBuffersForEvent(&loop.commandBuffers, opaqueStage ? kCameraEventAfterImageEffectsOpaque : kCameraEventAfterImageEffects,
                                      *state);
}

namespace
{
void RunImageFilters(RenderLoop& loop, Camera& camera, RenderTexture* target, bool opaqueStage)
{
    ImageFilters& filters = loop.imageFilters;
    if (!filters.HasFilters())
        return;
    const bool usesIntermediate = camera.NeedsIntermediateTexture();
    const bool straight = camera.DrawsStraightToBackBuffer();
    GfxDevice* device = GetGfxDevice();
    if (straight && device != nullptr)
    {
        RenderTexture* source = opaqueStage ? (filters.GetOpaqueFilters().empty() ? nullptr : filters.GetFirstTexture())
                                            : filters.GetStageSource(usesIntermediate, true);
        if (source != nullptr && source->EnsureCreated() != nullptr)
        {
            const PixelRect pixels = RoundToPixelRect(camera.GetScreenViewportRect());
            const RectInt rect{pixels.x, pixels.y, pixels.width, pixels.height};
            device->PrepareViewportRect(rect);
            device->SetViewport(rect);
            device->GrabIntoRenderTexture(source->GetColorSurface(), source->GetResolveSurface(), rect.x, rect.y,
                                          std::min(source->GetWidth(), rect.width), std::min(source->GetHeight(), rect.height));
            source->CorrectTexelSizeSign(true);
        }
    }
    filters.DoRender(target, usesIntermediate, opaqueStage, straight, camera.GetUsingHDR());
    if (!straight && opaqueStage)
        camera.SetCurrentTargetTexture(filters.GetStageSource(usesIntermediate, false));
}
}

void RenderLoop::RenderForwardFallbackObjects(int32_t path, RenderLoop& loop, RenderObjectDataList& list, RenderTexture* depthTexture,
                                              RenderTexture* depthNormalsTexture, bool depthIsResolved)
{
    // Only the deferred paths leave objects to forward shading. Deferred shading (path 3) draws
    // them with the scene's fog switched off, and switches it back on afterwards.
    if (list.empty())
        return;
    VEXEL_ASSERT(loop.cullResults != nullptr);
    RenderSettings* settings = path == kRenderLoopDeferred ? GetRenderSettingsPtr() : nullptr;
    const bool fog = settings != nullptr && settings->GetUseFog();
    if (fog)
        settings->SetUseFog(false);
    RunForwardRenderLoop(loop, list, true, true, loop.cullResults->activeLights, false, 128);
    if (fog)
        settings->SetUseFog(true);
    if (GlobalShaderState* state = GetGlobalShaderState())
        RenderListIntoDepthTextures(*loop.camera, depthTexture, depthNormalsTexture, list,
                                    Replacement{loop.cullResults->replacementShader, loop.cullResults->replacementTag}, depthIsResolved, true,
                                    true, *state);
}

void RenderLoop::RenderListIntoDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                             RenderObjectDataList& list, const Replacement& replacement, bool depthIsResolved,
                                             bool skipDepth, bool afterDeferred, GlobalShaderState& state)
{
    if (depthTexture == nullptr || list.empty())
        return;
    // Both passes keep the depth buffer of the camera's current target; the camera's matrices and
    // target come back through its set-up afterwards.
    RenderTexture* target = camera.GetCurrentTargetTexture();
    RenderSurface* depthSurface = target != nullptr ? target->GetDepthSurface() : nullptr;
    if (depthSurface == nullptr)
        if (GfxDevice* device = GetGfxDevice())
            depthSurface = device->GetBackBufferDepthSurface();
    const uint32_t setupFlags = afterDeferred ? kRenderFlagSetRenderTarget : kRenderFlagSetRenderTarget | kRenderFlagSetRenderTargetFinal;
    if (!skipDepth && GetGraphicsCaps().supportsRenderTextureFormat[1] && (camera.GetDepthTextureMode() & 1) != 0)
    {
        if (depthIsResolved)
            RenderTexture::SetActive(depthTexture);
        else
        {
            RenderSurface* color = depthTexture->GetColorSurface();
            RenderTexture::SetActiveSurfaces(1, &color, depthSurface, &depthTexture, 0, -1, RenderTexture::kFlagDontSetViewport);
        }
        RenderDepthPassFromList(list, replacement, false, state);
        camera.SetupRender(state, setupFlags);
    }
    Shader* depthNormalsShader = depthNormalsTexture != nullptr && (camera.GetDepthTextureMode() & 2) != 0 ? Camera::GetDepthNormalsShader() : nullptr;
    if (depthNormalsShader != nullptr)
    {
        RenderSurface* color = depthNormalsTexture->GetColorSurface();
        RenderTexture::SetActiveSurfaces(1, &color, depthSurface, &depthNormalsTexture, 0, -1, RenderTexture::kFlagDontSetViewport);
        RenderReplacementPassFromList(list, depthNormalsShader, "RenderType", state);
        camera.SetupRender(state, setupFlags);
    }
}
