// The binder's stored texts: their shapes, the export text before anything was saved, export and
// import on a fresh device, stored rebindings following their binding by name, and stored texts
// that do not read (the load logs one error and every button answers from the code's definitions,
// the bad key kept as it was).
#include <gtest/gtest.h>
#include "Game/Core/Input/InputBinderStore.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "tests/Game/Core/Input/InputBinderScene.h"

using namespace VexelEngine;

namespace
{
    ManagedString* Txt(const char* text) { return BinderText(text); }
    ManagedString* Txt(const std::string& text) { return BinderText(text.c_str()); }
    constexpr int32_t kSpace = 32, kLetterQ = 113, kLetterW = 119, kLetterS = 115;
    constexpr double kFrame = 1.0 / 60.0;
    const std::string kExportSeparator = "\xC3\xA6";

    class InputBinderStoreTest : public InputBinderSceneTest
    {
    protected:
        // The game's definitions: three buttons, a two-binding axis and a one-binding axis.
        void DefineGameBindings()
        {
            InputBinder_DefineButton(nullptr, Txt("Up"), Txt("LetterW"), Txt("ArrowUp"), Txt("Pad1Axis2-"), nullptr, nullptr);
            InputBinder_DefineButtonTwoKeys(nullptr, Txt("Down"), Txt("LetterS"), Txt("ArrowDown"), nullptr);
            InputBinder_DefineButtonOneKey(nullptr, Txt("Fire"), Txt("Space"), nullptr);
            InputBinder_DefineAxis(nullptr, Txt("Climb"), Txt("Down"), Txt("Up"), 4.0f, 2.5f, 0.001f, nullptr);
            InputBinder_DefineAxisOne(nullptr, Txt("Shoot"), Txt("Fire"), nullptr);
        }
        std::string Text(int32_t index, int32_t slot) { return BinderUtf8(InputBinder_GetBindingTextAt(nullptr, index, slot, nullptr)); }
        bool Held(const char* name) { return InputBinder_GetButton(nullptr, Txt(name), nullptr) != 0; }
    };
}

TEST_F(InputBinderStoreTest, TheStoredTextsHaveTheirListAndGroupShapes)
{
    DefineGameBindings();
    StartBinder();
    EXPECT_EQ(Pref(kInputStoreDefinitionsKey),
              "Up*Down*Fire*#LetterW*LetterS*Space*#ArrowUp*ArrowDown*NoKey*#Pad1Axis2-*LetterS*Space*#ArrowUp*ArrowDown*NoKey*");
    EXPECT_EQ(PlayerPrefs_GetInt(nullptr, Txt(kInputStoreCountKey), -1, nullptr), 3);
    EXPECT_EQ(Pref(kInputStoreAxesKey), "Climb*Shoot*#1*2*#0*-1*#2");
    EXPECT_EQ(Pref(kInputStoreSensitivityKey), "4*3*");
    EXPECT_EQ(Pref(kInputStoreGravityKey), "2.5*3*");
    EXPECT_EQ(Pref(kInputStoreDeadZoneKey), "0.001*0.001*");
    InputBinder_ChangeBinding(nullptr, Txt("Fire"), Txt("Pad1Axis3+"), Txt("LetterQ"), nullptr);
    EXPECT_EQ(Pref(kInputStoreNamesKey), "Up*Down*Fire*");
    EXPECT_EQ(Pref(kInputStorePrimariesKey), "LetterW*LetterS*NoKey*");
    EXPECT_EQ(Pref(kInputStoreSecondariesKey), "ArrowUp*ArrowDown*LetterQ*");
    EXPECT_EQ(Pref(kInputStorePrimaryAnalogKey), "**Pad1Axis3+*");
    EXPECT_EQ(Pref(kInputStoreSecondaryAnalogKey), "***");
    EXPECT_EQ(Pref(kInputStoreSpareKey1), "");
    InputBinder_SetAxisInverted(nullptr, Txt("Shoot"), 1, nullptr);
    EXPECT_EQ(Pref(kInputStoreInversionKey), std::string("off*") + kInputStoreTrueText + "*");
    InputBinder_SetAxisSensitivity(nullptr, Txt("Climb"), 9.0f, nullptr);
    EXPECT_EQ(Pref(kInputStoreSensitivityKey), "4*3*") << "the axis settings wait for the next save of the axes";
    InputBinder_SetFlag(nullptr, 1, nullptr);
    EXPECT_EQ(Pref(kInputStoreFlagKey), kInputStoreTrueText);
}

TEST_F(InputBinderStoreTest, ExportBeforeAnySaveIsSixSeparators)
{
    std::string expected;
    for (int i = 0; i < 6; ++i)
        expected += kExportSeparator;
    EXPECT_EQ(BinderUtf8(InputBinder_ExportAll(nullptr, nullptr)), expected);
}

TEST_F(InputBinderStoreTest, ExportThenImportOnAFreshDeviceReproducesEverything)
{
    DefineGameBindings();
    StartBinder();
    InputBinder_ChangeBinding(nullptr, Txt("Fire"), Txt("Pad1Axis3+"), Txt("LetterQ"), nullptr);
    InputBinder_SetAxisInverted(nullptr, Txt("Climb"), 1, nullptr);
    InputBinder_SetFlag(nullptr, 1, nullptr);
    SetStick(2, 4, -1.0f);
    Step(kFrame);
    InputBinder_CalibrateAxes(nullptr, nullptr);
    InputBinder_SetAxisGravity(nullptr, Txt("Shoot"), 7.0f, nullptr);
    InputBinder_SaveAxes(nullptr, nullptr);
    const std::string exported = BinderUtf8(InputBinder_ExportAll(nullptr, nullptr));
    const std::string calibration = BinderUtf8(InputBinder_SerializeCalibration(nullptr, nullptr));

    RestartProcess();
    PlayerPrefs_DeleteAll(nullptr, nullptr);
    SetStick(2, 4, 0.0f);
    StartBinder();
    EXPECT_EQ(InputBinder_GetBindingCount(nullptr, nullptr), 0);
    InputBinder_ImportAll(nullptr, Txt(exported), nullptr);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_EQ(BinderUtf8(InputBinder_ExportAll(nullptr, nullptr)), exported);
    EXPECT_EQ(InputBinder_GetBindingCount(nullptr, nullptr), 3);
    EXPECT_EQ(Text(2, 1), "Pad1Axis3+");
    EXPECT_EQ(Text(2, 2), "LetterQ");
    EXPECT_EQ(InputBinderBinding(2)->secondaryKey, kLetterQ);
    EXPECT_EQ(BinderUtf8(InputBinderBinding(0)->altPrimary), "Pad1Axis2-");
    EXPECT_TRUE(InputBinder_IsAxisInverted(nullptr, Txt("Climb"), nullptr) != 0);
    EXPECT_FALSE(InputBinder_IsAxisInverted(nullptr, Txt("Shoot"), nullptr) != 0);
    EXPECT_EQ(InputBinder_GetAxisSensitivity(nullptr, Txt("Climb"), nullptr), 4.0f);
    EXPECT_EQ(InputBinder_GetAxisGravity(nullptr, Txt("Shoot"), nullptr), 7.0f);
    EXPECT_TRUE(InputBinder_GetFlag(nullptr, nullptr) != 0);
    EXPECT_EQ(ArrayElement<int32_t>(InputBinderStatics()->calibrationSigns, 13), 1) << "controller 2 axis 4 rested at -1";
    EXPECT_EQ(BinderUtf8(InputBinder_SerializeCalibration(nullptr, nullptr)), calibration);
    Step(kFrame, {kLetterQ});
    EXPECT_TRUE(Held("Fire"));

    // A later start in the same process loads from the export texts again.
    if (MonoBehaviour_Instance* binder = InputBinderStatics()->instance)
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(binder), nullptr);
    InputBinderStatics()->instance = nullptr;
    PlayerPrefs_DeleteAll(nullptr, nullptr);
    StartBinder();
    EXPECT_EQ(Text(2, 1), "Pad1Axis3+");
}

TEST_F(InputBinderStoreTest, AStoredRebindingFollowsItsNameWhenTheDefinitionsAreReordered)
{
    DefineGameBindings();
    InputBinder_DefineButtonOneKey(nullptr, Txt("Retired"), Txt("LetterA"), nullptr);
    StartBinder();
    InputBinder_ChangeBinding(nullptr, Txt("Down"), Txt("LetterQ"), nullptr, nullptr);
    InputBinder_ChangeBinding(nullptr, Txt("Retired"), Txt("ArrowLeft"), nullptr, nullptr);

    RestartProcess();
    InputBinder_DefineButtonOneKey(nullptr, Txt("Fire"), Txt("Space"), nullptr);
    InputBinder_DefineButtonTwoKeys(nullptr, Txt("Down"), Txt("LetterS"), Txt("ArrowDown"), nullptr);
    InputBinder_DefineButton(nullptr, Txt("Up"), Txt("LetterW"), Txt("ArrowUp"), nullptr, nullptr, nullptr);
    StartBinder();
    EXPECT_EQ(InputBinder_GetBindingCount(nullptr, nullptr), 3) << "the retired binding's entry is ignored";
    EXPECT_EQ(Text(1, 0), "Down");
    EXPECT_EQ(InputBinderBinding(1)->primaryKey, kLetterQ);
    EXPECT_EQ(Text(1, 2), "ArrowDown");
    EXPECT_EQ(InputBinderBinding(2)->primaryKey, kLetterW);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, kSpace);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(InputBinderStoreTest, AStoredTextThatDoesNotReadLeavesTheDefinitionsInUseAndTheKeyAsItWas)
{
    struct Case
    {
        const char* key;
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {kInputStorePrimariesKey, "LetterQ*", "entries of 3"},
        {kInputStoreNamesKey, "Up*Down*Fire*Extra*", "entries of 4"},
        {kInputStoreSensitivityKey, "4*fast*", "'fast' is no number"},
        {kInputStoreSignsKey, "1*x*", "'x' is no number"},
        {kInputStoreSnapshotKey, "Pad1Axis1#", "has no value"},
        {kInputStoreSnapshotKey, "Pad1Axis1*low#", "'low' is no number"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        DefineGameBindings();
        StartBinder();
        InputBinder_ChangeBinding(nullptr, Txt("Up"), Txt("LetterQ"), nullptr, nullptr);
        InputBinder_CalibrateAxes(nullptr, nullptr);
        RestartProcess();
        const size_t errorsBefore = Errors().size();
        DefineGameBindings();
        SetPref(c.key, c.text);
        StartBinder();
        ASSERT_EQ(Errors().size(), errorsBefore + 1);
        EXPECT_NE(Errors().back().find(c.fault), std::string::npos) << Errors().back();
        EXPECT_EQ(Pref(c.key), c.text);
        EXPECT_EQ(InputBinderBinding(0)->primaryKey, kLetterW) << "the stored rebinding is not half applied";
        Step(kFrame, {kLetterS});
        EXPECT_TRUE(Held("Down"));
        Step(kFrame, {}, {kLetterS});
        RestartProcess();
        PlayerPrefs_DeleteAll(nullptr, nullptr);
    }
}

TEST_F(InputBinderStoreTest, CountsAboveTheTableAndBindingIndicesOutsideItAreRefused)
{
    // Nothing defined in code: the stored count and axes are read as they are.
    DefineGameBindings();
    StartBinder();
    RestartProcess();
    PlayerPrefs_SetInt(nullptr, Txt(kInputStoreCountKey), 150, nullptr);
    StartBinder();
    EXPECT_EQ(LoggedWith("the binding count 150 is outside 0..99").size(), 1u);
    EXPECT_TRUE(InputBinderStatics()->loaded != 0);
    EXPECT_EQ(InputBinder_GetBindingCount(nullptr, nullptr), 0);

    RestartProcess();
    PlayerPrefs_SetInt(nullptr, Txt(kInputStoreCountKey), 3, nullptr);
    SetPref(kInputStoreAxesKey, "Climb*#1*#120*#1");
    StartBinder();
    EXPECT_EQ(LoggedWith("names a binding outside the table").size(), 1u);
    EXPECT_FALSE(InputBinder_IsAxisDefined(nullptr, Txt("Climb"), nullptr) != 0);

    std::string import = "off" + kExportSeparator + kExportSeparator + kExportSeparator + "100\xC2\xBF" + kExportSeparator +
                         kExportSeparator + kExportSeparator;
    InputBinder_ImportAll(nullptr, Txt(import), nullptr);
    EXPECT_EQ(LoggedWith("the binding count 100 is outside 0..99").size(), 1u);
    InputBinder_ImportAll(nullptr, Txt("off" + kExportSeparator), nullptr);
    EXPECT_EQ(LoggedWith("the imported text has 2 parts of 7").size(), 1u);
}

TEST_F(InputBinderStoreTest, ResetToDefaultsRestoresTheDefinedInputsAndDropsTheAxesKeyUntilTheNextDefinition)
{
    DefineGameBindings();
    StartBinder();
    InputBinder_ChangeBinding(nullptr, Txt("Up"), Txt("LetterQ"), nullptr, nullptr);
    InputBinder_SetAxisInverted(nullptr, Txt("Climb"), 1, nullptr);
    InputBinder_ResetToDefaults(nullptr, nullptr);
    EXPECT_EQ(InputBinderBinding(0)->primaryKey, kLetterW);
    EXPECT_FALSE(InputBinder_IsAxisInverted(nullptr, Txt("Climb"), nullptr) != 0);
    EXPECT_EQ(Pref(kInputStoreAxesKey), "<absent>");
    EXPECT_EQ(Pref(kInputStorePrimariesKey), "LetterW*LetterS*Space*");
    EXPECT_EQ(LoggedWith("warning: InputBinder: the stored bindings were deleted").size(), 1u);
    RestartProcess();
    DefineGameBindings();
    StartBinder();
    EXPECT_EQ(InputBinder_GetAxisSensitivity(nullptr, Txt("Climb"), nullptr), 4.0f);
}
