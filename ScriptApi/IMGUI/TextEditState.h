// VexelEngine.TextEditState: the editing state behind a text field (its text in a GUIContent, the
// cursor and the selection's anchor as UTF-16 indices, the field's rectangle and style, the scroll
// offset that keeps the cursor visible) and every editing operation: moves by character, word,
// line, visual line, paragraph and text end, the same as selection extensions, deletions, cut,
// copy and paste through the system clipboard, word and line selection by double and triple
// click, and the map from key events to operations. Also the enumeration TextEditOperation. A
// fresh editor is the UI kit's clipboard bridge: set a text, give it focus and copy, or paste into
// an empty one and read the text back.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Rect.h"

namespace VexelEngine
{
    struct TouchScreenKeyboard_Instance;

    struct TextEditState_Instance : ManagedObjectHeader
    {
        TouchScreenKeyboard_Instance* onScreenKeyboard;  // set, read and dropped by the text field
        int32_t controlId;
        GUIStyle_Instance* style;
        ManagedBool isMultiline;
        ManagedBool isPasswordField;
        ManagedBool hasFocus;
        Vector2 scrollOffset;
        GUIContent_Instance* content;
        Rect position;
        int32_t cursorIndex;
        int32_t selectionIndex;  // the anchor; equal to cursorIndex without a selection
        ManagedBool revealCursor;
        Vector2 cursorPixelPosition;
        ManagedBool dragSelectsWholeUnits;
        int32_t snapOrigin;
        uint8_t clickSnap;  // kSnapWords or kSnapParagraphs
        ManagedBool wordJustSelected;
    };

    struct TextEditState_Statics
    {
        ManagedObjectHeader* keyMap;  // Dictionary<Event, TextEditOperation>, built on the first key event
    };

    enum TextEditSnap : uint8_t
    {
        kSnapWords = 0,
        kSnapParagraphs = 1,
    };

    enum TextEditOperation : int32_t
    {
        kMoveLeft = 0,
        kMoveRight,
        kMoveUp,
        kMoveDown,
        kMoveLineStart,
        kMoveLineEnd,
        kMoveTextStart,
        kMoveTextEnd,
        kMovePageUp,    // 8: no operation
        kMovePageDown,  // 9: no operation
        kMoveVisualLineStart,
        kMoveVisualLineEnd,
        kMoveWordLeft,
        kMoveWordRight,
        kMoveParagraphForward,
        kMoveParagraphBackward,
        kMoveToNextWordStart,
        kMoveToPreviousWordStart,
        kSelectLeft,
        kSelectRight,
        kSelectUp,
        kSelectDown,
        kSelectTextStart,
        kSelectTextEnd,
        kSelectPageUp,    // 24: no operation
        kSelectPageDown,  // 25: no operation
        kExtendSelectionToVisualLineStart,
        kExtendSelectionToVisualLineEnd,
        kSelectToVisualLineStart,
        kSelectToVisualLineEnd,
        kSelectWordLeft,
        kSelectWordRight,
        kSelectToPreviousWordStart,
        kSelectToNextWordStart,
        kSelectParagraphBackward,
        kSelectParagraphForward,
        kDelete,
        kBackspace,
        kDeleteWordBackward,
        kDeleteWordForward,
        kDeleteToLineStart,
        kCut,
        kCopy,
        kPaste,
        kSelectAll,
        kSelectNone,
    };

    extern ManagedClassRecord TextEditState_Class;
    extern ManagedClassRecord TextEditOperation_Class;

    // The shared empty style and a new empty content.
    void TextEditState_ctor(TextEditState_Instance* self, const MethodRecord* method);
    TextEditState_Instance* NewTextEditState();

    ManagedString* TextEditState_get_text(TextEditState_Instance* self, const MethodRecord* method);
    // Stores the text in the content and clamps both indices into it (without revealing).
    void TextEditState_set_text(TextEditState_Instance* self, ManagedString* value, const MethodRecord* method);
    // Clamped into the text; a changed cursor reveals itself at the next scroll update.
    void TextEditState_set_cursorIndex(TextEditState_Instance* self, int32_t value, const MethodRecord* method);
    void TextEditState_set_selectionIndex(TextEditState_Instance* self, int32_t value, const MethodRecord* method);
    ManagedBool TextEditState_get_hasSelection(TextEditState_Instance* self, const MethodRecord* method);
    // A different rectangle is stored and the scroll offset updated; an equal one changes nothing.
    void TextEditState_set_position(TextEditState_Instance* self, Rect value, const MethodRecord* method);

    void TextEditState_OnFocus(TextEditState_Instance* self, const MethodRecord* method);
    void TextEditState_OnLostFocus(TextEditState_Instance* self, const MethodRecord* method);
    void TextEditState_DetectFocusChange(TextEditState_Instance* self, const MethodRecord* method);

    // Sets revealCursor, then runs the operation; true only when an edit changed the text.
    // Operations 8, 9, 24, 25 and values outside the enumeration log their value and return false.
    ManagedBool TextEditState_PerformOperation(TextEditState_Instance* self, int32_t operation, const MethodRecord* method);
    // True when the key map binds the event (caps lock ignored); the operation ran.
    ManagedBool TextEditState_HandleKeyEvent(TextEditState_Instance* self, Event_Instance* event, const MethodRecord* method);

    ManagedBool TextEditState_DeleteSelection(TextEditState_Instance* self, const MethodRecord* method);
    void TextEditState_ReplaceSelection(TextEditState_Instance* self, ManagedString* replacement, const MethodRecord* method);
    void TextEditState_Insert(TextEditState_Instance* self, ManagedChar character, const MethodRecord* method);
    void TextEditState_SelectAll(TextEditState_Instance* self, const MethodRecord* method);
    void TextEditState_SelectNone(TextEditState_Instance* self, const MethodRecord* method);
    // The selection to the clipboard, except in a password field; always false.
    ManagedBool TextEditState_Copy(TextEditState_Instance* self, const MethodRecord* method);
    ManagedBool TextEditState_Cut(TextEditState_Instance* self, const MethodRecord* method);
    // The clipboard's text over the selection (line breaks as spaces in a single-line editor);
    // false for an empty clipboard.
    ManagedBool TextEditState_Paste(TextEditState_Instance* self, const MethodRecord* method);
    ManagedString* TextEditState_ReplaceLineBreaksWithSpaces(void*, ManagedString* text, const MethodRecord* method);

    // The index after a run of characters and the next whitespace, and the start of the word
    // before p (the word moves of "abc def": 1 -> 4 and 7 -> 4).
    int32_t TextEditState_NextWordStart(TextEditState_Instance* self, int32_t p, const MethodRecord* method);
    int32_t TextEditState_PreviousWordStart(TextEditState_Instance* self, int32_t p, const MethodRecord* method);

    void TextEditState_MoveCursorToPoint(TextEditState_Instance* self, Vector2 point, const MethodRecord* method);
    void TextEditState_SelectToPoint(TextEditState_Instance* self, Vector2 point, const MethodRecord* method);
    void TextEditState_SetDragSelectsWholeUnits(TextEditState_Instance* self, ManagedBool on, const MethodRecord* method);
    void TextEditState_SetClickSnap(TextEditState_Instance* self, uint8_t unit, const MethodRecord* method);
    void TextEditState_SelectWordAtCursor(TextEditState_Instance* self, const MethodRecord* method);
    void TextEditState_SelectParagraphAtCursor(TextEditState_Instance* self, const MethodRecord* method);

    void TextEditState_UpdateScrollOffset(TextEditState_Instance* self, const MethodRecord* method);
    // Not in a repaint or a layout event.
    void TextEditState_UpdateScrollOffsetIfNeeded(TextEditState_Instance* self, const MethodRecord* method);
    // Draws the text with the cursor and selection (or the input method's composition), scrolled.
    void TextEditState_Draw(TextEditState_Instance* self, ManagedString* text, const MethodRecord* method);

    void DefineTextEditStateClasses(ManagedImage* image);
}
