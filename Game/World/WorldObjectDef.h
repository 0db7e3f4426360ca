// WorldObjectDef: one object that patterns and steps can place: its id, the prefab it is built
// from, material, event name, collision switch, children and offset transform, plus the builder's
// and the runner's runtime members (never stored).
#pragma once
#include "Game/World/AssetLink.h"
#include "Game/World/ChildPlacement.h"
#include "Game/World/Steps/Step.h"

struct WorldObjectDef_Instance : ManagedObjectHeader
{
    ManagedString* id;                 // empty: never built
    ManagedString* primitive_id;       // null
    ManagedObjectHeader* state;        // not stored
    AssetLink_Instance* material;      // the default material name
    ManagedBool material_overrides_children;  // left out when false
    ManagedString* EventName;          // empty
    ManagedString* name;               // null
    ManagedBool no_collision;
    ManagedList* children;             // List<ChildPlacement>
    Vector3Data_Instance* position;
    Vector3Data_Instance* rotation;
    Vector3Data_Instance* scale;       // (1, 1, 1)
    // Runtime members.
    VexelEngine::GameObject_Instance* instance;
    float spawnCost;
    ManagedBool isDynamic;
    Step_Instance* resolvedEvent;
    ManagedBool isMergeable;
    ManagedBool isBuilt;
    ManagedString* editorLabel;
};

extern ManagedClassRecord WorldObjectDef_Class;

WorldObjectDef_Instance* NewWorldObjectDef(const char* id);
ManagedClassRecord* ChildPlacementListClass();

void DefineWorldObjectDefClass(ManagedImage* image);
