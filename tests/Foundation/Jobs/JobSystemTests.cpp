#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobBatchDispatcher.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

namespace
{
// Runs each test with the global job system built for a device with workers + 1 processors.
class JobSystemTest : public testing::TestWithParam<uint32_t>
{
protected:
    void SetUp() override
    {
        DestroyJobSystem();
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.processorCount = int32_t(GetParam()) + 1;
        SetDeviceProfile(profile);
        InitJobSystem();
        ASSERT_EQ(GetJobWorkerCount(), GetParam());
    }
    void TearDown() override
    {
        CleanupJobSystem();
        SetDeviceProfile(GetDefaultDeviceProfile());
    }
};

void Increment(void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); }

struct RangeData
{
    std::vector<std::atomic<int>> hits;
    std::atomic<int> combined{0};
    std::atomic<bool> allHitBeforeCombine{false};
    explicit RangeData(size_t n) : hits(n) {}
};

void HitIndex(void* userData, uint32_t index) { static_cast<RangeData*>(userData)->hits[index].fetch_add(1); }
void CombineRange(void* userData)
{
    RangeData* data = static_cast<RangeData*>(userData);
    bool all = true;
    for (auto& hit : data->hits)
        all = all && hit.load() == 1;
    data->allHitBeforeCombine.store(all);
    data->combined.fetch_add(1);
}

struct ChainLink
{
    std::atomic<int>* counter;
    int expected;
    std::atomic<int>* misordered;
};
void RunChainLink(void* userData)
{
    ChainLink* link = static_cast<ChainLink*>(userData);
    if (link->counter->load() != link->expected)
        link->misordered->fetch_add(1);
    link->counter->fetch_add(1);
}

struct ThreadRecord
{
    std::atomic<int> ran{0};
    std::atomic<bool> onMainThread{false};
};
void RecordThread(void* userData)
{
    ThreadRecord* record = static_cast<ThreadRecord*>(userData);
    record->onMainThread.store(CurrentThread::IsMainThread());
    record->ran.fetch_add(1);
}

std::atomic<bool> g_Released{false};
void SpinUntilReleased(void*) { while (!g_Released.load()) {} }
void Release(void*) { g_Released.store(true); }
}

TEST(JobWorkerCount, ProcessorsMinusOneAtMost128)
{
    EXPECT_EQ(ComputeJobWorkerCount(0), 0u);
    EXPECT_EQ(ComputeJobWorkerCount(1), 0u);
    EXPECT_EQ(ComputeJobWorkerCount(2), 1u);
    EXPECT_EQ(ComputeJobWorkerCount(8), 7u);
    EXPECT_EQ(ComputeJobWorkerCount(200), 128u);
}

TEST(JobFence, VersionsCompareInThirtyTwoBits)
{
    JobGroup group;
    const int32_t version = 8;  // handed out while the tag was 6
    struct Case { uint64_t tag; bool done; } cases[] = {
        {6, false}, {7, false}, {8, true}, {10, true}, {12, true},
        {(1ull << 32) + 6, false}, {(1ull << 32) + 7, false}, {(1ull << 32) + 8, true},
    };
    for (const Case& c : cases)
    {
        group.state.Store(nullptr, c.tag);
        EXPECT_EQ(JobQueue::IsGroupDone(&group, version), c.done) << c.tag;
    }
    EXPECT_TRUE(IsFenceDone(JobSyncPoint()));
}

TEST_P(JobSystemTest, ImmediateJobSyncsAndClearsTheFence)
{
    std::atomic<int> count{0};
    JobSyncPoint fence;
    ScheduleJob(fence, Increment, &count, kJobSubmitImmediate);
    EXPECT_TRUE(fence.HasGroup());
    SyncFence(fence);
    EXPECT_EQ(count.load(), 1);
    EXPECT_FALSE(fence.HasGroup());
    EXPECT_TRUE(IsFenceDone(fence));
}

TEST_P(JobSystemTest, DeferredGroupsCompleteWhenSynced)
{
    std::atomic<int> count{0};
    std::vector<JobSyncPoint> fences(50);
    for (JobSyncPoint& fence : fences)
        ScheduleJob(fence, Increment, &count);
    for (JobSyncPoint& fence : fences)
    {
        SyncFence(fence);
        EXPECT_FALSE(fence.HasGroup());
    }
    EXPECT_EQ(count.load(), 50);
}

TEST_P(JobSystemTest, ZeroWorkersRunEverythingOnTheSyncingThread)
{
    ThreadRecord record;
    JobSyncPoint fence;
    ScheduleJob(fence, RecordThread, &record);
    SyncFence(fence);
    EXPECT_EQ(record.ran.load(), 1);
    if (GetJobWorkerCount() == 0)
    {
        EXPECT_TRUE(record.onMainThread.load());
    }
}

TEST_P(JobSystemTest, ForEachRunsEachIndexOnceThenCombine)
{
    for (uint32_t count : {1u, 5u, 10000u})
    {
        RangeData data(count);
        JobSyncPoint fence;
        ScheduleJobForEach(fence, HitIndex, &data, count, CombineRange, kJobSubmitImmediate);
        SyncFence(fence);
        EXPECT_EQ(data.combined.load(), 1) << count;
        EXPECT_TRUE(data.allHitBeforeCombine.load()) << count;
    }
    // Deferred, without a combine.
    RangeData plain(300);
    JobSyncPoint fence;
    ScheduleJobForEach(fence, HitIndex, &plain, 300, nullptr);
    SyncFence(fence);
    for (auto& hit : plain.hits)
        EXPECT_EQ(hit.load(), 1);
}

TEST_P(JobSystemTest, EmptyRangeSchedulesNothing)
{
    RangeData data(0);
    JobSyncPoint fence;
    ScheduleJobForEach(fence, HitIndex, &data, 0, CombineRange);
    EXPECT_FALSE(fence.HasGroup());
    SyncFence(fence);
    EXPECT_EQ(data.combined.load(), 0);

    JobSyncPoint untouched;
    ScheduleDifferentJobs(untouched, nullptr, 0);
    EXPECT_FALSE(untouched.HasGroup());
}

TEST_P(JobSystemTest, DifferentJobsInOneGroup)
{
    std::atomic<int> a{0}, b{0};
    ThreadRecord record;
    JobDescription jobs[] = {{Increment, &a}, {Increment, &b}, {RecordThread, &record}, {Increment, &a}};
    JobSyncPoint fence;
    ScheduleDifferentJobs(fence, jobs, 4);
    SyncFence(fence);
    EXPECT_EQ(a.load(), 2);
    EXPECT_EQ(b.load(), 1);
    EXPECT_EQ(record.ran.load(), 1);
}

TEST_P(JobSystemTest, DependentGroupRunsAfterDeferredDependency)
{
    for (JobSubmitType firstType : {kJobSubmitDeferred, kJobSubmitImmediate})
    {
        std::atomic<int> counter{0}, misordered{0};
        ChainLink first{&counter, 0, &misordered};
        std::vector<ChainLink> seconds(8, ChainLink{&counter, 1, &misordered});
        JobSyncPoint a, b;
        ScheduleJob(a, RunChainLink, &first, firstType);
        // The range group waits for a; none of its jobs may see the counter at 0.
        struct Range { std::vector<ChainLink>* links; };
        Range range{&seconds};
        ScheduleJobForEachDepends(b, [](void* data, uint32_t) {
            Range* r = static_cast<Range*>(data);
            ChainLink& link = (*r->links)[0];
            if (link.counter->load() < 1)
                link.misordered->fetch_add(1);
        }, &range, 8, a, nullptr, kJobSubmitImmediate);
        SyncFence(b);
        EXPECT_TRUE(IsFenceDone(a));
        EXPECT_EQ(counter.load(), 1);
        EXPECT_EQ(misordered.load(), 0);
        SyncFence(a);
    }
}

TEST_P(JobSystemTest, HundredLinkDependencyChain)
{
    for (JobSubmitType type : {kJobSubmitDeferred, kJobSubmitImmediate})
    {
        std::atomic<int> counter{0}, misordered{0};
        std::vector<ChainLink> links(100);
        std::vector<JobSyncPoint> fences(100);
        for (int i = 0; i < 100; ++i)
        {
            links[i] = ChainLink{&counter, i, &misordered};
            ScheduleJobDepends(fences[i], RunChainLink, &links[i], i > 0 ? fences[i - 1] : JobSyncPoint(), type);
        }
        SyncFence(fences[99]);
        EXPECT_EQ(counter.load(), 100);
        EXPECT_EQ(misordered.load(), 0);
        for (JobSyncPoint& fence : fences)
        {
            EXPECT_TRUE(IsFenceDone(fence));
            SyncFence(fence);
        }
    }
}

TEST_P(JobSystemTest, WaitingThreadHelpsWithOtherJobs)
{
    // The first job cannot finish until the second has run. With one worker busy in the first,
    // only the thread that waits can run the second.
    g_Released.store(false);
    JobSyncPoint spinning, releasing;
    ScheduleJob(spinning, SpinUntilReleased, nullptr, kJobSubmitImmediate);
    ScheduleJob(releasing, Release, nullptr, kJobSubmitImmediate);
    SyncFence(spinning);
    SyncFence(releasing);
    EXPECT_TRUE(g_Released.load());
}

TEST_P(JobSystemTest, JobsThatScheduleAndSyncFromWorkers)
{
    struct Nested
    {
        std::atomic<int> inner{0};
    };
    Nested nested;
    JobSyncPoint fence;
    ScheduleJobForEach(fence, [](void* data, uint32_t) {
        Nested* n = static_cast<Nested*>(data);
        JobSyncPoint innerFence;
        ScheduleJobForEach(innerFence, [](void* d, uint32_t) { static_cast<Nested*>(d)->inner.fetch_add(1); }, n, 10, nullptr);
        SyncFence(innerFence);
    }, &nested, 20, nullptr, kJobSubmitImmediate);
    SyncFence(fence);
    EXPECT_EQ(nested.inner.load(), 200);
}

TEST_P(JobSystemTest, MainThreadGroupsRunOnlyOnTheMainThread)
{
    ThreadRecord record;
    JobSyncPoint fence;
    ScheduleJob(fence, RecordThread, &record, kJobSubmitMainThread);
    EXPECT_FALSE(IsFenceDone(fence));
    EXPECT_TRUE(ExecuteMainThreadJobs());
    EXPECT_FALSE(ExecuteMainThreadJobs());
    EXPECT_EQ(record.ran.load(), 1);
    EXPECT_TRUE(record.onMainThread.load());
    EXPECT_TRUE(IsFenceDone(fence));
    SyncFence(fence);

    // Syncing one from the main thread runs it there.
    ThreadRecord synced;
    ScheduleJob(fence, RecordThread, &synced, kJobSubmitMainThread);
    SyncFence(fence);
    EXPECT_EQ(synced.ran.load(), 1);
    EXPECT_TRUE(synced.onMainThread.load());
}

TEST_P(JobSystemTest, ExecuteOneJobRunsQueuedWork)
{
    std::atomic<int> count{0};
    JobSyncPoint fence;
    ScheduleJob(fence, Increment, &count);
    while (!IsFenceDone(fence))
        ExecuteOneJob();
    EXPECT_EQ(count.load(), 1);
    SyncFence(fence);
}

TEST_P(JobSystemTest, BatchDispatcherKicksAtItsBatchSize)
{
    std::atomic<int> count{0};
    std::vector<JobSyncPoint> fences(130);
    {
        JobBatchDispatcher batch(0, 64);
        for (int i = 0; i < 63; ++i)
            batch.ScheduleJob(fences[i], Increment, &count);
        EXPECT_EQ(batch.GetPendingCount(), 63);
        batch.ScheduleJob(fences[63], Increment, &count);
        EXPECT_EQ(batch.GetPendingCount(), 0);
        for (int i = 64; i < 100; ++i)
            batch.ScheduleJob(fences[i], Increment, &count);
        EXPECT_EQ(batch.GetPendingCount(), 36);
    }  // the destructor kicks the rest
    {
        JobBatchDispatcher manual(0, -1);
        for (int i = 100; i < 130; ++i)
            manual.ScheduleJobDepends(fences[i], Increment, &count, fences[i - 100]);
        EXPECT_EQ(manual.GetPendingCount(), 30);
        manual.KickJobs();
        EXPECT_EQ(manual.GetPendingCount(), 0);
    }
    for (JobSyncPoint& fence : fences)
        SyncFence(fence);
    EXPECT_EQ(count.load(), 130);
}

TEST_P(JobSystemTest, FenceListWaitsForEveryRange)
{
    RangeData first(40), second(40), third(40);
    JobSyncPoint holder;
    JobSyncPointList::Allocate(holder, 3);
    ASSERT_TRUE(HoldsSyncPointList(holder));
    JobSyncPointList::ScheduleForEachAndAdd(holder, HitIndex, &first, 40, JobSyncPoint(), CombineRange);
    JobSyncPointList::ScheduleForEachAndAdd(holder, HitIndex, &second, 40, JobSyncPoint(), CombineRange);
    JobSyncPointList::ScheduleForEachAndAdd(holder, HitIndex, &third, 40, JobSyncPoint(), nullptr);
    ScheduleSyncFenceList(holder);
    EXPECT_FALSE(HoldsSyncPointList(holder));
    SyncFence(holder);
    EXPECT_EQ(first.combined.load(), 1);
    EXPECT_EQ(second.combined.load(), 1);
    for (auto& hit : third.hits)
        EXPECT_EQ(hit.load(), 1);
}

TEST_P(JobSystemTest, ManyThreadsScheduleAndSyncAtOnce)
{
    std::atomic<int> count{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&count] {
            for (int round = 0; round < 200; ++round)
            {
                JobSyncPoint a, b;
                ScheduleJob(a, Increment, &count, round % 2 ? kJobSubmitImmediate : kJobSubmitDeferred);
                ScheduleJobForEachDepends(b, [](void* d, uint32_t) { static_cast<std::atomic<int>*>(d)->fetch_add(1); },
                                          &count, 3, a, nullptr, kJobSubmitDeferred);
                SyncFence(b);
                SyncFence(a);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(count.load(), 4 * 200 * 4);
}

INSTANTIATE_TEST_SUITE_P(Workers, JobSystemTest, testing::Values(0u, 1u, 7u),
                         [](const testing::TestParamInfo<uint32_t>& info) { return std::to_string(info.param); });

namespace
{
// A workload whose every result is fixed by the jobs' order and dependency rules alone: a
// for-each with a combine over the squares, a for-each that depends on it and reads its output,
// a chain of dependent jobs that each extend a sequence, and a group of different jobs.
struct Workload
{
    std::vector<uint64_t> squares;
    std::vector<uint64_t> shifted;
    uint64_t squareSum = 0;
    std::vector<int> sequence;
    std::atomic<int> different{0};
    std::vector<std::pair<Workload*, int>> links;
};

void Square(void* data, uint32_t i) { static_cast<Workload*>(data)->squares[i] = uint64_t(i) * i; }
void SumSquares(void* data)
{
    Workload* w = static_cast<Workload*>(data);
    for (uint64_t v : w->squares)
        w->squareSum += v;
}
void Shift(void* data, uint32_t i)
{
    Workload* w = static_cast<Workload*>(data);
    w->shifted[i] = w->squares[w->squares.size() - 1 - i] + w->squareSum;
}
void AppendLink(void* data)
{
    auto* link = static_cast<std::pair<Workload*, int>*>(data);
    link->first->sequence.push_back(link->second);
}
void AddOne(void* data) { static_cast<Workload*>(data)->different.fetch_add(1); }
void AddTen(void* data) { static_cast<Workload*>(data)->different.fetch_add(10); }

struct WorkloadResult
{
    std::vector<uint64_t> shifted;
    uint64_t squareSum;
    std::vector<int> sequence;
    int different;
    bool operator==(const WorkloadResult& o) const
    {
        return shifted == o.shifted && squareSum == o.squareSum && sequence == o.sequence && different == o.different;
    }
};

WorkloadResult RunWorkload(uint32_t workers)
{
    DestroyJobSystem();
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.processorCount = int32_t(workers) + 1;
    SetDeviceProfile(profile);
    InitJobSystem();
    EXPECT_EQ(GetJobWorkerCount(), workers);

    const uint32_t count = 100003;  // not a multiple of any range size
    Workload w;
    w.squares.assign(count, 0);
    w.shifted.assign(count, 0);
    JobSyncPoint squares, shifted;
    ScheduleJobForEach(squares, Square, &w, count, SumSquares);
    ScheduleJobForEachDepends(shifted, Shift, &w, count, squares, nullptr, kJobSubmitImmediate);

    w.links.resize(64);
    std::vector<JobSyncPoint> chain(w.links.size());
    for (size_t i = 0; i < w.links.size(); ++i)
    {
        w.links[i] = {&w, int(i)};
        ScheduleJobDepends(chain[i], AppendLink, &w.links[i], i > 0 ? chain[i - 1] : shifted,
                           i % 2 ? kJobSubmitImmediate : kJobSubmitDeferred);
    }
    JobDescription jobs[] = {{AddOne, &w}, {AddTen, &w}, {AddOne, &w}};
    JobSyncPoint different;
    ScheduleDifferentJobsDepends(different, jobs, 3, chain.back());

    SyncFence(different);
    for (JobSyncPoint& fence : chain)
        SyncFence(fence);
    SyncFence(shifted);
    SyncFence(squares);
    CleanupJobSystem();
    SetDeviceProfile(GetDefaultDeviceProfile());
    return WorkloadResult{w.shifted, w.squareSum, w.sequence, w.different.load()};
}
}

TEST(JobSystemResults, SameWithZeroOneAndSevenWorkers)
{
    const WorkloadResult none = RunWorkload(0);
    ASSERT_EQ(none.sequence.size(), 64u);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(none.sequence[size_t(i)], i);
    EXPECT_EQ(none.different, 12);
    EXPECT_EQ(none.shifted.back(), none.squareSum);  // squares[0] is 0
    for (uint32_t workers : {1u, 7u})
        EXPECT_TRUE(RunWorkload(workers) == none) << workers << " workers";
}

namespace
{
class JobQueueShutdownTest : public testing::TestWithParam<uint32_t> {};
}

TEST_P(JobQueueShutdownTest, QuitWhenIdleRunsQueuedWork)
{
    std::atomic<int> count{0};
    JobQueue* queue = new JobQueue(GetParam(), -1, 0, "Test Queue", "Test Worker");
    JobSyncPoint previous;
    for (int i = 0; i < 200; ++i)
        previous = queue->ScheduleJob(Increment, &count, i % 3 == 0 ? previous : JobSyncPoint(), kJobSubmitDeferred);
    queue->ScheduleForEach([](void* d, uint32_t) { static_cast<std::atomic<int>*>(d)->fetch_add(1); }, &count, 50,
                           nullptr, JobSyncPoint(), kJobSubmitDeferred);
    queue->Shutdown(JobQueue::kQuitWhenIdle);
    EXPECT_EQ(count.load(), 250);
    delete queue;
}

TEST_P(JobQueueShutdownTest, QuitNowDoesNotWaitForQueuedWork)
{
    std::atomic<int> count{0};
    JobQueue* queue = new JobQueue(GetParam(), -1, 0, "Test Queue", "Test Worker");
    for (int i = 0; i < 100; ++i)
        queue->ScheduleJob(Increment, &count, JobSyncPoint(), kJobSubmitDeferred);
    queue->Shutdown(JobQueue::kQuitNow);
    queue->Shutdown(JobQueue::kQuitWhenIdle);  // already quitting: nothing more happens
    EXPECT_LE(count.load(), 100);
    if (GetParam() == 0)
    {
        EXPECT_EQ(count.load(), 0);
    }
    delete queue;
}

TEST(JobQueue, SeparateQueuesShareFreeListsSafely)
{
    // A queue shutting down while another one runs must not free the nodes the other uses.
    std::atomic<int> count{0};
    JobQueue* background = new JobQueue(2, -1, 0, "Background Workers", "BackgroundWorker");
    std::thread user([&] {
        for (int i = 0; i < 500; ++i)
        {
            JobSyncPoint fence = background->ScheduleJob(Increment, &count, JobSyncPoint(), kJobSubmitImmediate);
            background->WaitForGroup(fence.group, fence.version);
        }
    });
    for (int i = 0; i < 20; ++i)
    {
        JobQueue* shortLived = new JobQueue(1, -1, 0, "Short", "ShortWorker");
        JobSyncPoint fence = shortLived->ScheduleJob(Increment, &count, JobSyncPoint(), kJobSubmitImmediate);
        shortLived->WaitForGroup(fence.group, fence.version);
        delete shortLived;
    }
    user.join();
    delete background;
    EXPECT_EQ(count.load(), 520);
}

INSTANTIATE_TEST_SUITE_P(Workers, JobQueueShutdownTest, testing::Values(0u, 1u, 7u),
                         [](const testing::TestParamInfo<uint32_t>& info) { return std::to_string(info.param); });

namespace
{
struct Hold
{
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};
};
void HoldUntilReleased(void* userData)
{
    Hold* hold = static_cast<Hold*>(userData);
    hold->started.store(true);
    while (!hold->released.load())
        std::this_thread::yield();
}

thread_local int t_JobDepth = 0;
thread_local bool t_Submitting = false;

struct BackedUpRecord
{
    std::atomic<int> ranOnSubmitter{0};
    std::atomic<int> ran{0};
};
void RecordBackedUpJob(void* userData)
{
    BackedUpRecord* record = static_cast<BackedUpRecord*>(userData);
    if (t_Submitting)
        record->ranOnSubmitter.fetch_add(1);
    record->ran.fetch_add(1);
}

// Each link schedules the next until the chain is long enough; records how deep links nest.
struct SubmitChain
{
    JobQueue* queue;
    std::atomic<int> toSchedule;
    std::atomic<int> ran{0};
    std::atomic<int> deepest{0};
};
void RunSubmitChainLink(void* userData)
{
    SubmitChain* chain = static_cast<SubmitChain*>(userData);
    const int depth = ++t_JobDepth;
    int deepest = chain->deepest.load();
    while (depth > deepest && !chain->deepest.compare_exchange_weak(deepest, depth))
    {
    }
    if (chain->toSchedule.fetch_sub(1) > 0)
        chain->queue->ScheduleJob(RunSubmitChainLink, chain, JobSyncPoint(), kJobSubmitImmediate);
    chain->ran.fetch_add(1);
    --t_JobDepth;
}
}

// A submitting thread whose own deque backs up (its one worker is held) runs its newest jobs
// itself and leaves only a short backlog; every job still runs once, and a job run from a
// submit only queues what it submits, so such runs do not nest.
TEST(JobQueue, BackedUpSubmitterRunsItsNewestJobs)
{
    JobQueue queue(1, -1, 0, "Backed Up", "BackedUpWorker");
    Hold hold;
    const JobSyncPoint held = queue.ScheduleJob(HoldUntilReleased, &hold, JobSyncPoint(), kJobSubmitImmediate);
    while (!hold.started.load())
        std::this_thread::yield();

    BackedUpRecord record;
    const int kJobs = 1000;
    std::vector<JobSyncPoint> fences(kJobs);
    t_Submitting = true;
    for (int i = 0; i < kJobs; ++i)
        fences[size_t(i)] = queue.ScheduleJob(RecordBackedUpJob, &record, JobSyncPoint(), kJobSubmitImmediate);
    t_Submitting = false;
    EXPECT_GE(record.ranOnSubmitter.load(), kJobs - 200);
    EXPECT_LT(record.ranOnSubmitter.load(), kJobs);

    // With the backlog still queued, a chain of 500 links that each submit the next.
    const int kLinks = 500;
    SubmitChain chain{&queue, {kLinks - 1}};
    queue.ScheduleJob(RunSubmitChainLink, &chain, JobSyncPoint(), kJobSubmitImmediate);
    while (chain.ran.load() < kLinks)
        queue.ExecuteOneJob();
    EXPECT_LE(chain.deepest.load(), 2);

    hold.released.store(true);
    queue.WaitForGroup(held.group, held.version);
    for (const JobSyncPoint& fence : fences)
        queue.WaitForGroup(fence.group, fence.version);
    EXPECT_EQ(record.ran.load(), kJobs);
    EXPECT_EQ(chain.ran.load(), kLinks);
}

// A queue without workers runs nothing while jobs are submitted, however many wait.
TEST(JobQueue, WithoutWorkersSubmitsOnlyQueue)
{
    JobQueue queue(0, -1, 0, "No Workers", "NoWorker");
    BackedUpRecord record;
    std::vector<JobSyncPoint> fences(300);
    for (JobSyncPoint& fence : fences)
        fence = queue.ScheduleJob(RecordBackedUpJob, &record, JobSyncPoint(), kJobSubmitImmediate);
    EXPECT_EQ(record.ran.load(), 0);
    for (const JobSyncPoint& fence : fences)
        queue.WaitForGroup(fence.group, fence.version);
    EXPECT_EQ(record.ran.load(), 300);
}
