// ProgressPanel (recording stand-in): the menu root's panel of loadout rows, filled for the craft
// when the game pauses. It records ShowItemSlots; the panel comes with the menus' issue.
#pragma once
#include "Game/GameScript.h"

extern ManagedClassRecord ProgressPanel_Class;

void ProgressPanel_ShowItemSlots(VexelEngine::MonoBehaviour_Instance* self, ManagedObjectHeader* craft, const MethodRecord* method);

void DefineProgressPanelClass(ManagedImage* image);
