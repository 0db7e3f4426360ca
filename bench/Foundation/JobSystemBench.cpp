// Job system: empty-job latency, for-each over 10,000 items at 1..8 workers, and a 100-link
// dependency chain.
#include <benchmark/benchmark.h>
#include <atomic>
#include <vector>
#include "Runtime/Foundation/Jobs/JobQueue.h"

namespace
{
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
