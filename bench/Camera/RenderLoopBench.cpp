// The render queue sort: the parallel introsort against std::sort with the same opaque
// comparison on the same items, 100 to 10k forward items, with the job system's default workers.
// Both run in each iteration; peer_ratio is std::sort's time over ours.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <random>
#include <vector>
#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"

namespace
{
typedef std::chrono::steady_clock Clock;

void RenderQueueSortVsStdSort(benchmark::State& state)
{
    if (!JobSystemExists())
        InitJobSystem();
    const size_t count = size_t(state.range(0));
    std::mt19937 random(3u);
    std::vector<RenderObjectData> objects(count);
    std::vector<ForwardPassItem> items(count);
    for (size_t i = 0; i < count; ++i)
    {
        objects[i].queue = int16_t(2000 + random() % 3);
        objects[i].lightmapIndices = int32_t(random() % 4);
        objects[i].meshBatchKey = int32_t(random() % 8);
        objects[i].distanceKey = -float(random() % 10000) * 0.01f;
        items[i] = ForwardPassItem{nullptr, int32_t(i), uint32_t(random() % 2) | kForwardFirstPassBit};
    }
    std::vector<ForwardPassItem> ours, peer;
    double oursTime = 0.0, peerTime = 0.0;
    for (auto _ : state)
    {
        ours = items;
        peer = items;
        const Clock::time_point start = Clock::now();
        JobSyncPoint fence;
        SortOpaqueForwardItems(objects.data(), ours.data(), ours.size(), true, fence);
        SyncFence(fence);
        const Clock::time_point middle = Clock::now();
        std::sort(peer.begin(), peer.end(), OpaqueForwardItemLess{objects.data(), true});
        const Clock::time_point end = Clock::now();
        oursTime += std::chrono::duration<double>(middle - start).count();
        peerTime += std::chrono::duration<double>(end - middle).count();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(peer.data());
    }
    state.counters["peer_ratio"] = oursTime > 0.0 ? peerTime / oursTime : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
}

BENCHMARK(RenderQueueSortVsStdSort)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
