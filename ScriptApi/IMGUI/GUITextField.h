// The text fields of VexelEngine.GUI. Each field keeps a TextEditState per control id. Where the
// platform has an on-screen keyboard (this system's), a press on the field opens it (one keyboard at
// a time: the field pressed last owns it), every repaint takes its text, and done closes it; a
// masked field is drawn with mask characters only. Elsewhere the field is edited with the mouse and
// key events through its editor's key map.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Rect.h"

class ManagedClassBuilder;

namespace VexelEngine
{
    // A single-line field of the skin's text field style without a length limit; the field's text.
    ManagedString* GUI_TextField(void*, Rect position, ManagedString* text, const MethodRecord* method);
    // A maximum length below 0 is no limit; a longer text is cut before editing and after each change.
    void GUI_DoTextField(void*, Rect position, int32_t id, GUIContent_Instance* content, ManagedBool multiline, int32_t maxLength,
                         GUIStyle_Instance* style, const MethodRecord* method);
    void GUI_DoTextField_Masked(void*, Rect position, int32_t id, GUIContent_Instance* content, ManagedBool multiline, int32_t maxLength,
                                GUIStyle_Instance* style, ManagedString* secureText, ManagedChar maskChar, const MethodRecord* method);
    // In a repaint or a mouse-down event a text of the mask character as long as the text; otherwise the text.
    ManagedString* GUI_MaskedText(void*, ManagedString* text, ManagedChar maskChar, const MethodRecord* method);

    // The GUI class's text-field methods, added by DefineGUIClass.
    void AddGUITextFieldMethods(ManagedClassBuilder& builder);
}
