#include "Runtime/Objects/Input/InputAxis.h"
#include <algorithm>
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Time/TimeManager.h"

InputAxis::InputAxis()
    : nameHash(HashCString("")), positiveButton(0), negativeButton(0), altPositiveButton(0), altNegativeButton(0), joyNum(0),
      type(kKeyOrButton), value(0.0f), rawValue(0.0f), axis(0), gravity(0.0f), dead(0.001f), sensitivity(0.1f), snap(false),
      invert(false)
{
}

InputAxis::InputAxis(const char* name) : InputAxis() { SetName(name); }

void InputAxis::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    nameHash = HashCString(m_Name.c_str());
}

void InputAxis::ConfigureKeyPair(int positive, int negative, int altPositive, int altNegative)
{
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kKeyOrButton;
    gravity = 3.0f;
    sensitivity = 3.0f;
    snap = true;
}

void InputAxis::ConfigureButton(int positive, int altPositive)
{
    positiveButton = positive;
    negativeButton = 0;
    altPositiveButton = altPositive;
    altNegativeButton = 0;
    type = kKeyOrButton;
    gravity = 1000.0f;
    sensitivity = 1000.0f;
    snap = false;
}

void InputAxis::ConfigureMouseAxis(int axisNumber)
{
    type = kMouseMovement;
    axis = axisNumber;
    dead = 0.0f;
    sensitivity = 0.1f;
}

void InputAxis::ConfigureJoystickAxis(int axisNumber)
{
    type = kJoystickAxis;
    axis = axisNumber;
    gravity = 0.0f;
    dead = 0.19f;
    sensitivity = 1.0f;
    snap = false;
    invert = false;
}

bool InputAxis::AnyKeyActive(const InputManager& input) const
{
    return input.GetKey(positiveButton) || input.GetKey(negativeButton) || input.GetKey(altPositiveButton) ||
           input.GetKey(altNegativeButton);
}

void InputAxis::ApplyGravity(float dt)
{
    if (gravity == 0.0f)
        return;
    const float step = gravity * dt;
    if (value > 0.0f)
        value = std::max(value - step, 0.0f);
    else if (value < 0.0f)
        value = std::min(value + step, 0.0f);
}

void InputAxis::Update(const InputManager& input)
{
    // An axis of an unknown type is left exactly as it is.
    if (type != kKeyOrButton && type != kMouseMovement && type != kJoystickAxis)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;

    // Inverted axes keep their values negated; undo that while stepping.
    if (invert)
        value = -value;

    if (type == kKeyOrButton)
    {
        const bool pos = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        const bool neg = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        rawValue = 0.0f;
        if (pos && neg)
        {
            // Both sides pressed: the value holds still.
        }
        else if (pos)
        {
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                value += dt * sensitivity;
                // Returning from the other side also falls back at gravity speed.
                if (value < 0.0f)
                    value += dt * gravity;
            }
            value = std::min(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (neg)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= dt * sensitivity;
                if (value > 0.0f)
                    value -= dt * gravity;
            }
            value = std::max(value, -1.0f);
            rawValue = -1.0f;
        }
        else
            ApplyGravity(dt);
    }
    else if (type == kMouseMovement)
    {
        const float* delta = input.GetMouseDelta();
        switch (axis)
        {
            case 0: rawValue = delta[0]; break;
            case 1: rawValue = delta[1]; break;
            case 3: rawValue = delta[2]; break;
            default: rawValue = delta[3]; break;
        }
        value = sensitivity * rawValue;
    }
    else
    {
        rawValue = input.GetJoystickPosition(joyNum, axis);
        const float c = sensitivity * rawValue;
        // The clamp comes before the dead zone, and the dead zone applies to the scaled value.
        if (c > 1.0f)
            value = 1.0f;
        else if (c < -1.0f)
            value = -1.0f;
        else if ((c > -dead && c < dead) || dead >= 1.0f)
            value = 0.0f; // a dead zone of 1 or more covers the whole range; no division by zero
        else if (c > 0.0f)
            value = (c - dead) / (1.0f - dead);
        else
            value = -((-c - dead) / (1.0f - dead));
    }

    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}
