// Job system: throughput of 1M empty jobs (created in parallel by a for-each whose every index
// schedules one job, and scheduled from the main thread), a parallel for-each over 1M items with
// a trivial body, a frame's worth of jobs with dependencies, empty-job latency, for-each over 10,000 items at 1..8 workers, and a 100-link
// dependency chain.
//
// The throughput rows run enkiTS beside the job system in the same iteration when the peer is
// built in (VEXEL_BENCH_PEER_ENKITS), and stop with an error otherwise: the iteration time is
// ours, and the counter peer_ratio is the peer's time over ours summed over all iterations (above
// 1: faster than the peer), once both ran every job. The peer gets as many threads as ours runs
// jobs on: the workers plus the waiting main thread.
#include <benchmark/benchmark.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>
#include "Runtime/Foundation/Concurrency/CpuPause.h"
#include "Runtime/Foundation/Jobs/JobQueue.h"
#include "bench/PeerComparison.h"
#if VEXEL_BENCH_PEER_ENKITS
#include "TaskScheduler.h"
#endif

namespace
{
const uint32_t kThroughputJobs = 1024 * 1024;

void EmptyJob(void*) {}

struct ForEachData
{
    std::vector<float> values;
};
void ScaleValue(void* userData, uint32_t index)
{
    float& v = static_cast<ForEachData*>(userData)->values[index];
    v = v * 1.0001f + 0.5f;
}

void Sync(JobQueue& queue, const JobSyncPoint& fence) { queue.WaitForGroup(fence.group, fence.version); }

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---------------------------------------------------------------------------------------------
// Counting finished empty jobs without a shared counter: each thread owns one padded slot.

struct alignas(64) DoneSlot
{
    std::atomic<uint32_t> count{0};
};

std::mutex g_SlotMutex;
std::vector<std::unique_ptr<DoneSlot>> g_Slots;
thread_local DoneSlot* t_Slot = nullptr;

DoneSlot& MySlot()
{
    if (t_Slot == nullptr)
    {
        std::lock_guard<std::mutex> lock(g_SlotMutex);
        g_Slots.emplace_back(new DoneSlot());
        t_Slot = g_Slots.back().get();
    }
    return *t_Slot;
}

void ResetSlots()
{
    std::lock_guard<std::mutex> lock(g_SlotMutex);
    for (auto& slot : g_Slots)
        slot->count.store(0, std::memory_order_relaxed);
}

uint32_t CountDone()
{
    std::lock_guard<std::mutex> lock(g_SlotMutex);
    uint32_t total = 0;
    for (auto& slot : g_Slots)
        total += slot->count.load(std::memory_order_relaxed);
    return total;
}

// The empty job of the throughput rows: it only counts itself.
void ConsumeJob(void*)
{
    DoneSlot& slot = MySlot();
    slot.count.store(slot.count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Index i of the creating for-each schedules one empty job.
void CreateOneJob(void* userData, uint32_t)
{
    static_cast<JobQueue*>(userData)->ScheduleJob(ConsumeJob, nullptr, JobSyncPoint(), kJobSubmitImmediate);
}

// The main thread helps until every empty job has run.
void WaitForConsumed(JobQueue& queue, uint32_t expected)
{
    for (uint32_t n = 1;; ++n)
    {
        const bool ran = queue.ExecuteOneJob();
        if ((!ran || (n & 1023) == 0) && CountDone() >= expected)
            return;
        if (!ran)
            CpuPause();
    }
}

double RunOursCreatedInParallel(JobQueue& queue)
{
    ResetSlots();
    const auto start = std::chrono::steady_clock::now();
    const JobSyncPoint creators =
        queue.ScheduleForEach(CreateOneJob, &queue, kThroughputJobs, nullptr, JobSyncPoint(), kJobSubmitImmediate);
    WaitForConsumed(queue, kThroughputJobs);
    Sync(queue, creators);
    return Seconds(start);
}

double RunOursScheduledFromMain(JobQueue& queue)
{
    ResetSlots();
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < kThroughputJobs; ++i)
        queue.ScheduleJob(ConsumeJob, nullptr, JobSyncPoint(), kJobSubmitImmediate);
    WaitForConsumed(queue, kThroughputJobs);
    return Seconds(start);
}

// The trivial body of the parallel for-each; both sides call it once per index through a
// pointer, so neither inlines or vectorises it.
__attribute__((noinline)) void TrivialBody(void* userData, uint32_t index) { static_cast<uint32_t*>(userData)[index] += 1; }
JobForEachFunction volatile g_TrivialBody = TrivialBody;

double RunOursParallelFor(JobQueue& queue, std::vector<uint32_t>& items)
{
    const auto start = std::chrono::steady_clock::now();
    Sync(queue, queue.ScheduleForEach(g_TrivialBody, items.data(), uint32_t(items.size()), nullptr, JobSyncPoint(),
                                      kJobSubmitImmediate));
    return Seconds(start);
}

// A frame's worth of jobs with dependencies, as the game's frame schedules them: a for-each over
// the transforms, a for-each over the renderers that waits for it, and eight single jobs (skin,
// particles, audio ...) that wait for the second; the main thread waits for those eight.
const uint32_t kFrameTransforms = 4096;
const uint32_t kFrameRenderers = 2048;
const uint32_t kFrameSingles = 8;

struct FrameData
{
    std::vector<uint32_t> transforms = std::vector<uint32_t>(kFrameTransforms, 0);
    std::vector<uint32_t> renderers = std::vector<uint32_t>(kFrameRenderers, 0);
    std::vector<uint32_t> singles = std::vector<uint32_t>(kFrameSingles * 16, 0);
    uint64_t lastSum = 0;
    // Each frame adds one to every element: the work of the side that just ran is the growth.
    uint64_t Grown()
    {
        uint64_t sum = 0;
        for (const std::vector<uint32_t>* values : {&transforms, &renderers, &singles})
            for (uint32_t value : *values)
                sum += value;
        const uint64_t growth = sum - lastSum;
        lastSum = sum;
        return growth;
    }
};

void FrameTransform(void* userData, uint32_t index) { static_cast<FrameData*>(userData)->transforms[index] += 1; }
void FrameRenderer(void* userData, uint32_t index) { static_cast<FrameData*>(userData)->renderers[index] += 1; }
struct FrameSingle
{
    FrameData* data;
    uint32_t which;
};
// A single job touches its own 16 elements (a cache line).
void FrameSingleJob(void* userData)
{
    const FrameSingle* single = static_cast<const FrameSingle*>(userData);
    for (uint32_t i = 0; i < 16; ++i)
        single->data->singles[single->which * 16 + i] += 1;
}

double RunOursFrame(JobQueue& queue, FrameData& data, FrameSingle (&singles)[kFrameSingles])
{
    const auto start = std::chrono::steady_clock::now();
    const JobSyncPoint transforms = queue.ScheduleForEach(FrameTransform, &data, kFrameTransforms, nullptr, JobSyncPoint(), kJobSubmitImmediate);
    const JobSyncPoint renderers = queue.ScheduleForEach(FrameRenderer, &data, kFrameRenderers, nullptr, transforms, kJobSubmitImmediate);
    JobSyncPoint fences[kFrameSingles];
    for (uint32_t i = 0; i < kFrameSingles; ++i)
        fences[i] = queue.ScheduleJob(FrameSingleJob, &singles[i], renderers, kJobSubmitImmediate);
    for (const JobSyncPoint& fence : fences)
        Sync(queue, fence);
    return Seconds(start);
}

#if VEXEL_BENCH_PEER_ENKITS
// ---------------------------------------------------------------------------------------------
// The peer, in the shape of its own task-throughput example.

struct PeerConsume : enki::ITaskSet
{
    void ExecuteRange(enki::TaskSetPartition, uint32_t) override { ConsumeJob(nullptr); }
};

struct PeerCreate : enki::ITaskSet
{
    enki::TaskScheduler* scheduler = nullptr;
    PeerConsume* tasks = nullptr;
    PeerCreate() { m_SetSize = kThroughputJobs; }
    void ExecuteRange(enki::TaskSetPartition range, uint32_t) override
    {
        for (uint32_t i = range.start; i < range.end; ++i)
            scheduler->AddTaskSetToPipe(&tasks[i]);
    }
};

struct PeerParallelFor : enki::ITaskSet
{
    uint32_t* items = nullptr;
    void ExecuteRange(enki::TaskSetPartition range, uint32_t) override
    {
        for (uint32_t i = range.start; i < range.end; ++i)
            g_TrivialBody(items, i);
    }
};

struct Peer
{
    enki::TaskScheduler scheduler;
    std::unique_ptr<PeerConsume[]> tasks;
    explicit Peer(uint32_t threads, bool withTasks)
    {
        scheduler.Initialize(threads);
        if (withTasks)
            tasks.reset(new PeerConsume[kThroughputJobs]);
    }
};

struct PeerFrameForEach : enki::ITaskSet
{
    JobForEachFunction body = nullptr;
    FrameData* data = nullptr;
    enki::Dependency dependency;
    void ExecuteRange(enki::TaskSetPartition range, uint32_t) override
    {
        for (uint32_t i = range.start; i < range.end; ++i)
            body(data, i);
    }
};

struct PeerFrameSingle : enki::ITaskSet
{
    FrameSingle* single = nullptr;
    enki::Dependency dependency;
    void ExecuteRange(enki::TaskSetPartition, uint32_t) override { FrameSingleJob(single); }
};

double RunPeerFrame(Peer& peer, FrameData& data, FrameSingle (&singles)[kFrameSingles])
{
    PeerFrameForEach transforms;
    transforms.body = FrameTransform;
    transforms.data = &data;
    transforms.m_SetSize = kFrameTransforms;
    PeerFrameForEach renderers;
    renderers.body = FrameRenderer;
    renderers.data = &data;
    renderers.m_SetSize = kFrameRenderers;
    renderers.SetDependency(renderers.dependency, &transforms);
    PeerFrameSingle tasks[kFrameSingles];
    for (uint32_t i = 0; i < kFrameSingles; ++i)
    {
        tasks[i].single = &singles[i];
        tasks[i].SetDependency(tasks[i].dependency, &renderers);
    }
    const auto start = std::chrono::steady_clock::now();
    peer.scheduler.AddTaskSetToPipe(&transforms);
    for (PeerFrameSingle& task : tasks)
        peer.scheduler.WaitforTask(&task);
    return Seconds(start);
}

double RunPeerCreatedInParallel(Peer& peer)
{
    ResetSlots();
    PeerCreate create;
    create.scheduler = &peer.scheduler;
    create.tasks = peer.tasks.get();
    const auto start = std::chrono::steady_clock::now();
    peer.scheduler.AddTaskSetToPipe(&create);
    peer.scheduler.WaitforAll();
    return Seconds(start);
}

double RunPeerScheduledFromMain(Peer& peer)
{
    ResetSlots();
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < kThroughputJobs; ++i)
        peer.scheduler.AddTaskSetToPipe(&peer.tasks[i]);
    peer.scheduler.WaitforAll();
    return Seconds(start);
}

double RunPeerParallelFor(Peer& peer, std::vector<uint32_t>& items)
{
    PeerParallelFor task;
    task.items = items.data();
    task.m_SetSize = uint32_t(items.size());
    const auto start = std::chrono::steady_clock::now();
    peer.scheduler.AddTaskSetToPipe(&task);
    peer.scheduler.WaitforTask(&task);
    return Seconds(start);
}
#endif

// Runs ours and (when built in) the peer in each iteration and reports the ratio once both sides
// did the same work: `work` (untimed) gives what the side that just ran did, `what` names it.
template<class Ours, class PeerRun, class Work>
void RunAgainstPeer(benchmark::State& state, Ours ours, PeerRun peer, uint32_t itemsPerIteration, const char* what, Work work)
{
    // Warm-up runs, as the peer's own example does: the first run of ours allocates its job
    // nodes and groups, which later runs recycle.
    for (int i = 0; i < 2; ++i)
    {
        ours();
        peer();
    }
    work();  // after the warm-up, so that the first count is ours alone
    double oursTotal = 0.0, peerTotal = 0.0;
    uint64_t oursWork = 0, peerWork = 0;
    for (auto _ : state)
    {
        const double ourSeconds = ours();
        oursTotal += ourSeconds;
        oursWork += work();
        peerTotal += peer();
        peerWork += work();
        state.SetIterationTime(ourSeconds);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * itemsPerIteration);
    if (peerTotal <= 0.0)
    {
        state.SkipWithError("no peer: enkiTS was not found at configure time (set VEXEL_PEER_ENKITS_DIR to its source)");
        return;
    }
    const std::string mismatch = vexelbench::DifferentWork(what, oursWork, peerWork);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTotal, oursTotal);
}

void BM_EmptyJobsCreatedInParallel(benchmark::State& state)
{
    const uint32_t workers = uint32_t(state.range(0));
    JobQueue queue(workers, -1, 0, "Bench Jobs", "Bench Worker");
#if VEXEL_BENCH_PEER_ENKITS
    Peer peer(workers + 1, true);
    auto runPeer = [&] { return RunPeerCreatedInParallel(peer); };
#else
    auto runPeer = [] { return 0.0; };
#endif
    RunAgainstPeer(state, [&] { return RunOursCreatedInParallel(queue); }, runPeer, kThroughputJobs, "jobs run", CountDone);
    if (CountDone() != kThroughputJobs)
        state.SkipWithError("not every job ran");
}
VEXEL_PEER_BENCHMARK(BM_EmptyJobsCreatedInParallel)->Arg(1)->Arg(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmptyJobsScheduledFromMain(benchmark::State& state)
{
    const uint32_t workers = uint32_t(state.range(0));
    JobQueue queue(workers, -1, 0, "Bench Jobs", "Bench Worker");
#if VEXEL_BENCH_PEER_ENKITS
    Peer peer(workers + 1, true);
    auto runPeer = [&] { return RunPeerScheduledFromMain(peer); };
#else
    auto runPeer = [] { return 0.0; };
#endif
    RunAgainstPeer(state, [&] { return RunOursScheduledFromMain(queue); }, runPeer, kThroughputJobs, "jobs run", CountDone);
    if (CountDone() != kThroughputJobs)
        state.SkipWithError("not every job ran");
}
VEXEL_PEER_BENCHMARK(BM_EmptyJobsScheduledFromMain)->Arg(1)->Arg(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ParallelForTrivialBody(benchmark::State& state)
{
    const uint32_t workers = uint32_t(state.range(0));
    JobQueue queue(workers, -1, 0, "Bench Jobs", "Bench Worker");
    std::vector<uint32_t> items(kThroughputJobs, 0);
#if VEXEL_BENCH_PEER_ENKITS
    Peer peer(workers + 1, false);
    auto runPeer = [&] { return RunPeerParallelFor(peer, items); };
    const uint32_t runsPerIteration = 2;
#else
    auto runPeer = [] { return 0.0; };
    const uint32_t runsPerIteration = 1;
#endif
    // Each run adds one to every item: the work of the side that just ran is the growth of their sum.
    uint64_t lastSum = 0;
    auto grown = [&] {
        uint64_t sum = 0;
        for (uint32_t value : items)
            sum += value;
        const uint64_t growth = sum - lastSum;
        lastSum = sum;
        return growth;
    };
    RunAgainstPeer(state, [&] { return RunOursParallelFor(queue, items); }, runPeer, kThroughputJobs, "items run", grown);
    for (uint32_t value : items)
        if (value != uint32_t(state.iterations() + 2) * runsPerIteration)
        {
            state.SkipWithError("an index did not run exactly once per run");
            break;
        }
}
VEXEL_PEER_BENCHMARK(BM_ParallelForTrivialBody)->Arg(1)->Arg(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameOfJobsWithDependencies(benchmark::State& state)
{
    const uint32_t workers = uint32_t(state.range(0));
    JobQueue queue(workers, -1, 0, "Bench Jobs", "Bench Worker");
    FrameData data;
    FrameSingle singles[kFrameSingles];
    for (uint32_t i = 0; i < kFrameSingles; ++i)
        singles[i] = FrameSingle{&data, i};
#if VEXEL_BENCH_PEER_ENKITS
    Peer peer(workers + 1, false);
    auto runPeer = [&] { return RunPeerFrame(peer, data, singles); };
#else
    auto runPeer = [] { return 0.0; };
#endif
    RunAgainstPeer(state, [&] { return RunOursFrame(queue, data, singles); }, runPeer,
                   kFrameTransforms + kFrameRenderers + kFrameSingles, "elements updated", [&] { return data.Grown(); });
}
VEXEL_PEER_BENCHMARK(BM_FrameOfJobsWithDependencies)->Arg(1)->Arg(7)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EmptyJobLatency(benchmark::State& state)
{
    JobQueue queue(uint32_t(state.range(0)), -1, 0, "Bench Jobs", "Bench Worker");
    for (auto _ : state)
        Sync(queue, queue.ScheduleJob(EmptyJob, nullptr, JobSyncPoint(), kJobSubmitImmediate));
}
BENCHMARK(BM_EmptyJobLatency)->Arg(0)->Arg(1)->Arg(3)->Arg(7)->UseRealTime();

void BM_ForEach10000(benchmark::State& state)
{
    JobQueue queue(uint32_t(state.range(0)), -1, 0, "Bench Jobs", "Bench Worker");
    ForEachData data;
    data.values.assign(10000, 1.0f);
    for (auto _ : state)
        Sync(queue, queue.ScheduleForEach(ScaleValue, &data, 10000, nullptr, JobSyncPoint(), kJobSubmitImmediate));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ForEach10000)->DenseRange(1, 8)->UseRealTime();

void BM_DependencyChain100(benchmark::State& state)
{
    JobQueue queue(uint32_t(state.range(0)), -1, 0, "Bench Jobs", "Bench Worker");
    for (auto _ : state)
    {
        JobSyncPoint previous;
        for (int i = 0; i < 100; ++i)
            previous = queue.ScheduleJob(EmptyJob, nullptr, previous, kJobSubmitDeferred);
        Sync(queue, previous);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DependencyChain100)->Arg(0)->Arg(1)->Arg(7)->UseRealTime();
}
