// PatternData: one stage pattern, a grid of 64 x 64 cells of which the occupied ones are listed
// sorted by grid index, with the stages it may be drawn on, the pattern that must follow it
// (counted from 1) and its weight in the draw.
#pragma once
#include "Game/World/PatternCell.h"

constexpr int32_t kPatternColumns = 64;
constexpr int32_t kPatternCellCount = 4096;

struct PatternData_Instance : ManagedObjectHeader
{
    ManagedList* cells;  // List<PatternCell>
    int32_t mMinStage;        // 0
    int32_t mMaxStage;        // -1: no limit
    int32_t NextPattern;      // -1: free choice
    float StageFrequency;     // 1.0
    ManagedArray* occupancy;         // int[4096]; not stored
    ManagedArray* definitionCounts;  // int[] per definition; not stored, filled on preparation
};

struct PatternData_Statics
{
    int32_t columns;
    int32_t cellCount;
};

extern ManagedClassRecord PatternData_Class;

PatternData_Instance* NewPatternData();
ManagedClassRecord* PatternCellListClass();
// NextPattern - 1: the index of the pattern that must follow; negative: none.
int32_t PatternData_GetNextPattern(PatternData_Instance* self, const MethodRecord* method);

void DefinePatternDataClass(ManagedImage* image);
