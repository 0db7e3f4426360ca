#include <cmath>
#include <functional>
#include <vector>
#include "tests/Objects/Input/InputTestSupport.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    class InputAxisTest : public InputFixture {};

    enum { kRight = 275, kLeft = 276, kD = 100, kA = 97 };

    struct AxisFrame
    {
        std::vector<int> held;
        float value;
        float raw;
    };

    struct KeyAxisCase
    {
        const char* what;
        std::function<void(InputAxis&)> configure;
        std::vector<AxisFrame> frames;
    };

    void KeyAxis(InputAxis& axis, float gravity, float sensitivity, bool snap)
    {
        axis.ConfigureKeyPair(kRight, kLeft, kD, kA);
        axis.SetGravity(gravity);
        axis.SetSensitivity(sensitivity);
        axis.SetSnap(snap);
    }
}

// Each frame lasts 0.25 s of the time manager's clock.
TEST_F(InputAxisTest, KeysMoveTheAxisBySensitivityGravitySnapAndInvert)
{
    const std::vector<KeyAxisCase> cases = {
        {"rises by sensitivity, clamps at 1, falls back by gravity",
         [](InputAxis& a) { KeyAxis(a, 3, 3, true); },
         {{{kRight}, 0.75f, 1}, {{kRight}, 1.0f, 1}, {{}, 0.25f, 0}, {{}, 0.0f, 0}, {{}, 0.0f, 0}}},
        {"negative side mirrors and clamps at -1",
         [](InputAxis& a) { KeyAxis(a, 3, 3, true); },
         {{{kLeft}, -0.75f, -1}, {{kLeft}, -1.0f, -1}, {{}, -0.25f, 0}, {{}, 0.0f, 0}}},
        {"alternative buttons count like the main ones",
         [](InputAxis& a) { KeyAxis(a, 3, 3, true); },
         {{{kD}, 0.75f, 1}, {{}, 0.0f, 0}, {{kA}, -0.75f, -1}}},
        {"snap: the other side jumps to 0 first, then moves the next frame",
         [](InputAxis& a) { KeyAxis(a, 3, 2, true); },
         {{{kRight}, 0.5f, 1}, {{kLeft}, 0.0f, -1}, {{kLeft}, -0.5f, -1}, {{kRight}, 0.0f, 1}}},
        {"without snap reversing adds sensitivity and gravity while below 0",
         [](InputAxis& a) { KeyAxis(a, 2, 1, false); },
         {{{kLeft}, -0.25f, -1}, {{kLeft}, -0.5f, -1}, {{kRight}, 0.25f, 1}, {{kRight}, 0.5f, 1}}},
        {"both sides held freeze the value with raw 0",
         [](InputAxis& a) { KeyAxis(a, 3, 2, true); },
         {{{kRight}, 0.5f, 1}, {{kRight, kLeft}, 0.5f, 0}, {{kD, kA}, 0.5f, 0}}},
        {"gravity 0 leaves a released axis where it was",
         [](InputAxis& a) { KeyAxis(a, 0, 2, true); },
         {{{kRight}, 0.5f, 1}, {{}, 0.5f, 0}, {{}, 0.5f, 0}}},
        {"invert stores value and raw negated and keeps smoothing",
         [](InputAxis& a) { KeyAxis(a, 3, 2, true); a.SetInvert(true); },
         {{{kRight}, -0.5f, -1}, {{kRight}, -1.0f, -1}, {{}, -0.25f, 0}}},
        {"a button axis reaches 1 at once and falls back at once",
         [](InputAxis& a) { a.ConfigureButton(kRight, kD); },
         {{{kD}, 1.0f, 1}, {{}, 0.0f, 0}}},
    };
    for (const KeyAxisCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.configure(OnlyAxis());
        input->ResetInputAxes();
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "frame " << i);
            Step(c.frames[i].held);
            EXPECT_NEAR(input->GetAxis("Test"), c.frames[i].value, 1e-5f);
            EXPECT_EQ(input->GetAxisRaw("Test"), c.frames[i].raw);
        }
    }
}

TEST_F(InputAxisTest, SmoothingFollowsTheScaledDeltaAndStopsAtTimeScaleZero)
{
    KeyAxis(OnlyAxis(), 3, 3, true);
    Step({kRight}, 0.1);
    EXPECT_NEAR(input->GetAxis("Test"), 0.3f, 1e-5f);
    time->SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i)
    {
        input->SetKeyState(kRight, true);
        Frame(0.1);
        input->ProcessInput();
        input->NewInputFrame();
    }
    EXPECT_NEAR(input->GetAxis("Test"), 0.3f, 1e-5f);
    EXPECT_EQ(input->GetAxisRaw("Test"), 1.0f);
}

TEST_F(InputAxisTest, MouseAxesScaleTheChosenDeltaComponent)
{
    // Defaults: Mouse X on x, Mouse Y on y, the scroll wheel on axis 2 = the wheel component.
    input->SetMouseDelta(4.0f, -2.0f, 7.0f, 3.0f);
    input->ProcessInput();
    EXPECT_NEAR(input->GetAxis("Mouse X"), 0.4f, 1e-6f);
    EXPECT_NEAR(input->GetAxisRaw("Mouse X"), 0.4f, 1e-6f); // the scaled movement, not the raw delta
    EXPECT_NEAR(input->GetAxis("Mouse Y"), -0.2f, 1e-6f);
    EXPECT_NEAR(input->GetAxis("Mouse ScrollWheel"), 0.3f, 1e-6f);

    const struct { int axis; float expected; } rows[] = {{0, 8.0f}, {1, -4.0f}, {2, 6.0f}, {3, 14.0f}, {9, 6.0f}};
    for (const auto& row : rows)
    {
        InputAxis& axis = OnlyAxis();
        axis.ConfigureMouseAxis(row.axis);
        axis.SetSensitivity(2.0f); // no clamp, no dead zone
        input->ProcessInput();
        EXPECT_EQ(input->GetAxis("Test"), row.expected) << "axis " << row.axis;
    }
    // The end of the frame clears the movement.
    input->NewInputFrame();
    input->ProcessInput();
    EXPECT_EQ(input->GetAxis("Test"), 0.0f);
}

TEST_F(InputAxisTest, JoystickAxisAppliesClampThenDeadZoneToTheScaledValue)
{
    const struct { float sensitivity; float raw; float expected; } rows[] = {
        {1, 0.1f, 0}, {1, 0.595f, 0.5f}, {1, -0.595f, -0.5f}, {1, 1.5f, 1}, {1, -1.5f, -1},
        {1, 0.19f, 0}, {1, -0.19f, 0}, {2, 0.2975f, 0.5f}, {0.5f, 1.5f, (0.75f - 0.19f) / 0.81f}, {2, 0.6f, 1},
    };
    for (const auto& row : rows)
    {
        InputAxis& axis = OnlyAxis();
        axis.ConfigureJoystickAxis(3);
        axis.SetSensitivity(row.sensitivity);
        input->SetJoystickPosition(1, 3, row.raw);
        input->ProcessInput();
        EXPECT_NEAR(input->GetAxis("Test"), row.expected, 1e-5f) << row.sensitivity << " x " << row.raw;
    }

    // A dead zone of 1 covers everything instead of dividing by zero.
    InputAxis& wide = OnlyAxis();
    wide.ConfigureJoystickAxis(0);
    wide.SetDead(1.0f);
    input->SetJoystickPosition(1, 0, 1.0f);
    input->ProcessInput();
    EXPECT_EQ(input->GetAxis("Test"), 0.0f);
}

TEST_F(InputAxisTest, JoysticksMergeIntoRowZeroAndAxesReadTheirRow)
{
    input->GetAxes().clear();
    for (int joystick : {0, 2, 3, 5})
    {
        InputAxis axis(FormatString("Joy%d", joystick).c_str());
        axis.ConfigureJoystickAxis(4);
        axis.SetDead(0.0f);
        axis.SetJoyNum(joystick);
        input->GetAxes().push_back(axis);
    }
    input->SetJoystickPosition(0, 4, 0.9f); // row 0 is rebuilt: this is discarded
    input->SetJoystickPosition(2, 4, 0.5f);
    input->SetJoystickPosition(3, 4, -0.5f);
    input->SetJoystickPosition(5, 4, 0.25f);
    input->ProcessInput();
    EXPECT_EQ(input->GetJoystickPosition(0, 4), 0.5f); // largest magnitude, the lower joystick wins the tie
    EXPECT_EQ(input->GetAxis("Joy0"), 0.5f);
    EXPECT_EQ(input->GetAxis("Joy2"), 0.5f);
    EXPECT_EQ(input->GetAxis("Joy3"), -0.5f);
    EXPECT_EQ(input->GetAxis("Joy5"), 0.25f);

    input->SetJoystickPosition(11, 4, -0.75f);
    input->ProcessInput();
    EXPECT_EQ(input->GetAxis("Joy0"), -0.75f);

    // Outside the 12 rows and 28 axes nothing is stored and 0 is read.
    const struct { int joystick, axis; } outside[] = {{-1, 0}, {12, 0}, {1, -1}, {1, 28}};
    for (const auto& at : outside)
    {
        input->SetJoystickPosition(at.joystick, at.axis, 1.0f);
        EXPECT_EQ(input->GetJoystickPosition(at.joystick, at.axis), 0.0f);
    }
    // Joystick values stay across frames.
    input->NewInputFrame();
    EXPECT_EQ(input->GetJoystickPosition(11, 4), -0.75f);
}

TEST_F(InputAxisTest, DefaultJoystickVerticalIsInvertedAndAxesOfOneNameKeepTheLargest)
{
    input->SetJoystickPosition(1, 1, 1.0f);
    input->ProcessInput();
    EXPECT_EQ(input->GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(input->GetAxisRaw("Vertical"), -1.0f);

    // Two axes of one name at equal magnitude: the earlier one wins.
    input->GetAxes().clear();
    for (float sensitivity : {1.0f, -1.0f})
    {
        InputAxis axis("Tie");
        axis.ConfigureMouseAxis(0);
        axis.SetSensitivity(sensitivity);
        input->GetAxes().push_back(axis);
    }
    input->SetMouseDelta(0.3f, 0, 0, 0);
    input->ProcessInput();
    EXPECT_EQ(input->GetAxis("Tie"), 0.3f);
    std::swap(input->GetAxes()[0], input->GetAxes()[1]);
    input->ProcessInput();
    EXPECT_EQ(input->GetAxis("Tie"), -0.3f);
    EXPECT_EQ(input->GetAxis("Nothing"), 0.0f);
    EXPECT_EQ(input->GetAxisRaw("Nothing"), 0.0f);
}
