#include "Runtime/Objects/BaseClasses/EventManager.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
    RuntimeStatic<EventManager> s_EventManager(kMemPoolAlloc, 16, "", "EventManager", kRuntimeStaticCreateOnInit, 0);
}

EventManager::EventManager() : m_Pool("EventManager", int(sizeof(ObjectEventEntry)), 4096, kMemPoolAlloc, 16) {}

ObjectEventEntry* EventManager::AllocateEntry() { return static_cast<ObjectEventEntry*>(m_Pool.AllocateBlock()); }
void EventManager::FreeEntry(ObjectEventEntry* entry) { m_Pool.Deallocate(entry); }

EventManager& GetEventManager()
{
    if (s_EventManager.Get() == nullptr)
        s_EventManager.Create();
    return *s_EventManager.Get();
}

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    ObjectEventEntry* entry = GetEventManager().AllocateEntry();
    if (entry == nullptr)
        return;
    entry->userData = userData;
    entry->callback = callback;
    entry->next = m_EventList;
    m_EventList = entry;
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventEntry* entry = m_EventList; entry != nullptr; entry = entry->next)
        if (entry->callback == callback && entry->userData == userData)
            return true;
    return false;
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    ObjectEventEntry** link = &m_EventList;
    while (*link != nullptr)
    {
        ObjectEventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            GetEventManager().FreeEntry(entry);
            return;
        }
        link = &entry->next;
    }
}

void Object::InvokeEvent(int eventCode)
{
    // The next entry is read before the callback runs, so a callback may remove its own entry.
    ObjectEventEntry* entry = m_EventList;
    while (entry != nullptr)
    {
        ObjectEventEntry* next = entry->next;
        entry->callback(entry->userData, this, eventCode);
        entry = next;
    }
}

void Object::FreeEventList()
{
    ObjectEventEntry* entry = m_EventList;
    m_EventList = nullptr;
    while (entry != nullptr)
    {
        ObjectEventEntry* next = entry->next;
        GetEventManager().FreeEntry(entry);
        entry = next;
    }
}
