// A script's TouchScreenKeyboard through the engine's keyboard calls and the shell's keyboard
// (the real KeyboardDelegate over the UIKit stand-in): it opens at the next repaint, its text,
// done and cancelled states reach the script, hiding drops a show still pending, and a keyboard
// whose record was given back answers empty.
#include <gtest/gtest.h>
#include "Classes/UI/Keyboard.h"
#include "Platform/UIKit/UITextInput.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

using namespace VexelEngine;
using PlatformScriptTests::Text;
using PlatformScriptTests::Utf8;

namespace
{
    class ScriptKeyboardTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(StartPlatformScriptRuntime());
            KeyboardDelegate::DestroyForTests();
            ResetOnScreenKeyboardForTests();
            KeyboardDelegate::Initialize();
            shell = KeyboardDelegate::Instance();
        }
        void TearDown() override
        {
            KeyboardDelegate::DestroyForTests();
            ResetOnScreenKeyboardForTests();
        }

        // The script's TouchScreenKeyboard.Open(text, type 0, autocorrection, multiline off, secure off).
        TouchScreenKeyboard_Instance* Open(const char* text) { return TouchScreenKeyboard_Open(nullptr, Text(text), 0, 1, 0, 0, nullptr); }
        // The shell's repaint before a frame.
        void Repaint() { EngineUpdateKeyboard(); }

        bool Active(TouchScreenKeyboard_Instance* keyboard) { return TouchScreenKeyboard_get_active(keyboard, nullptr) != 0; }
        bool Done(TouchScreenKeyboard_Instance* keyboard) { return TouchScreenKeyboard_get_done(keyboard, nullptr) != 0; }
        bool Canceled(TouchScreenKeyboard_Instance* keyboard) { return TouchScreenKeyboard_get_wasCanceled(keyboard, nullptr) != 0; }
        std::string TextOf(TouchScreenKeyboard_Instance* keyboard) { return Utf8(TouchScreenKeyboard_get_text(keyboard, nullptr)); }

        KeyboardDelegate* shell = nullptr;
    };
}

TEST_F(ScriptKeyboardTest, OpensAtTheNextRepaintAndTheTypedTextAndDoneReachTheScript)
{
    TouchScreenKeyboard_Instance* keyboard = Open("Hi");
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(keyboard->m_Ptr, nullptr);
    // Configured by the call, shown only by the repaint after it.
    EXPECT_EQ(shell->GetTextField().text, "Hi");
    EXPECT_FALSE(shell->GetTextField().IsFirstResponder());
    EXPECT_FALSE(Active(keyboard));
    Repaint();
    EXPECT_TRUE(shell->GetTextField().IsFirstResponder());
    EXPECT_TRUE(UIKeyboardIsVisible());
    EXPECT_TRUE(Active(keyboard));
    EXPECT_FALSE(Done(keyboard));

    ASSERT_TRUE(UIKeyboardInjectText(" there"));
    EXPECT_EQ(TextOf(keyboard), "Hi there");
    TouchScreenKeyboard_set_text(keyboard, Text("set by script"), nullptr);
    EXPECT_EQ(shell->GetTextField().text, "set by script");
    ASSERT_TRUE(UIToolbarInjectTap(&shell->GetFieldToolbar(), 1));  // Done
    EXPECT_TRUE(Done(keyboard));
    EXPECT_FALSE(Canceled(keyboard));
    EXPECT_EQ(TextOf(keyboard), "set by script");
    EXPECT_FALSE(UIKeyboardIsVisible());
}

TEST_F(ScriptKeyboardTest, CancelGivesTheScriptTheOpeningTextAndTheCancelledState)
{
    TouchScreenKeyboard_Instance* keyboard = Open("start");
    Repaint();
    ASSERT_TRUE(UIKeyboardInjectText(" typed"));
    ASSERT_TRUE(UIToolbarInjectTap(&shell->GetFieldToolbar(), 2));  // Cancel
    EXPECT_TRUE(Done(keyboard));
    EXPECT_TRUE(Canceled(keyboard));
    EXPECT_EQ(TextOf(keyboard), "start");
}

TEST_F(ScriptKeyboardTest, HidingBeforeTheRepaintDropsTheShowAndActiveStaysFalse)
{
    // A scene load (its hook), or the script's active = false, before the repaint.
    TouchScreenKeyboard_Instance* keyboard = Open("gone");
    CloseOnScreenKeyboard();
    Repaint();
    EXPECT_FALSE(shell->GetTextField().IsFirstResponder());
    EXPECT_FALSE(Active(keyboard));
    EXPECT_TRUE(Done(keyboard));

    // active = true shows it at once; active = false hides it.
    TouchScreenKeyboard_Instance* second = Open("again");
    TouchScreenKeyboard_set_active(second, 1, nullptr);
    EXPECT_TRUE(shell->GetTextField().IsFirstResponder());
    EXPECT_TRUE(Active(second));
    // Both script keyboards steer the one keyboard.
    EXPECT_TRUE(Active(keyboard));
    TouchScreenKeyboard_set_active(keyboard, 0, nullptr);
    EXPECT_FALSE(shell->GetTextField().IsFirstResponder());
    Repaint();
    EXPECT_FALSE(shell->GetTextField().IsFirstResponder());
}

TEST_F(ScriptKeyboardTest, HideInputReachesTheShellAndAGivenBackKeyboardAnswersEmpty)
{
    TouchScreenKeyboard_set_hideInput(nullptr, 1, nullptr);
    TouchScreenKeyboard_Instance* keyboard = Open("text");
    Repaint();
    EXPECT_TRUE(shell->IsInputHidden());
    TouchScreenKeyboard_set_hideInput(nullptr, 0, nullptr);
    EXPECT_FALSE(shell->IsInputHidden());

    // What the finalizer does: the record goes, the keyboard stays up for other script keyboards.
    TouchScreenKeyboard_Destroy(keyboard, nullptr);
    EXPECT_EQ(keyboard->m_Ptr, nullptr);
    TouchScreenKeyboard_Destroy(keyboard, nullptr);
    EXPECT_EQ(TextOf(keyboard), "");
    EXPECT_FALSE(Active(keyboard));
    EXPECT_FALSE(Done(keyboard));
    TouchScreenKeyboard_set_active(keyboard, 0, nullptr);
    TouchScreenKeyboard_set_text(keyboard, Text("ignored"), nullptr);
    EXPECT_TRUE(shell->GetTextField().IsFirstResponder());
    EXPECT_EQ(shell->GetTextField().text, "text");
}
