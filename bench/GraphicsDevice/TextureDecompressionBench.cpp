#include <benchmark/benchmark.h>
#include <vector>
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
// CPU decompression of one 256 x 256 image, the cost an upload pays on a GPU without the format.
void BM_Decompress256(benchmark::State& state)
{
    const int32_t format = int32_t(state.range(0)), size = 256;
    std::vector<uint8_t> source(size_t(CalculateImageSize(size, size, format)));
    uint32_t seed = 1;
    for (uint8_t& b : source)
        b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    std::vector<uint8_t> pixels(size_t(size * size * 4));
    for (auto _ : state)
    {
        DecompressNativeTextureFormat(format, size, size, source.data(), int64_t(source.size()), size, size, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * size * size);
}
BENCHMARK(BM_Decompress256)->Arg(kTexFormatDXT1)->Arg(kTexFormatDXT5)->Arg(kTexFormatETC2_RGBA8)
    ->Arg(kTexFormatPVRTC_RGBA4)->Arg(kTexFormatPVRTC_RGB2)->Arg(kTexFormatATC_RGBA8);

// Channel-order conversion of one 256 x 256 ARGB32 image to RGBA32 before upload.
void BM_ConvertARGBToRGBA256(benchmark::State& state)
{
    std::vector<uint8_t> source(256 * 256 * 4, 0x5A), destination(256 * 256 * 4);
    ImageReference from(256, 256, 1024, kTexFormatARGB32, source.data());
    ImageReference to(256, 256, 1024, kTexFormatRGBA32, destination.data());
    for (auto _ : state)
    {
        to.BlitImage(from);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 256 * 256);
}
BENCHMARK(BM_ConvertARGBToRGBA256);
}
