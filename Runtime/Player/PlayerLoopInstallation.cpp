#include "Runtime/Player/PlayerLoopInstallation.h"
#include <cstdint>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraSuperSampling.h"
#include "Runtime/Camera/Culling/LODGroupManager.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/TreeWind.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TextureSuperSampling.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/AssetBundles/BackgroundWorkers.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"
#include "Runtime/Serialization/SceneManager/SceneLoadSteps.h"
#include "Runtime/Serialization/WWW/AssetBundleWebStream.h"

namespace
{
    // SendMouseEvents.DoSendMouseEvents, looked up without a report at each domain load: a
    // player whose script assembly lacks it sends no mouse events.
    ScriptingMethodPtr s_DoSendMouseEvents = nullptr;
    bool s_DoSendMouseEventsFilled = false;
    void FillMouseEventsMethod()
    {
        s_DoSendMouseEvents = FindScriptingMethodOptional("VexelEngine.dll", "VexelEngine", "SendMouseEvents", "DoSendMouseEvents");
        s_DoSendMouseEventsFilled = true;
    }
    void ClearMouseEventsMethod()
    {
        s_DoSendMouseEvents = nullptr;
        s_DoSendMouseEventsFilled = false;
    }

    // The scripts' mouse events, while the script runtime is up. An exception the script method
    // raises is logged and goes no further.
    void SendScriptMouseEvents(int skipRenderTextureCameras)
    {
        if (GetManagerFromContext(kMonoManager) == nullptr)
            return;
        static const bool registered = (RegisterScriptClassCacheCallbacks(&FillMouseEventsMethod, &ClearMouseEventsMethod), true);
        (void)registered;
        if (!s_DoSendMouseEventsFilled)
            FillMouseEventsMethod();
        ScriptingMethodPtr method = s_DoSendMouseEvents;
        if (method == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddInt(skipRenderTextureCameras);
        invocation.Invoke();
    }

    bool IsDeviceValid()
    {
        GfxDevice* device = GetGfxDevice();
        return device != nullptr && device->IsValidState();
    }
    bool HandleInvalidDevice()
    {
        GfxDevice* device = GetGfxDevice();
        return device != nullptr && device->HandleInvalidState();
    }
    void BeginDeviceFrame()
    {
        if (GfxDevice* device = GetGfxDevice())
            device->BeginFrame();
    }
    void EndDeviceFrame()
    {
        if (GfxDevice* device = GetGfxDevice())
            device->EndFrame();
    }
    void PresentDeviceFrame()
    {
        if (GfxDevice* device = GetGfxDevice())
            device->PresentFrameWithStats(nullptr);
    }
    void UpdatePreloading() { GetPreloadManager().UpdatePreloading(); }
    void ActivateBackBuffer() { RenderTexture::SetActive(nullptr, 0, -1, 0); }
    void InvalidateDeviceState()
    {
        if (GfxDevice* device = GetGfxDevice())
            device->InvalidateState();
    }
    void ReapplyQualityLevel()
    {
        if (QualitySettings* quality = GetQualitySettingsPtr())
            quality->ApplySettings(-1, false);
    }
    // The current quality level's upload time slice and buffer size for the device's uploads.
    void ApplyAsyncUploadSettings()
    {
        GfxDevice* device = GetGfxDevice();
        const QualitySettings* quality = GetQualitySettingsPtr();
        if (device != nullptr && quality != nullptr)
            device->SetAsyncUploadLimits(quality->GetCurrent().asyncUploadTimeSlice, quality->GetCurrent().asyncUploadBufferSize);
    }
    void SetPreloadUploadLimits(void (*apply)())
    {
        PreloadManagerHooks hooks = GetPreloadManagerHooks();
        hooks.applyAsyncUploadLimits = apply;
        SetPreloadManagerHooks(hooks);
    }
    // The cameras with a target texture, then (inside the pass) the reflection probes that are due,
    // before the on-screen cameras that show them.
    void RenderOffscreenCameras()
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RenderOffscreenCameras();
    }
    void EndFrameWithoutRendering()
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->EndFrameWithoutRendering();
    }
    // Became-invisible notices for the frame before, and the visibility bits moved on.
    void BeginFrameVisibility()
    {
        if (RendererScene* scene = GetRendererScenePtr())
            scene->NotifyInvisible();
    }
    void ClearFrameIntermediateRenderers()
    {
        if (RendererScene* scene = GetRendererScenePtr())
            scene->ClearIntermediateRenderers();
    }
    // Cameras first, then the textures' mip biases and anisotropy; restored in the other order.
    void BeginSuperSampling(int32_t superSize)
    {
        BeginCameraSuperSampling();
        BeginTextureSuperSampling(superSize);
    }
    void EndSuperSampling()
    {
        EndTextureSuperSampling();
        EndCameraSuperSampling();
    }
    void SetScreenshotCameraHooks(bool install)
    {
        ScreenshotRenderHooks& hooks = GetScreenshotRenderHooks();
        hooks.beginSuperSampling = install ? &BeginSuperSampling : nullptr;
        hooks.offsetCameras = install ? &OffsetCamerasForSubFrame : nullptr;
        hooks.renderCameras = install ? &RenderDisplayCameras : nullptr;
        hooks.endSuperSampling = install ? &EndSuperSampling : nullptr;
    }
    // The frame statistics, frame state, display targets and frame index the loop hands the device.
    int QueryDeviceFrameStatsMode()
    {
        GfxDevice* device = GetGfxDevice();
        return device != nullptr && !device->QueryFrameStatsMode() ? 0 : 1;
    }
    void ResetDeviceFrameStats()
    {
        if (GfxDevice* device = GetGfxDevice())
            device->ResetFrameStats();
    }
    bool IsDeviceInsideFrame()
    {
        GfxDevice* device = GetGfxDevice();
        return device != nullptr && device->IsInsideFrame();
    }
    void SetDeviceActiveDisplay(int displayIndex)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->SetActiveDisplay(displayIndex);
    }
    void SetDeviceStereoTarget(int eye)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->SetStereoTarget(eye);
    }
    void EndDeviceGeometryJobFrame()
    {
        if (GfxDevice* device = GetGfxDevice())
            device->EndGeometryJobFrame();
    }
    bool GetDeviceSRGBWrite()
    {
        GfxDevice* device = GetGfxDevice();
        return device != nullptr && device->GetSRGBWrite();
    }
    void SetDeviceSRGBWrite(bool enabled)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->SetSRGBWrite(enabled);
    }
    void SetDeviceFlipProjectionY(bool flip)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->SetFlipProjectionY(flip);
    }
    void AdvanceDeviceFrame(int frameIndex)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->AdvanceFrame(uint16_t(frameIndex));
    }
    // The global render frame index: answered, then counted on; the device is passed its low 16
    // bits, and its dynamic buffer counts frames on past their wrap.
    int s_GlobalFrameIndex = 0;
    int AdvanceGlobalFrameIndex()
    {
        const int index = s_GlobalFrameIndex;
        s_GlobalFrameIndex = index == INT32_MAX ? 0 : index + 1;
        return index;
    }
    // The frame's skinning of the visible skinned meshes (those driven by cloth have their own pass).
    void SkinVisibleSkinnedMeshes() { SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true); }
    // The tree wind pass, before the scripts' update, at the time manager's current time; without
    // a time manager the clock does not move, so the wind does not either.
    void AdvanceTreeWind()
    {
        TreeWindManager* manager = GetTreeWindManager();
        const TimeManager* time = GetTimeManagerPtr();
        if (manager != nullptr && time != nullptr)
            manager->AdvanceAll(time->GetCurTime());
    }
    int CurrentVSyncCount()
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrent().vSyncCount : 0;
    }
}

namespace
{
    bool ScenePathInBundle(const char* sceneName, EngineString& outPath)
    {
        outPath = GetAssetBundleManager().GetScenePathInBundle(sceneName != nullptr ? sceneName : "");
        return !outPath.empty();
    }
    void CollectBundlePreloadObjects(const EngineString* bundleNames, size_t count, dynamic_array<InstanceID>& preloadList)
    {
        std::vector<std::string> dependencies;
        for (size_t i = 0; i < count; ++i)
            dependencies.push_back(bundleNames[i].c_str());
        GetAssetBundleManager().CollectPreloadObjects(nullptr, dependencies, false, preloadList);
    }
}

void InstallPlayerLoopSteps()
{
    PlayerLoopSteps& steps = GetPlayerLoopSteps();
    steps.ApplyAsyncUploadLimits = &ApplyAsyncUploadSettings;
    steps.IsGfxDeviceValid = &IsDeviceValid;
    steps.HandleInvalidGfxDevice = &HandleInvalidDevice;
    steps.BeginFrame = &BeginDeviceFrame;
    steps.EndFrame = &EndDeviceFrame;
    steps.PresentFrameWithStats = &PresentDeviceFrame;
    steps.ExecuteBackgroundMainThreadJobs = &RunBackgroundWorkerCallbacks;
    steps.UpdateAssetBundleWebStreams = &UpdateAssetBundleWebStreams;
    steps.UpdatePreloading = &UpdatePreloading;
    steps.GarbageCollectTempRenderTextures = &GarbageCollectTemporaryRenderTextures;
    steps.ActivateBackBuffer = &ActivateBackBuffer;
    steps.GetVSyncCount = &CurrentVSyncCount;
    steps.QueryFrameStatsMode = &QueryDeviceFrameStatsMode;
    steps.ResetFrameStats = &ResetDeviceFrameStats;
    steps.IsInsideFrame = &IsDeviceInsideFrame;
    steps.SetActiveDisplay = &SetDeviceActiveDisplay;
    steps.SetStereoTarget = &SetDeviceStereoTarget;
    steps.EndGeometryJobFrame = &EndDeviceGeometryJobFrame;
    steps.GetSRGBWrite = &GetDeviceSRGBWrite;
    steps.SetSRGBWrite = &SetDeviceSRGBWrite;
    steps.SetFlipProjectionY = &SetDeviceFlipProjectionY;
    steps.AdvanceGfxFrame = &AdvanceDeviceFrame;
    steps.AdvanceGlobalFrameIndex = &AdvanceGlobalFrameIndex;
    steps.RenderOffscreenCameras = &RenderOffscreenCameras;
    SetReflectionProbeUpdate(&UpdateReflectionProbes);
    steps.RenderCameras = &RenderDisplayCameras;
    steps.ClearCameraIntermediateRenderers = &EndFrameWithoutRendering;
    steps.BeginFrameVisibility = &BeginFrameVisibility;
    steps.ClearIntermediateRenderers = &ClearFrameIntermediateRenderers;
    steps.UpdateDirtyRenderers = &UpdateDirtyRenderers;
    steps.UpdateAllSkinnedMeshes = &SkinVisibleSkinnedMeshes;
    steps.SendMouseEvents = &SendScriptMouseEvents;
    SetDirtyRendererUpdate(&Renderer::UpdatePendingRenderers);
    InitializeTreeWind();
    GetPlayerLoopHooks().TreeWindUpdate = &AdvanceTreeWind;
    // Shaders whose passes failed while drawing are reset or re-checked after each camera and
    // once a frame.
    steps.ProcessPendingShaderChanges = &Shader::ProcessPendingChanges;
    SetCameraRenderEndHook(&Shader::ProcessPendingChanges);
    // Each camera a pass visits is culled and rendered.
    SetCameraPassEntry(&RunCameraPassStage);
    SetScreenshotCameraHooks(true);
    AddQualityLevelApplyFunction(&ApplyQualityLevelToLODGroups);

    SceneLoadHooks hooks = GetSceneLoadHooks();
    hooks.garbageCollectTemporaryRenderTextures = &GarbageCollectTemporaryRenderTextures;
    hooks.updateDirtyRenderers = &UpdateDirtyRenderers;
    hooks.collectManagedGarbage = &ScriptingCollectGarbage;
    hooks.invalidateGraphicsState = &InvalidateDeviceState;
    hooks.reapplyQualityLevel = &ReapplyQualityLevel;
    hooks.getScenePathInBundle = &ScenePathInBundle;
    hooks.collectBundlePreloadObjects = &CollectBundlePreloadObjects;
    SetSceneLoadHooks(hooks);
    SetPreloadUploadLimits(&ApplyAsyncUploadSettings);
}

void UninstallPlayerLoopSteps()
{
    PlayerLoopSteps& steps = GetPlayerLoopSteps();
    steps.ApplyAsyncUploadLimits = nullptr;
    steps.IsGfxDeviceValid = nullptr;
    steps.HandleInvalidGfxDevice = nullptr;
    steps.BeginFrame = nullptr;
    steps.EndFrame = nullptr;
    steps.PresentFrameWithStats = nullptr;
    steps.ExecuteBackgroundMainThreadJobs = nullptr;
    steps.UpdateAssetBundleWebStreams = nullptr;
    steps.UpdatePreloading = nullptr;
    steps.GarbageCollectTempRenderTextures = nullptr;
    steps.ActivateBackBuffer = nullptr;
    steps.GetVSyncCount = nullptr;
    steps.QueryFrameStatsMode = nullptr;
    steps.ResetFrameStats = nullptr;
    steps.IsInsideFrame = nullptr;
    steps.SetActiveDisplay = nullptr;
    steps.SetStereoTarget = nullptr;
    steps.EndGeometryJobFrame = nullptr;
    steps.GetSRGBWrite = nullptr;
    steps.SetSRGBWrite = nullptr;
    steps.SetFlipProjectionY = nullptr;
    steps.AdvanceGfxFrame = nullptr;
    steps.AdvanceGlobalFrameIndex = nullptr;
    steps.RenderOffscreenCameras = nullptr;
    SetReflectionProbeUpdate(nullptr);
    steps.RenderCameras = nullptr;
    steps.ClearCameraIntermediateRenderers = nullptr;
    steps.BeginFrameVisibility = nullptr;
    steps.ClearIntermediateRenderers = nullptr;
    steps.UpdateDirtyRenderers = nullptr;
    steps.UpdateAllSkinnedMeshes = nullptr;
    steps.SendMouseEvents = nullptr;
    SetDirtyRendererUpdate(nullptr);
    if (GetPlayerLoopHooks().TreeWindUpdate == &AdvanceTreeWind)
        GetPlayerLoopHooks().TreeWindUpdate = nullptr;
    CleanupTreeWind();
    steps.ProcessPendingShaderChanges = nullptr;
    SetCameraRenderEndHook(nullptr);
    SetCameraPassEntry(nullptr);
    SetScreenshotCameraHooks(false);
    RemoveQualityLevelApplyFunction(&ApplyQualityLevelToLODGroups);

    SceneLoadHooks hooks = GetSceneLoadHooks();
    hooks.garbageCollectTemporaryRenderTextures = nullptr;
    hooks.updateDirtyRenderers = nullptr;
    hooks.collectManagedGarbage = nullptr;
    hooks.invalidateGraphicsState = nullptr;
    hooks.reapplyQualityLevel = nullptr;
    hooks.getScenePathInBundle = nullptr;
    hooks.collectBundlePreloadObjects = nullptr;
    SetSceneLoadHooks(hooks);
    SetPreloadUploadLimits(nullptr);
}
