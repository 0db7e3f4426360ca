// InputEvent: one GUI input event, the record that the event queue stores, each display's GUI
// state holds as its current event and the managed Event wraps. Its layout is read by the
// managed GUI and must not change.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Math/Vector2.h"

struct InputEvent
{
    // The event types the native GUI gives a meaning; other numbers pass through untouched.
    enum Type : int64_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6,
        kRepaint = 7,
        kLayout = 8,
        kDragUpdated = 9,
        kDragPerform = 10,
        kIgnore = 11,
        kUsed = 12,
        kDragExited = 15,
        kContextClick = 16
    };
    // Modifier bits; only Shift has a native meaning (it reverses keyboard-focus cycling).
    enum Modifiers : int32_t { kShift = 1 };

    // A fresh record of type Ignore for the display, every other field zero.
    explicit InputEvent(int32_t display = 0);
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Replaces the command name by a copy of the text (null clears it).
    void SetCommandName(const char* name);

    int64_t type;  // every writer stores the whole slot; readers for scripts take the low 32 bits
    Vector2f mousePosition;  // display pixels, origin top-left, y down
    Vector2f delta;          // pointer movement, or the scroll amount of a ScrollWheel
    int32_t button;
    int32_t modifiers;
    float pressure;
    int32_t clickCount;
    uint16_t character;
    uint16_t keyCode;
    int32_t displayIndex;
    char* commandName;  // owned, zero-terminated; null when none
};

static_assert(offsetof(InputEvent, mousePosition) == 8 && offsetof(InputEvent, delta) == 16 && offsetof(InputEvent, button) == 24 &&
                  offsetof(InputEvent, modifiers) == 28 && offsetof(InputEvent, pressure) == 32 &&
                  offsetof(InputEvent, clickCount) == 36 && offsetof(InputEvent, character) == 40 &&
                  offsetof(InputEvent, keyCode) == 42 && offsetof(InputEvent, displayIndex) == 44 &&
                  offsetof(InputEvent, commandName) == 48 && sizeof(InputEvent) == 56,
              "InputEvent layout is shared with the managed GUI");
