// The step mover on real transforms: frames of 0.1 s on the engine's clock, each followed by
// StepMover::Tick as the world controller calls it. The timed kinds reach their eased share at
// half time and land on the target exactly; the accelerating kind runs in the parent's space,
// keeps to its top speed and snaps when close; the round-robin cap, the release of finished,
// deactivated and replaced moves, the pool and ReleaseAll.
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/StepMover.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    constexpr double kMoverFrame = 0.1;

    class StepMoverTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            ResetStepMoverStatics();
            SetStepMoverViewTest(nullptr);
            // The clock's first frames after its reset are not full ones: start on a steady one.
            RunFrame(kMoverFrame);
            RunFrame(kMoverFrame);
            StepMover_Tick(nullptr, nullptr);
        }
        void TearDown() override
        {
            StepMover_ReleaseAll(nullptr, nullptr);
            for (GameObject_Instance* object : m_Objects)
                Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
            GameSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name, Vector3 position, Transform_Instance* parent = nullptr)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            Transform_Instance* transform = TransformOf(object);
            if (parent != nullptr)
                Transform_set_parent(transform, parent, nullptr);
            Transform_set_position(transform, position, nullptr);
            m_Objects.push_back(object);
            return object;
        }
        SpawnedObject_Instance* NewOwner(const char* name, Vector3 position, Transform_Instance* parent = nullptr)
        {
            GameObject_Instance* object = NewObject(name, position, parent);
            return static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&SpawnedObject_Class), nullptr));
        }
        static Transform_Instance* TransformOf(GameObject_Instance* object)
        {
            return static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr));
        }
        static Transform_Instance* TransformOf(SpawnedObject_Instance* owner)
        {
            return static_cast<Transform_Instance*>(Component_get_transform(owner, nullptr));
        }
        static MoveSettings_Instance* Move(int32_t kind, float seconds)
        {
            auto* settings = static_cast<MoveSettings_Instance*>(NewStepRecord(&MoveSettings_Class));
            settings->moveType = kind;
            settings->Interpolate_Time = seconds;
            return settings;
        }
        void Tick(int frames = 1)
        {
            for (int i = 0; i < frames; ++i)
            {
                RunFrame(kMoverFrame);
                StepMover_Tick(nullptr, nullptr);
            }
        }

        std::vector<GameObject_Instance*> m_Objects;
    };

    // Each timed kind at half time (1 s of 2 s) and at the end; unknown kinds run linearly.
    TEST_F(StepMoverTest, TimedKindsReachTheirEasedShareAtHalfTimeAndEndExactlyOnTarget)
    {
        struct Case { int32_t kind; float half; };
        const Case cases[] = {
            {kMoveLinear, 0.5f}, {kMoveSmoothStep, 0.5f}, {kMoveEaseInSine, 1.0f - std::cos(0.25f * 3.14159265f)}, {kMoveEaseInQuad, 0.25f}, {7, 0.5f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE("kind " + std::to_string(c.kind));
            SpawnedObject_Instance* owner = NewOwner("Mover", Vector3{0.0f, 0.0f, 0.0f});
            GameObject_Instance* target = NewObject("Target", Vector3{10.0f, 0.0f, 3.3f});
            MoverRecord_Instance* record = StepMover_StartMove(nullptr, owner, target, Move(c.kind, 2.0f), nullptr);
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->moving);
            Tick(10);
            const Vector3 half = Transform_get_position(TransformOf(owner), nullptr);
            EXPECT_NEAR(half.x, 10.0f * c.half, 1e-3f);
            EXPECT_NEAR(half.z, 3.3f * c.half, 1e-3f);
            EXPECT_TRUE(record->moving);
            Tick(10);
            const Vector3 end = Transform_get_position(TransformOf(owner), nullptr);
            EXPECT_EQ(end.x, 10.0f);
            EXPECT_EQ(end.y, 0.0f);
            EXPECT_EQ(end.z, 3.3f);
            EXPECT_FALSE(record->moving);
            EXPECT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), 0);
            EXPECT_EQ(record->moveId, -1) << "a finished record goes back to the pool";
            EXPECT_EQ(owner->currentMover, nullptr);
        }
    }

    // Interpolate_Time 0 places at once for the timed kinds; the accelerating kind still runs.
    TEST_F(StepMoverTest, ZeroTimePlacesAtOnceExceptForTheAcceleratingKind)
    {
        for (int32_t kind : {kMoveLinear, kMoveSmoothStep, kMoveEaseInSine, kMoveEaseInQuad, kMoveAccelerate})
        {
            SCOPED_TRACE("kind " + std::to_string(kind));
            SpawnedObject_Instance* owner = NewOwner("Mover", Vector3{0.0f, 0.0f, 0.0f});
            GameObject_Instance* target = NewObject("Target", Vector3{0.0f, 40.0f, 0.0f});
            MoveSettings_Instance* settings = Move(kind, 0.0f);
            settings->Acceleration = 10.0f;
            settings->Accelerate_MaxSpeed = 5.0f;
            MoverRecord_Instance* record = StepMover_StartMove(nullptr, owner, target, settings, nullptr);
            const float y = Transform_get_position(TransformOf(owner), nullptr).y;
            if (kind == kMoveAccelerate)
            {
                EXPECT_TRUE(record->moving);
                EXPECT_EQ(y, 0.0f);
            }
            else
            {
                EXPECT_FALSE(record->moving);
                EXPECT_EQ(y, 40.0f);
            }
            StepMover_ReleaseAll(nullptr, nullptr);
        }
    }

    // The accelerating kind, free and under a parent turned a quarter about y and moved away:
    // the speed never passes its top, every frame's step in the world stays within top × dt, and
    // the owner ends on the target's world position after snapping from within 1.0.
    TEST_F(StepMoverTest, AccelerateKeepsItsTopSpeedSnapsAndRunsInTheParentsSpace)
    {
        struct Case { const char* name; bool parented; };
        for (const Case& c : {Case{"free", false}, Case{"rotated parent", true}})
        {
            SCOPED_TRACE(c.name);
            Transform_Instance* parent = nullptr;
            if (c.parented)
            {
                parent = TransformOf(NewObject("Parent", Vector3{100.0f, 0.0f, -20.0f}));
                Transform_set_rotation(parent, Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr), nullptr);
            }
            SpawnedObject_Instance* owner = NewOwner("Mover", Vector3{100.0f, 0.0f, 0.0f}, parent);
            GameObject_Instance* target = NewObject("Target", Vector3{130.0f, 0.0f, 40.0f});
            MoveSettings_Instance* settings = Move(kMoveAccelerate, 0.0f);
            settings->Acceleration = 40.0f;
            settings->Accelerate_MaxSpeed = 20.0f;
            MoverRecord_Instance* record = StepMover_StartMove(nullptr, owner, target, settings, nullptr);
            Vector3 before = Transform_get_position(TransformOf(owner), nullptr);
            float topSpeed = 0.0f;
            int frames = 0;
            while (record->moving && frames < 200)
            {
                Tick();
                ++frames;
                const Vector3 now = Transform_get_position(TransformOf(owner), nullptr);
                const float step = Vector3_Distance(nullptr, now, before, nullptr);
                EXPECT_LE(step, 20.0f * float(kMoverFrame) + 1.0f + 1e-3f) << "frame " << frames;  // a snap covers < 1.0 more
                before = now;
                if (record->moving)
                    topSpeed = std::fmax(topSpeed, Vector3_Magnitude(nullptr, record->velocity, nullptr));
            }
            EXPECT_FALSE(record->moving) << "the move never arrived";
            EXPECT_LE(topSpeed, 20.0f + 1e-3f);
            EXPECT_NEAR(topSpeed, 20.0f, 1e-3f) << "the 50-unit run reaches the top speed";
            const Vector3 end = Transform_get_position(TransformOf(owner), nullptr);
            EXPECT_NEAR(end.x, 130.0f, 1e-3f);
            EXPECT_NEAR(end.y, 0.0f, 1e-3f);
            EXPECT_NEAR(end.z, 40.0f, 1e-3f);
        }
    }

    // 300 long moves: the first tick updates 250, the next the other 50 first, then 200 more.
    TEST_F(StepMoverTest, ThreeHundredRecordsUpdateTwoHundredFiftyThenTheRest)
    {
        GameObject_Instance* target = NewObject("Target", Vector3{0.0f, 1000.0f, 0.0f});
        std::vector<SpawnedObject_Instance*> owners;
        for (int i = 0; i < 300; ++i)
        {
            owners.push_back(NewOwner("Mover", Vector3{float(i), 0.0f, 0.0f}));
            StepMover_StartMove(nullptr, owners.back(), target, Move(kMoveLinear, 100.0f), nullptr);
        }
        ASSERT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), 300);
        auto moved = [&](std::vector<float>& last) {
            std::vector<int> indices;
            for (int i = 0; i < 300; ++i)
            {
                const float y = Transform_get_position(TransformOf(owners[size_t(i)]), nullptr).y;
                if (y != last[size_t(i)])
                    indices.push_back(i);
                last[size_t(i)] = y;
            }
            return indices;
        };
        std::vector<float> last(300, 0.0f);
        Tick();
        const std::vector<int> first = moved(last);
        ASSERT_EQ(first.size(), 250u);
        EXPECT_EQ(first.front(), 0);
        EXPECT_EQ(first.back(), 249);
        Tick();
        const std::vector<int> second = moved(last);
        ASSERT_EQ(second.size(), 250u);
        for (int i = 250; i < 300; ++i)
            EXPECT_NE(std::find(second.begin(), second.end(), i), second.end()) << "record " << i << " waited a second tick";
        // The late ones caught up in time: 0.2 s of 100 s after their first update.
        EXPECT_NEAR(Transform_get_position(TransformOf(owners[299]), nullptr).y, 1000.0f * 0.2f / 100.0f, 1e-2f);
    }

    // A new move on a moving object takes over its record with a new id; deactivating the object
    // releases the record at its next visit without moving it.
    TEST_F(StepMoverTest, ReplacedAndDeactivatedMovesEndTheirWaits)
    {
        SpawnedObject_Instance* owner = NewOwner("Mover", Vector3{0.0f, 0.0f, 0.0f});
        GameObject_Instance* first = NewObject("First", Vector3{10.0f, 0.0f, 0.0f});
        GameObject_Instance* second = NewObject("Second", Vector3{0.0f, 0.0f, 10.0f});
        MoverRecord_Instance* record = StepMover_StartMove(nullptr, owner, first, Move(kMoveLinear, 1.0f), nullptr);
        const int32_t firstId = record->moveId;
        Tick(2);
        MoverRecord_Instance* again = StepMover_StartMove(nullptr, owner, second, Move(kMoveLinear, 1.0f), nullptr);
        EXPECT_EQ(again, record);
        EXPECT_NE(again->moveId, firstId);
        EXPECT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), 1);
        Tick(10);
        const Vector3 end = Transform_get_position(TransformOf(owner), nullptr);
        EXPECT_EQ(end.x, 0.0f);
        EXPECT_EQ(end.z, 10.0f);

        MoverRecord_Instance* stopped = StepMover_StartMove(nullptr, owner, first, Move(kMoveLinear, 1.0f), nullptr);
        GameObject_SetActive(Component_get_gameObject(owner, nullptr), 0, nullptr);
        Tick();
        EXPECT_FALSE(stopped->moving);
        EXPECT_EQ(stopped->owner, nullptr);
        EXPECT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), 0);
        EXPECT_EQ(owner->currentMover, nullptr);
        EXPECT_EQ(Transform_get_position(TransformOf(owner), nullptr).z, 10.0f) << "a deactivated owner is not moved";
    }

    // After the last record left (cursor past the end), an empty list is skipped and the next
    // move runs from a cursor in range.
    TEST_F(StepMoverTest, AnEmptyActiveListIsSkippedAndLaterMovesRun)
    {
        GameObject_Instance* target = NewObject("Target", Vector3{5.0f, 0.0f, 0.0f});
        SpawnedObject_Instance* a = NewOwner("A", Vector3{0.0f, 0.0f, 0.0f});
        SpawnedObject_Instance* b = NewOwner("B", Vector3{0.0f, 0.0f, 0.0f});
        StepMover_StartMove(nullptr, a, target, Move(kMoveLinear, 10.0f), nullptr);
        StepMover_StartMove(nullptr, b, target, Move(kMoveLinear, 0.2f), nullptr);
        Tick(3);
        GameObject_SetActive(Component_get_gameObject(a, nullptr), 0, nullptr);
        Tick();
        ASSERT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), 0);
        Tick(3);
        EXPECT_EQ(StepMoverStatics()->cursor, 0);
        SpawnedObject_Instance* c = NewOwner("C", Vector3{0.0f, 0.0f, 0.0f});
        MoverRecord_Instance* record = StepMover_StartMove(nullptr, c, target, Move(kMoveLinear, 0.5f), nullptr);
        Tick(5);
        EXPECT_FALSE(record->moving);
        EXPECT_EQ(Transform_get_position(TransformOf(c), nullptr).x, 5.0f);
        EXPECT_TRUE(Errors().empty());
    }

    // A rotation of 90 degrees about y over 1 s: half way at 0.5 s, exact at the end.
    TEST_F(StepMoverTest, RotationTurnsByItsShareAndEndsOnTheTargetRotation)
    {
        SpawnedObject_Instance* owner = NewOwner("Turner", Vector3{0.0f, 0.0f, 0.0f});
        auto* settings = static_cast<RotateSettings_Instance*>(NewStepRecord(&RotateSettings_Class));
        settings->moveType = kMoveLinear;
        settings->Interpolate_Time = 1.0f;
        settings->angles->y = 90.0f;
        MoverRecord_Instance* record = StepMover_StartRotate(nullptr, owner, TransformOf(owner), settings, nullptr);
        EXPECT_TRUE(record->rotating);
        Tick(5);
        Quaternion half = Transform_get_localRotation(TransformOf(owner), nullptr);
        EXPECT_NEAR(Quaternion_get_eulerAngles(&half, nullptr).y, 45.0f, 0.5f);
        Tick(5);
        Quaternion end = Transform_get_localRotation(TransformOf(owner), nullptr);
        EXPECT_NEAR(Quaternion_get_eulerAngles(&end, nullptr).y, 90.0f, 1e-3f);
        EXPECT_FALSE(record->rotating);
        EXPECT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), 0);
    }

    // FillPool makes 350 records; taking one more makes a new one, which joins the pool when
    // released. ReleaseAll returns everything; the owners' stale references are not reused.
    TEST_F(StepMoverTest, PoolGrowsPastItsCapacityAndReleaseAllReturnsEveryRecord)
    {
        StepMover_FillPool(nullptr, nullptr);
        ASSERT_EQ(StepMover_get_PoolCount(nullptr, nullptr), kStepMoverCapacity);
        GameObject_Instance* target = NewObject("Target", Vector3{0.0f, 10.0f, 0.0f});
        std::vector<SpawnedObject_Instance*> owners;
        for (int i = 0; i < kStepMoverCapacity + 1; ++i)
        {
            owners.push_back(NewOwner("Mover", Vector3{0.0f, 0.0f, 0.0f}));
            StepMover_StartMove(nullptr, owners.back(), target, Move(kMoveLinear, 5.0f), nullptr);
        }
        EXPECT_EQ(StepMover_get_PoolCount(nullptr, nullptr), 0);
        EXPECT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), kStepMoverCapacity + 1);
        auto* stale = static_cast<MoverRecord_Instance*>(owners[0]->currentMover);
        StepMover_ReleaseAll(nullptr, nullptr);
        EXPECT_EQ(StepMover_get_PoolCount(nullptr, nullptr), kStepMoverCapacity + 1);
        EXPECT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), 0);
        EXPECT_EQ(stale->owner, nullptr);
        EXPECT_EQ(stale->moveId, -1);
        // The owner still points at its old record, which now belongs to nobody: a new one is taken.
        EXPECT_EQ(owners[0]->currentMover, stale);
        MoverRecord_Instance* fresh = StepMover_GetRecord(nullptr, owners[0], nullptr);
        EXPECT_EQ(fresh->owner, owners[0]);
        EXPECT_EQ(StepMover_get_ActiveCount(nullptr, nullptr), 1);
    }
    // Above 250 active records with a live craft, an update schedules the owner's next one by
    // its distance ahead of the craft along x, and by the view test, which wins.
    bool MoverTestInView(Vector3 position, float) { return position.y < 500.0f; }

    TEST_F(StepMoverTest, ManyRecordsThinFarAndUnseenObjectsOut)
    {
        GameObject_Instance* craft = NewObject("Craft", Vector3{100.0f, 0.0f, 0.0f});
        auto* session = static_cast<GameSession_Instance*>(GameObject_AddComponent(NewObject("Session", Vector3{0.0f, 0.0f, 0.0f}), TypeFromHandle(&GameSession_Class), nullptr));
        Behaviour_set_enabled(session, 0, nullptr);
        GameSessionStatics()->instance = session;
        session->craft = Component_get_transform(static_cast<Component_Instance*>(GameObject_get_transform(craft, nullptr)), nullptr);
        SetStepMoverViewTest(&MoverTestInView);
        GameObject_Instance* target = NewObject("Target", Vector3{0.0f, 0.0f, 5000.0f});
        // Positions clear of the bounds: the update moves each a little towards x = 0 first.
        struct Case { float x; float y; int32_t skip; };
        const Case cases[] = {{100.0f, 0.0f, 0}, {900.0f, 0.0f, 0}, {950.0f, 0.0f, 2}, {1150.0f, 0.0f, 3}, {1700.0f, 0.0f, 4}, {100.0f, 600.0f, 5}, {-5000.0f, 0.0f, 0}};
        std::vector<MoverRecord_Instance*> records;
        for (const Case& c : cases)
            records.push_back(StepMover_StartMove(nullptr, NewOwner("Mover", Vector3{c.x, c.y, 0.0f}), target, Move(kMoveLinear, 100.0f), nullptr));
        for (int i = 0; i < 260; ++i)
            StepMover_StartMove(nullptr, NewOwner("Filler", Vector3{0.0f, 0.0f, 0.0f}), target, Move(kMoveLinear, 100.0f), nullptr);
        Tick();
        const int32_t frame = StepMoverStatics()->frame;
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i]->nextUpdateFrame - frame, cases[i].skip) << "x " << cases[i].x << " y " << cases[i].y;
        SetStepMoverViewTest(nullptr);
        GameSessionStatics()->instance = nullptr;
    }
}
