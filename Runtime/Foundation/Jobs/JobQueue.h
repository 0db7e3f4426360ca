// JobQueue: a pool of worker threads running jobs in groups, with dependencies between
// groups resolved without locks by parking a group's jobs on the group it waits for. A thread
// that waits for a group runs ready jobs meanwhile. Serves the global job system and other
// pools ("Background Workers").
//
// Ready jobs sit in one list per worker, one for the first other thread that schedules on the
// queue (the main thread, as a rule) and one shared by every further thread. An owned list is a
// work-stealing deque: its owner pushes and pops its newest jobs without a compare-and-swap and
// the others steal its oldest, with a lock-free stack behind it for what does not fit; the shared
// list is such a stack alone. Idle workers spin a little before they sleep, and are woken only
// when work waits. A thread whose own deque backs up while it submits runs its newest job itself.
// A for-each group has one job per thread that can run it, and those jobs claim
// index ranges.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Concurrency/WorkStealingDeque.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"
#include "Runtime/Foundation/Threads/Semaphore.h"

class LockFreeQueue;
class Thread;

// Wakes sleeping workers in numbers matching new work: the count goes negative by one for
// each sleeping worker and never above the number of workers.
class WorkerWakeCounter
{
public:
    explicit WorkerWakeCounter(int32_t maximum) : m_Maximum(maximum) {}
    // Called after the work was published by a full-barrier operation. With the count at its
    // maximum nobody sleeps or is about to, so it is then one load.
    void Release(int32_t n)
    {
        if (m_Count.load(std::memory_order_seq_cst) < m_Maximum)
            ReleaseSlow(n);
    }
    void Acquire();

private:
    void ReleaseSlow(int32_t n);

    std::atomic<int32_t> m_Count{0};
    int32_t m_Maximum;
    Semaphore m_Semaphore;
};

class JobQueue
{
public:
    enum QuitState : int32_t
    {
        kRunning = 0,
        kQuitNow = 1,         // stop after the current job; waiting jobs are abandoned
        kQuitWhenIdle = 2     // finish ready and submitted work first
    };

    // firstProcessor -1: any processor; flags have no effect. The names must outlive the queue.
    JobQueue(uint32_t workerCount, int32_t firstProcessor, uint32_t flags, const char* queueName, const char* threadName);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    uint32_t GetWorkerCount() const { return m_WorkerCount; }
    const char* GetName() const { return m_QueueName; }
    void SetWorkerPriority(int32_t priority);
    void Shutdown(QuitState quitState);

    // Groups: created with `count` jobs (added with SetJob), then submitted once.
    JobGroup* CreateGroup(uint32_t count, const JobSyncPoint& dependsOn);
    static JobNode* GetFirstJob(JobGroup* group);
    static void SetJob(JobNode* node, JobFunction function, void* userData);
    static void SetForEachJob(JobNode* node, JobForEachFunction function, void* userData, uint32_t index);
    static void SetCombine(JobGroup* group, JobCombineFunction combine, void* userData);
    JobSyncPoint SubmitGroup(JobGroup* group, JobSubmitType type);

    // Batches of one-job deferred groups: each is prepared (queued, fence returned) and then
    // the chain of their holders is submitted with one enqueue.
    JobSyncPoint PrepareBatchedGroup(JobGroup* group);
    void SubmitBatch(JobGroupHolder* first, JobGroupHolder* last, uint32_t jobs);

    // Convenience forms of create and submit.
    JobSyncPoint ScheduleJob(JobFunction job, void* userData, const JobSyncPoint& dependsOn, JobSubmitType type);
    JobSyncPoint ScheduleForEach(JobForEachFunction job, void* userData, uint32_t count, JobCombineFunction combine,
                                 const JobSyncPoint& dependsOn, JobSubmitType type);

    // Waits until the fence's group is complete, running ready jobs meanwhile.
    void WaitForGroup(JobGroup* group, int32_t version);
    static bool IsGroupDone(JobGroup* group, int32_t version);

    // One ready job, or else one submitted group started; false when there was nothing.
    bool ExecuteOneJob();
    bool ExecuteReadyJob();
    bool ProcessSubmittedGroup();
    // Main thread only: runs one queued main-thread group.
    bool ExecuteMainThreadGroup();

    // The fence standing for "no dependency".
    JobSyncPoint GetRootFence() const { return JobSyncPoint{m_RootGroup, m_RootVersion}; }

    // Job-free list node bookkeeping shared with the fence helpers.
    static JobNode* AllocateJobNode();
    static void FreeJobNode(JobNode* node);

private:
    friend void* JobQueueWorkerLoop(void* userData);

    bool HasRealDependency(const JobGroup* group) const
    {
        return group->dependency != nullptr && group->dependency != m_RootGroup;
    }
    struct alignas(64) ReadyList
    {
        // Used by the list's owner only (never for the shared list).
        WorkStealingDeque<JobNode, 4096> deque;
        LockFreeStack stack;
    };
    // The calling thread's list: its own for a worker of this queue or the host thread, else
    // the shared one (0).
    uint32_t GetOwnReadyList();
    JobNode* PopReady();
    void PushReady(JobNode* first, JobNode* last, uint32_t count);
    // After an immediate submit: runs the calling thread's newest ready job when its own deque
    // holds more than the others take.
    void RunNewestIfBackedUp();
    void WakeWorkers(uint32_t jobs);
    void ChainToDependency(JobGroup* group, JobNode* first, JobNode* last, uint32_t count);
    bool ExecuteJob(JobNode* node, uint64_t completionTag, uint32_t decrement);
    int32_t KickGroup(JobGroup* group, JobNode* first, uint64_t tag, uint32_t decrement);
    void ClearQueuedBit(JobGroup* group);
    void RecycleGroup(JobGroup* group);
    void WaitForDependency(JobGroup* group);
    void ProcessSubmittedGroupInline();
    bool AddWaiter(JobGroup* group, int32_t version, struct JobWaiterRecord* record);
    void WorkerLoop();

    // Entry 0 is shared by the threads that are not workers of this queue; entry i + 1 is
    // worker i's.
    ReadyList* m_ReadyLists = nullptr;
    uint32_t m_ReadyListCount = 0;
    // The thread that owns the last list (0: none yet), by its job-thread number.
    std::atomic<uint32_t> m_HostThread{0};
    std::atomic<uint32_t> m_NextWorkerList{1};
    LockFreeQueue* m_SubmitQueue = nullptr;
    LockFreeQueue* m_MainThreadQueue = nullptr;
    JobGroup* m_RootGroup = nullptr;
    int32_t m_RootVersion = 0;
    uint32_t m_WorkerCount = 0;
    Thread* m_Threads = nullptr;
    WorkerWakeCounter m_WakeCounter;
    std::atomic<int32_t> m_QuitState{kRunning};
    const char* m_QueueName;
    const char* m_ThreadName;
};

// The most workers a queue starts, whatever the processor count.
constexpr int32_t kMaximumJobWorkerCount = 128;

// The worker count for a device with this many processors: one less, at most
// kMaximumJobWorkerCount.
uint32_t ComputeJobWorkerCount(int32_t processorCount);
