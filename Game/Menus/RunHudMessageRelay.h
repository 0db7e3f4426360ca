// RunHudMessageRelay: the in-run display's answer to the messages the craft sends the menu root's
// object (its message panel shown and hidden, the streak bonus, the multiplier loss and the pause
// hint). It sits on the menu root's object and sends the kit's click message to the display's
// object named for each, so the scene decides what each one shows, hides or plays (the kit's
// activation and tween components). A missing target lets its message pass unanswered.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"

struct RunHudMessageRelay_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::GameObject_Instance* panelShown;
    VexelEngine::GameObject_Instance* panelHidden;
    VexelEngine::GameObject_Instance* streakBonus;
    VexelEngine::GameObject_Instance* multiplierLost;
    VexelEngine::GameObject_Instance* pauseHint;
};

extern ManagedClassRecord RunHudMessageRelay_Class;

// Its methods are named by the messages (kRunHudShowPanelMessage and the others of RunHudScreen.h),
// one a field in this order.
void DefineRunHudMessageRelayClass(ManagedImage* image);
