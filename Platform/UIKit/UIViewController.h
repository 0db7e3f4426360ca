// View controllers (UIViewController) and the transition coordinator of a size change; the
// window whose root view controller the interface rotation asks is UIWindow (UIWindow.h). When the device turns
// (UIDeviceInjectOrientation) or the application asks (attemptRotationToDeviceOrientation), the
// interface window's root controller is rotated to the device's orientation when it auto-rotates and its
// supported mask holds that orientation: it is told of the size change with a coordinator whose
// target transform is the quarter turns between the two orientations, then the interface
// orientation and the root view's size change and the coordinator's completions run.
// Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIView.h"

// Interface orientations: the device's landscape left is the interface's landscape right.
enum UIInterfaceOrientation
{
    UIInterfaceOrientationUnknown = 0,
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4
};

inline bool UIInterfaceOrientationIsLandscape(int orientation)
{
    return orientation == UIInterfaceOrientationLandscapeRight || orientation == UIInterfaceOrientationLandscapeLeft;
}

class UIViewControllerTransitionCoordinator
{
public:
    explicit UIViewControllerTransitionCoordinator(const CGAffineTransform& target) : m_Target(target) {}
    CGAffineTransform TargetTransform() const { return m_Target; }
    // The block runs when the transition has completed.
    void AnimateAlongsideTransition(std::function<void()> completion) { m_Completions.push_back(std::move(completion)); }
    void Complete();

private:
    CGAffineTransform m_Target;
    std::vector<std::function<void()>> m_Completions;
};

class UIViewController
{
public:
    UIViewController() = default;
    virtual ~UIViewController() = default;
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    UIView* GetView() const { return m_View; }
    void SetView(UIView* view) { m_View = view; }
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }
    void SetInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    UIViewController* GetPresentedViewController() const { return m_Presented; }
    // Shows the controller without holding it (null: nothing shown); what was presented and held
    // is let go.
    void SetPresentedViewController(UIViewController* controller);
    UIViewController* GetPresentingViewController() const { return m_Presenting; }

    // presentViewController:animated:completion: the receiver holds the controller while it is
    // shown. A receiver already presenting refuses (logged) and keeps what it shows, as the
    // platform does; the completion then does not run. Answers whether it was presented.
    bool PresentViewController(std::shared_ptr<UIViewController> controller, bool animated, std::function<void()> completion);
    // dismissViewControllerAnimated:completion: a receiver that presents dismisses what it
    // presents; one that is presented asks its presenter; any other does nothing. Every request
    // is recorded on the receiver; the completion runs after a dismissal.
    void DismissViewControllerAnimated(bool animated, std::function<void()> completion);
    // The animation flag of the latest presentation of this controller.
    bool WasPresentedAnimated() const { return m_PresentedAnimated; }
    // Dismissal requests this controller received, and the flag of the latest.
    int GetDismissRequestCount() const { return m_DismissRequests; }
    bool GetLastDismissAnimated() const { return m_LastDismissAnimated; }
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void SetWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }

    virtual bool ShouldAutorotate() { return true; }
    // Bits 1 << orientation; all but upside down by default.
    virtual unsigned SupportedInterfaceOrientations() { return 2 | 8 | 16; }
    virtual bool PrefersStatusBarHidden() { return false; }
    virtual int PreferredStatusBarStyle() { return 0; }
    virtual void ViewDidLayoutSubviews() {}
    virtual void ViewWillAppear(bool) {}
    virtual void ViewDidAppear(bool) {}
    virtual void ViewWillDisappear(bool) {}
    virtual void ViewDidDisappear(bool) {}
    virtual void ViewWillTransitionToSize(const CGSize&, UIViewControllerTransitionCoordinator*) {}
    // Before iOS 8.
    virtual void WillRotateToInterfaceOrientation(int, double) {}
    virtual void DidRotateFromInterfaceOrientation(int) {}

private:
    UIView* m_View = nullptr;
    int m_InterfaceOrientation = UIInterfaceOrientationPortrait;
    UIViewController* m_Presented = nullptr;
    UIViewController* m_Presenting = nullptr;
    std::shared_ptr<UIViewController> m_PresentedHold;
    bool m_PresentedAnimated = false;
    int m_DismissRequests = 0;
    bool m_LastDismissAnimated = false;
    bool m_WantsFullScreenLayout = false;
};

// Rotates the key window's root controller to the device orientation when allowed.
void UIViewControllerAttemptRotationToDeviceOrientation();
int UIViewControllerAttemptRotationCount();
// The rotation angle in degrees (multiples of 90, in (-180, 180]) from one interface orientation
// to another, as the coordinator's target transform carries it.
int UIInterfaceRotationDegrees(int from, int to);

// Every user of the controllers also sees the window that holds them.
#include "Platform/UIKit/UIWindow.h"
