// AtomicTaggedPointer: a {pointer, 64-bit tag} double word changed only as a unit by a 16-byte
// compare-and-swap; the job system tracks each job group's state in one. Its tag never goes
// back, which lets reads take plain loads (DoubleWordAtomics.h).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Concurrency/DoubleWordAtomics.h"
#include "Runtime/Foundation/Concurrency/LockFreeNode.h"

// The pair as read or to be written: lo holds the pointer, hi the tag.
inline AtomicWord128 MakeTaggedWord(const void* pointer, uint64_t tag)
{
    return AtomicWord128{uint64_t(reinterpret_cast<uintptr_t>(pointer)), tag};
}

template<class T = LockFreeNode>
inline T* TaggedWordPointer(const AtomicWord128& word) { return reinterpret_cast<T*>(uintptr_t(word.lo)); }

// Every change is a full barrier (the compare-and-swap); reads are acquire loads.
class AtomicTaggedPointer
{
public:
    void Clear() { AtomicExchangeDoubleWord(&m_Cell, AtomicWord128{0, 0}); }
    void Store(void* pointer, uint64_t tag) { AtomicExchangeDoubleWord(&m_Cell, MakeTaggedWord(pointer, tag)); }
    // The same for a cell that no other thread changes meanwhile (a job group between its
    // creation and its submission): the pointer, then the tag, each a release store, so that a
    // reader that sees the new tag sees the new pointer. Readers may see the old tag with the
    // new pointer, which every reader of such a cell tolerates.
    void StoreUnshared(void* pointer, uint64_t tag)
    {
        __atomic_store_n(&m_Cell.lo, uint64_t(reinterpret_cast<uintptr_t>(pointer)), __ATOMIC_RELEASE);
        __atomic_store_n(&m_Cell.hi, tag, __ATOMIC_RELEASE);
    }
    void* GetPointer() { return reinterpret_cast<void*>(uintptr_t(LoadDoubleWordPointer(&m_Cell))); }
    uint64_t GetTag() { return LoadDoubleWordTag(&m_Cell); }
    // Both halves as the cell held them at one moment.
    void* LoadAcquire(uint64_t& tag)
    {
        const AtomicWord128 word = LoadDoubleWordSnapshot(&m_Cell);
        tag = word.hi;
        return TaggedWordPointer<void>(word);
    }
    // Replaces the pair with {null, newTag}; returns the old pointer.
    void* Exchange(uint64_t newTag)
    {
        return TaggedWordPointer<void>(AtomicExchangeDoubleWord(&m_Cell, MakeTaggedWord(nullptr, newTag)));
    }
    // {expectedPointer, expectedTag} -> {null, expectedTag + 1}; expectedPointer on success,
    // null when the cell held anything else.
    void* TakeIfUnchanged(void* expectedPointer, uint64_t expectedTag)
    {
        AtomicWord128 expected = MakeTaggedWord(expectedPointer, expectedTag);
        if (AtomicCompareAndSwapDoubleWord(&m_Cell, &expected, MakeTaggedWord(nullptr, expectedTag + 1)))
            return expectedPointer;
        return nullptr;
    }
    // Prepends the chain first..last to the list the pointer heads, as long as the tag equals
    // expectedTag (the tag is kept). False once the tag moved on; last's link then holds the
    // value it was last given.
    bool PushChainIfTag(LockFreeNode* first, LockFreeNode* last, uint64_t expectedTag)
    {
        AtomicWord128 seen = LoadDoubleWord(&m_Cell);
        for (;;)
        {
            // The tag half is read first and the tags only grow: another tag has moved on.
            if (seen.hi != expectedTag)
                return false;
            StoreNodeLink(last, TaggedWordPointer(seen));
            if (AtomicCompareAndSwapDoubleWord(&m_Cell, &seen, MakeTaggedWord(first, expectedTag)))
                return true;
        }
    }

private:
    volatile AtomicWord128 m_Cell = {0, 0};
};

static_assert(sizeof(AtomicTaggedPointer) == 16 && alignof(AtomicTaggedPointer) == 16, "double word");
