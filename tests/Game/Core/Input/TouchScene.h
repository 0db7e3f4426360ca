// The touch controls' tests: the game scene on a 1000 x 800 screen, the platform code the
// components ask for (8, the iPhone build, unless a test sets another) and the frame's touches
// from the test's own list, the way the iOS layer hands them to the engine; game objects made here
// are destroyed after each test.
#pragma once
#include <vector>
#include "Game/Core/Input/TouchJoystick.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Input/Touch.h"
#include "tests/Game/GameTestScene.h"

constexpr int32_t kTouchTestScreenWidth = 1000;
constexpr int32_t kTouchTestScreenHeight = 800;
constexpr int32_t kTouchBegan = 0, kTouchMoved = 1, kTouchStationary = 2, kTouchEnded = 3, kTouchCancelled = 4;

class TouchSceneTest : public GameSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of dt seconds with these touches down.
    void TouchFrame(const std::vector<VexelEngine::Touch>& touches, double dt = 0.02);
    static VexelEngine::Touch MakeTouch(int32_t finger, float x, float y, int32_t phase, int32_t taps = 1);
    void SetPlatform(int32_t code);

    VexelEngine::GameObject_Instance* NewObject(const char* name, VexelEngine::Vector3 position);
    // A joystick whose GUI texture has the pixel inset, on an object at the screen-relative
    // position with scale 0, so the inset alone is its screen rectangle.
    TouchJoystick_Instance* NewJoystick(VexelEngine::Vector3 position, VexelEngine::Rect inset, bool pad = false);

    std::vector<VexelEngine::GameObject_Instance*> m_Objects;
};
