// ShareMenuScreen: the small panel that slides in while the progress panel presents the items a new
// level unlocks; its one button hands the item on display, with the picture the panel wrote for
// it, to the session's share sheet. Show plays its kit tweens forward, Hide in reverse; the first
// tween's end with its panel faded out deactivates the screen.
#pragma once
#include "Game/Menus/MenuScreen.h"

constexpr const char* kShareMenuPrefix = "I just unlocked ";
constexpr const char* kShareMenuSuffix = " in Vexel Run!";
constexpr const char* kShareMenuLogPrefix = "ShareMenuScreen: sharing ";
constexpr const char* kShareMenuNoItem = "ShareMenuScreen: nothing to share for item ";
constexpr const char* kShareMenuNoSheet = "ShareMenuScreen: the session has no share sheet";

struct ShareMenuScreen_Instance : MenuScreen_Instance
{
    VexelEngine::GameObject_Instance* focusControl;  // the control given the focus
    VexelEngine::GameObject_Instance* shareButton;
    ManagedArray* tweens;  // KitTween[]; the first must exist
};

extern ManagedClassRecord ShareMenuScreen_Class;

// Once, at the first start: the first tween's finished callback and the button's click.
void ShareMenuScreen_Setup(ShareMenuScreen_Instance* self, const MethodRecord* method);
// The opening operation (MenuScreen's Show slot): the object on, every tween forward.
void ShareMenuScreen_Show(ShareMenuScreen_Instance* self, const MethodRecord* method);
void ShareMenuScreen_Hide(ShareMenuScreen_Instance* self, const MethodRecord* method);
void ShareMenuScreen_OnTweenFinished(ShareMenuScreen_Instance* self, const MethodRecord* method);
VexelEngine::GameObject_Instance* ShareMenuScreen_GetDefaultControl(ShareMenuScreen_Instance* self, const MethodRecord* method);
void ShareMenuScreen_ShareUnlock(ShareMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);

void DefineShareMenuScreenClass(ManagedImage* image);
