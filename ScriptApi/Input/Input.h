// VexelEngine.Input: the player's input of the current frame (keys, virtual axes and buttons,
// mouse, touches, text-input composition). Everything but the key-code overloads, the value-type
// properties and the touch array is an internal call (rows of Runtime/Mono/ScriptingAPI/InternalCallList.h); the
// comments below say what the engine's implementations take and return.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Input/Touch.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    extern ManagedClassRecord Input_Class;

    // "VexelEngine.Input::GetKeyInt(System.Int32)", GetKeyUpInt, GetKeyDownInt, GetMouseButton,
    // GetMouseButtonDown, GetMouseButtonUp: a key code or mouse button in, held/changed out.
    // "VexelEngine.Input::GetAxis(System.String)", GetAxisRaw.
    // "VexelEngine.Input::GetButton(System.String)"
    // "VexelEngine.Input::GetJoystickNames()": string[].
    // "VexelEngine.Input::INTERNAL_get_mousePosition(VexelEngine.Vector3&)"
    // "VexelEngine.Input::get_anyKeyDown()", get_touchPressureSupported.
    // "VexelEngine.Input::get_inputString()"
    // "VexelEngine.Input::get_touchCount()"
    // "VexelEngine.Input::INTERNAL_CALL_GetTouch(System.Int32,VexelEngine.Touch&)": raises
    // ArgumentException for an index outside the frame's touches.
    // "VexelEngine.Input::set_imeCompositionMode(VexelEngine.IMECompositionMode)"
    // "VexelEngine.Input::get_compositionString()": the input method's text, empty when none.
    // "VexelEngine.Input::INTERNAL_set_compositionCursorPos(VexelEngine.Vector2&)"

    // Internal-call wrappers (static; each runs the class's initialisation check first).
    ManagedBool Input_GetKeyInt(void*, int32_t key, const MethodRecord* method);
    ManagedBool Input_GetKeyUpInt(void*, int32_t key, const MethodRecord* method);
    ManagedBool Input_GetKeyDownInt(void*, int32_t key, const MethodRecord* method);
    float Input_GetAxis(void*, ManagedString* axisName, const MethodRecord* method);
    float Input_GetAxisRaw(void*, ManagedString* axisName, const MethodRecord* method);
    ManagedBool Input_GetButton(void*, ManagedString* buttonName, const MethodRecord* method);
    ManagedArray* Input_GetJoystickNames(void*, const MethodRecord* method);
    ManagedBool Input_GetMouseButton(void*, int32_t button, const MethodRecord* method);
    ManagedBool Input_GetMouseButtonDown(void*, int32_t button, const MethodRecord* method);
    ManagedBool Input_GetMouseButtonUp(void*, int32_t button, const MethodRecord* method);
    void Input_INTERNAL_get_mousePosition(void*, Vector3* value, const MethodRecord* method);
    ManagedBool Input_get_anyKeyDown(void*, const MethodRecord* method);
    ManagedString* Input_get_inputString(void*, const MethodRecord* method);
    int32_t Input_get_touchCount(void*, const MethodRecord* method);
    void Input_INTERNAL_CALL_GetTouch(void*, int32_t index, Touch* value, const MethodRecord* method);
    ManagedBool Input_get_touchPressureSupported(void*, const MethodRecord* method);
    void Input_set_imeCompositionMode(void*, int32_t mode, const MethodRecord* method);
    ManagedString* Input_get_compositionString(void*, const MethodRecord* method);
    void Input_INTERNAL_set_compositionCursorPos(void*, Vector2* value, const MethodRecord* method);

    // Script-side members.
    // The key code's int32 value to GetKeyInt, GetKeyDownInt, GetKeyUpInt.
    ManagedBool Input_GetKey(void*, int32_t key, const MethodRecord* method);
    ManagedBool Input_GetKeyDown(void*, int32_t key, const MethodRecord* method);
    ManagedBool Input_GetKeyUp(void*, int32_t key, const MethodRecord* method);
    Vector3 Input_get_mousePosition(void*, const MethodRecord* method);
    Touch Input_GetTouch(void*, int32_t index, const MethodRecord* method);
    // A new Touch[] of this frame's touches; the count is read once (none: an empty array).
    ManagedArray* Input_get_touches(void*, const MethodRecord* method);
    // Passes a copy of the value by reference.
    void Input_set_compositionCursorPos(void*, Vector2 value, const MethodRecord* method);

    void DefineInputClass(ManagedImage* image);
}
