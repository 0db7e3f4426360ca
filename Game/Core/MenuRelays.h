// The menus' relays for controller use: SelectionRedirect passes the selection a container
// receives on to the first of its targets that can take it, and ButtonKeyRelay presses and clicks
// its control when its binding or its key is used while its screen is the front one (by default
// the back binding and Escape, so that every back button answers both).
#pragma once
#include "Game/GameScript.h"

struct MenuScreen_Instance;

constexpr int32_t kButtonKeyRelayDefaultKey = 27;  // Escape

struct SelectionRedirect_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedArray* targets;  // Component[]
};

struct ButtonKeyRelay_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedString* bindingName;  // the back binding by default
    int32_t keyCode;
    MenuScreen_Instance* ownerScreen;  // found at start when not set
};

struct ButtonKeyRelay_Statics
{
    int32_t lastRelayFrame;  // the frame of the last press or release any relay passed on
};

extern ManagedClassRecord SelectionRedirect_Class;
extern ManagedClassRecord ButtonKeyRelay_Class;

ButtonKeyRelay_Statics* ButtonKeyRelayStatics();
void ResetButtonKeyRelayStatics();

// The kit's select notice: when selected, the first live target active in the hierarchy takes
// the selection.
void SelectionRedirect_OnSelect(SelectionRedirect_Instance* self, ManagedBool selected, const MethodRecord* method);

void ButtonKeyRelay_ctor(ButtonKeyRelay_Instance* self, const MethodRecord* method);
// Start: without an owner screen, the nearest MenuScreen above the relay's parent.
void ButtonKeyRelay_FindOwnerScreen(ButtonKeyRelay_Instance* self, const MethodRecord* method);
// One relayed press or release a frame across every relay, so one key never works two controls.
void ButtonKeyRelay_Update(ButtonKeyRelay_Instance* self, const MethodRecord* method);

void DefineMenuRelayClasses(ManagedImage* image);
