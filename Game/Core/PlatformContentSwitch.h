// PlatformContentSwitch: activates a scene's listed objects, its own direct children and listed
// behaviours when the scene's platform group is 1, and deactivates them otherwise.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

struct PlatformContentSwitch_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t platformGroup;
    ManagedArray* switchedObjects;     // GameObject[]
    ManagedArray* switchedBehaviours;  // MonoBehaviour[]
    ManagedBool switchChildren;
};

// The group whose content is switched on.
constexpr int32_t kPlatformGroupEnabled = 1;

extern ManagedClassRecord PlatformGroup_Class;
extern ManagedClassRecord PlatformContentSwitch_Class;

void PlatformContentSwitch_ApplyPlatformGroup(PlatformContentSwitch_Instance* self, const MethodRecord* method);
void PlatformContentSwitch_SetContentActive(PlatformContentSwitch_Instance* self, ManagedBool on, const MethodRecord* method);

void DefinePlatformContentSwitchClasses(ManagedImage* image);
