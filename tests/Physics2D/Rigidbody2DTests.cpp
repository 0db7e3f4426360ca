#include <cmath>
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Misc/RootMotionData.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "tests/Common/TransferReader.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Physics2D/Physics2DTestSupport.h"

TEST(Rigidbody2D, AutomaticMassWithOnlySensorsIsOne)
{
    World2D world;
    GameObject& go = world.NewObject("body");
    world.AddBox(go, Vector2f(2, 2), true);
    Rigidbody2D& body = world.AddBody(go);
    body.SetUseAutoMass(true);
    body.ResetMassData();
    EXPECT_FLOAT_EQ(body.GetMass(), 1);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 1);
    // A solid box of density 1 and area 4 gives 4.
    world.AddBox(world.NewObject("child", Vector3f(0, 0, 0), &go), Vector2f(2, 2));
    EXPECT_FLOAT_EQ(body.GetMass(), 4);
}

TEST(Rigidbody2D, MassIsItsOwnAndScalesTheInertia)
{
    World2D world;
    GameObject& go = world.NewObject("body");
    world.AddBox(go, Vector2f(2, 1));
    Rigidbody2D& body = world.AddBody(go);
    body.SetMass(3);
    const float inertia = body.GetBody()->GetInertia();
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3);
    EXPECT_GT(inertia, 0);
    body.SetMass(6);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 6);
    EXPECT_NEAR(body.GetBody()->GetInertia(), 2 * inertia, 1e-5f);
}

TEST(Rigidbody2D, FreezingRotationZeroesInertiaAndAngularVelocity)
{
    World2D world;
    GameObject& go = world.NewObject("body");
    world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    body.GetBody()->SetAngularVelocity(1);
    EXPECT_NEAR(body.GetAngularVelocity(), 57.29578f, 1e-3f) << "degrees per second";
    body.SetConstraints(Rigidbody2D::kFreezeRotation);
    EXPECT_EQ(body.GetBody()->GetInertia(), 0);
    EXPECT_EQ(body.GetBody()->GetAngularVelocity(), 0);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 1);
}

TEST(Rigidbody2D, FrozenPositionAxesHoldTheBodyOnJoints)
{
    World2D world;
    GameObject& go = world.NewObject("body", Vector3f(1, 2, 0));
    world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    body.SetConstraints(Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezePositionY);
    EXPECT_NE(body.GetFreezeJoint(0), nullptr);
    EXPECT_NE(body.GetFreezeJoint(1), nullptr);
    body.GetBody()->SetAngularVelocity(2);
    world.Step(30);
    EXPECT_NEAR(body.GetBody()->GetPosition().x, 1, 1e-3f);
    EXPECT_NEAR(body.GetBody()->GetPosition().y, 2, 1e-2f);
    EXPECT_NE(body.GetBody()->GetAngle(), 0) << "rotation stays free";
}

TEST(Rigidbody2D, VersionOneFixedAngleSetsTheFreezeRotationBit)
{
    World2D world;
    GameObject& go = world.NewObject("body");
    Rigidbody2D& body = world.AddBody(go);
    for (double fixedAngle : {1.0, 0.0})
    {
        NamedValueReader reader(1);
        reader.numbers["m_FixedAngle"] = fixedAngle;
        reader.numbers["m_Constraints"] = 1;
        body.Transfer(reader);
        EXPECT_EQ(body.GetConstraints(), fixedAngle != 0 ? 5 : 1);
    }
}

TEST(Rigidbody2D, SetMassUnderAutomaticMassOnlyWarns)
{
    World2D world;
    GameObject& go = world.NewObject("body");
    world.AddBox(go, Vector2f(2, 2));
    Rigidbody2D& body = world.AddBody(go);
    body.SetUseAutoMass(true);
    body.ResetMassData();
    ASSERT_FLOAT_EQ(body.GetMass(), 4);
    LogCapture log;
    body.SetMass(10);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Mass cannot be set on the rigid-body when it is using auto-mass.");
    EXPECT_FLOAT_EQ(body.GetMass(), 4);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 4);
}

TEST(Rigidbody2D, StepWritesTwistAndKeepsTiltAndDepth)
{
    World2D world;
    GameObject& go = world.NewObject("body", Vector3f(0, 0, 3));
    const Quaternionf tilt(std::sin(0.2617994f), 0, 0, std::cos(0.2617994f)); // 30 degrees about X
    go.GetTransform().SetRotation(tilt);
    world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    body.SetGravityScale(0);
    body.GetBody()->SetAngularVelocity(5);
    world.Step();
    const Vector3f position = go.GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(position.z, 3);
    // Removing the Z twist the body turned by leaves the tilt.
    const float angle = body.GetBody()->GetAngle();
    const Quaternionf untwist(0, 0, std::sin(-angle / 2), std::cos(-angle / 2));
    const Quaternionf rest = untwist * go.GetTransform().GetRotation();
    EXPECT_NEAR(rest.x, tilt.x, 1e-4f);
    EXPECT_NEAR(rest.w, tilt.w, 1e-4f);
    EXPECT_NE(angle, 0);
}

TEST(Rigidbody2D, NonFinitePoseIsResetBeforeItReachesTheTransform)
{
    World2D world;
    GameObject& go = world.NewObject("body", Vector3f(4, 4, 0));
    world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    body.GetBody()->SetLinearVelocity(b2Vec2(std::nanf(""), 0));
    world.Step();
    const Vector3f position = go.GetTransform().GetPosition();
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
    EXPECT_NEAR(position.x, 0, 1e-3f);
}

TEST(Rigidbody2D, RootMotionMovesKinematicBodiesAndSteersDynamicOnes)
{
    World2D world;
    GameObject& go = world.NewObject("body", Vector3f(1, 1, 0));
    world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    body.SetIsKinematic(true);
    const float half = 0.5f * 1.5707964f;
    RootMotionData motion{Vector3f(2, 0, 0), Quaternionf(0, 0, std::sin(half), std::cos(half)), 1, 0};
    MessageData data(100006, reinterpret_cast<intptr_t>(&motion));
    go.SendMessageAny(kMsgOnAnimatorMoveBuiltin, data);
    EXPECT_EQ(motion.applied, 1);
    EXPECT_NEAR(body.GetBody()->GetPosition().x, 3, 1e-5f);
    EXPECT_NEAR(body.GetBody()->GetAngle(), 1.5707964f, 1e-5f);
    // An applied record is left alone.
    go.SendMessageAny(kMsgOnAnimatorMoveBuiltin, data);
    EXPECT_NEAR(body.GetBody()->GetPosition().x, 3, 1e-5f);

    // A dynamic body turns by velocity for one step, then gets its angular velocity back.
    body.SetIsKinematic(false);
    body.GetBody()->SetAngularVelocity(0.5f);
    RootMotionData turn{Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 1, 0};
    MessageData turnData(100006, reinterpret_cast<intptr_t>(&turn));
    go.SendMessageAny(kMsgOnAnimatorMoveBuiltin, turnData);
    EXPECT_NEAR(body.GetBody()->GetAngularVelocity(), -1.5707964f / 0.02f, 1e-2f);
    EXPECT_NEAR(body.GetAngularVelocity(), 0.5f * 57.29578f, 1e-3f) << "the saved velocity while the turn is pending";
    world.Step();
    EXPECT_NEAR(body.GetBody()->GetAngularVelocity(), 0.5f, 1e-3f);
}
