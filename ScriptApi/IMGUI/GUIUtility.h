// VexelEngine.GUIUtility: the scripts' and controls' way to the native per-call GUI state
// (control ids, hot and keyboard control, GUI depth, clipboard, flags, the default skin), and the three methods the
// native GUI manager calls around every script OnGUI (BeginGUI, EndGUI, EndGUIFromException).
// Also the enumeration FocusType.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Rect.h"

namespace VexelEngine
{
    struct GUIUtility_Statics
    {
        int32_t skinMode;          // of the running GUI call, as BeginGUI got it
        int32_t callerInstanceID;  // the behaviour whose GUI call is running
    };

    extern ManagedClassRecord GUIUtility_Class;
    extern ManagedClassRecord FocusType_Class;

    int32_t GUIUtility_GetControlID_Hint(void*, int32_t hint, int32_t focus, const MethodRecord* method);
    int32_t GUIUtility_GetControlID(void*, int32_t focus, const MethodRecord* method);
    int32_t GUIUtility_GetControlID_HintRect(void*, int32_t hint, int32_t focus, Rect position, const MethodRecord* method);
    int32_t GUIUtility_GetControlID_Rect(void*, int32_t focus, Rect position, const MethodRecord* method);
    int32_t GUIUtility_get_hotControl(void*, const MethodRecord* method);
    void GUIUtility_set_hotControl(void*, int32_t value, const MethodRecord* method);
    int32_t GUIUtility_get_keyboardControl(void*, const MethodRecord* method);
    void GUIUtility_set_keyboardControl(void*, int32_t value, const MethodRecord* method);
    ManagedObjectHeader* GUIUtility_GetStateObject(void*, ManagedObjectHeader* type, int32_t controlID, const MethodRecord* method);
    float GUIUtility_get_pixelsPerPoint(void*, const MethodRecord* method);
    ManagedString* GUIUtility_get_systemCopyBuffer(void*, const MethodRecord* method);
    void GUIUtility_set_systemCopyBuffer(void*, ManagedString* value, const MethodRecord* method);
    void GUIUtility_set_mouseUsed(void*, ManagedBool value, const MethodRecord* method);
    void GUIUtility_set_textFieldInput(void*, ManagedBool value, const MethodRecord* method);
    int32_t GUIUtility_Internal_GetGUIDepth(void*, const MethodRecord* method);
    void GUIUtility_Internal_ExitGUI(void*, const MethodRecord* method);
    // Raises ArgumentException unless a GUI call is running (GUI depth above 0).
    void GUIUtility_CheckOnGUI(void*, const MethodRecord* method);

    // The built-in skin of the running call's skin mode (Internal_GetDefaultSkin), or null.
    ManagedObjectHeader* GUIUtility_GetDefaultSkin(void*, const MethodRecord* method);

    // Keeps the skin mode and caller, installs the default skin (GUI.skin = null), begins the
    // caller's layout when the layout type is not 0, then clears the GUI's changed flag. Raises
    // ArgumentException unless the GUI depth was raised first.
    void GUIUtility_BeginGUI(void*, int32_t skinMode, int32_t instanceID, int32_t layoutType, const MethodRecord* method);
    // In a Layout event the layout pass of the type (1 normal, 2 full screen), then the caller's
    // layout cache selected again and the shared temporary contents cleared; Internal_ExitGUI
    // always runs, also when a step raised.
    void GUIUtility_EndGUI(void*, int32_t layoutType, const MethodRecord* method);
    // True, after Internal_ExitGUI, when the exception or its inner exception is exactly a
    // GUIExitException; false (calling nothing) otherwise and for null.
    ManagedBool GUIUtility_EndGUIFromException(void*, ManagedException* exception, const MethodRecord* method);

    void DefineGUIUtilityClass(ManagedImage* image);
}
