// The enumerations of the input classes: VexelEngine.KeyCode, IMECompositionMode, TouchPhase,
// TouchType and TouchScreenKeyboardType (int32 each). Their values pass to and from the engine
// unchanged. KeyCode has one member per named engine key code (0-569): keyboard keys by role,
// mouse buttons "MouseButton<b>", any controller's buttons "Gamepad_Button<b>" and controller j's
// "Gamepad<j>_Button<b>" (so index 8 holds 'B' exactly for the any-controller buttons).
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord KeyCode_Class;
    extern ManagedClassRecord IMECompositionMode_Class;
    extern ManagedClassRecord TouchPhase_Class;
    extern ManagedClassRecord TouchType_Class;
    extern ManagedClassRecord TouchScreenKeyboardType_Class;

    // UIKit's touch phase values.
    enum TouchPhase : int32_t
    {
        kTouchPhaseBegan = 0,
        kTouchPhaseMoved = 1,
        kTouchPhaseStationary = 2,
        kTouchPhaseEnded = 3,
        kTouchPhaseCanceled = 4
    };

    // UIKit's touch type values.
    enum TouchType : int32_t
    {
        kTouchTypeDirect = 0,
        kTouchTypeIndirect = 1,
        kTouchTypeStylus = 2
    };

    // The key-name prefixes the game's rebinding sorts keys by, and the text every controller
    // button's member name holds.
    constexpr const char* kKeyCodeMousePrefix = "MouseButton";
    constexpr const char* kKeyCodeGamepadPrefix = "Gamepad";
    constexpr int32_t kKeyCodeValueCount = 570;

    // The member name of a key code, null for a code without one (and outside 0-569).
    const char* KeyCodeMemberName(int32_t code);
    // The members in value order.
    const ManagedEnumMember* KeyCodeMembers(int32_t* count);

    void DefineInputEnumClasses(ManagedImage* image);
}
