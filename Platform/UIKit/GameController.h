// GameController's controllers (GCController) with their gamepad profiles and motion. The
// framework is looked up at run time; tests say whether it is present, connect and disconnect
// controllers, set their element states directly and press the pause button. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Platform/UIKit/CoreMotion.h"

struct GCControllerButtonInput
{
    bool pressed = false;
    float value = 0;
};

struct GCControllerDirectionPad
{
    float x = 0, y = 0;
    GCControllerButtonInput up, down, left, right;
};

struct GCGamepad
{
    GCControllerDirectionPad dpad;
    GCControllerButtonInput leftShoulder, rightShoulder;
    GCControllerButtonInput buttonA, buttonB, buttonX, buttonY;
};

struct GCExtendedGamepad
{
    GCControllerDirectionPad dpad, leftThumbstick, rightThumbstick;
    GCControllerButtonInput leftShoulder, rightShoulder, leftTrigger, rightTrigger;
    GCControllerButtonInput buttonA, buttonB, buttonX, buttonY;
};

struct GCMotion
{
    CMAcceleration gravity;
    CMAcceleration userAcceleration;
    CMRotationRate rotationRate;
    CMQuaternion attitude;
};

class GCController;
typedef std::function<void(GCController* controller)> GCControllerPausedHandler;

class GCController
{
public:
    std::string vendorName;
    bool attachedToDevice = false;
    // Profiles the controller offers; an extended gamepad also answers as a gamepad.
    bool hasExtendedGamepad = false;
    bool hasGamepad = false;
    bool hasMotion = false;
    GCExtendedGamepad extendedGamepad;
    GCGamepad gamepad;
    GCMotion motion;
    GCControllerPausedHandler controllerPausedHandler;
};

// Whether the framework bundle loads and its class answers `controllers` (true by default).
bool GCControllerFrameworkAvailable();
void GCControllerSetFrameworkAvailable(bool available);
// The connected controllers in connection order; empty without the framework.
std::vector<GCController*> GCControllerControllers();
// Injection. The controller lives until it is disconnected or the controllers are reset.
GCController* GCControllerInjectConnect(const std::string& vendorName, bool extended, bool attached);
void GCControllerInjectDisconnect(GCController* controller);
// A press of the pause button: the controller's paused handler runs, when it has one.
void GCControllerInjectPausePress(GCController* controller);
// Disconnects every controller and makes the framework available again (tests).
void GCControllerResetForTests();
