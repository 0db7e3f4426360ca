// The engine side of VexelEngine.GUIStyle and VexelEngine.GUIStyleState. A managed style owns a
// native GUIStyle and a managed state a GUIStyleState of its own or one inside a style (first
// field; a null object or record raises NullReferenceException "GetRef"). The drawing and
// measuring calls get the style as its raw pointer (a null one raises "GetRef") and work on the
// current display's GUI state. A state or rect-offset index out of range raises
// IndexOutOfRangeException.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace VexelEngine
{
    struct Internal_DrawArguments;
    struct Internal_DrawWithTextSelectionArguments;
}
class GUIStyle;

// VexelEngine.Internal_DrawArguments as the engine reads it.
struct GUIStyleDrawArguments
{
    GUIStyle* target;
    Rectf position;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};
static_assert(offsetof(GUIStyleDrawArguments, position) == 8 && offsetof(GUIStyleDrawArguments, hasKeyboardFocus) == 36 &&
                  sizeof(GUIStyleDrawArguments) == 40,
              "GUIStyleDrawArguments is the layout of the managed Internal_DrawArguments");

// VexelEngine.Internal_DrawWithTextSelectionArguments as the engine reads it.
struct GUIStyleTextSelectionArguments
{
    void* target;  // the native style
    Rectf position;
    int32_t firstPos;
    int32_t lastPos;
    ColorRGBA cursorColor;
    ColorRGBA selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};
static_assert(offsetof(GUIStyleTextSelectionArguments, position) == 8 && offsetof(GUIStyleTextSelectionArguments, cursorColor) == 32 &&
                  offsetof(GUIStyleTextSelectionArguments, isHover) == 64 &&
                  offsetof(GUIStyleTextSelectionArguments, drawSelectionAsComposition) == 80 && sizeof(GUIStyleTextSelectionArguments) == 88,
              "GUIStyleTextSelectionArguments is the layout of the managed Internal_DrawWithTextSelectionArguments");

namespace GUIStyleScriptBindings
{
    void Init(ManagedObjectHeader* self);
    void InitCopy(ManagedObjectHeader* self, ManagedObjectHeader* other);
    // Frees the style and empties the field; nothing to free does nothing.
    void Cleanup(ManagedObjectHeader* self);
    ManagedString* get_name(ManagedObjectHeader* self);
    void set_name(ManagedObjectHeader* self, ManagedString* value);
    // Normal, hover, active, focused, on normal, on hover, on active, on focused (0 to 7).
    void* GetStyleStatePtr(ManagedObjectHeader* self, int32_t index);
    void AssignStyleState(ManagedObjectHeader* self, int32_t index, void* source);
    // Border, margin, padding, overflow (0 to 3).
    void* GetRectOffsetPtr(ManagedObjectHeader* self, int32_t index);
    void AssignRectOffset(ManagedObjectHeader* self, int32_t index, void* source);
    int32_t get_imagePosition(ManagedObjectHeader* self);
    void set_imagePosition(ManagedObjectHeader* self, int32_t value);
    int32_t get_alignment(ManagedObjectHeader* self);
    void set_alignment(ManagedObjectHeader* self, int32_t value);
    ManagedBool get_wordWrap(ManagedObjectHeader* self);
    void set_wordWrap(ManagedObjectHeader* self, ManagedBool value);
    int32_t get_clipping(ManagedObjectHeader* self);
    void set_clipping(ManagedObjectHeader* self, int32_t value);
    float get_fixedWidth(ManagedObjectHeader* self);
    void set_fixedWidth(ManagedObjectHeader* self, float value);
    float get_fixedHeight(ManagedObjectHeader* self);
    void set_fixedHeight(ManagedObjectHeader* self, float value);
    ManagedBool get_stretchWidth(ManagedObjectHeader* self);
    void set_stretchWidth(ManagedObjectHeader* self, ManagedBool value);
    ManagedBool get_stretchHeight(ManagedObjectHeader* self);
    void set_stretchHeight(ManagedObjectHeader* self, ManagedBool value);
    int32_t get_fontSize(ManagedObjectHeader* self);
    void set_fontSize(ManagedObjectHeader* self, int32_t value);
    int32_t get_fontStyle(ManagedObjectHeader* self);
    void set_fontStyle(ManagedObjectHeader* self, int32_t value);
    ManagedBool get_richText(ManagedObjectHeader* self);
    void set_richText(ManagedObjectHeader* self, ManagedBool value);
    void INTERNAL_get_contentOffset(ManagedObjectHeader* self, VexelEngine::Vector2* value);
    void INTERNAL_set_contentOffset(ManagedObjectHeader* self, VexelEngine::Vector2* value);
    void INTERNAL_get_Internal_clipOffset(ManagedObjectHeader* self, VexelEngine::Vector2* value);
    void INTERNAL_set_Internal_clipOffset(ManagedObjectHeader* self, VexelEngine::Vector2* value);
    void SetFontInternal(ManagedObjectHeader* self, ManagedObjectHeader* font);
    // The font's wrapper, loading the font when needed; the loading-thread form only finds fonts
    // already in memory.
    ManagedObjectHeader* GetFontInternal(ManagedObjectHeader* self);
    ManagedObjectHeader* GetFontInternalDuringLoadingThread(ManagedObjectHeader* self);
    float Internal_GetLineHeight(void* target);
    void Internal_Draw(ManagedObjectHeader* content, VexelEngine::Internal_DrawArguments* arguments);
    void INTERNAL_CALL_Internal_Draw2(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t controlID, ManagedBool on);
    // As Internal_Draw2, converting the content into the prefix-label temporary.
    void INTERNAL_CALL_Internal_DrawPrefixLabel(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t controlID,
                                                ManagedBool on);
    // The real time of the current display's last press, release or key press.
    float Internal_GetCursorFlashOffset();
    void SetDefaultFont(ManagedObjectHeader* font);
    void INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t index,
                                                       VexelEngine::Vector2* value);
    int32_t INTERNAL_CALL_Internal_GetCursorStringIndex(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content,
                                                        VexelEngine::Vector2* cursorPixelPosition);
    int32_t Internal_GetNumCharactersThatFitWithinWidth(void* target, ManagedString* text, float width);
    void Internal_CalcSize(void* target, ManagedObjectHeader* content, VexelEngine::Vector2* value);
    void INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* target, ManagedObjectHeader* content, VexelEngine::Vector2* maxSize,
                                                        VexelEngine::Vector2* value);
    void Internal_CalcMinMaxWidth(void* target, ManagedObjectHeader* content, float* minWidth, float* maxWidth);
    float Internal_CalcHeight(void* target, ManagedObjectHeader* content, float width);
    // GUIStyle::DrawCursor on the current GUI state.
    void INTERNAL_CALL_Internal_DrawCursor(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t index,
                                           VexelEngine::Color* cursorColor);
    // GUIStyle::DrawWithTextSelection on the current GUI state; a null style in the arguments raises "GetRef".
    void Internal_DrawWithTextSelection(ManagedObjectHeader* content, VexelEngine::Internal_DrawWithTextSelectionArguments* arguments);
}

namespace GUIStyleStateScriptBindings
{
    // A state with no background and text colour (0, 0, 0, 1).
    void Init(ManagedObjectHeader* self);
    // Frees a state of the object's own (the managed side never calls it for a style's state).
    void Cleanup(ManagedObjectHeader* self);
    // The background's wrapper, loading the texture when needed; null for none.
    ManagedObjectHeader* GetBackgroundInternal(ManagedObjectHeader* self);
    // The same without loading: null unless the texture is in memory.
    ManagedObjectHeader* GetBackgroundInternalFromDeserialization(ManagedObjectHeader* self);
    void INTERNAL_set_textColor(ManagedObjectHeader* self, VexelEngine::Color* value);
}
