// PatternGrid: the stage pattern grid's dimensions, (row, column) to grid index and back, a
// pattern's cells kept sorted by index while the editor adds and removes them, cell lookups, the
// per-definition usage counts after a world is loaded, and the shape and percentage helpers.
#pragma once
#include "Game/World/PatternData.h"
#include "Game/World/Steps/GridPoint.h"
#include "Game/World/WorldData.h"

// The count the world editor shows against its limit.
constexpr int32_t kPatternCostLimit = 100;
constexpr float kPatternWidth = 960.0f;
// Named "cell size" as the grid's own constant, it holds the column count (64); the cell size in
// world units is GetColumnCount, 960 / 64 = 15.
constexpr float kPatternCellSizeConstant = 64.0f;
constexpr int32_t kPatternPercentLow = 30;
constexpr int32_t kPatternPercentHigh = 75;
// The row stride of grid indices.
constexpr int32_t kPatternStride = kPatternColumns;
constexpr const char* kPatternMissingDefinitionMessage = "PatternGrid: pattern ";
constexpr const char* kPatternMissingDefinitionMiddle = " names no definition at index ";
constexpr const char* kPatternUnbuiltDefinitionMessage = "PatternGrid: the definition at index ";
constexpr const char* kPatternUnbuiltDefinitionMiddle = " has no template: ";

struct PatternGrid_Statics
{
    int32_t limit;
    float patternWidth;
    float cellSize;
    int32_t percentLow;
    int32_t percentHigh;
};

extern ManagedClassRecord PatternGrid_Class;

// Whether a cell's grid index lies on the 64 x 64 grid; a cell outside it places nothing.
inline bool PatternGrid_IsOnGrid(int32_t index) { return index >= 0 && index < kPatternCellCount; }
int32_t PatternGrid_ToIndex(void*, int32_t row, int32_t column, const MethodRecord* method);
void PatternGrid_FromIndex(void*, int32_t index, int32_t* row, int32_t* column, const MethodRecord* method);
float PatternGrid_GetColumnCount(void*, const MethodRecord* method);
int32_t PatternGrid_FindInsertPosition(void*, PatternData_Instance* pattern, int32_t index, const MethodRecord* method);
void PatternGrid_AddCell(void*, PatternData_Instance* pattern, int32_t index, int32_t objectIndex, const MethodRecord* method);
void PatternGrid_RemoveCellAt(void*, PatternData_Instance* pattern, int32_t index, const MethodRecord* method);
ManagedBool PatternGrid_RemoveCell(void*, PatternData_Instance* pattern, PatternCell_Instance* cell, const MethodRecord* method);
int32_t PatternGrid_FindCell(void*, PatternData_Instance* pattern, int32_t index, const MethodRecord* method);
int32_t PatternGrid_FindFirstInRow(void*, PatternData_Instance* pattern, int32_t row, const MethodRecord* method);
ManagedBool PatternGrid_HasCellAt(void*, int32_t row, int32_t column, PatternData_Instance* pattern, const MethodRecord* method);
void PatternGrid_SetCell(void*, int32_t objectIndex, int32_t index, PatternData_Instance* pattern, ManagedBool remove, const MethodRecord* method);
PatternData_Instance* PatternGrid_NewPattern(void*, const MethodRecord* method);
// Fills each pattern's definitionCounts; cells naming no definition, or one without a template,
// are warned about and not counted; merged cells are not counted; negative indices are empty.
void PatternGrid_CountObjectUsage(void*, PatternSet_Instance* patterns, WorldData_Instance* world, const MethodRecord* method);
// shape: GridPoint[] of (row offset, column offset).
ManagedBool PatternGrid_CanPlaceShape(void*, ManagedArray* occupancy, int32_t row, int32_t column, ManagedArray* shape, const MethodRecord* method);
void PatternGrid_MarkShape(void*, ManagedArray* grid, int32_t row, int32_t column, ManagedArray* shape, int32_t value, const MethodRecord* method);
int32_t PatternGrid_PercentToCount(void*, float percent, const MethodRecord* method);
int32_t PatternGrid_CountToPercent(void*, PatternData_Instance* pattern, const MethodRecord* method);

void DefinePatternGridClass(ManagedImage* image);
