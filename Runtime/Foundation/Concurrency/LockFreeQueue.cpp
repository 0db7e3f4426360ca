#include "Runtime/Foundation/Concurrency/LockFreeQueue.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include <new>

LockFreeQueue::LockFreeQueue(LockFreeQueueNode* dummy)
{
    StoreNodeLink(&dummy->link, nullptr);
    AtomicExchangeDoubleWord(&m_Head, MakeTaggedWord(dummy, 0));
    m_Tail.store(dummy, std::memory_order_release);
}

void LockFreeQueue::EnqueueAll(LockFreeQueueNode* first, LockFreeQueueNode* last)
{
    StoreNodeLink(&last->link, nullptr);
    LockFreeQueueNode* previous = m_Tail.exchange(last, std::memory_order_acq_rel);
    // Publishes the chain (and the payload written before) to dequeuers reading the link.
    StoreNodeLink(&previous->link, &first->link, __ATOMIC_RELEASE);
}

LockFreeQueueNode* LockFreeQueue::Dequeue()
{
    AtomicWord128 seen = LoadDoubleWord(&m_Head);
    for (;;)
    {
        LockFreeQueueNode* head = TaggedWordPointer<LockFreeQueueNode>(seen);
        LockFreeNode* next = LoadNodeLink(&head->link, __ATOMIC_ACQUIRE);
        if (next == nullptr)
            return nullptr;
        // Copied before the swap: once the swap succeeds another dequeuer may take `next` as
        // its old head and overwrite its payload.
        uintptr_t words[3];
        for (int i = 0; i < 3; ++i)
            words[i] = LoadNodeWord(next, i);
        if (AtomicCompareAndSwapDoubleWord(&m_Head, &seen, MakeTaggedWord(next, seen.hi + 1)))
        {
            for (int i = 0; i < 3; ++i)
                StoreNodeWord(&head->link, i, words[i]);
            return head;
        }
    }
}

bool LockFreeQueue::IsEmpty()
{
    LockFreeQueueNode* head = TaggedWordPointer<LockFreeQueueNode>(LoadDoubleWord(&m_Head));
    return LoadNodeLink(&head->link) == nullptr;
}

LockFreeQueue* CreateLockFreeQueue()
{
    void* block = VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(LockFreeQueue), 16);
    void* dummy = VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(LockFreeQueueNode), 16);
    if (block == nullptr || dummy == nullptr)
    {
        VEXEL_FREE(kMemThread, block);
        VEXEL_FREE(kMemThread, dummy);
        return nullptr;
    }
    return new (block) LockFreeQueue(new (dummy) LockFreeQueueNode());
}

void DestroyLockFreeQueue(LockFreeQueue* queue)
{
    if (queue == nullptr)
        return;
    LockFreeQueueNode* tail = queue->GetTailNode();
    queue->~LockFreeQueue();
    VEXEL_FREE(kMemThread, tail);
    VEXEL_FREE(kMemThread, queue);
}
