#include "Platform/UIKit/UIViewController.h"
#include <cmath>
#include "Platform/UIKit/UIDevice.h"

namespace
{
    UIWindow* s_KeyWindow = nullptr;
    int s_AttemptRotationCount = 0;

    int OrientationDegrees(int orientation)
    {
        switch (orientation)
        {
            case UIInterfaceOrientationPortraitUpsideDown: return 180;
            case UIInterfaceOrientationLandscapeRight: return 90;
            case UIInterfaceOrientationLandscapeLeft: return -90;
            default: return 0;
        }
    }

    bool IsLandscape(int orientation) { return orientation == UIInterfaceOrientationLandscapeRight || orientation == UIInterfaceOrientationLandscapeLeft; }
}

void UIViewControllerTransitionCoordinator::Complete()
{
    std::vector<std::function<void()>> completions;
    completions.swap(m_Completions);
    for (std::function<void()>& completion : completions)
        completion();
}

UIWindow::~UIWindow()
{
    if (s_KeyWindow == this)
    {
        s_KeyWindow = nullptr;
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
    if (IsLandscape(orientation) != IsLandscape(m_InterfaceOrientation))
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
    UIDeviceSetOrientationListener(&UIViewControllerAttemptRotationToDeviceOrientation);
}

UIWindow* UIWindow::KeyWindow() { return s_KeyWindow; }

int UIInterfaceRotationDegrees(int from, int to)
{
    int degrees = OrientationDegrees(to) - OrientationDegrees(from);
    while (degrees > 180)
        degrees -= 360;
    while (degrees <= -180)
        degrees += 360;
    return degrees;
}

void UIViewControllerAttemptRotationToDeviceOrientation()
{
    ++s_AttemptRotationCount;
    UIViewController* root = s_KeyWindow != nullptr ? s_KeyWindow->GetRootViewController() : nullptr;
    const int target = UIDeviceGetOrientation();
    if (root == nullptr || target < 1 || target > 4)
        return;
    const int current = s_KeyWindow->GetInterfaceOrientation();
    if (current == target || !root->ShouldAutorotate() || (root->SupportedInterfaceOrientations() & (1u << target)) == 0)
        return;
    const double radians = UIInterfaceRotationDegrees(current, target) * M_PI / 180.0;
    UIViewControllerTransitionCoordinator coordinator(CGAffineTransformMakeRotation(radians));
    CGSize size = s_KeyWindow->GetBounds().size;
    if (IsLandscape(current) != IsLandscape(target))
        size = CGSize{size.height, size.width};
    root->ViewWillTransitionToSize(size, &coordinator);
    s_KeyWindow->ApplyInterfaceOrientation(target);
    coordinator.Complete();
}

int UIViewControllerAttemptRotationCount() { return s_AttemptRotationCount; }
