// PlayerLoopSteps: the engine work of the player loop that lives in layers above the object model
// (graphics device, serialization, rendering, the shell, scripting, the GUI). Each layer, or the
// player start-up, installs its functions here; the loop skips an empty entry and uses the
// documented answer of a missing query.
#pragma once

// STEP(name, result, parameters) in the order the loop first uses them.
#define VEXEL_PLAYER_LOOP_STEPS(STEP) \
    /* Graphics device */ \
    STEP(ApplyAsyncUploadLimits, void, ())          /* AsyncUploadManager::ApplyQualityLimits */ \
    STEP(QueryFrameStatsMode, int, ())              /* empty: 1, present every frame */ \
    STEP(ResetFrameStats, void, ()) \
    STEP(IsGfxDeviceValid, bool, ())                /* empty: false, nothing is rendered */ \
    STEP(HandleInvalidGfxDevice, bool, ())          /* empty: false, the device stays lost */ \
    STEP(IsInsideFrame, bool, ())                   /* empty: false */ \
    STEP(BeginFrame, void, ()) \
    STEP(EndFrame, void, ()) \
    STEP(SetActiveDisplay, void, (int displayIndex)) \
    STEP(SetStereoTarget, void, (int eye)) \
    STEP(EndGeometryJobFrame, void, ()) \
    STEP(GetSRGBWrite, bool, ())                    /* empty: false */ \
    STEP(SetSRGBWrite, void, (bool enabled)) \
    STEP(SetFlipProjectionY, void, (bool flip)) \
    STEP(PresentFrameWithStats, void, ()) \
    STEP(AdvanceGfxFrame, void, (int frameIndex)) \
    /* Serialization and loading */ \
    STEP(ExecuteBackgroundMainThreadJobs, void, ()) /* BackgroundJobQueue::ExecuteMainThreadJobs */ \
    STEP(UpdateAssetBundleWebStreams, void, ()) \
    STEP(UpdatePreloading, void, ())                /* PreloadManager::UpdatePreloading */ \
    /* Rendering */ \
    STEP(BeginFrameVisibility, void, ())            /* RendererScene::BeginFrameVisibility */ \
    STEP(GarbageCollectTempRenderTextures, void, (int unusedFrames)) \
    STEP(RenderOffscreenCameras, void, ()) \
    STEP(ActivateBackBuffer, void, ())              /* RenderTexture::SetActive (none) */ \
    STEP(RenderCameras, void, (int displayIndex)) \
    STEP(ClearCameraIntermediateRenderers, void, ()) /* RenderManager, headless frames */ \
    STEP(ClearIntermediateRenderers, void, ())      /* RendererScene */ \
    STEP(UpdateProceduralMaterials, void, ())       /* SubstanceSystem::Update (false), when it exists */ \
    STEP(UpdateDirtyRenderers, void, ()) \
    STEP(UpdateAllSkinnedMeshes, void, ()) \
    STEP(ProcessQueuedMaterials, void, ()) \
    STEP(ProcessPendingShaderChanges, void, ())     /* Shader::ProcessPendingChanges, once a frame */ \
    STEP(AdvanceGlobalFrameIndex, int, ())          /* empty: no frame index, the device is not advanced */ \
    /* Shell */ \
    STEP(DeliverPlatformCallbacks, void, ()) \
    STEP(GetDisplayCount, int, ())                  /* empty: 1, the main display */ \
    STEP(IsDisplayActive, bool, (int displayIndex)) /* empty: true */ \
    STEP(SendOneGameCenterReport, void, ()) \
    STEP(PresentNotification, void, (bool beforePresent)) \
    /* Scripting, GUI and settings */ \
    STEP(SendMouseEvents, void, (int mouseUsed))    /* SendMouseEvents.DoSendMouseEvents, when scripts use mouse events */ \
    STEP(ClearGUIEvents, void, ())                  /* GUIEventManager::ClearEvents */ \
    STEP(GetVSyncCount, int, ())                    /* the current quality level's; empty: 0 */

struct PlayerLoopSteps
{
#define VEXEL_PLAYER_LOOP_STEP_FIELD(name, result, parameters) result (*name) parameters;
    VEXEL_PLAYER_LOOP_STEPS(VEXEL_PLAYER_LOOP_STEP_FIELD)
#undef VEXEL_PLAYER_LOOP_STEP_FIELD
};

enum PlayerLoopStepIndex
{
#define VEXEL_PLAYER_LOOP_STEP_INDEX(name, result, parameters) kPlayerLoopStep_##name,
    VEXEL_PLAYER_LOOP_STEPS(VEXEL_PLAYER_LOOP_STEP_INDEX)
#undef VEXEL_PLAYER_LOOP_STEP_INDEX
    kPlayerLoopStepCount
};

extern const char* const kPlayerLoopStepNames[kPlayerLoopStepCount];

// The process-wide table, all empty at start; installed on the main thread before the first frame.
PlayerLoopSteps& GetPlayerLoopSteps();
