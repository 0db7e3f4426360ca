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
}

// Emoji are recognised per composed character sequence by its first UTF-16 unit.
TEST(ShellEmoji, ComposedSequencesFollowTheEmojiRules)
{
    const struct
    {
        const char* text;
        bool emoji;
    } cases[] = {
        {"abc", false},
        {"a\xE2\x83\xA3", true},                          // a + combining enclosing keycap
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", true},      // a flag: two regional indicators
        {"\xC2\xA9", false},                               // U+00A9 alone
        {"\xE2\x84\xA2", true},                           // U+2122, a single unit in U+2100-27FF
        {"\xE2\x9C\x8C\xEF\xB8\x8F", true},               // U+270C with a variation selector
        {"\xE2\x9D\xA4\xEF\xB8\x8F", false},              // U+2764 with a selector: two units, no rule holds
        {"\xF0\x9F\x98\x80", true},                       // U+1F600
        {"\xF0\x9D\x84\x9E", true},                       // U+1D11E, the lower end of the pair range
        {"\xF0\x9F\xA9\xB0", false},                      // U+1FA70, above U+1F9FF
        {"\xE2\xAD\x90", true},                           // U+2B50 in U+2B05-2BFF
        {"\xE2\xAC\x80", false},                          // U+2B00, below U+2B05
        {"\xE2\xA4\xB4", true},                           // U+2934 in U+2900-297F
        {"e\xCC\x81", false},                              // e + combining acute accent
        {"\xED\xA0\x80", false},                          // an unpaired high surrogate
        {"\xF0\x9F", false},                               // cut off: no emoji and no crash
        // Sequences the break iterator composes: the rule sees the first unit of each.
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", true},      // thumbs up + skin tone
        {"\xE2\x9C\x8A\xF0\x9F\x8F\xBB", true},          // U+270A + skin tone: two or more units from U+270A
        {"a\xCC\x81\xE2\x83\xA3", false},                  // a + acute + keycap: the second unit is the acute
        {"x\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", true},     // text, then a flag
        {"\xC2\xA9\xEF\xB8\x8F", false},                  // U+00A9 + selector: no rule holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellStringContainsEmoji(c.text), c.emoji) << c.text;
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
