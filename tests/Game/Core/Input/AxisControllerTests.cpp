// The axis controllers: the pitch of AxisTransformController per frame from a joystick's value or,
// away from a touch platform, from the engine's pitch axis, kept within 60 degrees of level; the
// rigidbody mover on the physics scene: in the air only its own gravity acts whatever the sticks
// say, on the ground it steers by a bounded velocity change, turns and jumps to √(2 h g); resting
// on its ground collider grounds it through the engine's own contact messages.
#include <cmath>
#include <map>
#include <string>
#include <gtest/gtest.h>
#include "Game/Core/Input/AxisRigidbodyController.h"
#include "Game/Core/Input/AxisTransformController.h"
#include "Runtime/Mono/ScriptBindings/InputScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Core/Input/TouchScene.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    std::map<std::string, float> s_ControllerAxes;
    bool s_JumpHeld = false;
    float ControllerAxis(ManagedString* name) { return s_ControllerAxes[ManagedTestText::Utf8(name)]; }
    ManagedBool ControllerButton(ManagedString* name) { return ManagedTestText::Utf8(name) == kAxisJumpButton && s_JumpHeld ? 1 : 0; }

    class AxisControllerTest : public TouchSceneTest
    {
    protected:
        void SetUp() override
        {
            TouchSceneTest::SetUp();
            s_ControllerAxes.clear();
            s_JumpHeld = false;
            RegisterInternalCallDouble<InternalCalls::Input_GetAxis>(&ControllerAxis);
            RegisterInternalCallDouble<InternalCalls::Input_GetButton>(&ControllerButton);
            PhysicsManager::CleanupPhysics();
            PhysicsManager::InitializePhysics();
            m_Physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kPhysicsManager, m_Physics);
        }
        void TearDown() override
        {
            TouchSceneTest::TearDown();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Physics);
            PhysicsManager::CleanupPhysics();
            RegisterInternalCallDouble<InternalCalls::Input_GetAxis>(&InputScriptBindings::GetAxis);
            RegisterInternalCallDouble<InternalCalls::Input_GetButton>(&InputScriptBindings::GetButton);
        }
        // A joystick whose value the test sets: switched off, so no update puts it back at rest.
        TouchJoystick_Instance* HeldJoystick(float x, float y)
        {
            TouchJoystick_Instance* joystick = NewJoystick(Vector3{0.0f, 0.0f, 0.0f}, Rect{0.0f, 0.0f, 10.0f, 10.0f});
            Behaviour_set_enabled(joystick, 0, nullptr);
            joystick->stickValue = Vector2{x, y};
            return joystick;
        }
        static Transform_Instance* TransformOf(Component_Instance* component)
        {
            return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr));
        }
        AxisTransformController_Instance* NewPitcher(float start, TouchJoystick_Instance* joystick)
        {
            GameObject_Instance* object = NewObject("Cube", Vector3{0.0f, 0.0f, 0.0f});
            auto* pitcher = static_cast<AxisTransformController_Instance*>(
                GameObject_AddComponent(object, TypeFromHandle(&AxisTransformController_Class), nullptr));
            pitcher->joystick = joystick;
            pitcher->angle = start;
            Transform_set_localEulerAngles(TransformOf(pitcher), Vector3{start, 30.0f, 0.0f}, nullptr);
            return pitcher;
        }
        static float Pitch(AxisTransformController_Instance* pitcher) { return Transform_get_localEulerAngles(TransformOf(pitcher), nullptr).x; }

        PhysicsManager* m_Physics = nullptr;
    };

    // Angles compare on the circle: 359.99 and 0 are 0.01 apart.
    float AngleGap(float a, float b)
    {
        const float gap = std::fmod(std::fabs(a - b), 360.0f);
        return gap > 180.0f ? 360.0f - gap : gap;
    }
}

TEST_F(AxisControllerTest, PitchStepsByTheSpeedAndStaysWithinSixtyDegreesOfLevel)
{
    struct Case
    {
        float start;
        float deflection;  // the joystick's vertical value
        std::vector<float> frames;  // the pitch after each frame
    };
    const Case cases[] = {
        {58.0f, -1.0f, {60.0f, 60.0f}},            // upward: stops at the limit
        {30.0f, -1.0f, {35.0f, 40.0f}},
        {2.0f, 1.0f, {357.0f, 352.0f}},            // downward through level: wraps
        {302.0f, 1.0f, {300.0f, 300.0f}},          // downward in the upper band: stops at 300
        {357.0f, -1.0f, {2.0f, 7.0f}},             // upward through level: wraps back
        {58.0f, -0.5f, {60.0f}},
        {45.0f, 0.0f, {45.0f, 45.0f}},
    };
    for (const Case& c : cases)
    {
        AxisTransformController_Instance* pitcher = NewPitcher(c.start, HeldJoystick(0.0f, c.deflection));
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            RunFrame();
            EXPECT_LT(AngleGap(Pitch(pitcher), c.frames[i]), 1e-3f) << "from " << c.start << " at " << c.deflection << ", frame " << i + 1;
            EXPECT_LT(AngleGap(Transform_get_localEulerAngles(TransformOf(pitcher), nullptr).y, 30.0f), 1e-3f) << "the yaw is kept";
        }
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AxisControllerTest, AwayFromATouchPlatformThePitchFollowsTheEngineAxis)
{
    SetPlatform(7);
    AxisTransformController_Instance* pitcher = NewPitcher(10.0f, nullptr);
    s_ControllerAxes[kAxisPitchInput] = 1.0f;
    pitcher->speed = 4.0f;
    RunFrame();
    RunFrame();
    EXPECT_LT(AngleGap(Pitch(pitcher), 2.0f), 1e-3f);
    s_ControllerAxes[kAxisPitchInput] = -0.5f;
    RunFrame();
    EXPECT_LT(AngleGap(Pitch(pitcher), 4.0f), 1e-3f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AxisControllerTest, RigidbodyMoverFallsByItsOwnGravityAndSteersAndJumpsOnTheGround)
{
    GameObject_Instance* ground = NewObject("Ground", Vector3{0.0f, -50.0f, 0.0f});
    auto* groundBox = static_cast<Collider_Instance*>(GameObject_AddComponent(ground, TypeFromHandle(&BoxCollider_Class), nullptr));
    GameObject_Instance* rock = NewObject("Rock", Vector3{50.0f, -50.0f, 0.0f});
    auto* rockBox = static_cast<Collider_Instance*>(GameObject_AddComponent(rock, TypeFromHandle(&BoxCollider_Class), nullptr));
    GameObject_Instance* mover = NewObject("Mover", Vector3{0.0f, 10.0f, 0.0f});
    GameObject_AddComponent(mover, TypeFromHandle(&BoxCollider_Class), nullptr);
    auto* controller = static_cast<AxisRigidbodyController_Instance*>(
        GameObject_AddComponent(mover, TypeFromHandle(&AxisRigidbodyController_Class), nullptr));
    ASSERT_NE(controller, nullptr);
    auto* body = static_cast<Rigidbody_Instance*>(GameObject_GetComponent(mover, TypeFromHandle(&Rigidbody_Class), nullptr));
    ASSERT_NE(body, nullptr) << "the mover brings its body";
    controller->moveJoystick = HeldJoystick(1.0f, 0.5f);
    controller->turnJoystick = HeldJoystick(1.0f, 0.0f);
    controller->groundCollider = groundBox;
    s_JumpHeld = true;
    RunFrame(0.0);  // Start
    ASSERT_FLOAT_EQ(controller->gravityForce.y, -10.0f);

    // In the air: the sticks and the held jump do nothing; only the mover's gravity, not the engine's.
    const float step = 0.02f;
    for (int i = 0; i < 5; ++i)
    {
        AxisRigidbodyController_FixedUpdate(controller, nullptr);
        m_Physics->FixedUpdate();
    }
    Vector3 velocity = Rigidbody_get_velocity(body, nullptr);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-5f);
    EXPECT_NEAR(velocity.y, -10.0f * step * 5.0f, 1e-3f);
    EXPECT_LT(AngleGap(Transform_get_eulerAngles(TransformOf(controller), nullptr).y, 0.0f), 1e-3f) << "no turn in the air";

    // A contact with another collider does not ground it; the ground's does.
    auto* contact = static_cast<Collision_Instance*>(NewManagedObject(&Collision_Class));
    contact->m_Collider = rockBox;
    AxisRigidbodyController_OnGroundContact(controller, contact, nullptr);
    EXPECT_FALSE(controller->grounded != 0);
    contact->m_Collider = groundBox;
    AxisRigidbodyController_OnGroundContact(controller, contact, nullptr);
    ASSERT_TRUE(controller->grounded != 0);

    // Grounded: the jump sets the vertical speed to √(2 × 2 × 10); the velocity change reaches the
    // stick's target (10, 5) in one step, the clamp of 10 per axis allowing it; the turn is 15°.
    AxisRigidbodyController_FixedUpdate(controller, nullptr);
    EXPECT_NEAR(Rigidbody_get_velocity(body, nullptr).y, std::sqrt(40.0f), 1e-4f);
    m_Physics->FixedUpdate();
    velocity = Rigidbody_get_velocity(body, nullptr);
    EXPECT_NEAR(std::hypot(velocity.x, velocity.z), std::hypot(10.0f, 5.0f), 1e-3f);
    EXPECT_NEAR(velocity.y, std::sqrt(40.0f) - 10.0f * step, 1e-3f);
    EXPECT_LT(AngleGap(Transform_get_eulerAngles(TransformOf(controller), nullptr).y, 15.0f), 1e-3f);

    // The end of the rock's contact keeps it grounded; the ground's lifts it.
    contact->m_Collider = rockBox;
    AxisRigidbodyController_OnGroundContactEnd(controller, contact, nullptr);
    EXPECT_TRUE(controller->grounded != 0);
    contact->m_Collider = groundBox;
    AxisRigidbodyController_OnGroundContactEnd(controller, contact, nullptr);
    EXPECT_FALSE(controller->grounded != 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AxisControllerTest, RestingOnTheGroundColliderGroundsTheMoverThroughTheEngineContacts)
{
    // A wide ground box under the mover, which falls onto it by its own gravity.
    GameObject_Instance* ground = NewObject("Ground", Vector3{0.0f, -0.5f, 0.0f});
    auto* groundBox = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(ground, TypeFromHandle(&BoxCollider_Class), nullptr));
    BoxCollider_set_size(groundBox, Vector3{20.0f, 1.0f, 20.0f}, nullptr);
    GameObject_Instance* mover = NewObject("Mover", Vector3{0.0f, 0.6f, 0.0f});
    GameObject_AddComponent(mover, TypeFromHandle(&BoxCollider_Class), nullptr);
    auto* controller = static_cast<AxisRigidbodyController_Instance*>(
        GameObject_AddComponent(mover, TypeFromHandle(&AxisRigidbodyController_Class), nullptr));
    ASSERT_NE(controller, nullptr);
    controller->moveJoystick = HeldJoystick(0.0f, 0.0f);
    controller->turnJoystick = HeldJoystick(0.0f, 0.0f);
    controller->groundCollider = groundBox;
    RunFrame(0.0);
    bool grounded = false;
    for (int i = 0; i < 50 && !grounded; ++i)
    {
        AxisRigidbodyController_FixedUpdate(controller, nullptr);
        m_Physics->FixedUpdate();
        RunFrame(0.02);
        grounded = controller->grounded != 0;
    }
    EXPECT_TRUE(grounded) << "the contact with the ground collider grounds the mover";
    EXPECT_TRUE(Errors().empty());
}
