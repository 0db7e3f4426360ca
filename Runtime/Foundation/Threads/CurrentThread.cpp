#include "Runtime/Foundation/Threads/CurrentThread.h"

namespace
{
    ThreadId g_MainThreadID = pthread_self();
}

namespace CurrentThread
{
    ThreadId GetID() { return pthread_self(); }
    bool IsMainThread() { return pthread_equal(pthread_self(), g_MainThreadID) != 0; }
    void RecordAsMainThread() { g_MainThreadID = pthread_self(); }
    ThreadId GetMainThreadID() { return g_MainThreadID; }
}
