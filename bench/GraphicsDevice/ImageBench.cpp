// CPU image work of a 1024 x 1024 RGBA32 texture: the format conversion an upload pays (RGBA32 to
// ARGB32 through BlitImage), the mip chain a texture's Apply rebuilds (CreateMipMaps), a two-step
// row conversion (RGBA32 to RGB565 through ARGB32) and the point and bilinear row scalers (1024 to
// 512 square), each beside a memcpy of the same source bytes, and the two scalers beside the
// resampling library's bilinear (triangle filter) resize of the same image, timed back to back in
// every iteration. Reports MB/s of both and peer_ratio = the peer's time / ours.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/ImageBlitter.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "bench/PeerComparison.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

namespace
{
const int32_t kSize = 1024;
const size_t kBytes = size_t(kSize) * kSize * 4;
typedef std::chrono::steady_clock Clock;

// Sets the figures once both sides wrote the same count of correct outputs (each checked untimed
// against a reference made before the loop).
void Report(benchmark::State& state, Clock::duration ours, Clock::duration peer, uint64_t oursImages, uint64_t peerImages,
            const char* peerCounter = "memcpy_MB_per_s")
{
    const double megabytes = double(kBytes) * double(state.iterations()) / (1024.0 * 1024.0);
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double peerSeconds = std::chrono::duration<double>(peer).count();
    state.counters["MB_per_s"] = oursSeconds > 0 ? megabytes / oursSeconds : 0.0;
    state.counters[peerCounter] = peerSeconds > 0 ? megabytes / peerSeconds : 0.0;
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

// A smooth image (channels ramp over the rows and columns), on which every bilinear resampler
// agrees to within a step or two whatever its sample positions.
std::vector<uint8_t> Gradient()
{
    std::vector<uint8_t> data(kBytes);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            uint8_t* p = &data[(size_t(y) * kSize + size_t(x)) * 4];
            p[0] = uint8_t(x / 4), p[1] = uint8_t(y / 4), p[2] = uint8_t((x + y) / 8), p[3] = 255;
        }
    return data;
}

// Times `ours` and `peer` back to back each iteration; each output is checked, untimed, against the
// reference its side made before the loop.
template <class Ours, class Peer>
void RunPair(benchmark::State& state, std::vector<uint8_t>& oursOut, std::vector<uint8_t>& peerOut, Ours ours, Peer peer,
             const char* peerCounter = "memcpy_MB_per_s")
{
    ours();
    peer();
    const std::vector<uint8_t> oursReference = oursOut, peerReference = peerOut;
    Clock::duration oursTime{0}, peerTime{0};
    uint64_t oursGood = 0, peerGood = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::fill(oursOut.begin(), oursOut.end(), uint8_t(0));
        std::fill(peerOut.begin(), peerOut.end(), uint8_t(0));
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        ours();
        benchmark::DoNotOptimize(oursOut.data());
        const Clock::time_point middle = Clock::now();
        peer();
        benchmark::DoNotOptimize(peerOut.data());
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
        state.PauseTiming();
        oursGood += oursOut == oursReference ? 1 : 0;
        peerGood += peerOut == peerReference ? 1 : 0;
        state.ResumeTiming();
    }
    Report(state, oursTime, peerTime, oursGood, peerGood, peerCounter);
}

void BM_RowConversionRGBA32ToRGB565_1024(benchmark::State& state)
{
    std::vector<uint8_t> source = Pattern(kBytes), destination(kBytes / 2), copy(kBytes);
    const ImageReference from(kSize, kSize, kSize * 4, kTexFormatRGBA32, source.data());
    const ImageReference to(kSize, kSize, kSize * 2, kTexFormatRGB565, destination.data());
    RunPair(state, destination, copy, [&] { BlitImagePixels(from, to, 0); },
            [&] { std::memcpy(copy.data(), source.data(), kBytes); });
}
VEXEL_PEER_BENCHMARK(BM_RowConversionRGBA32ToRGB565_1024)->Unit(benchmark::kMillisecond);

const int32_t kHalf = kSize / 2;
const size_t kHalfBytes = size_t(kHalf) * kHalf * 4;

// Our scaler of the mode into a 512 x 512 image.
void Scale(const std::vector<uint8_t>& source, std::vector<uint8_t>& destination, int32_t mode)
{
    BlitImagePixels(ImageReference(kSize, kSize, kSize * 4, kTexFormatRGBA32, const_cast<uint8_t*>(source.data())),
                    ImageReference(kHalf, kHalf, kHalf * 4, kTexFormatRGBA32, destination.data()), mode);
}

void ScaleAgainstMemcpy(benchmark::State& state, int32_t mode)
{
    std::vector<uint8_t> source = Gradient(), destination(kHalfBytes), copy(kBytes);
    RunPair(state, destination, copy, [&] { Scale(source, destination, mode); },
            [&] { std::memcpy(copy.data(), source.data(), kBytes); });
}

void ScaleAgainstResampler(benchmark::State& state, int32_t mode)
{
    std::vector<uint8_t> source = Gradient(), destination(kHalfBytes), resampled(kHalfBytes);
    auto peer = [&]
    {
        stbir_resize(source.data(), kSize, kSize, kSize * 4, resampled.data(), kHalf, kHalf, kHalf * 4, STBIR_TYPE_UINT8, 4, 3, 0,
                     STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
    };
    // The same output: both halve the smooth image to within two steps of each other.
    Scale(source, destination, mode);
    peer();
    int32_t largest = 0;
    for (size_t i = 0; i < kHalfBytes; ++i)
        largest = std::max(largest, std::abs(int32_t(destination[i]) - int32_t(resampled[i])));
    if (largest > 2)
    {
        state.SkipWithError(("our scaled image and the resampler's differ by " + std::to_string(largest)).c_str());
        return;
    }
    RunPair(state, destination, resampled, [&] { Scale(source, destination, mode); }, peer, "resampler_MB_per_s");
}

void BM_PointScale1024To512_VsMemcpy(benchmark::State& state) { ScaleAgainstMemcpy(state, 1); }
void BM_BilinearScale1024To512_VsMemcpy(benchmark::State& state) { ScaleAgainstMemcpy(state, 2); }
void BM_PointScale1024To512_VsResampler(benchmark::State& state) { ScaleAgainstResampler(state, 1); }
void BM_BilinearScale1024To512_VsResampler(benchmark::State& state) { ScaleAgainstResampler(state, 2); }
VEXEL_PEER_BENCHMARK(BM_PointScale1024To512_VsMemcpy)->Unit(benchmark::kMillisecond);
VEXEL_PEER_BENCHMARK(BM_BilinearScale1024To512_VsMemcpy)->Unit(benchmark::kMillisecond);
VEXEL_PEER_BENCHMARK(BM_PointScale1024To512_VsResampler)->Unit(benchmark::kMillisecond);
VEXEL_PEER_BENCHMARK(BM_BilinearScale1024To512_VsResampler)->Unit(benchmark::kMillisecond);
}
