#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "Platform/PhysicsKit/Controller.h"
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "tests/Platform/PhysicsKit/KitSceneFixture.h"

using namespace PhysicsKitTest;

TEST_F(KitScene, DroppedSphereOnStaticBoxReportsFoundPersistsAndLostWithPointsAndImpulses)
{
    Shape* ground = StaticBox(Vec3{0, -0.5f, 0}, Vec3{5, 0.5f, 5});
    Actor* ball = physics->createRigidDynamic(At(0, 1, 0));
    Shape* sphere = ball->createShape(Geometry::Sphere(0.5f), *material, kShapeSimulation | kShapeSceneQuery);
    ball->setMassAndUpdateInertia(1);
    scene->addActor(*ball);

    Step(100);
    ASSERT_FALSE(recorder.events.empty());
    const Event& found = recorder.events.front();
    EXPECT_EQ(found.status, uint32_t(kPairNotifyTouchFound));
    EXPECT_TRUE((found.a == ground && found.b == sphere) || (found.a == sphere && found.b == ground));
    EXPECT_GE(found.points, 1u);
    EXPECT_LE(found.points, 16u);
    EXPECT_TRUE(found.impulses);
    EXPECT_EQ(recorder.events.back().status, uint32_t(kPairNotifyTouchPersists));
    EXPECT_NEAR(ball->getGlobalPose().p.y, 0.5f, 0.05f);

    recorder.events.clear();
    ball->setGlobalPose(At(0, 10, 0));
    Step();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].status, uint32_t(kPairNotifyTouchLost));
}

TEST_F(KitScene, KinematicActorThroughStaticTriggerReportsFoundThenLost)
{
    Shape* pickup = StaticBox(Vec3{0, 0, 0}, Vec3{0.5f, 0.5f, 0.5f}, kShapeTrigger | kShapeSceneQuery);
    Actor* craft = physics->createRigidDynamic(At(-3, 0, 0));
    craft->setKinematic(true);
    Shape* hull = craft->createShape(Geometry::Box(Vec3{0.25f, 0.25f, 0.25f}), *material, kShapeSimulation | kShapeSceneQuery);
    scene->addActor(*craft);

    std::vector<int> foundAt, lostAt;
    for (int i = 0; i <= 60; ++i)
    {
        craft->setGlobalPose(At(-3.0f + 0.1f * float(i), 0, 0));
        recorder.events.clear();
        Step();
        for (const Event& e : recorder.events)
        {
            ASSERT_TRUE(e.trigger);
            EXPECT_EQ(e.a, pickup);
            EXPECT_EQ(e.b, hull);
            (e.status == kStatusTouchFound ? foundAt : lostAt).push_back(i);
        }
    }
    // Overlap starts past x = -0.75 and ends past x = 0.75.
    ASSERT_EQ(foundAt.size(), 1u);
    ASSERT_EQ(lostAt.size(), 1u);
    EXPECT_EQ(foundAt[0], 23);
    EXPECT_EQ(lostAt[0], 38);
}

TEST_F(KitScene, TwoTriggersGetOnlyFoundAndLost)
{
    StaticBox(Vec3{0, 0, 0}, Vec3{1, 1, 1}, kShapeTrigger);
    Actor* mover = physics->createRigidDynamic(At(0.5f, 0, 0));
    mover->setKinematic(true);
    mover->createShape(Geometry::Sphere(0.5f), *material, kShapeTrigger);
    scene->addActor(*mover);
    Step(5);
    mover->setGlobalPose(At(10, 0, 0));
    Step(3);
    EXPECT_EQ(StatusesOf(true), (std::vector<uint32_t>{kStatusTouchFound, kStatusTouchLost}));
    EXPECT_TRUE(StatusesOf(false).empty());
}

TEST_F(KitScene, ShapeWithCollisionsDisabledNeverPairs)
{
    StaticBox(Vec3{0, -0.5f, 0}, Vec3{5, 0.5f, 5});
    Actor* ball = physics->createRigidDynamic(At(0, 1, 0));
    Shape* sphere = ball->createShape(Geometry::Sphere(0.5f), *material, kShapeSimulation);
    FilterData data;
    data.word2 = 0x10 | 2;
    sphere->setSimulationFilterData(data);
    scene->addActor(*ball);
    Step(60);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_LT(ball->getGlobalPose().p.y, -1.0f); // it fell through
}

TEST_F(KitScene, ReleasedShapeIsReportedLostAtTheNextFetchWithItsRemovedFlag)
{
    StaticBox(Vec3{0, 0, 0}, Vec3{1, 1, 1}, kShapeTrigger);
    Actor* mover = physics->createRigidDynamic(At(0, 0, 0));
    mover->setKinematic(true);
    mover->createShape(Geometry::Sphere(0.5f), *material, kShapeSimulation);
    scene->addActor(*mover);
    Step();
    ASSERT_EQ(StatusesOf(true), (std::vector<uint32_t>{kStatusTouchFound}));
    recorder.events.clear();
    mover->release();
    EXPECT_TRUE(recorder.events.empty());
    Step();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].status, uint32_t(kStatusTouchLost));
    EXPECT_EQ(recorder.events[0].removed, uint32_t(TriggerPair::kRemovedOtherShape));
}

TEST_F(KitScene, ChangingTheSceneDuringAStepIsRefused)
{
    struct Holding : CpuDispatcher
    {
        std::vector<BaseTask*> tasks;
        void submitTask(BaseTask& task) override { tasks.push_back(&task); }
        uint32_t getWorkerCount() const override { return 0; }
    } dispatcher;
    SceneDesc desc;
    desc.filterShader = &TestShader;
    desc.cpuDispatcher = &dispatcher;
    Scene* held = physics->createScene(desc);
    held->simulate(0.02f, nullptr);
    Actor* actor = physics->createRigidStatic(At(0, 0, 0));
    held->addActor(*actor);
    EXPECT_EQ(actor->getScene(), nullptr);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("not allowed while the scene simulates"), std::string::npos);
    EXPECT_FALSE(held->fetchResults(false));
    ASSERT_EQ(dispatcher.tasks.size(), 1u);
    dispatcher.tasks[0]->run();
    dispatcher.tasks[0]->release();
    EXPECT_TRUE(held->fetchResults(false));
    actor->release();
    delete held;
}

// ---- character controllers ----

namespace
{
struct HitRecorder : UserControllerHitReport
{
    std::vector<const Shape*> shapes;
    void onShapeHit(const ControllerShapeHit& hit) override { shapes.push_back(hit.shape); }
    void onControllerHit(const ControllersHit&) override {}
};

CapsuleControllerDesc ValidDesc(const Material* material)
{
    CapsuleControllerDesc desc;
    desc.material = material;
    desc.radius = 0.3f;
    desc.height = 1.4f;
    desc.stepOffset = 0.3f;
    desc.contactOffset = 0.08f;
    return desc;
}
} // namespace

TEST_F(KitScene, ControllerDescriptionsBreakingARuleAreRefused)
{
    EXPECT_TRUE(ValidDesc(material).isValid());
    const std::function<void(CapsuleControllerDesc&)> breaks[] = {
        [](CapsuleControllerDesc& d) { d.type = ControllerShapeType(2); },
        [](CapsuleControllerDesc& d) { d.scaleCoeff = -0.1f; },
        [](CapsuleControllerDesc& d) { d.volumeGrowth = 0.9f; },
        [](CapsuleControllerDesc& d) { d.density = -1; },
        [](CapsuleControllerDesc& d) { d.slopeLimit = -0.5f; },
        [](CapsuleControllerDesc& d) { d.stepOffset = -0.1f; },
        [](CapsuleControllerDesc& d) { d.contactOffset = 0; },
        [](CapsuleControllerDesc& d) { d.material = nullptr; },
        [](CapsuleControllerDesc& d) { d.radius = 0; },
        [](CapsuleControllerDesc& d) { d.height = 0; },
        [](CapsuleControllerDesc& d) { d.stepOffset = 2.1f; }, // above 2 x 0.3 + 1.4
        [](CapsuleControllerDesc& d) { d.radius = std::nanf(""); },
        [](CapsuleControllerDesc& d) { d.position.y = INFINITY; },
    };
    ControllerManager* manager = CreateControllerManager(*scene);
    for (size_t i = 0; i < std::size(breaks); ++i)
    {
        CapsuleControllerDesc desc = ValidDesc(material);
        breaks[i](desc);
        EXPECT_FALSE(desc.isValid()) << "rule " << i;
        errors.messages.clear();
        EXPECT_EQ(manager->createController(desc), nullptr) << "rule " << i;
        EXPECT_EQ(errors.messages.size(), 1u) << "rule " << i;
    }
    CapsuleControllerDesc edge = ValidDesc(material);
    edge.stepOffset = 2.0f; // exactly 2 x radius + height
    EXPECT_TRUE(edge.isValid());
    EXPECT_EQ(manager->getNbControllers(), 0u);
    manager->release();
}

TEST_F(KitScene, AControllerInsideABoxIsPushedOutBeforeItMoves)
{
    StaticBox(Vec3{0, 0, 0}, Vec3{1, 1, 1});
    ControllerManager* manager = CreateControllerManager(*scene);
    CapsuleControllerDesc desc = ValidDesc(material);
    desc.position = ExtendedVec3{1.1, 0, 0};
    Controller* controller = manager->createController(desc);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->move(Vec3{0, 0, 0.01f}, 0.001f, 0, ControllerFilters()), 0u);
    EXPECT_GT(controller->getPosition().x, 1 + 0.3 + 0.04 - 1e-3);
    EXPECT_NEAR(controller->getPosition().z, 0.01, 1e-4);
    manager->release();
}

// Only what the move's filter accepts pushes a controller out: starting inside a trigger, a box
// outside queries, a box the caller's pre-filter turns down or its own capsule, it moves as asked.
// The caller's pre-filter is asked about a one-shape object before the overlap is solved.
TEST_F(KitScene, AControllerIsPushedOutOnlyByShapesItsMoveAccepts)
{
    struct TurnDown : QueryFilterCallback
    {
        const Shape* rejected = nullptr;
        int askedAboutRejected = 0;
        QueryHitType preFilter(const FilterData&, const Shape& shape, const Actor&) override
        {
            askedAboutRejected += &shape == rejected ? 1 : 0;
            return &shape == rejected ? kQueryHitNone : kQueryHitBlock;
        }
        QueryHitType postFilter(const FilterData&, const QueryHit&) override { return kQueryHitBlock; }
    };
    struct Row
    {
        const char* what;
        uint32_t flags;
        bool turnedDown;
        bool pushed;
    };
    const Row rows[] = {
        {"a box", kShapeSimulation | kShapeSceneQuery, false, true},
        {"a trigger", kShapeSceneQuery | kShapeTrigger, false, false},
        {"a box outside queries", kShapeSimulation, false, false},
        {"a box the pre-filter turns down", kShapeSimulation | kShapeSceneQuery, true, false},
    };
    for (size_t r = 0; r < std::size(rows); ++r)
    {
        const Row& row = rows[r];
        Shape* box = StaticBox(Vec3{0, 0, float(r) * 10}, Vec3{1, 1, 1}, row.flags);
        ControllerManager* manager = CreateControllerManager(*scene);
        CapsuleControllerDesc desc = ValidDesc(material);
        desc.position = ExtendedVec3{1.1, 0, double(r) * 10};
        Controller* controller = manager->createController(desc);
        ASSERT_NE(controller, nullptr) << row.what;
        TurnDown filter;
        filter.rejected = row.turnedDown ? box : nullptr;
        ControllerFilters filters;
        filters.filterCallback = &filter;
        EXPECT_EQ(controller->move(Vec3{0, 0, 0.01f}, 0.001f, 0, filters), 0u) << row.what;
        if (row.pushed)
        {
            EXPECT_GT(controller->getPosition().x, 1 + 0.3 + 0.04 - 1e-3) << row.what;
        }
        else
        {
            EXPECT_NEAR(controller->getPosition().x, 1.1, 1e-6) << row.what;
        }
        EXPECT_NEAR(controller->getPosition().z, double(r) * 10 + 0.01, 1e-4) << row.what;
        EXPECT_EQ(filter.askedAboutRejected > 0, row.turnedDown) << row.what;
        manager->release();
    }
}

TEST_F(KitScene, AMoveReportsEachBlockingShapeOnceAndPassesTriggers)
{
    Shape* wall = StaticBox(Vec3{3, 0, 0}, Vec3{0.5f, 3, 3});
    Shape* trigger = StaticBox(Vec3{1.5f, 0, 0}, Vec3{0.3f, 0.3f, 0.3f}, kShapeSceneQuery | kShapeTrigger);
    StaticBox(Vec3{1.5f, 0, 2}, Vec3{0.3f, 0.3f, 0.3f}, kShapeSimulation); // outside queries
    ControllerManager* manager = CreateControllerManager(*scene);
    HitRecorder hits;
    CapsuleControllerDesc desc = ValidDesc(material);
    desc.reportCallback = &hits;
    Controller* controller = manager->createController(desc);
    ASSERT_NE(controller, nullptr);
    // Slanting into the wall: several slides along it, one report; the trigger never blocks.
    EXPECT_EQ(controller->move(Vec3{5, 0, 1}, 0.001f, 0, ControllerFilters()), uint32_t(kCollisionSides));
    EXPECT_EQ(hits.shapes, (std::vector<const Shape*>{wall}));
    EXPECT_NEAR(controller->getPosition().x, 2.5 - 0.38, 0.01);
    EXPECT_GT(controller->getPosition().z, 0.9);
    (void)trigger;

    // The same path after a move across the untouched query-less box.
    controller->setPosition(ExtendedVec3{1.5, 0, 0.5});
    hits.shapes.clear();
    EXPECT_EQ(controller->move(Vec3{0, 0, 3}, 0.001f, 0, ControllerFilters()), 0u);
    EXPECT_TRUE(hits.shapes.empty());
    manager->release();
}

// A step that is not a positive number simulates nothing; a caller repeating it every fixed step
// hears of it once, and a good step after it simulates as usual.
TEST_F(KitScene, ABadStepIsRefusedAndReportedOncePerScene)
{
    for (float step : {0.0f, -0.02f, std::nanf(""), INFINITY, 0.0f})
    {
        scene->simulate(step, nullptr);
        EXPECT_FALSE(scene->isSimulating()) << step;
    }
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "Scene::simulate: the step must be positive");
    scene->simulate(0.02f, nullptr);
    EXPECT_TRUE(scene->isSimulating());
    scene->fetchResults(true);
    EXPECT_EQ(errors.messages.size(), 1u);
}
