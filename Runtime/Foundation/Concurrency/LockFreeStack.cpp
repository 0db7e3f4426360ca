#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include <new>

void LockFreeStack::PushAll(LockFreeNode* first, LockFreeNode* last)
{
    AtomicWord128 seen = AtomicLoad128(&m_Top);
    do
    {
        StoreNodeLink(last, TaggedWordPointer(seen));
    } while (!AtomicCompareAndSwap128(&m_Top, &seen, MakeTaggedWord(first, seen.hi + 1)));
}

LockFreeNode* LockFreeStack::Pop()
{
    AtomicWord128 seen = AtomicLoad128(&m_Top);
    for (;;)
    {
        LockFreeNode* top = TaggedWordPointer(seen);
        if (top == nullptr)
            return nullptr;
        // Another thread may pop and reuse top meanwhile; then the tag has moved on and the
        // swap below fails, so a stale link is never installed.
        LockFreeNode* next = LoadNodeLink(top);
        if (AtomicCompareAndSwap128(&m_Top, &seen, MakeTaggedWord(next, seen.hi + 1)))
            return top;
    }
}

LockFreeNode* LockFreeStack::PopAll()
{
    AtomicWord128 seen = AtomicLoad128(&m_Top);
    for (;;)
    {
        if (TaggedWordPointer(seen) == nullptr)
            return nullptr;
        if (AtomicCompareAndSwap128(&m_Top, &seen, MakeTaggedWord(nullptr, seen.hi + 1)))
            return TaggedWordPointer(seen);
    }
}

bool LockFreeStack::IsEmpty()
{
    return TaggedWordPointer(AtomicLoad128(&m_Top)) == nullptr;
}

LockFreeStack* CreateLockFreeStack()
{
    void* block = VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(LockFreeStack), 16);
    return block != nullptr ? new (block) LockFreeStack() : nullptr;
}

void DestroyLockFreeStack(LockFreeStack* stack)
{
    if (stack == nullptr)
        return;
    stack->~LockFreeStack();
    VEXEL_FREE(kMemThread, stack);
}
