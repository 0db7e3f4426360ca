// The controls manager over the real binder, controller layouts and text table, with controllers
// named through the shell's joystick-name call and their sticks set on the input manager: the
// fourteen actions and three axes with and without a controller, the five tokens, a controller
// connected later picked up by the game session's poll, the reset to the connected controller's
// layout, the retired primaries, the per-frame axis cache with the kit's blocked and text-focus
// states, and the binding texts it builds in the binder's own forms.
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/ControllerButtonMap.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/TextTable.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/Core/Input/InputBinderScene.h"

using namespace VexelEngine;

namespace
{
    constexpr const char* kExtendedPad = "[extended,wireless] joystick 1 by Vexel Pad";

    ManagedString* ActionText(int32_t action) { return BinderText(kControlActionNames[action]); }

    class ControlsManagerTest : public InputBinderSceneTest
    {
    protected:
        void TearDown() override
        {
            UICameraStatics()->inputBlocked = 0;
            UICameraStatics()->inputHasFocus = 0;
            InputBinderSceneTest::TearDown();
        }
        // Init as the start-up runs it (before the binder's Start), then the frame the binder starts in.
        void InitControls()
        {
            ControlsManager_Init(nullptr, nullptr);
            Step(1.0 / 60.0);
        }
        std::string Binding(int32_t action, int32_t slot)
        {
            return BinderUtf8(InputBinder_GetBindingText(nullptr, ActionText(action), slot, nullptr));
        }
        // The five tokens as the text table substitutes them.
        std::string Tokens()
        {
            return BinderUtf8(TextTable_ReplaceTokens(nullptr, BinderText("[PRESS]|[HOLD]|[ACTION]|[CONTROL_A]|[CONTROL_B]"), nullptr));
        }
        float Axis(const char* axis) { return ControlsManager_GetAxis(nullptr, BinderText(axis), nullptr); }
    };
}

TEST_F(ControlsManagerTest, WithoutAControllerTheActionsHaveTheirKeyboardInputsOnlyAndTheTokensAreEmpty)
{
    InitControls();
    // Action, primary, secondary.
    const struct { int32_t action; const char* primary; const char* secondary; } cases[] = {
        {1, "ArrowLeft", "NoKey"}, {2, "ArrowRight", "NoKey"}, {3, "ArrowUp", "NoKey"}, {4, "ArrowDown", "NoKey"},
        {5, "WheelUp", "NoKey"},   {6, "WheelDown", "NoKey"},  {7, "Space", "NoKey"},   {8, "ShiftLeft", "NoKey"},
        {9, "NoKey", "NoKey"},     {10, "NoKey", "NoKey"},     {11, "Escape", "NoKey"}, {12, "LetterQ", "NoKey"},
        {13, "LetterE", "NoKey"},  {14, "LetterF", "NoKey"},
    };
    EXPECT_EQ(InputBinder_GetBindingCount(nullptr, nullptr), 14);
    for (const auto& c : cases)
    {
        EXPECT_EQ(Binding(c.action, 1), c.primary) << c.action;
        EXPECT_EQ(Binding(c.action, 2), c.secondary) << c.action;
    }
    EXPECT_EQ(InputBinderStatics()->lastAxis, 2);
    for (const char* axis : {kControlSteerAxis, kControlRiseAxis, kControlScrollAxis})
        EXPECT_NE(InputBinder_IsAxisDefined(nullptr, BinderText(axis), nullptr), 0) << axis;
    EXPECT_EQ(ControlsManager_GetActiveLayout(nullptr, nullptr), nullptr);
    EXPECT_EQ(BinderUtf8(ControlsManager_GetActiveLayoutKey(nullptr, nullptr)), "NoKey");
    EXPECT_EQ(BinderUtf8(ControlsManager_GetActiveLayoutName(nullptr, nullptr)), "NoKey");
    ControlsManager_UpdateControlTexts(nullptr, nullptr);
    EXPECT_EQ(Tokens(), "||||");
    // The keyboard drives the axes: the right arrow steers right, the up arrow rises.
    Step(0.02, {275, 273});
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), 1.0f);
    EXPECT_FLOAT_EQ(Axis(kControlRiseAxis), 1.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ControlsManagerTest, AControllerAtStartUpGivesTheLayoutDefaultsTheTokensAndTheSticks)
{
    GameTestControllerNames() = {kExtendedPad};
    InitControls();
    ControlsManager_UpdateControlTexts(nullptr, nullptr);
    const struct { int32_t action; const char* secondary; } cases[] = {
        {1, "PadAnyAxis1-"}, {2, "PadAnyAxis1+"}, {3, "PadAnyAxis2-"}, {4, "PadAnyAxis2+"},
        {5, "NoKey"}, {6, "NoKey"},
        // The screen action held takes the craft action's default.
        {7, "Gamepad_Button14"}, {8, "Gamepad_Button14"}, {9, "Gamepad_Button15"}, {10, "Gamepad_Button13"},
        {11, "NoKey"}, {12, "Gamepad_Button8"}, {13, "Gamepad_Button9"}, {14, "Gamepad_Button12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Binding(c.action, 2), c.secondary) << c.action;
    EXPECT_EQ(Binding(9, 1), "NoKey");
    EXPECT_EQ(BinderUtf8(ControlsManager_GetActiveLayoutKey(nullptr, nullptr)), kBuiltInLayoutKey);
    EXPECT_EQ(BinderUtf8(ControlsManager_GetActiveLayoutName(nullptr, nullptr)), kBuiltInLayoutName);
    EXPECT_EQ(Pref(kControlsLayoutPrefKey), kBuiltInLayoutKey);
    EXPECT_EQ(Tokens(), "X button|A button|A button|Left shoulder|Right shoulder");
    // Controller 1's left stick pushed left steers left through the any-controller axis.
    SetStick(1, 1, -1.0f);
    Step(0.02);
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), -1.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ControlsManagerTest, AControllerConnectedLaterGetsItsLayoutAtTheSessionsNextPollAndLosesNothingWhenItGoes)
{
    GameObject_Instance* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(holder, BinderText("Session"), nullptr);
    GameObject_AddComponent(holder, TypeFromHandle(&GameSession_Class), nullptr);
    // The session polls from its first frames, before the start-up's Init: nothing to compare yet.
    for (int32_t f = 0; f < 31; ++f)
        Step(0.02);
    InitControls();
    ASSERT_EQ(Binding(1, 2), "NoKey");
    GameTestControllerNames() = {kExtendedPad};
    int32_t frames = 0;
    while (Binding(1, 2) == "NoKey" && frames < 40)
    {
        Step(0.02);
        ++frames;
    }
    EXPECT_LE(frames, 30);
    EXPECT_EQ(Binding(1, 2), "PadAnyAxis1-");
    EXPECT_EQ(Binding(7, 2), "Gamepad_Button14");
    EXPECT_EQ(Binding(7, 1), "Space");
    // A connection changes the bindings, not the active layout, so the tokens stay as they were.
    EXPECT_EQ(ControlsManager_GetActiveLayout(nullptr, nullptr), nullptr);
    EXPECT_EQ(Tokens(), "||||");
    // Unplugged: no layout to apply, the bindings stay.
    GameTestControllerNames().clear();
    for (int32_t f = 0; f < 30; ++f)
        Step(0.02);
    EXPECT_EQ(Binding(1, 2), "PadAnyAxis1-");
    Object_DestroyImmediate(nullptr, holder, nullptr);
}

TEST_F(ControlsManagerTest, SelectingNoLayoutResetsTheControlsToTheConnectedControllersLayout)
{
    GameTestControllerNames() = {kExtendedPad};
    InitControls();
    InputBinder_ChangeBinding(nullptr, ActionText(7), BinderText("LetterZ"), BinderText("Gamepad_Button3"), nullptr);
    ControlsManager_SetLayout(nullptr, BinderText("NoKey"), 1, nullptr);
    EXPECT_EQ(Binding(7, 1), "Space");
    EXPECT_EQ(Binding(7, 2), "Gamepad_Button14");
    // The reset chose the controller's layout again; the key asked for is the one stored last.
    EXPECT_EQ(BinderUtf8(ControlsManager_GetActiveLayoutKey(nullptr, nullptr)), kBuiltInLayoutKey);
    EXPECT_EQ(Pref(kControlsLayoutPrefKey), "NoKey");
    EXPECT_EQ(Tokens(), "X button|A button|A button|Left shoulder|Right shoulder");

    // Choosing the built-in layout by key re-applies its defaults over changed secondaries only.
    InputBinder_ChangeBinding(nullptr, ActionText(12), BinderText("LetterZ"), BinderText("Gamepad_Button3"), nullptr);
    ControlsManager_SetLayout(nullptr, BinderText(kBuiltInLayoutKey), 1, nullptr);
    EXPECT_EQ(Binding(12, 1), "LetterZ");
    EXPECT_EQ(Binding(12, 2), "Gamepad_Button8");
    EXPECT_EQ(Pref(kControlsLayoutPrefKey), kBuiltInLayoutKey);
}

TEST_F(ControlsManagerTest, InitEmptiesTheRetiredPrimaryOfTheTwoPressActionsAndKeepsTheirSecondaries)
{
    // A binder already running with an older build's bindings of the two actions.
    StartBinder();
    InputBinder_DefineButtonTwoKeys(nullptr, ActionText(9), BinderText(kControlsRetiredPrimary), BinderText("Gamepad_Button15"), nullptr);
    InputBinder_DefineButtonTwoKeys(nullptr, ActionText(10), BinderText("LetterR"), BinderText("Gamepad_Button13"), nullptr);
    InitControls();
    EXPECT_EQ(Binding(9, 1), "NoKey");
    EXPECT_EQ(Binding(9, 2), "Gamepad_Button15");
    // Only the retired key is emptied.
    EXPECT_EQ(Binding(10, 1), "LetterR");
    EXPECT_EQ(LoggedWith("loses its old keyboard input").size(), 1u);
}

TEST_F(ControlsManagerTest, AnAxisIsReadOncePerFrameAndIsZeroWhileTheKitBlocksInputOrATextInputHasTheFocus)
{
    GameTestControllerNames() = {kExtendedPad};
    InitControls();
    SetStick(1, 1, 0.5f);
    Step(0.02);
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), 0.5f);
    // The binder moves on within the frame; the frame's second read keeps the first value.
    SetStick(1, 1, 0.8f);
    m_Input->ProcessInput();
    InputBinder_UpdateStates(nullptr, nullptr);
    ASSERT_FLOAT_EQ(InputBinder_GetAxisRaw(nullptr, BinderText(kControlSteerAxis), nullptr), 0.8f);
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), 0.5f);
    Step(0.02);
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), 0.8f);

    // Blocked input answers 0 even over a cached value.
    UICameraStatics()->inputBlocked = 1;
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), 0.0f);
    UICameraStatics()->inputBlocked = 0;
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), 0.8f);

    // A focused text input answers 0 for an axis not yet read this frame and caches nothing.
    Step(0.02);
    UICameraStatics()->inputHasFocus = 1;
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), 0.0f);
    UICameraStatics()->inputHasFocus = 0;
    EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), 0.8f);
    // An axis nobody defined answers 0 with the binder's warning.
    EXPECT_FLOAT_EQ(Axis("NoSuchAxis"), 0.0f);
}

TEST_F(ControlsManagerTest, TheSteeringAndSecondAxesAddTheirAlternateAxisClamped)
{
    GameTestControllerNames() = {kExtendedPad};
    InitControls();
    // The built-in layout: steering on pad axis 1, the second axis on pad axis 2 inverted.
    ControlsManager_Statics* statics = ControlsManagerStatics();
    const struct
    {
        const char* steerAlternate;
        const char* riseAlternate;
        float stick1, stick2;
        float steer, rise;
    } cases[] = {
        {nullptr, nullptr, 0.5f, -0.25f, 0.5f, 0.25f},
        {kControlRiseAxis, nullptr, 0.5f, -0.25f, 0.75f, 0.25f},
        {kControlRiseAxis, nullptr, 0.5f, -0.8f, 1.0f, 0.8f},          // clamped above
        {kControlRiseAxis, kControlSteerAxis, -0.5f, 0.8f, -1.0f, -1.0f},  // and below, each from the other's raw value
        {nullptr, kControlScrollAxis, 0.5f, -0.25f, 0.5f, 0.25f},      // the scroll axis rests at 0
    };
    for (const auto& c : cases)
    {
        statics->alternateSteerAxis = c.steerAlternate != nullptr ? BinderText(c.steerAlternate) : nullptr;
        statics->alternateRiseAxis = c.riseAlternate != nullptr ? BinderText(c.riseAlternate) : nullptr;
        SetStick(1, 1, c.stick1);
        SetStick(1, 2, c.stick2);
        Step(0.02);
        EXPECT_FLOAT_EQ(Axis(kControlSteerAxis), c.steer) << c.stick1 << " " << c.stick2;
        EXPECT_FLOAT_EQ(Axis(kControlRiseAxis), c.rise) << c.stick1 << " " << c.stick2;
        // Only the two axes take an alternate.
        EXPECT_FLOAT_EQ(Axis(kControlScrollAxis), 0.0f);
    }
}

TEST_F(ControlsManagerTest, TheJoystickTextsAreInputsTheBinderAccepts)
{
    InitControls();
    EXPECT_EQ(BinderUtf8(ControlsManager_JoystickButtonText(nullptr, 14, nullptr)), "Gamepad_Button14");
    EXPECT_EQ(InputBinder_KeyCodeFromName(nullptr, ControlsManager_JoystickButtonText(nullptr, 14, nullptr), nullptr), 344);
    const struct { int32_t joystick, axis; bool positive; const char* text; } cases[] = {
        {2, 5, true, "Pad2Axis5+"},
        {4, 10, false, "Pad4Axis10-"},
        {0, 3, false, "PadAnyAxis3-"},
        {-1, 1, true, "PadAnyAxis1+"},
    };
    for (const auto& c : cases)
    {
        ManagedString* text = ControlsManager_JoystickAxisText(nullptr, c.joystick, c.axis, c.positive ? 1 : 0, nullptr);
        EXPECT_EQ(BinderUtf8(text), c.text);
        EXPECT_NE(InputBinder_IsAnalogInputName(nullptr, text, nullptr), 0) << c.text;
    }
}
