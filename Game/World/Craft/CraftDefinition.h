// CraftDefinition: one selectable craft of the session's craft catalogue, a record set in the scene,
// with the special sound the hidden key sequence is to play for the selected craft.
#pragma once
#include "Game/GameScript.h"

namespace VexelEngine
{
struct AudioClip_Instance;
}

struct CraftDefinition_Instance : ManagedObjectHeader
{
    ManagedString* name;
    VexelEngine::AudioClip_Instance* specialSound;
};

extern ManagedClassRecord CraftDefinition_Class;

void DefineCraftDefinitionClass(ManagedImage* image);
