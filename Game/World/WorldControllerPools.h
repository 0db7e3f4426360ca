// The world controller's pools. PiecePool: a stack of ready copies of one world-object
// definition (switched off, parked), or a block slot's list of the copies it spawned.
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
void PiecePool_Push(PiecePool_Instance* self, SpawnedObject_Instance* piece, const MethodRecord* method);
// The top piece taken off, or null when the pool is empty.
SpawnedObject_Instance* PiecePool_Pop(PiecePool_Instance* self, const MethodRecord* method);
// The top piece, or null when the pool is empty.
SpawnedObject_Instance* PiecePool_Peek(PiecePool_Instance* self, const MethodRecord* method);
int32_t PiecePool_get_Count(PiecePool_Instance* self, const MethodRecord* method);
ManagedBool PiecePool_Contains(PiecePool_Instance* self, SpawnedObject_Instance* piece, const MethodRecord* method);

void DefinePiecePoolClass(ManagedImage* image);
