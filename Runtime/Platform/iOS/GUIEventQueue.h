// The GUI input event record and the queue of events waiting for the immediate-mode GUI, which
// the touch layer's mouse emulation fills. The player loop's ClearGUIEvents step empties it.
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"

struct InputEvent
{
    enum Type : int32_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kIgnore = 11,
        kUsed = 16
    };
    // A cleared event of type kIgnore for the display.
    InputEvent(int displayIndex = 0);

    int32_t type;
    float position[2];
    float delta[2];
    int32_t button;
    float pressure;
    int32_t clickCount;
    int32_t displayIndex;
};

class GUIEventManager
{
public:
    typedef std::vector<InputEvent, StlLabelAllocator<InputEvent, kMemInput>> Events;
    // Appends a copy unless the event is of type kIgnore or kUsed.
    void QueueEvent(const InputEvent& event);
    void ClearEvents() { m_Events.clear(); }
    const Events& GetEvents() const { return m_Events; }

private:
    Events m_Events;
};

GUIEventManager& GetGUIEventManager();
