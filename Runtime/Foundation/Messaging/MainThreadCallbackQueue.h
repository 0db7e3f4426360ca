// MainThreadCallbackQueue: callback objects that any thread queues for the main thread, run and
// freed once per frame by the player loop. Lock-free; the main thread is its only consumer.
#pragma once
#include <utility>
#include "Runtime/Foundation/Concurrency/LockFreeQueue.h"
#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

// A queued piece of work. Allocated under kMemMessageLoop (VEXEL_NEW); the queue runs it once,
// then destroys and frees it.
class MainThreadCallback
{
public:
    virtual ~MainThreadCallback() {}
    virtual void Invoke() = 0;
};

class MainThreadCallbackQueue
{
public:
    enum { kInitialPoolNodes = 8 };

    MainThreadCallbackQueue();
    // Frees the callbacks still queued without running them.
    ~MainThreadCallbackQueue();
    MainThreadCallbackQueue(const MainThreadCallbackQueue&) = delete;
    MainThreadCallbackQueue& operator=(const MainThreadCallbackQueue&) = delete;

    // Any thread. Takes ownership; when no node can be had the callback is freed and false returned.
    bool Post(MainThreadCallback* callback);
    // Main thread: runs every queued callback in queue order, including ones queued meanwhile.
    void ExecuteAll();

    // The process-wide queue, created at runtime initialisation; null before and after.
    static MainThreadCallbackQueue* Get();

private:
    LockFreeQueueNode* AcquireNode();
    static LockFreeQueueNode* AllocateNode();

    LockFreeQueue m_Queue;
    LockFreeStack m_NodePool;
};

// Wraps a callable in a callback object and posts it to the process-wide queue.
template<class Function>
bool PostMainThreadCallback(Function&& function)
{
    struct FunctionCallback : MainThreadCallback
    {
        explicit FunctionCallback(Function&& f) : function(std::forward<Function>(f)) {}
        void Invoke() override { function(); }
        typename std::decay<Function>::type function;
    };
    MainThreadCallbackQueue* queue = MainThreadCallbackQueue::Get();
    if (queue == nullptr)
        return false;
    FunctionCallback* callback = VEXEL_NEW(FunctionCallback, kMemMessageLoop, std::forward<Function>(function));
    if (callback == nullptr)
        return false;
    return queue->Post(callback);
}
