#include <cmath>
#include <stdexcept>
#include "Runtime/Foundation/Messaging/MainThreadCallbackQueue.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/ObjectTestSupport.h"
#include "tests/Objects/PlayerLoop/PlayerLoopTestSupport.h"

namespace
{
    class PlayerLoopTest : public PlayerLoopFixture {};

    class RecordingWorker : public PlayerLoopFrameWorker
    {
    public:
        void Run() override { LoopEvents().push_back("Worker"); }
    };

    void RecordDelayed(Object*, void* userData) { LoopEvents().push_back(static_cast<const char*>(userData)); }

    bool RecordNativeMessage(GameObject& gameObject, const char* method, const NativeMessageArgument& argument)
    {
        LoopEvents().push_back(std::string("NativeMessage:") + gameObject.GetName() + "." + method + "(" +
                               (argument.text.Chars() ? argument.text.Chars() : "") + ")");
        return true;
    }

    void ThrowingHook() { throw std::runtime_error("raised toward a script"); }
}

// One frame of a playing world with one fixed step, one active display and a valid device: every
// hook and engine step is recorded, and the frame must run them in exactly this order.
TEST_F(PlayerLoopTest, OneFrameRunsEveryStepInOrder)
{
    RecordEverything();
    StepAnswer(kPlayerLoopStep_QueryFrameStatsMode) = 1;
    StepAnswer(kPlayerLoopStep_IsGfxDeviceValid) = 1;
    StepAnswer(kPlayerLoopStep_GetDisplayCount) = 1;
    StepAnswer(kPlayerLoopStep_IsDisplayActive) = 1;
    StepAnswer(kPlayerLoopStep_AdvanceGlobalFrameIndex) = 7;

    GameObject& target = NewTestGameObject("LoopTarget");
    LoopProbe probe("a");
    LoopProbe native("n", true);
    static const char* const kDelayed[] = {"Delayed:4", "Delayed:1", "Delayed:2", "Delayed:32"};
    static const int kModes[] = {DelayedCallManager::kRunStartupFrame, DelayedCallManager::kRunFixedFrameRate,
                                 DelayedCallManager::kRunDynamicFrameRate, DelayedCallManager::kEndOfFrame};
    for (int i = 0; i < 4; ++i)
        calls->CallDelayed(&RecordDelayed, target.GetInstanceID(), const_cast<char*>(kDelayed[i]), nullptr, kModes[i]);
    ASSERT_TRUE(PostMainThreadCallback([] { LoopEvents().push_back("MainThreadCallback"); }));
    SetNativeMessageReceiver(&RecordNativeMessage);
    SendMessageFromNative("LoopTarget", "OnNative", "hello");

    RecordingWorker worker;
    PlayerLoop(0, true, &worker);
    SetNativeMessageReceiver(nullptr);

    const std::vector<std::string> expected = {
        "GetVSyncCount", "ApplyAsyncUploadLimits", "FrameStartHookA", "FrameStartHookB", "LoopEnteredHook",
        "QueryFrameStatsMode", "CloudServicesFrameStart", "FrameStartHookC", "ExecuteBackgroundMainThreadJobs",
        "UpdateAssetBundleWebStreams", "UpdatePreloading", "BeginFrameVisibility", "GarbageCollectTempRenderTextures:15",
        "TextRenderingUpdate", "FrameStepHook", "Delayed:4", "DeliverPlatformCallbacks", "MainThreadCallback",
        "DirectorAdvanceClocks",
        // the one fixed step
        "DirectorAdvanceFixedClocks", "PhysicsFirstFixedStep", "FixedUpdate:a", "DirectorUpdateStage0", "AnimationUpdate",
        "FixedStepHook", "PhysicsFixedUpdate", "Physics2DFixedUpdate", "DirectorUpdateStage1", "Delayed:1",
        "PhysicsInterpolate", "Physics2DAfterFixedSteps", "IMGUIProcessInput", "PreUpdateHook", "TreeWindUpdate",
        "Update:a", "DirectorUpdateStage2", "Delayed:2", "PostCoroutineHook",
        "DirectorUpdateStage3", "AnimationUpdate", "DirectorUpdateStage4", "PostNetworkHook", "ParticlesUpdate",
        "LateUpdate:a", "PostLateUpdateHookA", "PostLateUpdateHookB", "DirectorUpdateStage5",
        "FrameStepHook", "PreAudioHookA", "PreAudioHookB", "PostAudioHook", "IsGfxDeviceValid", "PhysicsRenderUpdate",
        "ParticlesEndUpdate", "UpdateProceduralMaterials", "UpdateDirtyRenderers", "RealtimeGIUpdate", "Worker",
        "IsGfxDeviceValid", "UpdateAllSkinnedMeshes", "NativeMessage:LoopTarget.OnNative(hello)", "NativeUpdate:n",
        "Worker", "IsGfxDeviceValid", "DirectorUpdateStage6", "PreJobKickHook", "PostJobKickHook",
        // the render step
        "IsGfxDeviceValid", "RenderOffscreenCameras", "ActivateBackBuffer", "IsInsideFrame", "BeginFrame",
        "GetDisplayCount", "IsDisplayActive:0", "SetActiveDisplay:0", "RenderCameras:0", "DisplayCamerasRenderedHook:0",
        "GetSRGBWrite", "SetSRGBWrite:0", "IMGUIRenderDisplay:0", "SetSRGBWrite:0", "EndGeometryJobFrame",
        "ActivateBackBuffer",
        // end of frame and presentation
        "Delayed:32", "EndOfFrameHook", "EndFrame", "PresentNotification:1", "SetFlipProjectionY:0",
        "PresentFrameWithStats", "PresentNotification:0", "ClearIntermediateRenderers", "ClearGUIEvents",
        "ProcessQueuedMaterials", "ProcessPendingShaderChanges", "SendOneGameCenterReport", "AdvanceGlobalFrameIndex", "AdvanceGfxFrame:7",
        "ResetFrameStats"};
    EXPECT_EQ(LoopEvents(), expected);
    EXPECT_EQ(Count("AnimationUpdateSpare"), 0);
    EXPECT_FALSE(IsInsidePlayerLoop());
    DestroyTestGameObject(target);
}

// With nothing installed the frame still runs the object layer's own work.
TEST_F(PlayerLoopTest, EmptyHooksAndStepsAreSkipped)
{
    LoopProbe probe("a");
    Loop(0.0);
    Loop(0.0);
    EXPECT_EQ(time->GetFrameCount(), 2u);
    const std::vector<std::string> expected = {"FixedUpdate:a", "Update:a", "LateUpdate:a",
                                               "FixedUpdate:a", "Update:a", "LateUpdate:a"};
    EXPECT_EQ(LoopEvents(), expected);
    EXPECT_FALSE(IsFramePendingPresent());
}

// The number of fixed steps per frame follows the clock: none, one, several, and at most what the
// maximum allowed timestep grants after a stall; the timing record holds the count.
TEST_F(PlayerLoopTest, FixedStepsFollowTheClock)
{
    LoopProbe probe("a");
    struct Case { double seconds; int minSteps; int maxSteps; };
    const Case cases[] = {
        {0.0, 1, 1},    // the reset frame runs one step at time 0
        {0.5, 1, 1},    // the first real frame is a nominal 0.02
        {0.0, 0, 0},    // no time passed
        {0.05, 2, 2},   // 0.02 -> 0.07: steps at 0.04 and 0.06
        {0.015, 1, 1},  // 0.07 -> 0.085: the step at 0.08
        {2.0, 16, 17},  // a stall is capped at the maximum timestep of 1/3 s
    };
    for (const Case& c : cases)
    {
        LoopEvents().clear();
        Loop(c.seconds, 0, false);
        const int steps = Count("FixedUpdate:a");
        EXPECT_GE(steps, c.minSteps) << c.seconds;
        EXPECT_LE(steps, c.maxSteps) << c.seconds;
        EXPECT_EQ(GetPlayerLoopTimings().fixedStepCount, uint32_t(steps));
        EXPECT_EQ(Count("Update:a"), 1);
    }
}

// A world that is not playing consumes the granted steps without running fixed work, input,
// animation or interpolation.
TEST_F(PlayerLoopTest, NotPlayingCountsFixedStepsButRunsNone)
{
    RecordEverything();
    LoopProbe probe("a");
    IsWorldPlaying = false;
    Loop(0.0, 0, false);
    Loop(0.5, 0, false);
    Loop(0.05, 0, false);
    EXPECT_EQ(GetPlayerLoopTimings().fixedStepCount, 2u);
    EXPECT_EQ(Count("FixedUpdate:a"), 0);
    EXPECT_EQ(Count("DirectorAdvanceFixedClocks"), 0);
    EXPECT_EQ(Count("AnimationUpdate"), 0);
    EXPECT_EQ(Count("PhysicsInterpolate"), 0);
    EXPECT_EQ(Count("Update:a"), 3);
    // The fixed clock caught up all the same.
    EXPECT_NEAR(time->GetFixedTime(), 0.06, 1e-6);
}

// A resumed player advances by a nominal step however long it was paused; a frozen time scale runs
// the physics pause hook every frame.
TEST_F(PlayerLoopTest, PauseAndTimeScaleEffects)
{
    RecordEverything();
    LoopProbe probe("a");
    Loop(0.0, 0, false);
    Loop(0.02, 0, false);
    Loop(0.02, 0, false);
    const double before = time->GetCurTime();
    time->SetPause(true);
    LoopEvents().clear();
    Loop(120.0, 0, false);
    EXPECT_NEAR(time->GetCurTime() - before, 0.02, 1e-6);
    EXPECT_EQ(Count("FixedUpdate:a"), 1);

    struct Case { float scale; int pausedHookCalls; };
    const Case cases[] = {{0.0f, 1}, {1e-6f, 1}, {2e-6f, 0}, {1.0f, 0}};
    for (const Case& c : cases)
    {
        time->SetTimeScale(c.scale);
        LoopEvents().clear();
        Loop(0.02, 0, false);
        EXPECT_EQ(Count("PhysicsUpdateWhilePaused"), c.pausedHookCalls) << c.scale;
    }
}

// A hook that calls the loop again is refused with the error before anything of the inner frame
// runs: the clock, the start hooks and the behaviours see one frame only.
TEST_F(PlayerLoopTest, RecursiveCallIsRefusedAndChangesNothing)
{
    RecordEverything();
    LoopProbe probe("a");
    Loop(0.0);
    LoopEvents().clear();
    const uint32_t framesBefore = time->GetFrameCount();
    GetPlayerLoopHooks().PreUpdateHook = [] { PlayerLoop(0, true, nullptr); };
    LogCapture log;
    Loop(0.5);
    EXPECT_EQ(log.Count("the PlayerLoop internal function has been called recursively"), 1);
    EXPECT_EQ(time->GetFrameCount(), framesBefore + 1);
    EXPECT_EQ(Count("GetVSyncCount"), 1);
    EXPECT_EQ(Count("ApplyAsyncUploadLimits"), 1);
    EXPECT_EQ(Count("FrameStartHookA"), 1);
    EXPECT_EQ(Count("FrameStartHookB"), 1);
    EXPECT_EQ(Count("LoopEnteredHook"), 1);
    EXPECT_EQ(Count("Update:a"), 1);
    // The outer frame went on to its end.
    EXPECT_EQ(Count("LateUpdate:a"), 1);
    EXPECT_EQ(Count("ResetFrameStats"), 1);
    EXPECT_FALSE(IsInsidePlayerLoop());
}

// An exception passing through the frame clears the guard, so the next frame runs.
TEST_F(PlayerLoopTest, ExceptionThroughTheFrameClearsTheGuard)
{
    LoopProbe probe("a");
    GetPlayerLoopHooks().TreeWindUpdate = &ThrowingHook;
    EXPECT_THROW(Loop(0.0), std::runtime_error);
    EXPECT_FALSE(IsInsidePlayerLoop());
    GetPlayerLoopHooks().TreeWindUpdate = nullptr;
    LoopEvents().clear();
    Loop(0.02);
    EXPECT_EQ(Count("Update:a"), 1);
}

// The native probe and the script probe see their passes in order across frames.
TEST_F(PlayerLoopTest, BehavioursSeeFixedUpdateLateUpdateInOrderAcrossFrames)
{
    LoopProbe first("first");
    LoopProbe native("n", true);
    Loop(0.0);
    LoopProbe second("second"); // joins the next pass
    Loop(0.5);
    Loop(0.05);
    const std::vector<std::string> expected = {
        "FixedUpdate:first", "Update:first", "LateUpdate:first", "NativeUpdate:n",
        "FixedUpdate:first", "FixedUpdate:second", "Update:first", "Update:second", "LateUpdate:first",
        "LateUpdate:second", "NativeUpdate:n",
        "FixedUpdate:first", "FixedUpdate:second", "FixedUpdate:first", "FixedUpdate:second", "Update:first",
        "Update:second", "LateUpdate:first", "LateUpdate:second", "NativeUpdate:n"};
    EXPECT_EQ(LoopEvents(), expected);
}

TEST(PlayerLoopFrameRate, TargetFrameRateRule)
{
    struct Case { int vSyncCount; float refresh; int32_t target; float expected; };
    const Case cases[] = {
        {1, 60.0f, -1, 60.0f}, {2, 60.0f, -1, 30.0f}, {2, 0.0f, -1, 30.0f}, {3, -5.0f, 200, 20.0f},
        {0, 60.0f, -1, 1000.0f}, {0, 60.0f, 0, 1000.0f}, {0, 60.0f, 5000, 1000.0f}, {0, 60.0f, 45, 45.0f},
        {0, 60.0f, 1000, 1000.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ComputeTargetFrameRate(c.vSyncCount, c.refresh, c.target), c.expected)
            << c.vSyncCount << " " << c.refresh << " " << c.target;
}

// The vsync frame rate reaches the time manager: truncated with a vsync count, 0 without.
TEST_F(PlayerLoopTest, FrameTimeStoresTheVSyncFrameRate)
{
    GetPlayerLoopSteps().GetVSyncCount = [] { return 2; };
    Loop(0.0, 0, false);
    EXPECT_EQ(time->GetVSyncFrameRate(), 30);
    GetPlayerLoopSteps().GetVSyncCount = nullptr;
    Loop(0.02, 0, false);
    EXPECT_EQ(time->GetVSyncFrameRate(), 0);
}

// Present mode 0 presents the very first frame at its end and every later frame at the start of
// the next one; mode 1 presents each frame at its end. Presenting zeroes the timings.
TEST_F(PlayerLoopTest, PresentModes)
{
    RecordEverything();
    StepAnswer(kPlayerLoopStep_IsGfxDeviceValid) = 1;
    StepAnswer(kPlayerLoopStep_GetDisplayCount) = 1;
    StepAnswer(kPlayerLoopStep_IsDisplayActive) = 1;

    StepAnswer(kPlayerLoopStep_QueryFrameStatsMode) = 0;
    Loop(0.0);
    EXPECT_EQ(Count("PresentFrameWithStats"), 1);
    EXPECT_TRUE(HasPresentedOnce());
    EXPECT_FALSE(IsFramePendingPresent());
    LoopEvents().clear();
    Loop(0.02);
    EXPECT_EQ(Count("PresentFrameWithStats"), 0);
    EXPECT_TRUE(IsFramePendingPresent());
    LoopEvents().clear();
    Loop(0.02);
    // The previous frame, presented before this frame's loading work.
    EXPECT_EQ(Count("PresentFrameWithStats"), 1);
    EXPECT_LT(IndexOf("PresentFrameWithStats"), IndexOf("UpdatePreloading"));
    EXPECT_LT(IndexOf("ResetFrameStats"), IndexOf("UpdatePreloading"));

    StepAnswer(kPlayerLoopStep_QueryFrameStatsMode) = 1;
    LoopEvents().clear();
    Loop(0.02);
    EXPECT_EQ(Count("PresentFrameWithStats"), 1);
    EXPECT_GT(IndexOf("PresentFrameWithStats"), IndexOf("EndFrame"));
    EXPECT_FALSE(IsFramePendingPresent());
    // The frame's fixed step was counted, then presenting zeroed the record.
    EXPECT_EQ(GetPlayerLoopTimings().fixedStepCount, 0u);
}

#if VEXEL_ASSERTIONS
// Presenting with no rendered frame pending would show a stale back buffer: it stops instead.
TEST_F(PlayerLoopTest, PresentWithoutAPendingFrameStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_FALSE(IsFramePendingPresent());
    EXPECT_DEATH(PresentFrameNow(), "Assertion failed: s_FramePendingPresent");
}
#endif

// A lost device that cannot be recovered skips rendering with a log line, presents nothing, and
// the rest of the frame still runs; a device that recovers renders.
TEST_F(PlayerLoopTest, LostDeviceSkipsRenderingOnly)
{
    RecordEverything();
    StepAnswer(kPlayerLoopStep_QueryFrameStatsMode) = 1;
    LoopProbe probe("a");
    LogCapture log;
    Loop(0.0);
    EXPECT_EQ(log.Count("Skipped rendering frame because GfxDevice is in invalid state (device lost)"), 1);
    EXPECT_EQ(Count("RenderCameras:0"), 0);
    EXPECT_EQ(Count("UpdateAllSkinnedMeshes"), 0);
    EXPECT_EQ(Count("PresentFrameWithStats"), 0);
    EXPECT_EQ(Count("EndOfFrameHook"), 1);
    EXPECT_EQ(Count("LateUpdate:a"), 1);

    static int s_Attempts = 0;
    s_Attempts = 0;
    GetPlayerLoopSteps().IsGfxDeviceValid = [] { return s_Attempts > 0; };
    GetPlayerLoopSteps().HandleInvalidGfxDevice = [] { ++s_Attempts; return true; };
    StepAnswer(kPlayerLoopStep_GetDisplayCount) = 1;
    StepAnswer(kPlayerLoopStep_IsDisplayActive) = 1;
    LoopEvents().clear();
    Loop(0.02);
    EXPECT_EQ(s_Attempts, 1);
    EXPECT_EQ(Count("RenderCameras:0"), 1);
    EXPECT_EQ(Count("PresentFrameWithStats"), 1);
}

// Inactive displays are skipped with their GUI; a headless frame clears cameras instead of
// drawing and presents nothing.
TEST_F(PlayerLoopTest, DisplaysAndHeadlessFrames)
{
    RecordEverything();
    StepAnswer(kPlayerLoopStep_QueryFrameStatsMode) = 1;
    StepAnswer(kPlayerLoopStep_IsGfxDeviceValid) = 1;
    StepAnswer(kPlayerLoopStep_GetDisplayCount) = 3;
    GetPlayerLoopSteps().IsDisplayActive = [](int display) { return display != 1; };
    Loop(0.0);
    EXPECT_EQ(Count("RenderCameras:0"), 1);
    EXPECT_EQ(Count("RenderCameras:1"), 0);
    EXPECT_EQ(Count("IMGUIRenderDisplay:1"), 0);
    EXPECT_EQ(Count("DisplayCamerasRenderedHook:1"), 0);
    EXPECT_EQ(Count("RenderCameras:2"), 1);
    EXPECT_EQ(Count("IMGUIRenderDisplay:2"), 1);

    LoopEvents().clear();
    Loop(0.02, kPlayerLoopHeadless);
    EXPECT_EQ(Count("ClearCameraIntermediateRenderers"), 1);
    EXPECT_EQ(Count("RenderCameras:0"), 0);
    EXPECT_EQ(Count("EndFrame"), 0);
    EXPECT_EQ(Count("PresentFrameWithStats"), 0);
    EXPECT_EQ(Count("EndOfFrameHook"), 1);

    // Without rendering nothing of the render step, the end-of-frame pass or skinning runs.
    LoopEvents().clear();
    Loop(0.02, 0, false);
    EXPECT_EQ(Count("BeginFrameVisibility"), 0);
    EXPECT_EQ(Count("EndOfFrameHook"), 0);
    EXPECT_EQ(Count("UpdateAllSkinnedMeshes"), 0);
    EXPECT_EQ(Count("ClearIntermediateRenderers"), 1);
}

// The sRGB write state around the GUI is restored to what it was.
TEST_F(PlayerLoopTest, DisplayGUIRestoresSRGBWrite)
{
    static bool s_SRGB = true;
    s_SRGB = true;
    static bool s_SeenInGUI = true;
    GetPlayerLoopSteps().GetSRGBWrite = [] { return s_SRGB; };
    GetPlayerLoopSteps().SetSRGBWrite = [](bool enabled) { s_SRGB = enabled; };
    GetPlayerLoopHooks().IMGUIRenderDisplay = [](int) { s_SeenInGUI = s_SRGB; };
    RenderDisplayGUI(0);
    EXPECT_FALSE(s_SeenInGUI);
    EXPECT_TRUE(s_SRGB);
}
