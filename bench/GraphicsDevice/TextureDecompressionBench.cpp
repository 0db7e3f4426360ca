// The CPU block decoders in megapixels per second, each against a memcpy of its output size in
// the same run (peer_ratio: the copy's time over the decode's), and ASTC also against
// libastcenc's own decode of the same blocks through a context kept for the run.
#include <benchmark/benchmark.h>
#include <astcenc.h>
#include <chrono>
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "bench/PeerComparison.h"

namespace
{
const int32_t kDecodeSize = 256;

std::vector<uint8_t> RandomLevel(int32_t format)
{
    std::vector<uint8_t> source(size_t(CalculateImageSize(kDecodeSize, kDecodeSize, format)));
    uint32_t seed = 1;
    for (uint8_t& b : source)
        b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    return source;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `ours` and `peer` alternately in each iteration; both produce kDecodeSize x kDecodeSize
// pixels, and each returns the pixels it produced (none when its decode failed).
template<class Ours, class Peer>
void AgainstPeer(benchmark::State& state, Ours ours, Peer peer)
{
    double oursTime = 0.0, peerTime = 0.0;
    uint64_t oursPixels = 0, peerPixels = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        oursPixels += ours();
        oursTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        peerPixels += peer();
        peerTime += Seconds(start);
    }
    const double megapixels = double(state.iterations()) * kDecodeSize * kDecodeSize / 1e6;
    state.counters["megapixels_per_second"] = oursTime > 0.0 ? megapixels / oursTime : 0.0;
    state.counters["peer_megapixels_per_second"] = peerTime > 0.0 ? megapixels / peerTime : 0.0;
    const std::string mismatch = vexelbench::DifferentWork("pixels decoded", oursPixels, peerPixels);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTime, oursTime);
}

constexpr uint64_t kDecodedPixels = uint64_t(kDecodeSize) * kDecodeSize;

// The texture classes' decoders (PVRTC, ETC, ETC2, ASTC), against a memcpy of the output.
void BM_DecodeLevel256(benchmark::State& state)
{
    const int32_t format = int32_t(state.range(0));
    const std::vector<uint8_t> source = RandomLevel(format);
    std::vector<uint8_t> pixels(size_t(kDecodeSize) * kDecodeSize * 4), copy(pixels.size()), from(pixels.size(), 0x5A);
    if (!DecompressNativeTextureFormat(format, kDecodeSize, kDecodeSize, source.data(), kDecodeSize, kDecodeSize, pixels.data()))
    {
        state.SkipWithError("the format does not decode");
        return;
    }
    AgainstPeer(
        state,
        [&] {
            const bool decoded = DecompressNativeTextureFormat(format, kDecodeSize, kDecodeSize, source.data(), kDecodeSize, kDecodeSize, pixels.data());
            benchmark::DoNotOptimize(pixels.data());
            return decoded ? kDecodedPixels : 0;
        },
        [&] {
            std::memcpy(copy.data(), from.data(), copy.size());
            benchmark::DoNotOptimize(copy.data());
            return uint64_t(copy.size() / 4);
        });
}
VEXEL_PEER_BENCHMARK(BM_DecodeLevel256)->Arg(kTexFormatETC_RGB4)->Arg(kTexFormatETC2_RGBA1)->Arg(kTexFormatETC2_RGBA8)
    ->Arg(kTexFormatPVRTC_RGB2)->Arg(kTexFormatPVRTC_RGBA4)->Arg(kTexFormatASTC_RGB_4x4)->Arg(kTexFormatASTC_RGBA_12x12);

// ASTC through the kit against libastcenc called directly on the same encoded blocks.
void BM_DecodeASTC256AgainstLibastcenc(benchmark::State& state)
{
    const int32_t block = int32_t(state.range(0));
    const int32_t format = block == 4 ? kTexFormatASTC_RGBA_4x4 : kTexFormatASTC_RGBA_12x12;
    std::vector<uint8_t> image(size_t(kDecodeSize) * kDecodeSize * 4);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t((i * 7) ^ (i >> 9));
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, unsigned(block), unsigned(block), 1, ASTCENC_PRE_FASTEST, 0, &config);
    astcenc_context* context = nullptr;
    if (astcenc_context_alloc(&config, 1, &context) != ASTCENC_SUCCESS)
    {
        state.SkipWithError("no libastcenc context");
        return;
    }
    void* slices[1] = {image.data()};
    astcenc_image view{unsigned(kDecodeSize), unsigned(kDecodeSize), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    std::vector<uint8_t> blocks(size_t(CalculateImageSize(kDecodeSize, kDecodeSize, format)));
    astcenc_compress_image(context, &view, &swizzle, blocks.data(), blocks.size(), 0);
    std::vector<uint8_t> ours(image.size()), theirs(image.size());
    void* outSlices[1] = {theirs.data()};
    astcenc_image out{unsigned(kDecodeSize), unsigned(kDecodeSize), 1, ASTCENC_TYPE_U8, outSlices};
    AgainstPeer(
        state,
        [&] {
            const bool decoded = DecompressNativeTextureFormat(format, kDecodeSize, kDecodeSize, blocks.data(), kDecodeSize, kDecodeSize, ours.data());
            benchmark::DoNotOptimize(ours.data());
            return decoded ? kDecodedPixels : 0;
        },
        [&] {
            const bool decoded = astcenc_decompress_image(context, blocks.data(), blocks.size(), &out, &swizzle, 0) == ASTCENC_SUCCESS;
            astcenc_decompress_reset(context);
            benchmark::DoNotOptimize(theirs.data());
            return decoded ? kDecodedPixels : 0;
        });
    astcenc_context_free(context);
}
VEXEL_PEER_BENCHMARK(BM_DecodeASTC256AgainstLibastcenc)->Arg(4)->Arg(12);

// The device's conversion of the formats only it decodes, the cost an upload pays on a GPU
// without the format, against a memcpy of the output.
void BM_DecompressForUpload256(benchmark::State& state)
{
    const int32_t format = int32_t(state.range(0));
    const std::vector<uint8_t> source = RandomLevel(format);
    std::vector<uint8_t> pixels(size_t(kDecodeSize) * kDecodeSize * 4), copy(pixels.size()), from(pixels.size(), 0x5A);
    AgainstPeer(
        state,
        [&] {
            const bool decoded = DecompressTextureForUpload(format, kDecodeSize, kDecodeSize, source.data(), int64_t(source.size()),
                                                            kDecodeSize, kDecodeSize, pixels.data());
            benchmark::DoNotOptimize(pixels.data());
            return decoded ? kDecodedPixels : 0;
        },
        [&] {
            std::memcpy(copy.data(), from.data(), copy.size());
            benchmark::DoNotOptimize(copy.data());
            return uint64_t(copy.size() / 4);
        });
}
VEXEL_PEER_BENCHMARK(BM_DecompressForUpload256)->Arg(kTexFormatDXT1)->Arg(kTexFormatDXT5)->Arg(kTexFormatATC_RGBA8)->Arg(kTexFormatEAC_RG);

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
