#include "Runtime/Platform/iOS/GUIEventQueue.h"

InputEvent::InputEvent(int display)
    : type(kIgnore), position{0, 0}, delta{0, 0}, button(0), pressure(0), clickCount(0), displayIndex(display)
{
}

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    if (event.type == InputEvent::kIgnore || event.type == InputEvent::kUsed)
        return;
    m_Events.push_back(event);
}

GUIEventManager& GetGUIEventManager()
{
    // Kept for the process: events may be queued until exit, after static destructors have run.
    static GUIEventManager* s_Manager = new GUIEventManager();
    return *s_Manager;
}
