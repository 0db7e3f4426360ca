// The world controller's stages and blocks with the run's craft placed forward by the test at
// 600 units per second: stage lengths from the craft's speed in single precision (15 s gives 10
// pattern blocks, 16 s gives 11), the world's override (5, and negative for a stage that never
// ends), the detour question before each ordinary stage change, a "NextPattern" forcing the block
// ahead, the seeded draw against a golden block-to-pattern log (z wraps at 21), the stage
// candidates (eligibility, the previous stage's left out, weights, chains) and which blocks are
// released.
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Game/Core/GameSession.h"
#include "Game/World/Craft/RunStats.h"
#include "tests/Game/World/CraftPrefabSupport.h"
#include "Game/Core/StandInCalls.h"
#include "Game/World/ChanceWorldObject.h"
#include "Game/World/WorldController.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Lines = std::vector<std::string>;

    constexpr float kCraftSpeed = 600.0f;
    constexpr int32_t kRunSeed = 4242;

    struct PatternSpec
    {
        int32_t minStage = 0;
        int32_t maxStage = -1;
        int32_t next = -1;
        float frequency = 1.0f;
    };

    // What a block received: its stage and pattern (-1: none).
    struct BlockRecord
    {
        int32_t region;
        int32_t pattern;
        bool operator==(const BlockRecord& other) const { return region == other.region && pattern == other.pattern; }
    };
    using BlockLog = std::map<std::pair<int32_t, int32_t>, BlockRecord>;

    class WorldControllerStagesTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            TakeStandInCalls();
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(NewObject("Session"), TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            m_Session->state = kWorldRunState;
            m_Session->seedOverride = kRunSeed;
            // The run's counters, as the session's run start makes them.
            m_Session->runRecord = NewRunStats();
            GameSessionStatics()->instance = m_Session;
            // The craft prefab the controller makes the run's craft from.
            GameObject_Instance* prefab = NewObject("CraftPrefab");
            AddFlyableCraft(prefab, [this](const char* name) { return NewObject(name); });
            m_Session->craftPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
            ArrayElement<GameObject_Instance*>(m_Session->craftPrefabs, 0) = prefab;
            NewController();
            NewWorld();
        }
        void NewWorld()
        {
            m_World = NewWorldData();
            // The fixture's memory is not scanned by the collector: a handle keeps the world alive.
            if (m_WorldHandle != 0)
                GCHandleFree(m_WorldHandle);
            m_WorldHandle = GCHandleNew(m_World, false);
            m_World->ambientSpawns = 0;
            // One speed in every region, so that the stage lengths stay those of kCraftSpeed.
            m_World->craft->max_speed = kCraftSpeed;
            m_World->craft->speed_increase_per_region = 0.0f;
        }
        void NewController()
        {
            m_Controller = static_cast<WorldController_Instance*>(
                GameObject_AddComponent(NewObject("Controller"), TypeFromHandle(&WorldController_Class), nullptr));
            Behaviour_set_enabled(m_Controller, 0, nullptr);
            m_Controller->stageSeconds = 15.0f;
            m_Controller->introSeconds = 5.0f;  // 600 / 960 x 5 = 3.125: a gap of 4 blocks
        }
        void TearDown() override
        {
            if (m_WorldHandle != 0)
                GCHandleFree(m_WorldHandle);
            m_WorldHandle = 0;
            DestroyFlyableCraftMaterials();
            GameSessionStatics()->instance = nullptr;
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
            TakeStandInCalls();
            GameSceneTest::TearDown();
        }
        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }
        void AddPatterns(std::initializer_list<PatternSpec> specs)
        {
            for (const PatternSpec& spec : specs)
            {
                PatternData_Instance* pattern = NewPatternData();
                pattern->mMinStage = spec.minStage;
                pattern->mMaxStage = spec.maxStage;
                pattern->NextPattern = spec.next;
                pattern->StageFrequency = spec.frequency;
                pattern->definitionCounts = NewManagedArray(ArrayClassOf(&::Int32_Class), 0);  // as prepared: no definitions
                List_Add<ManagedObjectHeader*>(m_World->patterns->items, pattern);
            }
        }
        // The run starts as the session starts it; the test drives the craft it made.
        void StartRun()
        {
            ManagedException* raised = ManagedTestText::Catch([&] { WorldController_Setup(m_Controller, m_World, nullptr); });
            ASSERT_EQ(raised, nullptr) << DescribeGameException(raised);
            m_Craft = m_Controller->craft;
            ASSERT_NE(m_Craft, nullptr);
            m_Objects.push_back(Component_get_gameObject(m_Craft, nullptr));
            m_Objects.push_back(m_Controller->follower);
            m_Craft->velocity = Vector3{kCraftSpeed, 0.0f, 0.0f};
            // The test places the craft itself: its own flight stays off.
            Behaviour_set_enabled(m_Craft, 0, nullptr);
            ASSERT_NE(m_Craft->stats, nullptr);
            m_Craft->stats->frameDistance = 0.0;
            Record();
        }
        void PlaceCraft(Vector3 position) { Transform_set_position(WidgetKit::TransformOf(static_cast<Component_Instance*>(m_Craft)), position, nullptr); }
        Vector3 CraftAt() { return Transform_get_position(WidgetKit::TransformOf(static_cast<Component_Instance*>(m_Craft)), nullptr); }
        // Flies forward a quarter block per tick (10 units a frame at 60 frames a second, in
        // larger steps: the controller reads only where the craft is).
        void Fly(int32_t blocks)
        {
            for (int32_t step = 0; step < blocks * 4; ++step)
            {
                Vector3 at = CraftAt();
                at.x += kWorldBlockSize / 4.0f;
                PlaceCraft(at);
                m_Craft->stats->frameDistance = kWorldBlockSize / 4.0f;
                WorldController_Tick(m_Controller, nullptr);
                Record();
                RunFrame(1.0 / 60.0);  // the pool-filling routine of a new stage moves on
            }
        }
        // Every active slot with a pattern, by block counted from the run's start (the origin
        // shifts at the gap of each later stage), as first assigned.
        void Record()
        {
            const int32_t shifted = int32_t(m_Controller->originOffset / double(kWorldBlockSize));
            for (int32_t i = 0; i < m_Controller->slots->GetLength(); ++i)
            {
                BlockSlot_Instance* slot = ArrayElement<BlockSlot_Instance*>(m_Controller->slots, i);
                if (slot->active != 0 && slot->pattern >= 0)
                    m_Log.emplace(std::make_pair(slot->blockX + shifted, slot->blockZ), BlockRecord{slot->region, slot->pattern});
            }
        }
        // The blocks on the craft's line (z = 0) that received a pattern in the region.
        std::vector<int32_t> PatternBlocks(int32_t region) const
        {
            std::vector<int32_t> blocks;
            for (const auto& [block, record] : m_Log)
                if (block.second == 0 && record.region == region)
                    blocks.push_back(block.first);
            return blocks;
        }
        static std::vector<int32_t> Range(int32_t first, int32_t count)
        {
            std::vector<int32_t> values;
            for (int32_t i = 0; i < count; ++i)
                values.push_back(first + i);
            return values;
        }
        // The stage the craft was last told of, as its run shows it (region + 1; 0: never told).
        int32_t CraftStageShown()
        {
            ManagedObjectHeader* value = GameSession_TryGetRunValue(m_Session, Text(kCraftRegionKey), nullptr);
            return value != nullptr ? *static_cast<int32_t*>(UnboxValue(value)) : 0;
        }
        // The errors beyond the craft's own note that the test scene has no run display.
        Lines ErrorsBesideTheDisplayNote()
        {
            Lines kept;
            for (const std::string& line : Errors())
                if (line.rfind(kCraftNoHudMessage, 0) != 0)
                    kept.push_back(line);
            return kept;
        }
        void SetCandidates(std::initializer_list<std::pair<int32_t, float>> candidates)
        {
            StageState_Instance* state = WorldController_CurrentStage(m_Controller, nullptr);
            ASSERT_NE(state, nullptr);
            List_Clear<ManagedObjectHeader*>(state->candidates);
            for (const auto& [pattern, weight] : candidates)
                List_Add<ManagedObjectHeader*>(state->candidates, NewStageCandidate(pattern, weight));
            state->ready = 1;
        }
        static std::vector<std::pair<int32_t, float>> Candidates(ManagedList* list)
        {
            std::vector<std::pair<int32_t, float>> result;
            for (int32_t i = 0; i < List_get_Count(list); ++i)
            {
                auto* candidate = List_get_Item<StageCandidate_Instance*>(list, i);
                result.emplace_back(candidate->pattern, candidate->weight);
            }
            return result;
        }

        GameSession_Instance* m_Session = nullptr;
        PlayerCraft_Instance* m_Craft = nullptr;
        WorldController_Instance* m_Controller = nullptr;
        WorldData_Instance* m_World = nullptr;
        uint32_t m_WorldHandle = 0;
        std::vector<GameObject_Instance*> m_Objects;
        BlockLog m_Log;
    };

    TEST_F(WorldControllerStagesTest, StageLengthFollowsTheCraftsSpeedInSinglePrecision)
    {
        // 600 x (1 / 960) x 16 is exactly 10 in real numbers; in single precision the reciprocal
        // rounds up and the product lands just above 10, so the stage gets an eleventh block.
        struct Case { const char* name; float seconds; int32_t lengthOverride; int32_t blocks; };
        const Case cases[] = {
            {"15 seconds", 15.0f, 0, 10},
            {"16 seconds", 16.0f, 0, 11},
            {"override 5", 15.0f, 5, 5},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            m_Log.clear();
            NewWorld();
            AddPatterns({{}, {}, {}});
            m_World->stage_length_override = c.lengthOverride;
            NewController();
            m_Controller->stageSeconds = c.seconds;
            StartRun();
            EXPECT_EQ(WorldController_StageBlockCount(m_Controller, c.seconds, nullptr), c.seconds == 15.0f ? 10 : 11);
            Fly(2 * c.blocks + 9);
            // The first stage starts after the 3-block gap at block 2 (the first block update
            // already counts block 0); the next one after a 4-block gap (5 s of intro).
            EXPECT_EQ(PatternBlocks(0), Range(2, c.blocks));
            EXPECT_EQ(PatternBlocks(1), Range(2 + c.blocks + 4, c.blocks));
            EXPECT_EQ(m_Controller->region, 2);
            EXPECT_EQ(m_Controller->originOffset, double(2 * c.blocks + 7) * double(kWorldBlockSize))
                << "shifted once, on entering the second block of stage 1's gap";
            EXPECT_EQ(CraftStageShown(), 3) << "the craft is told of stage 2";
            EXPECT_EQ(PlayerCraft_GetRegionIndex(m_Craft, nullptr), 2);
        }
        EXPECT_EQ(ErrorsBesideTheDisplayNote(), Lines{});
    }

    TEST_F(WorldControllerStagesTest, ANegativeOverrideNeverEndsTheFirstStage)
    {
        AddPatterns({{}, {}});
        m_World->stage_length_override = -1;
        StartRun();
        EXPECT_EQ(m_Controller->stageBlocks, -1);
        Fly(40);
        EXPECT_EQ(m_Controller->region, 0);
        EXPECT_EQ(PatternBlocks(0), Range(2, 41)) << "every block from the end of the gap to two ahead of the craft";
        EXPECT_EQ(CraftStageShown(), 1) << "the craft is told of stage 0 only";
        EXPECT_EQ(m_Session->returningFromDetour, 0) << "no stage change asked the session";
        EXPECT_EQ(ErrorsBesideTheDisplayNote(), Lines{});
    }

    TEST_F(WorldControllerStagesTest, TheDetourIsAskedBeforeEachOrdinaryStageChange)
    {
        AddPatterns({{}, {}});
        m_World->stage_length_override = 2;
        StartRun();
        EXPECT_EQ(m_Controller->region, 0) << "the first stage starts at once";
        // Without a return point the session lets the stage change happen.
        Fly(5);  // gap 3 + 2 blocks: the craft enters block 5 of stage 1
        EXPECT_EQ(m_Controller->region, 1);
        EXPECT_EQ(m_Session->returningFromDetour, 0);

        // In a detour world the session takes the run back instead: the stage stays and the return
        // begins (its wait outlasts the flight, so no world is loaded here).
        auto* point = static_cast<ReturnPoint_Instance*>(NewManagedObject(&ReturnPoint_Class));
        point->region = 1;
        m_Session->returnPoint = point;
        Fly(6);  // stage 1 (a gap of 4 and 2 blocks) would end on entering block 10
        EXPECT_EQ(m_Controller->region, 1);
        EXPECT_EQ(m_Session->returningFromDetour, 1);
        MonoBehaviour_StopAllCoroutines(m_Session, nullptr);
    }

    TEST_F(WorldControllerStagesTest, NextPatternForcesThePatternOfTheBlockAhead)
    {
        // Pattern 0 asks for pattern 2 - 1 = 1 after it; pattern 1 is on no stage, so only the
        // chain can place it; after it the draw picks pattern 0 again.
        AddPatterns({{0, -1, 2, 1.0f}, {-1, -1, -1, 1.0f}});
        m_World->stage_length_override = -1;
        StartRun();
        EXPECT_EQ(Candidates(WorldController_CurrentStage(m_Controller, nullptr)->candidates), (std::vector<std::pair<int32_t, float>>{{0, 1.0f}, {1, 0.0f}}));
        Fly(8);
        for (int32_t z = -1; z <= 1; ++z)
            for (int32_t x = 2; x <= 10; ++x)
            {
                SCOPED_TRACE("block " + std::to_string(x) + ", " + std::to_string(z));
                ASSERT_TRUE(m_Log.count({x, z}));
                EXPECT_EQ(m_Log.at({x, z}).pattern, x % 2 == 0 ? 0 : 1);
            }
        EXPECT_EQ(ErrorsBesideTheDisplayNote(), Lines{}) << "a forced pattern without stages is no error";
    }

    // The draw of every block of a 12 x 3 area with four candidates: written once from this run
    // and checked in; a change of the seeding, the generator or the walk shows here.
    std::string DrawLog(WorldController_Instance* controller, int32_t zOffset)
    {
        std::ostringstream log;
        for (int32_t z = -1; z <= 1; ++z)
            for (int32_t x = 0; x < 12; ++x)
            {
                StageCandidate_Instance* chosen = WorldController_ChooseCandidate(controller, x, z + zOffset, nullptr);
                log << x << ' ' << z << ' ' << (chosen != nullptr ? chosen->pattern : -1) << '\n';
            }
        return log.str();
    }

    TEST_F(WorldControllerStagesTest, TheDrawIsSeededByBlockAndRunSeedAndMatchesTheGoldenLog)
    {
        AddPatterns({{}, {}, {}, {}});
        m_World->stage_length_override = -1;
        StartRun();
        SetCandidates({{0, 0.1f}, {1, 0.2f}, {2, 0.3f}, {3, 0.4f}});
        const std::string log = DrawLog(m_Controller, 0);
        std::ifstream golden(VEXEL_WORLD_DRAW_LOG_FILE);
        ASSERT_TRUE(golden.good()) << VEXEL_WORLD_DRAW_LOG_FILE;
        std::stringstream expected;
        expected << golden.rdbuf();
        EXPECT_EQ(log, expected.str());
        std::set<int32_t> drawn;
        std::istringstream lines(log);
        for (int32_t x, z, pattern; lines >> x >> z >> pattern;)
            drawn.insert(pattern);
        EXPECT_EQ(drawn, (std::set<int32_t>{0, 1, 2, 3})) << "every candidate is drawn somewhere";

        EXPECT_EQ(DrawLog(m_Controller, 0), log) << "the same seed, candidates and blocks draw the same";
        EXPECT_EQ(DrawLog(m_Controller, 21), log) << "z wraps at 21";
        EXPECT_EQ(DrawLog(m_Controller, -21), log);
        m_Session->seedOverride = kRunSeed + 1;
        EXPECT_NE(DrawLog(m_Controller, 0), log) << "the run seed takes part";
    }

    TEST_F(WorldControllerStagesTest, TheDrawFallsBackToTheLastPositiveCandidate)
    {
        AddPatterns({{}, {}, {}});
        m_World->stage_length_override = -1;
        StartRun();
        // Weights that sum to far below any draw: the walk reaches none.
        SetCandidates({{0, 1e-9f}, {1, 2e-9f}, {2, 0.0f}});
        for (int32_t x = 0; x < 8; ++x)
        {
            StageCandidate_Instance* chosen = WorldController_ChooseCandidate(m_Controller, x, 0, nullptr);
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->pattern, 1);
        }
        SetCandidates({});
        EXPECT_EQ(WorldController_ChooseCandidate(m_Controller, 0, 0, nullptr), nullptr);
        WorldController_ActivateBlock(m_Controller, 30, 0, 0, nullptr);
        const int32_t slot = WorldController_FindSlot(m_Controller, 30, 0, nullptr);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(WorldController_SlotValue(m_Controller, slot, nullptr), -1) << "a stage without candidates leaves the block empty";
        EXPECT_EQ(LoggedWith(kWorldNoSuchPatternMessage).size(), 1u);
    }

    TEST_F(WorldControllerStagesTest, StageCandidatesAreEligibleWeightedAndChained)
    {
        // 0..9 on stage 2; 10 only from stage 3, 11 only up to stage 1, 12 on no stage.
        AddPatterns({{0, -1, -1, 1.0f}, {1, -1, -1, 2.0f}, {2, 2, -1, 3.0f}, {0, 5, -1, 4.0f}, {}, {}, {}, {}, {}, {}, {3, -1}, {0, 1}, {-1, -1}});
        StartRun();
        ManagedList* previous = static_cast<ManagedList*>(CreateInstanceOfClass(StageCandidateListClass()));
        for (int32_t number : {0, 1, 2})
            List_Add<ManagedObjectHeader*>(previous, NewStageCandidate(number, 0.5f));
        ManagedList* built = WorldController_BuildStageCandidates(m_Controller, 2, m_World->patterns, previous, nullptr);
        const auto candidates = Candidates(built);
        ASSERT_EQ(candidates.size(), 8u);
        std::set<int32_t> drawn;
        float total = 0.0f;
        for (const auto& [pattern, weight] : candidates)
        {
            drawn.insert(pattern);
            total += weight;
        }
        // Ten eligible: the previous stage's 0 and 1 are left out, which leaves exactly eight.
        EXPECT_EQ(drawn, (std::set<int32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_NEAR(total, 1.0f, 1e-6f);
        for (const auto& [pattern, weight] : candidates)
            EXPECT_NEAR(weight, (pattern == 2 ? 3.0f : pattern == 3 ? 4.0f : 1.0f) / 13.0f, 1e-6f) << "pattern " << pattern;

        // Chains: 0 -> 1 -> 0 appends 1 and 0 (the start does not count as appended), then stops.
        NewWorld();
        AddPatterns({{0, -1, 2, 0.0f}, {-1, -1, 1, 0.0f}});
        built = WorldController_BuildStageCandidates(m_Controller, 0, m_World->patterns, nullptr, nullptr);
        EXPECT_EQ(Candidates(built), (std::vector<std::pair<int32_t, float>>{{0, 1.0f}, {1, 0.0f}, {0, 0.0f}})) << "no frequency: equal weights";
        EXPECT_EQ(LoggedWith(kWorldEqualWeightsMessage).size(), 1u);

        // The run's forced pattern is the only candidate; a stage nothing is eligible for draws none.
        m_Session->pendingRequest = static_cast<PlayRequest_Instance*>(NewManagedObject(&PlayRequest_Class));
        m_Session->pendingRequest->stage = -1;
        m_Session->pendingRequest->pattern = 1;
        EXPECT_EQ(Candidates(WorldController_BuildStageCandidates(m_Controller, 0, m_World->patterns, nullptr, nullptr)),
                  (std::vector<std::pair<int32_t, float>>{{1, 1.0f}, {0, 0.0f}, {1, 0.0f}}));
        m_Session->pendingRequest->pattern = -1;
        NewWorld();
        AddPatterns({{-1, -1}, {3, -1}});
        EXPECT_EQ(List_get_Count(WorldController_BuildStageCandidates(m_Controller, 2, m_World->patterns, nullptr, nullptr)), 0);
        EXPECT_EQ(LoggedWith(kWorldNoCandidatesMessage).size(), 1u);
    }

    TEST_F(WorldControllerStagesTest, BlocksOutOfReachAreReleasedAtOnce)
    {
        AddPatterns({{}});
        m_World->stage_length_override = -1;
        StartRun();
        Fly(5);
        ASSERT_EQ(m_Controller->craftBlockX, 5);
        ASSERT_EQ(m_Controller->craftBlockZ, 0);
        // Within reach: 0 to 2 ahead and less than 2 to the side; behind or two to the side is not.
        struct Case { int32_t dx; int32_t dz; bool kept; };
        const Case cases[] = {{0, 0, true}, {2, 1, true}, {1, -1, true}, {0, 2, false}, {1, -2, false}, {3, 0, false}, {-1, 0, false}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE("offset " + std::to_string(c.dx) + ", " + std::to_string(c.dz));
            const int32_t x = 5 + c.dx;
            const int32_t z = c.dz;
            WorldController_ActivateBlock(m_Controller, x, z, 0, nullptr);
            const int32_t slot = WorldController_FindSlot(m_Controller, x, z, nullptr);
            ASSERT_GE(slot, 0);
            WorldController_ReleaseFarBlocks(m_Controller, nullptr);
            EXPECT_EQ(WorldController_FindSlot(m_Controller, x, z, nullptr) >= 0, c.kept);
        }

        // The craft slides two blocks to the side: the blocks it left behind on that side go.
        Vector3 at = CraftAt();
        at.z += 2.0f * kWorldBlockSize;
        PlaceCraft(at);
        WorldController_Tick(m_Controller, nullptr);
        EXPECT_EQ(WorldController_FindSlot(m_Controller, 6, 0, nullptr), -1);
        EXPECT_EQ(WorldController_FindSlot(m_Controller, 6, -1, nullptr), -1);
        EXPECT_GE(WorldController_FindSlot(m_Controller, 6, 1, nullptr), 0);
        EXPECT_GE(WorldController_FindSlot(m_Controller, 6, 2, nullptr), 0);
        EXPECT_EQ(m_Controller->region, 0) << "a sideways move counts no block";
    }
}

namespace
{
    TEST_F(WorldControllerStagesTest, ChanceObjectsDecideByTheRunningStage)
    {
        AddPatterns({{}});
        m_World->stage_length_override = 2;
        StartRun();
        auto* chance = static_cast<ChanceWorldObject_Instance*>(
            GameObject_AddComponent(NewObject("Chance"), TypeFromHandle(&ChanceWorldObject_Class), nullptr));
        chance->chance = 1.0f;
        chance->minRegion = 1;
        EXPECT_EQ(ChanceWorldObject_ShouldAppear(chance, m_Session, nullptr), 0) << "stage 0 is below its first stage";
        Fly(5);
        ASSERT_EQ(m_Controller->region, 1);
        EXPECT_EQ(ChanceWorldObject_ShouldAppear(chance, m_Session, nullptr), 1);
        chance->minDistanceGap = 10000.0f;
        EXPECT_EQ(ChanceWorldObject_ShouldAppear(chance, m_Session, nullptr), 0) << "5 blocks flown are 4800 units, short of the gap";
    }
}

namespace
{
    TEST_F(WorldControllerStagesTest, TheTickKeepsAreaPlanesAndFollowerWithTheCraft)
    {
        AddPatterns({{}});
        m_World->stage_length_override = -1;
        StartRun();
        PlaceCraft(Vector3{1000.0f, 30.0f, 200.0f});
        m_Craft->velocity = Vector3{600.0f, 0.0f, -100.0f};
        WorldController_Tick(m_Controller, nullptr);
        // q = p + velocity x 0.1 = (1060, 30, 190); the area spans z and x with a margin of 100.
        const Rect area = m_Controller->visibleArea;
        EXPECT_FLOAT_EQ(area.x, 90.0f);
        EXPECT_FLOAT_EQ(area.y, 900.0f);
        EXPECT_FLOAT_EQ(area.width, 210.0f);
        EXPECT_FLOAT_EQ(area.height, 260.0f);
        const Vector3 follower = Transform_get_position(WidgetKit::TransformOf(m_Controller->follower), nullptr);
        EXPECT_EQ(follower.x, 1000.0f);
        EXPECT_EQ(follower.y, 0.0f);
        EXPECT_EQ(follower.z, 200.0f);
        // Both planes pass 10 units behind the craft and face forward, 45 degrees to either side.
        struct Case { Vector3 point; float a; float b; };
        const float half = 0.70710678f;
        const Case cases[] = {
            {{990.0f, 0.0f, 200.0f}, 0.0f, 0.0f},
            {{1090.0f, 0.0f, 200.0f}, 100.0f * half, 100.0f * half},
            {{990.0f, 0.0f, 300.0f}, 100.0f * half, -100.0f * half},
        };
        for (const Case& c : cases)
        {
            EXPECT_NEAR(Plane_GetDistanceToPoint(&m_Controller->cullPlaneA, c.point, nullptr), c.a, 1e-3f);
            EXPECT_NEAR(Plane_GetDistanceToPoint(&m_Controller->cullPlaneB, c.point, nullptr), c.b, 1e-3f);
        }

        // In the world editor the controller stands still.
        m_Session->state = kWorldEditorState;
        PlaceCraft(Vector3{5000.0f, 30.0f, 200.0f});
        WorldController_Tick(m_Controller, nullptr);
        EXPECT_EQ(m_Controller->craftBlockX, 1);
        EXPECT_EQ(Transform_get_position(WidgetKit::TransformOf(m_Controller->follower), nullptr).x, 1000.0f);
    }
}

namespace
{
    TEST_F(WorldControllerStagesTest, ARunFromAStartStageBeginsThereAfterItsGap)
    {
        // A start stage opens with a gap of 7 blocks, or of the intro's 4 when the run continues
        // from a detour; the first update already counts block 0.
        struct Case { const char* name; bool continuing; int32_t firstPatternBlock; };
        const Case cases[] = {{"start stage", false, 6}, {"continuing run", true, 3}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            m_Log.clear();
            NewWorld();
            AddPatterns({{}, {}});
            m_World->stage_length_override = -1;
            m_Session->pendingRequest = static_cast<PlayRequest_Instance*>(NewManagedObject(&PlayRequest_Class));
            m_Session->pendingRequest->stage = 2;
            m_Session->pendingRequest->pattern = -1;
            m_Session->returningFromDetour = c.continuing ? 1 : 0;
            NewController();
            StartRun();
            EXPECT_EQ(m_Controller->region, 2);
            EXPECT_EQ(CraftStageShown(), 3) << "the craft is told of the start stage";
            Fly(4);
            ASSERT_FALSE(PatternBlocks(2).empty());
            EXPECT_EQ(PatternBlocks(2).front(), c.firstPatternBlock);
        }
    }
}
