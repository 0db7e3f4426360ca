// The pattern grid and the pooled world object: index conversions, sorted cell
// insertion, row and cell lookups, usage counts with broken references, shapes and percentages as
// tables; release order down a chain of pieces, what returns to the pool, cached components.
#include <gtest/gtest.h>
#include "Game/Core/SpawnedObject.h"
#include "Game/Core/PatternGrid.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/World/Steps/StepTestClasses.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Events = std::vector<std::string>;
    using PatternGridTest = GameSceneTest;

    std::vector<int32_t> Indices(PatternData_Instance* pattern)
    {
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < List_get_Count(pattern->cells); ++i)
            indices.push_back(static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i))->index);
        return indices;
    }

    PatternData_Instance* PatternOf(std::initializer_list<int32_t> indices)
    {
        PatternData_Instance* pattern = PatternGrid_NewPattern(nullptr, nullptr);
        for (int32_t index : indices)
            PatternGrid_AddCell(nullptr, pattern, index, 0, nullptr);
        return pattern;
    }

    ManagedArray* Shape(std::initializer_list<std::pair<int32_t, int32_t>> offsets)
    {
        ManagedArray* shape = NewManagedArray(ArrayClassOf(&GridPoint_Class), int32_t(offsets.size()));
        int32_t i = 0;
        for (const auto& [row, column] : offsets)
        {
            auto* point = static_cast<GridPoint_Instance*>(NewManagedObject(&GridPoint_Class));
            GridPoint_ctor(point, row, column, nullptr);
            ArrayStoreReference(shape, i++, point);
        }
        return shape;
    }

    GameObject_Instance* NewObject(const char* name)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Text(name), nullptr);
        return object;
    }

    template<class T>
    T* Add(GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }

    std::vector<std::pair<SpawnedObject_Instance*, int32_t>> s_Recycled;
    void RecordRecycle(SpawnedObject_Instance* object, int32_t poolIndex, bool recursive, bool deferred)
    {
        EXPECT_TRUE(recursive);
        EXPECT_FALSE(deferred);
        s_Recycled.emplace_back(object, poolIndex);
    }

}

TEST_F(PatternGridTest, IndicesCellsAndRows)
{
    EXPECT_EQ(PatternGrid_ToIndex(nullptr, 2, 5, nullptr), 133);
    int32_t row = -1, column = -1;
    PatternGrid_FromIndex(nullptr, 133, &row, &column, nullptr);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 5);
    EXPECT_FLOAT_EQ(PatternGrid_GetColumnCount(nullptr, nullptr), 15.0f);

    // A later cell of an index already present goes before the earlier one.
    PatternData_Instance* pattern = PatternGrid_NewPattern(nullptr, nullptr);
    PatternGrid_AddCell(nullptr, pattern, 70, 1, nullptr);
    PatternGrid_AddCell(nullptr, pattern, 5, 2, nullptr);
    PatternGrid_AddCell(nullptr, pattern, 70, 3, nullptr);
    EXPECT_EQ(Indices(pattern), (std::vector<int32_t>{5, 70, 70}));
    auto objectAt = [&](int32_t i) { return static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i))->objectIndex; };
    EXPECT_EQ(objectAt(1), 3);
    EXPECT_EQ(objectAt(2), 1);
    PatternGrid_SetCell(nullptr, 0, 70, pattern, 1, nullptr);
    EXPECT_EQ(Indices(pattern), (std::vector<int32_t>{5, 70}));
    EXPECT_EQ(objectAt(1), 1);
    EXPECT_EQ(PatternGrid_HasCellAt(nullptr, 0, 5, pattern, nullptr), 1);
    EXPECT_EQ(PatternGrid_HasCellAt(nullptr, 0, 6, pattern, nullptr), 0);

    struct RowCase
    {
        std::vector<int32_t> cells;
        int32_t row;
        int32_t position;
    };
    const RowCase rows[] = {{{5, 64, 127, 128}, 1, 1}, {{5, 64, 127, 128}, 3, -1}, {{5, 64, 127, 128}, 2, 3}, {{5, 64, 127, 128}, 0, 0}, {{}, 0, -1}, {{200}, 2, -1}};
    for (const RowCase& c : rows)
    {
        PatternData_Instance* p = PatternGrid_NewPattern(nullptr, nullptr);
        for (int32_t index : c.cells)
            PatternGrid_AddCell(nullptr, p, index, 0, nullptr);
        EXPECT_EQ(PatternGrid_FindFirstInRow(nullptr, p, c.row, nullptr), c.position) << "row " << c.row;
    }
    EXPECT_EQ(PatternGrid_FindCell(nullptr, PatternOf({5, 64, 127}), 127, nullptr), 2);
    EXPECT_EQ(PatternGrid_FindCell(nullptr, PatternOf({5, 64, 127}), 128, nullptr), -1);
}

TEST_F(PatternGridTest, PercentagesAndShapes)
{
    const std::pair<int32_t, int32_t> counts[] = {{60, 66}, {20, 1}, {30, 1}, {75, 100}, {200, 100}};
    for (const auto& [cells, percent] : counts)
    {
        PatternData_Instance* pattern = PatternGrid_NewPattern(nullptr, nullptr);
        for (int32_t i = 0; i < cells; ++i)
            List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(i, 0));
        EXPECT_EQ(PatternGrid_CountToPercent(nullptr, pattern, nullptr), percent) << cells;
    }
    const std::pair<float, int32_t> percents[] = {{0.0f, 30}, {50.0f, 52}, {100.0f, 75}, {-20.0f, 30}, {300.0f, 75}};
    for (const auto& [percent, count] : percents)
        EXPECT_EQ(PatternGrid_PercentToCount(nullptr, percent, nullptr), count) << percent;

    ManagedArray* occupancy = NewManagedArray(ArrayClassOf(&::Boolean_Class), kPatternCellCount);
    occupancy->At<ManagedBool>(PatternGrid_ToIndex(nullptr, 3, 4, nullptr)) = 1;
    ManagedArray* corner = Shape({{0, 0}, {0, 1}, {1, 0}});
    EXPECT_EQ(PatternGrid_CanPlaceShape(nullptr, occupancy, 0, 0, corner, nullptr), 1);
    EXPECT_EQ(PatternGrid_CanPlaceShape(nullptr, occupancy, 3, 3, corner, nullptr), 0);   // (3, 4) is taken
    EXPECT_EQ(PatternGrid_CanPlaceShape(nullptr, occupancy, 0, 63, corner, nullptr), 0);  // off the right edge
    EXPECT_EQ(PatternGrid_CanPlaceShape(nullptr, occupancy, 5, 5, Shape({}), nullptr), 1);
    ManagedArray* grid = NewManagedArray(ArrayClassOf(&::Int32_Class), kPatternCellCount);
    PatternGrid_MarkShape(nullptr, grid, 63, 63, Shape({{0, 0}, {1, 0}, {-64, 0}}), 9, nullptr);  // the outside ones are skipped
    EXPECT_EQ(grid->At<int32_t>(4095), 9);
    int32_t marked = 0;
    for (int32_t i = 0; i < kPatternCellCount; ++i)
        marked += grid->At<int32_t>(uint32_t(i)) == 9 ? 1 : 0;
    EXPECT_EQ(marked, 1);
}

TEST_F(PatternGridTest, UsageCountsSkipBrokenReferencesWithWarnings)
{
    WorldData_Instance* world = NewWorldData();
    WorldObjectDef_Instance* built = NewWorldObjectDef("Built");
    built->instance = NewObject("BuiltTemplate");
    List_Add<ManagedObjectHeader*>(world->objects, built);
    List_Add<ManagedObjectHeader*>(world->objects, NewWorldObjectDef("Unbuilt"));
    PatternData_Instance* pattern = PatternGrid_NewPattern(nullptr, nullptr);
    for (int32_t objectIndex : {0, 0, 1, 2, -1})
        List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(0, objectIndex));
    PatternCell_Instance* merged = NewPatternCell(1, 0);
    merged->merged = 1;
    List_Add<ManagedObjectHeader*>(pattern->cells, merged);
    List_Add<ManagedObjectHeader*>(world->patterns->items, pattern);
    PatternGrid_CountObjectUsage(nullptr, world->patterns, world, nullptr);
    ASSERT_NE(pattern->definitionCounts, nullptr);
    ASSERT_EQ(pattern->definitionCounts->GetLength(), 2);
    EXPECT_EQ(pattern->definitionCounts->At<int32_t>(0), 2);
    EXPECT_EQ(pattern->definitionCounts->At<int32_t>(1), 0);
    EXPECT_EQ(LoggedWith(std::string(kPatternMissingDefinitionMessage) + "0" + kPatternMissingDefinitionMiddle + "2").size(), 1u);
    EXPECT_EQ(LoggedWith(std::string(kPatternUnbuiltDefinitionMiddle) + "Unbuilt").size(), 1u);
}

TEST_F(PatternGridTest, ReleaseGoesDownTheChainAndOnlySpawnedPooledObjectsReturn)
{
    SetSpawnedObjectRecycler(&RecordRecycle);
    s_Recycled.clear();
    auto* parent = Add<SpawnedObject_Instance>(NewObject("parent"), LoggingPiece_Class);
    auto* child = Add<SpawnedObject_Instance>(NewObject("child"), LoggingPiece_Class);
    auto* grandchild = Add<SpawnedObject_Instance>(NewObject("grandchild"), LoggingPiece_Class);
    parent->children = NewManagedArray(ArrayClassOf(&SpawnedObject_Class), 1);
    ArrayStoreReference(parent->children, 0, child);
    child->children = NewManagedArray(ArrayClassOf(&SpawnedObject_Class), 1);
    ArrayStoreReference(child->children, 0, grandchild);

    // Attached to the parent: returnable pooled, unpooled, already recycled, not spawned by a step.
    struct Attached
    {
        const char* name;
        int32_t pool;
        bool returnable;
        bool recycled;
        bool returns;
    };
    const Attached attached[] = {{"pooled", 3, true, false, true}, {"unpooled", -1, true, false, false}, {"recycled", 4, true, true, false},
                                 {"placed", 5, false, false, false}};
    std::vector<SpawnedObject_Instance*> objects;
    for (const Attached& a : attached)
    {
        auto* object = Add<SpawnedObject_Instance>(NewObject(a.name), SpawnedObject_Class);
        object->poolIndex = a.pool;
        object->returnable = a.returnable ? 1 : 0;
        object->recycled = a.recycled ? 1 : 0;
        SpawnedObject_AttachObject(parent, object, nullptr);
        objects.push_back(object);
    }
    SpawnedObject_ReleaseTree(parent, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), (Events{"grandchild released", "child released", "parent released"}));
    ASSERT_EQ(s_Recycled.size(), 1u);
    EXPECT_EQ(s_Recycled[0].first, objects[0]);
    EXPECT_EQ(s_Recycled[0].second, 3);
    EXPECT_EQ(List_get_Count(parent->attached), 0);
    SetSpawnedObjectRecycler(nullptr);

    // Renderers switched before caching log the object; caching twice keeps the first arrays.
    SpawnedObject_SetRenderersEnabled(child, 0, nullptr);
    EXPECT_EQ(LoggedWith(std::string(kSpawnedObjectNoRenderersMessage) + "child").size(), 1u);
    SpawnedObject_CacheComponents(child);
    ManagedArray* renderers = child->renderers;
    ASSERT_NE(renderers, nullptr);
    SpawnedObject_CacheComponents(child);
    EXPECT_EQ(child->renderers, renderers);
}
