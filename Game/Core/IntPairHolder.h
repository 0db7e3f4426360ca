// IntPairHolder: a holder of one pair of ints (an IntPair array of one, made as (0, 0)).
#pragma once
#include "Game/GameScript.h"

struct IntPair
{
    int32_t first;
    int32_t second;
};

struct IntPairHolder_Instance : ManagedObjectHeader
{
    ManagedArray* pairs;  // IntPair[1]
};

extern ManagedClassRecord IntPair_Class;
extern ManagedClassRecord IntPairHolder_Class;

void IntPairHolder_ctor(IntPairHolder_Instance* self, const MethodRecord* method);

void DefineIntPairHolderClasses(ManagedImage* image);
