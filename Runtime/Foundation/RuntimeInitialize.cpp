// TEMPORARY: records the main thread only, until the memory manager, logging and static
// callbacks are wired in.
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

namespace { bool g_RuntimeInitialized = false; }

void RuntimeInitialize()
{
    if (g_RuntimeInitialized)
        return;
    CurrentThread::RecordAsMainThread();
    g_RuntimeInitialized = true;
}

void RuntimeCleanup() { g_RuntimeInitialized = false; }
bool IsRuntimeInitialized() { return g_RuntimeInitialized; }
