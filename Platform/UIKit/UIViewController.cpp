#include "Platform/UIKit/UIViewController.h"
#include <cmath>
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
