// MenuHub (recording stand-in): the menu root the game session tells of state changes, pause and
// the application pause. It records OnGameStateChanged, OpenOverlay, CloseOverlay and
// SendMessageToObject, answers IsPromptActive from its flag, and holds the in-run display screen
// and the loadout panel; its screen stack, message box and navigation come with its own issue.
#pragma once
#include "Game/GameScript.h"

// The menu root's object, which the game session finds by this name.
constexpr const char* kMenuRootObjectName = "MenuRoot";

struct MenuHub_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::MonoBehaviour_Instance* runHud;         // RunHudScreen
    VexelEngine::MonoBehaviour_Instance* progressPanel;  // ProgressPanel
    ManagedBool promptActive;
};

extern ManagedClassRecord MenuHub_Class;

void MenuHub_OnGameStateChanged(MenuHub_Instance* self, int32_t state, const MethodRecord* method);
ManagedBool MenuHub_IsPromptActive(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_OpenOverlay(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_CloseOverlay(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_SendMessageToObject(MenuHub_Instance* self, ManagedString* objectName, ManagedString* message, const MethodRecord* method);

void DefineMenuHubClass(ManagedImage* image);
