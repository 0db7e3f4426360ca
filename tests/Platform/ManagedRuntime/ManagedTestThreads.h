// Runs a test body on a new thread attached to the collector, so that nothing the body allocated
// stays on the calling thread's stack: once it returns, what the body did not keep elsewhere is
// unreachable for the conservative collector.
#pragma once
#include <cstring>
#include <thread>
#include "Platform/ManagedRuntime/ManagedRuntime.h"

namespace ManagedTestThreads
{
    // The C library hands a finished thread's stack to the next thread it starts, and the collector
    // scans a thread's frames whole, uninitialised slots included: stale addresses the body left
    // there would keep its objects alive from a later thread. Zeroes the stack below the caller.
    [[gnu::noinline]] inline void ClearStackBelow()
    {
        char area[128 * 1024];
        std::memset(area, 0, sizeof(area));
        asm volatile("" : : "r"(area) : "memory");
    }

    template<class F>
    void OnAttachedThread(F body)
    {
        std::thread thread([&] {
            ManagedThread* attached = ManagedThreadAttach();
            body();
            ClearStackBelow();
            ManagedThreadDetach(attached);
        });
        thread.join();
    }
}
