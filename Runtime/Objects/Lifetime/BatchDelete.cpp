#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include <algorithm>
#include <atomic>
#include <new>
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"

namespace
{
    const uint32_t kStreamSize = 0x100000;

    struct BatchDeleteThread
    {
        Thread thread;
        CommandStreamBuffer stream{CommandStreamBuffer::kModeThreaded, kStreamSize};
        Semaphore batchFreed;
        // Batches committed by the main thread and freed by the thread; the waiter compares them.
        std::atomic<uint64_t> committed{0};
        std::atomic<uint64_t> freed{0};
    };

    BatchDeleteThread* s_BatchDelete = nullptr;
    std::atomic<BatchCommitObserver> s_Observer{nullptr};
    thread_local bool t_OnBatchDeleteThread = false;

    // Without the thread the slots live in a main-thread scratch array of one batch.
    Object* s_InlineSlots[kMaxBatchDeleteObjects];

    void* BatchDeleteThreadMain(void* userData)
    {
        BatchDeleteThread& state = *static_cast<BatchDeleteThread*>(userData);
        t_OnBatchDeleteThread = true;
        for (;;)
        {
            const uint32_t count = state.stream.ReadValue<uint32_t>();
            if (count == 0)
                break;
            Object* const* slots = static_cast<Object* const*>(state.stream.GetReadDataPointer(count * sizeof(Object*), 8));
            for (uint32_t i = 0; slots != nullptr && i < count; ++i)
                if (Object* object = slots[i])
                {
                    // Committed objects were pre-destroyed under the object-map lock.
                    VEXEL_ASSERT(object->GetInstanceID() == 0);
                    Object::DestructAndFree(object);
                }
            state.stream.ReleaseReads();
            state.freed.fetch_add(1, std::memory_order_release);
            state.batchFreed.Signal();
        }
        state.stream.ReleaseReads();
        t_OnBatchDeleteThread = false;
        return nullptr;
    }
}

bool IsBatchDeleteThread() { return t_OnBatchDeleteThread; }

void InitializeBatchDelete()
{
    if (s_BatchDelete != nullptr)
        return;
    void* block = NewWithLabel(sizeof(BatchDeleteThread), kMemGarbageCollector, alignof(BatchDeleteThread), __FILE__, __LINE__);
    if (block == nullptr)
        return;
    s_BatchDelete = new (block) BatchDeleteThread();
    s_BatchDelete->thread.SetName("BatchDeleteObjects");
    s_BatchDelete->thread.SetPriority(kBelowNormalPriority);
    s_BatchDelete->thread.Run(&BatchDeleteThreadMain, s_BatchDelete);
}

void CleanupBatchDelete()
{
    if (s_BatchDelete == nullptr)
        return;
    s_BatchDelete->stream.WriteValue<uint32_t>(0);
    s_BatchDelete->stream.SubmitWrites();
    s_BatchDelete->thread.WaitForExit(kThreadWaitSignalQuit);
    s_BatchDelete->~BatchDeleteThread();
    FreeWithLabel(s_BatchDelete, kMemGarbageCollector);
    s_BatchDelete = nullptr;
}

bool IsBatchDeleteRunning() { return s_BatchDelete != nullptr; }

void SetBatchCommitObserver(BatchCommitObserver observer) { s_Observer.store(observer, std::memory_order_release); }

BatchDelete CreateBatchDelete(size_t objectCount)
{
    BatchDelete batch;
    batch.capacity = uint32_t(std::min<size_t>(objectCount, kMaxBatchDeleteObjects));
    batch.count = 0;
    if (s_BatchDelete != nullptr)
    {
        s_BatchDelete->stream.WriteValue<uint32_t>(batch.capacity);
        batch.objects = static_cast<Object**>(s_BatchDelete->stream.GetWriteDataPointer(batch.capacity * sizeof(Object*), 8));
    }
    else
        batch.objects = s_InlineSlots;
    return batch;
}

void AddToBatchDelete(Object* object, BatchDelete& batch)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        if (IPersistentManager* manager = GetIPersistentManager())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
        object->SetIsPersistent(false);
    }
    if (batch.count == batch.capacity)
    {
        CommitBatchDelete(batch);
        batch = CreateBatchDelete(kMaxBatchDeleteObjects);
    }
    batch.objects[batch.count++] = object;
}

void CommitBatchDelete(BatchDelete& batch)
{
    {
        ObjectMapAutoLock lock;
        for (uint32_t i = 0; i < batch.count; ++i)
            if (batch.objects[i] != nullptr)
                Object::PreDestroy(batch.objects[i]);
        for (uint32_t i = batch.count; i < batch.capacity; ++i)
            batch.objects[i] = nullptr;
    }
    if (BatchCommitObserver observer = s_Observer.load(std::memory_order_acquire))
        observer(batch.capacity, batch.count);
    if (s_BatchDelete != nullptr)
    {
        s_BatchDelete->committed.fetch_add(1, std::memory_order_relaxed);
        s_BatchDelete->stream.SubmitWrites();
    }
    else
    {
        for (uint32_t i = 0; i < batch.capacity; ++i)
            if (batch.objects[i] != nullptr)
                Object::DestructAndFree(batch.objects[i]);
    }
    batch.count = batch.capacity = 0;
    batch.objects = nullptr;
}

void BatchDeleteObjectsByInstanceID(const InstanceID* ids, size_t count)
{
    while (count > 0)
    {
        BatchDelete batch = CreateBatchDelete(count);
        const uint32_t take = batch.capacity;
        for (uint32_t i = 0; i < take; ++i)
        {
            // Only what is in memory: an object destroyed since its id was taken is not loaded again.
            // The sweep unloads rather than destroys: a persistent object keeps its place in its
            // file under the same id, so a later reference or load reads it again.
            batch.objects[batch.count++] = FindObjectInMemory(ids[i]);
        }
        CommitBatchDelete(batch);
        ids += take;
        count -= take;
    }
}

void WaitForBatchDeleteCompletion()
{
    if (s_BatchDelete == nullptr)
        return;
    const uint64_t target = s_BatchDelete->committed.load(std::memory_order_relaxed);
    while (s_BatchDelete->freed.load(std::memory_order_acquire) < target)
        s_BatchDelete->batchFreed.WaitForSignal();
}
