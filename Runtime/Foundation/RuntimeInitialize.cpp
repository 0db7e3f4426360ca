#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

namespace
{
    // Main thread only.
    bool g_RuntimeInitialized = false;
}

void RuntimeInitialize()
{
    if (g_RuntimeInitialized)
        return;
    CurrentThread::RecordAsMainThread();
    g_RuntimeInitialized = true;

    // The main thread's temporary stack, default size; the first call builds every allocator.
    GetMemoryManager().ThreadInitialize(0);

    // The process-wide file system is created here, once the serialization layer provides it.

    StaticCallbackRegistry::RunInitCallbacks();
}

void RuntimeCleanup()
{
    if (!g_RuntimeInitialized)
        return;
    g_RuntimeInitialized = false;

    StaticCallbackRegistry::RunCleanupCallbacks();

    // The process-wide file system is destroyed and the data folder reset here, once they exist.

    GetMemoryManager().FrameMaintenance(true);
    CleanupLogging();
    // On the main thread this releases every allocator; the bootstrap heap serves what follows.
    GetMemoryManager().ThreadCleanup();
}

bool IsRuntimeInitialized() { return g_RuntimeInitialized; }
