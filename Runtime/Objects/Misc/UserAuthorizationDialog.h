// The holder of the user-authorization dialog that the immediate-mode GUI asks, each time it
// dispatches its events, for the component that receives them before all others. No dialog is
// ever shown in this system, so the answer is always none. Main thread only.
#pragma once
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Component;

struct UserAuthorizationDialog
{
    int shown = 0;
    // The dialog's game object, 0 when there is none.
    InstanceID dialog = 0;

    // While the dialog is not shown: none, and a dialog game object that still exists is
    // destroyed.
    static Component* GetGUIReceiver(UserAuthorizationDialog& record);
};

UserAuthorizationDialog& GetUserAuthorizationDialog();
