// The chance-gated object's decision on placement, with the run state a test source hands it and
// GameRandom's generator answering a fixed draw: the chance is inclusive (0 shows on a draw of
// exactly 0), the region, suppression and distance gap refuse, and without a run (or with the
// editor open) every object shows with its extra part on. Its parts follow the decision.
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/World/ChanceWorldObject.h"
#include "Game/World/Steps/GameRandom.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    ChanceRunState s_ChanceState;
    void ChanceTestState(ChanceRunState* state) { *state = s_ChanceState; }

    class ChanceWorldObjectTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            s_ChanceState = ChanceRunState{};
            s_ChanceState.running = true;
            s_ChanceState.regionIndex = 2;
            s_ChanceState.runDistance = 1000.0;
            SetChanceRunStateSource(&ChanceTestState);
            ChanceWorldObject_ResetDistance(nullptr, nullptr);
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(NewObject("Session"), TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
        }
        void TearDown() override
        {
            SetChanceRunStateSource(nullptr);
            GameSessionStatics()->instance = nullptr;
            for (GameObject_Instance* object : m_Objects)
                Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
            GameSceneTest::TearDown();
        }
        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }
        ChanceWorldObject_Instance* NewChance(float chance, float gap, int32_t minRegion)
        {
            auto* object = static_cast<ChanceWorldObject_Instance*>(
                GameObject_AddComponent(NewObject("Chance"), TypeFromHandle(&ChanceWorldObject_Class), nullptr));
            object->visual = NewObject("Visual");
            object->extraVisual = NewObject("Extra");
            object->chance = chance;
            object->minDistanceGap = gap;
            object->minRegion = minRegion;
            return object;
        }
        static void Draw(double value)
        {
            GameRandom_get_CallCount(nullptr, nullptr);  // its static constructor first, which makes a generator
            GameRandomStatics()->generator = NewGameTestFixedRandom(value);
        }
        static bool Shown(GameObject_Instance* part) { return GameObject_get_activeSelf(part, nullptr) != 0; }

        GameSession_Instance* m_Session = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };

    TEST_F(ChanceWorldObjectTest, TheDrawRegionAndSuppressionDecide)
    {
        struct Case { const char* name; float chance; double draw; int32_t minRegion; bool suppressed; bool shown; };
        const Case cases[] = {
            {"chance 0, draw exactly 0", 0.0f, 0.0, 0, false, true},
            {"chance 0, draw above 0", 0.0f, 0.001, 0, false, false},
            {"chance 1, draw near 1", 1.0f, 0.999999, 0, false, true},
            {"draw equal to the chance", 0.5f, 0.5, 0, false, true},
            {"draw above the chance", 0.5f, 0.51, 0, false, false},
            {"region below the minimum", 1.0f, 0.0, 3, false, false},
            {"region at the minimum", 1.0f, 0.0, 2, false, true},
            {"suppressed", 1.0f, 0.0, 0, true, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ChanceWorldObject_ResetDistance(nullptr, nullptr);
            s_ChanceState.suppressed = c.suppressed;
            Draw(c.draw);
            ChanceWorldObject_Instance* object = NewChance(c.chance, 0.0f, c.minRegion);
            EXPECT_EQ(ChanceWorldObject_ShouldAppear(object, m_Session, nullptr) != 0, c.shown);
        }
    }

    // Two objects at one run distance with a gap of 100: the first shows, the second is refused;
    // 100 units on, or after ResetDistance, one shows again.
    TEST_F(ChanceWorldObjectTest, TwoObjectsAtOneDistanceWithAGapShowOnce)
    {
        Draw(0.0);
        ChanceWorldObject_Instance* first = NewChance(1.0f, 100.0f, 0);
        ChanceWorldObject_Instance* second = NewChance(1.0f, 100.0f, 0);
        s_ChanceState.extraUnlocked = true;
        VirtualCall<void>(kSlotSpawnedOnBuilt, first);
        VirtualCall<void>(kSlotSpawnedOnBuilt, second);
        EXPECT_TRUE(Shown(first->visual));
        EXPECT_TRUE(Shown(first->extraVisual));
        EXPECT_FALSE(Shown(second->visual));
        EXPECT_FALSE(Shown(second->extraVisual));
        EXPECT_EQ(ChanceWorldObjectStatics()->lastShownDistance, 1000.0);
        s_ChanceState.runDistance = 1099.0;
        EXPECT_EQ(ChanceWorldObject_ShouldAppear(second, m_Session, nullptr), 0);
        s_ChanceState.runDistance = 1100.0;
        EXPECT_NE(ChanceWorldObject_ShouldAppear(second, m_Session, nullptr), 0);
        s_ChanceState.runDistance = 1000.0;
        ChanceWorldObject_ResetDistance(nullptr, nullptr);
        EXPECT_NE(ChanceWorldObject_ShouldAppear(second, m_Session, nullptr), 0);
        // Release hides the visual.
        VirtualCall<void>(kSlotSpawnedReleaseAttached, first);
        EXPECT_FALSE(Shown(first->visual));
    }

    std::vector<std::pair<SpawnedObject_Instance*, int32_t>> s_ChanceRecycled;
    void RecordChanceRecycle(SpawnedObject_Instance* object, int32_t poolIndex, bool, bool) { s_ChanceRecycled.emplace_back(object, poolIndex); }

    // A chance object gets the pooled object's construction: not pooled and not placed, so an owner
    // handing back what is attached to it leaves a returnable chance object out of the pools until
    // a pool index is given.
    TEST_F(ChanceWorldObjectTest, ANewChanceObjectIsNeitherPooledNorPlaced)
    {
        ChanceWorldObject_Instance* object = NewChance(1.0f, 0.0f, 0);
        EXPECT_EQ(object->poolIndex, -1);
        EXPECT_EQ(object->placementIndex, -1);

        s_ChanceRecycled.clear();
        SetSpawnedObjectRecycler(&RecordChanceRecycle);
        auto* owner = static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(NewObject("Owner"), TypeFromHandle(&SpawnedObject_Class), nullptr));
        object->returnable = 1;
        SpawnedObject_AttachObject(owner, object, nullptr);
        SpawnedObject_ReleaseTree(owner, nullptr);
        EXPECT_TRUE(s_ChanceRecycled.empty()) << "handed to pool " << s_ChanceRecycled.front().second;

        object->poolIndex = 3;
        SpawnedObject_AttachObject(owner, object, nullptr);
        SpawnedObject_ReleaseTree(owner, nullptr);
        ASSERT_EQ(s_ChanceRecycled.size(), 1u);
        EXPECT_EQ(s_ChanceRecycled[0].first, object);
        EXPECT_EQ(s_ChanceRecycled[0].second, 3);
        SetSpawnedObjectRecycler(nullptr);
    }

    // Without a run, or with the editor open, every object shows after the log line; the extra
    // part is on in the editor whatever the item, and elsewhere needs item 19.
    TEST_F(ChanceWorldObjectTest, WithoutARunOrInTheEditorEveryObjectShowsWithItsExtraPart)
    {
        Draw(0.99);
        for (const char* how : {"no run", "editor open"})
        {
            SCOPED_TRACE(how);
            s_ChanceState.running = std::string(how) != "no run";
            s_ChanceState.editorOpen = std::string(how) == "editor open";
            s_ChanceState.extraUnlocked = false;
            ChanceWorldObject_Instance* object = NewChance(0.0f, 1e9f, 99);
            const size_t before = LoggedWith(kChanceNoRunMessage).size();
            VirtualCall<void>(kSlotSpawnedOnBuilt, object);
            EXPECT_TRUE(Shown(object->visual));
            // The extra part is always on in the editor; without a run it still needs item 19.
            EXPECT_EQ(Shown(object->extraVisual), s_ChanceState.editorOpen);
            EXPECT_EQ(LoggedWith(kChanceNoRunMessage).size(), before + 1);
        }
        s_ChanceState = ChanceRunState{};
        s_ChanceState.running = true;
        ChanceWorldObject_ResetDistance(nullptr, nullptr);
        Draw(0.0);
        ChanceWorldObject_Instance* locked = NewChance(1.0f, 0.0f, 0);
        VirtualCall<void>(kSlotSpawnedOnBuilt, locked);
        EXPECT_TRUE(Shown(locked->visual));
        EXPECT_FALSE(Shown(locked->extraVisual)) << "item 19 is locked";
    }
}
