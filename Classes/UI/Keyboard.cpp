#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ComposedSequences.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "Classes/DeviceSettings.h"
#include "Classes/VexelAppController.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    KeyboardDelegate* s_Instance = nullptr;
    bool s_InputHiddenRequested = false;
    bool s_InputHiddenChanged = false;
    // The text ShellKeyboardGetText last returned: valid until its next call.
    std::string s_ReturnedText;

    const double kToolbarHeight = 64;
    enum { kReturnKeyDefault = 0, kReturnKeyDone = 9 };
    enum { kCapitalizationNone = 0, kCapitalizationSentences = 2 };

    UIView* MainView() { return static_cast<UIView*>(ShellGetMainView()); }

    bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
    bool IsSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDFFF; }

    // The emoji rules for one composed sequence of `count` UTF-16 units, by its first unit.
    bool SequenceIsEmoji(const char16_t* s, size_t count)
    {
        const char16_t u = s[0];
        if (IsHighSurrogate(u))
        {
            if (count < 2 || s[1] < 0xDC00 || s[1] > 0xDFFF)
                return false;  // without its second unit a high surrogate does not count
            const uint32_t c = 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(s[1]) - 0xDC00);
            return c >= 0x1D000 && c <= 0x1F9FF;
        }
        if (IsSurrogate(u))
            return false;
        if (count >= 2)
            return s[1] == 0x20E3 || (u >= 0x270A && u <= 0x270D);
        return (u >= 0x2100 && u <= 0x27FF) || (u >= 0x2900 && u <= 0x297F) || (u >= 0x2B05 && u <= 0x2BFF);
    }
}

bool ShellStringContainsEmoji(const std::string& text)
{
    std::u16string units;
    if (!UTF8ToUTF16Units(text, units))
        return false;  // malformed text: no emoji decoded from it
    std::vector<size_t> ends;
    if (!ComposedSequenceEnds(units.data(), units.size(), ends))
        return false;
    size_t start = 0;
    for (const size_t end : ends)
    {
        if (SequenceIsEmoji(units.data() + start, end - start))
            return true;
        start = end;
    }
    return false;
}

void KeyboardDelegate::Initialize()
{
    if (s_Instance != nullptr)
    {
        ShellReportProgrammingError("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    s_Instance = new KeyboardDelegate();
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    if (s_Instance == nullptr)
        s_Instance = new KeyboardDelegate();
    return s_Instance;
}

KeyboardDelegate* KeyboardDelegate::Existing() { return s_Instance; }

void KeyboardDelegate::DestroyForTests()
{
    delete s_Instance;
    s_Instance = nullptr;
    s_InputHiddenRequested = s_InputHiddenChanged = false;
}

KeyboardDelegate::KeyboardDelegate()
    : m_TextView(CGRectMake(0, 480, 480, 30)), m_TextField(CGRectMake(0, 0, 120, 30))
{
    if (s_Instance != nullptr)
        ShellReportProgrammingError("You can have only one instance of KeyboardDelegate");
    m_TextView.fontSize = 18;
    m_TextView.SetHidden(true);
    m_TextView.delegate = this;
    m_TextField.borderStyle = 3;
    m_TextField.fontSize = 20;
    m_TextField.clearButtonMode = 1;
    m_TextField.delegate = this;
    CreateToolbarWithView(m_ViewToolbar, nullptr);
    CreateToolbarWithView(m_FieldToolbar, &m_TextField);

    NotificationCenter& center = NotificationCenter::Default();
    m_Observers.push_back(center.AddObserver(UIKeyboardDidShowNotification, [this](const Notification& n) { KeyboardDidShow(n); }));
    m_Observers.push_back(center.AddObserver(UIKeyboardWillHideNotification, [this](const Notification& n) { KeyboardWillHide(n); }));
    m_Observers.push_back(center.AddObserver(UIKeyboardDidChangeFrameNotification, [this](const Notification& n) { KeyboardDidChangeFrame(n); }));
    // Editing of the text field ended (also when another view took the keyboard).
    m_Observers.push_back(center.AddObserver(UITextFieldTextDidEndEditingNotification, [this](const Notification& n) {
        if (n.object == &m_TextField)
            TextInputDone();
    }));
}

KeyboardDelegate::~KeyboardDelegate()
{
    for (NotificationObserverId id : m_Observers)
        NotificationCenter::Default().RemoveObserver(id);
    HideUI();
    EngineClearViewTouchMode(&m_ViewToolbar);
    EngineClearViewTouchMode(&m_FieldToolbar);
    m_TextField.delegate = nullptr;
    m_TextView.delegate = nullptr;
}

void KeyboardDelegate::CreateToolbarWithView(UIToolbar& toolbar, UIView* view)
{
    toolbar.SetFrame(CGRectMake(0, 160, 320, kToolbarHeight));
    EngineSetViewTouchMode(&toolbar, 0);
    toolbar.SetHidden(false);
    toolbar.items.clear();
    if (view != nullptr)
    {
        UIBarButtonItem custom;
        custom.customView = view;
        toolbar.items.push_back(custom);
        toolbar.AddSubview(view);
    }
    UIBarButtonItem done;
    done.systemItem = UIBarButtonSystemItemDone;
    done.action = [this] { TextInputDone(); };
    UIBarButtonItem cancel;
    cancel.systemItem = UIBarButtonSystemItemCancel;
    cancel.action = [this] { TextInputCancel(); };
    toolbar.items.push_back(done);
    toolbar.items.push_back(cancel);
}

void KeyboardDelegate::SetTextInputTraits(UITextInputTraits& traits, const KeyboardParams& params, int64_t capitalization)
{
    traits.keyboardType = params.keyboardType;
    traits.autocorrectionType = params.autocorrectionType;
    traits.secureTextEntry = params.secure;
    traits.keyboardAppearance = params.keyboardAppearance;
    traits.autocapitalizationType = capitalization;
}

void KeyboardDelegate::SetKeyboardParams(const KeyboardParams& params)
{
    if (m_Active)
        Hide();
    m_InitialText = params.text != nullptr ? params.text : "";
    m_KeyboardType = params.keyboardType;
    const int64_t capitalization = m_KeyboardType == 3 || m_KeyboardType == 7 ? kCapitalizationNone : kCapitalizationSentences;
    m_Multiline = params.multiline;
    if (m_Multiline)
    {
        m_TextView.text = m_InitialText;
        SetTextInputTraits(m_TextView.traits, params, capitalization);
    }
    else
    {
        m_TextField.text = m_InitialText;
        SetTextInputTraits(m_TextField.traits, params, capitalization);
        m_TextField.placeholder = params.placeholder != nullptr ? params.placeholder : "";
    }
    m_InputView = m_Multiline ? static_cast<UIView*>(&m_TextView) : &m_TextField;
    m_EditView = m_Multiline ? static_cast<UIView*>(&m_TextView) : &m_FieldToolbar;
    ShouldHideInput(s_InputHiddenRequested);
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
}

void KeyboardDelegate::ShouldHideInput(bool hide)
{
    // The number pads have no return key to finish with, so their input always shows.
    const bool hideable = m_KeyboardType == 0 || m_KeyboardType == 1 || m_KeyboardType == 2 || m_KeyboardType == 3 || m_KeyboardType == 7;
    m_InputHidden = hide && hideable;
}

void KeyboardDelegate::UpdateInputHidden()
{
    if (s_InputHiddenChanged)
    {
        ShouldHideInput(s_InputHiddenRequested);
        s_InputHiddenChanged = false;
    }
    m_TextField.traits.returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    if (m_EditView != nullptr)
        m_EditView->SetHidden(m_InputHidden);
    if (m_InputView != nullptr)
        m_InputView->SetHidden(m_InputHidden);
}

void KeyboardDelegate::ShowUI()
{
    if (m_EditView == nullptr || m_InputView == nullptr)
        return;
    m_EditView->SetHidden(true);
    if (UIView* mainView = MainView())
        mainView->AddSubview(m_EditView);
    m_InputView->BecomeFirstResponder();
}

void KeyboardDelegate::Hide()
{
    HideUI();
    m_Done = true;
}

void KeyboardDelegate::HideUI()
{
    if (m_InputView != nullptr)
        m_InputView->ResignFirstResponder();
    if (m_EditView != nullptr)
    {
        m_EditView->RemoveFromSuperview();
        m_EditView->SetHidden(true);
    }
}

void KeyboardDelegate::SystemHideKeyboard()
{
    m_Active = m_EditView != nullptr && m_EditView->IsFirstResponder();
    if (m_EditView != nullptr)
        m_EditView->SetHidden(true);
    m_Area = CGRect();
}

bool KeyboardDelegate::KeyboardFrameInMainView(const Notification& notification, CGRect& frame) const
{
    if (notification.userInfo == nullptr)
        return false;
    const CGRect screenFrame = static_cast<const UIKeyboardUserInfo*>(notification.userInfo)->frameEnd;
    const UIView* mainView = static_cast<const UIView*>(ShellGetMainView());
    frame = mainView != nullptr ? mainView->ConvertRectFromView(screenFrame, nullptr) : screenFrame;
    return true;
}

void KeyboardDelegate::KeyboardDidShow(const Notification& notification)
{
    CGRect frame;
    if (!KeyboardFrameInMainView(notification, frame) || m_InputView == nullptr)
        return;
    PositionInput(frame, frame.origin.x, frame.origin.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardWillHide(const Notification&) { SystemHideKeyboard(); }

void KeyboardDelegate::KeyboardDidChangeFrame(const Notification& notification)
{
    m_Active = true;
    CGRect frame;
    if (!KeyboardFrameInMainView(notification, frame))
        return;
    const UIView* mainView = MainView();
    const double mainHeight = mainView != nullptr ? mainView->GetBounds().size.height : UIScreenMain().heightPoints;
    if (frame.origin.y >= mainHeight)
        SystemHideKeyboard();
    else
        PositionInput(frame, frame.origin.x, frame.origin.y);
}

void KeyboardDelegate::PositionInput(const CGRect& keyboardFrame, double x, double y)
{
    const double width = keyboardFrame.size.width;
    if (m_Multiline)
    {
        const double height = ShellGetScreenDPI() > 300 ? 75 : 100;
        m_TextView.SetFrame(CGRectMake(0, y - kToolbarHeight, width, height));
    }
    else
    {
        const double statusBarHeight = std::trunc(UIApplicationGetStatusBarFrame().size.height);
        m_FieldToolbar.SetFrame(CGRectMake(0, y - kToolbarHeight - statusBarHeight, width, kToolbarHeight));
        CGRect field = m_TextField.GetFrame();
        field.size.width = width - 154;
        m_TextField.SetFrame(field);
    }
    m_Area = CGRectMake(x, y, width, keyboardFrame.size.height);
    UpdateInputHidden();
}

CGRect KeyboardDelegate::QueryArea() const
{
    if (m_EditView == nullptr || m_EditView->IsHidden())
        return m_Area;
    return CGRectUnion(m_Area, m_EditView->GetFrame());
}

std::string KeyboardDelegate::GetText() const
{
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView.text : m_TextField.text;
}

void KeyboardDelegate::SetText(const char* text)
{
    // Setting the text replaces all of it, on every system version: the iOS 7 selection
    // workaround gives the same result on this platform.
    const std::string value = text != nullptr ? text : "";
    if (m_Multiline)
        m_TextView.text = value;
    else
        m_TextField.text = value;
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

bool KeyboardDelegate::ShouldChangeCharacters(UITextField*, size_t, size_t, const std::string& replacement)
{
    return !ShellStringContainsEmoji(replacement);
}

bool KeyboardDelegate::ShouldReturn(UITextField*)
{
    Hide();
    return true;
}

bool KeyboardDelegate::ShouldBeginEditing(UITextView* view)
{
    view->inputAccessoryView = &m_ViewToolbar;
    return true;
}

void KeyboardDelegate::StartReorientation()
{
    if (s_Instance == nullptr || !s_Instance->m_Active)
        return;
    CATransactionBegin();
    s_Instance->HideUI();
    CATransactionCommit();
    s_Instance->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    if (s_Instance == nullptr || !s_Instance->m_Rotating)
        return;
    CATransactionBegin();
    s_Instance->ShowUI();
    CATransactionCommit();
    s_Instance->m_Rotating = false;
}

void ShellKeyboardSetParams(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                            const char* placeholder)
{
    // Out-of-range types fall back to the default keyboard.
    const int64_t type = keyboardType >= 0 && keyboardType <= 7 ? keyboardType : 0;
    const KeyboardParams params{text, placeholder, type, autocorrection ? 0 : 1, alert ? 1 : 0, multiline, secure};
    KeyboardDelegate::Instance()->SetKeyboardParams(params);
}

void ShellKeyboardShow()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Show();
}

void ShellKeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

void ShellKeyboardSetText(const char* text) { KeyboardDelegate::Instance()->SetText(text); }

const char* ShellKeyboardGetText()
{
    s_ReturnedText = KeyboardDelegate::Instance()->GetText();
    return s_ReturnedText.c_str();
}

bool ShellKeyboardIsActive() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->IsActive(); }
bool ShellKeyboardIsDone() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->IsDone(); }
bool ShellKeyboardWasCanceled() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->WasCanceled(); }

void ShellKeyboardSetInputHidden(bool hidden)
{
    s_InputHiddenRequested = hidden;
    s_InputHiddenChanged = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->IsActive())
        keyboard->UpdateInputHidden();
}
