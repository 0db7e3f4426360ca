// AxisRigidbodyController: moves, turns and jumps its Rigidbody from two TouchJoysticks on a touch
// platform or the engine's input axes elsewhere, with its own gravity: on the ground it steers the
// body towards the target velocity by a bounded velocity change, jumps to a set height and turns
// about its own Y axis; in the air it only falls. Grounded follows the contacts of the ground
// collider (the engine's collision-stay and collision-exit messages). Main thread only.
#pragma once
#include "Game/Core/Input/TouchJoystick.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/PhysicsReports.h"

// The engine input axes and the button read off a touch platform.
constexpr const char* kAxisLateralInput = "Horizontal";
constexpr const char* kAxisForwardInput = "Vertical";
constexpr const char* kAxisTurnInput = "Mouse X";
constexpr const char* kAxisJumpButton = "Jump";

struct AxisRigidbodyController_Instance : VexelEngine::MonoBehaviour_Instance
{
    float speed;
    float gravity;
    float maxVelocityChange;
    ManagedBool canJump;
    float jumpHeight;
    float turnSpeed;  // degrees per physics step at full deflection
    TouchJoystick_Instance* moveJoystick;
    TouchJoystick_Instance* turnJoystick;
    VexelEngine::Collider_Instance* groundCollider;
    ManagedBool grounded;
    ManagedBool useAxes;
    float mass;
    VexelEngine::Vector3 gravityForce;
    VexelEngine::Vector3 targetVelocity;
};

extern ManagedClassRecord AxisRigidbodyController_Class;

void AxisRigidbodyController_Start(AxisRigidbodyController_Instance* self, const MethodRecord* method);
void AxisRigidbodyController_FixedUpdate(AxisRigidbodyController_Instance* self, const MethodRecord* method);
void AxisRigidbodyController_OnGroundContact(AxisRigidbodyController_Instance* self, VexelEngine::Collision_Instance* collision,
                                             const MethodRecord* method);
void AxisRigidbodyController_OnGroundContactEnd(AxisRigidbodyController_Instance* self, VexelEngine::Collision_Instance* collision,
                                                const MethodRecord* method);

void DefineAxisRigidbodyControllerClass(ManagedImage* image);
