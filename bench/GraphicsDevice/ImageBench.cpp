// CPU image work of a 1024 x 1024 RGBA32 texture: the format conversion an upload pays (RGBA32 to
// ARGB32 through BlitImage) and the mip chain a texture's Apply rebuilds (CreateMipMaps), each
// beside a memcpy of the same source bytes, timed back to back in every iteration. Reports MB/s of
// both and peer_ratio = memcpy's time / ours.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
const int32_t kSize = 1024;
const size_t kBytes = size_t(kSize) * kSize * 4;
typedef std::chrono::steady_clock Clock;

void Report(benchmark::State& state, Clock::duration ours, Clock::duration peer)
{
    const double megabytes = double(kBytes) * double(state.iterations()) / (1024.0 * 1024.0);
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double peerSeconds = std::chrono::duration<double>(peer).count();
    state.counters["MB_per_s"] = oursSeconds > 0 ? megabytes / oursSeconds : 0.0;
    state.counters["memcpy_MB_per_s"] = peerSeconds > 0 ? megabytes / peerSeconds : 0.0;
    state.counters["peer_ratio"] = oursSeconds > 0 ? peerSeconds / oursSeconds : 0.0;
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
    std::memcpy(copy.data(), source.data(), kBytes);
    Clock::duration ours{0}, peer{0};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        to.BlitImage(from, 0);
        benchmark::DoNotOptimize(destination.data());
        const Clock::time_point middle = Clock::now();
        std::memcpy(copy.data(), source.data(), kBytes);
        benchmark::DoNotOptimize(copy.data());
        const Clock::time_point end = Clock::now();
        ours += middle - start;
        peer += end - middle;
    }
    Report(state, ours, peer);
}
BENCHMARK(BM_ConvertRGBA32ToARGB32_1024)->Unit(benchmark::kMillisecond);

void BM_MipChainRGBA32_1024(benchmark::State& state)
{
    const size_t chain = size_t(CalculateMipMapSize(kSize, kSize, kTexFormatRGBA32));
    std::vector<uint8_t> level0 = Pattern(kBytes), data(chain), copy(kBytes);
    std::memcpy(data.data(), level0.data(), kBytes);
    CreateMipMaps(data.data(), kSize, kSize, 1, kTexFormatRGBA32);
    std::memcpy(copy.data(), level0.data(), kBytes);
    Clock::duration ours{0}, peer{0};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        CreateMipMaps(data.data(), kSize, kSize, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(data.data());
        const Clock::time_point middle = Clock::now();
        std::memcpy(copy.data(), level0.data(), kBytes);
        benchmark::DoNotOptimize(copy.data());
        const Clock::time_point end = Clock::now();
        ours += middle - start;
        peer += end - middle;
    }
    Report(state, ours, peer);
}
BENCHMARK(BM_MipChainRGBA32_1024)->Unit(benchmark::kMillisecond);
}
