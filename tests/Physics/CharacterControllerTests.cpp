// CharacterController: its defaults, kit size and refused descriptions, its stored form, and its
// moves through the controller test scene over the rigid-body world.
#include <cmath>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "tests/Physics/ControllerSceneFixture.h"
#include "tests/Common/TransferReader.h"

namespace
{
constexpr float kDegrees = 3.14159265f / 180.0f;

// The height of the craft's centre when it rests on a surface at this height.
float RestingY(float surface) { return surface + 1.0f + 0.08f; }
} // namespace

TEST(CharacterControllerSetup, FreshControllerHasTheDefaults)
{
    PhysicsWorld world(PhysicsKit::kSceneRigidBodyWorld);
    CharacterController* fresh = static_cast<CharacterController*>(Object::Produce(CharacterController::kClassID, 0, kMemBaseObject, kRegisterLocking));
    fresh->SetDefaultValues();
    CharacterController& controller = *fresh;
    EXPECT_FLOAT_EQ(controller.GetHeight(), 2);
    EXPECT_FLOAT_EQ(controller.GetRadius(), 0.3f);
    EXPECT_FLOAT_EQ(controller.GetSlopeLimit(), 45);
    EXPECT_FLOAT_EQ(controller.GetStepOffset(), 0.3f);
    EXPECT_FLOAT_EQ(controller.GetSkinWidth(), 0.08f);
    EXPECT_FLOAT_EQ(controller.GetMinMoveDistance(), 0.001f);
    EXPECT_EQ(controller.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_TRUE(controller.GetDetectCollisions());
    EXPECT_EQ(controller.GetVelocity(), Vector3f(0, 0, 0));
    Object::DeleteObject(fresh);

    // Added to a game object it is reset (radius 0.5 without a renderer) and gets its kit controller.
    CharacterController& added = world.Add<CharacterController>(world.NewObject("Craft"));
    EXPECT_FLOAT_EQ(added.GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(added.GetHeight(), 2);
    ASSERT_NE(added.GetKitController(), nullptr);
    EXPECT_EQ(added.GetShape(), added.GetKitController()->getActor()->getShape(0));
    EXPECT_FLOAT_EQ(added.GetKitController()->getSlopeLimit(), std::cos(45 * kDegrees));
    EXPECT_FLOAT_EQ(added.GetKitController()->getContactOffset(), 0.08f);
    EXPECT_FLOAT_EQ(added.GetKitController()->getScaleCoeff(), 0.8f);
}

TEST(CharacterControllerSetup, KitSizeFollowsFieldsAndScale)
{
    struct Case
    {
        float radius, height;
        Vector3f scale;
        float kitRadius, kitHeight;
    } cases[] = {
        {0.3f, 2, Vector3f(2, 3, 1), 0.6f, 4.8f},
        {0.3f, 2, Vector3f(-1, 1, -2), 0.6f, 0.8f},
        {1, 1, Vector3f(1, 1, 1), 1, 0.00001f},
        {0, 0, Vector3f(1, 1, 1), 0.00001f, 0.00001f},
    };
    for (const Case& c : cases)
    {
        float r, h;
        CharacterController::ScaledSize(c.radius, c.height, c.scale, r, h);
        EXPECT_FLOAT_EQ(r, c.kitRadius) << c.radius << " " << c.height;
        EXPECT_FLOAT_EQ(h, c.kitHeight) << c.radius << " " << c.height;
    }

    // A live kit controller takes the size at once when the scale changes.
    PhysicsWorld world(PhysicsKit::kSceneRigidBodyWorld);
    GameObject& craft = world.NewObject("Craft");
    CharacterController& controller = world.Add<CharacterController>(craft);
    controller.SetRadius(0.3f);
    craft.GetTransform().SetLocalScale(Vector3f(2, 3, 1));
    ASSERT_NE(controller.GetKitController(), nullptr);
    EXPECT_FLOAT_EQ(controller.GetKitController()->getRadius(), 0.6f);
    EXPECT_FLOAT_EQ(controller.GetKitController()->getHeight(), 4.8f);
    const AABB bounds = controller.GetBounds();
    EXPECT_FLOAT_EQ(bounds.m_Extent.y, 0.6f + 2.4f);
}

TEST(CharacterControllerSetup, RefusedAndAcceptedDescriptions)
{
    struct Case
    {
        float stepOffset, radius, height, slopeLimit;
        bool created;
        const char* message; // null: nothing logged
        float kitSlope;
    } cases[] = {
        {5, 0.5f, 2, 45, false, "Step Offset must be less or equal to 1 + 0.5 * 2", 0},
        {0, 0.3f, 2, 45, true, nullptr, std::cos(45 * kDegrees)},
        {0.3f, 0.3f, 2, 100, true, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        PhysicsWorld world(PhysicsKit::kSceneRigidBodyWorld);
        GameObject& craft = world.NewObject("Craft", Vector3f(0, 5, 0));
        CharacterController& controller = world.Add<CharacterController>(craft);
        LogCapture log;
        controller.SetStepOffset(c.stepOffset);
        controller.SetSlopeLimit(c.slopeLimit);
        controller.SetRadius(c.radius);
        controller.SetHeight(c.height);
        controller.SetEnabled(false);
        controller.SetEnabled(true);
        EXPECT_EQ(controller.GetKitController() != nullptr, c.created) << c.stepOffset;
        if (c.message != nullptr)
        {
            EXPECT_EQ(CountMessages(log, c.message), 1) << c.stepOffset;
            EXPECT_EQ(CountMessages(log, "Uncaught error"), 0);
            EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0u);
            EXPECT_EQ(craft.GetTransform().GetPosition(), Vector3f(0, 5, 0));
        }
        else
        {
            EXPECT_TRUE(log.Messages().empty()) << c.stepOffset << " " << c.slopeLimit;
            ASSERT_NE(controller.GetKitController(), nullptr);
            EXPECT_NEAR(controller.GetKitController()->getSlopeLimit(), c.kitSlope, 1e-6f);
        }
    }
}

TEST(CharacterControllerSetup, StoredFormCapsOldSlopesAndRefusesTriggers)
{
    PhysicsWorld world(PhysicsKit::kSceneRigidBodyWorld);
    CharacterController& controller = world.Add<CharacterController>(world.NewObject("Craft"));
    struct Case
    {
        int version;
        float slope, loaded;
    } cases[] = {{1, 60, 45}, {1, 30, 30}, {2, 60, 60}};
    for (const Case& c : cases)
    {
        NamedValueReader reader(c.version);
        reader.numbers["m_SlopeLimit"] = c.slope;
        reader.numbers["m_StepOffset"] = 0.25;
        controller.Transfer(reader);
        EXPECT_FLOAT_EQ(controller.GetSlopeLimit(), c.loaded) << c.version << " " << c.slope;
        EXPECT_FLOAT_EQ(controller.GetStepOffset(), 0.25f);
    }

    LogCapture log;
    controller.SetIsTrigger(true);
    EXPECT_FALSE(controller.GetIsTrigger());
    EXPECT_EQ(CountMessages(log, "A Character Controller cannot be a trigger."), 1);
    EXPECT_EQ(controller.GetShape()->getFlags() & PhysicsKit::kShapeTrigger, 0u);

    // A stored trigger flag is refused on load too.
    NamedValueReader stored(2);
    stored.numbers["m_IsTrigger"] = 1;
    controller.Transfer(stored);
    controller.AwakeAfterLoad(0);
    EXPECT_FALSE(controller.GetIsTrigger());
    EXPECT_EQ(CountMessages(log, "A Character Controller cannot be a trigger."), 2);
}

TEST_F(ControllerScene, WallBlocksSidewaysWithTheSideFlag)
{
    PlaceAt(0, 3, PhysicsTestScene::kWallLane, false); // in the air: nothing below within a step
    EXPECT_EQ(controller->Move(Vector3f(6, 0, 0)), uint32_t(CharacterController::kCollidedSides));
    EXPECT_NEAR(Position().x, PhysicsTestScene::kWallFace - 0.3f - 0.08f, 0.01f);
    EXPECT_NEAR(Position().y, 3, 0.001f);
}

TEST_F(ControllerScene, FallingOntoTheFloorSetsTheBelowFlag)
{
    PlaceAt(0, 3, PhysicsTestScene::kWallLane, false);
    EXPECT_EQ(controller->Move(Vector3f(0, -5, 0)), uint32_t(CharacterController::kCollidedBelow));
    EXPECT_NEAR(Position().y, RestingY(PhysicsTestScene::kFloorTop), 0.01f);
    EXPECT_EQ(controller->GetCollisionFlags(), uint32_t(CharacterController::kCollidedBelow));
}

TEST_F(ControllerScene, LandingZeroesOnlyANegativeVerticalSpeed)
{
    TimeManager* time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    time->SetDefaultValues();
    time->ResetTime(true);
    SetManagerInContext(kTimeManager, time);
    ASSERT_GT(time->GetDeltaTime(), 0);
    for (float gravity : {-9.81f, 9.81f})
    {
        world.manager().SetGravity(Vector3f(0, gravity, 0));
        PlaceAt(0, 3, PhysicsTestScene::kWallLane, false);
        // Root motion with full gravity weight: the vertical speed gathers dt * gravity.
        RootMotionData motion{Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0, 0};
        MessageData data(100006, intptr_t(&motion));
        craft->SendMessageAny(kMsgOnAnimatorMoveBuiltin, data);
        EXPECT_EQ(motion.applied, 1);
        EXPECT_FLOAT_EQ(controller->GetVerticalSpeed(), time->GetDeltaTime() * gravity);
        EXPECT_EQ(controller->Move(Vector3f(0, -5, 0)) & CharacterController::kCollidedBelow, uint32_t(CharacterController::kCollidedBelow));
        EXPECT_FLOAT_EQ(controller->GetVerticalSpeed(), gravity < 0 ? 0.0f : time->GetDeltaTime() * gravity);
    }
    SetManagerInContext(kTimeManager, nullptr);
    Object::DeleteObject(time);
}

TEST_F(ControllerScene, AStepBelowTheStepOffsetIsClimbed)
{
    PlaceAt(0, 1.1f, PhysicsTestScene::kStepLane);
    const uint32_t flags = controller->Move(Vector3f(3, 0, 0));
    EXPECT_EQ(flags & CharacterController::kCollidedBelow, uint32_t(CharacterController::kCollidedBelow));
    EXPECT_NEAR(Position().x, 3, 0.001f);
    EXPECT_NEAR(Position().y, RestingY(PhysicsTestScene::kStepTop), 0.01f);
}

TEST_F(ControllerScene, ASlopeSteeperThanTheLimitIsNotClimbed)
{
    struct Case
    {
        float limit;
        bool climbs;
    } cases[] = {{45, false}, {75, true}};
    for (const Case& c : cases)
    {
        controller->SetSlopeLimit(c.limit);
        controller->SetEnabled(false);
        controller->SetEnabled(true);
        PlaceAt(0, 1.1f, PhysicsTestScene::kSlopeLane);
        for (int i = 0; i < 20; ++i)
            controller->Move(Vector3f(0.2f, -0.1f, 0));
        if (c.climbs)
            EXPECT_GT(Position().y, 2.0f) << c.limit;
        else
        {
            EXPECT_NEAR(Position().y, RestingY(PhysicsTestScene::kFloorTop), 0.02f) << c.limit;
            EXPECT_LT(Position().x, 2.0f);
        }
    }
}

TEST_F(ControllerScene, ACeilingSetsTheAboveFlag)
{
    PlaceAt(0, 1.1f, PhysicsTestScene::kCeilingLane);
    EXPECT_EQ(controller->Move(Vector3f(0, 3, 0)) & CharacterController::kCollidedAbove, uint32_t(CharacterController::kCollidedAbove));
    EXPECT_NEAR(Position().y + 1 + 0.08f, PhysicsTestScene::kCeilingBottom, 0.01f);
}

TEST_F(ControllerScene, VelocityIsTheDisplacementOverTheStep)
{
    TimeManager* time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    time->SetDefaultValues();
    time->ResetTime(true);
    SetManagerInContext(kTimeManager, time);
    ASSERT_GT(time->GetInvDeltaTime(), 0);
    PlaceAt(0, 3, PhysicsTestScene::kWallLane, false);
    EXPECT_EQ(controller->Move(Vector3f(1, 0, 0.5f)), 0u);
    const Vector3f velocity = controller->GetVelocity();
    EXPECT_NEAR(velocity.x, 1 * time->GetInvDeltaTime(), 0.01f);
    EXPECT_NEAR(velocity.y, 0, 0.01f);
    EXPECT_NEAR(velocity.z, 0.5f * time->GetInvDeltaTime(), 0.01f);
    SetManagerInContext(kTimeManager, nullptr);
    Object::DeleteObject(time);
}

TEST_F(ControllerScene, MovesBetweenTwoStepsPassNoElapsedTime)
{
    PlaceAt(0, 3, PhysicsTestScene::kWallLane, false);
    world.Step();
    controller->Move(Vector3f(0.1f, 0, 0)); // the first move has nothing to measure from
    EXPECT_FLOAT_EQ(controller->GetKitController()->getLastElapsedTime(), 0);
    world.Step();
    controller->Move(Vector3f(0.1f, 0, 0));
    EXPECT_NEAR(controller->GetKitController()->getLastElapsedTime(), 0.02f, 1e-6f);
    controller->Move(Vector3f(0.1f, 0, 0));
    EXPECT_FLOAT_EQ(controller->GetKitController()->getLastElapsedTime(), 0);
}

TEST_F(ControllerScene, ACollidingChildNeverBlocks)
{
    PlaceAt(-2, 3, PhysicsTestScene::kWallLane, false);
    EXPECT_EQ(controller->Move(Vector3f(2, 0, 0)), 0u);
    EXPECT_NEAR(Position().x, 0, 0.001f);

    // The same box on an unrelated object stops the craft.
    GameObject& post = world.NewObject("Post", Vector3f(1.5f, 3, PhysicsTestScene::kWallLane));
    world.AddBox(post);
    EXPECT_EQ(controller->Move(Vector3f(2, 0, 0)), uint32_t(CharacterController::kCollidedSides));
    EXPECT_LT(Position().x, 1.0f);
}

TEST_F(ControllerScene, APickupTriggerDoesNotBlockAndHearsEnterAndExit)
{
    PlaceAt(0, 1.1f, PhysicsTestScene::kPickupLane);
    PhysicsLog().clear();
    const uint32_t into = controller->Move(Vector3f(3, 0, 0));
    EXPECT_EQ(into & CharacterController::kCollidedSides, 0u);
    EXPECT_NEAR(Position().x, 3, 0.001f);
    EXPECT_TRUE(PhysicsLog().empty());
    world.Step();
    EXPECT_EQ(PhysicsLog(), (std::vector<std::string>{"OnTriggerEnter:Pickup:Glider", "OnTriggerEnter:Glider:Pickup"}));
    PhysicsLog().clear();
    const uint32_t out = controller->Move(Vector3f(4, 0, 0));
    EXPECT_EQ(out & CharacterController::kCollidedSides, 0u);
    EXPECT_NEAR(Position().x, 7, 0.001f);
    world.Step();
    EXPECT_EQ(PhysicsLog(), (std::vector<std::string>{"OnTriggerExit:Pickup:Glider", "OnTriggerExit:Glider:Pickup"}));
}

TEST_F(ControllerScene, ControllersBlockEachOtherUnlessTheirLayersIgnoreEachOther)
{
    GameObject& other = world.NewObject("Other", Vector3f(2, 3, PhysicsTestScene::kWallLane));
    world.Add<CharacterController>(other).SetRadius(0.3f);
    other.SetLayer(8);
    PlaceAt(-1, 3, PhysicsTestScene::kWallLane, false);
    // The other's proxy (0.8 of its radius) stops the capsule grown by its skin.
    EXPECT_EQ(controller->Move(Vector3f(3, 0, 0)), uint32_t(CharacterController::kCollidedSides));
    EXPECT_NEAR(Position().x, 2 - 0.24f - 0.38f, 0.01f);

    world.manager().IgnoreCollision(0, 8, true);
    PlaceAt(-1, 3, PhysicsTestScene::kWallLane, false);
    EXPECT_EQ(controller->Move(Vector3f(3, 0, 0)), 0u);
    EXPECT_NEAR(Position().x, 2, 0.001f);
}

TEST(CharacterControllerSetup, NonFiniteSizesNeverReachTheKit)
{
    const float bad[] = {std::nanf(""), INFINITY, -1};
    for (float value : bad)
    {
        PhysicsWorld world(PhysicsKit::kSceneRigidBodyWorld);
        GameObject& craft = world.NewObject("Craft", Vector3f(0, 5, 0));
        CharacterController& controller = world.Add<CharacterController>(craft);
        ASSERT_NE(controller.GetKitController(), nullptr);
        const float radius = controller.GetKitController()->getRadius();
        controller.SetRadius(value);
        EXPECT_FLOAT_EQ(controller.GetKitController()->getRadius(), value < 0 ? 0.00001f : radius) << value;
        controller.Move(Vector3f(1, 0, 0));
        EXPECT_TRUE(std::isfinite(craft.GetTransform().GetPosition().x)) << value;

        // A stored size that is not finite is refused at creation.
        if (!std::isfinite(value))
        {
            LogCapture log;
            controller.SetEnabled(false);
            controller.SetEnabled(true);
            EXPECT_EQ(controller.GetKitController(), nullptr) << value;
            EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0u);
        }
    }
}
