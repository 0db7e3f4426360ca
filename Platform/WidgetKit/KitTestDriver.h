// Drives the kit the way a player's fingers, keys and frames would, for tests: taps, navigation,
// submit, typing, frame steps with separate scaled and real times, and lookups by name. Calls run
// on the main thread; a managed exception raised by a receiver passes through to the caller.
#pragma once
#include <cstdint>

namespace VexelEngine
{
    struct GameObject_Instance;
}
struct UIInput_Instance;
struct KitPanel_Instance;

namespace KitTestDriver
{
    // A tap on the object: press true, press false, click, as a finger that goes down and up on
    // it. Nothing is sent to an inactive or destroyed object, a disabled button, or while input is
    // blocked; false then.
    bool Tap(VexelEngine::GameObject_Instance* gameObject);
    // Moves the selection one step (KitNavigationDirection); nothing while input is blocked.
    void Nav(int32_t direction);
    // Clicks the selected control, as a submit key does.
    void Submit();
    // Selects the field (it takes the keyboard focus) and types the UTF-8 text at its end.
    void Type(UIInput_Instance* input, const char* text);
    // One frame of the kit: the clock takes the two times, then the played tweens, moving spring
    // panels and the selected text field update and the changed panels rebuild. The clock stays with the test until
    // ReleaseClock.
    void Step(float scaledDeltaTime, float realDeltaTime);
    void ReleaseClock();
    // The active game object of that name, or null.
    VexelEngine::GameObject_Instance* Find(const char* name);
    // The panel's rebuild count (panels count every rebuild since they were made).
    int32_t RebuildCount(KitPanel_Instance* panel);
}
