// Rebinding and calibration through the input manager: Escape clearing the slot, the highest of
// two keys pressed together, a controller-5 button (code 445) captured, stored and reloaded as
// itself, excluded keys and a pressed modifier capturing nothing, axis 9 standing in for axis 3,
// the wheel, duplicate removal with and without the flag, the binding texts, undefined names, and
// the calibration of an axis resting at -1.
#include <gtest/gtest.h>
#include "Game/Core/Input/InputBinderStore.h"
#include "tests/Game/Core/Input/InputBinderScene.h"

namespace
{
    ManagedString* Txt(const char* text) { return BinderText(text); }
    constexpr int32_t kEscape = 27, kSpace = 32, kLetterA = 97, kLetterQ = 113, kLetterW = 119, kLeftShift = 304, kMouse0 = 323;
    constexpr double kFrame = 1.0 / 60.0;

    class InputBinderCaptureTest : public InputBinderSceneTest
    {
    protected:
        void SetUp() override
        {
            InputBinderSceneTest::SetUp();
            InputBinder_DefineButtonTwoKeys(nullptr, Txt("Fire"), Txt("Space"), Txt("LetterA"), nullptr);
            InputBinder_DefineButtonOneKey(nullptr, Txt("Jump"), Txt("LetterW"), nullptr);
            StartBinder();
        }
        std::string Text(int32_t index, int32_t slot) { return BinderUtf8(InputBinder_GetBindingTextAt(nullptr, index, slot, nullptr)); }
        // Listens for the slot of binding 0, runs the capture frame and the commit frame.
        void Capture(int32_t slot, const std::set<int32_t>& press)
        {
            InputBinder_StartListening(nullptr, 0, slot, nullptr);
            Step(kFrame, press);
            Step(kFrame, {}, press);
        }
    };
}

TEST_F(InputBinderCaptureTest, EscapeClearsTheSlotAndTheCommitStoresIt)
{
    InputBinder_StartListening(nullptr, 0, 1, nullptr);
    EXPECT_EQ(Text(0, 1), kInputWaitingText);
    Step(kFrame, {kEscape, kLetterQ});
    EXPECT_TRUE(InputBinder_IsListening(nullptr, nullptr) != 0) << "the commit comes the next frame";
    Step(kFrame, {}, {kEscape, kLetterQ});
    EXPECT_FALSE(InputBinder_IsListening(nullptr, nullptr) != 0);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, 0);
    EXPECT_EQ(Text(0, 1), "NoKey");
    EXPECT_EQ(Pref(kInputStorePrimariesKey), "NoKey*LetterW*");
}

TEST_F(InputBinderCaptureTest, TwoKeysInOneFrameCaptureTheHigherCode)
{
    Capture(1, {kLetterA, kLetterQ});
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, kLetterQ);
    EXPECT_EQ(InputBinderBinding(0)->secondaryKey, kLetterA) << "another key than the secondary's leaves it";
}

TEST_F(InputBinderCaptureTest, ACodeAbove429IsCapturedStoredAndReloadedAsItself)
{
    Capture(2, {445});
    EXPECT_EQ(InputBinderBinding(0)->secondaryKey, 445);
    EXPECT_EQ(Text(0, 2), "Gamepad5_Button15");
    RestartProcess();
    InputBinder_DefineButtonTwoKeys(nullptr, Txt("Fire"), Txt("Space"), Txt("LetterA"), nullptr);
    StartBinder();
    EXPECT_EQ(InputBinderBinding(0)->secondaryKey, 445);
    Step(kFrame, {445});
    EXPECT_TRUE(InputBinder_GetButton(nullptr, Txt("Fire"), nullptr) != 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(InputBinderCaptureTest, ExcludedKeysSwitchedOffCategoriesAndAPressedModifierCaptureNothing)
{
    InputBinder_ExcludeKey(nullptr, kMouse0, nullptr);
    InputBinder_ExcludeKey(nullptr, kMouse0, nullptr);
    EXPECT_EQ(List_get_Count(InputBinderStatics()->excludedKeys), 1);
    InputBinder_AddModifierKey(nullptr, kLeftShift, nullptr);
    InputBinder_StartListening(nullptr, 0, 1, nullptr);
    Step(kFrame, {kMouse0});
    Step(kFrame, {kLetterQ, kLeftShift});
    InputBinder_StartListeningAt(nullptr, 0, 1, 0, 1, 1, 0, 1, nullptr);
    Step(kFrame, {344});
    EXPECT_TRUE(InputBinder_IsListening(nullptr, nullptr) != 0);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, kSpace);
    Step(kFrame, {kLetterW}, {kLetterQ, kLeftShift, kMouse0, 344});
    Step(kFrame);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, kLetterW) << "with shift held from before, a key is taken";
    EXPECT_EQ(InputBinderBinding(1)->primaryKey, 0) << "and cleared from the binding that had it";
    EXPECT_TRUE(InputBinder_UnexcludeKey(nullptr, kMouse0, nullptr) != 0);
    EXPECT_FALSE(InputBinder_UnexcludeKey(nullptr, kMouse0, nullptr) != 0);
}

TEST_F(InputBinderCaptureTest, DuplicatesAreClearedUnlessTheFlagAllowsThem)
{
    struct Case
    {
        bool allow;
        int32_t slot;
        int32_t key;
        int32_t fire[2], jump;
    };
    const Case cases[] = {
        {false, 1, kLetterW, {kLetterW, kLetterA}, 0},
        {false, 1, kLetterA, {kLetterA, 0}, kLetterW},
        {false, 2, kSpace, {0, kSpace}, kLetterW},
        {true, 1, kLetterW, {kLetterW, kLetterA}, kLetterW},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "allow " << c.allow << " slot " << c.slot << " key " << c.key);
        InputBinder_ChangeBinding(nullptr, Txt("Fire"), Txt("Space"), Txt("LetterA"), nullptr);
        InputBinder_ChangeBinding(nullptr, Txt("Jump"), Txt("LetterW"), Txt("NoKey"), nullptr);
        InputBinder_SetFlag(nullptr, c.allow ? 1 : 0, nullptr);
        Capture(c.slot, {c.key});
        EXPECT_EQ(InputBinderBinding(0)->primaryKey, c.fire[0]);
        EXPECT_EQ(InputBinderBinding(0)->secondaryKey, c.fire[1]);
        EXPECT_EQ(InputBinderBinding(1)->primaryKey, c.jump);
    }
}

TEST_F(InputBinderCaptureTest, Axis9StandsInForAxis3AndTheWheelIsCapturedByDirection)
{
    SetStick(1, 9, 0.5f);
    Step(kFrame);
    InputBinder_StartListening(nullptr, 0, 1, nullptr);
    SetStick(1, 3, 0.6f);
    Step(kFrame);
    Step(kFrame);
    EXPECT_EQ(Text(0, 1), "Pad1Axis9+");
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, 0);

    SetStick(1, 9, 0.0f);
    SetStick(1, 3, 0.0f);
    Step(kFrame);
    InputBinder_StartListening(nullptr, 1, 2, nullptr);
    SetStick(1, 3, -0.6f);
    Step(kFrame);
    Step(kFrame);
    EXPECT_EQ(Text(1, 2), "Pad1Axis3-");

    InputBinder_StartListening(nullptr, 1, 1, nullptr);
    SetWheel(-1.0f);
    Step(kFrame);
    SetWheel(0.0f);
    Step(kFrame);
    EXPECT_EQ(Text(1, 1), kInputMouseDirectionNames[5]);
    EXPECT_EQ(Pref(kInputStorePrimaryAnalogKey), "Pad1Axis9+*WheelDown*");
}

TEST_F(InputBinderCaptureTest, UndefinedNamesLogAndChangeNothing)
{
    InputBinder_StartListeningByName(nullptr, Txt("Nothing"), 1, nullptr);
    EXPECT_FALSE(InputBinder_IsListening(nullptr, nullptr) != 0);
    InputBinder_ChangeBinding(nullptr, Txt("Nothing"), Txt("LetterQ"), nullptr, nullptr);
    EXPECT_EQ(BinderUtf8(InputBinder_GetBindingText(nullptr, Txt("Nothing"), 1, nullptr)), "");
    EXPECT_EQ(Errors().size(), 3u);
    EXPECT_EQ(InputBinder_GetBindingCount(nullptr, nullptr), 2);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, kSpace);
    EXPECT_EQ(LoggedWith("'Nothing' is not defined").size(), 3u);
}

TEST_F(InputBinderCaptureTest, BindingTextsNameTheSlotAndAnOutOfRangeSlotWarns)
{
    InputBinder_ChangeBinding(nullptr, Txt("Fire"), Txt("Pad2Axis1-"), nullptr, nullptr);
    EXPECT_EQ(BinderUtf8(InputBinder_GetBindingText(nullptr, Txt("Fire"), 1, nullptr)), "Pad2Axis1-");
    EXPECT_EQ(Text(0, 0), "Fire");
    EXPECT_EQ(Text(0, 5), "LetterA") << "a slot above 2 reads the secondary";
    EXPECT_EQ(LoggedWith("warning: InputBinder: slot 5 of the binding 'Fire'").size(), 1u);
    EXPECT_EQ(InputBinderBinding(0)->secondaryKey, kLetterA) << "the one-input change keeps the secondary";
}

TEST_F(InputBinderCaptureTest, CalibratingAnAxisRestingAtMinusOneRemapsItsRestToZero)
{
    SetStick(1, 3, -1.0f);
    Step(kFrame);
    InputBinder_CalibrateAxes(nullptr, nullptr);
    EXPECT_EQ(ArrayElement<int32_t>(InputBinderStatics()->calibrationSigns, 2), 1);
    const std::string signs = Pref(kInputStoreSignsKey);
    EXPECT_EQ(std::count(signs.begin(), signs.end(), '*'), 50);
    EXPECT_EQ(signs.substr(0, 6), "0*0*1*");
    EXPECT_EQ(InputBinder_ReadAnalogInput(nullptr, Txt("Pad1Axis3+"), nullptr), 0.0f);
    SetStick(1, 3, 1.0f);
    Step(kFrame);
    EXPECT_EQ(InputBinder_ReadAnalogInput(nullptr, Txt("Pad1Axis3+"), nullptr), 1.0f);
    EXPECT_EQ(InputBinder_ReadAnalogInput(nullptr, Txt("Pad1Axis4+"), nullptr), 0.0f) << "an axis resting in the middle reads unchanged";
    const std::string snapshot = Pref(kInputStoreSnapshotKey);
    EXPECT_NE(snapshot.find("#Pad1Axis3*-1#"), std::string::npos);
    EXPECT_EQ(std::count(snapshot.begin(), snapshot.end(), '#'), 65);
    InputBinder_ParseCalibration(nullptr, Txt(""), nullptr);
    EXPECT_EQ(BinderUtf8(InputBinder_SerializeCalibration(nullptr, nullptr)), "");
}
