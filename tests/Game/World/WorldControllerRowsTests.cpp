// The world controller's rows and pools on a small world of parked templates: a row places exactly
// its own cells at their cell centres, rows far behind are skipped, pools are sized from the stage's
// candidates and the spawn steps, an empty pool makes one more copy, at most 7 pieces start a frame,
// a prepared stage flies and recycles without making objects, and a bad recycle index only warns.
#include <algorithm>
#include <set>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/World/Craft/RunStats.h"
#include "tests/Game/World/CraftPrefabSupport.h"
#include "Game/Core/PatternGrid.h"
#include "Game/World/Steps/SpawnStep.h"
#include "Game/World/WorldController.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    // A controller over a world of `definitions` parked templates ("piece0", ...), each a game object
    // with a SpawnedObject of that pool index, and patterns whose cells the tests give; the craft is
    // made from the session's craft prefab by NewWorld.
    class WorldRowsTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            if (TagManager* tags = GetTagManager(); tags != nullptr && tags->StringToTag(kWorldTemplateTag) == -1)
                tags->RegisterTag(TagManager::kLastUserTag - 1, kWorldTemplateTag);
            m_Before = LiveGameObjectIds();
            GameObject_Instance* sessionObject = NewObject("Session");
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(sessionObject, TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            GameObject_Instance* craftPrefab = NewObject("CraftPrefab");
            AddFlyableCraft(craftPrefab, [this](const char* name) { return NewObject(name); });
            m_Session->runRecord = NewRunStats();
            m_Session->craftPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
            m_Session->craftPrefabs->At<GameObject_Instance*>(0) = craftPrefab;
            m_Controller = static_cast<WorldController_Instance*>(
                GameObject_AddComponent(NewObject("WorldController"), TypeFromHandle(&WorldController_Class), nullptr));
            Behaviour_set_enabled(m_Controller, 0, nullptr);
            m_Controller->spawnAhead = 10.0f;
            m_World = NewWorldData();
            m_World->ambientSpawns = 0;
        }
        void TearDown() override
        {
            DestroyFlyableCraftMaterials();
            GameSessionStatics()->instance = nullptr;
            // Everything the test made, copies and craft included.
            for (int id : LiveGameObjectIds())
                if (m_Before.count(id) == 0)
                    if (auto* object = dynamic_pptr_cast<::GameObject>(IDToPointer(id)))
                        DestroyObjectHighLevel(object);
            GameSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            return object;
        }

        void AddDefinitions(int32_t count, float cost = 0.1f)
        {
            for (int32_t d = 0; d < count; ++d)
            {
                const std::string id = "piece" + std::to_string(d);
                WorldObjectDef_Instance* definition = NewWorldObjectDef(id.c_str());
                GameObject_Instance* object = NewObject((id + "_template").c_str());
                Transform_set_position(WidgetKit::TransformOf(object), Vector3{-1000.0f, 0.0f, 1000.0f * float(d)}, nullptr);
                auto* piece = static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&SpawnedObject_Class), nullptr));
                piece->poolIndex = d;
                piece->spawnCost = cost;
                definition->instance = object;
                definition->spawnCost = cost;
                List_Add<ManagedObjectHeader*>(m_World->objects, definition);
            }
        }
        // A pattern with cells (grid index, definition); its counts are filled as preparation does.
        PatternData_Instance* AddPattern(std::initializer_list<std::pair<int32_t, int32_t>> cells)
        {
            PatternData_Instance* pattern = NewPatternData();
            for (const auto& [index, definition] : cells)
                List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(index, definition));
            List_Add<ManagedObjectHeader*>(m_World->patterns->items, pattern);
            PatternGrid_CountObjectUsage(nullptr, m_World->patterns, m_World, nullptr);
            return pattern;
        }
        void AddSpawnStep(const char* objectId)
        {
            auto* step = static_cast<SpawnStep_Instance*>(NewManagedObject(&SpawnStep_Class));
            step->objectRef = static_cast<ObjectRef_Instance*>(NewManagedObject(&ObjectRef_Class));
            step->objectRef->objectID = Text(objectId);
            StepEvent_Instance* event = NewStepEvent("OnPlace");
            StepEvent_AddChild(event, step);
            StepEvent_AddChild(m_World->steps->root, event);
        }

        // NewWorld, then the slots of the test's blocks when no stage has made them.
        void StartWorld()
        {
            WorldController_NewWorld(m_Controller, m_World, nullptr);
            ASSERT_TRUE(WidgetKit::Alive(m_Controller->craft));
            if (m_Controller->slots == nullptr)
            {
                m_Controller->slots = NewManagedArray(ArrayClassOf(&BlockSlot_Class), kWorldSlotCount);
                for (int32_t s = 0; s < kWorldSlotCount; ++s)
                    m_Controller->slots->At<BlockSlot_Instance*>(uint32_t(s)) = NewBlockSlot();
            }
        }
        // Fills the pools for the candidate patterns at once, as a stage's preparation does.
        void FillPools(std::initializer_list<int32_t> patterns, bool spread = false, int32_t* steps = nullptr)
        {
            ManagedList* candidates = WidgetKit::NewList(&StageCandidate_Class);
            for (int32_t pattern : patterns)
                List_Add<ManagedObjectHeader*>(candidates, NewStageCandidate(pattern, 1.0f));
            ManagedObjectHeader* routine = WorldController_FillPools(m_Controller, spread ? 1 : 0, 0, candidates, nullptr);
            int32_t count = 0;
            while (VirtualCall<ManagedBool>(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, routine) != 0)
                ++count;
            if (steps != nullptr)
                *steps = count;
        }
        BlockSlot_Instance* Slot(int32_t index) { return m_Controller->slots->At<BlockSlot_Instance*>(uint32_t(index)); }
        void PlaceBlock(int32_t slot, int32_t blockX, int32_t blockZ, int32_t pattern)
        {
            BlockSlot_Instance* s = Slot(slot);
            s->active = 1;
            s->blockX = blockX;
            s->blockZ = blockZ;
            s->pattern = pattern;
            s->rowsSpawned = 0;
            s->region = 0;
        }
        void PlaceCraft(float x, float z = 0.0f)
        {
            Transform_set_position(WidgetKit::TransformOf(m_Controller->craft), Vector3{x, 0.0f, z}, nullptr);
        }
        int32_t PoolSize(int32_t definition)
        {
            return PiecePool_get_Count(m_Controller->definitionPools->At<PiecePool_Instance*>(uint32_t(definition)), nullptr);
        }
        std::vector<Vector3> SlotPiecePositions(int32_t slot)
        {
            std::vector<Vector3> positions;
            ManagedList* items = Slot(slot)->pieces->items;
            for (int32_t i = 0; i < ArrayList_get_Count(items, nullptr); ++i)
                positions.push_back(Transform_get_position(WidgetKit::TransformOf(static_cast<SpawnedObject_Instance*>(ArrayList_get_Item(items, i, nullptr))), nullptr));
            return positions;
        }

        std::set<int> m_Before;
        GameSession_Instance* m_Session = nullptr;
        WorldController_Instance* m_Controller = nullptr;
        WorldData_Instance* m_World = nullptr;
    };

    // Cells at columns 0, 5 and 63 of row 0 place exactly those three at their cell centres in block
    // (2, 1); column 0 of row 1 waits for its own row.
    TEST_F(WorldRowsTest, ARowPlacesExactlyItsCellsAtTheirCentres)
    {
        AddDefinitions(2);
        AddPattern({{0, 0}, {5, 1}, {63, 0}, {64, 0}});
        StartWorld();
        FillPools({0});
        PlaceBlock(0, 2, 1, 0);
        PlaceCraft(1920.0f);
        WorldController_SpawnRows(m_Controller, nullptr);
        EXPECT_EQ(Slot(0)->rowsSpawned, 1);
        const std::vector<Vector3> positions = SlotPiecePositions(0);
        ASSERT_EQ(positions.size(), 3u);
        const float columns[] = {0.0f, 5.0f, 63.0f};
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(positions[i].x, 1920.0f + 7.5f);
            EXPECT_FLOAT_EQ(positions[i].z, 960.0f + 7.5f + 15.0f * columns[i]);
        }
        EXPECT_EQ(m_Controller->piecesThisFrame, 3);
        EXPECT_TRUE(Errors().empty());
    }

    // With the craft 60 units into the block, rows 0 to 2 (60, 45 and 30 behind) are skipped, row 3
    // (exactly 15 behind) and row 4 spawn, row 5 (15 ahead) is beyond spawnAhead.
    TEST_F(WorldRowsTest, ARowMoreThanFifteenBehindIsSkipped)
    {
        AddDefinitions(1);
        AddPattern({{0, 0}, {64, 0}, {128, 0}, {192, 0}, {256, 0}, {320, 0}});
        StartWorld();
        FillPools({0});
        PlaceBlock(0, 1, 0, 0);
        PlaceCraft(960.0f + 60.0f);
        for (int frame = 0; frame < 8; ++frame)
            WorldController_SpawnRows(m_Controller, nullptr);
        EXPECT_EQ(Slot(0)->rowsSpawned, 5);
        const std::vector<Vector3> positions = SlotPiecePositions(0);
        ASSERT_EQ(positions.size(), 2u);
        EXPECT_FLOAT_EQ(positions[0].x, 960.0f + 7.5f + 45.0f);
        EXPECT_FLOAT_EQ(positions[1].x, 960.0f + 7.5f + 60.0f);
    }

    // A stage's pools: 20 copies for a definition some spawn step places, plus 12 per cell of the
    // candidate that places it most; a spawn step naming no definition only warns.
    TEST_F(WorldRowsTest, PoolsAreSizedFromTheCandidatesAndTheSpawnSteps)
    {
        AddDefinitions(4);
        AddPattern({{0, 0}, {1, 0}, {2, 0}});
        AddPattern({{0, 0}, {1, 1}, {2, 1}});
        AddPattern({{0, 3}, {1, 3}, {2, 3}, {3, 3}});  // not a candidate
        AddSpawnStep("piece0");
        AddSpawnStep("piece2");
        AddSpawnStep("nowhere");
        StartWorld();
        EXPECT_EQ(LoggedWith(kWorldSpawnStepUnknownMessage + std::string("nowhere")).size(), 1u);
        FillPools({0, 1});
        struct Case { int32_t definition; int32_t copies; };
        const Case cases[] = {{0, 20 + 3 * 12}, {1, 2 * 12}, {2, 20}, {3, 0}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.definition);
            EXPECT_EQ(PoolSize(c.definition), c.copies);
        }
        // Copies wait stacked above the parking position, one row of stacks per definition, off.
        auto* top = PiecePool_Peek(m_Controller->definitionPools->At<PiecePool_Instance*>(1), nullptr);
        const Vector3 parked = Transform_get_position(WidgetKit::TransformOf(top), nullptr);
        EXPECT_FLOAT_EQ(parked.x, -10000.0f);
        EXPECT_FLOAT_EQ(parked.y, 23.0f * 300.0f);
        EXPECT_FLOAT_EQ(parked.z, -10000.0f + 1000.0f);
        EXPECT_EQ(GameObject_get_activeSelf(Component_get_gameObject(top, nullptr), nullptr), 0);
        EXPECT_NE(top->recycled, 0);
        // Filling again makes nothing more.
        const std::set<int> filled = LiveGameObjectIds();
        FillPools({0, 1});
        EXPECT_EQ(LiveGameObjectIds(), filled);
    }

    // Spread over frames, the filling waits a frame first and then makes copies until their cost
    // reaches 3 a frame.
    TEST_F(WorldRowsTest, SpreadFillingSpendsThreeCostUnitsAFrame)
    {
        AddDefinitions(1, 1.0f);
        AddPattern({{0, 0}});
        StartWorld();
        int32_t waits = 0;
        FillPools({0}, true, &waits);
        EXPECT_EQ(PoolSize(0), 12);
        // One wait before the start, one per 3 copies (4), the last frame's.
        EXPECT_EQ(waits, 1 + 4 + 1);
    }

    // An empty pool makes one more copy rather than failing; its copy comes out live, tagged and
    // placed, and goes back into the pool when recycled.
    TEST_F(WorldRowsTest, AnEmptyPoolMakesOneMoreCopy)
    {
        AddDefinitions(1);
        AddPattern({});
        StartWorld();
        ASSERT_EQ(PoolSize(0), 0);
        const size_t before = LiveGameObjectIds().size();
        SpawnedObject_Instance* piece =
            WorldController_SpawnFromPool(m_Controller, 0, 0, Vector3{10.0f, 2.0f, 30.0f}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(LiveGameObjectIds().size(), before + 1);
        GameObject_Instance* object = Component_get_gameObject(piece, nullptr);
        EXPECT_NE(GameObject_get_activeSelf(object, nullptr), 0);
        EXPECT_EQ(Game::Utf8(Object_get_name(object, nullptr)), "piece0");
        EXPECT_NE(GameObject_CompareTag(object, Text(kWorldTemplateTag), nullptr), 0);
        EXPECT_FLOAT_EQ(Transform_get_position(WidgetKit::TransformOf(piece), nullptr).z, 30.0f);
        EXPECT_EQ(piece->recycled, 0);
        WorldController_Recycle(m_Controller, piece, 0, 1, 0, nullptr);
        EXPECT_EQ(PoolSize(0), 1);
        EXPECT_EQ(GameObject_get_activeSelf(object, nullptr), 0);
        EXPECT_NE(WorldController_IsPooled(m_Controller, piece, nullptr), 0);
    }

    // Single-piece rows in three blocks: a frame starts rows until 7 pieces are placed, the next
    // frame the next 7; a row is never split, so a row of 9 places whole and ends the frame.
    TEST_F(WorldRowsTest, AtMostSevenPiecesStartAFrame)
    {
        AddDefinitions(1);
        AddPattern({{0, 0}, {64, 0}, {128, 0}, {192, 0}, {256, 0}});
        AddPattern({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {64, 0}});
        StartWorld();
        FillPools({0, 1});
        m_Controller->spawnAhead = 100.0f;
        PlaceCraft(0.0f);
        PlaceBlock(0, 0, -1, 0);
        PlaceBlock(1, 0, 0, 0);
        PlaceBlock(2, 0, 1, 0);
        int32_t total = 0;
        for (int32_t expected : {7, 7, 1, 0})
        {
            WorldController_SpawnRows(m_Controller, nullptr);
            EXPECT_EQ(m_Controller->piecesThisFrame, expected);
            total += m_Controller->piecesThisFrame;
        }
        EXPECT_EQ(total, 15);
        PlaceBlock(3, 1, 0, 1);
        PlaceCraft(960.0f);
        WorldController_SpawnRows(m_Controller, nullptr);
        EXPECT_EQ(m_Controller->piecesThisFrame, 9);
        EXPECT_EQ(Slot(3)->rowsSpawned, 1);
    }

    // Once the stage's pools are filled, flying a whole block, releasing it through the slots and
    // flying it again makes no game object; every copy ends back in its pool.
    TEST_F(WorldRowsTest, NoObjectIsMadeAfterTheStageIsPrepared)
    {
        AddDefinitions(2);
        AddPattern({{0, 0}, {70, 1}, {200, 0}, {4095, 1}});
        StartWorld();
        FillPools({0});
        const std::set<int> prepared = LiveGameObjectIds();
        m_Controller->spawnAhead = 2000.0f;
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            PlaceBlock(0, 0, 0, 0);
            PlaceCraft(0.0f);
            for (int frame = 0; frame < 20; ++frame)
                WorldController_SpawnRows(m_Controller, nullptr);
            EXPECT_EQ(Slot(0)->rowsSpawned, 64);
            EXPECT_EQ(SlotPiecePositions(0).size(), 4u);
            WorldController_ReleaseSlots(m_Controller, 0, nullptr);
            EXPECT_EQ(Slot(0)->active, 0);
            EXPECT_EQ(Slot(0)->blockX, kBlockSlotReleased);
            EXPECT_EQ(PoolSize(0), 24);
            EXPECT_EQ(PoolSize(1), 24);
        }
        EXPECT_EQ(LiveGameObjectIds(), prepared);
        EXPECT_TRUE(Errors().empty());
    }

    // A deferred recycle goes back into the pool at once but is switched off by the release queue, at
    // most the given number a call.
    TEST_F(WorldRowsTest, DeferredRecyclesAreSwitchedOffThroughTheQueue)
    {
        AddDefinitions(1);
        AddPattern({{0, 0}});
        StartWorld();
        std::vector<SpawnedObject_Instance*> pieces;
        for (int i = 0; i < 6; ++i)
            pieces.push_back(WorldController_SpawnFromPool(m_Controller, 0, 0, Vector3{}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr));
        for (SpawnedObject_Instance* piece : pieces)
            WorldController_Recycle(m_Controller, piece, 0, 0, 1, nullptr);
        EXPECT_EQ(PoolSize(0), 6);
        auto active = [&] {
            return std::count_if(pieces.begin(), pieces.end(),
                                 [](SpawnedObject_Instance* p) { return GameObject_get_activeSelf(Component_get_gameObject(p, nullptr), nullptr) != 0; });
        };
        EXPECT_EQ(active(), 6);
        WorldController_ProcessReleaseQueue(m_Controller, kWorldReleasesPerTick, nullptr);
        EXPECT_EQ(active(), 2);
        EXPECT_EQ(m_Controller->releaseRemaining, 2);
        // A piece handed out again before its turn stays on.
        SpawnedObject_Instance* again = WorldController_SpawnFromPool(m_Controller, 0, 0, Vector3{}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
        WorldController_ProcessReleaseQueue(m_Controller, kWorldReleasesPerTick, nullptr);
        EXPECT_EQ(m_Controller->releaseRemaining, 0);
        EXPECT_NE(GameObject_get_activeSelf(Component_get_gameObject(again, nullptr), nullptr), 0);
        EXPECT_EQ(active(), 1);
    }

    // The tick switches off four queued pieces, or, when releases have outrun it past the queue's
    // capacity, as many as bring it back to that capacity: a dense world cannot grow it without bound.
    TEST_F(WorldRowsTest, TheTickKeepsTheReleaseQueueWithinItsCapacity)
    {
        AddDefinitions(1);
        AddPattern({{0, 0}});
        StartWorld();
        struct Case
        {
            int queued;
            int left;
        };
        for (const Case& c : {Case{10, 6}, Case{303, 299}, Case{kWorldReleaseQueueCapacity + 40, kWorldReleaseQueueCapacity}})
        {
            SCOPED_TRACE(c.queued);
            std::vector<SpawnedObject_Instance*> pieces;
            for (int i = 0; i < c.queued; ++i)
                pieces.push_back(WorldController_SpawnFromPool(m_Controller, 0, 0, Vector3{}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr));
            for (SpawnedObject_Instance* piece : pieces)
                WorldController_Recycle(m_Controller, piece, 0, 0, 1, nullptr);
            WorldController_Tick(m_Controller, nullptr);
            EXPECT_EQ(m_Controller->releaseRemaining, c.left);
            WorldController_ProcessReleaseQueue(m_Controller, c.left, nullptr);
        }
        EXPECT_TRUE(Errors().empty()) << (Errors().empty() ? "" : Errors()[0]);
    }

    // Recycling with an index equal to the number of definitions (or negative) warns naming the piece
    // and the index, and leaves the piece as it was.
    TEST_F(WorldRowsTest, RecyclingWithABadIndexOnlyWarns)
    {
        AddDefinitions(2);
        AddPattern({});
        StartWorld();
        SpawnedObject_Instance* piece = WorldController_SpawnFromPool(m_Controller, 1, 0, Vector3{}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
        ASSERT_NE(piece, nullptr);
        for (int32_t index : {2, -1})
        {
            SCOPED_TRACE(index);
            const std::string warning = std::string("warning: ") + kWorldRecycleIndexMessage + "piece1" + kWorldRecycleIndexMiddle + std::to_string(index);
            WorldController_Recycle(m_Controller, piece, index, 1, 1, nullptr);
            EXPECT_EQ(std::count(Logged().begin(), Logged().end(), warning), 1);
            EXPECT_EQ(piece->recycled, 0);
            EXPECT_NE(GameObject_get_activeSelf(Component_get_gameObject(piece, nullptr), nullptr), 0);
            EXPECT_EQ(WorldController_IsPooled(m_Controller, piece, nullptr), 0);
            EXPECT_EQ(Queue_get_Count(m_Controller->releaseQueue, nullptr), 0);
        }
        EXPECT_TRUE(Errors().empty());
    }

    // Cells whose index lies off the grid (out of order among the cells, as a file may hold them)
    // place nothing in any row; the world's preparation reports them.
    TEST_F(WorldRowsTest, CellsOffTheGridPlaceNothing)
    {
        AddDefinitions(1);
        PatternData_Instance* pattern = NewPatternData();
        for (int32_t index : {3, -5, 4096, 9000})
            List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(index, 0));
        List_Add<ManagedObjectHeader*>(m_World->patterns->items, pattern);
        PatternGrid_CountObjectUsage(nullptr, m_World->patterns, m_World, nullptr);
        StartWorld();
        FillPools({0});
        m_Controller->spawnAhead = 2000.0f;
        PlaceCraft(0.0f);
        PlaceBlock(0, 0, 0, 0);
        PlaceBlock(1, 1, 0, 0);
        for (int frame = 0; frame < 30; ++frame)
            WorldController_SpawnRows(m_Controller, nullptr);
        const std::vector<Vector3> positions = SlotPiecePositions(0);
        ASSERT_EQ(positions.size(), 1u);
        EXPECT_FLOAT_EQ(positions[0].z, 7.5f + 45.0f);
        EXPECT_EQ(SlotPiecePositions(1).size(), 1u);
        EXPECT_TRUE(Errors().empty());
    }
}

namespace
{
    // The definition of an object: its SpawnedObject's pool index, else its root's name read as an
    // index; anything else has none.
    TEST_F(WorldRowsTest, TheDefinitionOfAnObjectComesFromItsPieceOrItsRootsName)
    {
        AddDefinitions(3);
        AddPattern({});
        StartWorld();
        SpawnedObject_Instance* piece = WorldController_SpawnFromPool(m_Controller, 2, 0, Vector3{}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(WorldController_FindDefinitionOf(m_Controller, Component_get_gameObject(piece, nullptr), nullptr),
                  List_get_Item<ManagedObjectHeader*>(m_World->objects, 2));
        struct Case { const char* rootName; int32_t definition; };
        const Case cases[] = {{"1", 1}, {"0", 0}, {"3", -1}, {"-1", -1}, {"piece1", -1}, {"", -1}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.rootName);
            GameObject_Instance* root = NewObject(c.rootName);
            GameObject_Instance* child = NewObject("part");
            Transform_set_parent(WidgetKit::TransformOf(child), WidgetKit::TransformOf(root), nullptr);
            WorldObjectDef_Instance* found = WorldController_FindDefinitionOf(m_Controller, child, nullptr);
            ManagedObjectHeader* expected = c.definition < 0 ? nullptr : List_get_Item<ManagedObjectHeader*>(m_World->objects, c.definition);
            EXPECT_EQ(found, expected);
        }
    }
}
