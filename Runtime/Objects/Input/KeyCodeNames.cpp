#include "Runtime/Objects/Input/KeyCodeNames.h"
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"

namespace
{
    // Longest name: "joystick 11 button 19" (21 characters).
    enum { kMaxKeyNameLength = 24 };

    // Plain storage, filled once: key names are read by the loading thread too.
    char s_KeyNames[kKeyCodeCount][kMaxKeyNameLength];
    std::once_flag s_KeyNamesOnce;

    void SetName(int code, const char* name) { std::snprintf(s_KeyNames[code], kMaxKeyNameLength, "%s", name); }

    void FillKeyNames()
    {
        static const struct { int code; const char* name; } kNamed[] = {
            {8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"}, {27, "escape"}, {32, "space"},
            {127, "delete"}, {266, "[.]"}, {267, "[/]"}, {268, "[*]"}, {269, "[-]"}, {270, "[+]"},
            {271, "enter"}, {272, "equals"}, {273, "up"}, {274, "down"}, {275, "right"}, {276, "left"},
            {277, "insert"}, {278, "home"}, {279, "end"}, {280, "page up"}, {281, "page down"},
            {300, "numlock"}, {301, "caps lock"}, {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"},
            {305, "right ctrl"}, {306, "left ctrl"}, {307, "right alt"}, {308, "left alt"}, {309, "right cmd"},
            {310, "left cmd"}, {311, "left super"}, {312, "right super"}, {313, "alt gr"}, {314, "compose"},
            {315, "help"}, {316, "print screen"}, {317, "sys req"}, {318, "break"}, {319, "menu"}, {320, "power"},
            {321, "euro"}, {322, "undo"},
        };
        for (const auto& entry : kNamed)
            SetName(entry.code, entry.name);

        // Printable ASCII keys are named by their own character; per cent (37) and the upper-case
        // letters have no key of their own.
        for (int code = 33; code <= 64; ++code)
            if (code != 37)
                s_KeyNames[code][0] = char(code);
        for (int code = 91; code <= 122; ++code)
            s_KeyNames[code][0] = char(code);

        for (int n = 0; n < 96; ++n)
            std::snprintf(s_KeyNames[160 + n], kMaxKeyNameLength, "world %d", n);
        for (int n = 0; n < 10; ++n)
            std::snprintf(s_KeyNames[256 + n], kMaxKeyNameLength, "[%d]", n);
        for (int n = 1; n <= 15; ++n)
            std::snprintf(s_KeyNames[281 + n], kMaxKeyNameLength, "f%d", n);
        for (int b = 0; b < kMouseButtonKeyCount; ++b)
            std::snprintf(s_KeyNames[kFirstMouseButtonKey + b], kMaxKeyNameLength, "mouse %d", b);
        for (int b = 0; b < kJoystickButtonCount; ++b)
            std::snprintf(s_KeyNames[kFirstAnyJoystickButtonKey + b], kMaxKeyNameLength, "joystick button %d", b);
        for (int j = 1; j <= kJoystickKeyRows; ++j)
            for (int b = 0; b < kJoystickButtonCount; ++b)
                std::snprintf(s_KeyNames[kFirstJoystickButtonKey + kJoystickButtonCount * (j - 1) + b], kMaxKeyNameLength,
                              "joystick %d button %d", j, b);
    }

    const char (&KeyNames())[kKeyCodeCount][kMaxKeyNameLength]
    {
        std::call_once(s_KeyNamesOnce, &FillKeyNames);
        return s_KeyNames;
    }

    typedef std::map<EngineString, int, std::less<>, StlLabelAllocator<std::pair<const EngineString, int>, kMemInput>> KeyNameMap;
    // Written by the class initialiser and cleanup on the main thread before and after loading;
    // readers on loading threads see either the complete map or none.
    std::atomic<KeyNameMap*> s_KeyNameMap{nullptr};
}

const char* KeyToString(int code)
{
    if (code < 0 || code >= kKeyCodeCount)
        return "";
    return KeyNames()[code];
}

int StringToKey(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    if (const KeyNameMap* map = s_KeyNameMap.load(std::memory_order_acquire))
    {
        auto it = map->find(name);
        return it == map->end() ? 0 : it->second;
    }
    const auto& names = KeyNames();
    for (int code = 1; code < kKeyCodeCount; ++code)
        if (std::strcmp(names[code], name) == 0)
            return code;
    return 0;
}

void InitKeyNames()
{
    if (s_KeyNameMap.load(std::memory_order_acquire) != nullptr)
        return;
    KeyNameMap* map = VEXEL_NEW(KeyNameMap, kMemInput);
    if (map == nullptr)
        return;
    const auto& names = KeyNames();
    // In code order, so that an equal name keeps the later code (only the empty name repeats).
    for (int code = 0; code < kKeyCodeCount; ++code)
        (*map)[EngineString(names[code])] = code;
    s_KeyNameMap.store(map, std::memory_order_release);
}

void CleanupKeyNames()
{
    KeyNameMap* map = s_KeyNameMap.exchange(nullptr, std::memory_order_acq_rel);
    VEXEL_DELETE(map, kMemInput);
}
