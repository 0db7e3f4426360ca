// TouchJoystick: touches on the GUITexture of its object as a two-axis value in -1..1, either as a
// thumb stick (the texture follows the finger inside its rest rectangle) or as an invisible touch
// pad (a screen rectangle where the drag from the touch-down point gives the value), with a
// per-axis dead zone and a tap count. One finger drives one joystick: latching a finger resets any
// other joystick that held it. Off a touch platform it switches itself off, and the axis
// controllers read the engine's input axes instead. Main thread only.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

constexpr float kTouchJoystickTapInterval = 0.3f;
// The alpha of an idle and of a held touch pad.
constexpr float kTouchPadIdleAlpha = 0.025f;
constexpr float kTouchPadHeldAlpha = 0.15f;
// The platform codes that count as touch platforms: this iPhone build and the other touch build.
constexpr int32_t kTouchPlatformPhone = 8;
constexpr int32_t kTouchPlatformOther = 11;

// The allowed range of the thumb inset's corner.
struct JoystickBounds_Instance : ManagedObjectHeader
{
    VexelEngine::Vector2 min;
    VexelEngine::Vector2 max;
};

struct TouchJoystick_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedBool isTouchPad;
    VexelEngine::Rect touchArea;
    VexelEngine::Vector2 deadZone;
    ManagedBool normalizeOutput;
    VexelEngine::Vector2 stickValue;
    int32_t tapCount;
    int32_t activeFingerId;
    float tapWindowLeft;
    VexelEngine::Vector2 fingerStart;
    VexelEngine::GUITexture_Instance* gui;
    VexelEngine::Rect restInset;
    JoystickBounds_Instance* thumbBounds;
    VexelEngine::Vector2 halfSize;
    VexelEngine::Vector2 restCenter;
};

struct TouchJoystick_Statics
{
    ManagedArray* allJoysticks;  // the scene's TouchJoysticks (an Object[])
    ManagedBool joysticksFound;
    float tapInterval;
};

extern ManagedClassRecord JoystickBounds_Class;
extern ManagedClassRecord TouchJoystick_Class;

TouchJoystick_Statics* TouchJoystickStatics();

// Whether the application runs on a touch platform (codes 8 and 11); the axis controllers share it.
bool IsTouchPlatform();

void TouchJoystick_Start(TouchJoystick_Instance* self, const MethodRecord* method);
void TouchJoystick_Update(TouchJoystick_Instance* self, const MethodRecord* method);
// The rest state: inset at rest, no finger, value and start point zero; a pad fades to idle alpha.
void TouchJoystick_ResetJoystick(TouchJoystick_Instance* self, const MethodRecord* method);
ManagedBool TouchJoystick_IsFingerDown(TouchJoystick_Instance* self, const MethodRecord* method);
void TouchJoystick_ReleaseFinger(TouchJoystick_Instance* self, int32_t fingerId, const MethodRecord* method);
// Deactivates the object; the next update of any joystick gathers the joysticks again.
void TouchJoystick_Deactivate(TouchJoystick_Instance* self, const MethodRecord* method);

void ResetTouchJoystickStatics();

void DefineTouchJoystickClasses(ManagedImage* image);
