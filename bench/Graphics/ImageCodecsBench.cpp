// The image codecs against the libraries' plain calls in the same run (peer_ratio: the plain
// call's time over ours): PNG encoding of an 800 x 600 RGB24 image (what Texture2D::EncodeToPNG
// encodes) against libpng writing the same rows at the same level into a vector (both files
// decoded must give the same pixels), and JPEG
// decoding of a 800 x 600 file against libjpeg's memory source reading the same scanlines.
#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <chrono>
#include <vector>
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/ImageCodecs/JpegDecoder.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "bench/PeerComparison.h"

namespace
{
const int32_t kWidth = 800, kHeight = 600;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A photo-like test image: smooth gradients with some texture.
struct TestImage : Image
{
    TestImage() : Image(kWidth, kHeight, kTexFormatRGB24)
    {
        uint32_t seed = 9;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
            {
                uint8_t* p = GetRowPtr(y) + x * 3;
                seed = seed * 1664525u + 1013904223u;
                p[0] = uint8_t(x * 255 / kWidth), p[1] = uint8_t(y * 255 / kHeight), p[2] = uint8_t(128 + ((seed >> 28) & 7));
            }
    }
};

void AppendPng(png_structp png, png_bytep bytes, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}
void FlushPng(png_structp) {}

// The plain libpng call: the same header, level and bottom-up rows.
bool PlainPng(const ImageReference& image, std::vector<uint8_t>& out)
{
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, &AppendPng, &FlushPng);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = image.GetHeight() - 1; y >= 0; --y)
        png_write_row(png, image.GetRowPtr(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The RGB pixels of a PNG file as libpng reads them, top row first; empty when it cannot.
std::vector<uint8_t> DecodedPng(const uint8_t* bytes, size_t size)
{
    png_image file{};
    file.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&file, bytes, size))
        return {};
    file.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(file));
    if (!png_image_finish_read(&file, nullptr, pixels.data(), 0, nullptr))
        return {};
    return pixels;
}

void BM_EncodeToPNG800x600(benchmark::State& state)
{
    const TestImage image;
    dynamic_array<uint8_t> ours;
    std::vector<uint8_t> plain;
    double oursTime = 0.0, plainTime = 0.0;
    uint64_t oursImages = 0, plainImages = 0;  // images encoded into a non-empty file
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        const bool oursEncoded = EncodeImageToPNG(image, ours);
        benchmark::DoNotOptimize(oursEncoded);
        oursTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        const bool plainEncoded = PlainPng(image, plain);
        benchmark::DoNotOptimize(plainEncoded);
        plainTime += Seconds(start);
        oursImages += oursEncoded && !ours.empty() ? 1 : 0;
        plainImages += plainEncoded && !plain.empty() ? 1 : 0;
    }
    const double images = double(state.iterations());
    state.counters["images_per_second"] = oursTime > 0.0 ? images / oursTime : 0.0;
    state.counters["peer_images_per_second"] = plainTime > 0.0 ? images / plainTime : 0.0;
    // Both files must hold the image's pixels: each decoded by libpng, compared with the other.
    std::string mismatch = vexelbench::DifferentWork("images encoded", oursImages, plainImages);
    if (mismatch.empty())
        mismatch = vexelbench::DifferentOutputs("the decoded pixels", DecodedPng(ours.data(), ours.size()),
                                                DecodedPng(plain.data(), plain.size()));
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(plainTime, oursTime);
    state.counters["bytes"] = double(ours.size());
}
VEXEL_PEER_BENCHMARK(BM_EncodeToPNG800x600)->Unit(benchmark::kMillisecond);

struct PlainJpegError
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};
void PlainJpegExit(j_common_ptr info) { longjmp(reinterpret_cast<PlainJpegError*>(info->err)->jump, 1); }

// The plain libjpeg call: its own memory source, RGB scanlines into the same rows.
bool PlainJpegDecode(const dynamic_array<uint8_t>& bytes, std::vector<uint8_t>& out)
{
    jpeg_decompress_struct info;
    PlainJpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &PlainJpegExit;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t rowBytes = size_t(info.output_width) * 3;
    out.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = out.data() + size_t(info.output_height - 1 - info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void BM_DecodeJPEG800x600(benchmark::State& state)
{
    dynamic_array<uint8_t> jpeg;
    if (!EncodeImageToJPG(TestImage(), jpeg, 85))
    {
        state.SkipWithError("the test image does not encode");
        return;
    }
    std::vector<uint8_t> ours(size_t(kWidth) * kHeight * 3), plain;
    double oursTime = 0.0, plainTime = 0.0;
    // The sum of the decoded bytes, untimed: the same pixels in any row order.
    uint64_t oursSum = 0, plainSum = 0;
    auto sum = [](const std::vector<uint8_t>& bytes) {
        uint64_t total = 0;
        for (uint8_t b : bytes)
            total += b;
        return total;
    };
    for (auto _ : state)
    {
        std::fill(ours.begin(), ours.end(), uint8_t(0));
        plain.clear();
        auto start = std::chrono::steady_clock::now();
        JpegDecoder decoder;
        SetSourceMemory(decoder, jpeg.data(), jpeg.size());
        decoder.Decode(ours.data(), kWidth * 3, true, kTexFormatRGB24);
        benchmark::DoNotOptimize(ours.data());
        oursTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainJpegDecode(jpeg, plain));
        plainTime += Seconds(start);
        oursSum += sum(ours);
        plainSum += sum(plain);
    }
    const double megapixels = double(state.iterations()) * kWidth * kHeight / 1e6;
    state.counters["megapixels_per_second"] = oursTime > 0.0 ? megapixels / oursTime : 0.0;
    state.counters["peer_megapixels_per_second"] = plainTime > 0.0 ? megapixels / plainTime : 0.0;
    // Every iteration decoded as much; the last one's pixels are the same, row for row.
    std::string mismatch = vexelbench::DifferentWork("the decoded pixels' byte sum", oursSum, plainSum);
    if (mismatch.empty())
        mismatch = vexelbench::DifferentOutputs("the decoded pixels", ours, plain);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(plainTime, oursTime);
}
VEXEL_PEER_BENCHMARK(BM_DecodeJPEG800x600)->Unit(benchmark::kMillisecond);
}
