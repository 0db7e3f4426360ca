// What the class library's benchmarks share: their script image (the save-entry record of
// XmlSerializerBench.cpp) and the timing of a row beside its peer.
#pragma once
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "bench/PeerComparison.h"

struct BenchSaveEntry : ManagedObjectHeader
{
    ManagedString* key;
    ManagedObjectHeader* value;
};

extern ManagedClassRecord BenchSaveEntry_Class;

ManagedImage* GetClassLibraryBenchImage();

typedef std::chrono::steady_clock BenchClock;

inline double SecondsSince(BenchClock::time_point start) { return std::chrono::duration<double>(BenchClock::now() - start).count(); }

// Runs ours, then the peer, in every iteration (each timed alone; the iteration's time is ours)
// and reports peer_ratio, the peer's total time over ours. check(oursResult, peerResult) answers
// why the two did not do the same work (vexelbench::DifferentWork naming both counts), or an empty
// text when they did; the row then fails.
template<class Ours, class Peer, class Check>
void RunBesidePeer(benchmark::State& state, Ours ours, Peer peer, Check check)
{
    double oursTotal = 0.0;
    double peerTotal = 0.0;
    for (auto _ : state)
    {
        BenchClock::time_point start = BenchClock::now();
        const auto oursResult = ours();
        const double oursTime = SecondsSince(start);
        start = BenchClock::now();
        const auto peerResult = peer();
        peerTotal += SecondsSince(start);
        oursTotal += oursTime;
        if (const std::string why = check(oursResult, peerResult); !why.empty())
        {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(oursTime);
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTotal, oursTotal);
}
