#include "Runtime/Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    bool s_KeyboardShowPending = false;
    // Hidden by the engine since it was last shown. The shell counts a keyboard hidden before it
    // ever came up as still open (no system keyboard went away), so the engine remembers.
    bool s_KeyboardClosed = false;
    OnScreenKeyboardState s_State;
}

void OpenOnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                          const char* placeholder)
{
    text = text != nullptr ? text : "";
    ShellKeyboardSetParams(keyboardType, autocorrection, multiline, secure, alert, text, placeholder != nullptr ? placeholder : "");
    s_KeyboardShowPending = true;
    s_State.opened = true;
    s_State.text = text;
    s_State.active = s_State.done = s_State.canceled = false;
}

void ShowOnScreenKeyboard()
{
    s_KeyboardShowPending = false;
    s_KeyboardClosed = false;
    ShellKeyboardShow();
}

void CloseOnScreenKeyboard()
{
    s_KeyboardShowPending = false;
    s_KeyboardClosed = true;
    ShellKeyboardHide();
}

void ShowPendingKeyboard()
{
    if (s_KeyboardShowPending)
        ShowOnScreenKeyboard();
}

bool IsKeyboardShowPending() { return s_KeyboardShowPending; }
bool IsOnScreenKeyboardActive() { return !s_KeyboardShowPending && !s_KeyboardClosed && ShellKeyboardIsActive(); }
const OnScreenKeyboardState& GetOnScreenKeyboardState() { return s_State; }

void ResetOnScreenKeyboardForTests()
{
    s_KeyboardShowPending = false;
    s_KeyboardClosed = false;
    s_State = OnScreenKeyboardState();
}

void EngineUpdateKeyboard()
{
    ShowPendingKeyboard();
    if (!s_State.opened)
        return;
    s_State.text = ShellKeyboardGetText();
    s_State.active = IsOnScreenKeyboardActive();
    s_State.done = ShellKeyboardIsDone();
    s_State.canceled = ShellKeyboardWasCanceled();
}
