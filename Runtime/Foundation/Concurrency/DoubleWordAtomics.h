// The operations on a {pointer, 64-bit tag} double word that the lock-free containers and the
// job system rest on, inline so that the hot paths of those users make no call.
//
// Only the compare-and-swap (lock cmpxchg16b, a full barrier) writes a double word. Reads take
// the two halves with plain 8-byte loads: a pair read that way may mix two moments, so it is
// used only as the expectation of a compare-and-swap, which fails on a pair the cell does not
// hold and hands back the pair it does. Where the caller needs a pair that the cell really held
// without swapping, LoadDoubleWordSnapshot checks the tag around the pointer: every user's tags
// only grow, so an unchanged tag means the pointer was read while the cell held that tag.
#pragma once
#include <cstdint>
#include "Platform/Darwin/OSAtomic.h"

namespace doubleword
{
typedef unsigned __int128 Packed;

inline Packed Pack(AtomicWord128 word) { return (Packed(word.hi) << 64) | word.lo; }
inline AtomicWord128 Unpack(Packed value) { return AtomicWord128{uint64_t(value), uint64_t(value >> 64)}; }
inline volatile uint64_t* Lo(volatile AtomicWord128* cell) { return &cell->lo; }
inline volatile uint64_t* Hi(volatile AtomicWord128* cell) { return &cell->hi; }
}

// The tag half alone (one atomic 8-byte load, acquire).
inline uint64_t LoadDoubleWordTag(volatile AtomicWord128* cell)
{
    return __atomic_load_n(doubleword::Hi(cell), __ATOMIC_ACQUIRE);
}

// The pointer half alone (one atomic 8-byte load, acquire).
inline uint64_t LoadDoubleWordPointer(volatile AtomicWord128* cell)
{
    return __atomic_load_n(doubleword::Lo(cell), __ATOMIC_ACQUIRE);
}

// Both halves, possibly from two moments: an expectation for AtomicCompareAndSwapDoubleWord.
inline AtomicWord128 LoadDoubleWord(volatile AtomicWord128* cell)
{
    AtomicWord128 word;
    word.hi = LoadDoubleWordTag(cell);
    word.lo = LoadDoubleWordPointer(cell);
    return word;
}

// A pair the cell held at one moment, for cells whose tag never goes back.
inline AtomicWord128 LoadDoubleWordSnapshot(volatile AtomicWord128* cell)
{
    AtomicWord128 word;
    word.hi = LoadDoubleWordTag(cell);
    for (;;)
    {
        word.lo = LoadDoubleWordPointer(cell);
        const uint64_t again = LoadDoubleWordTag(cell);
        if (again == word.hi)
            return word;
        word.hi = again;
    }
}

// Strong compare-and-swap of both words. If *cell equals *expected, stores desired and returns
// true; otherwise copies the pair the cell held into *expected and returns false. The __sync
// builtin is inlined as lock cmpxchg16b under -mcx16 (the __atomic form would go through
// libatomic, which may take a lock).
inline bool AtomicCompareAndSwapDoubleWord(volatile AtomicWord128* cell, AtomicWord128* expected, AtomicWord128 desired)
{
    const doubleword::Packed want = doubleword::Pack(*expected);
    const doubleword::Packed seen =
        __sync_val_compare_and_swap(reinterpret_cast<volatile doubleword::Packed*>(cell), want, doubleword::Pack(desired));
    if (seen == want)
        return true;
    *expected = doubleword::Unpack(seen);
    return false;
}

// Replaces the pair whatever it holds; returns the pair replaced.
inline AtomicWord128 AtomicExchangeDoubleWord(volatile AtomicWord128* cell, AtomicWord128 desired)
{
    AtomicWord128 seen = LoadDoubleWord(cell);
    while (!AtomicCompareAndSwapDoubleWord(cell, &seen, desired))
    {
    }
    return seen;
}
