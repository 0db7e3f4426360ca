// Per-thread counter lanes for allocators shared by all threads. Each thread that asks gets a
// lane of its own for as long as it runs (lanes 1-63); the lane is handed back when the thread
// ends. Writes to an owned lane need no atomic read-modify-write, since only its owner writes
// it; threads beyond the 63 owned lanes, and a thread that is already ending, share lane 0,
// which is updated atomically. Readers sum the lanes. Also a small number per thread.
#pragma once
#include <atomic>
#include <cstdint>

namespace AllocatorThreadLane
{
    enum { kLaneCount = 64, kSharedLane = 0 };

    inline uint32_t NextTag()
    {
        static std::atomic<uint32_t> s_NextTag{1};
        return s_NextTag.fetch_add(1, std::memory_order_relaxed);
    }

    // 1, 2, 3 ... in the order threads first ask; never 0, so that 0 can stand for "no thread".
    inline uint32_t CurrentThreadTag()
    {
        static thread_local uint32_t t_Tag = 0;
        uint32_t tag = t_Tag;
        if (__builtin_expect(tag == 0, 0))
            tag = t_Tag = NextTag();
        return tag;
    }

    // The calling thread's lane; -1 until it first asks.
    inline constinit thread_local int t_Lane = -1;
    // Gives the calling thread a lane (its own while one is free, else the shared one).
    int ClaimLane();

    inline unsigned CurrentLane()
    {
        int lane = t_Lane;
        if (__builtin_expect(lane < 0, 0))
            lane = ClaimLane();
        return unsigned(lane);
    }

    // Adds to a counter of the given lane of the calling thread.
    template<class T>
    inline void Add(std::atomic<T>& counter, T delta, unsigned lane)
    {
        if (lane == kSharedLane)
            counter.fetch_add(delta, std::memory_order_relaxed);
        else
            counter.store(counter.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    }
}
