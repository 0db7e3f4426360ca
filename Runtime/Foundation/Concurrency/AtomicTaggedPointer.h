// AtomicTaggedPointer: a {pointer, 64-bit tag} double word changed only as a unit by a 16-byte
// compare-and-swap; the job system tracks each job group's state in one.
#pragma once
#include <cstdint>
#include "Platform/Darwin/OSAtomic.h"
#include "Runtime/Foundation/Concurrency/LockFreeNode.h"

// The pair as read or to be written: lo holds the pointer, hi the tag.
inline AtomicWord128 MakeTaggedWord(const void* pointer, uint64_t tag)
{
    return AtomicWord128{uint64_t(reinterpret_cast<uintptr_t>(pointer)), tag};
}
template<class T = LockFreeNode>
inline T* TaggedWordPointer(const AtomicWord128& word) { return reinterpret_cast<T*>(uintptr_t(word.lo)); }

// Every operation on the double word is a full barrier (it rests on the sequentially
// consistent 16-byte compare-and-swap), which covers the acquire and release each one needs.
class AtomicTaggedPointer
{
public:
    void Clear() { AtomicStore128(&m_Cell, AtomicWord128{0, 0}); }
    void Store(void* pointer, uint64_t tag) { AtomicStore128(&m_Cell, MakeTaggedWord(pointer, tag)); }
    void* GetPointer() { return TaggedWordPointer<void>(AtomicLoad128(&m_Cell)); }
    uint64_t GetTag() { return AtomicLoad128(&m_Cell).hi; }
    void* LoadAcquire(uint64_t& tag)
    {
        const AtomicWord128 word = AtomicLoad128(&m_Cell);
        tag = word.hi;
        return TaggedWordPointer<void>(word);
    }

    // Replaces the pair with {null, newTag}; returns the old pointer.
    void* Exchange(uint64_t newTag);
    // {expectedPointer, expectedTag} -> {null, expectedTag + 1}; expectedPointer on success,
    // null when the cell held anything else.
    void* TakeIfUnchanged(void* expectedPointer, uint64_t expectedTag);
    // Prepends the chain first..(node whose link word is lastLink) to the list the pointer heads,
    // as long as the tag equals expectedTag (the tag is kept). False once the tag moved on; the
    // last link then holds the value it was last given.
    bool PushChainIfTag(LockFreeNode* first, LockFreeNode* last, uint64_t expectedTag);

private:
    volatile AtomicWord128 m_Cell = {0, 0};
};
static_assert(sizeof(AtomicTaggedPointer) == 16 && alignof(AtomicTaggedPointer) == 16, "double word");
