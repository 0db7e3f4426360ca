// AxisTransformController: tilts its transform about the local X axis by a fixed step per frame at
// full deflection, from a TouchJoystick's vertical value on a touch platform or the engine's pitch
// axis elsewhere, keeping the pitch within 60 degrees of level (0..60 or 300..360). Main thread.
#pragma once
#include "Game/Core/Input/TouchJoystick.h"

constexpr float kAxisTransformDefaultSpeed = 5.0f;
constexpr float kAxisPitchLimit = 60.0f;
// The engine input axis read off a touch platform.
constexpr const char* kAxisPitchInput = "Vertical";

struct AxisTransformController_Instance : VexelEngine::MonoBehaviour_Instance
{
    float speed;  // degrees per frame at full deflection
    TouchJoystick_Instance* joystick;
    float angle;  // the pitch kept between frames
    ManagedBool useAxis;
};

extern ManagedClassRecord AxisTransformController_Class;

void AxisTransformController_Start(AxisTransformController_Instance* self, const MethodRecord* method);
void AxisTransformController_Update(AxisTransformController_Instance* self, const MethodRecord* method);

void DefineAxisTransformControllerClass(ManagedImage* image);
