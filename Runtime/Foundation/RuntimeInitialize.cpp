#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

namespace
{
    // Main thread only.
    bool g_RuntimeInitialized = false;
    RuntimeFileSystemFunction g_CreateFileSystem = nullptr;
    RuntimeFileSystemFunction g_DestroyFileSystem = nullptr;
}

void SetRuntimeFileSystemHooks(RuntimeFileSystemFunction create, RuntimeFileSystemFunction destroy)
{
    g_CreateFileSystem = create;
    g_DestroyFileSystem = destroy;
}

void RuntimeInitialize()
{
    if (g_RuntimeInitialized)
        return;
    CurrentThread::RecordAsMainThread();
    g_RuntimeInitialized = true;

    // The main thread's temporary stack, default size; the first call builds every allocator.
    GetMemoryManager().ThreadInitialize(0);

    if (g_CreateFileSystem != nullptr)
        g_CreateFileSystem();

    StaticCallbackRegistry::RunInitCallbacks();
}

void RuntimeCleanup()
{
    if (!g_RuntimeInitialized)
        return;
    g_RuntimeInitialized = false;

    StaticCallbackRegistry::RunCleanupCallbacks();

    if (g_DestroyFileSystem != nullptr)
        g_DestroyFileSystem();

    GetMemoryManager().FrameMaintenance(true);
    CleanupLogging();
    // On the main thread this releases every allocator; the bootstrap heap serves what follows.
    GetMemoryManager().ThreadCleanup();
}

bool IsRuntimeInitialized() { return g_RuntimeInitialized; }
