// The "AsyncReadManager" thread: performs file reads handed over by other threads, one at a
// time in the order they arrive, keeping up to five files open between commands. Callers poll a
// command's status or wait for it on the command's own semaphore.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Serialization/FileSystem/File.h"

// One read (or close) handed to the read thread. The caller owns it and keeps it alive, with its
// path, buffer, size and offset unchanged, until it is complete; it may then be filled and
// requested again.
struct AsyncReadCommand
{
    enum Status : int32_t { kComplete = 0, kInProgress = 1, kFailed = 2, kNew = 3 };
    enum Kind : int32_t { kRead = 0, kCloseCachedFile = 1, kCloseAllCachedFiles = 2 };

    AsyncReadCommand() {}
    AsyncReadCommand(const AsyncReadCommand&) = delete;
    AsyncReadCommand& operator=(const AsyncReadCommand&) = delete;

    Status GetStatus() const { return Status(status.load(std::memory_order_acquire)); }

    std::string path;
    void* buffer = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    std::atomic<int32_t> status{kNew};
    Kind kind = kRead;
    void* userData = nullptr;
    bool waiting = false; // guarded by the manager's mutex
    Semaphore semaphore;
};

class AsyncReadManager
{
public:
    static const int kCachedFileCount = 5;

    // Starts the read thread.
    AsyncReadManager();
    // Stops the thread; commands still queued then are completed as failed, so no waiter hangs.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    void Request(AsyncReadCommand& command);
    // Returns at once unless the command is queued or running; else blocks until it is done.
    void WaitForCompletion(AsyncReadCommand& command);
    // Makes the thread close its cached handle of path, and waits for that.
    void CloseCachedFile(const std::string& path);
    // The first half of the shut-down: asks the thread to end once its current batch is done.
    // Requests made from then on fail at once.
    void RequestStop();

private:
    static void* ThreadEntry(void* self);
    void ThreadLoop();
    void Complete(AsyncReadCommand& command, AsyncReadCommand::Status status);
    File* GetCachedFile(const std::string& path);
    void CloseAllCachedFiles();

    struct CachedFile
    {
        File file;
        std::string path;
        uint32_t stamp = 0;
    };

    dynamic_array<AsyncReadCommand*> m_Queue;
    Mutex m_Mutex;
    bool m_Stopping = false; // guarded by m_Mutex
    Thread m_Thread;
    Semaphore m_Semaphore;
    // Touched only by the read thread (and by the destructor once the thread has ended).
    CachedFile m_Files[kCachedFileCount];
    uint32_t m_UseClock = 0;
};

// The process-wide manager, created once at player start-up and destroyed at clean-up.
void CreateAsyncReadManager();
void DestroyAsyncReadManager();
AsyncReadManager* GetAsyncReadManager();

// Through the process-wide manager; without one a request fails at once.
void AsyncReadRequest(AsyncReadCommand& command);
void AsyncReadWaitForCompletion(AsyncReadCommand& command);
void AsyncReadCloseCachedFile(const std::string& path);
