// KitActivateOnClick: on the kit's click message, sets its target's active flag to `state` (shows
// or hides the target and everything under it), so that a scene answers a click or a click sent by
// name with objects coming and going. A disabled component ignores the click.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"

struct KitActivateOnClick_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::GameObject_Instance* target;  // own object when null
    ManagedBool state;                         // what the click sets the target's active flag to
};

extern ManagedClassRecord KitActivateOnClick_Class;

void KitActivateOnClick_OnClick(KitActivateOnClick_Instance* self, const MethodRecord* method);

void DefineKitActivateOnClickClasses(ManagedImage* image);
