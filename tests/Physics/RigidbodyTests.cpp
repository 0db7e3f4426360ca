// Rigid bodies: settings and their kit values, forces and velocities, constraints, transform
// moves and kinematic targets, the fixed step's write-back, interpolation and root motion.
#include <cmath>
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Misc/RootMotionData.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Physics/PhysicsPairFilter.h"
#include "tests/Physics/PhysicsTestSupport.h"
#include "tests/Common/TransferReader.h"

namespace
{
constexpr float kStep = 0.02f;

void ExpectVector(const Vector3f& actual, const Vector3f& expected, float tolerance, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class Rigidbodies : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneRigidBodyWorld};

    // A unit box with a rigid body, high above everything.
    Rigidbody& Body(const char* name, const Vector3f& position = Vector3f(0, 10, 0))
    {
        GameObject& go = world.NewObject(name, position);
        world.AddBox(go);
        return world.Add<Rigidbody>(go);
    }
    // A static floor whose top is at y = 0.
    void Floor() { world.AddBox(world.NewObject("floor", Vector3f(0, -0.5f, 0)), Vector3f(40, 1, 40)); }
    Vector3f KitPosition(const Rigidbody& body) const { return FromKit(body.GetActor()->getGlobalPose().p); }
};

// The time manager on a fixed frame rate, driving the player loop's physics steps per frame.
class FrameClock
{
public:
    explicit FrameClock(int framesPerSecond)
    {
        m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Time->SetDefaultValues();
        m_Time->AwakeAfterLoad(0);
        m_Time->ResetTime(true);
        m_Time->SetCaptureFrameRate(framesPerSecond);
        SetManagerInContext(kTimeManager, m_Time);
    }
    ~FrameClock()
    {
        SetManagerInContext(kTimeManager, nullptr);
        Object::DeleteObject(m_Time);
    }
    // One frame's time and fixed steps; before each step, beforeStep runs. The number of steps.
    template<class BeforeStep>
    int Frame(PhysicsManager& manager, BeforeStep beforeStep, bool interpolate = true)
    {
        m_Time->Update();
        int steps = 0;
        while (m_Time->StepFixedFrame())
        {
            if (steps++ == 0)
                manager.CopyPosesBeforeFirstFixedStep();
            beforeStep();
            manager.FixedUpdate();
        }
        if (interpolate)
            manager.InterpolateRigidbodies();
        return steps;
    }
    // How far the frame's time is past the last fixed step, and that as a fraction of a step.
    float Past() const { return float(m_Time->GetCurTime() - m_Time->GetFixedTime()); }
    float Fraction() const { return std::clamp(Past() / m_Time->GetFixedDeltaTime(), 0.0f, 1.0f); }

private:
    TimeManager* m_Time;
};
} // namespace

TEST_F(Rigidbodies, SettingsReachTheKitWithTheirLimits)
{
    Rigidbody& body = Body("body");
    PhysicsKit::Actor& actor = *body.GetActor();
    EXPECT_TRUE(body.IsInScene());
    EXPECT_EQ(actor.userData, &body);

    body.SetMass(0);
    EXPECT_FLOAT_EQ(body.GetStoredMass(), 1e-7f);
    body.SetMass(2e9f);
    EXPECT_FLOAT_EQ(body.GetStoredMass(), 1e9f);
    EXPECT_FLOAT_EQ(body.GetMass(), 1e9f) << "the kit's mass";
    body.SetMass(2);

    body.SetConstraints(Rigidbody::kFreezePositionY);
    body.SetVelocity(Vector3f(1, 2, 3));
    ExpectVector(FromKit(actor.getLinearVelocity()), Vector3f(1, 0, 3), 0);
    body.SetConstraints(Rigidbody::kFreezeRotationZ);
    body.SetAngularVelocity(Vector3f(1, 2, 3));
    ExpectVector(FromKit(actor.getAngularVelocity()), Vector3f(1, 2, 0), 0);
    body.SetConstraints(0);

    body.SetUseGravity(false);
    EXPECT_NE(actor.getActorFlags() & PhysicsKit::kActorDisableGravity, 0u);
    body.SetIsKinematic(true);
    EXPECT_TRUE(actor.isKinematic());
    body.SetIsKinematic(false);
    EXPECT_FALSE(actor.isKinematic());
    body.SetDrag(3);
    EXPECT_EQ(actor.getLinearDamping(), 3.0f);
    EXPECT_EQ(actor.getSleepThreshold(), world.manager().GetSleepThreshold());
    uint32_t position = 0, velocity = 0;
    actor.getSolverIterationCounts(position, velocity);
    EXPECT_EQ(position, uint32_t(world.manager().GetSolverIterationCount()));
}

TEST_F(Rigidbodies, StoredFormsAndTheFirstVersionsFreezeFlag)
{
    Rigidbody& body = Body("body");
    for (bool freeze : {true, false})
    {
        NamedValueReader old(1);
        old.numbers["m_FreezeRotation"] = freeze ? 1 : 0;
        old.numbers["m_Constraints"] = 6; // not read from the first version
        body.Transfer(old);
        EXPECT_EQ(body.GetConstraints(), freeze ? 112 : 0);
    }
    NamedValueReader current(2);
    current.numbers["m_Constraints"] = 10;
    current.numbers["m_FreezeRotation"] = 1;
    current.numbers["m_Mass"] = 0;
    body.Transfer(current);
    EXPECT_EQ(body.GetConstraints(), 10);
    body.CheckConsistency();
    EXPECT_FLOAT_EQ(body.GetStoredMass(), 1e-7f) << "a stored mass of 0 is raised";
}

// First-version data as the type-tree reader meets it in a file: a bool "m_FreezeRotation",
// aligned to 4, where the current form stores the int "m_Constraints".
TEST_F(Rigidbodies, FirstVersionFilesLoadTheirFreezeFlagAsConstraints)
{
    for (bool freeze : {true, false})
    {
        Rigidbody& written = Body("written");
        written.SetConstraints(freeze ? 1 : 0); // the int's first byte is the stored bool
        written.SetCollisionDetectionMode(Rigidbody::kContinuousDynamic);
        const TransferInstructionFlags flags = kTransferSkipHierarchyReferences;
        TypeTree tree;
        GenerateTypeTree(written, tree, flags);
        tree.GetNode(tree.Root()).m_Version = 1;
        bool renamed = false;
        for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
            if (std::string(it.Name()) == "m_Constraints")
            {
                tree.SetName(it, "m_FreezeRotation");
                tree.SetType(it, "bool");
                tree.GetNode(it).m_ByteSize = 1;
                tree.GetNode(it).m_MetaFlag = kTransferMetaAlignBytes;
                renamed = true;
            }
        ASSERT_TRUE(renamed);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(written, bytes, flags);

        Rigidbody& read = Body("read");
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(flags, read.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        TransferObject(read, reader);
        reader.EndReading();
        ASSERT_FALSE(reader.IsOutOfBounds());
        EXPECT_EQ(read.GetConstraints(), freeze ? 112 : 0);
        EXPECT_EQ(read.GetCollisionDetectionMode(), Rigidbody::kContinuousDynamic) << "the fields after the flag keep their places";
    }
}

TEST_F(Rigidbodies, ForcesApplyOnlyToFreeBodiesInTheScene)
{
    Rigidbody& body = Body("body");
    body.SetUseGravity(false);
    body.SetMass(2);
    const Vector3f push(3, 0, 0);

    // Velocity change on mass 2: an impulse of twice the vector, which changes the velocity by it.
    body.AddForce(push, Rigidbody::kVelocityChange);
    ExpectVector(body.GetVelocity() * body.GetMass(), push * 2.0f, 1e-5f, "the impulse");
    body.AddForce(push, Rigidbody::kImpulse);
    ExpectVector(body.GetVelocity(), Vector3f(4.5f, 0, 0), 1e-5f);
    body.SetVelocity(Vector3f(0, 0, 0));
    body.AddForce(push, Rigidbody::kAcceleration);
    world.Step();
    ExpectVector(body.GetVelocity(), push * kStep, 1e-5f, "an acceleration over one step");

    body.SetVelocity(Vector3f(0, 0, 0));
    body.AddForce(Vector3f(0, 0, 0), Rigidbody::kImpulse);
    body.SetIsKinematic(true);
    body.AddForce(push, Rigidbody::kImpulse);
    body.SetIsKinematic(false);
    EXPECT_EQ(body.GetVelocity().x, 0.0f) << "a zero vector and a kinematic body take nothing";
    body.GetGameObject().Deactivate(0);
    EXPECT_FALSE(body.IsInScene());
    body.AddForce(push, Rigidbody::kImpulse);
    body.GetGameObject().Activate();
    EXPECT_EQ(body.GetVelocity().x, 0.0f) << "nor does a body outside the scene";
}

TEST_F(Rigidbodies, DragTwoSlowsABodyWithoutStoppingIt)
{
    Rigidbody& body = Body("body");
    body.SetUseGravity(false);
    body.SetDrag(2);
    body.SetVelocity(Vector3f(10, 0, 0));
    world.Step();
    EXPECT_NEAR(body.GetVelocity().x, 10.0f / (1 + 2 * kStep), 1e-3f);
    EXPECT_GT(body.GetVelocity().x, 9.0f);
}

TEST_F(Rigidbodies, MassAndInertiaFollowTheShapesOrTheAutomaticDefaults)
{
    // Colliders that are all triggers: mass m_Mass, inertia (1, 1, 1), centre at the origin.
    GameObject& ghost = world.NewObject("ghost", Vector3f(0, 10, 0));
    world.AddBox(ghost, Vector3f(2, 2, 2), true);
    Rigidbody& body = world.Add<Rigidbody>(ghost);
    body.SetMass(3);
    ExpectVector(FromKit(body.GetActor()->getMassSpaceInertiaTensor()), Vector3f(1, 1, 1), 0, "trigger-only inertia");
    ExpectVector(FromKit(body.GetActor()->getCMassLocalPose().p), Vector3f(0, 0, 0), 0, "trigger-only centre");
    EXPECT_EQ(body.GetMass(), 3.0f);

    // A solid box of size 2 off the body's origin: the box's tensor at its centre.
    GameObject& child = world.NewObject("child", Vector3f(1, 10, 0));
    child.GetTransform().SetParent(&ghost.GetTransform());
    world.AddBox(child, Vector3f(2, 2, 2));
    body.SetMass(3);
    ExpectVector(FromKit(body.GetActor()->getCMassLocalPose().p), Vector3f(1, 0, 0), 1e-5f, "the centre of the solid box");
    const float moment = 3.0f * (1 + 1) / 3;
    ExpectVector(FromKit(body.GetActor()->getMassSpaceInertiaTensor()), Vector3f(moment, moment, moment), 1e-4f);

    // Explicit values switch the automatic ones off; a tensor at or below 2^-23 is refused.
    LogCapture log;
    body.SetInertiaTensor(Vector3f(1, 0, 1));
    EXPECT_EQ(CountMessages(log, "Inertia tensor must be larger then zero in all coordinates."), 1);
    EXPECT_FALSE(body.HasAutomaticInertia());
    ExpectVector(FromKit(body.GetActor()->getMassSpaceInertiaTensor()), Vector3f(moment, moment, moment), 1e-4f, "kept");
    body.SetInertiaTensor(Vector3f(5, 6, 7));
    body.SetCenterOfMass(Vector3f(0, 1, 0));
    body.SetMass(4);
    ExpectVector(FromKit(body.GetActor()->getMassSpaceInertiaTensor()), Vector3f(5, 6, 7), 0, "an explicit tensor stays");
    ExpectVector(FromKit(body.GetActor()->getCMassLocalPose().p), Vector3f(0, 1, 0), 0, "an explicit centre stays");
}

TEST_F(Rigidbodies, RotationsMustBeUnitQuaternions)
{
    Rigidbody& body = Body("body");
    LogCapture log;
    const float s = 1.005f * 0.70710677f, t = 1.02f * 0.70710677f;
    body.SetRotation(Quaternionf(0, s, 0, s));
    EXPECT_EQ(CountMessages(log, "Rotation quaternions must be unit length."), 0);
    EXPECT_NEAR(body.GetRotation().y, s, 1e-6f);
    body.SetRotation(Quaternionf(0, t, 0, t));
    body.MoveRotation(Quaternionf(0, NAN, 0, 1));
    EXPECT_EQ(CountMessages(log, "Rotation quaternions must be unit length."), 2);
    EXPECT_NEAR(body.GetRotation().y, s, 1e-6f) << "nothing changed";
}

TEST_F(Rigidbodies, ConstraintsWakeOnlyWhenABitIsCleared)
{
    Floor();
    Rigidbody& body = Body("body", Vector3f(0, 0.6f, 0));
    for (int i = 0; i < 200 && !body.IsSleeping(); ++i)
        world.Step();
    ASSERT_TRUE(body.IsSleeping());
    struct Case
    {
        int32_t constraints;
        bool wakes;
    };
    // Starting from 0: adding bits and setting the same value again keep it asleep.
    const Case cases[] = {{0, false}, {Rigidbody::kFreezePositionX, false}, {Rigidbody::kFreezePositionX | Rigidbody::kFreezeRotation, false},
                          {Rigidbody::kFreezePositionX | Rigidbody::kFreezeRotation, false}, {Rigidbody::kFreezeRotation, true}};
    for (const Case& c : cases)
    {
        body.SetConstraints(c.constraints);
        EXPECT_EQ(!body.IsSleeping(), c.wakes) << c.constraints;
    }
}

TEST_F(Rigidbodies, FrozenAxesHoldUnderASidewaysForce)
{
    Floor();
    Rigidbody& body = Body("body", Vector3f(0, 0.5f, 0));
    body.SetConstraints(Rigidbody::kFreezePositionX | Rigidbody::kFreezeRotation);
    for (int i = 0; i < 50; ++i)
    {
        body.AddForce(Vector3f(40, 0, 40), Rigidbody::kForce);
        world.Step();
    }
    const Transform& transform = body.GetGameObject().GetTransform();
    EXPECT_NEAR(transform.GetPosition().x, 0.0f, 1e-4f) << "x is frozen";
    EXPECT_GT(transform.GetPosition().z, 1.0f) << "z is free";
    EXPECT_NEAR(Magnitude(body.GetAngularVelocity()), 0.0f, 1e-4f);
    const Quaternionf q = transform.GetRotation();
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-4f) << "no rotation";
}

TEST_F(Rigidbodies, TheStepWritesPosesBackUnlessTheTransformMovedAKinematicBody)
{
    Rigidbody& falling = Body("falling");
    world.Step(5);
    EXPECT_LT(falling.GetGameObject().GetTransform().GetPosition().y, 10.0f) << "a free body's pose is written back";
    ExpectVector(falling.GetGameObject().GetTransform().GetPosition(), KitPosition(falling), 1e-6f);

    Rigidbody& mover = Body("mover", Vector3f(5, 0, 0));
    mover.SetIsKinematic(true);
    Transform& transform = mover.GetGameObject().GetTransform();
    transform.SetPosition(Vector3f(5, 1, 0));
    EXPECT_TRUE(mover.IsPoseFromTransformPending());
    PhysicsKit::Pose target;
    ASSERT_TRUE(mover.GetActor()->getKinematicTarget(target));
    EXPECT_EQ(target.p.y, 1.0f);
    transform.SetPosition(Vector3f(5, 2, 0));
    world.Step();
    ExpectVector(transform.GetPosition(), Vector3f(5, 2, 0), 0, "the transform is not overwritten");
    ExpectVector(KitPosition(mover), Vector3f(5, 2, 0), 1e-6f);

    mover.SetPosition(Vector3f(5, 3, 0));
    EXPECT_FALSE(mover.IsPoseFromTransformPending());
    world.Step();
    ExpectVector(transform.GetPosition(), Vector3f(5, 3, 0), 1e-6f, "a pose set on the body is written back");
}

TEST_F(Rigidbodies, InterpolationBlendsThePreviousAndCurrentKitPoses)
{
    FrameClock clock(30); // frames of 1/30 s over steps of 1/50 s
    Rigidbody& body = Body("body");
    body.SetInterpolation(Rigidbody::kInterpolate);
    Vector3f previous;
    for (int frame = 0; frame < 6; ++frame)
    {
        const int steps = clock.Frame(world.manager(), [&] { previous = KitPosition(body); });
        if (steps == 0 || frame == 0)
            continue;
        const float f = clock.Fraction();
        const Vector3f expected = KitPosition(body) * f + previous * (1 - f);
        ExpectVector(body.GetGameObject().GetTransform().GetPosition(), expected, 1e-5f, "f x current + (1 - f) x previous");
        EXPECT_GT(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}

TEST_F(Rigidbodies, ExtrapolationMovesOnByTheVelocity)
{
    FrameClock clock(30);
    Rigidbody& body = Body("body");
    body.SetUseGravity(false);
    body.SetInterpolation(Rigidbody::kExtrapolate);
    body.SetVelocity(Vector3f(3, 0, 0));
    for (int frame = 0; frame < 4; ++frame)
    {
        clock.Frame(world.manager(), [] {});
        if (frame == 0)
            continue;
        ExpectVector(body.GetGameObject().GetTransform().GetPosition(), KitPosition(body) + body.GetVelocity() * clock.Past(), 1e-5f);
    }
}

TEST_F(Rigidbodies, InterpolationSwitchedOnAfterTheStepsWaitsForTheNextFrame)
{
    FrameClock clock(30);
    Rigidbody& body = Body("body");
    clock.Frame(world.manager(), [] {});
    while (clock.Frame(world.manager(), [] {}, false) == 0 || clock.Fraction() == 0)
        ;
    body.SetInterpolation(Rigidbody::kInterpolate);
    ASSERT_NE(body.GetInterpolationInfo(), nullptr);
    EXPECT_TRUE(body.GetInterpolationInfo()->skip);
    world.manager().InterpolateRigidbodies();
    ExpectVector(body.GetGameObject().GetTransform().GetPosition(), KitPosition(body), 0, "not interpolated in this frame");
    while (clock.Frame(world.manager(), [] {}) == 0 || clock.Fraction() == 0)
        ;
    EXPECT_GT(body.GetGameObject().GetTransform().GetPosition().y, KitPosition(body).y) << "interpolated behind the falling kit pose";
}

TEST_F(Rigidbodies, TheFirstStepOfAFrameStartsFromTheKitPose)
{
    FrameClock clock(30);
    Rigidbody& body = Body("body");
    body.SetInterpolation(Rigidbody::kInterpolate);
    for (int frame = 0; frame < 3; ++frame)
        clock.Frame(world.manager(), [] {});
    world.manager().CopyPosesBeforeFirstFixedStep();
    ExpectVector(body.GetGameObject().GetTransform().GetPosition(), KitPosition(body), 0);
}

TEST_F(Rigidbodies, RootMotionDrivesVelocitiesOrKinematicMoves)
{
    FrameClock clock(50);
    clock.Frame(world.manager(), [] {});
    clock.Frame(world.manager(), [] {});
    const float inverseDelta = GetTimeManagerPtr()->GetInvDeltaTime();
    struct Case
    {
        float weight;
        float fallingSpeed;
        float expectedY;
    };
    // Weight 1 keeps the body's vertical speed; 0 takes the animation's (none here) and adds -gravity.
    const Case cases[] = {{1, -3, -3}, {0, -3, 0}};
    for (const Case& c : cases)
    {
        Rigidbody& body = Body("walker", Vector3f(c.weight * 5, 10, 0));
        body.SetVelocity(Vector3f(0, c.fallingSpeed, 0));
        RootMotionData motion{Vector3f(0.1f, 0, 0), Quaternionf(0, 0, 0, 1), c.weight, 0};
        MessageData data(100006, intptr_t(&motion));
        body.GetGameObject().SendMessageAny(kMsgOnAnimatorMoveBuiltin, data);
        EXPECT_EQ(motion.applied, 1);
        ExpectVector(body.GetVelocity(), Vector3f(0.1f * inverseDelta, c.expectedY, 0), 1e-4f);
        body.SetUseGravity(true);
        world.Step();
        // Gravity and the force against it cancel for weight 0.
        EXPECT_NEAR(body.GetVelocity().y, c.weight == 0 ? 0.0f : c.fallingSpeed - 9.81f * kStep, 1e-3f) << c.weight;
    }
    Rigidbody& kinematic = Body("puppet", Vector3f(1, 1, 1));
    kinematic.SetIsKinematic(true);
    RootMotionData motion{Vector3f(0, 0, 2), Quaternionf(0, 0, 0, 1), 1, 0};
    MessageData data(100006, intptr_t(&motion));
    kinematic.GetGameObject().SendMessageAny(kMsgOnAnimatorMoveBuiltin, data);
    PhysicsKit::Pose target;
    ASSERT_TRUE(kinematic.GetActor()->getKinematicTarget(target));
    ExpectVector(FromKit(target.p), Vector3f(1, 1, 3), 1e-6f);
    motion.applied = 1;
    kinematic.GetGameObject().SendMessageAny(kMsgOnAnimatorMoveBuiltin, data);
    ExpectVector(kinematic.GetPosition(), Vector3f(1, 1, 3), 1e-6f, "an applied record is left alone");
}

TEST_F(Rigidbodies, CollidersSettleOnTheNearestActiveBodyAndLeaveWithIt)
{
    GameObject& parent = world.NewObject("parent", Vector3f(0, 10, 0));
    GameObject& child = world.NewObject("child", Vector3f(0, 11, 0));
    child.GetTransform().SetParent(&parent.GetTransform());
    BoxCollider& box = world.AddBox(child);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr) << "a static actor of its own";
    Rigidbody& body = world.Add<Rigidbody>(parent);
    EXPECT_EQ(box.GetAttachedRigidbody(), &body) << "adding the body takes the child's collider onto its actor";
    const PhysicsKit::Pose local = box.GetShape()->getLocalPose();
    EXPECT_NEAR(local.p.y, 1.0f, 1e-6f);
    world.Step(5);
    ExpectVector(child.GetTransform().GetPosition() - parent.GetTransform().GetPosition(), Vector3f(0, 1, 0), 1e-5f, "the child moves with it");

    parent.Deactivate(0);
    EXPECT_EQ(box.GetShape(), nullptr);
    parent.Activate();
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    world.Destroy(body.GetGameObject().GetTransform().GetChild(0).GetGameObject()); // the child
    EXPECT_EQ(body.GetActor()->getNbShapes(), 0u);
}

TEST_F(Rigidbodies, ADestroyedBodyHandsItsCollidersBackToStaticActors)
{
    GameObject& go = world.NewObject("crate", Vector3f(0, 10, 0));
    BoxCollider& box = world.AddBox(go);
    Rigidbody& body = world.Add<Rigidbody>(go);
    ASSERT_EQ(box.GetAttachedRigidbody(), &body);
    DestroyObjectHighLevel(&body);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    EXPECT_FALSE(box.GetShape()->getActor()->isDynamic());
}

TEST_F(Rigidbodies, CollisionSettingsRebuildTheCollidersOnlyWhenTheyChange)
{
    GameObject& go = world.NewObject("body", Vector3f(0, 10, 0));
    BoxCollider& box = world.AddBox(go);
    Rigidbody& body = world.Add<Rigidbody>(go);
    PhysicsKit::Shape* first = box.GetShape();
    ASSERT_NE(first, nullptr);
    body.SetCollisionDetectionMode(Rigidbody::kDiscrete);
    body.SetDetectCollisions(true);
    EXPECT_EQ(box.GetShape(), first) << "unchanged values rebuild nothing";

    body.SetCollisionDetectionMode(Rigidbody::kContinuousDynamic);
    ASSERT_NE(box.GetShape(), first) << "a new mode rebuilds the shape";
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2 & (kFilterContinuous | kFilterContinuousDynamic),
              uint32_t(kFilterContinuous | kFilterContinuousDynamic));
    EXPECT_NE(body.GetActor()->getRigidBodyFlags() & PhysicsKit::kRigidBodyEnableCCD, 0u);

    // The report request of the actor's shapes follows the game object's message interest.
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0 & ~0xFFu, 0u);
    go.QueryComponent<PhysicsProbe>()->interest = kSupportsOnCollisionStay;
    go.UpdateSupportedMessages();
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0 & ~0xFFu, 0x21C00u);
}

TEST_F(Rigidbodies, NestedBodiesAreWrittenBackShallowestFirst)
{
    // Both fall alike; written child first, the parent's write would carry the child off its pose.
    // The child's body is made first, so only the depth puts the parent ahead of it.
    GameObject& parentObject = world.NewObject("parent", Vector3f(0, 10, 0));
    GameObject& childObject = world.NewObject("child", Vector3f(3, 12, 0));
    childObject.GetTransform().SetParent(&parentObject.GetTransform());
    world.AddBox(childObject);
    Rigidbody& child = world.Add<Rigidbody>(childObject);
    world.AddBox(parentObject);
    Rigidbody& parent = world.Add<Rigidbody>(parentObject);
    world.Step(10);
    ExpectVector(child.GetGameObject().GetTransform().GetPosition(), KitPosition(child), 1e-5f, "the child at its own kit pose");
    ExpectVector(parent.GetGameObject().GetTransform().GetPosition(), KitPosition(parent), 1e-5f);
    EXPECT_LT(KitPosition(child).y, 12.0f);

    // Depth 63 and deeper share the last list, with the message at each placement (adding a
    // component awakes it twice).
    LogCapture log;
    GameObject* above = &world.NewObject("level 0", Vector3f(20, 10, 0));
    for (int level = 1; level < 65; ++level)
    {
        GameObject& next = world.NewObject("level", Vector3f(20, 10, 0));
        next.GetTransform().SetParent(&above->GetTransform());
        above = &next;
    }
    world.AddBox(*above);
    Rigidbody& deep = world.Add<Rigidbody>(*above);
    EXPECT_GE(CountMessages(log, "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"), 1);
    world.Step(3);
    ExpectVector(above->GetTransform().GetPosition(), KitPosition(deep), 1e-5f, "the deep body is written back");
    EXPECT_LT(KitPosition(deep).y, 10.0f);
}
