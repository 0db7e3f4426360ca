#include <cmath>
#include "Runtime/Objects/Input/InputManager.h"
#include "tests/Objects/Input/InputTestSupport.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    class InputManagerTest : public InputFixture {};

    struct DefaultAxisRow
    {
        const char* name;
        int type;
        const char* positive;
        const char* negative;
        const char* altPositive;
        const char* altNegative;
        float gravity;
        float dead;
        float sensitivity;
        bool snap;
        int axis;
        bool invert;
    };

    const DefaultAxisRow kDefaultAxes[] = {
        {"Horizontal", 0, "right", "left", "d", "a", 3, 0.001f, 3, true, 0, false},
        {"Vertical", 0, "up", "down", "w", "s", 3, 0.001f, 3, true, 0, false},
        {"Fire1", 0, "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, 0, false},
        {"Fire2", 0, "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, 0, false},
        {"Fire3", 0, "left shift", "", "mouse 2", "", 1000, 0.001f, 1000, false, 0, false},
        {"Jump", 0, "space", "", "", "", 1000, 0.001f, 1000, false, 0, false},
        {"Mouse X", 1, "", "", "", "", 0, 0, 0.1f, false, 0, false},
        {"Mouse Y", 1, "", "", "", "", 0, 0, 0.1f, false, 1, false},
        {"Mouse ScrollWheel", 1, "", "", "", "", 0, 0, 0.1f, false, 2, false},
        {"Horizontal", 2, "", "", "", "", 0, 0.19f, 1, false, 0, false},
        {"Vertical", 2, "", "", "", "", 0, 0.19f, 1, false, 1, true},
        {"Fire1", 0, "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, 0, false},
        {"Fire2", 0, "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, 0, false},
        {"Fire3", 0, "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, 0, false},
        {"Jump", 0, "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, 0, false},
        {"Submit", 0, "return", "", "joystick button 0", "", 1000, 0.001f, 1000, false, 0, false},
        {"Submit", 0, "enter", "", "space", "", 1000, 0.001f, 1000, false, 0, false},
        {"Cancel", 0, "escape", "", "joystick button 1", "", 1000, 0.001f, 1000, false, 0, false},
    };
}

TEST_F(InputManagerTest, ConstructionMakesTheDefaultAxesAndState)
{
    const InputManager::Axes& axes = input->GetAxes();
    ASSERT_EQ(axes.size(), std::size(kDefaultAxes));
    for (size_t i = 0; i < axes.size(); ++i)
    {
        const DefaultAxisRow& row = kDefaultAxes[i];
        const InputAxis& axis = axes[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " " << row.name);
        EXPECT_EQ(axis.GetName(), row.name);
        EXPECT_EQ(axis.GetNameHash(), HashCString(row.name));
        EXPECT_EQ(axis.GetType(), row.type);
        EXPECT_STREQ(KeyToString(axis.GetPositiveButton()), row.positive);
        EXPECT_STREQ(KeyToString(axis.GetNegativeButton()), row.negative);
        EXPECT_STREQ(KeyToString(axis.GetAltPositiveButton()), row.altPositive);
        EXPECT_STREQ(KeyToString(axis.GetAltNegativeButton()), row.altNegative);
        EXPECT_EQ(axis.GetGravity(), row.gravity);
        EXPECT_EQ(axis.GetDead(), row.dead);
        EXPECT_EQ(axis.GetSensitivity(), row.sensitivity);
        EXPECT_EQ(axis.GetSnap(), row.snap);
        EXPECT_EQ(axis.GetAxisNumber(), row.axis);
        EXPECT_EQ(axis.GetInvert(), row.invert);
        EXPECT_EQ(axis.GetJoyNum(), 0);
        EXPECT_EQ(axis.GetDescriptiveName(), "");
        EXPECT_EQ(axis.GetValue(), 0.0f);
    }
    EXPECT_TRUE(input->GetTouchesDriveMouse());
    EXPECT_FALSE(input->GetTextFieldInput());
    EXPECT_FALSE(input->GetQuitRequested());
    EXPECT_EQ(input->GetIMECompositionMode(), 0);
    EXPECT_FALSE(input->GetAnyKeyDown());
    EXPECT_EQ(GetInputManagerPtr(), input);
    EXPECT_EQ(input->GetClassIDVirtual(), 13);
    EXPECT_STREQ(input->GetName(), "InputManager");

    // A default-constructed axis.
    InputAxis blank;
    EXPECT_EQ(blank.GetDead(), 0.001f);
    EXPECT_EQ(blank.GetSensitivity(), 0.1f);
    EXPECT_EQ(blank.GetGravity(), 0.0f);
    EXPECT_EQ(blank.GetNameHash(), HashCString(""));

    // SetDefaultValues replaces edited axes with the defaults and clears the composition text.
    input->GetAxes().resize(2);
    input->SetCompositionString("ka");
    input->SetDefaultValues();
    EXPECT_EQ(input->GetAxes().size(), std::size(kDefaultAxes));
    EXPECT_EQ(input->GetCompositionString(), "");
}

TEST_F(InputManagerTest, KeyDownAndUpBetweenFramesReadAsDownUpAndHeldForOneFrame)
{
    const int key = StringToKey("space");
    input->SetKeyState(key, true);
    input->SetKeyState(key, false);
    EXPECT_TRUE(input->GetKeyDown(key));
    EXPECT_TRUE(input->GetKeyUp(key));
    EXPECT_TRUE(input->GetKey(key));
    EXPECT_TRUE(input->GetAnyKeyDown());
    EXPECT_TRUE(input->GetButton("Jump"));
    input->NewInputFrame();
    EXPECT_FALSE(input->GetKeyDown(key));
    EXPECT_FALSE(input->GetKeyUp(key));
    EXPECT_FALSE(input->GetKey(key));
    EXPECT_FALSE(input->GetAnyKeyDown());
    EXPECT_FALSE(input->GetButton("Jump"));

    // Held over frames: one went-down only; an up for a key not held is no went-up.
    input->SetKeyState(key, true);
    input->NewInputFrame();
    input->SetKeyState(key, true);
    EXPECT_FALSE(input->GetKeyDown(key));
    EXPECT_TRUE(input->GetKey(key));
    input->SetKeyState(key, false);
    input->NewInputFrame();
    input->SetKeyState(key, false);
    EXPECT_FALSE(input->GetKeyUp(key));
}

TEST_F(InputManagerTest, OutOfRangeKeyCodesAreRefusedAndCodeZeroPressesNothing)
{
    {
        LogCapture log;
        for (int code : {-1, 570, 100000, -2147483647})
            input->SetKeyState(code, true);
        EXPECT_EQ(log.Count("InputManager::SetKeyState: key code"), 4);
        EXPECT_FALSE(input->GetAnyKeyDown());
    }
    {
        LogCapture log;
        input->SetKeyState(569, true);
        EXPECT_TRUE(input->GetKeyDown(569));
        // Code 0 means "no key": it must not press every axis side that has none.
        input->SetKeyState(0, true);
        EXPECT_FALSE(input->GetKey(0));
        EXPECT_FALSE(input->GetButton("Jump"));
        EXPECT_EQ(log.Messages().size(), 0u);
    }
    EXPECT_FALSE(input->GetKey(-5));
    EXPECT_FALSE(input->GetKeyDown(570));
}

TEST_F(InputManagerTest, ButtonsAreFoundByNameOverAllAxesOfThatName)
{
    const struct { const char* key; const char* button; } rows[] = {
        {"left ctrl", "Fire1"}, {"mouse 0", "Fire1"}, {"joystick button 0", "Fire1"}, {"joystick button 0", "Submit"},
        {"mouse 1", "Fire2"}, {"joystick button 3", "Jump"}, {"space", "Submit"}, {"enter", "Submit"},
        {"escape", "Cancel"}, {"joystick button 1", "Cancel"}, {"a", "Horizontal"}, {"down", "Vertical"},
    };
    for (const auto& row : rows)
    {
        const int code = StringToKey(row.key);
        ASSERT_NE(code, 0) << row.key;
        input->SetKeyState(code, true);
        EXPECT_TRUE(input->GetButton(row.button)) << row.key << " -> " << row.button;
        input->SetKeyState(code, false);
        input->NewInputFrame();
        EXPECT_FALSE(input->GetButton(row.button)) << row.key << " -> " << row.button;
    }
    EXPECT_FALSE(input->GetButton("NoSuchButton"));
    EXPECT_FALSE(input->GetButton(nullptr));
}

TEST_F(InputManagerTest, NewInputFrameAndResetInputAxesClearWhatTheyOwn)
{
    input->SetKeyState(StringToKey("right"), true);
    input->SetMousePosition(10.0f, 20.0f);
    input->SetMouseDelta(1.0f, 2.0f, 0.0f, 3.0f);
    input->SetJoystickPosition(2, 1, 0.5f);
    input->SetInputString("hi");
    Step({275});
    ASSERT_GT(input->GetAxis("Horizontal"), 0.0f);

    input->SetMouseDelta(1.0f, 2.0f, 0.0f, 3.0f);
    input->SetInputString("hi");
    input->NewInputFrame();
    EXPECT_EQ(input->GetMouseDelta()[0], 0.0f);
    EXPECT_EQ(input->GetMouseDelta()[3], 0.0f);
    EXPECT_EQ(input->GetInputString(), "");
    EXPECT_TRUE(input->GetKey(275));
    EXPECT_EQ(input->GetMousePosition()[1], 20.0f);
    EXPECT_EQ(input->GetJoystickPosition(2, 1), 0.5f);
    EXPECT_GT(input->GetAxis("Horizontal"), 0.0f);

    input->SetMouseDelta(1.0f, 2.0f, 0.0f, 3.0f);
    input->SetKeyState(StringToKey("left"), true);
    input->CheckConsistency(); // resets the axes
    EXPECT_EQ(input->GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(input->GetKey(275));
    EXPECT_FALSE(input->GetAnyKeyDown());
    EXPECT_EQ(input->GetJoystickPosition(2, 1), 0.0f);
    EXPECT_EQ(input->GetMouseDelta()[1], 0.0f);
    EXPECT_EQ(input->GetMousePosition()[0], 10.0f);
}
