// The goal trigger on a real trigger collider of the physics scene: the session's craft (the real
// PlayerCraft on a kinematic body) passes through it at chosen times; each pass that finds the
// flag clear counts statistic 23 once in the session's progress, through the craft's report. Every
// contact, by any collider, clears the flag 3 s after it, so a second pass within 3 s counts
// nothing and one after counts again.
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/GoalTrigger.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    constexpr double kGoalFrameSeconds = 0.1;
    const Vector3 kGoalOutside{0.0f, 0.0f, -10.0f};
    const Vector3 kGoalInside{0.0f, 0.0f, 0.0f};

    class GoalTriggerTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            PhysicsManager::CleanupPhysics();
            PhysicsManager::InitializePhysics();
            m_Manager = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kPhysicsManager, m_Manager);
        }

        void TearDown() override
        {
            ClearScene();
            GameSceneTest::TearDown();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Manager);
            PhysicsManager::CleanupPhysics();
        }

        // The goal, the craft, a rock and the session that names the craft and holds the progress.
        void MakeScene()
        {

            // The goal: a 4 x 4 x 1 trigger box at the origin.
            GameObject_Instance* goal = NewObject("Goal", kGoalInside);
            auto* box = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(goal, TypeFromHandle(&BoxCollider_Class), nullptr));
            ASSERT_NE(box, nullptr);
            BoxCollider_set_size(box, Vector3{4.0f, 4.0f, 1.0f}, nullptr);
            Collider_set_isTrigger(box, 1, nullptr);
            ASSERT_NE(GameObject_AddComponent(goal, TypeFromHandle(&GoalTrigger_Class), nullptr), nullptr);

            // The craft and a rock: kinematic bodies with a solid box each, waiting outside.
            m_Craft = NewBody("Craft");
            m_Rock = NewBody("Rock");
            // The session only names the craft here: its frame work stays off.
            auto* session =
                static_cast<GameSession_Instance*>(GameObject_AddComponent(NewObject("Session", kGoalOutside), TypeFromHandle(&GameSession_Class), nullptr));
            ASSERT_NE(session, nullptr);
            Behaviour_set_enabled(session, 0, nullptr);
            GameSessionStatics()->instance = session;
            auto* craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(m_Craft, TypeFromHandle(&PlayerCraft_Class), nullptr));
            ASSERT_NE(craft, nullptr);
            Behaviour_set_enabled(craft, 0, nullptr);
            session->craft = craft;
            auto* catalog = static_cast<ProgressionCatalog_Instance*>(
                GameObject_AddComponent(WidgetKit::GameObjectOf(session), TypeFromHandle(&ProgressionCatalog_Class), nullptr));
            catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), 0);
            catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 0);
            catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), 0);
            catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 0);
            session->progression = catalog;
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            m_Progress = NewPlayerProgress();
            ProgressionCatalog_InitProgress(catalog, m_Progress, nullptr);
            session->progress = m_Progress;
        }

        int64_t Passages() const { return ArrayElement<int64_t>(m_Progress->eventCounts, kGoalTriggerStatistic); }

        // Destroys the scene's objects, the goal's running resets with them.
        void ClearScene()
        {
            GameSessionStatics()->instance = nullptr;
            m_Progress = nullptr;
            for (GameObject_Instance* object : m_Objects)
                Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
        }

        GameObject_Instance* NewObject(const char* name, Vector3 position)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            Transform_set_position(static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr)), position, nullptr);
            m_Objects.push_back(object);
            return object;
        }

        GameObject_Instance* NewBody(const char* name)
        {
            GameObject_Instance* object = NewObject(name, kGoalOutside);
            EXPECT_NE(GameObject_AddComponent(object, TypeFromHandle(&BoxCollider_Class), nullptr), nullptr);
            auto* body = static_cast<Rigidbody_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&Rigidbody_Class), nullptr));
            EXPECT_NE(body, nullptr);
            if (body != nullptr)
            {
                Rigidbody_set_useGravity(body, 0, nullptr);
                Rigidbody_set_isKinematic(body, 1, nullptr);
            }
            return object;
        }

        // One frame: the physics step with the object placed, then the script passes.
        void StepWith(GameObject_Instance* object, Vector3 position)
        {
            Transform_set_position(static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr)), position, nullptr);
            m_Manager->FixedUpdate();
            RunFrame(kGoalFrameSeconds);
        }

        PhysicsManager* m_Manager = nullptr;
        GameObject_Instance* m_Craft = nullptr;
        GameObject_Instance* m_Rock = nullptr;
        PlayerProgress_Instance* m_Progress = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };
}

TEST_F(GoalTriggerTest, PassesWithinThreeSecondsCountOnceAndEachContactClearsTheFlagThreeSecondsLater)
{
    struct Pass
    {
        double at;  // seconds from the first frame
        bool rock;  // the rock passes, not the craft
    };
    struct Case
    {
        const char* what;
        std::vector<Pass> passes;
        std::vector<int> counted;  // the passes that report
    };
    const Case cases[] = {
        {"one pass", {{0.0, false}}, {0}},
        {"twice within 3 s", {{0.0, false}, {1.0, false}}, {0}},
        {"the second pass 3.5 s after the first", {{0.0, false}, {3.5, false}}, {0, 1}},
        // The second contact's reset (at 4.5 s) clears the flag the third pass set at 3.5 s.
        {"each later contact's reset clears the flag again", {{0.0, false}, {1.5, false}, {3.5, false}, {5.0, false}}, {0, 2, 3}},
        // Another collider counts nothing and sets nothing; its reset clears the craft's flag
        // (set at 1 s) at 3 s, so the pass at 3.5 s counts.
        {"another collider", {{0.0, true}, {1.0, false}, {2.0, false}, {3.5, false}}, {1, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ClearScene();
        MakeScene();
        if (HasFatalFailure())
            return;
        int frame = 0;
        std::vector<int> counted;
        for (size_t i = 0; i < c.passes.size(); ++i)
        {
            const int passFrame = int(std::lround(c.passes[i].at / kGoalFrameSeconds));
            for (; frame < passFrame; ++frame)
                StepWith(m_Craft, kGoalOutside);
            GameObject_Instance* mover = c.passes[i].rock ? m_Rock : m_Craft;
            const int64_t before = Passages();
            StepWith(mover, kGoalInside);
            StepWith(mover, kGoalOutside);
            frame += 2;
            // A pass counts one, or nothing.
            ASSERT_LE(Passages() - before, 1) << "pass " << i;
            if (Passages() > before)
                counted.push_back(int(i));
        }
        EXPECT_EQ(counted, c.counted);
        EXPECT_EQ(Passages(), int64_t(c.counted.size()));
        EXPECT_EQ(ArrayElement<int64_t>(m_Progress->lifetimeEventCounts, kGoalTriggerStatistic), int64_t(c.counted.size()));
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
}
