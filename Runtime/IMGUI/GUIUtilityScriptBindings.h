// The engine side of VexelEngine.GUIUtility (control ids, hot and keyboard control, the copy
// buffer, the OnGUI depth and flags) and VexelEngine.GUIClip (the clip stack). Every call but
// the copy buffer's, the text-field flag's and the default skin's works on the current display's GUI state and raises
// InvalidOperationException while the GUI is not running.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace GUIUtilityScriptBindings
{
    float Internal_GetPixelsPerPoint();
    int32_t GetControlID(int32_t hint, int32_t focusType);
    int32_t INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focusType, VexelEngine::Rect* rect);
    // The hot control that all displays share.
    int32_t Internal_GetHotControl();
    void Internal_SetHotControl(int32_t value);
    int32_t get_keyboardControl();
    void set_keyboardControl(int32_t value);
    ManagedString* get_systemCopyBuffer();
    void set_systemCopyBuffer(ManagedString* value);
    void Internal_ExitGUI();
    // How many OnGUI calls of the display are running.
    int32_t Internal_GetGUIDepth();
    void set_mouseUsed(ManagedBool value);
    // The input manager's text-field-input flag; nothing without an input manager.
    void set_textFieldInput(ManagedBool value);
    // The managed GUISkin of the built-in skin (GetGUIDefaultSkin), or null while the built-in
    // resources hold none. The player has one skin for every skin mode.
    ManagedObjectHeader* Internal_GetDefaultSkin(int32_t skinMode);
}

namespace GUIClipScriptBindings
{
    // The scroll offset goes in as a copy: the script's value stays as it is.
    void INTERNAL_CALL_Push(VexelEngine::Rect* screenRect, VexelEngine::Vector2* scrollOffset, VexelEngine::Vector2* renderOffset,
                            ManagedBool resetOffset);
    void Pop();
}
