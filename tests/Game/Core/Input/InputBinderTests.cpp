// The binding layer through the input manager's key and controller state: the rise by sensitivity
// and fall by gravity frame by frame, the 0.012 s stand-in for a frame without time, one- and
// two-binding axes, inversion, the configured dead zone for button states against the override
// for values, queries before Start, name identity by hash, and the table's 99 slots.
#include <gtest/gtest.h>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "tests/Game/Core/Input/InputBinderScene.h"

namespace
{
    using T = ManagedString*;
    T Txt(const char* text) { return BinderText(text); }

    constexpr int32_t kSpace = 32, kLetterA = 97, kLetterD = 100;
    constexpr double kFrame = 1.0 / 60.0;

    class InputBindingLayerTest : public InputBinderSceneTest
    {
    protected:
        bool Held(const char* name) { return InputBinder_GetButton(nullptr, Txt(name), nullptr) != 0; }
        bool Down(const char* name) { return InputBinder_GetButtonDown(nullptr, Txt(name), nullptr) != 0; }
        bool Up(const char* name) { return InputBinder_GetButtonUp(nullptr, Txt(name), nullptr) != 0; }
        float Axis(const char* name) { return InputBinder_GetAxis(nullptr, Txt(name), nullptr); }
        float Raw(const char* name) { return InputBinder_GetAxisRaw(nullptr, Txt(name), nullptr); }
    };
}

TEST_F(InputBindingLayerTest, AHeldKeyRisesBySensitivityAndFallsByGravityEachFrame)
{
    InputBinder_DefineButtonOneKey(nullptr, Txt("Thrust"), Txt("Space"), nullptr);
    InputBinder_DefineAxisOne(nullptr, Txt("Lift"), Txt("Thrust"), nullptr);
    StartBinder();
    float expected = 0.0f;
    for (int frame = 1; frame <= 10; ++frame)
    {
        Step(kFrame, frame == 1 ? std::set<int32_t>{kSpace} : std::set<int32_t>{});
        expected = std::min(1.0f, expected + float(kFrame) * 3.0f);
        EXPECT_NEAR(Axis("Lift"), expected, 1e-5f) << "frame " << frame;
        EXPECT_EQ(Raw("Lift"), 1.0f);
        EXPECT_TRUE(Held("Thrust"));
        EXPECT_EQ(Down("Thrust"), frame == 1) << frame;
    }
    EXPECT_NEAR(Axis("Lift"), 0.5f, 1e-5f);
    Step(kFrame, {}, {kSpace});
    EXPECT_TRUE(Up("Thrust"));
    EXPECT_FALSE(Held("Thrust"));
    EXPECT_EQ(Raw("Lift"), 0.0f);
    EXPECT_NEAR(Axis("Lift"), 0.5f - 3.0f * float(kFrame), 1e-5f);
    for (int frame = 0; frame < 20; ++frame)
    {
        Step(kFrame);
        EXPECT_GE(Axis("Lift"), 0.0f) << "a one-binding axis stays in 0..1";
    }
    EXPECT_EQ(Axis("Lift"), 0.0f);
    EXPECT_FALSE(Up("Thrust"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(InputBindingLayerTest, AFrameWithoutTimeRisesAsIfItLasted12Milliseconds)
{
    InputBinder_DefineButtonOneKey(nullptr, Txt("Thrust"), Txt("Space"), nullptr);
    InputBinder_DefineAxisOne(nullptr, Txt("Lift"), Txt("Thrust"), nullptr);
    StartBinder();
    VEXEL_ICALL(Time_set_timeScale)(0.0f);
    Step(kFrame, {kSpace});
    VEXEL_ICALL(Time_set_timeScale)(1.0f);
    EXPECT_NEAR(Axis("Lift"), 0.012f * 3.0f, 1e-6f);
}

TEST_F(InputBindingLayerTest, ATwoBindingAxisGivesPositiveMinusNegativeAndInversionNegatesBothReads)
{
    InputBinder_DefineButtonOneKey(nullptr, Txt("Left"), Txt("LetterA"), nullptr);
    InputBinder_DefineButtonOneKey(nullptr, Txt("Right"), Txt("LetterD"), nullptr);
    InputBinder_DefineAxis(nullptr, Txt("Steer"), Txt("Left"), Txt("Right"), 6.0f, 6.0f, 0.001f, nullptr);
    StartBinder();
    Step(kFrame, {kLetterA});
    EXPECT_NEAR(Axis("Steer"), -0.1f, 1e-5f);
    EXPECT_EQ(Raw("Steer"), -1.0f);
    Step(kFrame, {kLetterD});
    EXPECT_NEAR(Axis("Steer"), 0.1f - 0.2f, 1e-5f) << "both held: each rises on its own";
    EXPECT_EQ(Raw("Steer"), 0.0f);
    Step(kFrame, {}, {kLetterA});
    EXPECT_NEAR(Axis("Steer"), 0.2f - 0.1f, 1e-5f) << "the negative falls by gravity while the positive rises";
    EXPECT_EQ(Raw("Steer"), 1.0f);

    InputBinder_SetAxisInverted(nullptr, Txt("Steer"), 1, nullptr);
    EXPECT_NEAR(Axis("Steer"), -0.1f, 1e-5f);
    EXPECT_EQ(Raw("Steer"), -1.0f);
    EXPECT_TRUE(InputBinder_IsAxisInverted(nullptr, Txt("Steer"), nullptr) != 0);
    EXPECT_EQ(InputBinder_GetAxisSensitivity(nullptr, Txt("Steer"), nullptr), 6.0f);
}

TEST_F(InputBindingLayerTest, ButtonStatesUseTheConfiguredDeadZoneAndValuesTheOverride)
{
    InputBinder_DefineButtonOneKey(nullptr, Txt("Stick"), Txt("Pad1Axis1+"), nullptr);
    InputBinder_DefineAxis(nullptr, Txt("Pitch"), Txt("Stick"), Txt(kInputNoSecondBinding), 3.0f, 3.0f, 0.5f, nullptr);
    StartBinder();
    SetStick(1, 1, 0.2f);
    Step(kFrame);
    EXPECT_TRUE(Held("Stick")) << "0.2 is above the configured 0.001";
    EXPECT_TRUE(Down("Stick"));
    EXPECT_EQ(Axis("Pitch"), 0.0f) << "but not above the override 0.5";
    EXPECT_EQ(Raw("Pitch"), 0.0f);
    SetStick(1, 1, 0.8f);
    Step(kFrame);
    EXPECT_FALSE(Down("Stick")) << "the latch holds while the input stays above the dead zone";
    EXPECT_EQ(Raw("Pitch"), 0.8f);
    EXPECT_NEAR(Axis("Pitch"), 0.05f, 1e-5f);
    SetStick(1, 1, -0.8f);
    Step(kFrame);
    EXPECT_TRUE(Up("Stick")) << "the negative direction reads as released for the positive name";
    EXPECT_FALSE(Held("Stick"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(InputBindingLayerTest, BeforeStartButtonsAnswerFalseAndAxesZeroThenStartResolvesTheKeys)
{
    m_Input->SetKeyState(kSpace, true);
    InputBinder_DefineButtonOneKey(nullptr, Txt("Thrust"), Txt("Space"), nullptr);
    InputBinder_DefineAxisOne(nullptr, Txt("Lift"), Txt("Thrust"), nullptr);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, 0) << "no key codes before Start";
    EXPECT_FALSE(Held("Thrust"));
    EXPECT_EQ(Axis("Lift"), 0.0f);
    EXPECT_TRUE(Errors().empty()) << "before Start a defined button answers without a message";
    Step(kFrame);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, kSpace);
    EXPECT_TRUE(Held("Thrust"));
}

TEST_F(InputBindingLayerTest, NamesAreTheirHashesAndARepeatedDefinitionChangesNothing)
{
    // "Aa" and "BB" have one hash: 65 * 31 + 97 = 66 * 31 + 66.
    EXPECT_EQ(InputBinderNameHash(Txt("Aa")), InputBinderNameHash(Txt("BB")));
    EXPECT_EQ(InputBinderNameHash(Txt("abc")), ('a' * 31 + 'b') * 31 + 'c');
    StartBinder();
    InputBinder_DefineButtonOneKey(nullptr, Txt("Aa"), Txt("Space"), nullptr);
    InputBinder_DefineButtonOneKey(nullptr, Txt("BB"), Txt("LetterA"), nullptr);
    InputBinder_DefineButtonOneKey(nullptr, Txt("Aa"), Txt("LetterD"), nullptr);
    EXPECT_EQ(InputBinder_GetBindingCount(nullptr, nullptr), 1);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, kSpace);
    Step(kFrame, {kSpace});
    EXPECT_TRUE(Held("BB")) << "the first binding with the hash answers";
}

TEST_F(InputBindingLayerTest, UndefinedNamesAndUnknownInputsLogAndAnswerTheirDefaults)
{
    StartBinder();
    InputBinder_DefineButtonOneKey(nullptr, Txt("Thrust"), Txt("NotAKey"), nullptr);
    EXPECT_EQ(LoggedWith("'NotAKey' is no input name").size(), 1u);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, 0);
    InputBinder_DefineAxis(nullptr, Txt("Lift"), Txt("Thrust"), Txt("Missing"), 3.0f, 3.0f, 0.001f, nullptr);
    EXPECT_FALSE(InputBinder_IsAxisDefined(nullptr, Txt("Lift"), nullptr) != 0) << "a missing positive binding stops the definition";
    EXPECT_FALSE(Held("Nothing"));
    EXPECT_EQ(Axis("Nothing"), 0.0f);
    EXPECT_EQ(InputBinder_GetAxisGravity(nullptr, Txt("Nothing"), nullptr), -1.0f);
    InputBinder_SetAxisDeadZone(nullptr, Txt("Nothing"), 0.4f, nullptr);
    EXPECT_EQ(Errors().size(), 5u);
    EXPECT_FALSE(InputBinder_IsAxisInverted(nullptr, Txt("Nothing"), nullptr) != 0);
    EXPECT_EQ(LoggedWith("warning: InputBinder: 'Nothing' is not a defined axis").size(), 1u);
}

TEST_F(InputBindingLayerTest, TheTableHolds99BindingsAndRefusesThe100thWithALogLine)
{
    StartBinder();
    for (int i = 0; i < kInputBinderCapacity; ++i)
        InputBinder_DefineButtonOneKey(nullptr, Txt(("B" + std::to_string(i)).c_str()), Txt("Space"), nullptr);
    EXPECT_TRUE(Errors().empty());
    InputBinder_DefineButtonOneKey(nullptr, Txt("B99"), Txt("Space"), nullptr);
    EXPECT_EQ(InputBinder_GetBindingCount(nullptr, nullptr), kInputBinderCapacity);
    EXPECT_EQ(LoggedWith("'B99' is refused").size(), 1u);
    EXPECT_FALSE(InputBinder_IsButtonDefined(nullptr, Txt("B99"), nullptr) != 0);
    Step(kFrame, {kSpace});
    EXPECT_TRUE(Held("B98"));
}

// The any-controller axes switched on once the name tables exist (the controls turn them on after
// another script's bindings were made): their names are input names from then on.
TEST_F(InputBindingLayerTest, AnyControllerAxesSwitchedOnAfterTheTablesExistBecomeInputNames)
{
    StartBinder();
    InputBinderStatics()->anyJoystickAxes = 0;
    InputBinder_DefineButtonOneKey(nullptr, Txt("Early"), Txt("Space"), nullptr);
    EXPECT_FALSE(InputBinder_IsAnalogInputName(nullptr, Txt("PadAnyAxis1+"), nullptr) != 0) << "off: not a name";
    InputBinderStatics()->anyJoystickAxes = 1;
    InputBinder_DefineButtonOneKey(nullptr, Txt("Late"), Txt("PadAnyAxis1+"), nullptr);
    EXPECT_EQ(LoggedWith("'PadAnyAxis1+' is no input name").size(), 0u);
    for (const char* name : {"PadAnyAxis1+", "PadAnyAxis1-", "PadAnyAxis10+", "Pad4Axis10-"})
        EXPECT_TRUE(InputBinder_IsAnalogInputName(nullptr, Txt(name), nullptr) != 0) << name;
}
