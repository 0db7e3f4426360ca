#include "Runtime/Director/PlayableConnectionPool.h"
#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    PlayableConnectionPool* s_Pool = nullptr;  // made and freed on the main thread

    PlayableConnections* FromNode(LockFreeNode* node) { return reinterpret_cast<PlayableConnections*>(node); }
    LockFreeNode* ToNode(PlayableConnections* record) { return &record->link; }
}

PlayableConnections::PlayableConnections(uint32_t sizeClass_) : link{nullptr}, inputs(kMemDynamicArray), outputs(kMemDynamicArray), sizeClass(sizeClass_)
{
    const size_t capacity = size_t(4) << sizeClass;
    inputs.reserve(capacity);
    outputs.reserve(capacity);
}

static_assert(offsetof(PlayableConnections, link) == 0, "the free-list link is the record's first word");

PlayableConnectionPool::PlayableConnectionPool()
{
    for (LockFreeStack*& list : m_Free)
        list = CreateLockFreeStack();
}

PlayableConnectionPool::~PlayableConnectionPool()
{
    for (LockFreeStack* list : m_Free)
    {
        for (LockFreeNode* node = list->PopAll(); node != nullptr;)
        {
            LockFreeNode* next = LoadNodeLink(node);
            VEXEL_DELETE(FromNode(node), kMemDirector);
            node = next;
        }
        DestroyLockFreeStack(list);
    }
}

PlayableConnections* PlayableConnectionPool::NewRecord(uint32_t sizeClass)
{
    return VEXEL_NEW(PlayableConnections, kMemDirector, sizeClass);
}

PlayableConnections* PlayableConnectionPool::Allocate(uint32_t sizeClass)
{
    m_Allocated[sizeClass].fetch_add(1, std::memory_order_relaxed);
    m_InUse[sizeClass].fetch_add(1, std::memory_order_relaxed);
    return NewRecord(sizeClass);
}

PlayableConnections* PlayableConnectionPool::Acquire(uint32_t sizeClass)
{
    if (sizeClass >= kSizeClassCount)
        sizeClass = kSizeClassCount - 1;
    PlayableConnections* record = nullptr;
    if (LockFreeNode* node = m_Free[sizeClass]->Pop())
    {
        m_InUse[sizeClass].fetch_add(1, std::memory_order_relaxed);
        record = FromNode(node);
    }
    else
    {
        record = Allocate(sizeClass);
        int32_t expected = m_Grew.load(std::memory_order_relaxed);
        while (!m_Grew.compare_exchange_weak(expected, 1, std::memory_order_relaxed))
        {
        }
    }
    record->inputs.clear();
    record->outputs.clear();
    return record;
}

void PlayableConnectionPool::Release(PlayableConnections* record)
{
    if (record == nullptr)
        return;
    m_InUse[record->sizeClass].fetch_sub(1, std::memory_order_relaxed);
    m_Free[record->sizeClass]->Push(ToNode(record));
}

PlayableConnections* PlayableConnectionPool::Grow(PlayableConnections* record)
{
    if (record->sizeClass + 1 >= kSizeClassCount)
    {
        // The largest class grows its own lists.
        record->inputs.reserve(record->inputs.capacity() * 2);
        record->outputs.reserve(record->outputs.capacity() * 2);
        return record;
    }
    PlayableConnections* larger = Acquire(record->sizeClass + 1);
    larger->inputs.assign(record->inputs.begin(), record->inputs.end());
    larger->outputs.assign(record->outputs.begin(), record->outputs.end());
    Release(record);
    return larger;
}

void PlayableConnectionPool::Refill()
{
    if (m_Grew.load(std::memory_order_relaxed) == 0)
        return;
    for (uint32_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
    {
        const int32_t allocated = m_Allocated[sizeClass].load(std::memory_order_relaxed);
        if (allocated < 1 || !m_Free[sizeClass]->IsEmpty())
            continue;
        const int32_t spares = int32_t(float(allocated) * m_GrowthFactor);
        for (int32_t i = 0; i < spares; ++i)
        {
            m_Allocated[sizeClass].fetch_add(1, std::memory_order_relaxed);
            m_Free[sizeClass]->Push(ToNode(NewRecord(sizeClass)));
        }
    }
    m_Grew.store(0, std::memory_order_relaxed);
}

int32_t PlayableConnectionPool::GetSpareCount(uint32_t sizeClass) const
{
    return m_Allocated[sizeClass].load(std::memory_order_relaxed) - m_InUse[sizeClass].load(std::memory_order_relaxed);
}

PlayableConnectionPool& GetPlayableConnectionPool()
{
    if (s_Pool == nullptr)
        s_Pool = VEXEL_NEW(PlayableConnectionPool, kMemDirector);
    return *s_Pool;
}

void DestroyPlayableConnectionPool()
{
    if (s_Pool == nullptr)
        return;
    VEXEL_DELETE(s_Pool, kMemDirector);
    s_Pool = nullptr;
}

void ReleasePlayableConnections(PlayableConnections* record)
{
    if (record == nullptr)
        return;
    if (s_Pool != nullptr)
        s_Pool->Release(record);
    else
        VEXEL_DELETE(record, kMemDirector);
}
