// The internal calls of VexelEngine.Input over the input manager's state of this frame. The
// touch and controller-name calls read the platform layer's records and are bound there
// (Runtime/Platform/iOS/InputPlatformScriptBindings.h).
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace InputScriptBindings
{
    // Key codes 1 to 569; 0 answers false, any other code raises.
    ManagedBool GetKeyInt(int32_t value);
    ManagedBool GetKeyUpInt(int32_t value);
    ManagedBool GetKeyDownInt(int32_t value);
    float GetAxis(ManagedString* axisName);
    float GetAxisRaw(ManagedString* axisName);
    ManagedBool GetButton(ManagedString* buttonName);
    // Buttons 0 to 6 (key codes 323 to 329); any other raises.
    ManagedBool GetMouseButton(int32_t value);
    ManagedBool GetMouseButtonDown(int32_t value);
    ManagedBool GetMouseButtonUp(int32_t value);
    void INTERNAL_get_mousePosition(VexelEngine::Vector3* value);
    ManagedBool get_anyKeyDown();
    ManagedString* get_inputString();
    // The text-composition state the on-screen keyboard and the GUI's text fields read.
    void set_imeCompositionMode(int32_t mode);
    ManagedString* get_compositionString();
    void INTERNAL_set_compositionCursorPos(VexelEngine::Vector2* value);
}
