// TransientSpawnedObject: a pooled world object kind that is not taken back by its pool. Its
// release hands back what is attached to it and then destroys its own game object at once; it
// answers HasData true, where the base answers false.
#pragma once
#include "Game/Core/SpawnedObject.h"

extern ManagedClassRecord TransientSpawnedObject_Class;

// The pooled object's construction.
void TransientSpawnedObject_ctor(SpawnedObject_Instance* self, const MethodRecord* method);
ManagedBool TransientSpawnedObject_HasData(SpawnedObject_Instance* self, const MethodRecord* method);
// The base's release of the attached objects, then the own game object destroyed immediately.
void TransientSpawnedObject_Release(SpawnedObject_Instance* self, const MethodRecord* method);

void DefineTransientSpawnedObjectClass(ManagedImage* image);
