#include "Classes/UI/SplashScreen.h"
#include <cstdio>
#include <string>
#include "Classes/UI/OrientationSupport.h"
#include "Classes/Vexel/ObjCRuntime.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    SplashScreen* s_Splash = nullptr;
    SplashScreenController* s_Controller = nullptr;
    UIWindow* s_Window = nullptr;
    SplashFlags s_Flags{};

    bool IsTablet() { return UIDeviceUserInterfaceIdiom() != 0; }

    double MainScreenWidth() { return UIScreen::MainScreen()->GetBoundsWidth(); }
    double MainScreenHeight() { return UIScreen::MainScreen()->GetBoundsHeight(); }
    bool MainScreenSide(double points) { return MainScreenWidth() == points || MainScreenHeight() == points; }

    const char* NibName() { return IsTablet() ? "LaunchScreen-iPad" : "LaunchScreen-iPhone"; }

    // The orientation the splash is oriented to when it does not follow the controller.
    int FixedSplashOrientation() { return s_Flags.landscapeOnlyLaunchScreen ? 3 : 1; }

    ObjCClass* SplashControllerClass() { return ObjCRegisterClass("SplashScreenController", VexelViewControllerBaseObjCClass()); }

    void SplashWillRotate(UIViewController* self, int to, double duration)
    {
        if (s_Flags.rotates && s_Splash != nullptr)
            s_Splash->UpdateOrientation(ClampOrientation(to));
        static_cast<VexelViewControllerBase*>(self)->VexelViewControllerBase::WillRotateToInterfaceOrientation(to, duration);
    }

    void SplashDidRotate(UIViewController* self, int from)
    {
        if (!s_Flags.rotates)
            OrientViewForController(self, s_Splash, FixedSplashOrientation());
        static_cast<VexelViewControllerBase*>(self)->VexelViewControllerBase::DidRotateFromInterfaceOrientation(from);
    }

    void SplashSizeTransition(UIViewController* self, const CGSize& size, UIViewControllerTransitionCoordinator* coordinator)
    {
        CGAffineTransform zero;
        zero.a = zero.d = 0;
        const int target = OrientationAfterTransform(ClampOrientation(self->GetInterfaceOrientation()),
                                                     coordinator != nullptr ? coordinator->TargetTransform() : zero);
        if (s_Flags.rotates && s_Splash != nullptr)
            s_Splash->UpdateOrientation(target);
        if (coordinator != nullptr)
            coordinator->AnimateAlongsideTransition([self] {
                if (!s_Flags.rotates)
                    OrientViewForController(self, s_Splash, FixedSplashOrientation());
            });
        static_cast<VexelViewControllerBase*>(self)->VexelViewControllerBase::ViewWillTransitionToSize(size, coordinator);
    }

    const char* OrientationPart(int orientation)
    {
        if (!s_Flags.rotates)
            return "";
        const bool portrait = s_Flags.portrait || s_Flags.upsideDown;
        const bool landscape = s_Flags.landscapeLeft || s_Flags.landscapeRight;
        if ((orientation == 1 || orientation == 2) && portrait)
            return "-Portrait";
        if ((orientation == 3 || orientation == 4) && landscape)
            return "-Landscape";
        return portrait ? "-Portrait" : "-Landscape";
    }

    // The launch image's file name (without the "png" type) for the device.
    std::string LaunchImageFileName(int orientation)
    {
        const double scale = UIScreen::MainScreen()->GetScale();
        char name[128];
        if (IsTablet())
        {
            std::snprintf(name, sizeof(name), "LaunchImage%s%s%s~ipad", gShellState.osAtLeast70 ? "-700" : "", OrientationPart(orientation),
                          (scale > 2.0 ? 2.0 : scale) > 1.0 ? "@2x" : "");
            return name;
        }
        const double capped = scale > 3.0 ? 3.0 : scale;
        const char* scalePart = capped <= 1.0 ? "" : capped <= 2.0 ? "@2x" : "@3x";
        const char* versionPart = gShellState.osAtLeast70 ? "-700" : "";
        const char* sizePart = "";
        if (MainScreenSide(568))
            sizePart = "-568h";
        else if (MainScreenSide(667))
        {
            sizePart = "-667h";
            versionPart = "-800";
            if (scale > 2.0)
                scalePart = "@2x";
        }
        else if (MainScreenSide(736))
        {
            sizePart = "-736h";
            versionPart = "-800";
        }
        std::snprintf(name, sizeof(name), "LaunchImage%s%s%s%s", versionPart, OrientationPart(orientation), sizePart, scalePart);
        return name;
    }

    std::shared_ptr<UIImage> LaunchImage(int orientation)
    {
        if (gShellState.osAtLeast70)
        {
            const char* asset = IsTablet() ? "LaunchImage~iPad"
                              : MainScreenSide(568) ? "LaunchImage~568h"
                              : MainScreenSide(667) ? "LaunchImage~667h"
                              : MainScreenSide(736) ? "LaunchImage~736h"
                                                    : "LaunchImage";
            if (std::shared_ptr<UIImage> image = UIImage::ImageNamed(asset))
                return image;
        }
        return UIImage::ImageWithContentsOfFile(Bundle::Main().PathForResource(LaunchImageFileName(orientation).c_str(), "png"));
    }
}

const SplashFlags& GetSplashFlags() { return s_Flags; }

SplashScreen::SplashScreen(const CGRect& frame) : UIImageView(nullptr) { SetFrame(frame); }

SplashScreen::~SplashScreen() { FreeSubviews(); }

SplashScreen* SplashScreen::Instance() { return s_Splash; }

void SplashScreen::UpdateOrientation(int orientation)
{
    if (s_Flags.useLaunchStoryboard && !Bundle::Main().PathForResource(NibName(), "nib").empty())
    {
        if (m_XibView == nullptr)
        {
            m_XibView = UINibLoadFirstView(NibName());
            if (m_XibView != nullptr)
                AddSubview(m_XibView);
        }
        return;
    }
    std::shared_ptr<UIImage> image = LaunchImage(orientation);
    if (m_ImageView == nullptr)
    {
        m_ImageView = new UIImageView(image);
        AddSubview(m_ImageView);
    }
    else
        m_ImageView->SetImage(image);
}

void SplashScreen::LayoutSubviews()
{
    if (UIView* shown = m_XibView != nullptr ? m_XibView : m_ImageView)
        shown->SetFrame(GetBounds());
}

void SplashScreen::FreeSubviews()
{
    delete m_ImageView;
    m_ImageView = nullptr;
    delete m_XibView;
    m_XibView = nullptr;
}

SplashScreenController::SplashScreenController()
{
    ObjCClass* cls = SplashControllerClass();
    if (gShellState.osAtLeast80)
        ObjCSetKnownInstanceMethod(cls, kSelectorViewWillTransitionToSize, reinterpret_cast<IMP>(&SplashSizeTransition));
    else
    {
        ObjCSetKnownInstanceMethod(cls, kSelectorWillRotateToOrientation, reinterpret_cast<IMP>(&SplashWillRotate));
        ObjCSetKnownInstanceMethod(cls, kSelectorDidRotateFromOrientation, reinterpret_cast<IMP>(&SplashDidRotate));
    }
}

SplashScreenController* SplashScreenController::Instance() { return s_Controller; }

unsigned SplashScreenController::SupportedInterfaceOrientations()
{
    return (s_Flags.portrait ? 2u : 0u) | (s_Flags.upsideDown ? 4u : 0u) | (s_Flags.landscapeRight ? 8u : 0u) | (s_Flags.landscapeLeft ? 16u : 0u);
}

void SplashScreenController::ViewWillTransitionToSize(const CGSize& size, UIViewControllerTransitionCoordinator* coordinator)
{
    reinterpret_cast<ViewWillTransitionToSizeIMP>(ObjCClassLookupImplementation(SplashControllerClass(), kSelectorViewWillTransitionToSize))(
        this, size, coordinator);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int to, double duration)
{
    reinterpret_cast<WillRotateToOrientationIMP>(ObjCClassLookupImplementation(SplashControllerClass(), kSelectorWillRotateToOrientation))(
        this, to, duration);
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int from)
{
    reinterpret_cast<DidRotateFromOrientationIMP>(ObjCClassLookupImplementation(SplashControllerClass(), kSelectorDidRotateFromOrientation))(
        this, from);
}

void SplashScreenController::Create(UIWindow* window)
{
    s_Flags = SplashFlags{};
    const PlistValue info = Bundle::Main().InfoDictionary();
    if (const PlistValue* orientations = info.Find("UISupportedInterfaceOrientations"))
        for (const PlistValue& entry : orientations->array)
        {
            s_Flags.portrait |= entry.text == "UIInterfaceOrientationPortrait";
            s_Flags.upsideDown |= entry.text == "UIInterfaceOrientationPortraitUpsideDown";
            s_Flags.landscapeRight |= entry.text == "UIInterfaceOrientationLandscapeRight";
            s_Flags.landscapeLeft |= entry.text == "UIInterfaceOrientationLandscapeLeft";
        }
    const bool tablet = IsTablet();
    s_Flags.rotates = tablet || MainScreenSide(736);
    const char* storyboard = EngineGetLaunchScreenName();
    s_Flags.useLaunchStoryboard = storyboard != nullptr && gShellState.osAtLeast80 && std::string(storyboard) == NibName();
    s_Flags.landscapeOnlyLaunchScreen = s_Flags.useLaunchStoryboard && !s_Flags.portrait && !s_Flags.upsideDown;

    delete s_Splash;
    s_Splash = new SplashScreen(CGRectMake(0, 0, MainScreenWidth(), MainScreenHeight()));
    s_Splash->SetContentScaleFactor(UIScreen::MainScreen()->GetScale());
    if (s_Flags.rotates)
        s_Splash->SetAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    else
    {
        if (s_Flags.portrait || s_Flags.upsideDown)
            s_Flags.landscapeLeft = s_Flags.landscapeRight = false;
        if (s_Flags.landscapeRight && s_Flags.useLaunchStoryboard)
            s_Flags.landscapeLeft = false;
    }

    SetView(s_Splash);
    SetWantsFullScreenLayout(true);
    s_Window = window;
    if (window != nullptr)
    {
        window->AddSubview(s_Splash);
        window->SetRootViewController(this);
        window->BringSubviewToFront(s_Splash);
    }
    const int orientation = ClampOrientation(GetInterfaceOrientation());
    s_Splash->UpdateOrientation(orientation);
    OrientViewForController(this, s_Splash, s_Flags.rotates ? orientation : FixedSplashOrientation());
}

void ShowSplashScreen(UIWindow* window)
{
    delete s_Controller;
    s_Controller = new SplashScreenController();
    s_Controller->Create(window);
}

void HideSplashScreen()
{
    if (s_Splash != nullptr)
    {
        s_Splash->RemoveFromSuperview();
        s_Splash->FreeSubviews();
    }
    if (s_Controller != nullptr)
    {
        if (s_Window != nullptr && s_Window->GetRootViewController() == s_Controller)
            s_Window->SetRootViewController(nullptr);
        s_Controller->SetView(nullptr);
    }
    delete s_Splash;
    s_Splash = nullptr;
    delete s_Controller;
    s_Controller = nullptr;
    s_Window = nullptr;
}
