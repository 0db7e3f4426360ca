#include "Runtime/Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    bool s_KeyboardShowPending = false;
    OnScreenKeyboardState s_State;
}

void OpenOnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                          const char* placeholder)
{
    ShellKeyboardSetParams(keyboardType, autocorrection, multiline, secure, alert, text, placeholder);
    s_KeyboardShowPending = true;
    s_State.opened = true;
    s_State.text = text != nullptr ? text : "";
    s_State.active = true;
    s_State.done = s_State.canceled = false;
}

void CloseOnScreenKeyboard()
{
    s_KeyboardShowPending = false;
    ShellKeyboardHide();
}

void ShowPendingKeyboard()
{
    if (!s_KeyboardShowPending)
        return;
    ShellKeyboardShow();
    s_KeyboardShowPending = false;
}

bool IsKeyboardShowPending() { return s_KeyboardShowPending; }
const OnScreenKeyboardState& GetOnScreenKeyboardState() { return s_State; }

void ResetOnScreenKeyboardForTests()
{
    s_KeyboardShowPending = false;
    s_State = OnScreenKeyboardState();
}

void EngineUpdateKeyboard()
{
    ShowPendingKeyboard();
    if (!s_State.opened)
        return;
    s_State.text = ShellKeyboardGetText();
    s_State.active = ShellKeyboardIsActive();
    s_State.done = ShellKeyboardIsDone();
    s_State.canceled = ShellKeyboardWasCanceled();
}
