// Text entry: the one-line text field (UITextField), the multi-line text view (UITextView), the
// toolbar with its bar button items (UIToolbar), and the system keyboard that comes up when one of
// the editors becomes the first responder. The keyboard posts the platform's notifications with
// its frame (in screen coordinates, at the bottom of the main screen). Tests type text, press
// return, tap toolbar items, move or dismiss the keyboard through the injection functions.
// Main thread only; text is UTF-8.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Platform/UIKit/UIView.h"

struct UITextInputTraits
{
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t keyboardAppearance = 0;
    int64_t autocapitalizationType = 2;
    // 0 default, 9 done.
    int64_t returnKeyType = 0;
    bool secureTextEntry = false;
};

class UITextField;
class UITextView;

// Every operation is optional; the defaults allow everything.
class UITextFieldDelegate
{
public:
    virtual ~UITextFieldDelegate() = default;
    // `location` and `length` count bytes of the current text.
    virtual bool ShouldChangeCharacters(UITextField*, size_t location, size_t length, const std::string& replacement)
    {
        (void)location; (void)length; (void)replacement;
        return true;
    }
    virtual bool ShouldReturn(UITextField*) { return true; }
};

class UITextViewDelegate
{
public:
    virtual ~UITextViewDelegate() = default;
    virtual bool ShouldBeginEditing(UITextView*) { return true; }
};

class UITextField : public UIView
{
public:
    using UIView::UIView;
    std::string text;
    std::string placeholder;
    UITextInputTraits traits;
    int borderStyle = 0;
    double fontSize = 17;
    int clearButtonMode = 0;
    UITextFieldDelegate* delegate = nullptr;
    bool CanBecomeFirstResponder() const override { return true; }

protected:
    void DidBecomeFirstResponder() override;
    // Posts UITextFieldTextDidEndEditingNotification with the field as object.
    void DidResignFirstResponder() override;
};

class UITextView : public UIView
{
public:
    using UIView::UIView;
    std::string text;
    UITextInputTraits traits;
    double fontSize = 12;
    UIView* inputAccessoryView = nullptr;
    UITextViewDelegate* delegate = nullptr;
    bool CanBecomeFirstResponder() const override { return true; }
    bool ShouldBecomeFirstResponder() override { return delegate == nullptr || delegate->ShouldBeginEditing(this); }

protected:
    void DidBecomeFirstResponder() override;
    void DidResignFirstResponder() override;
};

enum { UIBarButtonSystemItemDone = 0, UIBarButtonSystemItemCancel = 1, UIBarButtonSystemItemCustom = -1 };

struct UIBarButtonItem
{
    // A custom-view item holds its view; a system item its number and action.
    UIView* customView = nullptr;
    int systemItem = UIBarButtonSystemItemCustom;
    std::function<void()> action;
};

class UIToolbar : public UIView
{
public:
    using UIView::UIView;
    std::vector<UIBarButtonItem> items;
};

extern const char* const UIKeyboardDidShowNotification;
extern const char* const UIKeyboardWillHideNotification;
extern const char* const UIKeyboardDidChangeFrameNotification;
extern const char* const UITextFieldTextDidEndEditingNotification;

// The user info of the keyboard notifications: UIKeyboardFrameEndUserInfoKey.
struct UIKeyboardUserInfo
{
    CGRect frameEnd;
};

// The keyboard's height in points on the main screen (216 by default).
void UIKeyboardSetHeight(double height);
bool UIKeyboardIsVisible();
// Typing into the first responder: a text field asks its delegate first. False when no editor
// is the first responder or the change was refused.
bool UIKeyboardInjectText(const std::string& text);
// The return key: the text field's delegate decides; a text view gets a line break.
void UIKeyboardInjectReturn();
// The keyboard moves (for example undocked) to a frame in screen coordinates.
void UIKeyboardInjectFrameChange(const CGRect& frame);
// The user dismisses the keyboard: the first responder resigns.
void UIKeyboardInjectDismiss();
// Taps item `index` of the toolbar; false when there is no such item or it has no action.
bool UIToolbarInjectTap(UIToolbar* toolbar, size_t index);
