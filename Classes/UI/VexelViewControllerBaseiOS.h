// The shell's view controllers: the base posts the view notifications and carries rotations to
// the view handling and the keyboard; the default controller follows the engine's enabled
// orientations, the four fixed ones allow one orientation each.
#pragma once
#include "Platform/UIKit/UIViewController.h"

struct ObjCClass;

// View notification names, posted with the root view controller as object.
extern const char* const kVexelViewDidLayoutSubviews;
extern const char* const kVexelViewDidDisappear;
extern const char* const kVexelViewWillDisappear;
extern const char* const kVexelViewDidAppear;
extern const char* const kVexelViewWillAppear;
extern const char* const kVexelInterfaceWillChangeOrientation;
extern const char* const kVexelInterfaceDidChangeOrientation;

class VexelViewControllerBase : public UIViewController
{
public:
    bool ShouldAutorotate() override { return true; }
    // "UIStatusBarHidden" of the information dictionary (hidden when absent), read once.
    bool PrefersStatusBarHidden() override;
    // 1 (light content) for "UIStatusBarStyleBlackOpaque" or "...BlackTranslucent", read once.
    int PreferredStatusBarStyle() override;
    void ViewDidLayoutSubviews() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;
    // The rotation hooks: from iOS 8 the size transition, before it the will / did rotate pair.
    void ViewWillTransitionToSize(const CGSize& size, UIViewControllerTransitionCoordinator* coordinator) override;
    void WillRotateToInterfaceOrientation(int to, double duration) override;
    void DidRotateFromInterfaceOrientation(int from) override;
    // The status-bar answers are read again (tests).
    static void ResetCachedAnswersForTests();
};

// The rotation hooks' selectors and implementation types in the class runtime.
extern const char* const kSelectorViewWillTransitionToSize;   // viewWillTransitionToSize:withTransitionCoordinator:
extern const char* const kSelectorWillRotateToOrientation;     // willRotateToInterfaceOrientation:duration:
extern const char* const kSelectorDidRotateFromOrientation;    // didRotateFromInterfaceOrientation:
typedef void (*ViewWillTransitionToSizeIMP)(UIViewController* self, const CGSize& size, UIViewControllerTransitionCoordinator* coordinator);
typedef void (*WillRotateToOrientationIMP)(UIViewController* self, int to, double duration);
typedef void (*DidRotateFromOrientationIMP)(UIViewController* self, int from);
// "VexelViewControllerBase" in the class runtime, under "UIViewController", each with its rotation
// hooks; registered on first use.
ObjCClass* VexelViewControllerBaseObjCClass();

class VexelDefaultViewController : public VexelViewControllerBase
{
public:
    unsigned SupportedInterfaceOrientations() override;
};

// One orientation each; appearing sets the application's orientation to it.
class VexelFixedViewController : public VexelViewControllerBase
{
public:
    explicit VexelFixedViewController(int orientation) : m_Orientation(orientation) {}
    unsigned SupportedInterfaceOrientations() override { return 1u << m_Orientation; }
    void ViewWillAppear(bool animated) override;
    int FixedOrientation() const { return m_Orientation; }

private:
    int m_Orientation;
};

class VexelPortraitOnlyViewController : public VexelFixedViewController
{
public:
    VexelPortraitOnlyViewController() : VexelFixedViewController(1) {}
};
class VexelPortraitUpsideDownOnlyViewController : public VexelFixedViewController
{
public:
    VexelPortraitUpsideDownOnlyViewController() : VexelFixedViewController(2) {}
};
class VexelLandscapeRightOnlyViewController : public VexelFixedViewController
{
public:
    VexelLandscapeRightOnlyViewController() : VexelFixedViewController(3) {}
};
class VexelLandscapeLeftOnlyViewController : public VexelFixedViewController
{
public:
    VexelLandscapeLeftOnlyViewController() : VexelFixedViewController(4) {}
};
