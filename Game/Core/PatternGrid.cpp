#include "Game/Core/PatternGrid.h"
#include <algorithm>
#include <cmath>

ManagedClassRecord PatternGrid_Class;

namespace
{
    PatternCell_Instance* CellAt(PatternData_Instance* pattern, int32_t position)
    {
        return static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, position));
    }
    int32_t CellCount(PatternData_Instance* pattern)
    {
        NullCheck(pattern);
        return pattern->cells != nullptr ? List_get_Count(pattern->cells) : 0;
    }

    void PatternGrid_cctor(void*, const MethodRecord*)
    {
        PatternGrid_Statics* statics = WidgetKit::StaticsOf<PatternGrid_Statics>(PatternGrid_Class);
        statics->limit = kPatternCostLimit;
        statics->patternWidth = kPatternWidth;
        statics->cellSize = kPatternCellSizeConstant;
        statics->percentLow = kPatternPercentLow;
        statics->percentHigh = kPatternPercentHigh;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_TwoInts[] = {&::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_IndexOut[] = {&::Int32_Class, &::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_PatternInt[] = {&PatternData_Class, &::Int32_Class};
    ManagedClassRecord* const s_PatternTwoInts[] = {&PatternData_Class, &::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_PatternCell[] = {&PatternData_Class, &PatternCell_Class};
    ManagedClassRecord* const s_HasCell[] = {&::Int32_Class, &::Int32_Class, &PatternData_Class};
    ManagedClassRecord* const s_SetCell[] = {&::Int32_Class, &::Int32_Class, &PatternData_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Usage[] = {&PatternSet_Class, &WorldData_Class};
    ManagedClassRecord* const s_Shape[] = {&::Object_Class, &::Int32_Class, &::Int32_Class, &::Object_Class};
    ManagedClassRecord* const s_Mark[] = {&::Object_Class, &::Int32_Class, &::Int32_Class, &::Object_Class, &::Int32_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_Pattern[] = {&PatternData_Class};
    MethodRecord s_Cctor = MakeMethod<&PatternGrid_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&PatternGrid_ToIndex>("ToIndex", kStatic, &::Int32_Class), s_TwoInts),
        WithParameterClasses(MakeMethod<&PatternGrid_FromIndex>("FromIndex", kStatic), s_IndexOut),
        MakeMethod<&PatternGrid_GetColumnCount>("GetColumnCount", kStatic, &::Single_Class),
        WithParameterClasses(MakeMethod<&PatternGrid_FindInsertPosition>("FindInsertPosition", kStatic, &::Int32_Class), s_PatternInt),
        WithParameterClasses(MakeMethod<&PatternGrid_AddCell>("AddCell", kStatic), s_PatternTwoInts),
        WithParameterClasses(MakeMethod<&PatternGrid_RemoveCellAt>("RemoveCellAt", kStatic), s_PatternInt),
        WithParameterClasses(MakeMethod<&PatternGrid_RemoveCell>("RemoveCell", kStatic, &::Boolean_Class), s_PatternCell),
        WithParameterClasses(MakeMethod<&PatternGrid_FindCell>("FindCell", kStatic, &::Int32_Class), s_PatternInt),
        WithParameterClasses(MakeMethod<&PatternGrid_FindFirstInRow>("FindFirstInRow", kStatic, &::Int32_Class), s_PatternInt),
        WithParameterClasses(MakeMethod<&PatternGrid_HasCellAt>("HasCellAt", kStatic, &::Boolean_Class), s_HasCell),
        WithParameterClasses(MakeMethod<&PatternGrid_SetCell>("SetCell", kStatic), s_SetCell),
        MakeMethod<&PatternGrid_NewPattern>("NewPattern", kStatic, &PatternData_Class),
        WithParameterClasses(MakeMethod<&PatternGrid_CountObjectUsage>("CountObjectUsage", kStatic), s_Usage),
        WithParameterClasses(MakeMethod<&PatternGrid_CanPlaceShape>("CanPlaceShape", kStatic, &::Boolean_Class), s_Shape),
        WithParameterClasses(MakeMethod<&PatternGrid_MarkShape>("MarkShape", kStatic), s_Mark),
        WithParameterClasses(MakeMethod<&PatternGrid_PercentToCount>("PercentToCount", kStatic, &::Int32_Class), s_Float),
        WithParameterClasses(MakeMethod<&PatternGrid_CountToPercent>("CountToPercent", kStatic, &::Int32_Class), s_Pattern),
    };
}

int32_t PatternGrid_ToIndex(void*, int32_t row, int32_t column, const MethodRecord*) { return row * kPatternStride + column; }

void PatternGrid_FromIndex(void*, int32_t index, int32_t* row, int32_t* column, const MethodRecord*)
{
    NullCheck(row);
    NullCheck(column);
    *row = index / kPatternStride;
    *column = index - *row * kPatternStride;
}

float PatternGrid_GetColumnCount(void*, const MethodRecord*) { return kPatternWidth / kPatternCellSizeConstant; }

int32_t PatternGrid_FindInsertPosition(void*, PatternData_Instance* pattern, int32_t index, const MethodRecord*)
{
    for (int32_t position = CellCount(pattern) - 1; position >= 0; --position)
    {
        PatternCell_Instance* cell = CellAt(pattern, position);
        if (cell != nullptr && cell->index < index)
            return position + 1;
    }
    return 0;
}

void PatternGrid_AddCell(void*, PatternData_Instance* pattern, int32_t index, int32_t objectIndex, const MethodRecord*)
{
    const int32_t position = PatternGrid_FindInsertPosition(nullptr, pattern, index, nullptr);
    // The list has no insert: append, then move the later cells up by one.
    List_Add<ManagedObjectHeader*>(pattern->cells, nullptr);
    for (int32_t at = CellCount(pattern) - 1; at > position; --at)
        List_set_Item<ManagedObjectHeader*>(pattern->cells, at, List_get_Item<ManagedObjectHeader*>(pattern->cells, at - 1));
    List_set_Item<ManagedObjectHeader*>(pattern->cells, position, NewPatternCell(index, objectIndex));
}

void PatternGrid_RemoveCellAt(void*, PatternData_Instance* pattern, int32_t index, const MethodRecord*)
{
    const int32_t position = PatternGrid_FindCell(nullptr, pattern, index, nullptr);
    if (position >= 0)
        List_RemoveAt<ManagedObjectHeader*>(pattern->cells, position);
}

ManagedBool PatternGrid_RemoveCell(void*, PatternData_Instance* pattern, PatternCell_Instance* cell, const MethodRecord*)
{
    for (int32_t position = 0; position < CellCount(pattern); ++position)
    {
        if (CellAt(pattern, position) == cell)
        {
            List_RemoveAt<ManagedObjectHeader*>(pattern->cells, position);
            return 1;
        }
    }
    return 0;
}

int32_t PatternGrid_FindCell(void*, PatternData_Instance* pattern, int32_t index, const MethodRecord*)
{
    for (int32_t position = 0; position < CellCount(pattern); ++position)
    {
        PatternCell_Instance* cell = CellAt(pattern, position);
        if (cell != nullptr && cell->index == index)
            return position;
    }
    return -1;
}

int32_t PatternGrid_FindFirstInRow(void*, PatternData_Instance* pattern, int32_t row, const MethodRecord*)
{
    const int32_t lo = PatternGrid_ToIndex(nullptr, row, 0, nullptr);
    const int32_t hi = PatternGrid_ToIndex(nullptr, row, kPatternStride - 1, nullptr);
    for (int32_t position = 0; position < CellCount(pattern); ++position)
    {
        PatternCell_Instance* cell = CellAt(pattern, position);
        if (cell == nullptr)
            continue;
        if (cell->index > hi)
            return -1;
        if (cell->index >= lo)
            return position;
    }
    return -1;
}

ManagedBool PatternGrid_HasCellAt(void*, int32_t row, int32_t column, PatternData_Instance* pattern, const MethodRecord*)
{
    return PatternGrid_FindCell(nullptr, pattern, PatternGrid_ToIndex(nullptr, row, column, nullptr), nullptr) >= 0 ? 1 : 0;
}

void PatternGrid_SetCell(void*, int32_t objectIndex, int32_t index, PatternData_Instance* pattern, ManagedBool remove, const MethodRecord*)
{
    if (remove != 0)
        PatternGrid_RemoveCellAt(nullptr, pattern, index, nullptr);
    else
        PatternGrid_AddCell(nullptr, pattern, index, objectIndex, nullptr);
}

PatternData_Instance* PatternGrid_NewPattern(void*, const MethodRecord*) { return NewPatternData(); }

void PatternGrid_CountObjectUsage(void*, PatternSet_Instance* patterns, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(patterns);
    NullCheck(world);
    const int32_t definitions = world->objects != nullptr ? List_get_Count(world->objects) : 0;
    const int32_t count = patterns->items != nullptr ? List_get_Count(patterns->items) : 0;
    for (int32_t number = 0; number < count; ++number)
    {
        auto* pattern = static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(patterns->items, number));
        if (pattern == nullptr)
            continue;
        pattern->definitionCounts = NewManagedArray(ArrayClassOf(&::Int32_Class), definitions);
        for (int32_t position = 0; position < CellCount(pattern); ++position)
        {
            PatternCell_Instance* cell = CellAt(pattern, position);
            // A negative object index marks an empty cell.
            if (cell == nullptr || cell->objectIndex < 0)
                continue;
            if (cell->objectIndex >= definitions)
            {
                Game::LogWarning(kPatternMissingDefinitionMessage + std::to_string(number) + kPatternMissingDefinitionMiddle + std::to_string(cell->objectIndex));
                continue;
            }
            auto* definition = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(world->objects, cell->objectIndex));
            if (definition == nullptr || !WidgetKit::Alive(definition->instance))
            {
                Game::LogWarning(kPatternUnbuiltDefinitionMessage + std::to_string(cell->objectIndex) + kPatternUnbuiltDefinitionMiddle +
                                 (definition != nullptr ? Game::Utf8(definition->id) : std::string("null")));
                continue;
            }
            if (cell->merged == 0)
                ++pattern->definitionCounts->At<int32_t>(uint32_t(cell->objectIndex));
        }
    }
}

ManagedBool PatternGrid_CanPlaceShape(void*, ManagedArray* occupancy, int32_t row, int32_t column, ManagedArray* shape, const MethodRecord*)
{
    NullCheck(occupancy);
    NullCheck(shape);
    for (int32_t i = 0; i < shape->GetLength(); ++i)
    {
        auto* offset = shape->At<GridPoint_Instance*>(uint32_t(i));
        NullCheck(offset);
        const int32_t r = row + offset->row;
        const int32_t c = column + offset->column;
        if (r < 0 || r >= kPatternStride || c < 0 || c >= kPatternStride)
            return 0;
        const int32_t at = r * kPatternStride + c;
        if (at >= occupancy->GetLength() || occupancy->At<ManagedBool>(uint32_t(at)) != 0)
            return 0;
    }
    return 1;
}

void PatternGrid_MarkShape(void*, ManagedArray* grid, int32_t row, int32_t column, ManagedArray* shape, int32_t value, const MethodRecord*)
{
    NullCheck(grid);
    NullCheck(shape);
    for (int32_t i = 0; i < shape->GetLength(); ++i)
    {
        auto* offset = shape->At<GridPoint_Instance*>(uint32_t(i));
        NullCheck(offset);
        const int64_t position = int64_t(column + offset->column) + int64_t(row + offset->row) * kPatternStride;
        if (position >= 0 && position < grid->GetLength())
            grid->At<int32_t>(uint32_t(position)) = value;
    }
}

int32_t PatternGrid_PercentToCount(void*, float percent, const MethodRecord*)
{
    const double count = kPatternPercentLow + (kPatternPercentHigh - kPatternPercentLow) * double(percent) / 100.0;
    const double clamped = std::clamp(std::trunc(count), double(kPatternPercentLow), double(kPatternPercentHigh));
    return int32_t(clamped);
}

int32_t PatternGrid_CountToPercent(void*, PatternData_Instance* pattern, const MethodRecord*)
{
    const double percent = double(CellCount(pattern) - kPatternPercentLow) * 100.0 / double(kPatternPercentHigh - kPatternPercentLow);
    return int32_t(std::clamp(std::trunc(percent), 1.0, 100.0));
}

void DefinePatternGridClass(ManagedImage* image)
{
    using S = PatternGrid_Statics;
    ManagedClassBuilder builder(image, PatternGrid_Class, "", "PatternGrid", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.StaticField("limit", offsetof(S, limit), kTypeI4, &::Int32_Class)
        .StaticField("patternWidth", offsetof(S, patternWidth), kTypeR4, &::Single_Class)
        .StaticField("cellSize", offsetof(S, cellSize), kTypeR4, &::Single_Class)
        .StaticField("percentLow", offsetof(S, percentLow), kTypeI4, &::Int32_Class)
        .StaticField("percentHigh", offsetof(S, percentHigh), kTypeI4, &::Int32_Class)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
