#include "Runtime/Foundation/Concurrency/AtomicTaggedPointer.h"

void* AtomicTaggedPointer::Exchange(uint64_t newTag)
{
    AtomicWord128 seen = AtomicLoad128(&m_Cell);
    while (!AtomicCompareAndSwap128(&m_Cell, &seen, MakeTaggedWord(nullptr, newTag)))
    {
    }
    return TaggedWordPointer<void>(seen);
}

void* AtomicTaggedPointer::TakeIfUnchanged(void* expectedPointer, uint64_t expectedTag)
{
    AtomicWord128 expected = MakeTaggedWord(expectedPointer, expectedTag);
    if (AtomicCompareAndSwap128(&m_Cell, &expected, MakeTaggedWord(nullptr, expectedTag + 1)))
        return expectedPointer;
    return nullptr;
}

bool AtomicTaggedPointer::PushChainIfTag(LockFreeNode* first, LockFreeNode* last, uint64_t expectedTag)
{
    AtomicWord128 seen = AtomicLoad128(&m_Cell);
    for (;;)
    {
        if (seen.hi != expectedTag)
            return false;
        StoreNodeLink(last, TaggedWordPointer(seen));
        if (AtomicCompareAndSwap128(&m_Cell, &seen, MakeTaggedWord(first, expectedTag)))
            return true;
    }
}
