// PatternCell: one occupied cell of a stage pattern: its grid index (row x 64 + column, attribute
// "loc") and the position of the placed definition in the world's objects (attribute "class").
#pragma once
#include "Game/GameScript.h"

struct PatternCell_Instance : ManagedObjectHeader
{
    int32_t index;
    int32_t objectIndex;
    ManagedBool merged;  // not stored: the cell's piece went into the pattern's combined object
};

extern ManagedClassRecord PatternCell_Class;

PatternCell_Instance* NewPatternCell(int32_t index, int32_t objectIndex);

void DefinePatternCellClass(ManagedImage* image);
