#include "Classes/VexelAppController.h"
#include <cstdio>
#include <cstdlib>
#include "Classes/PlayerPrefsStore.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/VexelAppController+ViewHandling.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    void PrintLifecycle(const char* line)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
}

void ShellReportProgrammingError(const char* text)
{
    // Standard error first, as an assertion failure reports: the process ends right after.
    std::fprintf(stderr, "Assertion failure: %s\n", text);
    std::fflush(stderr);
    ErrorString(text);
    std::fflush(stdout);
    std::abort();
}

VexelAppController::VexelAppController() = default;
VexelAppController::~VexelAppController() = default;

VexelAppController* VexelAppController::Current() { return dynamic_cast<VexelAppController*>(UIApplicationGetDelegate()); }

void RegisterVexelAppControllerClass()
{
    UIApplicationRegisterDelegateClass("VexelAppController", [] { return std::unique_ptr<UIApplicationDelegate>(new VexelAppController()); });
}

bool VexelAppController::DidFinishLaunchingWithOptions(const UIApplicationLaunchOptions& options)
{
    PrintLifecycle("-> applicationDidFinishLaunching()");
    // The engine only stores these before its start.
    if (options.hasLocalNotification)
    {
        UILocalNotification notification = options.localNotification;
        EngineDidReceiveLocalNotification(&notification);
    }
    if (options.hasRemoteNotification)
    {
        PlistValue payload = options.remoteNotification;
        EngineDidReceiveRemoteNotification(&payload);
    }
    return Launch();
}

bool VexelAppController::DidFinishLaunching()
{
    PrintLifecycle("-> applicationDidFinishLaunching()");
    return Launch();
}

bool VexelAppController::Launch()
{
    InstallPlayerPrefsStore();
    if (!UIDeviceIsGeneratingDeviceOrientationNotifications())
        UIDeviceBeginGeneratingDeviceOrientationNotifications();
    EngineInitNoGraphics(Bundle::Main().BundlePath().c_str());
    SelectRenderingAPI();
    VexelRenderingView::InitializeForAPI(VexelSelectedRenderingAPI());
    VexelViewHandling& views = VexelViewHandling::Instance();
    views.CreateWindowAndView();
    // The main display renders into the main view.
    DisplayManager::Initialize();
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
        main->CreateWithWindowAndView(views.GetWindow(), views.GetVexelView());
    views.CreateUI();
    KeyboardDelegate::Initialize();
    PreStartVexel();
    return true;
}

void VexelAppController::DidBecomeActive()
{
    PrintLifecycle("-> applicationDidBecomeActive()");
    RemoveSnapshotView();
    if (m_EngineGone)
        return;
    if (gShellState.engineStarted)
    {
        // Undo only the shell's own pause, not one the game asked for.
        if (EngineIsPaused() && !gShellState.wasPausedAtResign)
        {
            EngineDidBecomeActive();
            EngineSetPaused(false);
        }
        EngineSetFocus(true);
    }
    else if (!m_StartScheduled)
    {
        // On a later turn, once the activation has been fully delivered.
        m_StartScheduled = true;
        RunLoop::Main().PerformAfterDelay(0.0, [] {
            // A termination delivered before this turn has already cleaned the engine up.
            VexelAppController* controller = VexelAppController::Current();
            if (controller != nullptr && !controller->m_EngineGone)
                controller->StartVexel();
        });
    }
    gShellState.didResignActive = false;
}

void VexelAppController::StartVexel()
{
    if (gShellState.engineStarted)
        ShellReportProgrammingError("[VexelAppController startVexel:] called after Vexel has been initialized");
    EngineInitGraphics();
    DisplayManager::Instance().UpdateDisplayListInVexel();
    EngineLoadFirstScene();
    ShowGameUI();
    CreateDisplayLink();
    EngineSetFocus(true);
}

void VexelAppController::ShowGameUI() { VexelViewHandling::Instance().ShowGameUI(); }

void VexelAppController::WillResignActive()
{
    PrintLifecycle("-> applicationWillResignActive()");
    if (gShellState.engineStarted && !m_EngineGone)
    {
        EngineSetFocus(false);
        gShellState.wasPausedAtResign = EngineIsPaused();
        // The background behaviour alone decides (compared unsigned: a negative one never pauses).
        // The run-in-background setting is not read here: a script that switches it on resumes
        // the player through the player's own pause state.
        const unsigned behavior = unsigned(EngineGetBackgroundBehavior());
        if (!gShellState.wasPausedAtResign && behavior <= 1)
        {
            // One more frame, in which scripts receive the pause message.
            EngineWillResignActive();
            Repaint();
            EngineSetPaused(true);
            RunLoop::Main().DispatchAsync([] {
                VexelAppController* controller = VexelAppController::Current();
                if (controller == nullptr || !gShellState.didResignActive)
                    return;
                controller->RemoveSnapshotView();
                controller->CreateSnapshotView();
            });
        }
    }
    gShellState.didResignActive = true;
}

void VexelAppController::CreateSnapshotView()
{
    if (gShellState.osAtLeast80)
        m_SnapshotView = true;
}

void VexelAppController::RemoveSnapshotView() { m_SnapshotView = false; }

void VexelAppController::DidEnterBackground() { PrintLifecycle("-> applicationDidEnterBackground()"); }

void VexelAppController::WillEnterForeground()
{
    PrintLifecycle("-> applicationWillEnterForeground()");
    if (gShellState.engineStarted && !m_EngineGone)
        if (VexelView* view = VexelViewHandling::Instance().GetVexelView())
            view->RecreateGLESSurfaceIfNeeded();
}

void VexelAppController::DidReceiveMemoryWarning() { PrintLifecycle("WARNING -> applicationDidReceiveMemoryWarning()"); }

void VexelAppController::WillTerminate()
{
    PrintLifecycle("-> applicationWillTerminate()");
    m_EngineGone = true;
    EngineCleanup();
    ShellStopMotionSensors();
}

bool VexelAppController::IsPaused() const { return EngineIsPaused(); }
void VexelAppController::SetPaused(bool paused) { EngineSetPaused(paused); }

void ShellQuitApplication()
{
    gShellState.didResignActive = true;
    VexelAppController* controller = VexelAppController::Current();
    if (controller != nullptr)
        controller->m_EngineGone = true;
    if (controller != nullptr && controller->GetQuitHandler())
    {
        controller->GetQuitHandler()();
        return;
    }
    std::fflush(stdout);
    std::exit(0);
}

void ShellPostAppNotification(const char* name, const void* userInfo)
{
    NotificationCenter::Default().Post(name, UIApplicationGetDelegate(), userInfo);
}

void VexelAppController::DidReceiveLocalNotification(void* notification)
{
    ShellPostAppNotification("kVexelDidReceiveLocalNotification", notification);
    EngineDidReceiveLocalNotification(notification);
}

void VexelAppController::DidReceiveRemoteNotification(void* payload)
{
    ShellPostAppNotification("kVexelDidReceiveRemoteNotification", payload);
    EngineDidReceiveRemoteNotification(payload);
}

void VexelAppController::DidReceiveRemoteNotification(void* payload, const std::function<void(int)>& completion)
{
    DidReceiveRemoteNotification(payload);
    if (completion)
        completion(1);
}

void VexelAppController::DidRegisterForRemoteNotifications(void* deviceToken)
{
    ShellPostAppNotification("kVexelDidRegisterForRemoteNotificationsWithDeviceToken", deviceToken);
    EngineDidRegisterForRemoteNotifications(deviceToken);
}

void VexelAppController::DidFailToRegisterForRemoteNotifications(void* error)
{
    ShellPostAppNotification("kVexelDidFailToRegisterForRemoteNotificationsWithError", error);
    EngineDidFailToRegisterForRemoteNotifications(error);
}

bool VexelAppController::OpenURL(const std::string& url, const std::string& sourceApplication, const void* annotation)
{
    const OpenURLInfo info{url, sourceApplication, annotation};
    ShellPostAppNotification("kVexelOnOpenURL", &info);
    return true;
}
