#include "Platform/UIKit/UIViewController.h"
#include <cmath>
#include "Platform/Darwin/SystemLog.h"
#include "Platform/UIKit/UIDevice.h"

namespace
{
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
}

void UIViewControllerTransitionCoordinator::Complete()
{
    std::vector<std::function<void()>> completions;
    completions.swap(m_Completions);
    for (std::function<void()>& completion : completions)
        completion();
}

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
    UIWindow* window = UIWindow::InterfaceWindow();
    UIViewController* root = window != nullptr ? window->GetRootViewController() : nullptr;
    const int target = UIDeviceGetOrientation();
    if (root == nullptr || target < 1 || target > 4)
        return;
    const int current = window->GetInterfaceOrientation();
    if (current == target || !root->ShouldAutorotate() || (root->SupportedInterfaceOrientations() & (1u << target)) == 0)
        return;
    const double radians = UIInterfaceRotationDegrees(current, target) * M_PI / 180.0;
    UIViewControllerTransitionCoordinator coordinator(CGAffineTransformMakeRotation(radians));
    CGSize size = window->GetBounds().size;
    if (UIInterfaceOrientationIsLandscape(current) != UIInterfaceOrientationIsLandscape(target))
        size = CGSize{size.height, size.width};
    root->ViewWillTransitionToSize(size, &coordinator);
    window->ApplyInterfaceOrientation(target);
    coordinator.Complete();
}

int UIViewControllerAttemptRotationCount() { return s_AttemptRotationCount; }

void UIViewController::SetPresentedViewController(UIViewController* controller)
{
    if (m_Presented != nullptr && m_Presented->m_Presenting == this)
        m_Presented->m_Presenting = nullptr;
    m_Presented = controller;
    std::shared_ptr<UIViewController> released;
    if (m_PresentedHold.get() != controller)
        released.swap(m_PresentedHold);
}

bool UIViewController::PresentViewController(std::shared_ptr<UIViewController> controller, bool animated, std::function<void()> completion)
{
    if (controller == nullptr)
        return false;
    if (m_Presented != nullptr || controller->m_Presenting != nullptr || controller.get() == this)
    {
        SystemLogWrite(4, "Warning: attempt to present a view controller on one that is already presenting or from itself");
        return false;
    }
    m_PresentedHold = controller;
    m_Presented = controller.get();
    controller->m_Presenting = this;
    controller->m_PresentedAnimated = animated;
    if (completion)
        completion();
    return true;
}

void UIViewController::DismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    ++m_DismissRequests;
    m_LastDismissAnimated = animated;
    UIViewController* presenter = m_Presented != nullptr ? this : m_Presenting;
    if (presenter == nullptr)
        return;
    if (presenter->m_Presented != nullptr)
        presenter->m_Presented->m_Presenting = nullptr;
    presenter->m_Presented = nullptr;
    // Released last: the receiver may be the controller that goes.
    std::shared_ptr<UIViewController> released;
    released.swap(presenter->m_PresentedHold);
    if (completion)
        completion();
}
