// The particle curves' fast form against the curve's own evaluation on the same keys, and the
// particle random generator against a plain xorshift128 loop: both sides sample the same times or
// draw the same count, and their output sums must agree.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "bench/PeerComparison.h"

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr int kSamples = 10000;

    Keyframe Key(float time, float value, float slope)
    {
        Keyframe key(time, value);
        key.inSlope = key.outSlope = slope;
        return key;
    }

    // Sums compared to a thousandth: the two evaluations round alike but are not held to the last bit.
    uint64_t Milli(double sum) { return uint64_t(std::llround(sum * 1000.0)); }

    void FastCurveAgainstAnimationCurve(benchmark::State& state)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurve;
        AnimationCurve::KeyframeContainer& keys = curve.maxCurve.GetKeys();
        keys.clear();
        keys.push_back(Key(0.0f, 0.0f, 2.0f));
        keys.push_back(Key(0.4f, 1.0f, 0.5f));
        keys.push_back(Key(1.0f, 0.25f, -1.0f));
        curve.maxCurve.InvalidateCache();
        if (!curve.BuildFastCurves())
        {
            state.SkipWithError("the three-key curve has no fast form");
            return;
        }
        // Mid-sample times (never on a key, where the two may pick neighbouring segments) in the
        // shuffled order of particles of every age.
        std::vector<float> times(kSamples);
        for (int i = 0; i < kSamples; ++i)
            times[size_t(i)] = (float(i) + 0.5f) / float(kSamples);
        ParticleRandom shuffle(17);
        for (size_t i = times.size() - 1; i > 0; --i)
            std::swap(times[i], times[shuffle.Next() % (i + 1)]);
        AnimationCurve& peerCurve = curve.maxCurve;

        double oursSeconds = 0.0, peerSeconds = 0.0, oursSum = 0.0, peerSum = 0.0;
        for (auto _ : state)
        {
            oursSum = peerSum = 0.0;
            const Clock::time_point start = Clock::now();
            for (float t : times)
                oursSum += curve.Evaluate(t, 1.0f);
            benchmark::DoNotOptimize(oursSum);
            const Clock::time_point middle = Clock::now();
            for (float t : times)
                peerSum += peerCurve.Evaluate(t) * curve.scalar;
            benchmark::DoNotOptimize(peerSum);
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - start).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
        }
        if (const std::string different = vexelbench::DifferentWork("curve value sum in thousandths", Milli(oursSum), Milli(peerSum)); !different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
    }
    VEXEL_PEER_BENCHMARK(FastCurveAgainstAnimationCurve)->Unit(benchmark::kMicrosecond);

    // The xorshift128 of the particles written out plainly, with the same seeding and float.
    struct PlainXorshift
    {
        uint32_t s[4];
        explicit PlainXorshift(uint32_t seed)
        {
            s[0] = seed;
            for (int i = 1; i < 4; ++i)
                s[i] = s[i - 1] * 1812433253u + 1u;
        }
        float Next01()
        {
            uint32_t t = s[0] ^ (s[0] << 11);
            s[0] = s[1];
            s[1] = s[2];
            s[2] = s[3];
            s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
            return float(s[3] & 0x7FFFFFu) * 1.1920930e-7f;
        }
    };

    void ParticleRandomAgainstXorshift(benchmark::State& state)
    {
        double oursSeconds = 0.0, peerSeconds = 0.0, oursSum = 0.0, peerSum = 0.0;
        uint64_t oursDraws = 0, peerDraws = 0;
        for (auto _ : state)
        {
            ParticleRandom ours(0xC0FFEEu);
            PlainXorshift peer(0xC0FFEEu);
            oursSum = peerSum = 0.0;
            oursDraws = peerDraws = 0;
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kSamples; ++i, ++oursDraws)
                oursSum += ours.Next01();
            benchmark::DoNotOptimize(oursSum);
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < kSamples; ++i, ++peerDraws)
                peerSum += peer.Next01();
            benchmark::DoNotOptimize(peerSum);
            const Clock::time_point end = Clock::now();
            oursSeconds += std::chrono::duration<double>(middle - start).count();
            peerSeconds += std::chrono::duration<double>(end - middle).count();
        }
        for (const std::string& different : {vexelbench::DifferentWork("draws", oursDraws, peerDraws), vexelbench::DifferentSums("sum of draws", oursSum, peerSum)})
            if (!different.empty())
            {
                state.SkipWithError(different.c_str());
                return;
            }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
        state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
    }
    VEXEL_PEER_BENCHMARK(ParticleRandomAgainstXorshift)->Unit(benchmark::kMicrosecond);
}
