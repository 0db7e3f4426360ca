#include "Platform/UIKit/UIWindow.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"

namespace
{
    // Main thread only. The interface window is the last key window on the main screen: windows
    // on external screens can become key but never rotate with the device.
    UIWindow* s_KeyWindow = nullptr;
    UIWindow* s_InterfaceWindow = nullptr;
}

UIWindow::~UIWindow()
{
    if (s_KeyWindow == this)
        s_KeyWindow = nullptr;
    if (s_InterfaceWindow == this)
    {
        s_InterfaceWindow = nullptr;
        UIDeviceSetOrientationListener(nullptr);
    }
}

void UIWindow::SetRootViewController(UIViewController* controller)
{
    if (controller == m_Root)
        return;
    if (m_Root != nullptr)
    {
        m_Root->ViewWillDisappear(false);
        if (m_Root->GetView() != nullptr && m_Root->GetView()->GetSuperview() == this)
            m_Root->GetView()->RemoveFromSuperview();
        m_Root->ViewDidDisappear(false);
    }
    m_Root = controller;
    if (m_Root != nullptr)
    {
        const unsigned mask = m_Root->SupportedInterfaceOrientations();
        int orientation = m_InterfaceOrientation;
        if ((mask & (1u << orientation)) == 0)
            for (int candidate = 1; candidate <= 4; ++candidate)
                if (mask & (1u << candidate))
                {
                    orientation = candidate;
                    break;
                }
        m_Root->SetInterfaceOrientation(orientation);
        m_Root->ViewWillAppear(false);
        if (m_Root->GetView() != nullptr)
            AddSubview(m_Root->GetView());
        ApplyInterfaceOrientation(orientation);
        m_Root->ViewDidAppear(false);
    }
}

void UIWindow::ApplyInterfaceOrientation(int orientation)
{
    if (UIInterfaceOrientationIsLandscape(orientation) != UIInterfaceOrientationIsLandscape(m_InterfaceOrientation))
    {
        const CGSize size = GetBounds().size;
        SetBounds(CGRectMake(0, 0, size.height, size.width));
    }
    m_InterfaceOrientation = orientation;
    if (m_Root == nullptr)
        return;
    m_Root->SetInterfaceOrientation(orientation);
    if (UIView* view = m_Root->GetView())
    {
        const CGSize size = GetBounds().size;
        view->SetFrame(CGRectMake(0, 0, size.width, size.height));
        view->LayoutIfNeeded();
    }
}

void UIWindow::MakeKeyAndVisible()
{
    s_KeyWindow = this;
    SetHidden(false);
    if (m_Screen != nullptr && m_Screen != UIScreen::MainScreen())
        return;
    s_InterfaceWindow = this;
    UIDeviceSetOrientationListener(&UIViewControllerAttemptRotationToDeviceOrientation);
}

bool UIWindow::IsKeyWindow() const { return s_KeyWindow == this; }
UIWindow* UIWindow::KeyWindow() { return s_KeyWindow; }
UIWindow* UIWindow::InterfaceWindow() { return s_InterfaceWindow; }
