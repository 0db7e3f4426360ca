#include "Runtime/Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    bool s_KeyboardShowPending = false;
    // Hidden by the engine since it was last shown. The shell counts a keyboard hidden before it
    // ever came up as still open (no system keyboard went away), so the engine remembers.
    bool s_KeyboardClosed = false;
    OnScreenKeyboardState s_KeyboardState;
}

void OpenOnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                          const char* placeholder)
{
    text = text != nullptr ? text : "";
    ShellKeyboardSetParams(keyboardType, autocorrection, multiline, secure, alert, text, placeholder != nullptr ? placeholder : "");
    s_KeyboardShowPending = true;
    s_KeyboardState.opened = true;
    s_KeyboardState.text = text;
    s_KeyboardState.active = s_KeyboardState.done = s_KeyboardState.canceled = false;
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
const OnScreenKeyboardState& GetOnScreenKeyboardState() { return s_KeyboardState; }

void ResetOnScreenKeyboardForTests()
{
    s_KeyboardShowPending = false;
    s_KeyboardClosed = false;
    s_KeyboardState = OnScreenKeyboardState();
}

void EngineUpdateKeyboard()
{
    ShowPendingKeyboard();
    if (!s_KeyboardState.opened)
        return;
    s_KeyboardState.text = ShellKeyboardGetText();
    s_KeyboardState.active = IsOnScreenKeyboardActive();
    s_KeyboardState.done = ShellKeyboardIsDone();
    s_KeyboardState.canceled = ShellKeyboardWasCanceled();
}
