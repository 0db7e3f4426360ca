#include "Classes/UI/OrientationSupport.h"
#include <cmath>
#include <cstdio>
#include "Classes/VexelAppController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

const OrientationNames kOrientationTable[4] = {
    {1, 1, UIInterfaceOrientationPortrait, "Portrait", "UIInterfaceOrientationPortrait"},
    {2, 2, UIInterfaceOrientationPortraitUpsideDown, "PortraitUpsideDown", "UIInterfaceOrientationPortraitUpsideDown"},
    {3, 3, UIInterfaceOrientationLandscapeRight, "LandscapeLeft", "UIInterfaceOrientationLandscapeRight"},
    {4, 4, UIInterfaceOrientationLandscapeLeft, "LandscapeRight", "UIInterfaceOrientationLandscapeLeft"},
};

int InterfaceOrientationFromEngine(int engineOrientation)
{
    for (const OrientationNames& row : kOrientationTable)
        if (row.engineValue == engineOrientation)
            return row.interfaceValue;
    return 0;
}

int EngineOrientationFromInterface(int interfaceOrientation)
{
    for (const OrientationNames& row : kOrientationTable)
        if (row.interfaceValue == interfaceOrientation)
            return row.engineValue;
    return 0;
}

uint32_t InterfaceOrientationMaskBit(int orientation) { return orientation >= 1 && orientation <= 4 ? 1u << orientation : 0u; }

int ClampOrientation(int orientation) { return orientation > 4 ? 1 : orientation; }

CGAffineTransform TransformForOrientation(int orientation)
{
    switch (orientation)
    {
        case 2: return CGAffineTransformMakeRotation(M_PI);
        case 3: return CGAffineTransformMakeRotation(M_PI_2);
        case 4: return CGAffineTransformMakeRotation(-M_PI_2);
        default: return CGAffineTransformIdentity();
    }
}

CGAffineTransform TransformBetweenOrientations(int from, int to)
{
    return CGAffineTransformConcat(CGAffineTransformInvert(TransformForOrientation(from)), TransformForOrientation(to));
}

int OrientationAfterTransform(int orientation, const CGAffineTransform& transform)
{
    const int degrees = int(std::lround(std::atan2(transform.b, transform.a) * 180.0 / M_PI));
    if (degrees == 0)
        return orientation;
    if (degrees != 90 && degrees != -90 && degrees != 180 && degrees != -180)
        ShellReportProgrammingError("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
    if (orientation < 1 || orientation > 4)
    {
        std::printf("rotation unhandled: %d\n", degrees);
        return orientation;
    }
    static const int kHalfTurn[4] = {2, 1, 4, 3};
    static const int kQuarter[4] = {3, 4, 2, 1};
    static const int kMinusQuarter[4] = {4, 3, 1, 2};
    const int index = orientation - 1;
    if (degrees == 90)
        return kQuarter[index];
    if (degrees == -90)
        return kMinusQuarter[index];
    return kHalfTurn[index];
}

void OrientViewForController(UIViewController* controller, UIView* view, int orientation)
{
    if (view == nullptr)
        return;
    const int from = controller != nullptr ? ClampOrientation(controller->GetInterfaceOrientation()) : 1;
    const CGAffineTransform target = gShellState.osAtLeast80 ? TransformBetweenOrientations(from, orientation) : TransformForOrientation(orientation);
    const CGAffineTransform change = CGAffineTransformConcat(CGAffineTransformInvert(view->GetTransform()), target);
    const CGSize old = view->GetBounds().size;
    const CGSize turned = CGSizeApplyAffineTransform(old, change);
    view->SetTransform(target);
    view->SetBounds(CGRectMake(0, 0, std::fabs(std::round(turned.width * 1e6) / 1e6), std::fabs(std::round(turned.height * 1e6) / 1e6)));
}
