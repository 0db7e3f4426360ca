#include "Game/Core/Input/AxisRigidbodyController.h"
#include <cmath>
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord AxisRigidbodyController_Class;

namespace
{
    constexpr int32_t kForceModeForce = 0;
    constexpr int32_t kForceModeVelocityChange = 2;

    void AxisRigidbodyController_ctor(AxisRigidbodyController_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->speed = 10.0f;
        self->gravity = 10.0f;
        self->maxVelocityChange = 10.0f;
        self->canJump = 1;
        self->jumpHeight = 2.0f;
        self->turnSpeed = 15.0f;
    }

    Rigidbody_Instance* BodyOf(AxisRigidbodyController_Instance* self)
    {
        auto* body = static_cast<Rigidbody_Instance*>(Component_GetComponent(self, TypeFromHandle(&Rigidbody_Class), nullptr));
        NullCheck(body);
        return body;
    }

    float Clamp(float value, float limit) { return value < -limit ? -limit : (value > limit ? limit : value); }

    float Axis(const char* name) { return Input_GetAxis(nullptr, Game::Text(name), nullptr); }

    bool IsGroundCollision(AxisRigidbodyController_Instance* self, Collision_Instance* collision)
    {
        NullCheck(collision);
        Collider_Instance* collider = Collision_get_collider(collision, nullptr);
        return WidgetKit::Alive(self->groundCollider) && collider == self->groundCollider;
    }

    ManagedClassRecord* const s_Collision[] = {&Collision_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&AxisRigidbodyController_ctor>(".ctor"),
        MakeMethod<&AxisRigidbodyController_Start>("Start"),
        MakeMethod<&AxisRigidbodyController_FixedUpdate>("FixedUpdate"),
        WithParameterClasses(MakeMethod<&AxisRigidbodyController_OnGroundContact>("OnGroundContact"), s_Collision),
        WithParameterClasses(MakeMethod<&AxisRigidbodyController_OnGroundContactEnd>("OnGroundContactEnd"), s_Collision),
        // The engine's messages: contact continuing grounds the body, its end lifts it.
        WithParameterClasses(MakeMethod<&AxisRigidbodyController_OnGroundContact>("OnCollisionStay"), s_Collision),
        WithParameterClasses(MakeMethod<&AxisRigidbodyController_OnGroundContactEnd>("OnCollisionExit"), s_Collision),
    };
}

void AxisRigidbodyController_Start(AxisRigidbodyController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Rigidbody_Instance* body = BodyOf(self);
    Rigidbody_set_freezeRotation(body, 1, nullptr);
    Rigidbody_set_useGravity(body, 0, nullptr);
    self->mass = Rigidbody_get_mass(body, nullptr);
    self->gravityForce = Vector3{0.0f, -self->mass * self->gravity, 0.0f};
    self->targetVelocity = Vector3{0.0f, 0.0f, 0.0f};
    self->useAxes = IsTouchPlatform() ? 0 : 1;
}

void AxisRigidbodyController_FixedUpdate(AxisRigidbodyController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Rigidbody_Instance* body = BodyOf(self);
    auto* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
    const bool axes = self->useAxes != 0;
    if (self->grounded != 0)
    {
        if (axes)
            self->targetVelocity = Vector3{Axis(kAxisLateralInput), 0.0f, Axis(kAxisForwardInput)};
        else
        {
            NullCheck(self->moveJoystick);
            self->targetVelocity = Vector3{self->moveJoystick->stickValue.x, 0.0f, self->moveJoystick->stickValue.y};
        }
        Vector3 target = Transform_TransformDirection(transform, self->targetVelocity, nullptr);
        target = Vector3{target.x * self->speed, target.y * self->speed, target.z * self->speed};
        self->targetVelocity = target;
        const Vector3 velocity = Rigidbody_get_velocity(body, nullptr);
        const Vector3 change{Clamp(target.x - velocity.x, self->maxVelocityChange), 0.0f, Clamp(target.z - velocity.z, self->maxVelocityChange)};
        Rigidbody_AddForce(body, change, kForceModeVelocityChange, nullptr);
        if (self->canJump != 0 && Input_GetButton(nullptr, Game::Text(kAxisJumpButton), nullptr) != 0)
        {
            const Vector3 current = Rigidbody_get_velocity(body, nullptr);
            Rigidbody_set_velocity(body, Vector3{current.x, std::sqrt(2.0f * self->jumpHeight * self->gravity), current.z}, nullptr);
        }
        float turn = 0.0f;
        if (axes)
            turn = Axis(kAxisTurnInput) * self->turnSpeed;
        else
        {
            NullCheck(self->turnJoystick);
            turn = self->turnSpeed * self->turnJoystick->stickValue.x;
        }
        Transform_Rotate(transform, Vector3{0.0f, turn, 0.0f}, nullptr);
    }
    Rigidbody_AddForce(body, self->gravityForce, kForceModeForce, nullptr);
}

void AxisRigidbodyController_OnGroundContact(AxisRigidbodyController_Instance* self, Collision_Instance* collision, const MethodRecord*)
{
    NullCheck(self);
    if (IsGroundCollision(self, collision))
        self->grounded = 1;
}

void AxisRigidbodyController_OnGroundContactEnd(AxisRigidbodyController_Instance* self, Collision_Instance* collision, const MethodRecord*)
{
    NullCheck(self);
    if (IsGroundCollision(self, collision))
        self->grounded = 0;
}

void DefineAxisRigidbodyControllerClass(ManagedImage* image)
{
    using T = AxisRigidbodyController_Instance;
    ManagedClassBuilder builder(image, AxisRigidbodyController_Class, "", "AxisRigidbodyController", &MonoBehaviour_Class, sizeof(T));
    builder.Field("speed", offsetof(T, speed), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("gravity", offsetof(T, gravity), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("maxVelocityChange", offsetof(T, maxVelocityChange), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("canJump", offsetof(T, canJump), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("jumpHeight", offsetof(T, jumpHeight), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("turnSpeed", offsetof(T, turnSpeed), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("moveJoystick", offsetof(T, moveJoystick), kTypeClass, &TouchJoystick_Class, kFieldAttrPublic)
        .Field("turnJoystick", offsetof(T, turnJoystick), kTypeClass, &TouchJoystick_Class, kFieldAttrPublic)
        .Field("groundCollider", offsetof(T, groundCollider), kTypeClass, &Collider_Class, kFieldAttrPublic)
        .Field("grounded", offsetof(T, grounded), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("useAxes", offsetof(T, useAxes), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("mass", offsetof(T, mass), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("gravityForce", offsetof(T, gravityForce), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("targetVelocity", offsetof(T, targetVelocity), kTypeValueType, &Vector3_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Rigidbody_Class)});
}
