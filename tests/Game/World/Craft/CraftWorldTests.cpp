// The craft run's test world as the content builder writes it: it loads and saves again
// byte-identical (its display names sit where the game's files write them), every definition
// carries its display name, the wall's event is one of the world's own, and once the world is
// prepared the wall keeps its cells and its own template while the static ramp goes into the
// pattern's combined object, so the wall's definition (and so the crash cause) is found from a
// wall piece and none is named from the combined one.
#include <gtest/gtest.h>
#include "Game/Core/SpawnedObject.h"
#include "Game/World/PatternCell.h"
#include "Game/World/PatternData.h"
#include "Game/World/PatternSet.h"
#include "Game/World/Steps/StepEvent.h"
#include "Game/World/Steps/StepTypes.h"
#include "Game/World/AssetLink.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldObjectDef.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/CraftWorld.h"
#include "tests/Game/World/WorldBuilderFixture.h"
#include "tests/Game/World/WorldTestSupport.h"

using namespace VexelEngine;

namespace
{
    using CraftWorldTest = WorldBuilderFixture;

    std::string CraftWorldText(ManagedString* text) { return text != nullptr ? Game::Utf8(text) : std::string("<null>"); }

    TEST_F(CraftWorldTest, TheDocumentRoundTripsAndNamesEachDefinitionAndTheWallsEventIsTheWorldsOwn)
    {
        const std::string xml = CraftWorldDocument();
        WorldDocument_Instance* document = WorldFromXmlText(xml);
        ASSERT_NE(document, nullptr) << (Errors().empty() ? "" : Errors().back());
        EXPECT_EQ(WorldXmlText(document), xml);
        WorldData_Instance* world = document->world;
        ASSERT_EQ(List_get_Count(world->objects), int32_t(CraftWorld::kDefinitionCount));
        for (int32_t d = 0; d < CraftWorld::kDefinitionCount; ++d)
        {
            SCOPED_TRACE(CraftWorld::kDefinitions[d].id);
            WorldObjectDef_Instance* definition = Definition(world, d);
            EXPECT_EQ(CraftWorldText(definition->id), CraftWorld::kDefinitions[d].id);
            EXPECT_EQ(CraftWorldText(definition->name), CraftWorld::kDisplayNames[d]);
        }
        EXPECT_EQ(CraftWorldText(Definition(world, CraftWorld::kWall)->EventName), CraftWorld::kWallEventName);
        std::vector<std::string> events;
        StepEvent_Instance* root = world->steps->root;
        for (int32_t i = 0; i < StepEvent_GetChildCount(root, nullptr); ++i)
            events.push_back(CraftWorldText(static_cast<Step_Instance*>(List_get_Item<ManagedObjectHeader*>(root->children, i))->name));
        EXPECT_EQ(events, std::vector<std::string>{CraftWorld::kWallEventName});
    }

    TEST_F(CraftWorldTest, PreparedTheWallKeepsItsOwnPiecesAndNamesItselfWhileTheRampIsMerged)
    {
        WorldDocument_Instance* document = WorldFromXmlText(CraftWorldDocument());
        ASSERT_NE(document, nullptr);
        WorldData_Instance* world = document->world;
        // The builder's test prefabs stand in for the game's: a collider piece for the wall and
        // the ramp, the pickup spawner for the coin.
        const char* primitives[CraftWorld::kDefinitionCount] = {};
        primitives[CraftWorld::kWall] = kBuilderCubeA;
        primitives[CraftWorld::kCoin] = kBuilderSpawner;
        primitives[CraftWorld::kRamp] = kBuilderCubeB;
        primitives[CraftWorld::kBeacon] = kBuilderCubeB;
        for (int32_t d = 0; d < CraftWorld::kDefinitionCount; ++d)
        {
            Definition(world, d)->primitive_id = Text(primitives[d]);
            Definition(world, d)->material->name = Text("MaterialB");
        }
        WorldFiles_BuildWorldObjects(nullptr, world, 0, nullptr);
        ASSERT_NE(world->prepared, 0);

        auto* pattern = static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(world->patterns->items, 0));
        int32_t wallCells = 0, rampCells = 0, mergedIndex = -1;
        for (int32_t i = 0; i < List_get_Count(pattern->cells); ++i)
        {
            auto* cell = static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i));
            wallCells += cell->objectIndex == CraftWorld::kWall && cell->index == CraftWorld::kWallRow * 64 ? 1 : 0;
            rampCells += cell->objectIndex == CraftWorld::kRamp ? 1 : 0;
            if (cell->objectIndex >= CraftWorld::kDefinitionCount)
                mergedIndex = cell->objectIndex;
        }
        EXPECT_EQ(wallCells, 1) << "the wall stays a cell of its own";
        EXPECT_EQ(rampCells, 0) << "the static ramp went into the combined object";
        ASSERT_EQ(mergedIndex, CraftWorld::kDefinitionCount);
        WorldObjectDef_Instance* wall = Definition(world, CraftWorld::kWall);
        EXPECT_NE(wall->isDynamic, 0) << "its event makes it dynamic, and the merge takes static pieces only";

        // The crash looks the hit object's definition up through the running world's controller.
        GameObject_Instance* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(holder, Text("World"), nullptr);
        auto* controller = static_cast<WorldController_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&WorldController_Class), nullptr));
        Behaviour_set_enabled(controller, 0, nullptr);
        controller->world = world;
        ASSERT_TRUE(WidgetKit::Alive(wall->instance));
        WorldObjectDef_Instance* found = WorldController_FindDefinitionOf(controller, wall->instance, nullptr);
        EXPECT_EQ(found, wall);
        EXPECT_EQ(CraftWorldText(found != nullptr ? found->name : nullptr), CraftWorld::kDisplayNames[CraftWorld::kWall]);
        WorldObjectDef_Instance* merged = Definition(world, mergedIndex);
        EXPECT_EQ(WorldController_FindDefinitionOf(controller, merged->instance, nullptr), merged);
        EXPECT_EQ(merged->name, nullptr) << "a combined object names nothing";
        controller->world = nullptr;
    }
}
