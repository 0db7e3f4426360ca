// LockFreeQueue: an intrusive FIFO for any number of enqueuing and dequeuing threads, over
// four-word nodes (link and three payload words) with a permanent dummy at the head.
//
// A dequeue returns a node carrying the element's payload, but usually not the node that was
// enqueued for it: the enqueued node has become the new dummy. Users that keep a back pointer
// to their node must refresh it from the returned node. While an enqueue is half done the queue
// may look empty; callers treat an empty result as "nothing for now". A losing dequeuer may
// still read a node's payload after the node was handed out again, so payload words are
// written with StoreNodeWord.
#pragma once
#include <atomic>
#include "Runtime/Foundation/Concurrency/AtomicTaggedPointer.h"

struct LockFreeQueueNode
{
    LockFreeNode link;
    uintptr_t payload[3];
};
static_assert(sizeof(LockFreeQueueNode) == 32, "four words");

class LockFreeQueue
{
public:
    explicit LockFreeQueue(LockFreeQueueNode* dummy);
    LockFreeQueue(const LockFreeQueue&) = delete;
    LockFreeQueue& operator=(const LockFreeQueue&) = delete;

    void Enqueue(LockFreeQueueNode* node) { EnqueueAll(node, node); }
    // Enqueues a chain linked from first to last.
    void EnqueueAll(LockFreeQueueNode* first, LockFreeQueueNode* last);
    LockFreeQueueNode* Dequeue();
    bool IsEmpty();

    LockFreeQueueNode* GetTailNode() { return m_Tail.load(std::memory_order_acquire); }

private:
    volatile AtomicWord128 m_Head;
    std::atomic<LockFreeQueueNode*> m_Tail;
};

// Allocates the queue and its dummy node (alignment 16, label Thread).
LockFreeQueue* CreateLockFreeQueue();
// Frees the node the tail points to (the dummy of an empty queue) and the queue; null is fine.
void DestroyLockFreeQueue(LockFreeQueue* queue);
