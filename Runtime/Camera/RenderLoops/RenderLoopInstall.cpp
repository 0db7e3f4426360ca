// What the render loops hand to the layers below them: the camera's table of render-loop calls,
// its depth textures' passes, the grab passes' camera and texture services, the script calls'
// way to the temporary pool, the script behaviours' render callbacks, the lights' command-buffer
// copies and the render settings' way to the reflection probes.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Camera/Effects/ScriptRenderCallbacks.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace
{
void Run(RenderLoop& loop, int path, CullResults& results, ShadowMapCache* cache, bool skipQueueRenderables)
{
    loop.Run(path, results, cache, skipQueueRenderables);
}
RenderTexture* GetBuiltin(RenderLoop& loop, int index) { return loop.GetBuiltinTexture(index); }
void ReleaseBuiltins(RenderLoop& loop) { loop.ReleaseBuiltinTextures(); }
ImageFilters& GetFilters(RenderLoop& loop) { return loop.imageFilters; }
void ExecuteEvent(RenderLoop& loop, int event, GlobalShaderState& state) { ExecuteCommandBuffersForEvent(&loop.commandBuffers, event, state); }
void ReleaseCommandBufferTextures(RenderLoop& loop) { loop.commandBuffers.ReleaseTemporaryTexturesForEvents(); }

void ReleaseCameraResources(Camera& camera) { camera.ReleaseRenderResources(); }

void ReceiveDefaultReflection(InstanceID cubemap, float intensity)
{
    if (ReflectionProbes* probes = GetReflectionProbesPtr())
        probes->SetDefaultReflection(PPtr<Texture>(cubemap).Get(), intensity);
}

const CameraRenderLoopFunctions kCameraRenderLoopFunctions = {&CreateRenderLoop, &DeleteRenderLoop, &Run,
                                                              &RunImageEffectStage, &GetBuiltin, &ReleaseBuiltins,
                                                              &GetFilters, &ExecuteEvent, &ReleaseCommandBufferTextures,
                                                              &ReleaseCameraResources};

// The camera's depth texture: its visible renderers' shadow casters (through the cull's
// replacement shader when it has one); its depth-normals texture: the depth-normals shader by
// "RenderType".
void DrawCameraDepthTexture(Camera&, CullResults& results, GlobalShaderState& state, CameraDepthPassKind kind, Shader* replacement)
{
    if (kind == kCameraDepthPassDepth)
        RenderDepthPassFromCullResults(results.visibleRenderers, Replacement{results.replacementShader, results.replacementTag}, false,
                                       state);
    else
        RenderReplacementPassFromCullResults(results.visibleRenderers, replacement, "RenderType", state);
}

// The current camera, the active render texture and the temporary pool, for grab passes.
class GrabPassTextureServices : public GrabPassServices
{
public:
    bool GetCurrentCamera(CameraInfo& info) override
    {
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        const Rectf viewport = camera->GetScreenViewportRect();
        info.viewportWidth = viewport.width;
        info.viewportHeight = viewport.height;
        const PixelRect rect = camera->GetPixelRect();
        info.pixelRect = RectInt{rect.x, rect.y, rect.width, rect.height};
        info.usingHDR = camera->GetUsingHDR();
        return true;
    }
    bool GetActiveRenderTextureSize(int32_t& width, int32_t& height) override
    {
        const RenderTexture* active = RenderTexture::GetActive();
        if (active == nullptr)
            return false;
        width = active->GetWidth();
        height = active->GetHeight();
        return true;
    }
    RenderTexture* GetTempBuffer(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t flags, int32_t readWrite,
                                 int32_t antiAliasing) override
    {
        TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
        return pool != nullptr ? pool->GetTempBuffer(width, height, depth, format, uint32_t(flags), readWrite, antiAliasing) : nullptr;
    }
    void ReleaseTempBuffer(RenderTexture* texture) override
    {
        if (TempRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseTempBuffer(texture);
    }
    void SetName(RenderTexture* texture, const char* name) override { texture->SetName(name); }
    void GrabPixels(RenderTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        texture->GrabPixels(x, y, width, height);
    }
    void SetFlipped(RenderTexture* texture, bool flipped) override { texture->CorrectTexelSizeSign(flipped); }
    void SetFilterMode(RenderTexture* texture, int32_t mode) override { texture->SetFilterMode(mode); }
    int32_t GetTextureId(RenderTexture* texture) override { return int32_t(texture->GetUnscaledHandle()); }
    int32_t GetDimension(RenderTexture* texture) override { return texture->GetDimension(); }
};

GrabPassTextureServices g_GrabServices;
}

void InstallCameraRenderLoop()
{
    DeferredPropertyNames::Init();
    SetCameraRenderLoopFunctions(&kCameraRenderLoopFunctions);
    SetCameraDepthPassFunction(&DrawCameraDepthTexture);
    SetGrabPassServices(&g_GrabServices);
    InstallTemporaryRenderTextureFunctions(true);
    InstallScriptRenderCallbacks();
    SetDefaultReflectionReceiver(&ReceiveDefaultReflection);
}

void UninstallCameraRenderLoop()
{
    UninstallScriptRenderCallbacks();
    SetDefaultReflectionReceiver(nullptr);
    InstallTemporaryRenderTextureFunctions(false);
    SetGrabPassServices(nullptr);
    SetCameraDepthPassFunction(nullptr);
    SetCameraRenderLoopFunctions(nullptr);
}
