// The fixed step over the rigid-body world: the same reports whatever the job system's size, and
// the layer matrix keeping pairs apart.
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "tests/Physics/PhysicsTestSupport.h"

namespace
{
// Records the kit's reports of each step in place of the manager.
struct ReportRecorder : PhysicsKit::SimulationEventCallback
{
    std::vector<std::string> reports;
    void onTrigger(PhysicsKit::TriggerPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            reports.push_back("trigger " + std::to_string(pairs[i].status));
    }
    void onContact(const PhysicsKit::ContactPairHeader&, const PhysicsKit::ContactPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            reports.push_back("contact " + std::to_string(pairs[i].events) + " points " + std::to_string(pairs[i].pointCount));
    }
    void onConstraintBreak() override {}
    void onWake(PhysicsKit::Actor**, uint32_t) override {}
    void onSleep(PhysicsKit::Actor**, uint32_t) override {}
};

// A kit sphere on the given layer, dropped from 2 m onto a static box collider on layer 5.
PhysicsKit::Actor* DropBall(PhysicsWorld& world, uint32_t layer)
{
    GameObject& ground = world.NewObject("ground", Vector3f(0, -0.5f, 0));
    ground.SetLayer(5);
    world.AddBox(ground, Vector3f(10, 1, 10));
    PhysicsKit::Pose start;
    start.p = PhysicsKit::Vec3{0, 2, 0};
    PhysicsKit::Actor* ball = PhysicsManager::GetKitPhysics()->createRigidDynamic(start);
    PhysicsKit::Shape* shape = ball->createShape(PhysicsKit::Geometry::Sphere(0.5f), *PhysicsManager::GetKitDefaultMaterial(),
                                                 PhysicsKit::kShapeSimulation | PhysicsKit::kShapeSceneQuery);
    PhysicsKit::FilterData data;
    data.word0 = layer | 0x21C00;
    data.word2 = 2;
    shape->setSimulationFilterData(data);
    PhysicsManager::GetKitScene()->addActor(*ball);
    return ball;
}

std::vector<std::string> RunDrop(uint32_t workers, float& finalHeight)
{
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.processorCount = int32_t(workers) + 1;
    SetDeviceProfile(profile);
    InitJobSystem();
    EXPECT_EQ(GetJobWorkerCount(), workers);
    std::vector<std::string> reports;
    {
        PhysicsWorld world(PhysicsKit::kSceneRigidBodyWorld);
        PhysicsKit::Actor* ball = DropBall(world, 0);
        ReportRecorder recorder;
        PhysicsManager::GetKitScene()->setSimulationEventCallback(&recorder);
        world.Step(80);
        finalHeight = ball->getGlobalPose().p.y;
        ball->release();
        world.Step();
        PhysicsManager::GetKitScene()->setSimulationEventCallback(&world.manager());
        reports = recorder.reports;
    }
    CleanupJobSystem();
    SetDeviceProfile(GetDefaultDeviceProfile());
    return reports;
}
} // namespace

TEST(FixedStep, ReportsAreTheSameWithZeroAndThreeWorkers)
{
    float alone = 0, shared = 0;
    const std::vector<std::string> withoutWorkers = RunDrop(0, alone);
    const std::vector<std::string> withWorkers = RunDrop(3, shared);
    ASSERT_FALSE(withoutWorkers.empty());
    EXPECT_EQ(withoutWorkers.front().substr(0, 9), "contact 4");
    EXPECT_EQ(withoutWorkers.back(), "contact 16 points 0");
    EXPECT_EQ(withoutWorkers, withWorkers);
    EXPECT_EQ(alone, shared);
    EXPECT_NEAR(alone, 0.5f, 0.05f);
}

TEST(FixedStep, IgnoredLayersNeverPair)
{
    PhysicsWorld world(PhysicsKit::kSceneRigidBodyWorld);
    world.manager().IgnoreCollision(3, 5, true);
    PhysicsKit::Actor* ball = DropBall(world, 3);
    world.Step(60);
    EXPECT_LT(ball->getGlobalPose().p.y, -1.0f);
    // Colliding again: the reset filtering lets the pair form for a ball placed on the ground.
    world.manager().IgnoreCollision(3, 5, false);
    PhysicsKit::Pose start;
    start.p = PhysicsKit::Vec3{0, 2, 0};
    ball->setGlobalPose(start);
    ball->setLinearVelocity(PhysicsKit::Vec3());
    world.Step(80);
    EXPECT_NEAR(ball->getGlobalPose().p.y, 0.5f, 0.05f);
    ball->release();
}
