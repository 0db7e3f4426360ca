// The engine's side of the on-screen keyboard: opening passes the parameters to the shell and
// marks the keyboard to be shown at the next repaint (never during the script call); every frame
// the keyboard's text and its active, done and cancelled states are read back from the shell.
// Until that repaint has shown it, the keyboard does not count as active. Main thread only.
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

// keyboardType 0..7 as the shell numbers them; null texts count as empty.
void OpenOnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                          const char* placeholder);
// Shows the keyboard now; a show still pending is then done.
void ShowOnScreenKeyboard();
// Hides the keyboard and drops a show still pending. The scene load's hook: a single-mode load
// hides the keyboard before it replaces the scene.
void CloseOnScreenKeyboard();
// Shows a keyboard opened since the last call.
void ShowPendingKeyboard();
bool IsKeyboardShowPending();
// The shell's keyboard is up: shown since it was last opened and not hidden by the engine since.
bool IsOnScreenKeyboardActive();
const OnScreenKeyboardState& GetOnScreenKeyboardState();
// Forgets the keyboard (tests).
void ResetOnScreenKeyboardForTests();
