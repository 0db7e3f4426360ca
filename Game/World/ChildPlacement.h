// ChildPlacement: another definition placed inside a world object definition, with its local
// transform and the extra delay of its step events (attribute "event_delay", left out when 0).
#pragma once
#include "Game/World/Vector3Data.h"
#include "ScriptApi/GameObjects/GameObject.h"

struct WorldObjectDef_Instance;

struct ChildPlacement_Instance : ManagedObjectHeader
{
    ManagedString* id;  // the empty-group primitive id
    Vector3Data_Instance* position;
    Vector3Data_Instance* rotation;
    Vector3Data_Instance* scale;  // (1, 1, 1)
    float event_delay;
    WorldObjectDef_Instance* definition;            // not stored: the resolved definition
    VexelEngine::GameObject_Instance* instance;     // not stored: the built copy
};

extern ManagedClassRecord ChildPlacement_Class;

ChildPlacement_Instance* NewChildPlacement(const char* id);

void DefineChildPlacementClass(ManagedImage* image);
