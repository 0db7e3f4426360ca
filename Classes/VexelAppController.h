// VexelAppController: the application delegate. It drives the engine through its lifecycle in a
// fixed order: initialisation without graphics at launch, graphics and the first scene one
// run-loop turn after the first activation, pause and focus while the application goes in and
// out of the foreground, and clean-up at termination or when a script asks to quit. Its
// rendering half (display link, repaint, API choice) is in VexelAppController+Rendering.cpp.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Classes/RenderPluginDelegate.h"
#include "Platform/QuartzCore/DisplayLink.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

// The user info of "kVexelOnOpenURL"; an empty value stands for an absent key.
struct OpenURLInfo
{
    std::string url;
    std::string sourceApplication;
    // The source application's annotation; null when absent.
    const void* annotation = nullptr;
};

class VexelAppController : public UIApplicationDelegate
{
public:
    VexelAppController();
    ~VexelAppController() override;

    bool WillFinishLaunching() override { return true; }
    bool DidFinishLaunching() override;
    // Hands the launch options' notifications to the engine, then launches.
    bool DidFinishLaunchingWithOptions(const UIApplicationLaunchOptions& options) override;
    void DidBecomeActive() override;
    void WillResignActive() override;
    void DidEnterBackground() override;
    void WillEnterForeground() override;
    void DidReceiveMemoryWarning() override;
    void WillTerminate() override;
    bool OpenURL(const std::string& url, const std::string& sourceApplication, const void* annotation) override;
    // All four interface orientations; the view controllers narrow it.
    int SupportedInterfaceOrientations() const { return 30; }

    void DidReceiveLocalNotification(void* notification) override;
    void DidReceiveRemoteNotification(void* payload) override;
    // Calls the completion handler, when given, with 1 (no new data).
    void DidReceiveRemoteNotification(void* payload, const std::function<void(int)>& completion);
    void DidRegisterForRemoteNotifications(void* deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(void* error) override;

    // Runs once, one run-loop turn after the first activation.
    void StartVexel();
    // Hooks for subclasses.
    virtual void PreStartVexel() {}
    virtual void ShouldAttachRenderDelegate() {}
    void RemoveSnapshotView();
    bool HasSnapshotView() const { return m_SnapshotView; }

    // Rendering.
    void CreateDisplayLink();
    void RepaintDisplayLink();
    void Repaint();
    void CallbackGfxInited();
    void CallbackPresent(const VexelFrameStats* stats);
    void CallbackFramerateChange(int frameRate);
    void SelectRenderingAPI();
    RenderingAPI GetRenderingAPI() const;
    DisplayLink* GetDisplayLink() const { return m_DisplayLink.get(); }
    // The property that nothing assigns: always null.
    DisplayLink* GetVexelDisplayLink() const { return nullptr; }

    bool IsPaused() const;
    void SetPaused(bool paused);
    // Called when a script quits, after the engine's clean-up; without one the process ends.
    void SetQuitHandler(std::function<void()> handler) { m_QuitHandler = std::move(handler); }
    const std::function<void()>& GetQuitHandler() const { return m_QuitHandler; }
    int GetInterfaceOrientation() const { return m_CurOrientation; }
    // The render plugin delegate, which native plugins set (the shell sets none).
    RenderPluginDelegate* GetRenderDelegate() const { return m_RenderDelegate.get(); }
    void SetRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate) { m_RenderDelegate = std::move(delegate); }

    // The application's delegate when it is this class, else null.
    static VexelAppController* Current();

private:
    // The launch after the options are handled: engine start without graphics, window and views.
    bool Launch();
    void ShowGameUI();
    void CreateSnapshotView();

    std::unique_ptr<DisplayLink> m_DisplayLink;
    bool m_SnapshotView = false;
    int m_CurOrientation = 0;
    std::function<void()> m_QuitHandler;
    std::shared_ptr<RenderPluginDelegate> m_RenderDelegate;
    friend void ShellQuitApplication();
    // Set once the engine is cleaned up: no engine entry point may be called after that.
    bool m_EngineGone = false;
    // Set by the first activation so that the start is scheduled once.
    bool m_StartScheduled = false;
};

// Makes "VexelAppController" known to UIApplicationMain.
void RegisterVexelAppControllerClass();
// A misuse of the shell by a subclass or caller: reported, then the process ends.
[[noreturn]] void ShellReportProgrammingError(const char* text);
// Whether input is accepted after each frame (frame interval 1 on more than one processor).
bool ShellAcceptsInputAfterFrame();
// Shell-wide rendering state back to its start (tests).
void ResetShellRenderingForTests();
// The Metal device lookup (the platform's system default device, a new MetalDevice the shell
// then owns; null when the system has none); tests may replace it.
typedef void* (*MetalDeviceCreator)();
void SetMetalDeviceCreatorForTests(MetalDeviceCreator creator);
// Selects an OpenGL ES API (2 or 3) with a new launch context, as the launch would (tests).
bool SelectOpenGLESForTests(RenderingAPI api);
// Selects Metal with the stand-in's framework and device, whatever the device profile offers.
bool SelectMetalForTests();
