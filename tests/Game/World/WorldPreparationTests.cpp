// The world preparation over the builder's test prefabs: a world without patterns gets one empty
// pattern and still prepares; a pattern of static pieces ends with one cell at index 0 placing the
// merged definition, parked 1500 apart per pattern; a dynamic piece keeps its cell; a cell off the
// grid places nothing and is logged once with its world and pattern; adopting a scene's prebuilt
// templates refuses a count that does not match and links the child pieces when it does.
#include <gtest/gtest.h>
#include "Game/Core/PatternGrid.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/PrebuiltWorld.h"
#include "Game/World/WorldFiles.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/World/WorldBuilderFixture.h"

using namespace VexelEngine;

namespace
{
    using PreparationTest = WorldBuilderFixture;

    std::vector<std::pair<int32_t, int32_t>> CellsOf(PatternData_Instance* pattern)
    {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t i = 0; i < List_get_Count(pattern->cells); ++i)
        {
            auto* cell = static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i));
            cells.emplace_back(cell->index, cell->objectIndex);
        }
        return cells;
    }

    PatternData_Instance* AddPattern(WorldData_Instance* world, std::initializer_list<std::pair<int32_t, int32_t>> cells)
    {
        PatternData_Instance* pattern = NewPatternData();
        for (const auto& [index, object] : cells)
            PatternGrid_AddCell(nullptr, pattern, index, object, nullptr);
        List_Add<ManagedObjectHeader*>(world->patterns->items, pattern);
        return pattern;
    }

    TEST_F(PreparationTest, AWorldWithoutPatternsGetsOneEmptyPatternAndPrepares)
    {
        WorldData_Instance* world = NewWorldData();
        AddDefinition(world, "piece", kBuilderCubeA);
        ASSERT_EQ(List_get_Count(world->patterns->items), 0);
        WorldFiles_BuildWorldObjects(nullptr, world, 0, nullptr);
        ASSERT_EQ(List_get_Count(world->patterns->items), 1);
        auto* pattern = static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(world->patterns->items, 0));
        EXPECT_TRUE(CellsOf(pattern).empty());
        EXPECT_NE(world->prepared, 0);
        EXPECT_EQ(List_get_Count(world->objects), 1) << "nothing to merge adds no definition";
        EXPECT_TRUE(Errors().empty());
    }

    // Pattern 0: three static pieces (one of them twice) merge into one cell at index 0; pattern 1:
    // a dynamic piece keeps its cell beside the merged one; pattern 2 holds only the dynamic piece.
    TEST_F(PreparationTest, StaticPiecesOfEachPatternMergeIntoOneCellAtIndexZero)
    {
        WorldData_Instance* world = NewWorldData();
        AddDefinition(world, "still", kBuilderCubeA);
        AddDefinition(world, "other", kBuilderCubeB);
        AddDefinition(world, "mover", kBuilderCubeA)->EventName = Text("Go");
        AddPattern(world, {{5, 0}, {70, 1}, {4095, 0}});
        AddPattern(world, {{3, 2}, {64, 0}});
        AddPattern(world, {{9, 2}});
        WorldFiles_BuildWorldObjects(nullptr, world, 0, nullptr);
        ASSERT_EQ(List_get_Count(world->objects), 5);
        auto pattern = [&](int32_t k) { return static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(world->patterns->items, k)); };
        EXPECT_EQ(CellsOf(pattern(0)), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
        EXPECT_EQ(CellsOf(pattern(1)), (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {3, 2}}));
        EXPECT_EQ(CellsOf(pattern(2)), (std::vector<std::pair<int32_t, int32_t>>{{9, 2}}));
        for (int32_t index : {3, 4})
        {
            SCOPED_TRACE(index);
            WorldObjectDef_Instance* merged = Definition(world, index);
            EXPECT_EQ(Name(merged->instance), std::string(kMergedPatternName) + std::to_string(index - 3));
            EXPECT_EQ(merged->spawnCost, kMergedPatternCost);
            EXPECT_EQ(merged->isDynamic, 0);
            const Vector3 at = Transform_get_position(Tf(merged->instance), nullptr);
            EXPECT_EQ(at.x, -1000.0f);
            EXPECT_EQ(at.z, float(index) * 1500.0f);
            auto* piece = static_cast<SpawnedObject_Instance*>(GameObject_GetComponent(merged->instance, TypeFromHandle(&SpawnedObject_Class), nullptr));
            ASSERT_NE(piece, nullptr);
            EXPECT_NE(piece->mergedPattern, 0);
            EXPECT_EQ(piece->poolIndex, index);
            EXPECT_GT(piece->size, 0.0f);
        }
        RunFrame();
        // Pattern 0 merged three triangles of A and one of B: one mesh per material.
        const MergeCount first = CountDrawnMeshes(Definition(world, 3)->instance);
        EXPECT_EQ(first.meshesA, 1);
        EXPECT_EQ(first.meshesB, 1);
        EXPECT_EQ(first.verticesA, 6);
        EXPECT_EQ(first.pieces, 0);
        EXPECT_NE(world->prepared, 0);
        EXPECT_TRUE(Errors().empty());
    }

    TEST_F(PreparationTest, ACellOffTheGridPlacesNothingAndIsLoggedOnceWithItsWorldAndPattern)
    {
        WorldData_Instance* world = NewWorldData();
        world->world_name = Text("Ridge");
        AddDefinition(world, "still", kBuilderCubeA);
        PatternData_Instance* pattern = AddPattern(world, {{10, 0}});
        List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(4096, 0));
        List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(-7, 0));
        WorldFiles_BuildWorldObjects(nullptr, world, 0, nullptr);
        EXPECT_EQ(CellsOf(pattern), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {4096, 0}, {-7, 0}}));
        const auto lines = LoggedWith(kPrepareBadCellMessage);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("Ridge, pattern 0, loc 4096"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("Ridge, pattern 0, loc -7"), std::string::npos) << lines[1];
        RunFrame();
        EXPECT_EQ(CountDrawnMeshes(Definition(world, 1)->instance).verticesA, 3) << "only the cell on the grid was merged";
    }

    TEST_F(PreparationTest, AdoptingPrebuiltTemplatesChecksTheCountAndLinksTheChildPieces)
    {
        WorldData_Instance* built = NewWorldData();
        WorldObjectDef_Instance* holder = AddDefinition(built, "holder", kBuilderCubeA);
        AddDefinition(built, "part", kBuilderCubeA)->EventName = Text("Go");
        AddChild(holder, "part", {0, 0, 5});
        ASSERT_NE(WorldData_BuildObject(built, holder, 0, 0, nullptr, nullptr), nullptr);
        ASSERT_NE(Definition(built, 1)->instance, nullptr);

        // The same definitions in a fresh world, adopted from the scene.
        WorldData_Instance* world = NewWorldData();
        AddChild(AddDefinition(world, "holder", kBuilderCubeA), "part", {0, 0, 5});
        AddDefinition(world, "part", kBuilderCubeA);
        EXPECT_EQ(WorldFiles_AdoptSceneObjects(nullptr, world, nullptr), nullptr);
        EXPECT_EQ(LoggedWith(kPrepareNoPrebuiltMessage).size(), 1u);

        auto* scene = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(scene, Text("Prebuilt"), nullptr);
        auto* prebuilt = static_cast<PrebuiltWorld_Instance*>(GameObject_AddComponent(scene, TypeFromHandle(&PrebuiltWorld_Class), nullptr));
        prebuilt->templates = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
        ArrayStoreReference(prebuilt->templates, 0, holder->instance);
        EXPECT_EQ(WorldFiles_AdoptSceneObjects(nullptr, world, nullptr), nullptr);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find("1 templates, 2 definitions"), std::string::npos) << Errors()[0];
        EXPECT_EQ(world->prepared, 0);

        prebuilt->templates = NewManagedArray(ArrayClassOf(&GameObject_Class), 2);
        ArrayStoreReference(prebuilt->templates, 0, holder->instance);
        ArrayStoreReference(prebuilt->templates, 1, Definition(built, 1)->instance);
        ASSERT_EQ(WorldFiles_AdoptSceneObjects(nullptr, world, nullptr), world);
        EXPECT_NE(world->prepared, 0);
        WorldObjectDef_Instance* adopted = Definition(world, 0);
        EXPECT_EQ(adopted->instance, holder->instance);
        EXPECT_NE(adopted->isDynamic, 0) << "copied from the piece";
        auto* placement = static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(adopted->children, 0));
        EXPECT_EQ(placement->definition, Definition(world, 1));
        EXPECT_EQ(placement->instance, static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(holder->children, 0))->instance);
        EXPECT_EQ(Errors().size(), 1u);
    }

    // Every template under the parent, everything else gone but the parent's own ancestors (which
    // would take the parent with them).
    TEST_F(PreparationTest, BuildingUnderAParentKeepsOnlyThatParentItsAncestorsAndTheTemplates)
    {
        auto make = [&](const char* name) {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            return object;
        };
        GameObject_Instance* outer = make("Outer");
        GameObject_Instance* parent = make("Parent");
        Transform_set_parent(Tf(parent), Tf(outer), nullptr);
        GameObject_Instance* stray = make("Stray");
        WorldData_Instance* world = NewWorldData();
        AddDefinition(world, "piece", kBuilderCubeA);
        WorldFiles_BuildWorldObjectsUnder(nullptr, world, Tf(parent), 0, nullptr);
        EXPECT_TRUE(WidgetKit::Alive(parent));
        EXPECT_TRUE(WidgetKit::Alive(outer));
        EXPECT_FALSE(WidgetKit::Alive(stray));
        ASSERT_TRUE(WidgetKit::Alive(Definition(world, 0)->instance));
        EXPECT_EQ(Transform_get_parent(Tf(Definition(world, 0)->instance), nullptr), Tf(parent));
        EXPECT_NE(world->prepared, 0);
    }
}
