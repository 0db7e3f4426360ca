// PrebuiltWorld: a scene component holding a world's templates already built, one per object
// definition in the order of the world's objects; the preparation adopts them instead of building.
#pragma once
#include "Game/GameScript.h"

struct PrebuiltWorld_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedArray* templates;  // GameObject[]; scene
};

extern ManagedClassRecord PrebuiltWorld_Class;

void DefinePrebuiltWorldClass(ManagedImage* image);
