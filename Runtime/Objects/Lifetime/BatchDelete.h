// The batch-delete thread: objects pre-destroyed on the main thread (gone from the instance-id
// map) are handed over in batches of at most 256 and their destructors run on "BatchDeleteObjects".
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Object;

// Slots reserved inside the stream buffer.
struct BatchDelete
{
    uint32_t capacity;
    uint32_t count;
    Object** objects;
};

enum { kMaxBatchDeleteObjects = 256 };

void InitializeBatchDelete();
void CleanupBatchDelete();
bool IsBatchDeleteRunning();

// Main thread. Without the thread running, committed objects are freed on the calling thread.
BatchDelete CreateBatchDelete(size_t objectCount);
void AddToBatchDelete(Object* object, BatchDelete& batch);
void CommitBatchDelete(BatchDelete& batch);
// Deletes the objects of the ids that are in memory; ids without object leave null slots.
void BatchDeleteObjectsByInstanceID(const InstanceID* ids, size_t count);

// Returns once every batch committed so far has been freed.
void WaitForBatchDeleteCompletion();

// Told of every batch as it is committed (capacity, filled slots); for tests and profiling.
typedef void (*BatchCommitObserver)(uint32_t capacity, uint32_t filled);
void SetBatchCommitObserver(BatchCommitObserver observer);

// True on the batch-delete thread while it runs destructors. Destructors there may only free
// memory and drop atomic reference counts; main-thread entry points assert they are not reached
// (main-thread state touched by a destructor on the batch-delete thread).
bool IsBatchDeleteThread();
#define VEXEL_ASSERT_NOT_BATCH_DELETE_THREAD() VEXEL_ASSERT(!IsBatchDeleteThread())
