// Orientation arithmetic shared by the views, the view controllers and the splash screen. Engine
// and platform use the same numbers (1 portrait, 2 upside down, 3 and 4 landscape, 5 auto-rotation
// in requests) but name the landscape ones oppositely; the table below is the one place that
// pairs them.
#pragma once
#include <cstdint>
#include "Platform/UIKit/UIGeometry.h"

class UIView;
class UIViewController;

struct OrientationNames
{
    int orientation;
    // The engine's ScreenOrientation and the platform's UIInterfaceOrientation of that number.
    int engineValue;
    int interfaceValue;
    const char* engineName;
    const char* interfaceName;
};
// Rows for orientations 1..4.
extern const OrientationNames kOrientationTable[4];

// The platform's interface orientation for an engine orientation, and back (0 outside 1..4).
int InterfaceOrientationFromEngine(int engineOrientation);
int EngineOrientationFromInterface(int interfaceOrientation);
// Bit 1 << orientation of an interface-orientation mask; 0 outside 1..4.
uint32_t InterfaceOrientationMaskBit(int orientation);
// Values above 4 (auto-rotation, unknown) become portrait.
int ClampOrientation(int orientation);

CGAffineTransform TransformForOrientation(int orientation);
CGAffineTransform TransformBetweenOrientations(int from, int to);
// The orientation reached by turning `orientation` by the transform's rotation (multiples of 90).
int OrientationAfterTransform(int orientation, const CGAffineTransform& transform);
// Turns `view` so that its content shows in `orientation` under the controller.
void OrientViewForController(UIViewController* controller, UIView* view, int orientation);
