#include "Runtime/Foundation/Messaging/MainThreadCallbackQueue.h"
#include <new>
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
    RuntimeStatic<MainThreadCallbackQueue> s_MainThreadCallbackQueue(kMemMessageLoop, 16, "MessageLoop",
                                                                     "MainThreadCallbackQueue", kRuntimeStaticCreateOnInit, 0);

    MainThreadCallback* NodeCallback(LockFreeQueueNode* node)
    {
        return reinterpret_cast<MainThreadCallback*>(LoadNodeWord(&node->link, 0));
    }
}

LockFreeQueueNode* MainThreadCallbackQueue::AllocateNode()
{
    void* block = VEXEL_MALLOC_ALIGNED(kMemMessageLoop, sizeof(LockFreeQueueNode), 16);
    return block == nullptr ? nullptr : new (block) LockFreeQueueNode();
}

// The queue's first dummy is a pool node like any other: dequeuing hands back the old dummy, so
// every node the queue ever owned ends up in the pool and is freed with the same label.
MainThreadCallbackQueue::MainThreadCallbackQueue() : m_Queue(AllocateNode())
{
    for (int i = 0; i < kInitialPoolNodes; ++i)
        if (LockFreeQueueNode* node = AllocateNode())
            m_NodePool.Push(&node->link);
}

MainThreadCallbackQueue::~MainThreadCallbackQueue()
{
    while (LockFreeQueueNode* node = m_Queue.Dequeue())
    {
        VEXEL_DELETE(NodeCallback(node), kMemMessageLoop);
        m_NodePool.Push(&node->link);
    }
    while (LockFreeNode* node = m_NodePool.Pop())
        VEXEL_FREE(kMemMessageLoop, node);
    VEXEL_FREE(kMemMessageLoop, m_Queue.GetTailNode());
}

LockFreeQueueNode* MainThreadCallbackQueue::AcquireNode()
{
    if (LockFreeNode* pooled = m_NodePool.Pop())
        return reinterpret_cast<LockFreeQueueNode*>(pooled);
    return AllocateNode();
}

bool MainThreadCallbackQueue::Post(MainThreadCallback* callback)
{
    if (callback == nullptr)
        return false;
    LockFreeQueueNode* node = AcquireNode();
    if (node == nullptr)
    {
        VEXEL_DELETE(callback, kMemMessageLoop);
        return false;
    }
    StoreNodeWord(&node->link, 0, reinterpret_cast<uintptr_t>(callback));
    m_Queue.Enqueue(node);
    return true;
}

void MainThreadCallbackQueue::ExecuteAll()
{
    while (LockFreeQueueNode* node = m_Queue.Dequeue())
    {
        MainThreadCallback* callback = NodeCallback(node);
        // The node goes back first: a callback that posts again finds it in the pool.
        m_NodePool.Push(&node->link);
        // A callback that raises toward a script still gets freed.
        struct Release
        {
            MainThreadCallback* callback;
            ~Release() { VEXEL_DELETE(callback, kMemMessageLoop); }
        } release{callback};
        callback->Invoke();
    }
}

MainThreadCallbackQueue* MainThreadCallbackQueue::Get() { return s_MainThreadCallbackQueue.Get(); }
