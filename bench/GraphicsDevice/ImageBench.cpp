// CPU image work of a 1024 x 1024 RGBA32 texture: the format conversion an upload pays (RGBA32 to
// ARGB32 through BlitImage) and the mip chain a texture's Apply rebuilds (CreateMipMaps), each
// beside a memcpy of the same source bytes, timed back to back in every iteration. Reports MB/s of
// both and peer_ratio = memcpy's time / ours.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "bench/PeerComparison.h"

namespace
{
const int32_t kSize = 1024;
const size_t kBytes = size_t(kSize) * kSize * 4;
typedef std::chrono::steady_clock Clock;

// Sets the figures once both sides wrote the same count of correct outputs (each checked untimed
// against a reference made before the loop).
void Report(benchmark::State& state, Clock::duration ours, Clock::duration peer, uint64_t oursImages, uint64_t peerImages)
{
    const double megabytes = double(kBytes) * double(state.iterations()) / (1024.0 * 1024.0);
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double peerSeconds = std::chrono::duration<double>(peer).count();
    state.counters["MB_per_s"] = oursSeconds > 0 ? megabytes / oursSeconds : 0.0;
    state.counters["memcpy_MB_per_s"] = peerSeconds > 0 ? megabytes / peerSeconds : 0.0;
    const std::string mismatch = vexelbench::DifferentWork("correct output images", oursImages, peerImages);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

std::vector<uint8_t> Pattern(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    uint32_t seed = 7;
    for (uint8_t& b : data)
        b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    return data;
}

void BM_ConvertRGBA32ToARGB32_1024(benchmark::State& state)
{
    std::vector<uint8_t> source = Pattern(kBytes), destination(kBytes), copy(kBytes);
    const ImageReference from(kSize, kSize, kSize * 4, kTexFormatRGBA32, source.data());
    const ImageReference to(kSize, kSize, kSize * 4, kTexFormatARGB32, destination.data());
    to.BlitImage(from, 0);
    const std::vector<uint8_t> reference = destination;
    std::memcpy(copy.data(), source.data(), kBytes);
    Clock::duration ours{0}, peer{0};
    uint64_t converted = 0, copied = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::fill(destination.begin(), destination.end(), uint8_t(0));
        std::fill(copy.begin(), copy.end(), uint8_t(0));
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        to.BlitImage(from, 0);
        benchmark::DoNotOptimize(destination.data());
        const Clock::time_point middle = Clock::now();
        std::memcpy(copy.data(), source.data(), kBytes);
        benchmark::DoNotOptimize(copy.data());
        const Clock::time_point end = Clock::now();
        ours += middle - start;
        peer += end - middle;
        state.PauseTiming();
        converted += destination == reference ? 1 : 0;
        copied += copy == source ? 1 : 0;
        state.ResumeTiming();
    }
    Report(state, ours, peer, converted, copied);
}
VEXEL_PEER_BENCHMARK(BM_ConvertRGBA32ToARGB32_1024)->Unit(benchmark::kMillisecond);

void BM_MipChainRGBA32_1024(benchmark::State& state)
{
    const size_t chain = size_t(CalculateMipMapSize(kSize, kSize, kTexFormatRGBA32));
    std::vector<uint8_t> level0 = Pattern(kBytes), data(chain), copy(kBytes);
    std::memcpy(data.data(), level0.data(), kBytes);
    CreateMipMaps(data.data(), kSize, kSize, 1, kTexFormatRGBA32);
    const std::vector<uint8_t> reference = data;
    std::memcpy(copy.data(), level0.data(), kBytes);
    Clock::duration ours{0}, peer{0};
    uint64_t chains = 0, copied = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::fill(data.begin() + ptrdiff_t(kBytes), data.end(), uint8_t(0));  // the levels below level 0
        std::fill(copy.begin(), copy.end(), uint8_t(0));
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        CreateMipMaps(data.data(), kSize, kSize, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(data.data());
        const Clock::time_point middle = Clock::now();
        std::memcpy(copy.data(), level0.data(), kBytes);
        benchmark::DoNotOptimize(copy.data());
        const Clock::time_point end = Clock::now();
        ours += middle - start;
        peer += end - middle;
        state.PauseTiming();
        chains += data == reference ? 1 : 0;
        copied += copy == level0 ? 1 : 0;
        state.ResumeTiming();
    }
    Report(state, ours, peer, chains, copied);
}
VEXEL_PEER_BENCHMARK(BM_MipChainRGBA32_1024)->Unit(benchmark::kMillisecond);
}
