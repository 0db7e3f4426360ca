#include "ScriptApi/Input/InputEnums.h"
#include <cstdio>
#include <mutex>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace VexelEngine
{
    ManagedClassRecord KeyCode_Class;
    ManagedClassRecord IMECompositionMode_Class;
    ManagedClassRecord TouchPhase_Class;
    ManagedClassRecord TouchType_Class;
    ManagedClassRecord TouchScreenKeyboardType_Class;

    namespace
    {
        enum { kMemberNameLength = 24 };

        // Names by value; an empty entry is a code without a member.
        char s_Names[kKeyCodeValueCount][kMemberNameLength];
        ManagedEnumMember s_Members[kKeyCodeValueCount];
        int32_t s_MemberCount = 0;
        std::once_flag s_MembersOnce;

        void Name(int32_t code, const char* text) { std::snprintf(s_Names[code], kMemberNameLength, "%s", text); }

        void FillMembers()
        {
            static const struct { int32_t code; const char* name; } kNamed[] = {
                {0, "NoKey"}, {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"}, {27, "Escape"},
                {32, "Space"}, {33, "Exclamation"}, {34, "DoubleQuote"}, {35, "Hash"}, {36, "Dollar"}, {38, "Ampersand"},
                {39, "Apostrophe"}, {40, "ParenOpen"}, {41, "ParenClose"}, {42, "Star"}, {43, "Plus"}, {44, "Comma"},
                {45, "Minus"}, {46, "Period"}, {47, "Slash"}, {58, "Colon"}, {59, "Semicolon"}, {60, "LessThan"},
                {61, "Equals"}, {62, "GreaterThan"}, {63, "Question"}, {64, "At"}, {91, "BracketOpen"}, {92, "Backslash"},
                {93, "BracketClose"}, {94, "Caret"}, {95, "Underscore"}, {96, "Grave"}, {127, "Delete"},
                {266, "NumpadPeriod"}, {267, "NumpadSlash"}, {268, "NumpadStar"}, {269, "NumpadMinus"}, {270, "NumpadPlus"},
                {271, "NumpadEnter"}, {272, "NumpadEquals"}, {273, "ArrowUp"}, {274, "ArrowDown"}, {275, "ArrowRight"},
                {276, "ArrowLeft"}, {277, "Insert"}, {278, "Home"}, {279, "End"}, {280, "PageUp"}, {281, "PageDown"},
                {300, "NumLock"}, {301, "CapsLock"}, {302, "ScrollLock"}, {303, "ShiftRight"}, {304, "ShiftLeft"},
                {305, "ControlRight"}, {306, "ControlLeft"}, {307, "AltRight"}, {308, "AltLeft"}, {309, "CommandRight"},
                {310, "CommandLeft"}, {311, "SuperLeft"}, {312, "SuperRight"}, {313, "AltGraph"}, {314, "Compose"},
                {315, "Help"}, {316, "PrintScreen"}, {317, "SysRequest"}, {318, "Break"}, {319, "Menu"}, {320, "Power"},
                {321, "Euro"}, {322, "Undo"},
            };
            for (const auto& entry : kNamed)
                Name(entry.code, entry.name);
            for (int32_t d = 0; d < 10; ++d)
                std::snprintf(s_Names[48 + d], kMemberNameLength, "Digit%d", d);
            for (int32_t l = 0; l < 26; ++l)
                std::snprintf(s_Names[97 + l], kMemberNameLength, "Letter%c", char('A' + l));
            for (int32_t n = 0; n < 96; ++n)
                std::snprintf(s_Names[160 + n], kMemberNameLength, "Intl%d", n);
            for (int32_t n = 0; n < 10; ++n)
                std::snprintf(s_Names[256 + n], kMemberNameLength, "Numpad%d", n);
            for (int32_t n = 1; n <= 15; ++n)
                std::snprintf(s_Names[281 + n], kMemberNameLength, "F%d", n);
            for (int32_t b = 0; b < 7; ++b)
                std::snprintf(s_Names[323 + b], kMemberNameLength, "%s%d", kKeyCodeMousePrefix, b);
            for (int32_t b = 0; b < 20; ++b)
                std::snprintf(s_Names[330 + b], kMemberNameLength, "%s_Button%d", kKeyCodeGamepadPrefix, b);
            for (int32_t j = 1; j <= 11; ++j)
                for (int32_t b = 0; b < 20; ++b)
                    std::snprintf(s_Names[350 + 20 * (j - 1) + b], kMemberNameLength, "%s%d_Button%d", kKeyCodeGamepadPrefix, j, b);
            for (int32_t code = 0; code < kKeyCodeValueCount; ++code)
                if (s_Names[code][0] != '\0')
                    s_Members[s_MemberCount++] = ManagedEnumMember{s_Names[code], code};
        }

        void DefineInt32Enum(ManagedImage* image, ManagedClassRecord& klass, const char* name)
        {
            ManagedClassBuilder(image, klass, "VexelEngine", name, &Enum_Class, 0)
                .Enum(&Int32_Class)
                .Sealed()
                .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
        }
    }

    const ManagedEnumMember* KeyCodeMembers(int32_t* count)
    {
        std::call_once(s_MembersOnce, &FillMembers);
        if (count != nullptr)
            *count = s_MemberCount;
        return s_Members;
    }

    const char* KeyCodeMemberName(int32_t code)
    {
        if (code < 0 || code >= kKeyCodeValueCount)
            return nullptr;
        std::call_once(s_MembersOnce, &FillMembers);
        return s_Names[code][0] != '\0' ? s_Names[code] : nullptr;
    }

    void DefineInputEnumClasses(ManagedImage* image)
    {
        int32_t count = 0;
        const ManagedEnumMember* members = KeyCodeMembers(&count);
        ManagedClassBuilder(image, KeyCode_Class, "VexelEngine", "KeyCode", &Enum_Class, 0)
            .Enum(&Int32_Class)
            .Sealed()
            .EnumMembers(members, count)
            .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
        DefineInt32Enum(image, IMECompositionMode_Class, "IMECompositionMode");
        DefineInt32Enum(image, TouchPhase_Class, "TouchPhase");
        DefineInt32Enum(image, TouchType_Class, "TouchType");
        DefineInt32Enum(image, TouchScreenKeyboardType_Class, "TouchScreenKeyboardType");
    }
}
