// The on-screen keyboard: parameters from the engine, text typed through the system keyboard
// stand-in, Done, Cancel and return, the hidden input field, keyboard frames, rotation, and the
// engine's per-frame view of the keyboard's text and states.
#include "Classes/UI/Keyboard.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "tests/Classes/InputTestSupport.h"

namespace
{
    class KeyboardTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            KeyboardDelegate::DestroyForTests();
            ResetOnScreenKeyboardForTests();
            KeyboardDelegate::Initialize();
            keyboard = KeyboardDelegate::Instance();
        }
        void TearDown() override
        {
            KeyboardDelegate::DestroyForTests();
            ResetOnScreenKeyboardForTests();
        }
        void Open(const char* text, int type = 0, bool multiline = false)
        {
            OpenOnScreenKeyboard(text, type, true, multiline, false, false, "placeholder");
            // The keyboard comes up at the next repaint.
            EngineUpdateKeyboard();
        }
        const OnScreenKeyboardState& Frame()
        {
            EngineUpdateKeyboard();
            return GetOnScreenKeyboardState();
        }
        // Items of the field toolbar: the text field, Done, Cancel.
        void TapDone() { ASSERT_TRUE(UIToolbarInjectTap(&keyboard->GetFieldToolbar(), 1)); }
        void TapCancel() { ASSERT_TRUE(UIToolbarInjectTap(&keyboard->GetFieldToolbar(), 2)); }

        KeyboardDelegate* keyboard = nullptr;
    };
}

TEST_F(KeyboardTest, TypedTextReachesTheEngineAndDoneEndsEditing)
{
    Open("Hi");
    EXPECT_FALSE(IsKeyboardShowPending());
    EXPECT_TRUE(keyboard->GetTextField().IsFirstResponder());
    EXPECT_TRUE(UIKeyboardIsVisible());
    EXPECT_EQ(keyboard->GetTextField().placeholder, "placeholder");
    ASSERT_TRUE(UIKeyboardInjectText(" there"));
    const OnScreenKeyboardState& typing = Frame();
    EXPECT_EQ(typing.text, "Hi there");
    EXPECT_TRUE(typing.active);
    EXPECT_FALSE(typing.done);

    TapDone();
    const OnScreenKeyboardState& done = Frame();
    EXPECT_TRUE(done.done);
    EXPECT_FALSE(done.canceled);
    EXPECT_EQ(done.text, "Hi there");
    EXPECT_FALSE(keyboard->GetTextField().IsFirstResponder());
    EXPECT_FALSE(UIKeyboardIsVisible());
    EXPECT_FALSE(ShellKeyboardIsActive());
}

TEST_F(KeyboardTest, CancelGivesBackTheOpeningTextWhateverWasTyped)
{
    Open(nullptr);
    EXPECT_EQ(keyboard->GetTextField().text, "");
    UIKeyboardInjectText("typed");
    TapCancel();
    const OnScreenKeyboardState& state = Frame();
    EXPECT_TRUE(state.canceled);
    EXPECT_TRUE(state.done);
    EXPECT_EQ(state.text, "");

    Open("start");
    UIKeyboardInjectText(" more");
    TapCancel();
    EXPECT_EQ(Frame().text, "start");
}

TEST_F(KeyboardTest, ReturnKeyAndTheEndOfEditingFinishWithTheTypedText)
{
    Open("a");
    UIKeyboardInjectText("b");
    UIKeyboardInjectReturn();
    EXPECT_TRUE(Frame().done);
    EXPECT_EQ(Frame().text, "ab");

    // The system takes the keyboard away: the field's editing ends, which counts as Done.
    Open("x");
    UIKeyboardInjectDismiss();
    EXPECT_TRUE(Frame().done);
    EXPECT_FALSE(Frame().canceled);
}

TEST_F(KeyboardTest, EmojiIsRefusedInTheTextField)
{
    Open("ok");
    EXPECT_FALSE(UIKeyboardInjectText("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(UIKeyboardInjectText("a\xE2\x98\x80"));
    EXPECT_TRUE(UIKeyboardInjectText("\xC3\xA9"));
    EXPECT_EQ(ShellKeyboardGetText(), std::string("ok\xC3\xA9"));
    // Malformed text holds no emoji and is not a crash.
    EXPECT_FALSE(ShellStringContainsEmoji("\xF0\x9F"));
}

TEST_F(KeyboardTest, InputHidesForTextKeyboardsButNeverForNumberPads)
{
    ShellKeyboardSetInputHidden(true);
    const bool expected[8] = {true, true, true, true, false, false, false, true};
    for (int type = 0; type < 8; ++type)
    {
        Open("", type);
        EXPECT_EQ(keyboard->IsInputHidden(), expected[type]) << "keyboard type " << type;
        EXPECT_EQ(keyboard->GetTextField().traits.returnKeyType, expected[type] ? 9 : 0) << "keyboard type " << type;
        EXPECT_EQ(keyboard->GetFieldToolbar().IsHidden(), expected[type]) << "keyboard type " << type;
        // URL and e-mail keyboards do not capitalise.
        EXPECT_EQ(keyboard->GetTextField().traits.autocapitalizationType, type == 3 || type == 7 ? 0 : 2);
    }
    ShellKeyboardSetInputHidden(false);
    EXPECT_FALSE(keyboard->IsInputHidden());
    EXPECT_FALSE(keyboard->GetFieldToolbar().IsHidden());
}

TEST_F(KeyboardTest, KeyboardFramesPositionTheInputAndAFrameOffScreenHidesIt)
{
    const UIScreenInfo screen = UIScreenMain();
    Open("text");
    // The area covers the keyboard and the toolbar shown above it.
    const CGRect area = keyboard->QueryArea();
    EXPECT_EQ(area.origin.y, screen.heightPoints - 216 - 64);
    EXPECT_EQ(area.size.height, 216 + 64);
    // The toolbar sits right above the keyboard; the field leaves room for the two buttons.
    EXPECT_EQ(keyboard->GetFieldToolbar().GetFrame().origin.y, screen.heightPoints - 216 - 64);
    EXPECT_EQ(keyboard->GetTextField().GetFrame().size.width, screen.widthPoints - 154);

    UIKeyboardInjectFrameChange(CGRectMake(0, screen.heightPoints, screen.widthPoints, 216));
    const CGRect hidden = keyboard->QueryArea();
    EXPECT_EQ(hidden.size.width, 0);
    EXPECT_EQ(hidden.size.height, 0);
    EXPECT_TRUE(keyboard->GetFieldToolbar().IsHidden());
}

TEST_F(KeyboardTest, MultilineEditingUsesTheTextViewAndItsToolbar)
{
    Open("line", 0, true);
    UITextView& view = keyboard->GetTextView();
    EXPECT_TRUE(view.IsFirstResponder());
    EXPECT_EQ(view.inputAccessoryView, &keyboard->GetViewToolbar());
    UIKeyboardInjectText(" one");
    UIKeyboardInjectReturn();
    UIKeyboardInjectText("two");
    EXPECT_EQ(Frame().text, "line one\ntwo");
    ASSERT_TRUE(UIToolbarInjectTap(&keyboard->GetViewToolbar(), 0));
    EXPECT_TRUE(Frame().done);
}

TEST_F(KeyboardTest, OpeningWhileActiveEndsTheOpenKeyboardFirst)
{
    Open("first");
    EXPECT_TRUE(keyboard->GetTextField().IsFirstResponder());
    OpenOnScreenKeyboard("second", 0, true, false, false, false, "");
    // The first one is ended before the second is set up (shown at the next repaint).
    EXPECT_FALSE(keyboard->GetTextField().IsFirstResponder());
    EXPECT_TRUE(ShellKeyboardIsActive());
    EXPECT_FALSE(ShellKeyboardIsDone());
    EXPECT_EQ(Frame().text, "second");
    EXPECT_TRUE(keyboard->GetTextField().IsFirstResponder());
}

TEST_F(KeyboardTest, RotationHidesTheInputAndShowsItAgain)
{
    Open("turn");
    const int commits = CATransactionCommitCount();
    KeyboardDelegate::StartReorientation();
    EXPECT_FALSE(keyboard->GetTextField().IsFirstResponder());
    KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(keyboard->GetTextField().IsFirstResponder());
    EXPECT_EQ(CATransactionDepth(), 0);
    EXPECT_EQ(CATransactionCommitCount(), commits + 2);
    // Without a rotation in progress finishing shows nothing.
    TapDone();
    KeyboardDelegate::FinishReorientation();
    EXPECT_FALSE(keyboard->GetTextField().IsFirstResponder());
}

TEST(KeyboardEntries, QueriesAnswerFalseBeforeTheKeyboardExists)
{
    KeyboardDelegate::DestroyForTests();
    ShellKeyboardShow();
    ShellKeyboardHide();
    EXPECT_FALSE(ShellKeyboardIsActive());
    EXPECT_FALSE(ShellKeyboardIsDone());
    EXPECT_FALSE(ShellKeyboardWasCanceled());
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr);
    // Out-of-range keyboard types fall back to the default keyboard.
    ShellKeyboardSetParams(42, true, false, false, false, "t", "p");
    ASSERT_NE(KeyboardDelegate::Existing(), nullptr);
    EXPECT_EQ(KeyboardDelegate::Existing()->GetTextField().traits.keyboardType, 0);
    KeyboardDelegate::DestroyForTests();
}
