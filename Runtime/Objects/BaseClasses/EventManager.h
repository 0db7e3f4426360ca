// Object events: every Object keeps a singly linked list of observers that learn when it became
// visible (0) or invisible (1), is about to be destroyed (2) or was reset (3). The entries of all
// lists come from one pool owned by the process-wide EventManager. Main thread only.
#pragma once
#include "Runtime/Foundation/Pools/PoolAllocator.h"
#include "Runtime/Objects/BaseClasses/Object.h"

enum ObjectEventCode
{
    kObjectEventBecameVisible = 0,
    kObjectEventBecameInvisible = 1,
    kObjectEventWillDestroy = 2,
    kObjectEventAnimatorReset = 3
};

struct ObjectEventEntry
{
    void* userData;
    ObjectEventEntry* next;
    ObjectEventCallback callback;
};

class EventManager
{
public:
    EventManager();
    ObjectEventEntry* AllocateEntry();
    void FreeEntry(ObjectEventEntry* entry);
    PoolAllocator& GetPool() { return m_Pool; }

private:
    PoolAllocator m_Pool;
};

EventManager& GetEventManager();
