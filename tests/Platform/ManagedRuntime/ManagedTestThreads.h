// Runs a test body on a new thread attached to the collector, so that nothing the body allocated
// stays on the calling thread's stack: once it returns, what the body did not keep elsewhere is
// unreachable for the conservative collector.
#pragma once
#include <thread>
#include "Platform/ManagedRuntime/ManagedRuntime.h"

namespace ManagedTestThreads
{
    template<class F>
    void OnAttachedThread(F body)
    {
        std::thread thread([&] {
            ManagedThread* attached = ManagedThreadAttach();
            body();
            ManagedThreadDetach(attached);
        });
        thread.join();
    }
}
