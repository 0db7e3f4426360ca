// ControllerLayout: one kind of game controller: its key, the name shown, the fragments looked for
// in a controller's name, the display names of its buttons (by key code) and axis bindings (by
// binding text), and each action's default binding under it. A plain object; callers read it.
#pragma once
#include "Game/GameScript.h"

struct ControllerLayout_Instance : ManagedObjectHeader
{
    ManagedString* layoutKey;
    ManagedString* displayName;
    ManagedArray* controllerNameFragments;  // string[]
    ManagedDictionary* buttonNames;         // Dictionary<int, string>
    ManagedDictionary* axisNames;           // Dictionary<string, string>
    ManagedDictionary* defaultBindings;     // Dictionary<string, string>
};

extern ManagedClassRecord ControllerLayout_Class;

// An empty layout: no fragments, empty maps.
void ControllerLayout_ctor(ControllerLayout_Instance* self, const MethodRecord* method);

void DefineControllerLayoutClass(ManagedImage* image);
