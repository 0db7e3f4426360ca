// The realtime GI's GUID set difference at 10,000 GUIDs a side (9,000 shared, 1,000 added and
// 1,000 removed): GuidSetsDifference against std::set_difference twice (added and removed) over
// two sorted std::vectors of the same GUIDs, in the same iteration. Row "fresh" 0: both sets are
// already sorted and hashed, as in a frame after a change; "fresh" 1: both are refilled from
// unsorted adds every iteration, so ours sorts, drops duplicates and hashes lazily while the peer
// sorts its vectors with std::sort and std::unique. `peer_ratio` is the peer's time over ours. Both
// must find the same number of added and removed GUIDs, with the same sum of their first words,
// else the row fails.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "Runtime/Lighting/GI/GuidSet.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr size_t kGuids = 10000;
constexpr size_t kChanged = 1000;

// 11,000 distinct random GUIDs in random order: the current set takes the first 10,000, the
// wanted set the last 10,000.
std::vector<Hash128> MakeGuids()
{
    std::mt19937_64 random(122);
    std::vector<Hash128> guids(kGuids + kChanged);
    for (Hash128& guid : guids)
    {
        guid.u64[0] = random();
        guid.u64[1] = random();
    }
    return guids;
}

void Fill(GuidSet& set, std::vector<Hash128>& plain, const Hash128* first, const Hash128* last)
{
    set.Clear();
    plain.assign(first, last);
    for (const Hash128* guid = first; guid != last; ++guid)
        set.Add(*guid);
}

void GuidSetDifferenceOf10000(benchmark::State& state)
{
    const bool fresh = state.range(0) != 0;
    const std::vector<Hash128> guids = MakeGuids();
    GuidSet current, wanted;
    std::vector<Hash128> currentPlain, wantedPlain;
    Fill(current, currentPlain, guids.data(), guids.data() + kGuids);
    Fill(wanted, wantedPlain, guids.data() + kChanged, guids.data() + kGuids + kChanged);
    std::sort(currentPlain.begin(), currentPlain.end());
    std::sort(wantedPlain.begin(), wantedPlain.end());
    current.Normalise();
    wanted.Normalise();

    GuidSetDifference<Hash128, Hash128> ours;
    std::vector<Hash128> added, removed;
    added.reserve(kGuids);
    removed.reserve(kGuids);
    double oursSeconds = 0.0, peerSeconds = 0.0;
    size_t oursCount = 0, peerCount = 0;
    uint64_t oursSum = 0, peerSum = 0;
    for (auto _ : state)
    {
        if (fresh)
        {
            state.PauseTiming();
            Fill(current, currentPlain, guids.data(), guids.data() + kGuids);
            Fill(wanted, wantedPlain, guids.data() + kChanged, guids.data() + kGuids + kChanged);
            state.ResumeTiming();
        }
        const Clock::time_point start = Clock::now();
        oursCount = GuidSetsDifference(current, wanted, ours);
        benchmark::DoNotOptimize(ours.added.data());
        const Clock::time_point middle = Clock::now();
        if (fresh)
            for (std::vector<Hash128>* plain : {&currentPlain, &wantedPlain})
            {
                std::sort(plain->begin(), plain->end());
                plain->erase(std::unique(plain->begin(), plain->end()), plain->end());
            }
        added.clear();
        removed.clear();
        std::set_difference(wantedPlain.begin(), wantedPlain.end(), currentPlain.begin(), currentPlain.end(), std::back_inserter(added));
        std::set_difference(currentPlain.begin(), currentPlain.end(), wantedPlain.begin(), wantedPlain.end(), std::back_inserter(removed));
        peerCount = added.size() + removed.size();
        benchmark::DoNotOptimize(added.data());
        const Clock::time_point end = Clock::now();
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
    }
    oursSum = peerSum = 0;
    for (const Hash128& guid : ours.added)
        oursSum += guid.u64[0];
    for (const Hash128& guid : ours.removed)
        oursSum += guid.u64[0];
    for (const Hash128& guid : added)
        peerSum += guid.u64[0];
    for (const Hash128& guid : removed)
        peerSum += guid.u64[0];
    if (const std::string different = vexelbench::DifferentWork("added and removed GUIDs", oursCount, peerCount); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    if (const std::string different = vexelbench::DifferentWork("sum of the changed GUIDs' first words", oursSum, peerSum); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    state.counters["changes"] = double(oursCount);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(2 * kGuids));
}
VEXEL_PEER_BENCHMARK(GuidSetDifferenceOf10000)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}
