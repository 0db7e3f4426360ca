// GridPoint: a cell of the world editor's pattern board, by row and column.
#pragma once
#include "Game/GameScript.h"

struct GridPoint_Instance : ManagedObjectHeader
{
    int32_t row;
    int32_t column;
};

extern ManagedClassRecord GridPoint_Class;

void GridPoint_ctor(GridPoint_Instance* self, int32_t row, int32_t column, const MethodRecord* method);

void DefineGridPointClass(ManagedImage* image);
