// The splash view that covers the window from launch until the game shows: the launch screen nib
// when the application names one, otherwise the launch image that fits the device, screen size,
// scale and orientation. Its controller allows exactly the orientations of the information
// dictionary (narrowed on phones that do not rotate the splash) and keeps it upright. Main thread
// only.
#pragma once
#include <memory>
#include "Classes/UI/VexelViewControllerBaseiOS.h"
#include "Platform/UIKit/UIImage.h"

class UIWindow;

class SplashScreen : public UIImageView
{
public:
    explicit SplashScreen(const CGRect& frame);
    ~SplashScreen() override;
    // Shows the nib view or the launch image for orientation `orientation`.
    void UpdateOrientation(int orientation);
    void LayoutSubviews() override;
    void FreeSubviews();
    UIImageView* GetImageView() const { return m_ImageView; }
    UIView* GetXibView() const { return m_XibView; }
    static SplashScreen* Instance();

private:
    UIImageView* m_ImageView = nullptr;
    UIView* m_XibView = nullptr;
};

class SplashScreenController : public VexelViewControllerBase
{
public:
    // Installs the rotation hooks on the class (the size transition from iOS 8, else the will and
    // did rotate pair).
    SplashScreenController();
    void Create(UIWindow* window);
    bool ShouldAutorotate() override { return true; }
    unsigned SupportedInterfaceOrientations() override;
    // Each reaches the implementation the class runtime holds for the selector.
    void ViewWillTransitionToSize(const CGSize& size, UIViewControllerTransitionCoordinator* coordinator) override;
    void WillRotateToInterfaceOrientation(int to, double duration) override;
    void DidRotateFromInterfaceOrientation(int from) override;
    static SplashScreenController* Instance();
};

// The process-wide splash flags, set by SplashScreenController::Create.
struct SplashFlags
{
    bool portrait, upsideDown, landscapeRight, landscapeLeft;
    bool rotates, useLaunchStoryboard, landscapeOnlyLaunchScreen;
};
const SplashFlags& GetSplashFlags();

// A new shared controller, created over the window.
void ShowSplashScreen(UIWindow* window);
// Removes and releases the splash view and its controller, when shown.
void HideSplashScreen();
