// WorldSelectScreen (recording stand-in): the menu hub's world selection screen, a plain screen.
// It records the two handlers the platform tab's rows call (AskNewWorldName, EditSelected) and the
// list flags and mode the session's run flow sets, and the main menu's opening in a mode; the screen comes with the world-selection
// issue.
#pragma once
#include "Game/Menus/MenuScreen.h"

extern ManagedClassRecord WorldSelectScreen_Class;

void WorldSelectScreen_AskNewWorldName(MenuScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_EditSelected(MenuScreen_Instance* self, const MethodRecord* method);
// Recorded as "WorldSelectScreen.SetListFlags <first> <second>" and "WorldSelectScreen.SetMode <mode>"
// (static: they reach the one screen).
void WorldSelectScreen_SetListFlags(void*, ManagedBool first, ManagedBool second, const MethodRecord* method);
void WorldSelectScreen_SetMode(void*, int32_t mode, const MethodRecord* method);
// The main menu's opening of the screen in a list mode: recorded as "WorldSelectScreen.OpenInMode <mode>".
void WorldSelectScreen_OpenInMode(MenuScreen_Instance* self, int32_t mode, const MethodRecord* method);

void DefineWorldSelectScreenClass(ManagedImage* image);
