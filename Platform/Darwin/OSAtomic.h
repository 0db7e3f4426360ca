// Stand-in for Darwin's barrier atomics, and the 16-byte compare-and-swap that replaces the
// ARM64 exclusive load/store pair (used by lock-free containers for pointer + tag cells).
// Every operation is sequentially consistent, like the Darwin "Barrier" variants.
#pragma once
#include <cstdint>

#if !defined(__GCC_HAVE_SYNC_COMPARE_AND_SWAP_16)
#error "the 16-byte compare-and-swap needs -mcx16 (cmpxchg16b)"
#endif

// Adds amount to *value and returns the new value.
int32_t OSAtomicAdd32Barrier(int32_t amount, volatile int32_t* value);
// Stores newValue if *value equals oldValue; true when it did.
bool OSAtomicCompareAndSwap32Barrier(int32_t oldValue, int32_t newValue, volatile int32_t* value);
// Full memory fence.
void OSMemoryBarrier();

// A 16-byte cell for AtomicCompareAndSwap128: must be 16-byte aligned (the type ensures it).
struct alignas(16) AtomicWord128
{
    uint64_t lo;
    uint64_t hi;
};

inline bool operator==(const AtomicWord128& a, const AtomicWord128& b) { return a.lo == b.lo && a.hi == b.hi; }

// Lock-free 16-byte compare-and-swap (lock cmpxchg16b). If *cell equals *expected, stores
// desired and returns true; otherwise copies the current value into *expected and returns false.
bool AtomicCompareAndSwap128(volatile AtomicWord128* cell, AtomicWord128* expected, AtomicWord128 desired);
// Atomic 16-byte load (a compare-and-swap that never changes the value; the cell must be writable).
AtomicWord128 AtomicLoad128(volatile AtomicWord128* cell);
// Atomic 16-byte store.
void AtomicStore128(volatile AtomicWord128* cell, AtomicWord128 value);
