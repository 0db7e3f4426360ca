#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include <new>

LockFreeNode* LockFreeStack::PopAll()
{
    AtomicWord128 seen = LoadDoubleWord(&m_Top);
    for (;;)
    {
        if (TaggedWordPointer(seen) == nullptr)
            return nullptr;
        if (AtomicCompareAndSwapDoubleWord(&m_Top, &seen, MakeTaggedWord(nullptr, seen.hi + 1)))
            return TaggedWordPointer(seen);
    }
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
