// The curve binding cache's hot paths against the plainest peers, measured in the same run:
// - BM_SetFloatAgainstDirectStores: 1,000 float fields bound as BoundValues (kind 5) written 1,000
//   times each through BoundValue::SetFloat, against storing the same values into the fields
//   directly. The fields' final values (their sum) and the count of writes must match.
// - BM_GenerateBindingAgainstHashing: GenerateBinding of 1,000 path and attribute texts with the
//   CRC-32 table and the muscle names built (warm), against hashing the same texts with the
//   foundation's CRC-32. The hashes (their sum) must match.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Foundation/Hash/CRC32.h"
#include "bench/PeerComparison.h"

namespace AnimationBindingBench
{
using Clock = std::chrono::steady_clock;
const int kValues = 1000;
const int kRounds = 1000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

uint32_t Hash(const std::string& text) { return CRC32Finalize(CRC32Update(CRC32Init(), text.data(), text.size())); }

void BM_SetFloatAgainstDirectStores(benchmark::State& state)
{
    std::vector<float> bound(kValues, 0.0f), direct(kValues, 0.0f);
    std::vector<BoundValue> values(kValues);
    for (int i = 0; i < kValues; ++i)
    {
        values[size_t(i)].target = uint64_t(uintptr_t(&bound[size_t(i)]));
        values[size_t(i)].kind = kBoundFloat;
    }
    Clock::duration oursTime{}, peerTime{};
    uint64_t oursWrites = 0, peerWrites = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (int r = 0; r < kRounds; ++r)
        {
            const float base = float(r) * 0.001f;
            for (int i = 0; i < kValues; ++i)
                values[size_t(i)].SetFloat(base + float(i));
            oursWrites += kValues;
        }
        benchmark::DoNotOptimize(bound.data());
        const Clock::time_point middle = Clock::now();
        for (int r = 0; r < kRounds; ++r)
        {
            const float base = float(r) * 0.001f;
            float* fields = direct.data();
            for (int i = 0; i < kValues; ++i)
                fields[i] = base + float(i);
            benchmark::ClobberMemory();
            peerWrites += kValues;
        }
        benchmark::DoNotOptimize(direct.data());
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
    }
    double oursSum = 0.0, peerSum = 0.0;
    for (int i = 0; i < kValues; ++i)
    {
        oursSum += bound[size_t(i)];
        peerSum += direct[size_t(i)];
    }
    std::string mismatch = vexelbench::DifferentWork("writes", oursWrites, peerWrites);
    if (mismatch.empty())
        mismatch = vexelbench::DifferentSums("sum of the fields", oursSum, peerSum);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(Seconds(peerTime), Seconds(oursTime));
}

void BM_GenerateBindingAgainstHashing(benchmark::State& state)
{
    AnimationBindingCache cache;
    std::vector<std::string> paths, attributes;
    for (int i = 0; i < kValues; ++i)
    {
        paths.push_back("Body/Arm " + std::to_string(i % 17) + "/Hand");
        attributes.push_back("m_Offset." + std::string(1, "xyz"[i % 3]) + std::to_string(i));
    }
    // Warm: the first call built the tables.
    benchmark::DoNotOptimize(cache.GenerateBinding(paths[0].c_str(), 108, 0, attributes[0].c_str(), false));
    Clock::duration oursTime{}, peerTime{};
    uint64_t oursSum = 0, peerSum = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kValues; ++i)
        {
            const GenericBinding binding = cache.GenerateBinding(paths[size_t(i)].c_str(), 108, 0, attributes[size_t(i)].c_str(), false);
            oursSum += uint64_t(binding.path) + binding.attribute;
        }
        benchmark::DoNotOptimize(oursSum);
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kValues; ++i)
            peerSum += uint64_t(Hash(paths[size_t(i)])) + Hash(attributes[size_t(i)]);
        benchmark::DoNotOptimize(peerSum);
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
    }
    const std::string mismatch = vexelbench::DifferentWork("sum of the hashes", oursSum, peerSum);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(Seconds(peerTime), Seconds(oursTime));
}
}
VEXEL_PEER_BENCHMARK(AnimationBindingBench::BM_SetFloatAgainstDirectStores)->Unit(benchmark::kMicrosecond);
VEXEL_PEER_BENCHMARK(AnimationBindingBench::BM_GenerateBindingAgainstHashing)->Unit(benchmark::kMicrosecond);
