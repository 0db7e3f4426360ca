#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/KitMath.h"
#include "Platform/PhysicsKit/MassProperties.h"
#include "tests/Platform/PhysicsKit/KitSceneFixture.h"

using namespace PhysicsKitTest;

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kStep = 1.0f / 50.0f;

class Bodies : public KitScene
{
protected:
    Actor* Body(Geometry geometry, Vec3 position, bool gravity = false)
    {
        Actor* actor = physics->createRigidDynamic(At(position.x, position.y, position.z));
        actor->createShape(geometry, *material, kShapeSimulation | kShapeSceneQuery);
        actor->setMassAndUpdateInertia(2);
        actor->setActorFlag(kActorDisableGravity, !gravity);
        scene->addActor(*actor);
        return actor;
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
} // namespace

TEST(MassProperties, ExactForBoxesSpheresAndCapsules)
{
    struct Case
    {
        const char* what;
        Geometry geometry;
        float volume;
        Vec3 moments; // of unit density
    };
    // Capsule of radius 0.5 and cylinder half length 1 along x: a cylinder of volume 0.5 pi and
    // two hemispheres of 1/6 pi whose centres sit 3/16 beyond the cylinder's ends.
    const float cylinder = 0.5f * kPi, spheres = kPi / 6;
    const float axial = cylinder * 0.125f + spheres * 0.1f;
    const float across = cylinder * (0.0625f + 1.0f / 3) + spheres * (0.1f + 1 + 0.375f);
    const Case cases[] = {
        {"box 1 x 2 x 3", Geometry::Box(Vec3{0.5f, 1, 1.5f}), 6, Vec3{6 * (1 + 2.25f) / 3, 6 * (0.25f + 2.25f) / 3, 6 * (0.25f + 1) / 3}},
        {"sphere of radius 2", Geometry::Sphere(2), 32 * kPi / 3, Vec3{0.4f * 32 * kPi / 3 * 4, 0.4f * 32 * kPi / 3 * 4, 0.4f * 32 * kPi / 3 * 4}},
        {"capsule", Geometry::Capsule(0.5f, 1), cylinder + spheres, Vec3{axial, across, across}},
    };
    for (const Case& c : cases)
    {
        const MassProperties p = GeometryMassProperties(c.geometry);
        EXPECT_NEAR(p.volume, c.volume, 1e-4f * c.volume) << c.what;
        ExpectNear(Vec3{p.inertia.m[0][0], p.inertia.m[1][1], p.inertia.m[2][2]}, c.moments, 1e-4f * c.moments.x, c.what);
        ExpectNear(p.centre, Vec3(), 1e-6f, c.what);
    }
}

TEST(MassProperties, ARotatedTensorDiagonalisesBackToItsMomentsAndAxes)
{
    const Quat q{0, std::sin(0.3f), 0, std::cos(0.3f)};
    const Inertia3 turned = RotateInertia(GeometryMassProperties(Geometry::Box(Vec3{1, 2, 3})).inertia, q);
    Vec3 moments;
    Quat axes;
    DiagonalizeInertia(turned, moments, axes);
    // The box's moments, in the order the axes come out; the axes turn x onto the box's x.
    const MassProperties box = GeometryMassProperties(Geometry::Box(Vec3{1, 2, 3}));
    const Inertia3 back = RotateInertia(Inertia3{{{moments.x, 0, 0}, {0, moments.y, 0}, {0, 0, moments.z}}}, axes);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back.m[i][j], turned.m[i][j], 1e-3f);
    float sorted[3] = {moments.x, moments.y, moments.z};
    std::sort(sorted, sorted + 3);
    float expected[3] = {box.inertia.m[0][0], box.inertia.m[1][1], box.inertia.m[2][2]};
    std::sort(expected, expected + 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(sorted[i], expected[i], 1e-3f);
    EXPECT_NEAR(axes.x * axes.x + axes.y * axes.y + axes.z * axes.z + axes.w * axes.w, 1.0f, 1e-5f);
}

TEST_F(Bodies, MassAndInertiaComeFromTheShapesAtTheirCommonCentre)
{
    // Two unit cubes of equal volume, one at x = 0 and one at x = 2: the centre lies between them
    // and each cube adds m d² about the axes across.
    Actor* actor = physics->createRigidDynamic(At(0, 0, 0));
    actor->createShape(Geometry::Box(Vec3{0.5f, 0.5f, 0.5f}), *material, kShapeSimulation);
    Shape* second = actor->createShape(Geometry::Box(Vec3{0.5f, 0.5f, 0.5f}), *material, kShapeSimulation);
    second->setLocalPose(At(2, 0, 0));
    Shape* trigger = actor->createShape(Geometry::Sphere(5), *material, kShapeTrigger);
    trigger->setLocalPose(At(-9, 0, 0));
    EXPECT_TRUE(actor->setMassAndUpdateInertia(4));
    EXPECT_EQ(actor->getMass(), 4.0f);
    ExpectNear(actor->getCMassLocalPose().p, Vec3{1, 0, 0}, 1e-5f, "the centre between the cubes; the trigger weighs nothing");
    const float cube = 2 * (0.25f + 0.25f) / 3; // a unit cube of mass 2
    const Vec3 inertia = actor->getMassSpaceInertiaTensor();
    float sorted[3] = {inertia.x, inertia.y, inertia.z};
    std::sort(sorted, sorted + 3);
    EXPECT_NEAR(sorted[0], 2 * cube, 1e-4f);
    EXPECT_NEAR(sorted[1], 2 * (cube + 2), 1e-4f);
    EXPECT_NEAR(sorted[2], 2 * (cube + 2), 1e-4f);

    // A given centre of mass is kept; without shapes of volume the tensor is (1, 1, 1).
    const Vec3 at{0, 3, 0};
    actor->setMassAndUpdateInertia(4, &at);
    ExpectNear(actor->getCMassLocalPose().p, at, 1e-6f, "the given centre");
    Actor* empty = physics->createRigidDynamic(At(0, 0, 0));
    empty->createShape(Geometry::Sphere(1), *material, kShapeTrigger);
    EXPECT_FALSE(empty->setMassAndUpdateInertia(3));
    ExpectNear(empty->getMassSpaceInertiaTensor(), Vec3{1, 1, 1}, 0, "no solid shape");
    actor->release();
    empty->release();
}

TEST_F(Bodies, ABodyTurnsAboutItsCentreOfMassNotItsOrigin)
{
    Actor* actor = Body(Geometry::Sphere(0.5f), Vec3{0, 5, 0});
    actor->setCMassLocalPose(At(1, 0, 0));
    actor->setAngularDamping(0);
    actor->setAngularVelocity(Vec3{0, 0, kPi});
    Step(50); // half a turn in a second
    const Pose pose = actor->getGlobalPose();
    ExpectNear(Multiply(pose, actor->getCMassLocalPose()).p, Vec3{1, 5, 0}, 0.02f, "the centre of mass stays");
    ExpectNear(pose.p, Vec3{2, 5, 0}, 0.05f, "the origin went round it");
}

TEST_F(Bodies, ForceModesChangeTheVelocityByWhatTheyMean)
{
    struct Case
    {
        ForceMode mode;
        float expected; // the velocity after one step of a 2 kg body pushed by 4 along x
    };
    const Case cases[] = {
        {kForceModeForce, 4.0f / 2 * kStep},
        {kForceModeImpulse, 4.0f / 2},
        {kForceModeVelocityChange, 4.0f},
        {kForceModeAcceleration, 4.0f * kStep},
    };
    for (const Case& c : cases)
    {
        Actor* actor = Body(Geometry::Box(Vec3{0.5f, 0.5f, 0.5f}), Vec3{0, 10, 0});
        actor->addForce(Vec3{4, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(actor->getLinearVelocity().x, c.expected, 1e-4f) << int(c.mode);
        Step();
        EXPECT_NEAR(actor->getLinearVelocity().x, c.expected, 1e-4f) << "a force acts for one step only";
        actor->release();
    }
    Actor* kinematic = Body(Geometry::Box(Vec3{0.5f, 0.5f, 0.5f}), Vec3{0, 10, 0});
    kinematic->setKinematic(true);
    kinematic->addForce(Vec3{4, 0, 0}, kForceModeImpulse);
    EXPECT_EQ(kinematic->getLinearVelocity().x, 0.0f);
}

TEST_F(Bodies, DampingOfOneOrMoreSlowsWithoutStopping)
{
    for (float damping : {1.0f, 2.0f, 50.0f})
    {
        Actor* actor = Body(Geometry::Sphere(0.5f), Vec3{0, 10, 0});
        actor->setLinearDamping(damping);
        actor->setLinearVelocity(Vec3{10, 0, 0});
        Step();
        const float v = actor->getLinearVelocity().x;
        EXPECT_NEAR(v, 10 / (1 + kStep * damping), 1e-3f) << damping;
        EXPECT_GT(v, 0.0f) << damping;
        actor->release();
    }
}

TEST_F(Bodies, KinematicTargetsAreReachedAtTheEndOfTheStepWithTheirVelocity)
{
    Actor* actor = Body(Geometry::Box(Vec3{0.5f, 0.5f, 0.5f}), Vec3{0, 0, 0});
    actor->setKinematic(true);
    Pose target = At(1, 0, 0);
    actor->setKinematicTarget(target);
    Pose pending;
    EXPECT_TRUE(actor->getKinematicTarget(pending));
    Step();
    ExpectNear(actor->getGlobalPose().p, Vec3{1, 0, 0}, 1e-5f, "at the target");
    EXPECT_NEAR(actor->getLinearVelocity().x, 1 / kStep, 1e-2f);
    EXPECT_FALSE(actor->getKinematicTarget(pending)) << "the target is spent";
    Step();
    ExpectNear(actor->getGlobalPose().p, Vec3{1, 0, 0}, 1e-5f, "no target, no motion");
    EXPECT_NEAR(actor->getLinearVelocity().x, 0.0f, 1e-4f);
}

TEST_F(Bodies, GravityFollowsTheActorFlag)
{
    Actor* floating = Body(Geometry::Sphere(0.5f), Vec3{0, 10, 0}, false);
    Actor* falling = Body(Geometry::Sphere(0.5f), Vec3{5, 10, 0}, true);
    Step(10);
    EXPECT_EQ(floating->getGlobalPose().p.y, 10.0f);
    EXPECT_LT(falling->getGlobalPose().p.y, 9.9f);
    floating->setActorFlag(kActorDisableGravity, false);
    Step(10);
    EXPECT_LT(floating->getGlobalPose().p.y, 9.9f);
}
