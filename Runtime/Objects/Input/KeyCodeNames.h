// The 570 key codes and the names that settings use for them ("left ctrl", "joystick 3 button 7"),
// with the lookups in both directions. Code 0 means no key.
#pragma once

enum
{
    kKeyCodeCount = 570,
    kFirstMouseButtonKey = 323,   // mouse button b is 323 + b, b in 0-6
    kMouseButtonKeyCount = 7,
    kFirstAnyJoystickButtonKey = 330, // "joystick button b", any joystick
    kFirstJoystickButtonKey = 350, // joystick j (1-11), button b: 350 + 20 * (j - 1) + b
    kJoystickButtonCount = 20,
    kJoystickKeyRows = 11
};

// The table name of a code in 0-569 (possibly ""), "" for any other code. Never null.
const char* KeyToString(int code);
// The code of a key name, 0 for the empty name and for names that are no key name. Exact match:
// case and spaces count.
int StringToKey(const char* name);

// Builds the name-to-code map once (later calls do nothing); the input manager's class
// initialiser runs it. Lookups before it, or after CleanupKeyNames, search the table directly.
void InitKeyNames();
void CleanupKeyNames();
