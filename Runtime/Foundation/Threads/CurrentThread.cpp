#include "Runtime/Foundation/Threads/CurrentThread.h"
#include <atomic>

namespace
{
    // Read by every thread as it starts; recorded again by the engine's start on the same thread.
    std::atomic<ThreadId> g_MainThreadID{pthread_self()};
}

namespace CurrentThread
{
    ThreadId GetID() { return pthread_self(); }
    bool IsMainThread() { return pthread_equal(pthread_self(), g_MainThreadID.load(std::memory_order_relaxed)) != 0; }
    void RecordAsMainThread() { g_MainThreadID.store(pthread_self(), std::memory_order_relaxed); }
    ThreadId GetMainThreadID() { return g_MainThreadID.load(std::memory_order_relaxed); }
}
