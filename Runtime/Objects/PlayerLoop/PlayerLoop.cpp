#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"
#include <cmath>
#include <cstring>
#include "Platform/Darwin/MachTime.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Messaging/MainThreadCallbackQueue.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/GameObjects/BehaviourManager.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Misc/TargetFrameRate.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopFrameServices.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
    bool s_InsidePlayerLoop = false;
    bool s_FramePendingPresent = false;
    bool s_HasPresentedOnce = false;
    PlayerLoopTimings s_Timings = {};

    const char* const kRecursionMessage =
        "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. "
        "Please report this to Vexel support, with a project that reproduces it.";

    // Cleared on every way out of the frame, an exception toward a script included.
    struct LoopGuard
    {
        LoopGuard()
        {
            VEXEL_ASSERT(!s_InsidePlayerLoop);
            s_InsidePlayerLoop = true;
        }
        ~LoopGuard()
        {
            VEXEL_ASSERT(s_InsidePlayerLoop);
            s_InsidePlayerLoop = false;
        }
        LoopGuard(const LoopGuard&) = delete;
        LoopGuard& operator=(const LoopGuard&) = delete;
    };

    struct ScopedTicks
    {
        explicit ScopedTicks(uint64_t& total) : total(total), start(mach_absolute_time()) {}
        ~ScopedTicks() { total += mach_absolute_time() - start; }
        ScopedTicks(const ScopedTicks&) = delete;
        ScopedTicks& operator=(const ScopedTicks&) = delete;
        uint64_t& total;
        uint64_t start;
    };

    inline void Call(PlayerLoopHook hook)
    {
        if (hook != nullptr)
            hook();
    }

    inline void Call(PlayerLoopDisplayHook hook, int displayIndex)
    {
        if (hook != nullptr)
            hook(displayIndex);
    }

    // An installed step with its arguments; an empty one is skipped.
    template<class Function, class... Args>
    inline void Run(Function step, Args... args)
    {
        if (step != nullptr)
            step(args...);
    }

    // A query's answer, or `absent` when nothing installed it.
    template<class Result, class Function, class... Args>
    inline Result Ask(Function query, Result absent, Args... args)
    {
        return query != nullptr ? query(args...) : absent;
    }

    void RunDelayedCalls(int mask)
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        {
            ScopedTicks ticks(s_Timings.delayedCallTicks);
            calls->Update(mask);
        }
    }

    void NetworkUpdate(int slot)
    {
        if (GameManager* manager = GetManagerFromContext(slot))
            manager->NetworkUpdate();
    }

    bool IsDeviceValid(const PlayerLoopSteps& steps) { return Ask(steps.IsGfxDeviceValid, false); }

    void RunFixedSteps(PlayerLoopHooks& hooks, bool playing)
    {
        uint32_t count = 0;
        TimeManager* time = GetTimeManagerPtr();
        while (time != nullptr && time->StepFixedFrame())
        {
            // Without a playing world the fixed clock still catches up, but nothing runs.
            if (!playing)
            {
                ++count;
                continue;
            }
            Call(hooks.DirectorAdvanceFixedClocks);
            if (count == 0)
                Call(hooks.PhysicsFirstFixedStep);
            if (IAudio* audio = GetIAudio())
                audio->FixedUpdate();
            {
                ScopedTicks ticks(s_Timings.fixedBehaviourTicks);
                GetFixedBehaviourManager().Update();
                Call(hooks.DirectorUpdateStage0);
            }
            {
                ScopedTicks ticks(s_Timings.animationTicks);
                Call(hooks.AnimationUpdate);
            }
            Call(hooks.FixedStepHook);
            {
                ScopedTicks ticks(s_Timings.physicsTicks);
                Call(hooks.PhysicsFixedUpdate);
                Call(hooks.Physics2DFixedUpdate);
            }
            Call(hooks.DirectorUpdateStage1);
            RunDelayedCalls(DelayedCallManager::kRunFixedFrameRate);
            ++count;
        }
        s_Timings.fixedStepCount = count;
    }
}

const PlayerLoopTimings& GetPlayerLoopTimings() { return s_Timings; }
bool IsInsidePlayerLoop() { return s_InsidePlayerLoop; }
bool IsFramePendingPresent() { return s_FramePendingPresent; }
bool HasPresentedOnce() { return s_HasPresentedOnce; }

void ResetPlayerLoopState()
{
    s_FramePendingPresent = false;
    s_HasPresentedOnce = false;
    s_Timings = PlayerLoopTimings();
}

float ComputeTargetFrameRate(int vSyncCount, float refreshRate, int32_t targetFrameRate)
{
    float rate;
    if (vSyncCount >= 1)
        rate = (refreshRate > 0.0f ? refreshRate : 60.0f) / float(vSyncCount);
    else
        rate = float(targetFrameRate);
    if (rate <= 0.0f || rate > 1000.0f)
        rate = 1000.0f;
    return rate;
}

void UpdateFrameTime()
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    const int vSyncCount = Ask(GetPlayerLoopSteps().GetVSyncCount, 0);
    const float rate = ComputeTargetFrameRate(vSyncCount, GetScreenRefreshRate(), GetTargetFrameRate());
    time->SetVSyncFrameRate(vSyncCount > 0 ? int32_t(rate) : 0);
    time->Update();
}

void UpdateCursorInsideWindow()
{
    float x = 0.0f, y = 0.0f;
    GetFrameMousePosition(x, y);
    const bool inside = x >= 0.0f && y >= 0.0f && x <= float(GetFrameScreenWidth()) && y <= float(GetFrameScreenHeight());
    SetFrameCursorInsideWindow(inside);
}

void PresentFrameNow()
{
    // Only a rendered frame that has not been presented yet is presented.
    VEXEL_ASSERT(s_FramePendingPresent);
    PlayerLoopSteps& steps = GetPlayerLoopSteps();
    Run(steps.PresentNotification, true);
    Run(steps.SetFlipProjectionY, false);
    Run(steps.PresentFrameWithStats);
    s_FramePendingPresent = false;
    Run(steps.PresentNotification, false);
    s_Timings = PlayerLoopTimings();
}

void PresentIfDeferred(int presentMode)
{
    // Only a rendered frame is presented: a frame whose device was lost has nothing to show.
    if (s_FramePendingPresent && (presentMode == 1 || !s_HasPresentedOnce))
        PresentFrameNow();
    s_HasPresentedOnce = true;
}

void RenderDisplayGUI(int displayIndex)
{
    PlayerLoopSteps& steps = GetPlayerLoopSteps();
    const bool sRGBWrite = Ask(steps.GetSRGBWrite, false);
    Run(steps.SetSRGBWrite, false);
    Call(GetPlayerLoopHooks().IMGUIRenderDisplay, displayIndex);
    Run(steps.SetSRGBWrite, sRGBWrite);
}

void PlayerLoopRenderStep(bool presentNow)
{
    PlayerLoopSteps& steps = GetPlayerLoopSteps();
    // No graphics device installed: there is nothing to render to.
    if (steps.IsGfxDeviceValid == nullptr)
        return;
    while (!steps.IsGfxDeviceValid())
    {
        if (!Ask(steps.HandleInvalidGfxDevice, false))
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    Run(steps.RenderOffscreenCameras);
    Run(steps.ActivateBackBuffer);
    if (!Ask(steps.IsInsideFrame, false))
        Run(steps.BeginFrame);

    const int displayCount = Ask(steps.GetDisplayCount, 1);
    for (int i = 0; i < displayCount; ++i)
    {
        if (!Ask(steps.IsDisplayActive, true, i))
            continue;
        PrepareFrameDisplayForRender(i);
        Run(steps.SetActiveDisplay, i);
        Run(steps.RenderCameras, i);
        Call(GetPlayerLoopHooks().DisplayCamerasRenderedHook, i);
        if (IsFrameScreenStereoscopic())
        {
            RenderDisplayGUI(i);
            Run(steps.SetStereoTarget, 1);
            RenderDisplayGUI(i);
            Run(steps.SetStereoTarget, 0);
        }
        else
        {
            RenderDisplayGUI(i);
        }
    }
    Run(steps.EndGeometryJobFrame);
    Run(steps.ActivateBackBuffer);
    s_FramePendingPresent = true;
    if (presentNow)
    {
        Run(steps.EndFrame);
        Run(steps.SetFlipProjectionY, false);
        Run(steps.PresentFrameWithStats);
        s_FramePendingPresent = false;
    }
    PrepareFrameDisplayForRender(0);
}

void PlayerLoopEndOfFrame()
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(DelayedCallManager::kEndOfFrame);
    Call(GetPlayerLoopHooks().EndOfFrameHook);
}

namespace
{
    // What one frame carries from phase to phase.
    struct Frame
    {
        Frame(PlayerLoopFrameWorker* frameWorker, bool renderFrame, bool headlessFrame)
            : hooks(GetPlayerLoopHooks()), steps(GetPlayerLoopSteps()), worker(frameWorker),
              rendering(renderFrame), headless(headlessFrame)
        {
        }

        PlayerLoopHooks& hooks;
        PlayerLoopSteps& steps;
        PlayerLoopFrameWorker* worker;
        const bool rendering;
        const bool headless;
        bool playing = false;                // the world plays, read once at the frame start
        int presentMode = 1;                 // the frame-stats mode the frame start queried
        bool textFieldInputBefore = false;   // text-field input before the GUI saw this frame's input
    };

    // Timing, upload limits, the start hooks and, in present mode 0, the deferred present.
    void StartFrame(Frame& frame)
    {
        PlayerLoopHooks& hooks = frame.hooks;
        PlayerLoopSteps& steps = frame.steps;
        UpdateFrameTime();
        Run(steps.ApplyAsyncUploadLimits);
        Call(hooks.FrameStartHookA);
        Call(hooks.FrameStartHookB);
        Call(hooks.LoopEnteredHook);
        frame.presentMode = Ask(steps.QueryFrameStatsMode, 1);
        Call(hooks.CloudServicesFrameStart);
        Call(hooks.FrameStartHookC);
        Run(steps.ExecuteBackgroundMainThreadJobs);
        if (!frame.headless)
            UpdateCursorInsideWindow();
        frame.playing = IsWorldPlaying;
        if (frame.presentMode == 0)
        {
            if (!frame.headless && s_FramePendingPresent)
                PresentFrameNow();
            Run(steps.ResetFrameStats);
        }
    }

    // Loading, render bookkeeping, input and the callbacks queued for the main thread.
    void UpdateLoadingAndInput(Frame& frame)
    {
        PlayerLoopHooks& hooks = frame.hooks;
        PlayerLoopSteps& steps = frame.steps;
        Run(steps.UpdateAssetBundleWebStreams);
        Run(steps.UpdatePreloading);
        if (frame.rendering)
            Run(steps.BeginFrameVisibility);
        Run(steps.GarbageCollectTempRenderTextures, 15);
        Call(hooks.TextRenderingUpdate);
        Call(hooks.FrameStepHook);
        if (frame.playing)
            ProcessFrameInput();
        RunDelayedCalls(DelayedCallManager::kRunStartupFrame);
        if (TimeManager* time = GetTimeManagerPtr())
            if (std::fabs(time->GetTimeScale()) <= 1e-6f)
                Call(hooks.PhysicsUpdateWhilePaused);
        Run(steps.DeliverPlatformCallbacks);
        if (MainThreadCallbackQueue* callbacks = MainThreadCallbackQueue::Get())
            callbacks->ExecuteAll();
    }

    // The fixed-step simulation and the interpolation after it.
    void RunFixedSimulation(Frame& frame)
    {
        PlayerLoopHooks& hooks = frame.hooks;
        Call(hooks.DirectorAdvanceClocks);
        RunFixedSteps(hooks, frame.playing);
        if (frame.playing)
        {
            Call(hooks.PhysicsInterpolate);
            Call(hooks.Physics2DAfterFixedSteps);
        }
    }

    // GUI input, Update, coroutines, animation, networking and LateUpdate.
    void UpdateScriptsAndAnimation(Frame& frame)
    {
        PlayerLoopHooks& hooks = frame.hooks;
        PlayerLoopSteps& steps = frame.steps;
        frame.textFieldInputBefore = GetFrameTextFieldInput();
        Call(hooks.IMGUIProcessInput);
        if (frame.playing && FrameUsesOnMouseEvents())
            Run(steps.SendMouseEvents, 1);
        Call(hooks.PreUpdateHook);
        Call(hooks.TreeWindUpdate);
        {
            ScopedTicks ticks(s_Timings.behaviourUpdateTicks);
            GetBehaviourManager().Update();
            Call(hooks.DirectorUpdateStage2);
        }
        RunDelayedCalls(DelayedCallManager::kRunDynamicFrameRate);
        Call(hooks.PostCoroutineHook);
        if (frame.playing)
        {
            {
                ScopedTicks ticks(s_Timings.animationTicks);
                Call(hooks.DirectorUpdateStage3);
                Call(hooks.AnimationUpdate);
                Call(hooks.DirectorUpdateStage4);
            }
            NetworkUpdate(kNetworkManager);
            NetworkUpdate(kMasterServerInterface);
            Call(hooks.PostNetworkHook);
        }
        Call(hooks.ParticlesUpdate);
        {
            ScopedTicks ticks(s_Timings.behaviourUpdateTicks);
            GetLateBehaviourManager().Update();
            Call(hooks.PostLateUpdateHookA);
            Call(hooks.PostLateUpdateHookB);
            Call(hooks.DirectorUpdateStage5);
        }
        RunDelayedCalls(DelayedCallManager::kRunDynamicFrameRate);
    }

    // Audio, particles, renderers, skinning, native messages and updates, and the main-thread jobs.
    void UpdateAudioRenderersAndNativeWork(Frame& frame)
    {
        PlayerLoopHooks& hooks = frame.hooks;
        PlayerLoopSteps& steps = frame.steps;
        Call(hooks.FrameStepHook);
        Call(hooks.PreAudioHookA);
        Call(hooks.PreAudioHookB);
        if (IAudio* audio = GetIAudio())
            audio->Update();
        Call(hooks.PostAudioHook);
        if (frame.rendering && IsDeviceValid(steps))
            Call(hooks.PhysicsRenderUpdate);
        Call(hooks.ParticlesEndUpdate);
        Run(steps.UpdateProceduralMaterials);
        Run(steps.UpdateDirtyRenderers);
        Call(hooks.RealtimeGIUpdate);
        if (frame.worker != nullptr)
            frame.worker->Run();
        if (frame.rendering && IsDeviceValid(steps))
        {
            ScopedTicks ticks(s_Timings.skinningTicks);
            Run(steps.UpdateAllSkinnedMeshes);
        }
        GetNativeMessageQueue().Deliver();
        GetUpdateManager().Update();
        if (frame.worker != nullptr)
            frame.worker->Run();
        if (frame.rendering && IsDeviceValid(steps))
        {
            if (IAudio* audio = GetIAudio())
                audio->BroadcastEndOfFrame();
            Call(hooks.DirectorUpdateStage6);
        }
        Call(hooks.PreJobKickHook);
        ExecuteMainThreadJobs();
        Call(hooks.PostJobKickHook);
    }

    // The render step (or, headless, clearing the cameras), the end of the frame and presentation.
    void RenderFrame(Frame& frame)
    {
        if (!frame.rendering)
            return;
        PlayerLoopSteps& steps = frame.steps;
        ScopedTicks ticks(s_Timings.renderingTicks);
        if (frame.headless)
            Run(steps.ClearCameraIntermediateRenderers);
        else
            PlayerLoopRenderStep(false);
        PlayerLoopEndOfFrame();
        if (!frame.headless)
        {
            Run(steps.EndFrame);
            PresentIfDeferred(frame.presentMode);
        }
    }

    // Clean-up for the next frame: renderers, a requested resolution, input, GUI events, memory,
    // the frame index and, in present mode 1, the frame statistics.
    void FinishFrame(Frame& frame)
    {
        PlayerLoopSteps& steps = frame.steps;
        Run(steps.ClearIntermediateRenderers);
        if (ApplyFrameRequestedResolution())
        {
            s_FramePendingPresent = false;
            s_HasPresentedOnce = false;
        }
        StartNewFrameInput();
        Run(steps.ClearGUIEvents);
        Run(steps.ProcessQueuedMaterials);
        Run(steps.ProcessPendingShaderChanges);
        if (GetFrameTextFieldInput() && !frame.textFieldInputBefore)
            ResetFrameInputAxes();
        GetMemoryManager().FrameMaintenance(false);
        Run(steps.SendOneGameCenterReport);
        if (steps.AdvanceGlobalFrameIndex != nullptr)
        {
            const int frameIndex = steps.AdvanceGlobalFrameIndex();
            Run(steps.AdvanceGfxFrame, frameIndex);
        }
        if (frame.presentMode == 1)
            Run(steps.ResetFrameStats);
    }
}

void PlayerLoop(int flags, bool rendering, PlayerLoopFrameWorker* worker)
{
    // Refused before anything of the frame has run, so that a recursive call changes nothing.
    if (s_InsidePlayerLoop)
    {
        ErrorString(kRecursionMessage);
        return;
    }
    LoopGuard guard;

    Frame frame(worker, rendering, (flags & kPlayerLoopHeadless) != 0);
    StartFrame(frame);
    UpdateLoadingAndInput(frame);
    RunFixedSimulation(frame);
    UpdateScriptsAndAnimation(frame);
    UpdateAudioRenderersAndNativeWork(frame);
    RenderFrame(frame);
    FinishFrame(frame);
}
