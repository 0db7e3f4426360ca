// The shell's version flags, the frame-interval rule, the screen manager and its entries, and the
// presence of every entry point of the boundary in both directions.
#include <gtest/gtest.h>
#include <climits>
#include "Classes/CrashReporting.h"
#include "Classes/DeviceSettings.h"
#include "Classes/ProcessEntry.h"
#include "Classes/VexelAppController.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Runtime/Objects/Misc/TargetFrameRate.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"
#include "Runtime/Platform/iOS/SystemInfoIOS.h"

TEST(ShellState, VersionFlagsCompareNumerically)
{
    struct Case
    {
        const char* version;
        bool flags[6];  // 7.0, 8.0, 8.1, 8.2, 9.0, 9.1
    };
    const Case cases[] = {
        {"8.1.3", {true, true, true, false, false, false}},
        {"9.0", {true, true, true, true, true, false}},
        {"10.2", {true, true, true, true, true, true}},
        {"6.1", {false, false, false, false, false, false}},
        {"8", {true, true, false, false, false, false}},
        {"", {false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SetShellVersionFlags(c.version);
        const bool got[6] = {gShellState.osAtLeast70, gShellState.osAtLeast80, gShellState.osAtLeast81,
                             gShellState.osAtLeast82, gShellState.osAtLeast90, gShellState.osAtLeast91};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.flags[i], got[i]) << c.version << " flag " << i;
    }
    SetShellVersionFlags(nullptr);
    EXPECT_FALSE(gShellState.osAtLeast70);
}

TEST(ShellState, InitializeReadsTheProfileVersion)
{
    const DeviceProfile saved = GetDeviceProfile();
    DeviceProfile profile = saved;
    profile.systemVersion = "9.0";
    SetDeviceProfile(profile);
    ShellInitialize();
    EXPECT_TRUE(gShellState.osAtLeast90);
    EXPECT_FALSE(gShellState.osAtLeast91);
    SetDeviceProfile(saved);
}

TEST(ShellProcessEntry, SystemLogHookWritesTheTextAndLetsStandardOutputPrint)
{
    SystemLogClear();
    auto call = [](const char* format, ...) {
        va_list args;
        va_start(args, format);
        const int result = ShellSystemLogPrintHook(5, format, args);
        va_end(args);
        return result;
    };
    EXPECT_EQ(1, call("frame %d\n", 7));
    const std::vector<SystemLogEntry> entries = SystemLogCopyEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ("frame 7\n", entries.back().text);
}

TEST(FrameDriver, FrameIntervalFollowsTheTargetRate)
{
    VexelAppController controller;
    controller.CreateDisplayLink();
    struct Case
    {
        int rate;
        int interval;
    };
    // A rate that a script sets later is used as it is: 0 and -1 give interval 1.
    const Case cases[] = {{60, 1}, {45, 1}, {30, 2}, {25, 2}, {20, 3}, {120, 1}, {0, 1}, {-1, 1}, {1, 60}};
    for (const Case& c : cases)
    {
        controller.CallbackFramerateChange(c.rate);
        EXPECT_EQ(c.interval, controller.GetDisplayLink()->FrameInterval()) << c.rate;
    }
}

TEST(FrameDriver, InputIsAcceptedAfterFramesOnlyAtIntervalOneWithSeveralProcessors)
{
    const DeviceProfile saved = GetDeviceProfile();
    VexelAppController controller;
    for (int processors : {1, 2})
    {
        DeviceProfile profile = saved;
        profile.processorCount = processors;
        SetDeviceProfile(profile);
        ShellDeviceSettingsResetForTests();
        controller.CallbackFramerateChange(60);
        EXPECT_EQ(processors > 1, ShellAcceptsInputAfterFrame()) << processors;
        controller.CallbackFramerateChange(30);
        EXPECT_FALSE(ShellAcceptsInputAfterFrame());
    }
    SetDeviceProfile(saved);
    ShellDeviceSettingsResetForTests();
}

TEST(FrameDriver, StartRateClampsToOneToSixty)
{
    // Without loaded settings the engine's target is the default -1, which counts as 30.
    const int32_t previous = GetTargetFrameRate();
    EXPECT_EQ(-1, previous);
    EXPECT_EQ(30, EngineGetTargetFrameRate());
    // Below 1 counts as 30, above 60 as 60; each end of the range stays itself.
    const struct
    {
        int32_t target;
        int expected;
    } cases[] = {
        {INT32_MIN, 30}, {-1, 30}, {0, 30}, {1, 1}, {2, 2}, {30, 30}, {59, 59}, {60, 60}, {61, 60}, {120, 60}, {INT32_MAX, 60},
    };
    for (const auto& c : cases)
    {
        SetTargetFrameRate(c.target);
        EXPECT_EQ(c.expected, EngineGetTargetFrameRate()) << "target " << c.target;
    }
    SetTargetFrameRate(previous);
}

class ScreenIPhone : public ::testing::Test
{
protected:
    void SetUp() override { ResetScreenStateIPhone(); }
    void TearDown() override { ResetScreenStateIPhone(); }
    ScreenManagerIPhone m_Screen;
};

TEST_F(ScreenIPhone, SurfaceReportsCorrectTheOrientationBySize)
{
    struct Case
    {
        int width, height, reported, expected;
    };
    const Case cases[] = {
        {2048, 1536, 1, 3}, {2048, 1536, 2, 4}, {1536, 2048, 4, 1}, {1536, 2048, 3, 2}, {1536, 2048, 1, 1}, {2048, 1536, 3, 3},
    };
    for (const Case& c : cases)
    {
        ResetScreenStateIPhone();
        EXPECT_EQ(c.expected, EngineUpdateSurfaceSize(c.width, c.height, c.reported)) << c.width << "x" << c.height << " " << c.reported;
        EXPECT_EQ(c.expected, m_Screen.GetScreenOrientation());
        EXPECT_EQ(c.width, m_Screen.GetWidth());
        EXPECT_EQ(c.height, m_Screen.GetHeight());
    }
}

TEST_F(ScreenIPhone, OrientationZeroOnlyRecordsTheSurface)
{
    EXPECT_EQ(0, EngineUpdateSurfaceSize(640, 960, 0));
    EXPECT_EQ(640, GetScreenStateIPhone().surfaceWidth);
    EXPECT_EQ(0, m_Screen.GetWidth());
    EXPECT_EQ(0, GetScreenStateIPhone().requestedOrientation);
}

TEST_F(ScreenIPhone, RequestedResolutionFollowsTheOrientation)
{
    m_Screen.RequestOrientation(1);
    m_Screen.RequestResolution(1024, 768, 1, 60);
    int width = 0, height = 0;
    EngineGetRequestedResolution(&width, &height);
    EXPECT_EQ(768, width);
    EXPECT_EQ(1024, height);
    // The surface then reports landscape: the request turns wide and becomes the screen size.
    EXPECT_EQ(3, EngineUpdateSurfaceSize(2048, 1536, 3));
    EXPECT_EQ(1024, m_Screen.GetWidth());
    EXPECT_EQ(768, m_Screen.GetHeight());
    const ScreenResolution current = m_Screen.GetCurrentResolution();
    EXPECT_EQ(1024, current.width);
    EXPECT_EQ(60, current.refreshRate);
}

TEST_F(ScreenIPhone, AutoRotationKeepsTheRequestAndFollowsTheView)
{
    m_Screen.RequestOrientation(5);
    EngineUpdateSurfaceSize(2048, 1536, 3);
    EXPECT_TRUE(EngineIsAutorotating());
    EXPECT_EQ(5, GetScreenStateIPhone().requestedOrientation);
    EXPECT_EQ(3, EngineGetRequestedOrientation());
    // A fixed request is replaced by the orientation the view reports.
    m_Screen.RequestOrientation(1);
    EngineUpdateSurfaceSize(1536, 2048, 1);
    EXPECT_FALSE(EngineIsAutorotating());
    EXPECT_EQ(1, EngineGetRequestedOrientation());
}

TEST_F(ScreenIPhone, SleepTimeoutMapsOntoTheIdleTimer)
{
    m_Screen.SetSleepTimeout(-1);
    EXPECT_EQ(-1, m_Screen.GetSleepTimeout());
    m_Screen.SetSleepTimeout(-2);
    EXPECT_EQ(15, m_Screen.GetSleepTimeout());
    m_Screen.SetSleepTimeout(0);
    EXPECT_EQ(15, m_Screen.GetSleepTimeout());
}

TEST_F(ScreenIPhone, SetScreenOrientationChangesNothing)
{
    EngineUpdateSurfaceSize(640, 960, 1);
    m_Screen.SetScreenOrientation(3);
    EXPECT_EQ(1, m_Screen.GetScreenOrientation());
    EXPECT_TRUE(m_Screen.SetResolutionImmediate(1, 1, true, 60));
}

TEST(SystemInfoIOS, QueriesComeFromTheDeviceProfile)
{
    const DeviceProfile saved = GetDeviceProfile();
    DeviceProfile profile = saved;
    profile.systemName = "iOS";
    profile.systemVersion = "9.3";
    profile.model = "iPhone8,1";
    profile.memoryBytes = uint64_t(2048) * 1048576u;
    SetDeviceProfile(profile);
    ShellDeviceSettingsResetForTests();
    ResetSystemInfoForTests();
    EXPECT_EQ("iOS 9.3", std::string(GetOperatingSystemString().c_str()));
    EXPECT_EQ("arm64", std::string(GetProcessorTypeString().c_str()));
    EXPECT_EQ(2048, GetPhysicalMemoryMB());
    EXPECT_EQ(0, GetProcessorFrequencyMHz());
    // The architecture is the system's, not derived from the model; memory falls back to the
    // virtual-memory statistics, then to 0.
    const struct
    {
        const char* model;
        const char* architecture;
        uint64_t memoryBytes;
        uint64_t vmPageSize;
        const char* processor;
        int memoryMB;
    } cases[] = {
        {"iPad5,3", "arm64", 1ull << 30, 16384, "arm64", 1024},
        {"x86_64", "x86_64", 0, 4096, "x86_64", 512},
        {"iPhone8,1", "", 0, 0, "UNKNOWN", 0},
    };
    for (const auto& c : cases)
    {
        profile.model = c.model;
        profile.architecture = c.architecture;
        profile.memoryBytes = c.memoryBytes;
        profile.vmPageSize = c.vmPageSize;
        profile.vmFreePages = 65536;
        profile.vmActivePages = profile.vmInactivePages = profile.vmWiredPages = 21845;
        profile.vmFreePages += 1;  // 131072 pages in all
        SetDeviceProfile(profile);
        ResetSystemInfoForTests();
        EXPECT_EQ(c.processor, std::string(GetProcessorTypeString().c_str())) << c.model;
        EXPECT_EQ(c.memoryMB, GetPhysicalMemoryMB()) << c.model;
    }
    EXPECT_TRUE(IsMainDisplayIndex(0));
    EXPECT_FALSE(IsMainDisplayIndex(1));
    uint8_t digest[16] = {};
    ASSERT_TRUE(ComputeMD5("abc", 3, digest));
    EXPECT_EQ(0x90, digest[0]);
    EXPECT_EQ(0x72, digest[15]);
    SetDeviceProfile(saved);
    ShellDeviceSettingsResetForTests();
    ResetSystemInfoForTests();
}

// Every function of the boundary exists in this build, in both directions: taking each address
// makes the link fail when one is missing.
TEST(EntryPoints, EveryEngineAndShellFunctionLinks)
{
    const void* const engine[] = {
        (void*)&EngineParseCommandLine, (void*)static_cast<void (*)(ShellConsolePrintHookFunction)>(&SetShellConsolePrintHook),
        (void*)&EngineInitNoGraphics, (void*)&EngineInitGraphics, (void*)&EngineLoadFirstScene, (void*)&EngineCleanup,
        (void*)&EngineSetFocus, (void*)&EngineSetPaused, (void*)&EngineIsPaused, (void*)&EngineWillResignActive,
        (void*)&EngineDidBecomeActive, (void*)&EngineGetBackgroundBehavior, (void*)&EnginePlayerLoopStep, (void*)&EngineUpdateInput,
        (void*)&EngineGetRenderingAPIs, (void*)&EngineGetTargetFrameRate, (void*)&EngineGetSurfaceCreationSetting,
        (void*)&EngineGetQualityAntiAliasing, (void*)&EngineIsLinearColorSpace, (void*)&EngineUseAnimatedAutorotation,
        (void*)&EngineGetAccelerometerFrequency, (void*)&EngineGLESHasExtension, (void*)&EngineGLESBindFramebuffer,
        (void*)&EngineGetMainGLContext, (void*)&EngineBeginFrame, (void*)&EngineEndFrame, (void*)&EngineRegisterGLESSurface,
        (void*)&EngineGLESRegisterFramebuffer, (void*)&EngineRegisterMetalSurface, (void*)&EngineRegisterMetalDepthSurface,
        (void*)&EngineSetMetalSurfaceTexture, (void*)&EngineCreateRenderSurface, (void*)&EngineDestroyRenderSurface,
        (void*)&EngineOnRenderSurfaceDestroyed, (void*)&EnginePreparePresent, (void*)&EngineMetalPreparePresent,
        (void*)&EngineIsScreenshotPending, (void*)&EngineCaptureScreenshot, (void*)&EngineUpdateDisplayList,
        (void*)&EngineUpdateKeyboard, (void*)&EngineGetRequestedResolution, (void*)&EngineIsOrientationEnabled,
        (void*)&EngineGetRequestedOrientation, (void*)&EngineIsAutorotating, (void*)&EngineUpdateSurfaceSize,
        (void*)&EngineResizeRenderSurfaces, (void*)&EngineBeforeOrientationChange, (void*)&EngineTouchesBegan,
        (void*)&EngineTouchesMoved, (void*)&EngineTouchesEnded, (void*)&EngineTouchesCancelled, (void*)&EngineSetViewTouchMode,
        (void*)&EngineClearViewTouchMode, (void*)&EngineQueueAcceleration, (void*)&EngineSetRawRotationRate,
        (void*)&EngineSetRotationRate, (void*)&EngineSetGravity, (void*)&EngineSetUserAcceleration, (void*)&EngineSetAttitude,
        (void*)&EngineSetJoystickAxis, (void*)&EngineSetJoystickButton, (void*)&EngineKeyCodeFromName, (void*)&EngineLocationUpdated,
        (void*)&EngineHeadingUpdated, (void*)&EngineGetLaunchScreenName, (void*)&EngineCameraCaptureFrame,
        (void*)&EngineDidReceiveLocalNotification, (void*)&EngineDidReceiveRemoteNotification,
        (void*)&EngineDidRegisterForRemoteNotifications, (void*)&EngineDidFailToRegisterForRemoteNotifications,
        (void*)&EngineAdBannerLoaded, (void*)&EngineAdBannerFailed, (void*)&EngineAdBannerActionFinished,
        (void*)&EngineInterstitialLoaded, (void*)&EngineInterstitialActionBegan, (void*)&EngineWWWOnStatus,
        (void*)&EngineWWWOnResponseHeaders, (void*)&EngineWWWOnData, (void*)&EngineWWWOnDone, (void*)&EngineWWWOnUploadProgress,
        (void*)&EngineCrashReporterInit, (void*)&EngineCrashReporterAddCallback, (void*)&SendMessageFromNative,
        (void*)&GetSelectedRenderingAPI, (void*)&GetProcessorCount, (void*)&GetDeviceModel, (void*)&GetDeviceUniqueIdentifier,
        (void*)&GetSystemName, (void*)&GetSystemVersion, (void*)&GetOperatingSystemString, (void*)&GetDocumentsFolder,
        (void*)&GetSystemLanguage, (void*)&RequestAdvertisingIdentifier,
    };
    const void* const shell[] = {
        (void*)&ShellNotifyGfxInited, (void*)&ShellNotifyPresent, (void*)&ShellNotifyFramerateChange, (void*)&ShellInitRendering,
        (void*)&VexelSelectedRenderingAPI, (void*)&ShellGetGLContext, (void*)&ShellGetMetalBundle, (void*)&ShellGetMetalDevice,
        (void*)&ShellGetMetalCommandQueue, (void*)&ShellGetMainDisplayColorSurface, (void*)&ShellGetMainDisplayDepthSurface,
        (void*)&ShellQuitApplication, (void*)&ShellGetRootViewController, (void*)&ShellGetMainView, (void*)&ShellGetContentOrientation,
        (void*)&ShellAttemptRotationToDeviceOrientation, (void*)&ShellStartMotionSensors, (void*)&ShellProcessMotionInput,
        (void*)&ShellProcessJoystickInput, (void*)&ShellGetJoystickCount, (void*)&ShellGetJoystickName,
        (void*)&ShellMakeGLContextCurrent, (void*)&ShellGetCurrentGLContext, (void*)&ShellGetMainScreenGLContext,
        (void*)&ShellGetMainDisplayGLContext, (void*)&ShellStartFrameRendering, (void*)&ShellGetDisplayCount,
        (void*)&ShellIsDisplayAvailable, (void*)&ShellGetDisplayRenderingSize, (void*)&ShellKeyboardSetParams,
        (void*)&ShellKeyboardShow, (void*)&ShellKeyboardHide, (void*)&ShellKeyboardSetText, (void*)&ShellKeyboardGetText,
        (void*)&ShellKeyboardIsActive, (void*)&ShellKeyboardIsDone, (void*)&ShellKeyboardWasCanceled,
        (void*)&ShellKeyboardSetInputHidden, (void*)&ShellWWWCreateRequest, (void*)&ShellWWWStartRequest, (void*)&ShellWWWIsDone,
        (void*)&ShellWWWWaitForCompletion, (void*)&ShellWWWAbort, (void*)&ShellWWWDestroy, (void*)&ShellGetBundlePath,
        (void*)&ShellGetDocumentsPath, (void*)&ShellGetCachesPath, (void*)&ShellGetLibraryPath, (void*)&ShellSetNoBackupFlag,
        (void*)&ShellGetFallbackFontNames, (void*)&ShellGetPreferredLanguage, (void*)&ShellGetSystemName,
        (void*)&ShellGetSystemVersion, (void*)&ShellGetDeviceModel, (void*)&ShellGetDeviceID, (void*)&ShellGetVendorIdentifier,
        (void*)&ShellGetProcessorCount, (void*)&ShellGetDeviceGeneration, (void*)&ShellIsSpecialGeneration,
        (void*)&ShellGetScreenDPI, (void*)&ShellGetAdvertisingIdentifier, (void*)&ShellIsAdvertisingTrackingEnabled,
        (void*)&ShellReleaseObject, (void*)&ShellReleaseObjectIfAny, (void*)&ShellForceCrash, (void*)&ShellPostAppNotification,
        (void*)&ShellStopMotionSensors, (void*)&ShellRunFrame,
    };
    for (const void* function : engine)
        EXPECT_NE(function, nullptr);
    for (const void* function : shell)
        EXPECT_NE(function, nullptr);
}

// The open-URL notification carries the URL, the source application and its annotation.
TEST(ShellOpenURL, UserInfoCarriesTheAnnotation)
{
    VexelAppController controller;
    const int annotation = 7;
    OpenURLInfo seen;
    const NotificationObserverId observer = NotificationCenter::Default().AddObserver("kVexelOnOpenURL", [&seen](const Notification& n) {
        seen = *static_cast<const OpenURLInfo*>(n.userInfo);
    });
    EXPECT_TRUE(controller.OpenURL("vexel://world/3", "com.example.source", &annotation));
    EXPECT_EQ(seen.url, "vexel://world/3");
    EXPECT_EQ(seen.sourceApplication, "com.example.source");
    EXPECT_EQ(seen.annotation, &annotation);
    NotificationCenter::Default().RemoveObserver(observer);
}
