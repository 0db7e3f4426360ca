// ScreenTintOverlay: puts the sky's screen tint on the screen. In each GUI pass it asks the sky
// controller for the screen colour and draws the screen controller's solid texture over the whole
// screen in it (nothing without a screen controller), the GUI colour restored after; at alpha 0 it switches its own object off, and the sky switches it on
// when an override with a visible screen colour arrives.
#pragma once
#include "Game/GameScript.h"

struct ScreenTintOverlay_Instance : VexelEngine::MonoBehaviour_Instance
{
};

struct ScreenTintOverlay_Statics
{
    ScreenTintOverlay_Instance* instance;  // the overlay registered at its Awake
};

extern ManagedClassRecord ScreenTintOverlay_Class;

ScreenTintOverlay_Statics* ScreenTintOverlayStatics();
// The registered overlay while it lives, else null. The screen controller holds it once that is
// built; until then the overlay registers itself.
ScreenTintOverlay_Instance* ScreenTintOverlay_GetRegistered(void*, const MethodRecord* method);
void ScreenTintOverlay_Awake(ScreenTintOverlay_Instance* self, const MethodRecord* method);
void ScreenTintOverlay_OnGUI(ScreenTintOverlay_Instance* self, const MethodRecord* method);
void ResetScreenTintOverlayStatics();

void DefineScreenTintOverlayClass(ManagedImage* image);
