#include "Platform/Darwin/OSAtomic.h"
#include <cstring>

int32_t OSAtomicAdd32Barrier(int32_t amount, volatile int32_t* value)
{
    return __atomic_add_fetch(value, amount, __ATOMIC_SEQ_CST);
}

bool OSAtomicCompareAndSwap32Barrier(int32_t oldValue, int32_t newValue, volatile int32_t* value)
{
    return __atomic_compare_exchange_n(value, &oldValue, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

void OSMemoryBarrier()
{
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
}

namespace
{
    typedef unsigned __int128 U128;

    U128 Pack(AtomicWord128 w) { return (U128(w.hi) << 64) | w.lo; }
    AtomicWord128 Unpack(U128 v) { return AtomicWord128{uint64_t(v), uint64_t(v >> 64)}; }
    volatile U128* AsU128(volatile AtomicWord128* cell) { return reinterpret_cast<volatile U128*>(cell); }
}

// The __sync builtin is inlined as lock cmpxchg16b under -mcx16 (the __atomic form would go
// through libatomic, which may use a lock); it is a full barrier.
bool AtomicCompareAndSwap128(volatile AtomicWord128* cell, AtomicWord128* expected, AtomicWord128 desired)
{
    U128 want = Pack(*expected);
    U128 seen = __sync_val_compare_and_swap(AsU128(cell), want, Pack(desired));
    if (seen == want)
        return true;
    *expected = Unpack(seen);
    return false;
}

AtomicWord128 AtomicLoad128(volatile AtomicWord128* cell)
{
    return Unpack(__sync_val_compare_and_swap(AsU128(cell), U128(0), U128(0)));
}

void AtomicStore128(volatile AtomicWord128* cell, AtomicWord128 value)
{
    AtomicWord128 expected = AtomicLoad128(cell);
    while (!AtomicCompareAndSwap128(cell, &expected, value))
    {
    }
}
