// KeyBindingMenu: the binding page of the key-binding menu, drawn with the immediate-mode GUI in
// the component's own OnGUI whenever BindingMenuSettings shows it: window 0 lists every binding
// of InputBinder with its name and two slot buttons, beside a column of page, calibrate, reset
// and close buttons; window 1 is the calibration prompt. A slot button starts the binder's own
// listening for that slot; while the binder listens and for 0.15 s of real time after, slot
// buttons start nothing, so the click that ended a capture cannot start the next one. The window
// fits the screen up to the settings' maximum size and is centred; it cannot be moved.
#pragma once
#include "Game/Core/Input/BindingMenuSettings.h"
#include "Game/Core/Input/KeyBindingMenuLayout.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

struct KeyBindingMenu_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Rect windowRect;
    float windowHeight;
    float windowWidth;
    ManagedBool promptOpen;
    VexelEngine::Vector2 scrollPosition;
    float clickBlockedUntil;  // real time since start-up
    ManagedString* labelStyle;
    ManagedString* buttonStyle;
    ManagedString* promptWindowStyle;
    ManagedString* promptButtonStyle;
};

extern ManagedClassRecord KeyBindingMenu_Class;

void KeyBindingMenu_Start(KeyBindingMenu_Instance* self, const MethodRecord* method);
void KeyBindingMenu_OnGUI(KeyBindingMenu_Instance* self, const MethodRecord* method);
void KeyBindingMenu_DrawBindingWindow(KeyBindingMenu_Instance* self, int32_t windowId, const MethodRecord* method);
void KeyBindingMenu_DrawCalibrationPrompt(KeyBindingMenu_Instance* self, int32_t windowId, const MethodRecord* method);
// The first step of every GUI pass while the page is shown: while the binder listens, slot
// clicks stay blocked until 0.15 s of real time from now.
void KeyBindingMenu_UpdateClickGuard(KeyBindingMenu_Instance* self, const MethodRecord* method);
// What a click on slot 1 or 2 of binding i does: clicked is the button's result, leftButtonUp
// whether the left mouse button went up this frame. The primary needs the release, the secondary
// does not (keyboard activation); neither starts before the guard's real time has passed.
// Answers whether it started listening.
ManagedBool KeyBindingMenu_SlotClicked(KeyBindingMenu_Instance* self, int32_t binding, int32_t slot, ManagedBool clicked,
                                       ManagedBool leftButtonUp, const MethodRecord* method);

void DefineKeyBindingMenuClass(ManagedImage* image);
