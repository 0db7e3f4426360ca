// The records of the job system: job nodes, group holders, job groups and fences.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Concurrency/AtomicTaggedPointer.h"
#include "Runtime/Foundation/Concurrency/LockFreeQueue.h"

typedef void (*JobFunction)(void* userData);
typedef void (*JobForEachFunction)(void* userData, uint32_t index);
typedef void (*JobCombineFunction)(void* userData);

struct JobGroup;

// How a group is submitted: deferred (started by a worker or a sync), immediate (started at
// once), or main thread (run only by the main thread, single-job groups).
enum JobSubmitType : int32_t
{
    kJobSubmitDeferred = 0,
    kJobSubmitImmediate = 1,
    kJobSubmitMainThread = 4
};

// One job of a group, or (with the wake-waiter marker as function) a thread waiting for it.
// The link is the only word other threads may read while someone else owns the node.
struct alignas(16) JobNode
{
    LockFreeNode link;
    void* function;
    void* userData;
    // Bit 31 set: called as (userData, index in bits 0-30); clear: as (userData).
    uint32_t index;
    JobGroup* group;
};

// A group's node in the group free list and in the submit queues; its first payload word is
// the group. A dequeue hands back a different node, which is stored back into the group.
typedef LockFreeQueueNode JobGroupHolder;

inline JobGroup* GetHolderGroup(JobGroupHolder* holder)
{
    return reinterpret_cast<JobGroup*>(LoadNodeWord(&holder->link, 0));
}

constexpr uint32_t kJobQueuedBit = 0x80000000u;

// The tag of the state cell is even while the group is idle: a group with tag t hands out
// version v = t + 2; t (v - 2) while scheduled and not started (the pointer heads the group's
// own jobs), t + 1 (v - 1) once started (the pointer heads the nodes waiting for it), v once
// complete. Versions are 32-bit and compared with the low 32 bits of the tag.
struct alignas(16) JobGroup
{
    AtomicTaggedPointer state;
    // Jobs not finished, plus 1 with a combine function; bit 31 is set while the group's
    // holder sits in a submit queue.
    std::atomic<uint32_t> remaining{0};
    JobNode* lastJob = nullptr;
    JobCombineFunction combine = nullptr;
    void* combineUserData = nullptr;
    std::atomic<JobGroupHolder*> holder{nullptr};
    JobGroup* dependency = nullptr;
    int32_t dependencyVersion = 0;
    std::atomic<int32_t> submitType{kJobSubmitDeferred};
    // A for-each group's indices: its jobs claim [next, next + chunk) until end is reached.
    // A chunk of 0 marks a group whose for-each jobs carry their own index.
    std::atomic<uint64_t> rangeNext{0};
    uint32_t rangeEnd = 0;
    uint32_t rangeChunk = 0;
};

inline uint32_t TagVersion(uint64_t tag) { return uint32_t(tag); }

// A fence: the group and the version that marks it complete; a null group is never pending.
struct JobSyncPoint
{
    JobGroup* group = nullptr;
    int32_t version = 0;

    bool HasGroup() const { return group != nullptr; }
};
