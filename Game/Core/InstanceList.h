// InstanceList: a holder of one list of objects (List<object>, made with room for 150); its owner
// may put a list of its own in its place.
#pragma once
#include "Game/GameScript.h"

constexpr int32_t kInstanceListCapacity = 150;

struct InstanceList_Instance : ManagedObjectHeader
{
    ManagedList* items;
};

extern ManagedClassRecord InstanceList_Class;

void InstanceList_ctor(InstanceList_Instance* self, const MethodRecord* method);

void DefineInstanceListClass(ManagedImage* image);
