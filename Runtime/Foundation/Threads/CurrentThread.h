// Identity of the main thread: recorded during static initialisation and again by the
// runtime and engine start-up, all on the main thread.
#pragma once
#include "Runtime/Foundation/Threads/Thread.h"

namespace CurrentThread
{
    ThreadId GetID();
    bool IsMainThread();
    // Records the calling thread as the main thread.
    void RecordAsMainThread();
    ThreadId GetMainThreadID();
}
