// LockFreeStack: an intrusive LIFO of nodes for any number of pushing and popping threads.
// A tag that grows with every change of the top defeats the ABA problem. Nodes belong to the
// caller and must stay readable memory while any thread may still pop from the stack. Push
// and Pop are inline: one compare-and-swap each without contention.
#pragma once
#include "Runtime/Foundation/Concurrency/AtomicTaggedPointer.h"

class LockFreeStack
{
public:
    LockFreeStack() = default;
    LockFreeStack(const LockFreeStack&) = delete;
    LockFreeStack& operator=(const LockFreeStack&) = delete;

    void Push(LockFreeNode* node) { PushAll(node, node); }
    // Pushes a chain already linked from first to last in one step.
    void PushAll(LockFreeNode* first, LockFreeNode* last)
    {
        AtomicWord128 seen = LoadDoubleWord(&m_Top);
        do
        {
            StoreNodeLink(last, TaggedWordPointer(seen));
        } while (!AtomicCompareAndSwapDoubleWord(&m_Top, &seen, MakeTaggedWord(first, seen.hi + 1)));
    }
    LockFreeNode* Pop()
    {
        AtomicWord128 seen = LoadDoubleWord(&m_Top);
        for (;;)
        {
            LockFreeNode* top = TaggedWordPointer(seen);
            if (top == nullptr)
                return nullptr;
            // Another thread may pop and reuse top meanwhile; then the tag has moved on and the
            // swap below fails, so a stale link is never installed.
            LockFreeNode* next = LoadNodeLink(top);
            if (AtomicCompareAndSwapDoubleWord(&m_Top, &seen, MakeTaggedWord(next, seen.hi + 1)))
                return top;
        }
    }
    // Takes the whole chain (null-terminated), or null when empty.
    LockFreeNode* PopAll();
    bool IsEmpty() { return LoadDoubleWordPointer(&m_Top) == 0; }

    // The tag, for tests and diagnostics.
    uint64_t GetTag() { return LoadDoubleWordTag(&m_Top); }

private:
    volatile AtomicWord128 m_Top = {0, 0};
};

// Allocated with alignment 16 under label Thread; destroying leaves the nodes untouched.
LockFreeStack* CreateLockFreeStack();
void DestroyLockFreeStack(LockFreeStack* stack);
