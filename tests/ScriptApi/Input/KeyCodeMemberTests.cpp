// VexelEngine.KeyCode's members: one per engine key code that has a name, so that Enum.ToString of
// every named code the game's bindings use (0-449) is a name, never digits; names that are
// identifiers and unique; the mouse and controller prefixes the rebinding sorts keys by; and 'B' at
// index 8 for exactly the any-controller buttons.
#include <gtest/gtest.h>
#include <cctype>
#include <set>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "ScriptApi/Input/InputEnums.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"

using namespace VexelEngine;

namespace
{
    std::string KeyCodeText(int32_t code)
    {
        ManagedObjectHeader* boxed = BoxValue(&KeyCode_Class, &code);
        return ApplicationTests::Utf8(Enum_ToString(boxed, nullptr));
    }

    bool IsIdentifier(const std::string& name)
    {
        if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
            return false;
        for (char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                return false;
        return true;
    }
}

TEST(KeyCodeMembers, EveryNamedEngineCodeHasOneUniqueIdentifierAndToStringNamesCodesUpTo449)
{
    std::set<std::string> seen;
    for (int32_t code = 0; code < kKeyCodeValueCount; ++code)
    {
        const char* member = KeyCodeMemberName(code);
        const bool engineNamed = code == 0 || KeyToString(code)[0] != '\0';
        ASSERT_EQ(member != nullptr, engineNamed) << "code " << code << " engine name '" << KeyToString(code) << "'";
        if (member == nullptr)
            continue;
        EXPECT_TRUE(IsIdentifier(member)) << code << " " << member;
        EXPECT_TRUE(seen.insert(member).second) << "repeated " << member;
        EXPECT_EQ(KeyCodeText(code), member);
    }
    for (int32_t code = 0; code < 450; ++code)
        EXPECT_EQ(KeyCodeText(code) == std::to_string(code), code != 0 && KeyToString(code)[0] == '\0') << code;
    EXPECT_EQ(KeyCodeText(37), "37") << "a code without a member reads as its digits";
    EXPECT_EQ(KeyCodeText(0), "NoKey");
    EXPECT_EQ(KeyCodeText(27), "Escape");
}

TEST(KeyCodeMembers, CategoriesFollowThePrefixesAndIndexEightMarksTheAnyControllerButtons)
{
    const std::string mouse = kKeyCodeMousePrefix, pad = kKeyCodeGamepadPrefix;
    for (int32_t code = 0; code < kKeyCodeValueCount; ++code)
    {
        const char* member = KeyCodeMemberName(code);
        if (member == nullptr)
            continue;
        const std::string name = member;
        const bool isMouse = code >= kFirstMouseButtonKey && code < kFirstMouseButtonKey + kMouseButtonKeyCount;
        const bool isPad = code >= kFirstAnyJoystickButtonKey;
        const bool isAnyPad = isPad && code < kFirstJoystickButtonKey;
        EXPECT_EQ(name.rfind(mouse, 0) == 0, isMouse) << name;
        EXPECT_EQ(name.rfind(pad, 0) == 0, isPad) << name;
        EXPECT_EQ(name.find(pad) != std::string::npos, isPad) << name;
        EXPECT_EQ(name.size() > 8 && name[8] == 'B', isAnyPad) << name;
    }
    EXPECT_STREQ(KeyCodeMemberName(344), "Gamepad_Button14");
    EXPECT_STREQ(KeyCodeMemberName(445), "Gamepad5_Button15");
}
