// KeyboardDelegate: the shell's on-screen keyboard. It owns a one-line text field inside a toolbar
// with Done and Cancel, and a multi-line text view with its own Done/Cancel toolbar, shows the
// editor in use above the system keyboard, records when editing ended and whether it was
// cancelled, and moves the input out of the way while the interface rotates. One instance for the
// process, created at start-up and never destroyed. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITextInput.h"

struct KeyboardParams
{
    const char* text;
    const char* placeholder;
    int64_t keyboardType;
    int64_t autocorrectionType;
    int64_t keyboardAppearance;
    bool multiline;
    bool secure;
};

class KeyboardDelegate : public UITextFieldDelegate, public UITextViewDelegate
{
public:
    // Creates the shared instance; a second call is reported and keeps the first.
    static void Initialize();
    // The shared instance, created on first use.
    static KeyboardDelegate* Instance();
    // The shared instance or null.
    static KeyboardDelegate* Existing();
    static void StartReorientation();
    static void FinishReorientation();

    void SetKeyboardParams(const KeyboardParams& params);
    void Show() { ShowUI(); }
    void Hide();
    void ShowUI();
    void HideUI();
    void SystemHideKeyboard();
    void PositionInput(const CGRect& keyboardFrame, double x, double y);
    void UpdateInputHidden();
    void ShouldHideInput(bool hide);
    CGRect QueryArea() const;
    std::string GetText() const;
    void SetText(const char* text);

    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool WasCanceled() const { return m_Canceled; }
    bool IsInputHidden() const { return m_InputHidden; }

    // Button actions and editor delegate answers.
    void TextInputDone() { Hide(); }
    void TextInputCancel();
    bool ShouldChangeCharacters(UITextField* field, size_t location, size_t length, const std::string& replacement) override;
    bool ShouldReturn(UITextField* field) override;
    bool ShouldBeginEditing(UITextView* view) override;

    UITextField& GetTextField() { return m_TextField; }
    UITextView& GetTextView() { return m_TextView; }
    UIToolbar& GetFieldToolbar() { return m_FieldToolbar; }
    UIToolbar& GetViewToolbar() { return m_ViewToolbar; }
    UIView* GetEditView() const { return m_EditView; }
    UIView* GetInputView() const { return m_InputView; }

    // The instance and the input-hidden flags are dropped (tests).
    static void DestroyForTests();

private:
    KeyboardDelegate();
    ~KeyboardDelegate();
    void CreateToolbarWithView(UIToolbar& toolbar, UIView* view);
    void SetTextInputTraits(UITextInputTraits& traits, const KeyboardParams& params, int64_t capitalization);
    void KeyboardDidShow(const Notification& notification);
    void KeyboardWillHide(const Notification& notification);
    void KeyboardDidChangeFrame(const Notification& notification);
    // The keyboard frame of a notification in main-view points; false without user info.
    bool KeyboardFrameInMainView(const Notification& notification, CGRect& frame) const;

    UITextView m_TextView;
    UIToolbar m_ViewToolbar;
    UITextField m_TextField;
    UIToolbar m_FieldToolbar;
    UIView* m_InputView = nullptr;
    UIView* m_EditView = nullptr;
    CGRect m_Area;
    std::string m_InitialText;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
    std::vector<NotificationObserverId> m_Observers;
};

// Whether UTF-8 text holds an emoji (the editors refuse such input).
bool ShellStringContainsEmoji(const std::string& text);
