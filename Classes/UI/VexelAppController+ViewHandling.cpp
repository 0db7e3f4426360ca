#include "Classes/UI/VexelAppController+ViewHandling.h"
#include <algorithm>
#include <vector>
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/VexelAppController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    VexelViewHandling* s_Handling = nullptr;

    struct ViewObservation
    {
        const VexelViewControllerListener* observer;
        NotificationObserverId id;
    };
    std::vector<ViewObservation> s_ViewObservations;
}

VexelViewHandling& VexelViewHandling::Instance()
{
    if (s_Handling == nullptr)
        s_Handling = new VexelViewHandling();
    return *s_Handling;
}

void VexelViewHandling::ResetForTests()
{
    ShellHideActivityIndicator();
    HideSplashScreen();
    delete s_Handling;
    s_Handling = nullptr;
}

VexelView* VexelViewHandling::CreateVexelView() { return VexelView::InitFromMainScreen(); }
VexelViewControllerBase* VexelViewHandling::CreateAutorotatingVexelViewController() { return new VexelDefaultViewController(); }

VexelViewControllerBase* VexelViewHandling::CreateVexelViewControllerForOrientation(int orientation)
{
    switch (orientation)
    {
        case 1: return new VexelPortraitOnlyViewController();
        case 2: return new VexelPortraitUpsideDownOnlyViewController();
        case 3: return new VexelLandscapeRightOnlyViewController();
        case 4: return new VexelLandscapeLeftOnlyViewController();
        default: ShellReportProgrammingError("bad UIInterfaceOrientation provided");
    }
}

VexelViewControllerBase* VexelViewHandling::CreateRootViewControllerForOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
        ShellReportProgrammingError("Bad UIInterfaceOrientation provided");
    if (m_Controllers[orientation] == nullptr)
        m_Controllers[orientation].reset(CreateVexelViewControllerForOrientation(orientation));
    return m_Controllers[orientation].get();
}

VexelViewControllerBase* VexelViewHandling::CreateRootViewController()
{
    VexelViewControllerBase* controller;
    if (EngineIsAutorotating())
    {
        if (m_Controllers[0] == nullptr)
            m_Controllers[0].reset(CreateAutorotatingVexelViewController());
        controller = m_Controllers[0].get();
    }
    else
        controller = CreateRootViewControllerForOrientation(ClampOrientation(EngineGetRequestedOrientation()));
    if (m_CurOrientation == 0)
    {
        const int orientation = controller->GetInterfaceOrientation();
        UpdateAppOrientation(orientation >= 5 ? 1 : orientation);
    }
    return controller;
}

UIViewController* VexelViewHandling::TopMostController() const
{
    UIViewController* controller = m_Window != nullptr ? m_Window->GetRootViewController() : nullptr;
    while (controller != nullptr && controller->GetPresentedViewController() != nullptr)
        controller = controller->GetPresentedViewController();
    return controller;
}

void VexelViewHandling::WillStartWithViewController(VexelViewControllerBase* controller)
{
    m_VexelView->SetContentScaleFactor(UIScreenMain().scale);
    m_VexelView->SetAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_RootView = m_VexelView.get();
    controller->SetView(m_RootView);
    controller->SetWantsFullScreenLayout(true);
}

void VexelViewHandling::WillTransitionToViewController(VexelViewControllerBase* to, VexelViewControllerBase* from)
{
    if (from != nullptr)
        from->SetView(nullptr);
    to->SetView(m_RootView);
}

void VexelViewHandling::TransitionToViewController(VexelViewControllerBase* controller)
{
    WillTransitionToViewController(controller, m_RootController);
    m_RootController = controller;
    ++m_TransitionCount;
    if (m_Window != nullptr)
        m_Window->SetRootViewController(controller);
    if (m_RootView != nullptr)
        m_RootView->LayoutIfNeeded();
}

void VexelViewHandling::CreateWindowAndView()
{
    const UIScreenInfo screen = UIScreenMain();
    if (m_Window == nullptr)
        m_Window.reset(new UIWindow(CGRectMake(0, 0, screen.widthPoints, screen.heightPoints)));
    if (m_VexelView == nullptr)
        m_VexelView.reset(CreateVexelView());
}

void VexelViewHandling::CreateUI()
{
    CreateWindowAndView();
    if (m_VexelView == nullptr)
        ShellReportProgrammingError("_vexelView should be inited at this point");
    if (m_Window == nullptr)
        ShellReportProgrammingError("_window should be inited at this point");
    m_RootController = CreateRootViewController();
    WillStartWithViewController(m_RootController);
    if (m_RootView == nullptr)
        ShellReportProgrammingError("_rootView  should be inited at this point");
    if (m_RootController == nullptr)
        ShellReportProgrammingError("_rootController should be inited at this point");
    m_Window->MakeKeyAndVisible();
    UIViewSetAnimationsEnabled(false);
    ShowSplashScreen(m_Window.get());
    const PlistValue info = Bundle::Main().InfoDictionary();
    const PlistValue* style = info.Find("Vexel_LoadingActivityIndicatorStyle");
    ShellShowActivityIndicator(SplashScreen::Instance(), style != nullptr && style->type == PlistValue::kInteger ? int(style->integer) : -1);
}

void VexelViewHandling::ShowGameUI()
{
    ShellHideActivityIndicator();
    HideSplashScreen();
    if (m_VexelView == nullptr || m_Window == nullptr || m_RootController == nullptr)
        CreateUI();
    m_VexelView->RecreateGLESSurface();
    m_Window->AddSubview(m_RootView);
    m_Window->SetRootViewController(m_RootController);
    m_Window->BringSubviewToFront(m_RootView);
    gShellState.engineStarted = true;
    gShellState.skipPresent = true;
    if (!EngineIsPaused())
        ShellRunFrame();
    gShellState.skipPresent = false;
    if (VexelAppController* controller = VexelAppController::Current())
        controller->Repaint();
    UIViewSetAnimationsEnabled(true);
}

void VexelViewHandling::UpdateAppOrientation(int orientation)
{
    m_CurOrientation = orientation;
    if (m_VexelView != nullptr)
    {
        m_VexelView->WillRotateToOrientation(orientation, 0);
        m_VexelView->DidRotate();
    }
}

void VexelViewHandling::InterfaceWillChangeOrientationTo(int orientation)
{
    const int old = m_CurOrientation;
    m_CurOrientation = orientation;
    if (m_VexelView != nullptr)
        m_VexelView->WillRotateToOrientation(orientation, old);
}

void VexelViewHandling::InterfaceDidChangeOrientationFrom(int)
{
    if (m_VexelView != nullptr)
        m_VexelView->DidRotate();
}

void VexelViewHandling::OrientInterface(int orientation)
{
    if (orientation == m_CurOrientation && !IsRootAutorotating())
        return;
    if (gShellState.engineStarted)
        EngineBeforeOrientationChange();
    KeyboardDelegate::StartReorientation();
    CATransactionBegin();
    const int old = m_CurOrientation;
    InterfaceWillChangeOrientationTo(orientation);
    TransitionToViewController(CreateRootViewControllerForOrientation(orientation));
    InterfaceDidChangeOrientationFrom(old);
    UIApplicationSetStatusBarOrientation(orientation);
    CATransactionCommit();
    KeyboardDelegate::FinishReorientation();
}

void VexelViewHandling::CheckOrientationRequest()
{
    if (EngineIsAutorotating())
    {
        if (IsRootAutorotating())
            return;
        TransitionToViewController(CreateRootViewController());
        UIViewControllerAttemptRotationToDeviceOrientation();
    }
    else
        OrientVexel(ClampOrientation(EngineGetRequestedOrientation()));
}

void* ShellGetRootViewController() { return s_Handling != nullptr ? s_Handling->GetRootController() : nullptr; }
void* ShellGetMainView() { return s_Handling != nullptr ? s_Handling->GetVexelView() : nullptr; }

int ShellGetContentOrientation()
{
    const VexelView* view = s_Handling != nullptr ? s_Handling->GetVexelView() : nullptr;
    return view != nullptr ? view->ContentOrientation() : 0;
}

void ShellAttemptRotationToDeviceOrientation() { UIViewControllerAttemptRotationToDeviceOrientation(); }

void ShellPostViewNotification(const char* name) { NotificationCenter::Default().Post(name, ShellGetRootViewController()); }

void ShellRegisterViewObserver(const VexelViewControllerListener* observer)
{
    if (observer == nullptr)
        return;
    const std::pair<const char*, void (*)(const void*)> handlers[] = {
        {kVexelViewDidLayoutSubviews, observer->viewDidLayoutSubviews},
        {kVexelViewDidDisappear, observer->viewDidDisappear},
        {kVexelViewWillDisappear, observer->viewWillDisappear},
        {kVexelViewDidAppear, observer->viewDidAppear},
        {kVexelViewWillAppear, observer->viewWillAppear},
        {kVexelInterfaceWillChangeOrientation, observer->interfaceWillChangeOrientation},
        {kVexelInterfaceDidChangeOrientation, observer->interfaceDidChangeOrientation},
    };
    for (const auto& handler : handlers)
    {
        if (handler.second == nullptr)
            continue;
        void (*callback)(const void*) = handler.second;
        const NotificationObserverId id =
            NotificationCenter::Default().AddObserver(handler.first, [callback](const Notification& n) { callback(n.object); });
        s_ViewObservations.push_back(ViewObservation{observer, id});
    }
}

void ShellUnregisterViewObserver(const VexelViewControllerListener* observer)
{
    for (const ViewObservation& observation : s_ViewObservations)
        if (observation.observer == observer)
            NotificationCenter::Default().RemoveObserver(observation.id);
    s_ViewObservations.erase(std::remove_if(s_ViewObservations.begin(), s_ViewObservations.end(),
                                            [observer](const ViewObservation& o) { return o.observer == observer; }),
                             s_ViewObservations.end());
}
