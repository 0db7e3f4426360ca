#include "Game/Core/KeepSelectedInView.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/UICamera.h"

using namespace VexelEngine;

ManagedClassRecord KeepSelectedInView_Class;

namespace
{
    MethodRecord s_Methods[] = {
        MakeMethod<&KeepSelectedInView_Init>("Start"),
        MakeMethod<&KeepSelectedInView_Update>("Update"),
    };
}

void KeepSelectedInView_Init(KeepSelectedInView_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->ownObject = WidgetKit::GameObjectOf(self);
    self->ownTransform = WidgetKit::TransformOf(self);
    self->scrollView = nullptr;
    for (Transform_Instance* at = self->ownTransform; WidgetKit::Alive(at) && self->scrollView == nullptr; at = Transform_get_parent(at, nullptr))
        self->scrollView = WidgetKit::FindComponent<KitScrollView_Instance>(WidgetKit::GameObjectOf(at), &KitScrollView_Class);
}

void KeepSelectedInView_Update(KeepSelectedInView_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::ActiveAndEnabled(self) || !WidgetKit::Alive(self->scrollView))
        return;
    StaticConstructorGuard(&UICamera_Class);
    UICamera_Statics* kit = UICameraStatics();
    GameObject_Instance* selected = kit->selectedObject;
    if (!WidgetKit::Alive(selected) || selected == self->lastHandled)
        return;
    Transform_Instance* viewTransform = WidgetKit::TransformOf(self->scrollView);
    if (Transform_IsChildOf(WidgetKit::TransformOf(selected), viewTransform, nullptr) == 0)
        return;
    // Only controller navigation scrolls.
    if (kit->controlScheme == kKitSchemeTouch || kit->controlScheme == kKitSchemeMouse)
        return;
    KitPanel_Instance* panel = KitScrollView_get_panel(self->scrollView, nullptr);
    if (!WidgetKit::Alive(panel))
        return;
    const Bounds bounds = KitWidget_CalculateRelativeBounds(nullptr, viewTransform, WidgetKit::TransformOf(selected), nullptr);
    const Vector2 min{bounds.center.x - bounds.extents.x, bounds.center.y - bounds.extents.y};
    const Vector2 max{bounds.center.x + bounds.extents.x, bounds.center.y + bounds.extents.y};
    Vector3 offset = KitPanel_CalculateConstrainOffset(panel, min, max, nullptr);
    if (self->scrollView->movement == kKitArrangementVertical)
        offset.x = 0.0f;
    else
        offset.y = 0.0f;
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= kKeepInViewMinSquared)
        return;
    const Vector3 at = Transform_get_localPosition(self->ownTransform, nullptr);
    KitSpringPanel_Begin(nullptr, WidgetKit::GameObjectOf(panel), Vector3{at.x + offset.x, at.y + offset.y, at.z + offset.z}, kKeepInViewStrength, nullptr);
    self->lastHandled = selected;
}

void DefineKeepSelectedInViewClass(ManagedImage* image)
{
    using T = KeepSelectedInView_Instance;
    ManagedClassBuilder builder(image, KeepSelectedInView_Class, "", "KeepSelectedInView", &MonoBehaviour_Class, sizeof(T));
    builder.Field("ownObject", offsetof(T, ownObject), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("ownTransform", offsetof(T, ownTransform), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("scrollView", offsetof(T, scrollView), kTypeClass, &KitScrollView_Class, kFieldAttrPrivate)
        .Field("lastHandled", offsetof(T, lastHandled), kTypeClass, &GameObject_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
