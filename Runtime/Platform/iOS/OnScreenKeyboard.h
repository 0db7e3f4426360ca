// The engine's side of the on-screen keyboard: opening passes the parameters to the shell and
// marks the keyboard to be shown at the next repaint (never during the script call); every frame
// the keyboard's text and its active, done and cancelled states are read back from the shell.
// Main thread only.
#pragma once
#include "Runtime/Foundation/Strings/EngineString.h"

struct OnScreenKeyboardState
{
    EngineString text;
    bool opened = false;
    bool active = false;
    bool done = false;
    bool canceled = false;
};

// keyboardType 0..7 as the shell numbers them.
void OpenOnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                          const char* placeholder);
void CloseOnScreenKeyboard();
// Shows a keyboard opened since the last call.
void ShowPendingKeyboard();
bool IsKeyboardShowPending();
const OnScreenKeyboardState& GetOnScreenKeyboardState();
// Forgets the keyboard (tests).
void ResetOnScreenKeyboardForTests();
