// The application controller's view handling: it builds the window, the main view and the root
// view controller at launch, shows the game when the engine has started, carries the interface
// through rotations and applies the engine's orientation requests every repaint. The state is
// process-wide beside the application controller. Main thread only.
#pragma once
#include <memory>
#include "Classes/UI/VexelView.h"
#include "Classes/UI/VexelViewControllerBaseiOS.h"
#include "Platform/UIKit/UIViewController.h"

class VexelViewHandling
{
public:
    static VexelViewHandling& Instance();

    VexelView* CreateVexelView();
    VexelViewControllerBase* CreateAutorotatingVexelViewController();
    VexelViewControllerBase* CreateVexelViewControllerForOrientation(int orientation);
    VexelViewControllerBase* CreateRootViewControllerForOrientation(int orientation);
    VexelViewControllerBase* CreateRootViewController();
    UIViewController* TopMostController() const;
    void WillStartWithViewController(VexelViewControllerBase* controller);
    void WillTransitionToViewController(VexelViewControllerBase* to, VexelViewControllerBase* from);
    void TransitionToViewController(VexelViewControllerBase* controller);
    // The window with the main screen's bounds and the main view, each once.
    void CreateWindowAndView();
    void CreateUI();
    void ShowGameUI();
    void UpdateAppOrientation(int orientation);
    void InterfaceWillChangeOrientationTo(int orientation);
    void InterfaceDidChangeOrientationFrom(int orientation);
    void OrientInterface(int orientation);
    void OrientVexel(int orientation) { OrientInterface(orientation); }
    void CheckOrientationRequest();

    VexelView* GetVexelView() const { return m_VexelView.get(); }
    UIWindow* GetWindow() const { return m_Window.get(); }
    UIView* GetRootView() const { return m_RootView; }
    VexelViewControllerBase* GetRootController() const { return m_RootController; }
    int GetCurrentOrientation() const { return m_CurOrientation; }
    bool IsRootAutorotating() const { return m_RootController != nullptr && m_RootController == m_Controllers[0].get(); }
    // Transitions between root controllers so far (tests).
    int TransitionCount() const { return m_TransitionCount; }
    // Everything dropped (tests).
    static void ResetForTests();

private:
    std::unique_ptr<UIWindow> m_Window;
    std::unique_ptr<VexelView> m_VexelView;
    UIView* m_RootView = nullptr;
    VexelViewControllerBase* m_RootController = nullptr;
    // Slot 0 the auto-rotating controller, 1..4 the fixed ones.
    std::unique_ptr<VexelViewControllerBase> m_Controllers[5];
    int m_CurOrientation = 0;
    int m_TransitionCount = 0;
};

// Observers of the view notifications: each handler is optional.
struct VexelViewControllerListener
{
    void (*viewDidLayoutSubviews)(const void* object) = nullptr;
    void (*viewDidDisappear)(const void* object) = nullptr;
    void (*viewWillDisappear)(const void* object) = nullptr;
    void (*viewDidAppear)(const void* object) = nullptr;
    void (*viewWillAppear)(const void* object) = nullptr;
    void (*interfaceWillChangeOrientation)(const void* object) = nullptr;
    void (*interfaceDidChangeOrientation)(const void* object) = nullptr;
};
void ShellRegisterViewObserver(const VexelViewControllerListener* observer);
void ShellUnregisterViewObserver(const VexelViewControllerListener* observer);
void ShellPostViewNotification(const char* name);
