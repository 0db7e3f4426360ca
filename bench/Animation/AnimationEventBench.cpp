// The firing window of AnimationClip::FireEvents (VisitCrossedEvents, which it walks before each
// send) against the plainest peer, measured in the same run:
// - BM_FireEventsAgainstLinearScan: 1,000 events 10 ms apart on a 10 s clip, and 10,000 windows of
//   one frame at 60 frames a second playing it forward and looping (every 600th window wraps), the
//   events of each window collected; against a linear scan testing every event of the list for
//   every window. The events found (count and sum of indices) must match.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationEventWindow.h"
#include "bench/PeerComparison.h"

namespace EventWindowBench
{
using Clock = std::chrono::steady_clock;
const int kEvents = 1000;
const int kWindows = 10000;
const float kClipLength = 10.0f;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The same rule, event by event: inside (from, to], or across the wrap after from or before to.
bool Crossed(float time, float from, float to) { return from < to ? time > from && time <= to : time > from || time < to; }

void BM_FireEventsAgainstLinearScan(benchmark::State& state)
{
    AnimationEventList events;
    for (int i = 0; i < kEvents; ++i)
    {
        AnimationEvent event;
        event.time = 0.01f * float(i) + 0.005f;
        event.functionName = "Step";
        events.push_back(event);
    }
    std::vector<std::pair<float, float>> windows;
    for (int w = 0; w < kWindows; ++w)
    {
        const float from = std::fmod(float(w) / 60.0f, kClipLength);
        windows.emplace_back(from, std::fmod(float(w + 1) / 60.0f, kClipLength));
    }
    Clock::duration oursTime{}, peerTime{};
    uint64_t oursFound = 0, peerFound = 0, oursSum = 0, peerSum = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (const auto& window : windows)
            VisitCrossedEvents(events, false, window.first, window.second, [&](size_t i) {
                ++oursFound;
                oursSum += i;
            });
        benchmark::DoNotOptimize(oursSum);
        const Clock::time_point middle = Clock::now();
        for (const auto& window : windows)
            for (size_t i = 0; i < events.size(); ++i)
                if (Crossed(events[i].time, window.first, window.second))
                {
                    ++peerFound;
                    peerSum += i;
                }
        benchmark::DoNotOptimize(peerSum);
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
    }
    std::string mismatch = vexelbench::DifferentWork("events found", oursFound, peerFound);
    if (mismatch.empty())
        mismatch = vexelbench::DifferentWork("sum of their indices", oursSum, peerSum);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(Seconds(peerTime), Seconds(oursTime));
}
}
VEXEL_PEER_BENCHMARK(EventWindowBench::BM_FireEventsAgainstLinearScan)->Unit(benchmark::kMicrosecond);
