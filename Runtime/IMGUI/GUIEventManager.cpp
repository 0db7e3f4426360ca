#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
    RuntimeStatic<GUIEventManager> s_Manager(kMemInput, 16, "IMGUI", "GUIEventManager");
}

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    if (event.type == InputEvent::kIgnore || event.type == InputEvent::kContextClick)
        return;
    m_Events.push_back(event);
}

const InputEvent& GUIEventManager::GetEventAt(size_t index) const
{
    VEXEL_ASSERT(index < m_Events.size());
    return m_Events[index];
}

const InputEvent* GUIEventManager::FindLastEventForDisplay(int displayIndex) const
{
    for (size_t i = m_Events.size(); i-- > 0;)
        if (m_Events[i].displayIndex == displayIndex)
            return &m_Events[i];
    return nullptr;
}

void GUIEventManager::RemoveEventAt(size_t index)
{
    VEXEL_ASSERT(index < m_Events.size());
    m_Events.erase(m_Events.begin() + ptrdiff_t(index));
}

GUIEventManager& GetGUIEventManager()
{
    if (s_Manager.Get() == nullptr)
        s_Manager.Create();
    return *s_Manager.Get();
}
