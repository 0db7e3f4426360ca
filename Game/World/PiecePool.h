// PiecePool: a stack of ready copies of one world-object definition (switched off, parked), or a
// block slot's list of the copies it spawned.
#pragma once
#include "Game/Core/SpawnedObject.h"

constexpr int32_t kPiecePoolDefinitionCapacity = 150;
constexpr int32_t kPiecePoolSlotCapacity = 175;

struct PiecePool_Instance : ManagedObjectHeader
{
    ManagedList* items;  // Stack of SpawnedObject
};

extern ManagedClassRecord PiecePool_Class;

// A pool whose stack starts with room for capacity pieces.
PiecePool_Instance* NewPiecePool(int32_t capacity);

void DefinePiecePoolClass(ManagedImage* image);
