// ScreenController (recording stand-in): the singleton the game session tells of each state
// change. It records OnStateChanged; its scaling, flashes and screenshots come with its own issue.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kScreenControllerObjectName = "ScreenController";

struct ScreenController_Statics
{
    VexelEngine::MonoBehaviour_Instance* instance;
};

extern ManagedClassRecord ScreenController_Class;

ScreenController_Statics* ScreenControllerStatics();
// The stored controller while it lives; else one found in the scene; else a new game object with one.
VexelEngine::MonoBehaviour_Instance* ScreenController_GetInstance(void*, const MethodRecord* method);
void ScreenController_OnStateChanged(VexelEngine::MonoBehaviour_Instance* self, int32_t state, const MethodRecord* method);

void DefineScreenControllerClass(ManagedImage* image);
