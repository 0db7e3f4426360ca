// The steps that act on world objects, run by the step runner on scripted objects in the game
// scene: spawned copies and their names, lifetimes and attachment; despawning inside and outside
// the pools; the gravity drop's measuring frames and pauses; following; the move and rotate waits;
// the hit sphere's growth, its hit between two frames and its one hit per run; and each type's XML
// with its defaults.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "Game/Core/GameSession.h"
#include "Game/Core/StepMover.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Steps/DespawnStep.h"
#include "Game/World/Steps/FollowStep.h"
#include "Game/World/Steps/GravityStep.h"
#include "Game/World/Steps/HitSphereStep.h"
#include "Game/World/Steps/MoveStep.h"
#include "Game/World/Steps/RotateStep.h"
#include "Game/World/Steps/SpawnStep.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/Steps/StepTypes.h"
#include "Game/World/WorldController.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/World/CraftPrefabSupport.h"
#include "tests/Game/World/Steps/StepTestClasses.h"
#include "tests/Game/World/WorldTestSupport.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    constexpr double kObjectStepFrame = 0.25;

    template<class T>
    T* NewObjectStep(ManagedClassRecord& klass, const char* name = "S")
    {
        auto* step = static_cast<T*>(NewStepRecord(&klass));
        step->name = Text(name);
        return step;
    }

    class ObjectStepTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            if (TagManager* tags = GetTagManager(); tags != nullptr && tags->StringToTag(kWorldTemplateTag) == -1)
                tags->RegisterTag(TagManager::kLastUserTag - 1, kWorldTemplateTag);
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(NewObject("Session"), TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            m_World = NewWorldData();
            StepRunner_SetWorld(Runner(), m_World, nullptr);
            // Each test starts on a frame of known length (the clock's first frame after its
            // reset has a fixed one).
            RunFrame(kObjectStepFrame);
            RunFrame(kObjectStepFrame);
        }
        void TearDown() override
        {
            DestroyFlyableCraftMaterials();
            GameSessionStatics()->instance = nullptr;
            GameSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name, Vector3 position = {0.0f, 0.0f, 0.0f})
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            Transform_set_position(WidgetKit::TransformOf(object), position, nullptr);
            return object;
        }
        SpawnedObject_Instance* NewPiece(const char* name, Vector3 position = {0.0f, 0.0f, 0.0f})
        {
            return static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(NewObject(name, position), TypeFromHandle(&SpawnedObject_Class), nullptr));
        }
        StepRunner_Instance* Runner() { return StepRunner_GetInstance(nullptr, nullptr); }
        // The craft the session runs, its own frame off: the steps only read where it is.
        Transform_Instance* AddCraft(Vector3 position)
        {
            GameObject_Instance* craft = NewObject("Craft", position);
            m_Session->craft = GameObject_AddComponent(craft, TypeFromHandle(&PlayerCraft_Class), nullptr);
            Behaviour_set_enabled(static_cast<Behaviour_Instance*>(m_Session->craft), 0, nullptr);
            return WidgetKit::TransformOf(craft);
        }
        // A world controller over a world with one definition "gate" whose template is parked.
        WorldController_Instance* AddController()
        {
            WorldObjectDef_Instance* definition = NewWorldObjectDef("gate");
            definition->name = Text("Gate piece");
            GameObject_Instance* parked = NewObject("gate_template", {-1000.0f, 0.0f, 0.0f});
            auto* piece = static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(parked, TypeFromHandle(&SpawnedObject_Class), nullptr));
            piece->poolIndex = 0;
            definition->instance = parked;
            List_Add<ManagedObjectHeader*>(m_World->objects, definition);
            m_World->ambientSpawns = 0;
            GameObject_Instance* craftPrefab = NewObject("CraftPrefab");
            AddFlyableCraft(craftPrefab, [this](const char* name) { return NewObject(name); });
            m_Session->runRecord = NewRunStats();
            m_Session->craftPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
            m_Session->craftPrefabs->At<GameObject_Instance*>(0) = craftPrefab;
            auto* controller = static_cast<WorldController_Instance*>(
                GameObject_AddComponent(NewObject("WorldController"), TypeFromHandle(&WorldController_Class), nullptr));
            Behaviour_set_enabled(controller, 0, nullptr);
            WorldController_NewWorld(controller, m_World, nullptr);
            EXPECT_EQ(WorldControllerStatics()->current, controller);
            // The world's craft keeps its own frame off: these steps do not fly it.
            if (WidgetKit::Alive(controller->craft))
                Behaviour_set_enabled(controller->craft, 0, nullptr);
            return controller;
        }
        // An event of the steps followed by a probe "After", started on the owner; answers the frames
        // run until the probe started (0: in the start itself), at most `limit`.
        int RunUntilAfter(std::initializer_list<Step_Instance*> steps, SpawnedObject_Instance* owner, int32_t contextId, int limit = 40,
                          double seconds = kObjectStepFrame)
        {
            StepEvent_Instance* event = NewStepEvent("E");
            for (Step_Instance* step : steps)
                StepEvent_AddChild(event, step);
            StepEvent_AddChild(event, NewProbeStep("After", 0));
            StepRunner_StartEvent(Runner(), event, owner, contextId, nullptr);
            for (int frames = 0; frames <= limit; ++frames)
            {
                for (const std::string& e : TakeGameTestEvents())
                    if (e.rfind("After start", 0) == 0)
                        return frames;
                Step(seconds);
            }
            return -1;
        }
        // The frames a step that ends at once costs its event (a probe of no frames).
        int AtOnce(SpawnedObject_Instance* owner) { return RunUntilAfter({NewProbeStep("Zero", 0)}, owner, 0); }
        // The frames the step's own routine yields, driven directly with a frame between calls (so
        // "ends at once" is 0 and "takes one frame" is 1), at most `limit`.
        int Yields(Step_Instance* step, SpawnedObject_Instance* owner, int32_t contextId, int limit = 10)
        {
            ManagedObjectHeader* routine = Step_Execute(step, owner, contextId);
            for (int yields = 0; yields <= limit; ++yields)
            {
                if (VirtualCall<ManagedBool>(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, routine) == 0)
                    return yields;
                Step();
            }
            return -1;
        }
        // One frame, with the mover's tick the world controller would run.
        void Step(double seconds = kObjectStepFrame)
        {
            RunFrame(seconds);
            if (m_TickMover)
                StepMover_Tick(nullptr, nullptr);
        }
        Vector3 PositionOf(Component_Instance* component) { return Transform_get_position(WidgetKit::TransformOf(component), nullptr); }
        GameObject_Instance* Find(const char* name) { return GameObject_Find(nullptr, Text(name), nullptr); }

        GameSession_Instance* m_Session = nullptr;
        WorldData_Instance* m_World = nullptr;
        bool m_TickMover = false;
    };
}

TEST_F(ObjectStepTest, SpawnedCopiesAreNamedByContextKeptOrReturnedByLifetimeAndAttached)
{
    WorldController_Instance* controller = AddController();
    SpawnedObject_Instance* owner = NewPiece("Owner", {10.0f, 0.0f, 0.0f});
    Transform_set_rotation(WidgetKit::TransformOf(owner), Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr), nullptr);
    struct Case
    {
        const char* name;
        int32_t contextId;
        float lifetime;
        const char* expectedName;
        bool kept;  // after 10 s
    };
    const Case cases[] = {{"Gate", 3, 0.0f, "Gate3", true}, {"Gate", 4, -1.0f, "Gate4", true}, {"Short", 3, 2.0f, "Short3", false}};
    std::vector<SpawnedObject_Instance*> copies;
    for (const Case& c : cases)
    {
        auto* step = NewObjectStep<SpawnStep_Instance>(SpawnStep_Class);
        step->objectRef->objectID = Text("gate");
        step->spawnedObjectName = Text(c.name);
        step->lifetime = c.lifetime;
        step->offset = NewVector3Data(0.0f, 0.0f, 5.0f);
        EXPECT_EQ(Yields(step, owner, c.contextId), 0) << c.expectedName;  // ends at once
        GameObject_Instance* copy = Find(c.expectedName);
        ASSERT_TRUE(WidgetKit::Alive(copy)) << c.expectedName;
        auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(copy, &SpawnedObject_Class);
        copies.push_back(piece);
        EXPECT_EQ(piece->spawned, 1) << c.expectedName;
        EXPECT_EQ(piece->returnable, 1) << c.expectedName;  // attached to the owner
        // The offset turns with the owner (90 degrees about y: +z becomes +x), and the copy hangs under it.
        const Vector3 position = PositionOf(piece);
        EXPECT_NEAR(position.x, 15.0f, 1e-3f) << c.expectedName;
        EXPECT_NEAR(position.z, 0.0f, 1e-3f) << c.expectedName;
        EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(piece), nullptr), WidgetKit::TransformOf(owner));
    }
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_EQ(List_get_Count(owner->attached), 3);
    EXPECT_EQ(List_get_Count(controller->looseObjects), 3);
    for (int i = 0; i < 40; ++i)
        RunFrame(kObjectStepFrame);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(copies[i]->recycled == 0, cases[i].kept) << cases[i].expectedName;
        // A copy handed back lost its step flags and its parent.
        if (!cases[i].kept)
        {
            EXPECT_EQ(copies[i]->spawned, 0);
            EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(copies[i]), nullptr), nullptr);
        }
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ObjectStepTest, SpawnFailuresAreLoggedAndPlaceNothing)
{
    AddController();
    SpawnedObject_Instance* owner = NewPiece("Owner");
    const std::pair<const char*, const char*> cases[] = {{nullptr, kSpawnNoObjectIdMessage}, {"nowhere", kSpawnUnknownObjectMessage}};
    for (const auto& [id, message] : cases)
    {
        auto* step = NewObjectStep<SpawnStep_Instance>(SpawnStep_Class);
        step->objectRef->objectID = id != nullptr ? Text(id) : nullptr;
        step->spawnedObjectName = Text("Nothing");
        EXPECT_EQ(Yields(step, owner, 1), 0);
        EXPECT_EQ(LoggedWith(message).size(), 1u) << message;
        EXPECT_FALSE(WidgetKit::Alive(Find("Nothing1")));
    }
}

TEST_F(ObjectStepTest, DespawnDestroysLoosePiecesRecyclesPooledOnesAndLeavesPooledOnesAlone)
{
    WorldController_Instance* controller = AddController();
    SpawnedObject_Instance* owner = NewPiece("Owner");
    // A copy from the pool, live; and one already back in its pool.
    SpawnedObject_Instance* live = WorldController_SpawnFromPool(controller, 0, 0, Vector3{0, 0, 0}, Quaternion_get_identity(nullptr, nullptr), nullptr);
    SpawnedObject_Instance* pooled = WorldController_SpawnFromPool(controller, 0, 0, Vector3{0, 0, 0}, Quaternion_get_identity(nullptr, nullptr), nullptr);
    ASSERT_NE(live, pooled);
    Object_set_name(live, Text("Live1"), nullptr);
    Object_set_name(pooled, Text("Pooled1"), nullptr);
    // Back in its pool but, its release deferred, still active and found by name.
    WorldController_Recycle(controller, pooled, 0, 0, 1, nullptr);
    const int32_t inPool = PiecePool_get_Count(controller->definitionPools->At<PiecePool_Instance*>(0), nullptr);
    GameObject_Instance* plain = NewObject("Plain1");
    struct Case
    {
        const char* name;
        bool alive;
        int32_t poolGrowth;
    };
    const Case cases[] = {{"Plain", false, 0}, {"Pooled", true, 0}, {"Live", true, 1}, {"Missing", false, 0}};
    int32_t growth = 0;
    for (const Case& c : cases)
    {
        auto* step = NewObjectStep<DespawnStep_Instance>(DespawnStep_Class);
        step->target = NewStepTarget(kTargetNamedObject, c.name);
        EXPECT_EQ(Yields(step, owner, 1), 1) << c.name;  // one frame
        growth += c.poolGrowth;
        EXPECT_EQ(PiecePool_get_Count(controller->definitionPools->At<PiecePool_Instance*>(0), nullptr), inPool + growth) << c.name;
    }
    EXPECT_FALSE(WidgetKit::Alive(plain));
    EXPECT_TRUE(WidgetKit::Alive(pooled));
    EXPECT_EQ(pooled->recycled, 1);
    EXPECT_EQ(live->recycled, 1);
    EXPECT_EQ(LoggedWith(kDespawnTargetMissingMessage).size(), 1u);
}

TEST_F(ObjectStepTest, GravityMeasuresThreeFramesMovesOnlyWithTimeAndStopsAtHeightZero)
{
    struct Case
    {
        const char* name;
        float startHeight;
        int pausedFrames;
        int moves;  // frames in which the target moved
    };
    const Case cases[] = {{"fromZero", 0.0f, 0, 1}, {"pausedFromZero", 0.0f, 6, 1}, {"fromHigh", 5.0f, 0, 4}};
    // The scene's gravity comes from its physics manager.
    PhysicsManager::CleanupPhysics();
    PhysicsManager::InitializePhysics();
    auto* physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
    SetManagerInContext(kPhysicsManager, physics);
    physics->SetGravity(Vector3f(0.0f, -10.0f, 0.0f));
    for (const Case& c : cases)
    {
        SpawnedObject_Instance* owner = NewPiece(c.name, {0.0f, c.startHeight, 0.0f});
        SpawnedObject_Instance* holder = NewPiece("Holder");
        Transform_set_parent(WidgetKit::TransformOf(owner), WidgetKit::TransformOf(holder), nullptr);
        auto* step = NewObjectStep<GravityStep_Instance>(GravityStep_Class);
        StepEvent_Instance* event = NewStepEvent("Drop");
        StepEvent_AddChild(event, step);
        StepEvent_AddChild(event, NewProbeStep("After", 0));
        StepRunner_StartEvent(Runner(), event, owner, 0, nullptr);
        std::vector<int> movedAt;
        float last = PositionOf(owner).y;
        bool ended = false;
        for (int frame = 1; frame <= 40 && !ended; ++frame)
        {
            const bool paused = frame >= 3 && frame < 3 + c.pausedFrames;
            time->SetTimeScale(paused ? 0.0f : 1.0f);
            RunFrame(kObjectStepFrame);
            const float y = PositionOf(owner).y;
            if (y != last)
                movedAt.push_back(frame);
            last = y;
            for (const std::string& e : TakeGameTestEvents())
                ended = ended || e.rfind("After start", 0) == 0;
        }
        time->SetTimeScale(1.0f);
        EXPECT_TRUE(ended) << c.name;
        ASSERT_EQ(int(movedAt.size()), c.moves) << c.name;
        // Three measuring frames; a paused frame moves nothing.
        EXPECT_EQ(movedAt.front(), 3 + c.pausedFrames) << c.name;
        EXPECT_LE(PositionOf(owner).y, 0.0f) << c.name;
        EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(owner), nullptr), nullptr) << c.name;
    }
    SetManagerInContext(kPhysicsManager, nullptr);
    Object::DeleteObject(physics);
    PhysicsManager::CleanupPhysics();
}

TEST_F(ObjectStepTest, FollowerTakesTheLeadersFlaggedAxesUntilOneIsGone)
{
    SpawnedObject_Instance* follower = NewPiece("Follower1", {1.0f, 2.0f, 3.0f});
    SpawnedObject_Instance* leader = NewPiece("Leader1");
    auto* step = NewObjectStep<FollowStep_Instance>(FollowStep_Class);
    step->follower = NewStepTarget(kTargetNamedObject, "Follower");
    step->leader = NewStepTarget(kTargetNamedObject, "Leader");
    step->offset = NewVector3Data(0.0f, 10.0f, 0.0f);
    step->followZ = 0;
    SpawnedObject_Instance* owner = NewPiece("Owner");
    EXPECT_EQ(Yields(step, owner, 1), 0);  // the following goes on in the background
    Transform_set_position(WidgetKit::TransformOf(leader), Vector3{50.0f, 5.0f, 70.0f}, nullptr);
    RunFrame(kObjectStepFrame);
    Vector3 position = PositionOf(follower);
    EXPECT_FLOAT_EQ(position.x, 50.0f);
    EXPECT_FLOAT_EQ(position.y, 15.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    // Once the leader is gone the follower stays where it is.
    Object_DestroyImmediate(nullptr, Component_get_gameObject(leader, nullptr), nullptr);
    RunFrame(kObjectStepFrame);
    Transform_set_position(WidgetKit::TransformOf(follower), Vector3{-1.0f, -1.0f, -1.0f}, nullptr);
    RunFrame(kObjectStepFrame);
    EXPECT_FLOAT_EQ(PositionOf(follower).x, -1.0f);
    // A follower that is no world object is refused.
    GameObject_Instance* bare = NewObject("Bare1");
    step->follower = NewStepTarget(kTargetNamedObject, "Bare");
    step->leader = NewStepTarget(kTargetOwner);
    EXPECT_EQ(Yields(step, owner, 1), 0);
    EXPECT_EQ(LoggedWith(kFollowNoPieceMessage).size(), 1u);
    EXPECT_TRUE(WidgetKit::Alive(bare));
}

TEST_F(ObjectStepTest, MoveAndRotateWaitTheirTimeNeverLessThanZeroAndKeepOneWaitObject)
{
    SpawnedObject_Instance* owner = NewPiece("Mover");
    NewObject("Goal1", {0.0f, 0.0f, 40.0f});
    m_TickMover = true;
    const int atOnce = AtOnce(owner);
    auto* move = NewObjectStep<MoveStep_Instance>(MoveStep_Class);
    move->destination = NewStepTarget(kTargetNamedObject, "Goal");
    move->motion->Interpolate_Time = -1.0f;
    // A negative time waits 0 seconds: the motion is polled at once and, placed already, ends.
    EXPECT_LE(RunUntilAfter({move}, owner, 1), atOnce + 1);
    ASSERT_NE(move->cachedWait, nullptr);
    EXPECT_EQ(static_cast<WaitForSeconds_Instance*>(move->cachedWait)->m_WaitSeconds, 0.0f);
    EXPECT_NEAR(PositionOf(owner).z, 40.0f, 1e-4f);
    // Later runs reuse the record's wait object, whatever the time says now.
    ManagedObjectHeader* wait = move->cachedWait;
    move->motion->Interpolate_Time = 5.0f;
    RunUntilAfter({move}, owner, 1, 60);
    EXPECT_EQ(move->cachedWait, wait);
    // A rotation over 1 s holds the event for about 1 s of frames.
    auto* rotate = NewObjectStep<RotateStep_Instance>(RotateStep_Class);
    rotate->motion->Interpolate_Time = 1.0f;
    rotate->motion->angles = NewVector3Data(0.0f, 90.0f, 0.0f);
    const int frames = RunUntilAfter({rotate}, owner, 1, 40) - atOnce;
    EXPECT_GE(frames, 4);
    EXPECT_LE(frames, 6);
    ASSERT_NE(rotate->cachedWait, nullptr);
    EXPECT_EQ(static_cast<WaitForSeconds_Instance*>(rotate->cachedWait)->m_WaitSeconds, 1.0f);
    // A mover that is not found is logged with its kind and name and moves nothing.
    move->mover = NewStepTarget(kTargetNamedObject, "Ghost");
    EXPECT_EQ(RunUntilAfter({move}, owner, 1), atOnce);
    EXPECT_EQ(LoggedWith(kMoveMoverMissingMessage + std::string("NamedObject Ghost")).size(), 1u);
}

TEST_F(ObjectStepTest, HitSphereGrowsWithTimeHitsAPassThroughOncePerRun)
{
    // The sphere prefab in the scene's registry, so the drawn sphere shows the radius.
    auto* registry = static_cast<StepRegistry_Instance*>(GameObject_AddComponent(NewObject("Registry"), TypeFromHandle(&StepRegistry_Class), nullptr));
    GameObject_Instance* prefab = NewObject("SpherePrefab", {0.0f, -500.0f, 0.0f});
    List_Add<ManagedObjectHeader*>(registry->prefabs, NewRegistryEntry(&RegistryEntry_Class, kHitSpherePrefabName, prefab));
    StepEvent_Instance* hit = NewStepEvent("Hit");
    StepEvent_AddChild(hit, NewProbeStep("OnHit", 0));
    StepEvent_AddChild(m_World->steps->root, hit);
    Transform_Instance* craft = AddCraft({-30.0f, 0.0f, 0.0f});
    SpawnedObject_Instance* owner = NewPiece("Owner");

    // Radius: 0 to 10 over 2 s is 5 after 1 s (four frames of 0.25 s); the craft stays far away.
    auto* grow = NewObjectStep<HitSphereStep_Instance>(HitSphereStep_Class);
    grow->endRadius = 10.0f;
    grow->duration = 2.0f;
    grow->drawSphere = 1;
    StepEvent_Instance* event = NewStepEvent("Grow");
    StepEvent_AddChild(event, grow);
    StepRunner_StartEvent(Runner(), event, owner, 2, nullptr);
    for (int i = 0; i < 4; ++i)
        RunFrame(kObjectStepFrame);
    GameObject_Instance* drawn = Find("SpherePrefab(Clone)");
    ASSERT_TRUE(WidgetKit::Alive(drawn));
    EXPECT_FLOAT_EQ(Transform_get_localScale(WidgetKit::TransformOf(drawn), nullptr).x, 5.0f);
    for (int i = 0; i < 6; ++i)
        RunFrame(kObjectStepFrame);
    EXPECT_FALSE(WidgetKit::Alive(Find("SpherePrefab(Clone)")));  // gone with the sphere's life

    // A craft that jumps through the centre from outside to outside hits once, however often it
    // passes again; a craft that stands still inside finds no hit.
    struct Case
    {
        const char* name;
        std::vector<float> path;  // the craft's x per frame
        size_t hits;
    };
    const Case cases[] = {{"passThrough", {30.0f}, 1}, {"backAndForth", {30.0f, -30.0f, 30.0f, 0.0f, -30.0f}, 1}, {"standsInside", {0.0f, 0.0f, 0.0f}, 0},
                          {"passesBeside", {30.0f}, 0}};
    for (const Case& c : cases)
    {
        const float side = std::string(c.name) == "passesBeside" ? 12.0f : 0.0f;
        Transform_set_position(craft, Vector3{c.path.front() == 0.0f ? 0.0f : -30.0f, side, 0.0f}, nullptr);
        auto* sphere = NewObjectStep<HitSphereStep_Instance>(HitSphereStep_Class);
        sphere->startRadius = sphere->endRadius = 10.0f;
        sphere->duration = 2.0f;
        sphere->hitPlayerEventID = Text("Hit");
        StepEvent_Instance* run = NewStepEvent("Run");
        StepEvent_AddChild(run, sphere);
        StepRunner_StartEvent(Runner(), run, owner, 7, nullptr);
        TakeGameTestEvents();
        for (float x : c.path)
        {
            Transform_set_position(craft, Vector3{x, side, 0.0f}, nullptr);
            RunFrame(kObjectStepFrame);
        }
        size_t hits = 0;
        for (const std::string& e : TakeGameTestEvents())
            hits += e == "OnHit start 7" ? 1u : 0u;
        EXPECT_EQ(hits, c.hits) << c.name;
        for (int i = 0; i < 10; ++i)
            RunFrame(kObjectStepFrame);
    }
    EXPECT_FALSE(WidgetKit::Alive(Find(kHitSphereObjectName)));  // each run's sphere object went with it
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ObjectStepTest, HitEventRunsOnTheOwnerWhileItHoldsItsPlacementElseOnTheSphere)
{
    // The hit event despawns its owner a frame later: the step's owner, or the sphere's object.
    StepEvent_Instance* hit = NewStepEvent("Hit");
    StepEvent_AddChild(hit, NewProbeStep("Wait", 1));
    StepEvent_AddChild(hit, NewObjectStep<DespawnStep_Instance>(DespawnStep_Class));
    StepEvent_AddChild(m_World->steps->root, hit);
    Transform_Instance* craft = AddCraft({-30.0f, 0.0f, 0.0f});
    for (const bool moved : {false, true})
    {
        SpawnedObject_Instance* owner = NewPiece("Owner");
        owner->placementIndex = 4;
        Transform_set_position(craft, Vector3{-30.0f, 0.0f, 0.0f}, nullptr);
        auto* sphere = NewObjectStep<HitSphereStep_Instance>(HitSphereStep_Class);
        sphere->startRadius = sphere->endRadius = 10.0f;
        sphere->hitPlayerEventID = Text("Hit");
        StepEvent_Instance* run = NewStepEvent("Run");
        StepEvent_AddChild(run, sphere);
        StepRunner_StartEvent(Runner(), run, owner, 1, nullptr);
        // The owner is placed elsewhere before the craft passes.
        if (moved)
            owner->placementIndex = 9;
        Transform_set_position(craft, Vector3{30.0f, 0.0f, 0.0f}, nullptr);
        for (int i = 0; i < 3; ++i)
            RunFrame(kObjectStepFrame);
        EXPECT_EQ(WidgetKit::Alive(owner), moved) << moved;
        for (int i = 0; i < 6; ++i)
            RunFrame(kObjectStepFrame);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ObjectStepTest, HitSphereRefusesNoDurationAndEndsWithoutACraft)
{
    SpawnedObject_Instance* owner = NewPiece("Owner");
    auto* sphere = NewObjectStep<HitSphereStep_Instance>(HitSphereStep_Class);
    sphere->duration = 0.0f;
    EXPECT_EQ(Yields(sphere, owner, 1), 0);
    EXPECT_EQ(LoggedWith(kHitSphereDurationMessage).size(), 1u);
    sphere->duration = 1.0f;
    EXPECT_EQ(Yields(sphere, owner, 1), 0);
    EXPECT_FALSE(WidgetKit::Alive(Find(kHitSphereObjectName)));
}

TEST_F(ObjectStepTest, SegmentTestCountsTheNearestPointOfThePath)
{
    struct Case
    {
        Vector3 from, to;
        float radius;
        bool hits;
    };
    const Case cases[] = {{{-20, 0, 0}, {20, 0, 0}, 1.0f, true},    {{-20, 1, 0}, {20, 1, 0}, 1.0f, true},  // touching counts
                          {{-20, 2, 0}, {20, 2, 0}, 1.0f, false},   {{5, 0, 0}, {20, 0, 0}, 1.0f, false},   // moving away
                          {{0, 0, 0}, {0, 0, 0}, 10.0f, false},     {{-3, 0, 0}, {3, 0, 0}, 0.0f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(HitSphereSegmentHits(c.from, c.to, Vector3{0, 0, 0}, c.radius), c.hits) << c.from.x << "," << c.from.y << " r" << c.radius;
}

TEST_F(ObjectStepTest, EachTypeReadsBackItsDefaultsFromItsXml)
{
    ManagedClassRecord* const types[] = {&DespawnStep_Class, &GravityStep_Class, &FollowStep_Class,    &MoveStep_Class,
                                         &RotateStep_Class,  &HitSphereStep_Class, &SpawnStep_Class};
    WorldData_Instance* world = NewWorldData();
    StepEvent_Instance* event = NewStepEvent("Defaults");
    for (ManagedClassRecord* type : types)
        StepEvent_AddChild(event, static_cast<Step_Instance*>(NewStepRecord(type)));
    StepEvent_AddChild(world->steps->root, event);
    const std::string xml = WorldXmlText(NewWorldDocument(world));
    WorldDocument_Instance* loaded = WorldFromXmlText(xml);
    ASSERT_NE(loaded, nullptr);
    auto* loadedEvent = static_cast<StepEvent_Instance*>(List_get_Item<ManagedObjectHeader*>(loaded->world->steps->root->children, 0));
    ASSERT_EQ(StepEvent_GetChildCount(loadedEvent, nullptr), int32_t(std::size(types)));
    for (int32_t i = 0; i < int32_t(std::size(types)); ++i)
    {
        auto* step = List_get_Item<ManagedObjectHeader*>(loadedEvent->children, i);
        EXPECT_EQ(step->klass, types[i]) << types[i]->name;
        EXPECT_EQ(StoredDump(step), StoredDump(NewStepRecord(types[i]))) << types[i]->name;
    }
    // The defaults as the file holds them.
    auto* spawn = static_cast<SpawnStep_Instance*>(List_get_Item<ManagedObjectHeader*>(loadedEvent->children, 6));
    EXPECT_EQ(spawn->objectRef->objectID, nullptr);
    EXPECT_EQ(spawn->lifetime, 30.0f);
    EXPECT_EQ(spawn->attachToRelativeObj, 1);
    auto* sphere = static_cast<HitSphereStep_Instance*>(List_get_Item<ManagedObjectHeader*>(loadedEvent->children, 5));
    EXPECT_EQ(Utf8(sphere->sphereMaterial->name), "VexelDefaultSurface");
    EXPECT_EQ(sphere->duration, 1.0f);
    auto* follow = static_cast<FollowStep_Instance*>(List_get_Item<ManagedObjectHeader*>(loadedEvent->children, 2));
    EXPECT_EQ(follow->followX + follow->followY + follow->followZ, 3);
    auto* gravity = static_cast<GravityStep_Instance*>(List_get_Item<ManagedObjectHeader*>(loadedEvent->children, 1));
    EXPECT_EQ(gravity->gravityScale, 1.0f);
    EXPECT_EQ(gravity->addParentVelocityFactor, 1.0f);
    EXPECT_EQ(gravity->target->type, kTargetOwner);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
