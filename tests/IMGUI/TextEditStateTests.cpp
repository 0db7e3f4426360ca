// The text editor's operations on plain texts: word moves and word runs, deletions at the ends,
// copy, cut and paste through the system clipboard (line breaks in a single-line editor, password
// fields, the clipboard bridge of a fresh editor), the operations without a body, and the key map's
// lookup with caps lock on.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/TextEditState.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class TextEditStateTest : public GUITest
    {
    protected:
        void SetUp() override
        {
            GUITest::SetUp();
            m_Editor = NewTextEditState();
            m_Root = ScriptingGCHandleNew(m_Editor);
            GUIUtility_set_systemCopyBuffer(nullptr, nullptr, nullptr);
        }
        void TearDown() override
        {
            ScriptingGCHandleFree(m_Root);
            GUITest::TearDown();
        }
        // The editor holding the text with the cursor at c and the anchor at a.
        TextEditState_Instance* Editor(const char* text, int32_t c, int32_t a)
        {
            TextEditState_set_text(m_Editor, ScriptingStringNew(text), nullptr);
            TextEditState_set_cursorIndex(m_Editor, c, nullptr);
            TextEditState_set_selectionIndex(m_Editor, a, nullptr);
            return m_Editor;
        }
        TextEditState_Instance* Editor(const char* text, int32_t c) { return Editor(text, c, c); }
        bool Perform(int32_t operation) { return TextEditState_PerformOperation(m_Editor, operation, nullptr) != 0; }
        std::string TextOf(TextEditState_Instance* editor) { return Utf8(TextEditState_get_text(editor, nullptr)); }
        static std::string Clipboard() { return Utf8(GUIUtility_get_systemCopyBuffer(nullptr, nullptr)); }
        static void SetClipboard(const char* text) { GUIUtility_set_systemCopyBuffer(nullptr, ScriptingStringNew(text), nullptr); }

        TextEditState_Instance* m_Editor = nullptr;
        uint32_t m_Root = 0;
    };
}

TEST_F(TextEditStateTest, WordMovesStopAtWordStartsAndEndsAndRunsCoverOneClass)
{
    const struct
    {
        const char* text;
        int32_t from;
        int32_t operation;
        int32_t cursor;
    } cases[] = {
        {"abc def", 1, kMoveToNextWordStart, 4},
        {"abc def", 1, kMoveWordRight, 3},
        {"abc def", 7, kMoveToPreviousWordStart, 4},
        {"abc def", 7, kMoveWordLeft, 4},
        {"abc\ndef", 3, kMoveToNextWordStart, 4},  // at a line feed: just past it
        {"abc\tdef", 3, kMoveToNextWordStart, 4},  // at a tab likewise
        {"abc   def", 3, kMoveToNextWordStart, 6},
        {"a.b", 0, kMoveToNextWordStart, 1},  // a symbol is a run of its own
        {"it's ok", 0, kMoveWordRight, 4},    // the apostrophe belongs to the word
        {"abc", 3, kMoveToNextWordStart, 3},
        {"abc", 0, kMoveToPreviousWordStart, 0},
    };
    for (const auto& c : cases)
    {
        Editor(c.text, c.from);
        EXPECT_FALSE(Perform(c.operation));
        EXPECT_EQ(m_Editor->cursorIndex, c.cursor) << c.text << " from " << c.from << " by " << c.operation;
        EXPECT_EQ(m_Editor->selectionIndex, c.cursor) << c.text << " from " << c.from << " by " << c.operation;
    }

    // A double click inside three spaces selects the three, the cursor at the run's end.
    Editor("a   b", 2);
    TextEditState_SelectWordAtCursor(m_Editor, nullptr);
    EXPECT_EQ(m_Editor->selectionIndex, 1);
    EXPECT_EQ(m_Editor->cursorIndex, 4);
    EXPECT_TRUE(m_Editor->wordJustSelected);
    // On an empty text it only collapses the selection.
    Editor("", 0);
    TextEditState_SelectWordAtCursor(m_Editor, nullptr);
    EXPECT_EQ(m_Editor->cursorIndex, 0);
    EXPECT_EQ(m_Editor->selectionIndex, 0);
}

TEST_F(TextEditStateTest, DeletionsAtTheEndsChangeNothingAndWordDeletionTakesTrailingSpaces)
{
    Editor("abc", 0);
    EXPECT_FALSE(Perform(kBackspace));
    Editor("abc", 3);
    EXPECT_FALSE(Perform(kDelete));
    EXPECT_FALSE(Perform(kDeleteWordForward));
    EXPECT_EQ(TextOf(m_Editor), "abc");

    Editor("abc", 2);
    EXPECT_TRUE(Perform(kBackspace));
    EXPECT_EQ(TextOf(m_Editor), "ac");
    EXPECT_EQ(m_Editor->cursorIndex, 1);

    Editor("abc  ", 5);
    EXPECT_TRUE(Perform(kDeleteWordBackward));
    EXPECT_EQ(TextOf(m_Editor), "");
    EXPECT_EQ(m_Editor->cursorIndex, 0);

    Editor("one\ntwo", 6);
    EXPECT_TRUE(Perform(kDeleteToLineStart));
    EXPECT_EQ(TextOf(m_Editor), "one\no");

    // With a selection every deletion removes just the selection, whichever end the cursor is.
    Editor("abcdef", 4, 1);
    EXPECT_TRUE(Perform(kDelete));
    EXPECT_EQ(TextOf(m_Editor), "aef");
    EXPECT_EQ(m_Editor->cursorIndex, 1);
    EXPECT_EQ(m_Editor->selectionIndex, 1);

    // A shorter text clamps both indices.
    Editor("abcdef", 6, 5);
    TextEditState_set_text(m_Editor, ScriptingStringNew("ab"), nullptr);
    EXPECT_EQ(m_Editor->cursorIndex, 2);
    EXPECT_EQ(m_Editor->selectionIndex, 2);
}

TEST_F(TextEditStateTest, PasteReplacesTheSelectionWithLineBreaksAsSpacesInASingleLineEditor)
{
    SetClipboard("x\r\ny\nz");
    Editor("[--]", 1, 3);
    EXPECT_TRUE(Perform(kPaste));
    EXPECT_EQ(TextOf(m_Editor), "[x y z]");
    EXPECT_EQ(m_Editor->cursorIndex, 6);
    EXPECT_EQ(m_Editor->selectionIndex, 6);

    m_Editor->isMultiline = true;
    Editor("", 0);
    EXPECT_TRUE(Perform(kPaste));
    EXPECT_EQ(TextOf(m_Editor), "x\r\ny\nz");

    SetClipboard("");
    Editor("keep", 2);
    EXPECT_FALSE(Perform(kPaste));
    EXPECT_EQ(TextOf(m_Editor), "keep");
}

TEST_F(TextEditStateTest, APasswordFieldNeitherCopiesNorCuts)
{
    SetClipboard("before");
    Editor("secret", 0, 6);
    m_Editor->isPasswordField = true;
    EXPECT_FALSE(Perform(kCopy));
    EXPECT_EQ(Clipboard(), "before");
    EXPECT_FALSE(Perform(kCut));
    EXPECT_EQ(TextOf(m_Editor), "secret");
    EXPECT_EQ(Clipboard(), "before");

    m_Editor->isPasswordField = false;
    EXPECT_TRUE(Perform(kCut));
    EXPECT_EQ(Clipboard(), "secret");
    EXPECT_EQ(TextOf(m_Editor), "");
}

TEST_F(TextEditStateTest, AFreshEditorIsAClipboardBridge)
{
    // Given focus, a single-line editor selects all of its text, line break included.
    TextEditState_set_text(m_Editor, ScriptingStringNew("first\nsecond"), nullptr);
    TextEditState_OnFocus(m_Editor, nullptr);
    EXPECT_TRUE(m_Editor->hasFocus);
    TextEditState_Copy(m_Editor, nullptr);
    EXPECT_EQ(Clipboard(), "first\nsecond");

    TextEditState_Instance* fresh = NewTextEditState();
    EXPECT_TRUE(TextEditState_Paste(fresh, nullptr));
    EXPECT_EQ(TextOf(fresh), "first second");
}

TEST_F(TextEditStateTest, OperationsWithoutABodyLogTheirValueAndReturnFalse)
{
    for (int32_t operation : {8, 9, 24, 25, 46})
    {
        Log().clear();
        Editor("abc def", 2, 5);
        EXPECT_FALSE(Perform(operation)) << operation;
        EXPECT_EQ(CountLogged("Text editing operation not implemented: " + std::to_string(operation)), 1) << operation;
        EXPECT_EQ(TextOf(m_Editor), "abc def");
        EXPECT_EQ(m_Editor->cursorIndex, 2);
        EXPECT_EQ(m_Editor->selectionIndex, 5);
        EXPECT_TRUE(m_Editor->revealCursor);
    }
}

TEST_F(TextEditStateTest, TheKeyMapIgnoresCapsLockAndKeepsTheEventsModifiers)
{
    Editor("abc", 2);
    Event_Instance* key = Event_FromKeyString(nullptr, ScriptingStringNew("left"), nullptr);
    Event_set_modifiers(key, Event_get_modifiers(key, nullptr) | kModifierIgnoredByEquality, nullptr);
    const int32_t modifiers = Event_get_modifiers(key, nullptr);
    EXPECT_TRUE(TextEditState_HandleKeyEvent(m_Editor, key, nullptr));
    EXPECT_EQ(m_Editor->cursorIndex, 1);
    EXPECT_EQ(Event_get_modifiers(key, nullptr), modifiers);

    // Shift with backspace is backspace; an unbound key does nothing.
    EXPECT_TRUE(TextEditState_HandleKeyEvent(m_Editor, Event_FromKeyString(nullptr, ScriptingStringNew("#backspace"), nullptr), nullptr));
    EXPECT_EQ(TextOf(m_Editor), "bc");
    EXPECT_FALSE(TextEditState_HandleKeyEvent(m_Editor, Event_FromKeyString(nullptr, ScriptingStringNew("f5"), nullptr), nullptr));
    EXPECT_EQ(TextOf(m_Editor), "bc");
}
