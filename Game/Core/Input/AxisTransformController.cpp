#include "Game/Core/Input/AxisTransformController.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord AxisTransformController_Class;

namespace
{
    constexpr float kFullTurn = 360.0f;
    constexpr float kLowestUpperPitch = kFullTurn - kAxisPitchLimit;

    void AxisTransformController_ctor(AxisTransformController_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->speed = kAxisTransformDefaultSpeed;
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&AxisTransformController_ctor>(".ctor"),
        MakeMethod<&AxisTransformController_Start>("Start"),
        MakeMethod<&AxisTransformController_Update>("Update"),
    };
}

void AxisTransformController_Start(AxisTransformController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->useAxis = IsTouchPlatform() ? 0 : 1;
}

void AxisTransformController_Update(AxisTransformController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    float input = 0.0f;
    if (self->useAxis != 0)
        input = Input_GetAxis(nullptr, Game::Text(kAxisPitchInput), nullptr);
    else
    {
        NullCheck(self->joystick);
        input = self->joystick->stickValue.y;
    }
    auto* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
    const Vector3 euler = Transform_get_localEulerAngles(transform, nullptr);
    const float d = input * self->speed;
    const float previous = self->angle;
    const float next = euler.x - d;
    self->angle = next;
    // The first rule whose condition holds applies: tilting up from the lower band stops at the
    // limit, tilting down through level wraps into the upper band, and the upper band stops at its
    // own limit or wraps back through level.
    if (d < 0.0f && previous <= kAxisPitchLimit)
    {
        if (next > kAxisPitchLimit)
            self->angle = kAxisPitchLimit;
    }
    else if (d > 0.0f && previous <= kAxisPitchLimit)
    {
        if (next < 0.0f)
        {
            self->angle = next + kFullTurn;
            if (self->angle < kLowestUpperPitch)
                self->angle = kLowestUpperPitch;
        }
    }
    else if (d > 0.0f && previous >= kLowestUpperPitch)
    {
        if (next < kLowestUpperPitch)
            self->angle = kLowestUpperPitch;
    }
    else if (d < 0.0f && previous >= kLowestUpperPitch)
    {
        if (next > kFullTurn)
        {
            self->angle = next - kFullTurn;
            if (self->angle > kAxisPitchLimit)
                self->angle = kAxisPitchLimit;
        }
    }
    Transform_set_localEulerAngles(transform, Vector3{self->angle, euler.y, 0.0f}, nullptr);
}

void DefineAxisTransformControllerClass(ManagedImage* image)
{
    using T = AxisTransformController_Instance;
    ManagedClassBuilder builder(image, AxisTransformController_Class, "", "AxisTransformController", &MonoBehaviour_Class, sizeof(T));
    builder.Field("speed", offsetof(T, speed), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("joystick", offsetof(T, joystick), kTypeClass, &TouchJoystick_Class, kFieldAttrPublic)
        .Field("angle", offsetof(T, angle), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("useAxis", offsetof(T, useAxis), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
