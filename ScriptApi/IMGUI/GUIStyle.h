// VexelEngine.GUIStyle: how a control looks. The managed object holds the handle of a native style
// (the engine's GUIStyle) and hands out views of its eight states and four rectangle offsets,
// made on first read and kept; drawing and measuring are internal calls on the handle. Also the
// enumerations ImagePosition, TextAnchor, TextClipping and FontStyle, and the argument records of
// the two drawing calls.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Math/Vector2.h"

namespace VexelEngine
{
    enum GUIStyleStateIndex : int32_t
    {
        kStyleNormal = 0,
        kStyleHover,
        kStyleActive,
        kStyleFocused,
        kStyleOnNormal,
        kStyleOnHover,
        kStyleOnActive,
        kStyleOnFocused,
        kStyleStateCount
    };
    // The native offset indices (the managed fields keep padding before margin).
    enum GUIStyleOffsetIndex : int32_t
    {
        kStyleBorder = 0,
        kStyleMargin = 1,
        kStylePadding = 2,
        kStyleOverflow = 3
    };

    struct GUIStyle_Instance : ManagedObjectHeader
    {
        void* m_Handle;  // the native style
        GUIStyleState_Instance* m_States[kStyleStateCount];  // m_Normal ... m_OnFocused, null until first read
        RectOffset_Instance* m_Border;
        RectOffset_Instance* m_Padding;
        RectOffset_Instance* m_Margin;
        RectOffset_Instance* m_Overflow;
        ManagedObjectHeader* m_CachedFont;  // VexelEngine.Font last set, or read after loading
    };
    // The native bindings read the style from the first field.
    static_assert(offsetof(GUIStyle_Instance, m_Handle) == sizeof(ManagedObjectHeader));
    static_assert(offsetof(GUIStyle_Instance, m_Border) == 88 && offsetof(GUIStyle_Instance, m_CachedFont) == 120);

    struct GUIStyle_Statics
    {
        GUIStyle_Instance* s_None;   // the shared empty style, made on first read
        ManagedBool showKeyboardFocus;  // true from class initialisation
    };

    // VexelEngine.Internal_DrawArguments, passed by reference to Internal_Draw.
    struct Internal_DrawArguments
    {
        void* target;
        Rect position;
        int32_t isHover;
        int32_t isActive;
        int32_t on;
        int32_t hasKeyboardFocus;
    };
    static_assert(offsetof(Internal_DrawArguments, position) == 8 && offsetof(Internal_DrawArguments, hasKeyboardFocus) == 36 &&
                  sizeof(Internal_DrawArguments) == 40);

    // VexelEngine.Internal_DrawWithTextSelectionArguments, zero-filled before it is set.
    struct Internal_DrawWithTextSelectionArguments
    {
        void* target;
        Rect position;
        int32_t firstPos;
        int32_t lastPos;
        Color cursorColor;
        Color selectionColor;
        int32_t isHover;
        int32_t isActive;
        int32_t on;
        int32_t hasKeyboardFocus;
        int32_t drawSelectionAsComposition;
    };
    static_assert(offsetof(Internal_DrawWithTextSelectionArguments, position) == 8 &&
                  offsetof(Internal_DrawWithTextSelectionArguments, cursorColor) == 32 &&
                  offsetof(Internal_DrawWithTextSelectionArguments, isHover) == 64 &&
                  offsetof(Internal_DrawWithTextSelectionArguments, drawSelectionAsComposition) == 80 &&
                  sizeof(Internal_DrawWithTextSelectionArguments) == 88);

    extern ManagedClassRecord GUIStyle_Class;
    extern ManagedClassRecord ImagePosition_Class;
    extern ManagedClassRecord TextAnchor_Class;
    extern ManagedClassRecord TextClipping_Class;
    extern ManagedClassRecord FontStyle_Class;
    extern ManagedClassRecord Internal_DrawArguments_Class;
    extern ManagedClassRecord Internal_DrawWithTextSelectionArguments_Class;

    // Init (a new native style owned by the object); InitCopy (a copy of the other's native style).
    void GUIStyle_ctor(GUIStyle_Instance* self, const MethodRecord* method);
    void GUIStyle_ctor_Copy(GUIStyle_Instance* self, GUIStyle_Instance* other, const MethodRecord* method);
    // Cleanup, then the root finaliser; an exception of the clean-up is passed on afterwards.
    void GUIStyle_Finalize(GUIStyle_Instance* self, const MethodRecord* method);

    // The properties that are one internal call with the style, named by the call's row: the
    // value as it crosses (enumerations as int32_t, bools as ManagedBool), and the Vector2 ones
    // by reference.
    template<class Row, class T>
    T GUIStyle_GetValue(GUIStyle_Instance* self, const MethodRecord*)
    {
        return InternalCalls::InternalCall<Row>()(self);
    }
    template<class Row, class T>
    void GUIStyle_SetValue(GUIStyle_Instance* self, T value, const MethodRecord*)
    {
        InternalCalls::InternalCall<Row>()(self, value);
    }
    template<class Row>
    Vector2 GUIStyle_GetVector(GUIStyle_Instance* self, const MethodRecord*)
    {
        Vector2 value{};
        InternalCalls::InternalCall<Row>()(self, &value);
        return value;
    }
    template<class Row>
    void GUIStyle_SetVector(GUIStyle_Instance* self, Vector2 value, const MethodRecord*)
    {
        InternalCalls::InternalCall<Row>()(self, &value);
    }

    ManagedString* GUIStyle_get_name(GUIStyle_Instance* self, const MethodRecord* method);
    void GUIStyle_set_name(GUIStyle_Instance* self, ManagedString* value, const MethodRecord* method);
    // The view of a state (index 0 to 7), made on first read and kept; setting copies the given
    // state's background and text colour into this style's state (a null state raises
    // NullReferenceException).
    GUIStyleState_Instance* GUIStyle_GetState(GUIStyle_Instance* self, int32_t index);
    void GUIStyle_SetState(GUIStyle_Instance* self, int32_t index, GUIStyleState_Instance* value);
    // The view of an offset (native index 0 to 3), made on first read and kept; setting copies the
    // values.
    RectOffset_Instance* GUIStyle_GetOffset(GUIStyle_Instance* self, int32_t index);
    void GUIStyle_SetOffset(GUIStyle_Instance* self, int32_t index, RectOffset_Instance* value);
    RectOffset_Instance* GUIStyle_get_padding(GUIStyle_Instance* self, const MethodRecord* method);
    GUIStyleState_Instance* GUIStyle_get_normal(GUIStyle_Instance* self, const MethodRecord* method);
    ManagedObjectHeader* GUIStyle_get_font(GUIStyle_Instance* self, const MethodRecord* method);
    // SetFontInternal, then m_CachedFont = value.
    void GUIStyle_set_font(GUIStyle_Instance* self, ManagedObjectHeader* value, const MethodRecord* method);
    float GUIStyle_get_fixedWidth(GUIStyle_Instance* self, const MethodRecord* method);
    float GUIStyle_get_fixedHeight(GUIStyle_Instance* self, const MethodRecord* method);
    void GUIStyle_set_stretchHeight(GUIStyle_Instance* self, ManagedBool value, const MethodRecord* method);
    // The native line height rounded to the nearest whole number, halves to the even one.
    float GUIStyle_get_lineHeight(GUIStyle_Instance* self, const MethodRecord* method);
    // The font styles without a font of their own use.
    void GUIStyle_SetDefaultFont(void*, ManagedObjectHeader* font, const MethodRecord* method);

    void GUIStyle_Draw(GUIStyle_Instance* self, Rect position, ManagedBool isHover, ManagedBool isActive, ManagedBool on,
                       ManagedBool hasKeyboardFocus, const MethodRecord* method);
    void GUIStyle_Draw_Text(GUIStyle_Instance* self, Rect position, ManagedString* text, ManagedBool isHover, ManagedBool isActive,
                            ManagedBool on, ManagedBool hasKeyboardFocus, const MethodRecord* method);
    void GUIStyle_Draw_Image(GUIStyle_Instance* self, Rect position, ManagedObjectHeader* image, ManagedBool isHover, ManagedBool isActive,
                             ManagedBool on, ManagedBool hasKeyboardFocus, const MethodRecord* method);
    void GUIStyle_Draw_Content(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, ManagedBool isHover, ManagedBool isActive,
                               ManagedBool on, ManagedBool hasKeyboardFocus, const MethodRecord* method);
    // Hover, active and focus worked out natively from the control id; a null content logs an
    // error and draws nothing.
    void GUIStyle_Draw_ControlID(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID,
                                 const MethodRecord* method);
    void GUIStyle_Draw_ControlIDOn(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID, ManagedBool on,
                                   const MethodRecord* method);
    // Only during Repaint, in the cursor colour of the blink (the control id is not used).
    void GUIStyle_DrawCursor(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID, int32_t character,
                             const MethodRecord* method);
    void GUIStyle_DrawWithTextSelection(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID,
                                        int32_t firstSelectedCharacter, int32_t lastSelectedCharacter,
                                        ManagedBool drawSelectionAsComposition, const MethodRecord* method);
    void GUIStyle_DrawWithTextSelection_Selection(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID,
                                                  int32_t firstSelectedCharacter, int32_t lastSelectedCharacter, const MethodRecord* method);
    // The cursor colour of this frame: the current skin's cursor colour in the first half of each
    // blink period counted from the display's last input (always at speed 0), else transparent
    // black. Raises ArgumentException outside a GUI call.
    Color GUIStyle_CursorColorForBlink(void*, const MethodRecord* method);

    Vector2 GUIStyle_GetCursorPixelPosition(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t cursorStringIndex,
                                            const MethodRecord* method);
    int32_t GUIStyle_GetCursorStringIndex(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, Vector2 cursorPixelPosition,
                                          const MethodRecord* method);
    int32_t GUIStyle_GetNumCharactersThatFitWithinWidth(GUIStyle_Instance* self, ManagedString* text, float width, const MethodRecord* method);
    Vector2 GUIStyle_CalcSize(GUIStyle_Instance* self, GUIContent_Instance* content, const MethodRecord* method);
    float GUIStyle_CalcHeight(GUIStyle_Instance* self, GUIContent_Instance* content, float width, const MethodRecord* method);
    void GUIStyle_CalcMinMaxWidth(GUIStyle_Instance* self, GUIContent_Instance* content, float* minWidth, float* maxWidth, const MethodRecord* method);
    // A fixed size where set, else the ceiling of the content size plus the padding.
    Vector2 GUIStyle_CalcOuterSize(GUIStyle_Instance* self, Vector2 contentSize, const MethodRecord* method);
    void GUIStyle_CalcSizeWithConstraints(void*, void* handle, GUIContent_Instance* content, Vector2* maxSize, Vector2* size,
                                          const MethodRecord* method);
    void GUIStyle_DrawPrefixLabel(void*, void* handle, Rect position, GUIContent_Instance* content, int32_t controlID, ManagedBool on,
                                  const MethodRecord* method);
    ManagedString* GUIStyle_ToString(GUIStyle_Instance* self, const MethodRecord* method);
    // The current skin's style of that name; without a live current skin an error and the error style.
    GUIStyle_Instance* GUIStyle_op_Implicit(void*, ManagedString* name, const MethodRecord* method);
    // After the script field serialization filled the native style: the font as loaded, and new
    // views of the eight states with their backgrounds as loaded (nothing is loaded here).
    void GUIStyle_InternalOnAfterDeserialize(GUIStyle_Instance* self, const MethodRecord* method);

    GUIStyle_Instance* GUIStyle_get_none(void*, const MethodRecord* method);
    // The public static field showKeyboardFocus (the class initialiser runs first).
    ManagedBool GUIStyle_get_showKeyboardFocus(void*, const MethodRecord* method);
    void GUIStyle_set_showKeyboardFocus(void*, ManagedBool value, const MethodRecord* method);

    // A new style with an owned native style.
    GUIStyle_Instance* NewGUIStyle();

    void DefineGUIStyleClasses(ManagedImage* image);
}
