// The controller layouts: the layout name with and without a controller (its name never matters),
// the fragment match in any letter case, the display names of bound buttons and axis bindings with
// their warnings, the key and name arrays, the default bindings the binder accepts, and the
// controller buttons kept out of rebinding (never an any-controller button, 'B' at index 8).
#include <gtest/gtest.h>
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/ControllerButtonMap.h"
#include "ScriptApi/Input/InputEnums.h"
#include "tests/Game/Core/Input/InputBinderScene.h"

using namespace VexelEngine;

namespace
{
    ManagedString* Txt(const char* text) { return BinderText(text); }

    class ControllerButtonMapTest : public InputBinderSceneTest
    {
    protected:
        ControllerLayout_Instance* BuiltIn() { return ControllerButtonMap_FindLayoutByName(nullptr, Txt(kBuiltInLayoutKey), nullptr); }
        std::string Describe(const char* binding, bool warn)
        {
            return BinderUtf8(ControllerButtonMap_DescribeBinding(nullptr, BuiltIn(), Txt(binding), warn ? 1 : 0, nullptr));
        }
    };
}

TEST_F(ControllerButtonMapTest, TheLayoutNameIsTheBuiltInKeyWithAnyControllerAndTheNoKeyNameWithoutOne)
{
    EXPECT_EQ(BinderUtf8(ControllerButtonMap_GetLayoutName(nullptr, nullptr)), "NoKey");
    EXPECT_EQ(ControllerButtonMap_FindLayoutByName(nullptr, ControllerButtonMap_GetLayoutName(nullptr, nullptr), nullptr), nullptr);
    GameTestControllerNames() = {"a wheel nobody has heard of"};
    EXPECT_EQ(BinderUtf8(ControllerButtonMap_GetLayoutName(nullptr, nullptr)), kBuiltInLayoutKey);
}

TEST_F(ControllerButtonMapTest, AControllerNameSelectsTheLayoutByFragmentInAnyCase)
{
    const struct { const char* name; bool matches; } cases[] = {
        {"[extended,wireless] joystick 1 by Vexel Pad", true},
        {"[EXTENDED,wired] joystick 2 by Other", true},
        {"[basic,wired] joystick 1 by Other", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ControllerButtonMap_FindLayoutForController(nullptr, Txt(c.name), nullptr) == BuiltIn(), c.matches) << c.name;
        EXPECT_EQ(BinderUtf8(ControllerButtonMap_GetLayoutKeyForController(nullptr, Txt(c.name), nullptr)),
                  c.matches ? kBuiltInLayoutKey : "NoKey")
            << c.name;
    }
    EXPECT_EQ(ControllerButtonMap_FindLayoutForController(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ControllerButtonMapTest, BindingsAreDescribedByTheirButtonOrAxisNameAndWarnOnlyWhenAskedAndNamed)
{
    const struct { const char* binding; bool warn; const char* text; size_t warnings; } cases[] = {
        {"Gamepad_Button14", false, "A button", 0},
        {"Gamepad_Button0", true, "Pause button", 0},
        {"Gamepad_Button1", false, "Gamepad_Button1", 0},
        {"Gamepad_Button1", true, "Gamepad_Button1", 1},
        {"NoKey", true, "NoKey", 0},
        {"PadAnyAxis1-", true, "Left stick up or left", 0},
        {"PadAnyAxis2-", false, "Left stick up or left", 0},
        {"PadAnyAxis3+", false, "Right stick down or right", 0},
        {"Pad1Axis9+", true, "Pad1Axis9+", 1},
    };
    for (const auto& c : cases)
    {
        const size_t before = LoggedWith("warning: ControllerButtonMap").size();
        EXPECT_EQ(Describe(c.binding, c.warn), c.text) << c.binding;
        EXPECT_EQ(LoggedWith("warning: ControllerButtonMap").size() - before, c.warnings) << c.binding;
    }
    EXPECT_EQ(LoggedWith("Game controller names no button for the key Gamepad_Button1").size(), 1u);
    EXPECT_EQ(BinderUtf8(ControllerButtonMap_DescribeBinding(nullptr, nullptr, Txt("Gamepad_Button14"), 1, nullptr)), "Gamepad_Button14");
}

TEST_F(ControllerButtonMapTest, TheKeyAndNameArraysStartWithTheNoKeyName)
{
    ManagedArray* keys = ControllerButtonMap_GetLayoutKeys(nullptr, nullptr);
    ManagedArray* names = ControllerButtonMap_GetLayoutDisplayNames(nullptr, nullptr);
    ASSERT_EQ(keys->GetLength(), 2);
    ASSERT_EQ(names->GetLength(), 2);
    EXPECT_EQ(BinderUtf8(ArrayElement<ManagedString*>(keys, 0)), "NoKey");
    EXPECT_EQ(BinderUtf8(ArrayElement<ManagedString*>(keys, 1)), kBuiltInLayoutKey);
    EXPECT_EQ(BinderUtf8(ArrayElement<ManagedString*>(names, 1)), kBuiltInLayoutName);
}

TEST_F(ControllerButtonMapTest, EveryDefaultBindingIsATextTheBinderAccepts)
{
    InputBinder_Init(nullptr, nullptr);
    InputBinderStatics()->anyJoystickAxes = 1;
    StartBinder();
    ManagedDictionary* defaults = ControllerButtonMap_GetDefaultBindings(nullptr, BuiltIn(), nullptr);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(Dictionary_get_Count(defaults), 12);
    for (int32_t action : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14})
    {
        ManagedString* binding = nullptr;
        const bool found = Dictionary_TryGetValue<ManagedString*, ManagedString*>(defaults, Txt(kControlActionNames[action]), &binding) != 0;
        ASSERT_TRUE(found) << action;
        const bool accepted = InputBinder_KeyCodeFromName(nullptr, binding, nullptr) != 0 || InputBinder_IsAnalogInputName(nullptr, binding, nullptr) != 0;
        EXPECT_TRUE(accepted) << BinderUtf8(binding);
        EXPECT_NE(Describe(BinderUtf8(binding).c_str(), true), BinderUtf8(binding)) << "the layout names its own defaults";
    }
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(ControllerButtonMap_GetDefaultBindings(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ControllerButtonMapTest, SingleControllerButtonsAreExcludedAndAnyControllerButtonsNever)
{
    ControllerButtonMap_ExcludeControllerKeyCodes(nullptr, nullptr);
    ManagedList* excluded = InputBinderStatics()->excludedKeys;
    const int32_t count = List_get_Count(excluded);
    std::set<int32_t> codes;
    for (int32_t i = 0; i < count; ++i)
        codes.insert(List_get_Item<int32_t>(excluded, i));
    EXPECT_EQ(codes.size(), size_t(count)) << "each once";
    for (int32_t code = 0; code < kKeyCodeValueCount; ++code)
    {
        const char* name = KeyCodeMemberName(code);
        const bool single = name != nullptr && std::string(name).find(kControllerKeyText) != std::string::npos && name[8] != 'B';
        EXPECT_EQ(codes.count(code) == 1, single) << code;
    }
    EXPECT_EQ(codes.count(344), 0u);
    EXPECT_EQ(codes.count(445), 1u);
    ControllerButtonMap_ExcludeControllerKeyCodes(nullptr, nullptr);
    EXPECT_EQ(List_get_Count(excluded), count);
}
