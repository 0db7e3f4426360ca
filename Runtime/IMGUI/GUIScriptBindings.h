// The engine side of VexelEngine.GUI (colours and flags of the current GUI state, the native
// label, button and toggle, named keyboard focus, windows), of the window rects of
// VexelEngine.GUILayoutUtility and of VexelEngine.GUISettings. Every call works on the current
// display's GUI state and raises InvalidOperationException while the GUI is not running; a null
// style pointer raises NullReferenceException "GetRef".
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace VexelEngine { struct InternalDrawTextureArguments; }

namespace GUIScriptBindings
{
    void INTERNAL_get_color(VexelEngine::Color* value);
    void INTERNAL_set_color(VexelEngine::Color* value);
    void INTERNAL_set_backgroundColor(VexelEngine::Color* value);
    void INTERNAL_set_contentColor(VexelEngine::Color* value);
    void set_changed(ManagedBool value);
    ManagedBool get_enabled();
    void set_enabled(ManagedBool value);
    void INTERNAL_CALL_DoLabel(VexelEngine::Rect* position, ManagedObjectHeader* content, void* style);
    ManagedBool INTERNAL_CALL_DoButton(VexelEngine::Rect* position, ManagedObjectHeader* content, void* style);
    ManagedBool INTERNAL_CALL_DoToggle(VexelEngine::Rect* position, int32_t controlID, ManagedBool value, ManagedObjectHeader* content, void* style);
    // The wrappers of the GUI's clip and blit materials, made on first use.
    ManagedObjectHeader* get_blendMaterial();
    ManagedObjectHeader* get_blitMaterial();
    void SetNextControlName(ManagedString* name);
    void FocusControl(ManagedString* name);
    ManagedBool get_usePageScrollbars();
    void InternalRepaintEditorWindow();
    // The window's rect after the declaration, into value.
    void INTERNAL_CALL_DoWindow(int32_t windowID, VexelEngine::Rect* clientRect, ManagedDelegate* function, ManagedObjectHeader* title,
                                ManagedObjectHeader* style, ManagedObjectHeader* skin, ManagedBool forceRectOnLayout, VexelEngine::Rect* value);
    void BringWindowToFront(int32_t windowID);
    void FocusWindow(int32_t windowID);
}

namespace GraphicsScriptBindings
{
    // The script's texture drawing: DrawGUITexture with the record's rects, borders and colour, the
    // native texture (none for a null reference) and material (the GUI texture material for none).
    void DrawTexture(VexelEngine::InternalDrawTextureArguments* arguments);
}

namespace GUILayoutUtilityScriptBindings
{
    // (0, 0, 0, 0) for a window never declared or a display without windows.
    void INTERNAL_CALL_Internal_GetWindowRect(int32_t windowID, VexelEngine::Rect* value);
    void INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, VexelEngine::Rect* rect);
}

namespace GUISettingsScriptBindings
{
    float Internal_GetCursorFlashSpeed();
}
