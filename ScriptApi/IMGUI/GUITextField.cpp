#include "ScriptApi/IMGUI/GUITextField.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUISettings.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/TextEditState.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Text/TextClasses.h"

namespace VexelEngine
{
    namespace
    {
        constexpr int32_t kKeyboardFocus = 1;
        constexpr int32_t kTabKeyCode = 9;

        Event_Instance* CurrentEvent() { return Event_get_current(nullptr, nullptr); }
        bool Contains(Rect rect, Vector2 point) { return Rect_Contains(&rect, point, nullptr) != 0; }
        int32_t KeyboardControl() { return GUIUtility_get_keyboardControl(nullptr, nullptr); }

        ManagedString* CutTo(ManagedString* text, int32_t maxLength)
        {
            if (maxLength >= 0 && text != nullptr && text->length > maxLength)
                return String_Substring(text, 0, maxLength, nullptr);
            return text;
        }

        TextEditState_Instance* EditorOf(int32_t id)
        {
            ManagedObjectHeader* state = GUIUtility_GetStateObject(nullptr, TypeFromHandle(&TextEditState_Class), id, nullptr);
            return reinterpret_cast<TextEditState_Instance*>(state);
        }

        void HandleTouchTextField(Rect r, int32_t id, GUIContent_Instance* c, bool multiline, int32_t maxLength, GUIStyle_Instance* s,
                                  ManagedString* secureText, ManagedChar maskChar, TextEditState_Instance* editor)
        {
            Event_Instance* current = CurrentEvent();
            GUI_Statics* statics = GUI_GetStatics();
            switch (Event_get_type(current, nullptr))
            {
                case kEventMouseDown:
                    if (!Contains(r, Event_get_mousePosition(current, nullptr)))
                        return;
                    GUIUtility_set_hotControl(nullptr, id, nullptr);
                    // The field pressed before gives up its keyboard.
                    if (statics->s_HotTextField != -1 && statics->s_HotTextField != id)
                        EditorOf(statics->s_HotTextField)->onScreenKeyboard = nullptr;
                    statics->s_HotTextField = id;
                    if (KeyboardControl() != id)
                        GUIUtility_set_keyboardControl(nullptr, id, nullptr);
                    editor->onScreenKeyboard = TouchScreenKeyboard_Open(nullptr, secureText != nullptr ? secureText : c->m_Text, 0, true,
                                                                        multiline, secureText != nullptr, nullptr);
                    Event_Use(current, nullptr);
                    return;
                case kEventRepaint:
                {
                    if (editor->onScreenKeyboard != nullptr)
                    {
                        c->m_Text = CutTo(TouchScreenKeyboard_get_text(editor->onScreenKeyboard, nullptr), maxLength);
                        if (TouchScreenKeyboard_get_done(editor->onScreenKeyboard, nullptr))
                        {
                            editor->onScreenKeyboard = nullptr;
                            GUI_set_changed(nullptr, true, nullptr);
                        }
                    }
                    ManagedString* shown = c->m_Text;
                    if (secureText != nullptr)
                        c->m_Text = GUI_MaskedText(nullptr, shown, maskChar, nullptr);
                    NullCheck(s);
                    GUIStyle_Draw_ControlIDOn(s, r, c, id, false, nullptr);
                    c->m_Text = shown;
                    return;
                }
                default:
                    return;
            }
        }

        ManagedObjectHeader* FontFor(GUIStyle_Instance* style)
        {
            ManagedObjectHeader* font = GUIStyle_get_font(style, nullptr);
            if (Object_op_Implicit(nullptr, static_cast<Object_Instance*>(font), nullptr))
                return font;
            GUISkin_Instance* skin = GUI_get_skin(nullptr, nullptr);
            NullCheck(skin);
            return GUISkin_get_font(skin, nullptr);
        }

        void HandleKeyboardTextField(Rect r, int32_t id, GUIContent_Instance* c, bool multiline, int32_t maxLength, GUIStyle_Instance* s,
                                     TextEditState_Instance* editor)
        {
            Event_Instance* current = CurrentEvent();
            bool changed = false;
            switch (Event_get_type(current, nullptr))
            {
                case kEventMouseDown:
                {
                    const Vector2 mouse = Event_get_mousePosition(current, nullptr);
                    if (!Contains(r, mouse))
                        break;
                    GUIUtility_set_hotControl(nullptr, id, nullptr);
                    GUIUtility_set_keyboardControl(nullptr, id, nullptr);
                    editor->hasFocus = true;
                    TextEditState_MoveCursorToPoint(editor, mouse, nullptr);
                    GUISettings_Instance* settings = GUISkin_get_settings(GUI_get_skin(nullptr, nullptr), nullptr);
                    const int32_t clicks = Event_get_clickCount(current, nullptr);
                    if (clicks == 2 && GUISettings_get_doubleClickSelectsWord(settings, nullptr))
                    {
                        TextEditState_SelectWordAtCursor(editor, nullptr);
                        TextEditState_SetClickSnap(editor, kSnapWords, nullptr);
                        TextEditState_SetDragSelectsWholeUnits(editor, true, nullptr);
                    }
                    if (clicks == 3 && GUISettings_get_tripleClickSelectsLine(settings, nullptr))
                    {
                        TextEditState_SelectParagraphAtCursor(editor, nullptr);
                        TextEditState_SetDragSelectsWholeUnits(editor, true, nullptr);
                        TextEditState_SetClickSnap(editor, kSnapParagraphs, nullptr);
                    }
                    Event_Use(current, nullptr);
                    break;
                }
                case kEventMouseUp:
                    if (GUIUtility_get_hotControl(nullptr, nullptr) == id)
                    {
                        TextEditState_SetDragSelectsWholeUnits(editor, false, nullptr);
                        GUIUtility_set_hotControl(nullptr, 0, nullptr);
                        Event_Use(current, nullptr);
                    }
                    break;
                case kEventMouseDrag:
                    if (GUIUtility_get_hotControl(nullptr, nullptr) == id)
                    {
                        const Vector2 mouse = Event_get_mousePosition(current, nullptr);
                        if (Event_get_shift(current, nullptr))
                            TextEditState_MoveCursorToPoint(editor, mouse, nullptr);
                        else
                            TextEditState_SelectToPoint(editor, mouse, nullptr);
                        Event_Use(current, nullptr);
                    }
                    break;
                case kEventKeyDown:
                {
                    if (KeyboardControl() != id)
                        return;
                    if (TextEditState_HandleKeyEvent(editor, current, nullptr))
                    {
                        Event_Use(current, nullptr);
                        c->m_Text = TextEditState_get_text(editor, nullptr);
                        changed = true;
                        break;
                    }
                    const ManagedChar ch = Event_get_character(current, nullptr);
                    if (Event_get_keyCode(current, nullptr) == kTabKeyCode || ch == '\t')
                        return;
                    if (ch == '\n' && !multiline && !Event_get_alt(current, nullptr))
                        return;
                    auto* font = static_cast<Font_Instance*>(FontFor(s));
                    if (ch == '\n' || Font_HasCharacter(font, ch, nullptr))
                    {
                        TextEditState_Insert(editor, ch, nullptr);
                        changed = true;
                    }
                    else if (ch == 0)
                    {
                        ManagedString* composition = Input_get_compositionString(nullptr, nullptr);
                        if (composition != nullptr && composition->length != 0)
                        {
                            TextEditState_ReplaceSelection(editor, nullptr, nullptr);
                            changed = true;
                        }
                        Event_Use(current, nullptr);
                    }
                    break;
                }
                case kEventRepaint:
                    if (KeyboardControl() != id)
                    {
                        NullCheck(s);
                        GUIStyle_Draw_ControlIDOn(s, r, c, id, false, nullptr);
                    }
                    else
                        TextEditState_Draw(editor, c->m_Text, nullptr);
                    break;
                default:
                    break;
            }
            if (KeyboardControl() == id)
                GUIUtility_set_textFieldInput(nullptr, true, nullptr);
            if (changed)
            {
                GUI_set_changed(nullptr, true, nullptr);
                c->m_Text = CutTo(TextEditState_get_text(editor, nullptr), maxLength);
                Event_Use(current, nullptr);
            }
        }
    }

    ManagedString* GUI_TextField(void*, Rect position, ManagedString* text, const MethodRecord*)
    {
        GUIContent_Instance* content = GUIContent_Temp_Text(nullptr, text, nullptr);
        const int32_t id = GUIUtility_GetControlID_Rect(nullptr, kKeyboardFocus, position, nullptr);
        GUISkin_Instance* skin = GUI_get_skin(nullptr, nullptr);
        NullCheck(skin);
        GUI_DoTextField(nullptr, position, id, content, false, -1, skin->m_BuiltinStyles[kSkinStyleTextField], nullptr);
        return content->m_Text;
    }

    void GUI_DoTextField(void*, Rect position, int32_t id, GUIContent_Instance* content, ManagedBool multiline, int32_t maxLength,
                         GUIStyle_Instance* style, const MethodRecord*)
    {
        GUI_DoTextField_Masked(nullptr, position, id, content, multiline, maxLength, style, nullptr, 0, nullptr);
    }

    void GUI_DoTextField_Masked(void*, Rect position, int32_t id, GUIContent_Instance* content, ManagedBool multiline, int32_t maxLength,
                                GUIStyle_Instance* style, ManagedString* secureText, ManagedChar maskChar, const MethodRecord*)
    {
        NullCheck(content);
        content->m_Text = CutTo(content->m_Text, maxLength);
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        TextEditState_Instance* editor = EditorOf(id);
        TextEditState_set_text(editor, content->m_Text, nullptr);
        // The style first: a changed rectangle measures the text with it.
        editor->style = style;
        TextEditState_set_position(editor, position, nullptr);
        editor->isMultiline = multiline;
        editor->controlId = id;
        TextEditState_DetectFocusChange(editor, nullptr);
        if (TouchScreenKeyboard_get_isSupported(nullptr, nullptr))
            HandleTouchTextField(position, id, content, multiline != 0, maxLength, style, secureText, maskChar, editor);
        else
            HandleKeyboardTextField(position, id, content, multiline != 0, maxLength, style, editor);
        TextEditState_UpdateScrollOffsetIfNeeded(editor, nullptr);
    }

    ManagedString* GUI_MaskedText(void*, ManagedString* text, ManagedChar maskChar, const MethodRecord*)
    {
        const int32_t type = Event_get_type(CurrentEvent(), nullptr);
        if (type != kEventRepaint && type != kEventMouseDown)
            return text;
        NullCheck(text);
        ManagedString* masked = StringFromUtf16(text->chars, text->length);
        for (int32_t i = 0; i < masked->length; ++i)
            masked->chars[i] = maskChar;
        return masked;
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_TextField[] = {&Rect_Class, &::String_Class};
        ManagedClassRecord* const s_DoTextField[] = {&Rect_Class,       &::Int32_Class, &GUIContent_Class, &::Boolean_Class,
                                                     &::Int32_Class,    &GUIStyle_Class};
        ManagedClassRecord* const s_DoTextFieldMasked[] = {&Rect_Class,    &::Int32_Class,   &GUIContent_Class, &::Boolean_Class,
                                                           &::Int32_Class, &GUIStyle_Class,  &::String_Class,   &::Char_Class};
        ManagedClassRecord* const s_MaskedText[] = {&::String_Class, &::Char_Class};

        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&GUI_TextField>("TextField", kStatic, &::String_Class), s_TextField),
            WithParameterClasses(MakeMethod<&GUI_DoTextField>("DoTextField", kStatic), s_DoTextField),
            WithParameterClasses(MakeMethod<&GUI_DoTextField_Masked>("DoTextField", kStatic), s_DoTextFieldMasked),
            WithParameterClasses(MakeMethod<&GUI_MaskedText>("MaskedText", kStatic, &::String_Class), s_MaskedText),
        };
    }

    void AddGUITextFieldMethods(ManagedClassBuilder& builder)
    {
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
