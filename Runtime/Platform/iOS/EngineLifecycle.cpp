// The engine's lifecycle entries for the shell: early initialisation, the start-up phases, pause
// and focus, clean-up, and the pending platform events the player loop raises for scripts.
#include <cstdio>
#include <cstdlib>
#include "Runtime/Network/HardwareStats/HardwareInfoReporter.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"
#include "Runtime/Objects/Misc/TargetFrameRate.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "Runtime/Platform/iOS/AssetCatalogFileSystem.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/EngineGfxSetup.h"
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"
#include "Runtime/Platform/iOS/GameCenterScriptBindings.h"
#include "Runtime/Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Platform/iOS/PlatformInternalCalls.h"
#include "Runtime/Platform/iOS/PlatformServiceScriptBindings.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/SystemFonts.h"
#include "Runtime/Platform/iOS/SystemInfoIOS.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/SceneManager/SceneLoadSteps.h"

namespace
{
    // Main thread only.
    bool s_SkipNextPauseMessage = false;
    bool s_CleanedUp = false;
    // The "res:" handler, mounted from the no-graphics start until the clean-up.
    AssetCatalogFileSystemHandler* s_AssetCatalog = nullptr;

    enum PendingEvent
    {
        kPendingDisplayListChanged,
        kPendingBannerActionFinished,
        kPendingBannerLoaded,
        kPendingBannerFailed,
        kPendingInterstitialLoaded,
        kPendingInterstitialActionBegan,
        kPendingResignActivePause,
        kPendingBecomeActiveResume,
        kPendingEventCount
    };
    bool s_Pending[kPendingEventCount] = {};

    [[noreturn]] void FailStartup(const char* text)
    {
        ConsolePrintf("   %s\n", text);
        std::fflush(stdout);
        std::exit(1);
    }

    void SyncPlayerPrefs() { PlayerPrefs::Sync(); }

    void SendApplicationPause(bool paused)
    {
        MessageData data(kMessageParamBool, paused ? 1 : 0);
        SendMessageToAllActiveGameObjects(kMsgOnApplicationPause, data);
    }

    // The script class Display's two methods the engine calls, looked up at each domain load. A
    // cache of the layer's own, so that handing over the display list resolves nothing else.
    struct DisplayScriptMethods
    {
        ScriptingMethodPtr recreateDisplayList = nullptr;
        ScriptingMethodPtr fireDisplaysUpdated = nullptr;
        bool built = false;
    };
    DisplayScriptMethods s_DisplayMethods;

    void FillDisplayScriptMethods()
    {
        s_DisplayMethods.recreateDisplayList = FindScriptingMethodOptional("VexelEngine.dll", "VexelEngine", "Display", "RecreateDisplayList");
        s_DisplayMethods.fireDisplaysUpdated = FindScriptingMethodOptional("VexelEngine.dll", "VexelEngine", "Display", "FireDisplaysUpdated");
        s_DisplayMethods.built = true;
    }

    void ClearDisplayScriptMethods() { s_DisplayMethods = DisplayScriptMethods(); }

    const DisplayScriptMethods& GetDisplayScriptMethods()
    {
        static bool s_Registered = false;
        if (!s_Registered)
        {
            s_Registered = true;
            RegisterScriptClassCacheCallbacks(&FillDisplayScriptMethods, &ClearDisplayScriptMethods);
        }
        if (!s_DisplayMethods.built)
            FillDisplayScriptMethods();
        return s_DisplayMethods;
    }

    // A static script method without arguments; absent methods (older script assemblies) are skipped.
    void InvokeStaticScriptMethod(ScriptingMethodPtr method)
    {
        if (method == nullptr)
            return;
        ScriptingExceptionPtr exception = nullptr;
        ScriptingInvokeMethodDirect(method, nullptr, nullptr, &exception);
    }

    void RunPendingAction(int event)
    {
        switch (event)
        {
            case kPendingDisplayListChanged: InvokeStaticScriptMethod(GetDisplayScriptMethods().fireDisplaysUpdated); break;
            case kPendingBannerActionFinished: InvokeStaticScriptMethod(GetCommonScriptingClasses().ios_aDBannerView_FireBannerWasClicked); break;
            case kPendingBannerLoaded: InvokeStaticScriptMethod(GetCommonScriptingClasses().ios_aDBannerView_FireBannerWasLoaded); break;
            case kPendingBannerFailed: InvokeStaticScriptMethod(GetCommonScriptingClasses().ios_aDBannerView_FireBannerFailedToLoad); break;
            case kPendingInterstitialLoaded: InvokeStaticScriptMethod(GetCommonScriptingClasses().ios_aDInterstitialAd_FireInterstitialWasLoaded); break;
            case kPendingInterstitialActionBegan: InvokeStaticScriptMethod(GetCommonScriptingClasses().ios_aDInterstitialAd_FireInterstitialWasViewed); break;
            case kPendingResignActivePause: SendApplicationPause(true); break;
            case kPendingBecomeActiveResume: SendApplicationPause(false); break;
        }
    }

    // The start orientation from "defaultScreenOrientation": 4 requests auto-rotation.
    void RequestStartOrientation(ScreenManager& screen, int setting)
    {
        if (setting == PlayerSettings::kAutoRotation)
            screen.RequestOrientation(kAutoRotation);
        else
            screen.RequestDefaultOrientation(setting);
    }
}

void EngineParseCommandLine(int argc, const char* const* argv)
{
    if (!IsRuntimeInitialized())
    {
        InstallPlayerRuntimeHooks();
        RuntimeInitialize();
    }
    ParseCommandLine(argc, argv);
}

void SetShellConsolePrintHook(ShellConsolePrintHookFunction hook) { SetConsolePrintHook(hook); }

void EngineInitNoGraphics(const char* bundlePath)
{
    const std::string dataFolder = JoinPath(bundlePath != nullptr ? bundlePath : "", "Data");
    const std::string managedFolder = JoinPath(dataFolder, "Managed");
    // The engine's services that live on the shell's side of the boundary.
    SetScreenManagerFactory(&CreateScreenManagerIPhone);
    SetShellAttemptRotationHook(&ShellAttemptRotationToDeviceOrientation);
    SetDisplayRecordQuery(&GetDisplayRecord);
    SetTargetFrameRateListener(&ShellNotifyFramerateChange);
    InstallEngineGfxSetup();
    // Dynamic fonts find the installed fonts and the fallback families through the platform.
    InstallSystemFontServices(true);
    // Downloads run over the shell's web transfers; nothing here starts one.
    InstallPlatformWebRequests();

    // Scripts see the process's own command line (Environment.GetCommandLineArgs) and the
    // application's documents folder (Environment.GetFolderPath).
    const char* const noArguments[] = {""};
    const bool parsed = GetCommandLineArgumentCount() > 0;
    if (!InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), parsed ? GetCommandLineArgumentCount() : 1,
                                    parsed ? GetCommandLineArguments() : noArguments))
        FailStartup("Kavrel intialization failed");
    SetEnvironmentDocumentsFolder(GetDocumentsFolder().c_str());
    RegisterPlatformInternalCalls();
    // The advertising-identifier request asks the shell and answers script delegates.
    InstallPlatformAdvertisingId();
    // The hardware report's device texts come from here.
    HardwareReportPlatform reportPlatform;
    reportPlatform.operatingSystem = &GetOperatingSystemString;
    reportPlatform.processorType = &GetProcessorTypeString;
    reportPlatform.deviceModel = &GetDeviceModel;
    reportPlatform.deviceUniqueIdentifier = &GetDeviceUniqueIdentifier;
    reportPlatform.systemLanguage = &GetSystemLanguage;
    SetHardwareReportPlatform(reportPlatform);
    // The asset catalog's data assets are read as "res:" paths from here on.
    if (s_AssetCatalog == nullptr)
    {
        s_AssetCatalog = VEXEL_NEW(AssetCatalogFileSystemHandler, kMemFile, "res:");
        GetFileSystem().Mount(s_AssetCatalog);
    }
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str(), bundlePath))
        FailStartup("engine intialization failed");
    PlayerLoopSteps& steps = GetPlayerLoopSteps();
    steps.DeliverPlatformCallbacks = &DispatchPendingPlatformEvents;
    steps.GetDisplayCount = &ShellGetDisplayCount;
    steps.IsDisplayActive = &ShellIsDisplayActive;
    // Game Center results reach the script API: at once, or one queued report a frame.
    InstallManagedGameCenterCalls();
    steps.SendOneGameCenterReport = &GameCenterReportQueue::SendOne;
    SetPlayerShutdownHooks(PlayerShutdownHooks{&SyncPlayerPrefs, nullptr});
    // A single-mode scene load hides the on-screen keyboard before it replaces the scene.
    SceneLoadHooks sceneHooks = GetSceneLoadHooks();
    sceneHooks.hideOnScreenKeyboard = &CloseOnScreenKeyboard;
    SetSceneLoadHooks(sceneHooks);

    ScreenManager* screen = GetScreenManager();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (screen != nullptr && settings != nullptr)
    {
        screen->EnableOrientationsFromSettings(AutorotationSettings{
            settings->IsOrientationAllowed(PlayerSettings::kPortrait),
            settings->IsOrientationAllowed(PlayerSettings::kPortraitUpsideDown),
            settings->IsOrientationAllowed(PlayerSettings::kLandscapeRight),
            settings->IsOrientationAllowed(PlayerSettings::kLandscapeLeft)});
        RequestStartOrientation(*screen, settings->GetDefaultScreenOrientation());
    }
}

void EngineInitGraphics()
{
    if (CreateGfxDevice(0) == nullptr)
        FailStartup("gfx device intialization failed");
    ShellNotifyGfxInited();
    if (!PlayerInitEngineGraphics())
        FailStartup("gfx intialization failed");
    ShellStartMotionSensors();
    StartTouchInput();
}

void EngineLoadFirstScene()
{
    PlayerStartFirstScene();
    if (GfxDevice* device = GetGfxDevice())
        device->BeginStats();
}

void EngineCleanup()
{
    // The quit path cleans up before the quit handler, which may terminate the application and
    // reach here a second time.
    if (s_CleanedUp)
        return;
    s_CleanedUp = true;
    PlayerCleanup(true);
    // The player's clean-up has no touch hook on this platform: touch input ends with it here.
    StopTouchInput();
    ReleaseEngineGfxSetup();
    InstallSystemFontServices(false);
    if (s_AssetCatalog != nullptr)
    {
        GetFileSystem().Unmount(s_AssetCatalog);
        VEXEL_DELETE(s_AssetCatalog, kMemFile);
        s_AssetCatalog = nullptr;
    }
    RuntimeCleanup();
    SetDisplayRecordQuery(nullptr);
}

bool EngineIsPaused() { return GetPlayerPauseState() == kPlayerPausedInBackground; }

void EngineSetPaused(bool paused)
{
    if (!s_SkipNextPauseMessage)
        SendApplicationPause(paused);
    s_SkipNextPauseMessage = false;
    SetPlayerPause(paused ? kPlayerPausedInBackground : kPlayerRunning, true);
    PlayerPrefs::Sync();
}

void EngineWillResignActive()
{
    s_SkipNextPauseMessage = true;
    s_Pending[kPendingResignActivePause] = true;
}

void EngineDidBecomeActive()
{
    s_SkipNextPauseMessage = true;
    s_Pending[kPendingBecomeActiveResume] = true;
}

void EngineSetFocus(bool focused) { SendApplicationFocus(focused); }

int EngineGetBackgroundBehavior()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetIOSAppInBackgroundBehavior() : 0;
}

void EngineUpdateDisplayList(void*)
{
    // Scripts hear of the change in the next player-loop step; they see the new list at once.
    s_Pending[kPendingDisplayListChanged] = true;
    ScriptingMethodPtr recreate = ManagedRuntimeIsRunning() ? GetDisplayScriptMethods().recreateDisplayList : nullptr;
    ScriptingClassPtr pointerClass = GetBuiltinScriptingClasses().intPtr;
    if (recreate == nullptr || pointerClass == nullptr)
        return;
    dynamic_array<void*> displays(kMemTempAlloc);
    for (UIScreen* screen : UIScreen::Screens())
        if (ShellIsDisplayAvailable(screen))
            displays.push_back(screen);
    ScriptingArrayPtr list = ScriptingArrayNew(pointerClass, sizeof(void*), static_cast<int32_t>(displays.size()));
    for (size_t i = 0; i < displays.size(); ++i)
        *static_cast<void**>(ScriptingArrayElementPtr(list, static_cast<int32_t>(i), sizeof(void*))) = displays[i];
    void* arguments[] = {list};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingInvokeMethodDirect(recreate, nullptr, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, nullptr);
}
void EngineAdBannerActionFinished() { s_Pending[kPendingBannerActionFinished] = true; }
void EngineAdBannerLoaded() { s_Pending[kPendingBannerLoaded] = true; }
void EngineAdBannerFailed() { s_Pending[kPendingBannerFailed] = true; }
void EngineInterstitialLoaded() { s_Pending[kPendingInterstitialLoaded] = true; }
void EngineInterstitialActionBegan() { s_Pending[kPendingInterstitialActionBegan] = true; }

std::string PendingAdEventsForTests()
{
    const std::pair<int, const char*> events[] = {{kPendingBannerLoaded, "loaded"}, {kPendingBannerFailed, "failed"},
                                                  {kPendingBannerActionFinished, "clicked"}, {kPendingInterstitialLoaded, "interstitial loaded"},
                                                  {kPendingInterstitialActionBegan, "interstitial viewed"}};
    std::string text;
    for (const auto& event : events)
        if (s_Pending[event.first])
            text += std::string(text.empty() ? "" : ";") + event.second;
    return text;
}

void DispatchPendingPlatformEvents()
{
    for (int event = 0; event < kPendingEventCount; ++event)
    {
        if (!s_Pending[event])
            continue;
        // Cleared first: the action may set it again for the next step.
        s_Pending[event] = false;
        RunPendingAction(event);
    }
}
