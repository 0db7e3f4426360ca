// KitEventListener: the per-object receiver of the kit's click and press messages, which hands
// them to the delegates that screens set (replacing) or combine (adding); and KitKeyNavigation, a
// control's up, down, left and right neighbours for key and controller navigation.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"

struct KitEventListener_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedDelegate* onClick;  // KitEventListener/ClickDelegate (clicked object)
    ManagedDelegate* onPress;  // KitEventListener/PressDelegate (object, pressed)
};

enum KitNavigationDirection
{
    kKitNavigateUp = 0,
    kKitNavigateDown = 1,
    kKitNavigateLeft = 2,
    kKitNavigateRight = 3
};

// Constraint 3 follows the explicit links only; the others fall back to the nearest navigable
// control in the direction when the link is not set.
constexpr int32_t kKitNavigationExplicit = 3;

struct KitKeyNavigation_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t constraint;
    VexelEngine::GameObject_Instance* onUp;
    VexelEngine::GameObject_Instance* onDown;
    VexelEngine::GameObject_Instance* onLeft;
    VexelEngine::GameObject_Instance* onRight;
};

extern ManagedClassRecord KitEventListener_Class;
extern ManagedClassRecord KitClickDelegate_Class;
extern ManagedClassRecord KitPressDelegate_Class;
extern ManagedClassRecord KitKeyNavigation_Class;

// The object's listener, added when missing; null for a missing or destroyed object.
KitEventListener_Instance* KitEventListener_Get(void*, VexelEngine::GameObject_Instance* gameObject, const MethodRecord* method);
// Message handlers: run the delegates with the listener's object.
void KitEventListener_OnClick(KitEventListener_Instance* self, const MethodRecord* method);
void KitEventListener_OnPress(KitEventListener_Instance* self, ManagedBool pressed, const MethodRecord* method);
// A delegate of the listener's types on a method (target null for a static method).
ManagedDelegate* NewKitClickDelegate(ManagedObjectHeader* target, const MethodRecord* method);
ManagedDelegate* NewKitPressDelegate(ManagedObjectHeader* target, const MethodRecord* method);

// The neighbour in the direction (KitNavigationDirection), or null.
VexelEngine::GameObject_Instance* KitKeyNavigation_GetTarget(KitKeyNavigation_Instance* self, int32_t direction, const MethodRecord* method);
// Registry list of navigable controls.
ManagedList* KitKeyNavigation_GetList();

void DefineKitEventListenerClasses(ManagedImage* image);
