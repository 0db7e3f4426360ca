// RunHudScreen (recording stand-in): the in-run display screen of the menu root, refreshed when
// the game pauses during a run. It records Refresh; the screen comes with the menus' issue.
#pragma once
#include "Game/GameScript.h"

extern ManagedClassRecord RunHudScreen_Class;

void RunHudScreen_Refresh(VexelEngine::MonoBehaviour_Instance* self, const MethodRecord* method);

void DefineRunHudScreenClass(ManagedImage* image);
