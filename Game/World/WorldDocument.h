// WorldDocument: what a world file holds, its one world.
#pragma once
#include "Game/World/WorldData.h"

struct WorldDocument_Instance : ManagedObjectHeader
{
    WorldData_Instance* world;
};

extern ManagedClassRecord WorldDocument_Class;

WorldDocument_Instance* NewWorldDocument(WorldData_Instance* world);

void DefineWorldDocumentClass(ManagedImage* image);
