// The input binder's tests: the game scene with an input manager whose axes are the engine axes
// the binder names (the mouse axes and the joystick axes "Pad<j>Axis<k>", "PadAnyAxis<k>"), keys
// and controller axes set on it the way the shell's input path sets them, one frame at a time.
#pragma once
#include <set>
#include "Game/Core/Input/InputBinder.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "tests/Game/GameTestScene.h"

class InputBinderSceneTest : public GameSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of dt seconds: a new input frame, the keys pressed and released as given, the
    // input manager's axes, then the script passes.
    void Step(double dt, const std::set<int32_t>& press = {}, const std::set<int32_t>& release = {});
    // Controller j's (0 any) axis k (1-10), as the shell writes it.
    void SetStick(int32_t joystick, int32_t axis, float value);
    void SetWheel(float wheel);
    // Makes the binder and runs the frame its Start comes in.
    void StartBinder();
    // A new process on the same device: the binder's object and statics go, the preferences stay.
    void RestartProcess();
    std::string Pref(const char* key);
    void SetPref(const char* key, const std::string& value);

    InputManager* m_Input = nullptr;
    float m_Wheel = 0.0f;
};

// Managed texts for the binder's arguments.
ManagedString* BinderText(const char* text);
std::string BinderUtf8(ManagedString* text);
