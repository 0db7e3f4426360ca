// A fresh input manager in slot 1 beside a time manager on the hand-moved clock, with one frame
// step that runs the clock, the axes and the end-of-frame reset as the player loop does.
#pragma once
#include <vector>
#include "Runtime/Objects/Input/InputManager.h"
#include "tests/Objects/Time/ManualClock.h"

class InputFixture : public ClockFixture
{
protected:
    void SetUp() override
    {
        ClockFixture::SetUp();
        input = static_cast<InputManager*>(Object::Produce(InputManager::kClassID, 0, kMemManager, kRegisterLocking));
        ASSERT_NE(input, nullptr);
        SetManagerInContext(kInputManager, input);
        // After a reset the clock's first two frames are nominal; from then on it follows real time.
        Frame(0.0);
        Frame(0.0);
    }
    void TearDown() override
    {
        Object::DeleteObject(input);
        ClockFixture::TearDown();
    }

    // Holds exactly the listed keys (of those the test uses), then runs one frame of dt seconds.
    void Step(const std::vector<int>& held, double dt = kDelta)
    {
        for (int key : usedKeys)
        {
            bool down = false;
            for (int h : held)
                down = down || h == key;
            input->SetKeyState(key, down);
        }
        Frame(dt);
        ASSERT_NEAR(time->GetDeltaTime(), float(dt), 1e-6f);
        input->ProcessInput();
        input->NewInputFrame();
    }

    // Replaces every axis with one test axis named "Test".
    InputAxis& OnlyAxis()
    {
        input->GetAxes().clear();
        input->GetAxes().push_back(InputAxis("Test"));
        return input->GetAxes().back();
    }

    static constexpr double kDelta = 0.25;
    // right, left, d, a
    std::vector<int> usedKeys = {275, 276, 100, 97};
    InputManager* input = nullptr;
};
