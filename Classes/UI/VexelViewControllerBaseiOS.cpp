#include "Classes/UI/VexelViewControllerBaseiOS.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/VexelAppController+ViewHandling.h"
#include "Classes/VexelAppController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjCRuntime/ObjCRuntime.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

const char* const kVexelViewDidLayoutSubviews = "kVexelViewDidLayoutSubviews";
const char* const kVexelViewDidDisappear = "kVexelViewDidDisappear";
const char* const kVexelViewWillDisappear = "kVexelViewWillDisappear";
const char* const kVexelViewDidAppear = "kVexelViewDidAppear";
const char* const kVexelViewWillAppear = "kVexelViewWillAppear";
const char* const kVexelInterfaceWillChangeOrientation = "kVexelInterfaceWillChangeOrientation";
const char* const kVexelInterfaceDidChangeOrientation = "kVexelInterfaceDidChangeOrientation";

namespace
{
    // -1 not read yet.
    int s_StatusBarHidden = -1;
    int s_StatusBarStyle = -1;
}

const char* const kSelectorViewWillTransitionToSize = "viewWillTransitionToSize:withTransitionCoordinator:";
const char* const kSelectorWillRotateToOrientation = "willRotateToInterfaceOrientation:duration:";
const char* const kSelectorDidRotateFromOrientation = "didRotateFromInterfaceOrientation:";

namespace
{
    const char* const kTypesSizeTransition = "v@:{CGSize=dd}@";
    const char* const kTypesWillRotate = "v@:id";
    const char* const kTypesDidRotate = "v@:i";

    void PlatformSizeTransition(UIViewController* self, const CGSize& size, UIViewControllerTransitionCoordinator* coordinator)
    {
        self->UIViewController::ViewWillTransitionToSize(size, coordinator);
    }
    void PlatformWillRotate(UIViewController* self, int to, double duration) { self->UIViewController::WillRotateToInterfaceOrientation(to, duration); }
    void PlatformDidRotate(UIViewController* self, int from) { self->UIViewController::DidRotateFromInterfaceOrientation(from); }

    void BaseSizeTransition(UIViewController* self, const CGSize& size, UIViewControllerTransitionCoordinator* coordinator)
    {
        static_cast<VexelViewControllerBase*>(self)->VexelViewControllerBase::ViewWillTransitionToSize(size, coordinator);
    }
    void BaseWillRotate(UIViewController* self, int to, double duration)
    {
        static_cast<VexelViewControllerBase*>(self)->VexelViewControllerBase::WillRotateToInterfaceOrientation(to, duration);
    }
    void BaseDidRotate(UIViewController* self, int from)
    {
        static_cast<VexelViewControllerBase*>(self)->VexelViewControllerBase::DidRotateFromInterfaceOrientation(from);
    }

    void AddRotationHooks(ObjCClass* cls, ViewWillTransitionToSizeIMP size, WillRotateToOrientationIMP will, DidRotateFromOrientationIMP did)
    {
        ObjCClassAddMethod(cls, kSelectorViewWillTransitionToSize, reinterpret_cast<IMP>(size), kTypesSizeTransition);
        ObjCClassAddMethod(cls, kSelectorWillRotateToOrientation, reinterpret_cast<IMP>(will), kTypesWillRotate);
        ObjCClassAddMethod(cls, kSelectorDidRotateFromOrientation, reinterpret_cast<IMP>(did), kTypesDidRotate);
    }
}

ObjCClass* VexelViewControllerBaseObjCClass()
{
    if (ObjCClass* existing = ObjCGetClass("VexelViewControllerBase"))
        return existing;
    ObjCClass* platform = ObjCRegisterClass("UIViewController", nullptr);
    AddRotationHooks(platform, &PlatformSizeTransition, &PlatformWillRotate, &PlatformDidRotate);
    ObjCClass* base = ObjCRegisterClass("VexelViewControllerBase", platform);
    AddRotationHooks(base, &BaseSizeTransition, &BaseWillRotate, &BaseDidRotate);
    return base;
}

void VexelViewControllerBase::ResetCachedAnswersForTests() { s_StatusBarHidden = s_StatusBarStyle = -1; }

bool VexelViewControllerBase::PrefersStatusBarHidden()
{
    if (s_StatusBarHidden < 0)
    {
        const PlistValue info = Bundle::Main().InfoDictionary();
        const PlistValue* value = info.Find("UIStatusBarHidden");
        s_StatusBarHidden = value == nullptr ? 1 : value->IsTrue() ? 1 : 0;
    }
    return s_StatusBarHidden != 0;
}

int VexelViewControllerBase::PreferredStatusBarStyle()
{
    if (s_StatusBarStyle < 0)
    {
        std::string style;
        const bool found = Bundle::Main().InfoString("UIStatusBarStyle", style);
        s_StatusBarStyle = found && (style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent") ? 1 : 0;
    }
    return s_StatusBarStyle;
}

void VexelViewControllerBase::ViewDidLayoutSubviews() { ShellPostViewNotification(kVexelViewDidLayoutSubviews); }
void VexelViewControllerBase::ViewWillAppear(bool) { ShellPostViewNotification(kVexelViewWillAppear); }
void VexelViewControllerBase::ViewDidAppear(bool) { ShellPostViewNotification(kVexelViewDidAppear); }
void VexelViewControllerBase::ViewWillDisappear(bool) { ShellPostViewNotification(kVexelViewWillDisappear); }
void VexelViewControllerBase::ViewDidDisappear(bool) { ShellPostViewNotification(kVexelViewDidDisappear); }

void VexelViewControllerBase::ViewWillTransitionToSize(const CGSize& size, UIViewControllerTransitionCoordinator* coordinator)
{
    const int current = ClampOrientation(GetInterfaceOrientation());
    CGAffineTransform zero;
    zero.a = zero.d = 0;
    const int target = OrientationAfterTransform(current, coordinator != nullptr ? coordinator->TargetTransform() : zero);
    // An orientation the controller does not allow is not followed at all.
    if ((SupportedInterfaceOrientations() & InterfaceOrientationMaskBit(target)) == 0)
        return;
    UIViewSetAnimationsEnabled(EngineUseAnimatedAutorotation());
    KeyboardDelegate::StartReorientation();
    VexelViewHandling& handling = VexelViewHandling::Instance();
    handling.InterfaceWillChangeOrientationTo(target);
    auto finish = [this, current] {
        if (UIView* view = GetView())
            view->LayoutIfNeeded();
        VexelViewHandling::Instance().InterfaceDidChangeOrientationFrom(current);
        KeyboardDelegate::FinishReorientation();
        UIViewSetAnimationsEnabled(true);
    };
    if (coordinator != nullptr)
        coordinator->AnimateAlongsideTransition(finish);
    else
        finish();
    UIViewController::ViewWillTransitionToSize(size, coordinator);
}

void VexelViewControllerBase::WillRotateToInterfaceOrientation(int to, double duration)
{
    UIViewSetAnimationsEnabled(EngineUseAnimatedAutorotation());
    VexelViewHandling::Instance().InterfaceWillChangeOrientationTo(ClampOrientation(to));
    KeyboardDelegate::StartReorientation();
    ShellPostViewNotification(kVexelInterfaceWillChangeOrientation);
    UIViewController::WillRotateToInterfaceOrientation(to, duration);
}

void VexelViewControllerBase::DidRotateFromInterfaceOrientation(int from)
{
    if (UIView* view = GetView())
        view->LayoutIfNeeded();
    VexelViewHandling::Instance().InterfaceDidChangeOrientationFrom(ClampOrientation(from));
    KeyboardDelegate::FinishReorientation();
    UIViewSetAnimationsEnabled(true);
    ShellPostViewNotification(kVexelInterfaceDidChangeOrientation);
    UIViewController::DidRotateFromInterfaceOrientation(from);
}

unsigned VexelDefaultViewController::SupportedInterfaceOrientations()
{
    if (!EngineIsAutorotating())
        ShellReportProgrammingError("VexelDefaultViewController should be used only if vexel is set to autorotate");
    unsigned mask = 0;
    for (int orientation = 1; orientation <= 4; ++orientation)
        if (EngineIsOrientationEnabled(orientation))
            mask |= InterfaceOrientationMaskBit(orientation);
    return mask;
}

void VexelFixedViewController::ViewWillAppear(bool animated)
{
    VexelViewHandling::Instance().UpdateAppOrientation(m_Orientation);
    VexelViewControllerBase::ViewWillAppear(animated);
}
