// PatternSet: a world's stage patterns; a pattern's number is its position in items.
#pragma once
#include "Game/World/PatternData.h"

struct PatternSet_Instance : ManagedObjectHeader
{
    ManagedList* items;  // List<PatternData>
};

extern ManagedClassRecord PatternSet_Class;

PatternSet_Instance* NewPatternSet();
ManagedClassRecord* PatternDataListClass();

void DefinePatternSetClass(ManagedImage* image);
