#include "Runtime/Foundation/Jobs/JobQueue.h"
#include "Runtime/Foundation/Concurrency/CpuPause.h"
#include "Runtime/Foundation/Concurrency/LockFreeQueue.h"
#include "Runtime/Foundation/Jobs/JobFreeLists.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include <algorithm>
#include <new>

// The thread's record for sleeping in a wait (only the main thread sleeps; others spin).
struct JobWaiterRecord
{
    Semaphore semaphore;
};

namespace
{
// Marks a parked node as a waiting thread instead of a job.
const char kWakeWaiterMarker = 0;
void* WakeWaiterMarker() { return const_cast<char*>(&kWakeWaiterMarker); }

// Jobs waiting in a thread's own deque beyond which a submitting thread runs its newest job
// itself: the others cannot keep up, and the newest job's records are still in this thread's
// cache (and go back to its own free lists).
const int64_t kBackedUpJobs = 16;
// Set while a thread runs a job from its submit: such a job's own submits only queue.
thread_local bool t_RunningBackedUpJob = false;

// Spin rounds of an idle worker (each a look at every list and a pause) before it sleeps.
const int kIdleSpinRounds = 256;

// Which queue's worker the calling thread is, and its ready list there.
struct WorkerIdentity
{
    const JobQueue* queue = nullptr;
    uint32_t list = 0;
};
thread_local WorkerIdentity t_Worker;

// 1, 2, 3 ... per thread in the order threads first ask: the owner of a queue's host list.
uint32_t CurrentJobThreadNumber()
{
    static std::atomic<uint32_t> s_Next{1};
    static thread_local uint32_t t_Number = 0;
    if (t_Number == 0)
        t_Number = s_Next.fetch_add(1, std::memory_order_relaxed);
    return t_Number;
}

// Each thread's waiter record, made on first need and freed when the thread ends.
struct WaiterRecordSlot
{
    JobWaiterRecord* record = nullptr;
    ~WaiterRecordSlot() { VEXEL_DELETE(record, kMemThread); }
};
thread_local WaiterRecordSlot t_WaiterRecord;

JobWaiterRecord* GetWaiterRecord()
{
    if (t_WaiterRecord.record == nullptr)
        t_WaiterRecord.record = VEXEL_NEW(JobWaiterRecord, kMemThread);
    return t_WaiterRecord.record;
}

inline JobNode* AsJob(LockFreeNode* node) { return reinterpret_cast<JobNode*>(node); }

inline void WaitForEvenTag(JobGroup* group)
{
    while ((group->state.GetTag() & 1) != 0)
        CpuPause();
}
}

void* JobQueueWorkerLoop(void* userData)
{
    static_cast<JobQueue*>(userData)->WorkerLoop();
    return nullptr;
}

uint32_t ComputeJobWorkerCount(int32_t processorCount)
{
    return uint32_t(std::clamp(processorCount - 1, 0, kMaximumJobWorkerCount));
}

void WorkerWakeCounter::ReleaseSlow(int32_t n)
{
    int32_t old = m_Count.load(std::memory_order_seq_cst);
    int32_t target;
    do
    {
        target = int32_t(std::min<int64_t>(int64_t(old) + n, m_Maximum));
        if (target == old)
            return;
    } while (!m_Count.compare_exchange_weak(old, target, std::memory_order_seq_cst));
    // Every negative step is a sleeping worker.
    for (int32_t value = old; value < target; ++value)
        if (value < 0)
            m_Semaphore.Signal();
}

void WorkerWakeCounter::Acquire()
{
    if (m_Count.fetch_sub(1, std::memory_order_seq_cst) <= 0)
        m_Semaphore.WaitForSignal();
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

JobNode* JobQueue::AllocateJobNode()
{
    if (JobNode* node = TakeFreeJobNode())
        return node;
    void* block = VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(JobNode), 16);
    return new (block) JobNode();
}

void JobQueue::FreeJobNode(JobNode* node)
{
    GiveFreeJobNode(node);
}

JobQueue::JobQueue(uint32_t workerCount, int32_t firstProcessor, uint32_t, const char* queueName, const char* threadName)
    : m_WorkerCount(std::min<uint32_t>(workerCount, 128)), m_WakeCounter(int32_t(std::min<uint32_t>(workerCount, 128))),
      m_QueueName(queueName), m_ThreadName(threadName)
{
    AcquireJobFreeLists();
    m_ReadyListCount = m_WorkerCount + 2;
    m_ReadyLists = static_cast<ReadyList*>(VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(ReadyList) * m_ReadyListCount, alignof(ReadyList)));
    for (uint32_t i = 0; i < m_ReadyListCount; ++i)
        new (&m_ReadyLists[i]) ReadyList();
    m_SubmitQueue = CreateLockFreeQueue();
    m_MainThreadQueue = CreateLockFreeQueue();
    m_RootGroup = CreateGroup(0, JobSyncPoint());
    m_RootGroup->dependency = nullptr;
    m_RootVersion = int32_t(TagVersion(m_RootGroup->state.GetTag()) + 2);

    if (m_WorkerCount > 0)
    {
        m_Threads = new Thread[m_WorkerCount];
        for (uint32_t i = 0; i < m_WorkerCount; ++i)
        {
            m_Threads[i].SetName(m_ThreadName);
            const int32_t mask = firstProcessor >= 0 ? int32_t(1u << ((uint32_t(firstProcessor) + i) & 31)) : -1;
            m_Threads[i].Run(JobQueueWorkerLoop, this, 0, mask);
        }
    }
}

JobQueue::~JobQueue()
{
    Shutdown(kQuitNow);
    ReleaseJobFreeLists();
}

void JobQueue::SetWorkerPriority(int32_t priority)
{
    for (uint32_t i = 0; i < m_WorkerCount && m_Threads != nullptr; ++i)
        m_Threads[i].SetPriority(priority);
}

void JobQueue::Shutdown(QuitState quitState)
{
    int32_t running = kRunning;
    if (!m_QuitState.compare_exchange_strong(running, quitState, std::memory_order_seq_cst))
        return;
    m_WakeCounter.Release(int32_t(m_WorkerCount));
    for (uint32_t i = 0; i < m_WorkerCount; ++i)
        m_Threads[i].WaitForExit(kThreadWaitSignalQuit);
    delete[] m_Threads;
    m_Threads = nullptr;

    // Work that must finish runs here when no worker is left to do it (no workers at all, or
    // work released by the last jobs the workers ran).
    if (quitState == kQuitWhenIdle)
        while (ExecuteReadyJob() || ProcessSubmittedGroup())
        {
        }
    while (ExecuteMainThreadGroup())
    {
    }

    RecycleGroup(m_RootGroup);
    m_RootGroup = nullptr;
    DestroyLockFreeQueue(m_SubmitQueue);
    DestroyLockFreeQueue(m_MainThreadQueue);
    for (uint32_t i = 0; i < m_ReadyListCount; ++i)
        m_ReadyLists[i].~ReadyList();
    VEXEL_FREE(kMemThread, m_ReadyLists);
    m_SubmitQueue = nullptr;
    m_MainThreadQueue = nullptr;
    m_ReadyLists = nullptr;
    m_ReadyListCount = 0;
}

JobGroup* JobQueue::CreateGroup(uint32_t count, const JobSyncPoint& dependsOn)
{
    JobGroupHolder* holder = TakeFreeGroupHolder();
    JobGroup* group;
    if (holder != nullptr)
    {
        group = GetHolderGroup(holder);
        StoreNodeWord(&holder->link, 1, 0);
        StoreNodeWord(&holder->link, 2, 0);
    }
    else
    {
        holder = new (VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(JobGroupHolder), 16)) JobGroupHolder();
        group = new (VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(JobGroup), 16)) JobGroup();
        group->state.Clear();
        StoreNodeWord(&holder->link, 0, reinterpret_cast<uintptr_t>(group));
        StoreNodeWord(&holder->link, 1, 0);
        StoreNodeWord(&holder->link, 2, 0);
    }
    group->holder.store(holder, std::memory_order_relaxed);
    StoreNodeLink(&holder->link, nullptr);
    group->combine = nullptr;
    group->combineUserData = nullptr;
    group->dependency = dependsOn.group != nullptr ? dependsOn.group : m_RootGroup;
    group->dependencyVersion = dependsOn.group != nullptr ? dependsOn.version : m_RootVersion;
    group->remaining.store(count, std::memory_order_relaxed);
    group->lastJob = nullptr;
    group->rangeChunk = 0;
    if (count == 0)
        return group;

    JobNode* first = nullptr;
    JobNode* previous = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        JobNode* node = AllocateJobNode();
        node->group = group;
        node->function = nullptr;
        node->userData = nullptr;
        node->index = 0;
        StoreNodeLink(&node->link, nullptr);
        if (previous != nullptr)
            StoreNodeLink(&previous->link, &node->link);
        else
            first = node;
        previous = node;
    }
    group->lastJob = previous;
    // The tag stays: a recycled group keeps counting up from where it was. Nobody else changes
    // the cell before the group is submitted: fences of its coming version do not exist yet.
    group->state.StoreUnshared(first, group->state.GetTag());
    return group;
}

JobNode* JobQueue::GetFirstJob(JobGroup* group)
{
    return static_cast<JobNode*>(group->state.GetPointer());
}

void JobQueue::SetJob(JobNode* node, JobFunction function, void* userData)
{
    node->function = reinterpret_cast<void*>(function);
    node->userData = userData;
    node->index = 0;
}

void JobQueue::SetForEachJob(JobNode* node, JobForEachFunction function, void* userData, uint32_t index)
{
    // Bit 31 marks the for-each form; an index reaching it would run the job with another index.
    VEXEL_ASSERT(index < kJobQueuedBit);
    node->function = reinterpret_cast<void*>(function);
    node->userData = userData;
    node->index = index | kJobQueuedBit;
}

void JobQueue::SetCombine(JobGroup* group, JobCombineFunction combine, void* userData)
{
    if (group->combine == nullptr && combine != nullptr)
        group->remaining.fetch_add(1, std::memory_order_relaxed);
    group->combine = combine;
    group->combineUserData = userData;
}

void JobQueue::WakeWorkers(uint32_t jobs)
{
    if (m_WorkerCount > 0 && jobs > 0)
        m_WakeCounter.Release(int32_t(std::min(m_WorkerCount, jobs)));
}

uint32_t JobQueue::GetOwnReadyList()
{
    if (t_Worker.queue == this)
        return t_Worker.list;
    // The first other thread to ask owns the host list for the queue's life.
    const uint32_t me = CurrentJobThreadNumber();
    uint32_t host = m_HostThread.load(std::memory_order_relaxed);
    if (host == 0 && m_HostThread.compare_exchange_strong(host, me, std::memory_order_relaxed))
        host = me;
    return host == me ? m_ReadyListCount - 1 : 0;
}

void JobQueue::PushReady(JobNode* first, JobNode* last, uint32_t count)
{
    const uint32_t own = GetOwnReadyList();
    ReadyList& list = m_ReadyLists[own];
    if (own != 0)
    {
        // One by one into the owner's deque; what does not fit goes on the list's stack.
        for (JobNode* node = first;;)
        {
            JobNode* next = node != last ? AsJob(LoadNodeLink(&node->link)) : nullptr;
            if (!list.deque.Push(node))
            {
                list.stack.PushAll(&node->link, &last->link);
                break;
            }
            if (next == nullptr)
                break;
            node = next;
        }
        // Orders the pushes before the wake counter's load, as the stack's swap does.
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    else
    {
        // The push is a full barrier, which orders it before the wake counter's load.
        list.stack.PushAll(&first->link, &last->link);
    }
    WakeWorkers(count);
}

void JobQueue::RunNewestIfBackedUp()
{
    if (m_WorkerCount == 0 || t_RunningBackedUpJob)
        return;
    const uint32_t own = GetOwnReadyList();
    if (own == 0 || m_ReadyLists[own].deque.OwnerSize() <= kBackedUpJobs)
        return;
    if (JobNode* node = m_ReadyLists[own].deque.Pop())
    {
        t_RunningBackedUpJob = true;
        ExecuteJob(node, node->group->state.GetTag() + 1, 1);
        t_RunningBackedUpJob = false;
    }
}

JobNode* JobQueue::PopReady()
{
    const uint32_t own = GetOwnReadyList();
    ReadyList& mine = m_ReadyLists[own];
    if (own != 0)
        if (JobNode* node = mine.deque.Pop())
            return node;
    if (LockFreeNode* node = mine.stack.Pop())
        return AsJob(node);
    for (uint32_t step = 1; step < m_ReadyListCount; ++step)
    {
        uint32_t other = own + step;
        if (other >= m_ReadyListCount)
            other -= m_ReadyListCount;
        ReadyList& list = m_ReadyLists[other];
        if (other != 0 && !list.deque.LooksEmpty())
            if (JobNode* node = list.deque.Steal())
                return node;
        if (list.stack.IsEmpty())
            continue;
        if (LockFreeNode* node = list.stack.Pop())
            return AsJob(node);
    }
    return nullptr;
}

JobSyncPoint JobQueue::SubmitGroup(JobGroup* group, JobSubmitType type)
{
    uint64_t tag = 0;
    JobNode* first = static_cast<JobNode*>(group->state.LoadAcquire(tag));
    if (first == nullptr)
    {
        // Nothing to run: the group goes straight back.
        RecycleGroup(group);
        return JobSyncPoint();
    }
    // Submitted once: a group already queued or started would have its jobs and counts run twice.
    VEXEL_ASSERT((tag & 1) == 0);
    VEXEL_ASSERT((group->remaining.load(std::memory_order_relaxed) & kJobQueuedBit) == 0);
    const JobSyncPoint fence{group, int32_t(TagVersion(tag) + 2)};
    const uint32_t jobs = (group->remaining.load(std::memory_order_relaxed) & ~kJobQueuedBit) - (group->combine != nullptr ? 1 : 0);
    group->submitType.store(type, std::memory_order_relaxed);

    if (type == kJobSubmitImmediate)
    {
        // Started here: the chain is ours; the group cannot be scheduled by anyone else, and its
        // fence is handed out only below.
        group->state.StoreUnshared(nullptr, tag + 1);
        if (HasRealDependency(group))
            ChainToDependency(group, first, group->lastJob, jobs);
        else
        {
            PushReady(first, group->lastJob, jobs);
            RunNewestIfBackedUp();
        }
        return fence;
    }

    group->remaining.fetch_add(kJobQueuedBit, std::memory_order_seq_cst);
    JobGroupHolder* holder = group->holder.load(std::memory_order_relaxed);
    if (type == kJobSubmitMainThread)
    {
        m_MainThreadQueue->Enqueue(holder);
        return fence;
    }
    m_SubmitQueue->Enqueue(holder);
    WakeWorkers(jobs);
    return fence;
}

JobSyncPoint JobQueue::PrepareBatchedGroup(JobGroup* group)
{
    const JobSyncPoint fence{group, int32_t(TagVersion(group->state.GetTag()) + 2)};
    group->submitType.store(kJobSubmitDeferred, std::memory_order_relaxed);
    group->remaining.fetch_add(kJobQueuedBit, std::memory_order_seq_cst);
    return fence;
}

void JobQueue::SubmitBatch(JobGroupHolder* first, JobGroupHolder* last, uint32_t jobs)
{
    m_SubmitQueue->EnqueueAll(first, last);
    WakeWorkers(jobs);
}

JobSyncPoint JobQueue::ScheduleJob(JobFunction job, void* userData, const JobSyncPoint& dependsOn, JobSubmitType type)
{
    JobGroup* group = CreateGroup(1, dependsOn);
    SetJob(GetFirstJob(group), job, userData);
    return SubmitGroup(group, type);
}

JobSyncPoint JobQueue::ScheduleForEach(JobForEachFunction job, void* userData, uint32_t count, JobCombineFunction combine,
                                       const JobSyncPoint& dependsOn, JobSubmitType type)
{
    if (count == 0)
        return JobSyncPoint();
    // Bit 31 marks the for-each form of a job; an index reaching it would run with another index.
    VEXEL_ASSERT(count <= kJobQueuedBit);
    // One job for every thread that may run it; each claims ranges of a few indices at a time
    // from the group, so a thread that comes late or runs slowly takes fewer.
    const uint32_t threads = m_WorkerCount + 1;
    const uint32_t jobs = std::min(count, threads);
    JobGroup* group = CreateGroup(jobs, dependsOn);
    group->rangeNext.store(0, std::memory_order_relaxed);
    group->rangeEnd = count;
    group->rangeChunk = std::max<uint32_t>(1, count / (threads * 16));
    for (JobNode* node = GetFirstJob(group); node != nullptr; node = AsJob(LoadNodeLink(&node->link)))
        SetForEachJob(node, job, userData, 0);
    SetCombine(group, combine, userData);
    return SubmitGroup(group, type);
}

void JobQueue::ChainToDependency(JobGroup* group, JobNode* first, JobNode* last, uint32_t count)
{
    JobGroup* d = group->dependency;
    uint32_t v = uint32_t(group->dependencyVersion);
    for (;;)
    {
        if (d == nullptr || d == m_RootGroup)
        {
            PushReady(first, last, count);
            return;
        }
        uint64_t tag = 0;
        JobNode* dFirst = static_cast<JobNode*>(d->state.LoadAcquire(tag));
        const uint32_t t = TagVersion(tag);
        if (t == v - 2)
        {
            if (dFirst != nullptr && d->state.TakeIfUnchanged(dFirst, tag) != nullptr)
            {
                // d is started by us and its jobs are in our hands, so it cannot complete
                // before our chain is parked on it.
                d->state.PushChainIfTag(&first->link, &last->link, tag + 1);
                first = dFirst;
                last = d->lastJob;
                count = (d->remaining.load(std::memory_order_relaxed) & ~kJobQueuedBit) - (d->combine != nullptr ? 1 : 0);
                v = uint32_t(d->dependencyVersion);
                d = d->dependency;
                continue;
            }
            if (!d->state.PushChainIfTag(&first->link, &last->link, tag + 1))
                PushReady(first, last, count);
            return;
        }
        if (t == v - 1)
        {
            if (!d->state.PushChainIfTag(&first->link, &last->link, tag))
                PushReady(first, last, count);
            return;
        }
        PushReady(first, last, count);
        return;
    }
}

void JobQueue::RecycleGroup(JobGroup* group)
{
    GiveFreeGroupHolder(group->holder.load(std::memory_order_relaxed));
}

void JobQueue::ClearQueuedBit(JobGroup* group)
{
    if (group->remaining.fetch_add(kJobQueuedBit, std::memory_order_seq_cst) + kJobQueuedBit == 0)
    {
        // The last job's thread may still be releasing the group's waiters.
        WaitForEvenTag(group);
        RecycleGroup(group);
    }
}

bool JobQueue::ExecuteJob(JobNode* node, uint64_t completionTag, uint32_t decrement)
{
    JobGroup* group = node->group;
    if (HasRealDependency(group))
        WaitForDependency(group);

    if ((node->index & kJobQueuedBit) != 0)
    {
        JobForEachFunction function = reinterpret_cast<JobForEachFunction>(node->function);
        const uint32_t chunk = group->rangeChunk;
        if (chunk == 0)
            function(node->userData, node->index & ~kJobQueuedBit);
        else
        {
            const uint64_t end = group->rangeEnd;
            for (;;)
            {
                const uint64_t begin = group->rangeNext.fetch_add(chunk, std::memory_order_relaxed);
                if (begin >= end)
                    break;
                const uint64_t stop = std::min<uint64_t>(begin + chunk, end);
                for (uint64_t index = begin; index < stop; ++index)
                    function(node->userData, uint32_t(index));
            }
        }
    }
    else
        reinterpret_cast<JobFunction>(node->function)(node->userData);

    // Read before the decrement: once it is done another thread may complete and reuse the group.
    const JobCombineFunction combine = group->combine;
    void* const combineUserData = group->combineUserData;
    // The count only falls while jobs run, and it is at least the number of jobs not yet done: a
    // count equal to this job's share means every other job is done and nobody else changes it
    // (the queued bit, when set, is in the share), so the last job of a group stores the zero
    // without a read-modify-write (the acquire orders the other jobs' reads of the group before
    // its reuse). Completion is published by the state exchange below.
    uint32_t remaining;
    if (group->remaining.load(std::memory_order_acquire) == decrement)
    {
        group->remaining.store(0, std::memory_order_release);
        remaining = 0;
    }
    else
        remaining = group->remaining.fetch_sub(decrement, std::memory_order_seq_cst) - decrement;
    if (combine != nullptr && (remaining & ~kJobQueuedBit) == 1)
    {
        combine(combineUserData);
        remaining = group->remaining.fetch_sub(1, std::memory_order_seq_cst) - 1;
    }
    else if ((remaining & ~kJobQueuedBit) != 0)
    {
        FreeJobNode(node);
        return false;
    }

    // Complete: release everything parked on the group in one exchange.
    LockFreeNode* chain = static_cast<LockFreeNode*>(group->state.Exchange(completionTag));
    LockFreeNode* readyFirst = nullptr;
    LockFreeNode* readyLast = nullptr;
    uint32_t readyCount = 0;
    LockFreeNode* waitersFirst = nullptr;
    while (chain != nullptr)
    {
        LockFreeNode* next = LoadNodeLink(chain);
        JobNode* parked = AsJob(chain);
        if (parked->function == WakeWaiterMarker())
        {
            static_cast<JobWaiterRecord*>(parked->userData)->semaphore.Signal();
            StoreNodeLink(chain, waitersFirst);
            waitersFirst = chain;
        }
        else
        {
            StoreNodeLink(chain, readyFirst);
            readyFirst = chain;
            if (readyLast == nullptr)
                readyLast = chain;
            ++readyCount;
        }
        chain = next;
    }
    if (readyFirst != nullptr)
        PushReady(AsJob(readyFirst), AsJob(readyLast), readyCount);
    while (waitersFirst != nullptr)
    {
        LockFreeNode* next = LoadNodeLink(waitersFirst);
        FreeJobNode(AsJob(waitersFirst));
        waitersFirst = next;
    }
    if (remaining == 0)
        RecycleGroup(group);
    FreeJobNode(node);
    return true;
}

int32_t JobQueue::KickGroup(JobGroup* group, JobNode* first, uint64_t tag, uint32_t decrement)
{
    if (group->state.TakeIfUnchanged(first, tag) != nullptr)
    {
        if (HasRealDependency(group))
        {
            const uint32_t jobs = (group->remaining.load(std::memory_order_relaxed) & ~kJobQueuedBit) - (group->combine != nullptr ? 1 : 0);
            ChainToDependency(group, first, group->lastJob, jobs);
            if ((decrement & kJobQueuedBit) != 0)
                ClearQueuedBit(group);
            return 0;
        }
        JobNode* second = AsJob(LoadNodeLink(&first->link));
        if (second == nullptr)
        {
            ExecuteJob(first, tag + 2, decrement);
            return 1;
        }
        uint32_t others = 0;
        for (JobNode* node = second; node != nullptr; node = AsJob(LoadNodeLink(&node->link)))
            ++others;
        PushReady(second, group->lastJob, others);
        StoreNodeLink(&first->link, nullptr);
        ExecuteJob(first, tag + 2, decrement);
        return -1;
    }
    if ((decrement & kJobQueuedBit) != 0)
        ClearQueuedBit(group);
    return 0;
}

bool JobQueue::ProcessSubmittedGroup()
{
    JobGroupHolder* holder = m_SubmitQueue->Dequeue();
    if (holder == nullptr)
        return false;
    JobGroup* group = GetHolderGroup(holder);
    group->holder.store(holder, std::memory_order_relaxed);
    uint64_t tag = 0;
    JobNode* first = static_cast<JobNode*>(group->state.LoadAcquire(tag));
    if (first != nullptr && (tag & 1) == 0)
        KickGroup(group, first, tag, kJobQueuedBit | 1);
    else
        ClearQueuedBit(group);
    return true;
}

void JobQueue::ProcessSubmittedGroupInline()
{
    JobGroupHolder* holder = m_SubmitQueue->Dequeue();
    if (holder == nullptr)
        return;
    JobGroup* group = GetHolderGroup(holder);
    group->holder.store(holder, std::memory_order_relaxed);
    uint64_t tag = 0;
    JobNode* first = static_cast<JobNode*>(group->state.LoadAcquire(tag));
    // The jobs wait for the dependency when they run.
    if (first != nullptr && (tag & 1) == 0 && group->state.TakeIfUnchanged(first, tag) != nullptr)
        m_ReadyLists[0].stack.PushAll(&first->link, &group->lastJob->link);
    ClearQueuedBit(group);
}

bool JobQueue::ExecuteReadyJob()
{
    JobNode* job = PopReady();
    if (job == nullptr)
        return false;
    ExecuteJob(job, job->group->state.GetTag() + 1, 1);
    return true;
}

bool JobQueue::ExecuteOneJob()
{
    return ExecuteReadyJob() || ProcessSubmittedGroup();
}

bool JobQueue::ExecuteMainThreadGroup()
{
    JobGroupHolder* holder = m_MainThreadQueue->Dequeue();
    if (holder == nullptr)
        return false;
    JobGroup* group = GetHolderGroup(holder);
    group->holder.store(holder, std::memory_order_relaxed);
    uint64_t tag = 0;
    JobNode* first = static_cast<JobNode*>(group->state.LoadAcquire(tag));
    group->state.Store(nullptr, tag);
    ExecuteJob(first, tag + 2, kJobQueuedBit | 1);
    return true;
}

bool JobQueue::IsGroupDone(JobGroup* group, int32_t version)
{
    if (group == nullptr)
        return true;
    const uint32_t t = TagVersion(group->state.GetTag());
    return t != uint32_t(version) - 2 && t != uint32_t(version) - 1;
}

bool JobQueue::AddWaiter(JobGroup* group, int32_t version, JobWaiterRecord* record)
{
    JobNode* node = AllocateJobNode();
    node->function = WakeWaiterMarker();
    node->userData = record;
    node->index = 0;
    node->group = group;
    uint64_t tag = group->state.GetTag();
    if (TagVersion(tag) == uint32_t(version) - 1 && group->state.PushChainIfTag(&node->link, &node->link, tag))
        return true;
    FreeJobNode(node);
    return false;
}

void JobQueue::WaitForGroup(JobGroup* group, int32_t version)
{
    const uint32_t v = uint32_t(version);
    if (group != nullptr)
    {
        const bool mainThread = CurrentThread::IsMainThread();
        uint64_t tag = 0;
        JobNode* first = static_cast<JobNode*>(group->state.LoadAcquire(tag));
        const bool mainThreadGroup = group->submitType.load(std::memory_order_relaxed) == kJobSubmitMainThread;
        bool done = false;
        if (TagVersion(tag) == v - 2 && !mainThreadGroup && first != nullptr)
        {
            done = KickGroup(group, first, tag, 1) == 1;
            tag = group->state.GetTag();
        }
        if (!done && mainThreadGroup)
        {
            while (TagVersion(tag) == v - 2 || TagVersion(tag) == v - 1)
            {
                if (mainThread)
                {
                    if (!ExecuteMainThreadGroup())
                        CpuPause();
                }
                else if (!ExecuteReadyJob())
                    CpuPause();
                tag = group->state.GetTag();
            }
            done = true;
        }
        while (!done && (TagVersion(tag) == v - 1 || TagVersion(tag) == v - 2))
        {
            if (JobNode* job = PopReady())
            {
                JobGroup* jobGroup = job->group;
                if (ExecuteJob(job, jobGroup->state.GetTag() + 1, 1) && jobGroup == group)
                    break;
            }
            else if (TagVersion(tag) == v - 2)
            {
                // Still not started (a main-thread group's job is being taken): try again.
                uint64_t current = 0;
                JobNode* jobs = static_cast<JobNode*>(group->state.LoadAcquire(current));
                if (jobs == nullptr || TagVersion(current) != v - 2 || KickGroup(group, jobs, current, 1) != 1)
                    CpuPause();
            }
            else if (!mainThread)
                CpuPause();
            else
            {
                JobWaiterRecord* record = GetWaiterRecord();
                if (AddWaiter(group, version, record))
                    record->semaphore.WaitForSignal();
            }
            tag = group->state.GetTag();
        }
        // Completion is published by the group state's double-word exchange, which the thread
        // sanitizer does not model; acquiring the count the last job decremented orders that
        // job's writes before the waiter's for every checker.
        (void)group->remaining.load(std::memory_order_acquire);
    }
    if (m_WorkerCount == 0)
        ProcessSubmittedGroupInline();
}

void JobQueue::WaitForDependency(JobGroup* group)
{
    JobGroup* d = group->dependency;
    const uint32_t v = uint32_t(group->dependencyVersion);
    uint64_t tag = 0;
    JobNode* first = static_cast<JobNode*>(d->state.LoadAcquire(tag));
    if (TagVersion(tag) == v - 2 && first != nullptr &&
        d->submitType.load(std::memory_order_relaxed) != kJobSubmitMainThread)
    {
        if (KickGroup(d, first, tag, 1) == 1)
            return;
        tag = d->state.GetTag();
    }
    while (TagVersion(tag) == v - 1 || TagVersion(tag) == v - 2)
    {
        if (JobNode* job = PopReady())
        {
            JobGroup* jobGroup = job->group;
            if (ExecuteJob(job, jobGroup->state.GetTag() + 1, 1) && jobGroup == d)
                return;
        }
        else
            CpuPause();
        tag = d->state.GetTag();
    }
}

void JobQueue::WorkerLoop()
{
    t_Worker.queue = this;
    t_Worker.list = m_NextWorkerList.fetch_add(1, std::memory_order_relaxed);
    VEXEL_ASSERT(t_Worker.list < m_ReadyListCount);
    int idleRounds = 0;
    for (;;)
    {
        const int32_t quit = m_QuitState.load(std::memory_order_seq_cst);
        if (quit == kQuitNow)
            break;
        if (ExecuteReadyJob() || ProcessSubmittedGroup())
        {
            idleRounds = 0;
            continue;
        }
        if (quit == kQuitWhenIdle)
            break;
        if (++idleRounds < kIdleSpinRounds)
        {
            CpuPause();
            continue;
        }
        // Sleeps unless work was released since the counter was last taken; whoever publishes
        // work afterwards sees the lowered count and wakes this worker.
        idleRounds = 0;
        m_WakeCounter.Acquire();
    }
    t_Worker = WorkerIdentity();
}
