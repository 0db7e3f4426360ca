#include "Platform/UIKit/UITextInput.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIDevice.h"

const char* const UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
const char* const UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

namespace
{
    double s_KeyboardHeight = 216;
    bool s_KeyboardVisible = false;

    CGRect KeyboardFrame()
    {
        const UIScreenInfo screen = UIScreenMain();
        return CGRectMake(0, screen.heightPoints - s_KeyboardHeight, screen.widthPoints, s_KeyboardHeight);
    }

    void PostKeyboard(const char* name, const CGRect& frame)
    {
        const UIKeyboardUserInfo info{frame};
        NotificationCenter::Default().Post(name, nullptr, &info);
    }

    void KeyboardShown()
    {
        s_KeyboardVisible = true;
        PostKeyboard(UIKeyboardDidShowNotification, KeyboardFrame());
    }

    void KeyboardHidden()
    {
        if (!s_KeyboardVisible)
            return;
        s_KeyboardVisible = false;
        PostKeyboard(UIKeyboardWillHideNotification, KeyboardFrame());
    }
}

void UITextField::DidBecomeFirstResponder() { KeyboardShown(); }

void UITextField::DidResignFirstResponder()
{
    KeyboardHidden();
    NotificationCenter::Default().Post(UITextFieldTextDidEndEditingNotification, this);
}

void UITextView::DidBecomeFirstResponder() { KeyboardShown(); }
void UITextView::DidResignFirstResponder() { KeyboardHidden(); }

void UIKeyboardSetHeight(double height) { s_KeyboardHeight = height; }
bool UIKeyboardIsVisible() { return s_KeyboardVisible; }

bool UIKeyboardInjectText(const std::string& text)
{
    UIView* responder = UIView::CurrentFirstResponder();
    if (UITextField* field = dynamic_cast<UITextField*>(responder))
    {
        if (field->delegate != nullptr && !field->delegate->ShouldChangeCharacters(field, field->text.size(), 0, text))
            return false;
        field->text += text;
        return true;
    }
    if (UITextView* view = dynamic_cast<UITextView*>(responder))
    {
        view->text += text;
        return true;
    }
    return false;
}

void UIKeyboardInjectReturn()
{
    UIView* responder = UIView::CurrentFirstResponder();
    if (UITextField* field = dynamic_cast<UITextField*>(responder))
    {
        if (field->delegate != nullptr)
            field->delegate->ShouldReturn(field);
    }
    else if (UITextView* view = dynamic_cast<UITextView*>(responder))
        view->text += "\n";
}

void UIKeyboardInjectFrameChange(const CGRect& frame) { PostKeyboard(UIKeyboardDidChangeFrameNotification, frame); }

void UIKeyboardInjectDismiss()
{
    if (UIView* responder = UIView::CurrentFirstResponder())
        responder->ResignFirstResponder();
}

bool UIToolbarInjectTap(UIToolbar* toolbar, size_t index)
{
    if (toolbar == nullptr || index >= toolbar->items.size() || !toolbar->items[index].action)
        return false;
    // The action may change the toolbar's items.
    std::function<void()> action = toolbar->items[index].action;
    action();
    return true;
}
