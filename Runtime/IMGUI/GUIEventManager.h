// GUIEventManager: the one process-wide queue of GUI input events, oldest first. The touch layer
// fills it in the input step, the GUI manager drains the used events in the GUI input step and
// the end of the frame empties it. Main thread only.
#pragma once
#include <cstddef>
#include <deque>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/IMGUI/InputEvent.h"

class GUIEventManager
{
public:
    // Appends a copy, unless its type is Ignore or 16: those are dropped.
    void QueueEvent(const InputEvent& event);
    size_t GetEventCount() const { return m_Events.size(); }
    // The caller keeps the index below the count.
    const InputEvent& GetEventAt(size_t index) const;
    // The newest event of the display, or null.
    const InputEvent* FindLastEventForDisplay(int displayIndex) const;
    // Removes one event; the ones behind it move one place forward.
    void RemoveEventAt(size_t index);
    void Clear() { m_Events.clear(); }

private:
    std::deque<InputEvent, StlLabelAllocator<InputEvent, kMemInput>> m_Events;
};

// Made by the static callbacks' initialisation and destroyed by their clean-up (made on demand
// when asked outside that span).
GUIEventManager& GetGUIEventManager();
