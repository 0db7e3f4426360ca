// The PNG and JPEG codecs: decoding what libpng itself wrote (palettes with transparency, 16-bit
// grey, gamma, interlacing), the JPEG source manager's end of short data, round trips through the
// engine's encoders, and cut or flipped files, which must fail cleanly (run under ASan).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/ImageCodecs/JpegDecoder.h"
#include "Runtime/GraphicsDevice/ImageCodecs/PngDecoder.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Graphics/ImageCodecs/PngFixtures.h"

using pngfixtures::MakePng;
using pngfixtures::PngSpec;

namespace
{
struct Decoded
{
    bool ok = false;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows bottom-up (decoded with flipVertically)
};

Decoded DecodeBytes(ImageDecoder& decoder, const std::vector<uint8_t>& bytes, int32_t format, int32_t pixelBytes)
{
    Decoded out;
    SetSourceMemory(decoder, bytes.data(), bytes.size());
    out.width = decoder.GetWidth();
    out.height = decoder.GetHeight();
    if (decoder.IsFailed() || out.width == 0 || out.width > 4096 || out.height > 4096)
        return out;
    out.pixels.assign(size_t(out.width) * out.height * size_t(pixelBytes), 0xCD);
    decoder.Decode(out.pixels.data(), int32_t(out.width) * pixelBytes, true, format);
    out.ok = !decoder.IsFailed();
    return out;
}

Decoded DecodePng(const std::vector<uint8_t>& bytes, int32_t format = kTexFormatRGBA32)
{
    PngDecoder decoder;
    return DecodeBytes(decoder, bytes, format, 4);
}

Decoded DecodeJpeg(const std::vector<uint8_t>& bytes, int32_t format = kTexFormatRGB24)
{
    JpegDecoder decoder;
    return DecodeBytes(decoder, bytes, format, GetBytesFromTextureFormat(format));
}

// A w x h RGB24 image, bottom row first, of a smooth gradient.
struct Gradient : Image
{
    Gradient(int32_t w, int32_t h) : Image(w, h, kTexFormatRGB24)
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
            {
                uint8_t* p = GetRowPtr(y) + x * 3;
                p[0] = uint8_t(x * 255 / (w - 1)), p[1] = uint8_t(y * 255 / (h - 1)), p[2] = 96;
            }
    }
};

std::vector<uint8_t> ToVector(const dynamic_array<uint8_t>& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }
}

TEST(PngDecoder, PaletteWithTransparencyGivesTheChunksAlpha)
{
    PngSpec spec;
    spec.width = 2, spec.height = 1, spec.colorType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = {{255, 0, 0}, {0, 0, 255}};
    spec.transparency = {64};  // entry 0 partly transparent, entry 1 opaque
    spec.rows = {0, 1};
    for (int32_t format : {int32_t(kTexFormatRGBA32), int32_t(kTexFormatARGB32), int32_t(kTexFormatBGRA32)})
    {
        const Decoded d = DecodePng(MakePng(spec), format);
        ASSERT_TRUE(d.ok) << format;
        const std::vector<uint8_t> expected = format == kTexFormatRGBA32   ? std::vector<uint8_t>{255, 0, 0, 64, 0, 0, 255, 255}
                                              : format == kTexFormatARGB32 ? std::vector<uint8_t>{64, 255, 0, 0, 255, 0, 0, 255}
                                                                           : std::vector<uint8_t>{0, 0, 255, 64, 255, 0, 0, 255};
        EXPECT_EQ(d.pixels, expected) << format;
    }
}

TEST(PngDecoder, SixteenBitGreyBecomesEightBitGreyInEveryChannel)
{
    PngSpec spec;
    spec.width = 2, spec.height = 2, spec.colorType = PNG_COLOR_TYPE_GRAY, spec.bitDepth = 16;
    const uint16_t grey[4] = {0x1234, 0xFFFF, 0x8000, 0x0000};  // top row first
    spec.rows.assign(reinterpret_cast<const uint8_t*>(grey), reinterpret_cast<const uint8_t*>(grey) + 8);
    const Decoded d = DecodePng(MakePng(spec));
    ASSERT_TRUE(d.ok);
    // Bottom row first: (0x80, 0x00), then (0x12, 0xFF).
    EXPECT_EQ(d.pixels, (std::vector<uint8_t>{0x80, 0x80, 0x80, 255, 0, 0, 0, 255, 0x12, 0x12, 0x12, 255, 255, 255, 255, 255}));
}

TEST(PngDecoder, FileGammaIsCorrectedToScreenGammaTwo)
{
    PngSpec spec;
    spec.width = 1, spec.height = 1, spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.rows = {128, 128, 128};
    const Decoded plain = DecodePng(MakePng(spec));
    spec.gamma = 1.0 / 2.2;
    const Decoded corrected = DecodePng(MakePng(spec));
    ASSERT_TRUE(plain.ok && corrected.ok);
    EXPECT_EQ(plain.pixels[0], 128);
    // 255 x (128 / 255) ^ (1 / (2.0 / 2.2)): mid-grey darkens slightly.
    EXPECT_GE(corrected.pixels[0], 117);
    EXPECT_LE(corrected.pixels[0], 122);
    EXPECT_EQ(corrected.pixels[3], 255);
}

TEST(PngDecoder, InterlacedAndLowDepthImagesDecodeLikeTheirPlainForm)
{
    PngSpec spec;
    spec.width = 9, spec.height = 7, spec.colorType = PNG_COLOR_TYPE_RGB;
    for (int32_t i = 0; i < 9 * 7; ++i)
        spec.rows.insert(spec.rows.end(), {uint8_t(i * 4), uint8_t(255 - i), uint8_t(i * 13)});
    const Decoded plain = DecodePng(MakePng(spec));
    spec.interlace = true;
    const Decoded interlaced = DecodePng(MakePng(spec));
    ASSERT_TRUE(plain.ok && interlaced.ok);
    EXPECT_EQ(plain.pixels, interlaced.pixels);
    // 1-bit grey: expanded to 0 and 255.
    PngSpec bits;
    bits.width = 8, bits.height = 1, bits.colorType = PNG_COLOR_TYPE_GRAY, bits.bitDepth = 1;
    bits.rows = {0xA0};
    const Decoded d = DecodePng(MakePng(bits));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ((std::vector<int>{d.pixels[0], d.pixels[4], d.pixels[8], d.pixels[12]}), (std::vector<int>{255, 0, 255, 0}));
}

TEST(PngDecoder, RefusesFormatsItCannotWriteAndNullSources)
{
    PngSpec spec;
    spec.width = 1, spec.height = 1, spec.colorType = PNG_COLOR_TYPE_RGB, spec.rows = {1, 2, 3};
    EXPECT_FALSE(DecodePng(MakePng(spec), kTexFormatRGB24).ok);
    PngDecoder decoder;
    SetSourceMemory(decoder, nullptr, 10);
    EXPECT_TRUE(decoder.IsFailed());
    EXPECT_EQ(decoder.GetWidth(), 0u);
}

TEST(ImageEncoders, PngRoundTripsAndConvertsOtherFormats)
{
    const Gradient rgb(8, 5);
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(EncodeImageToPNG(rgb, bytes));
    const Decoded d = DecodePng(ToVector(bytes));
    ASSERT_TRUE(d.ok);
    for (int32_t i = 0; i < 8 * 5; ++i)
        ASSERT_EQ(std::vector<uint8_t>(d.pixels.begin() + i * 4, d.pixels.begin() + i * 4 + 3),
                  std::vector<uint8_t>(rgb.GetImageData() + i * 3, rgb.GetImageData() + i * 3 + 3));
    // BGRA32 is written as RGBA from a converted copy (colour type 6 in the header).
    uint8_t bgra[4] = {10, 20, 30, 40};
    ASSERT_TRUE(EncodeImageToPNG(ImageReference(1, 1, 4, kTexFormatBGRA32, bgra), bytes));
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(DecodePng(ToVector(bytes)).pixels, (std::vector<uint8_t>{30, 20, 10, 40}));
    // RGB565 has no alpha: RGB (colour type 2).
    const uint16_t red = 0xF800;
    ASSERT_TRUE(EncodeImageToPNG(ImageReference(1, 1, 2, kTexFormatRGB565, const_cast<uint16_t*>(&red)), bytes));
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(DecodePng(ToVector(bytes)).pixels, (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_FALSE(EncodeImageToPNG(ImageReference(), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(ImageEncoders, PngFileIsWrittenWholeOrReportsWhy)
{
    const std::string path = ::testing::TempDir() + "vexel-codec-test.png";
    ASSERT_TRUE(WriteImageToPNGFile(Gradient(4, 4), path));
    std::vector<uint8_t> file;
    if (std::FILE* f = std::fopen(path.c_str(), "rb"))
    {
        for (int c; (c = std::fgetc(f)) != EOF;)
            file.push_back(uint8_t(c));
        std::fclose(f);
    }
    std::remove(path.c_str());
    EXPECT_EQ(DecodePng(file).width, 4u);
    std::string error;
    EXPECT_FALSE(WriteImageToPNGFile(Gradient(4, 4), "/nonexistent-folder/x.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteImageToPNGFile(ImageReference(), path, &error));
    EXPECT_EQ(error, "the image could not be encoded as PNG");
}

TEST(ImageEncoders, JpegIsACompleteStreamThatDecodesNearItsSource)
{
    uint8_t one[3] = {200, 100, 50};
    dynamic_array<uint8_t> tiny;
    ASSERT_TRUE(EncodeImageToJPG(ImageReference(1, 1, 3, kTexFormatRGB24, one), tiny, 75));
    ASSERT_GE(tiny.size(), 4u);
    EXPECT_EQ((std::vector<int>{tiny[0], tiny[1]}), (std::vector<int>{0xFF, 0xD8}));
    EXPECT_EQ((std::vector<int>{tiny[tiny.size() - 2], tiny[tiny.size() - 1]}), (std::vector<int>{0xFF, 0xD9}));

    // Larger than the encoder's 65535-byte buffer, so its refills are exercised; RGBA input.
    // Red and green smooth, blue noise (so the stream is large).
    Image rgba(300, 200, kTexFormatRGBA32);
    uint32_t seed = 5;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x)
        {
            uint8_t* p = rgba.GetRowPtr(y) + x * 4;
            seed = seed * 1664525u + 1013904223u;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(seed >> 24), p[3] = 255;
        }
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(EncodeImageToJPG(rgba, bytes, 100));
    EXPECT_GT(bytes.size(), 65535u);
    for (int32_t format : {int32_t(kTexFormatRGB24), int32_t(kTexFormatRGBA32), int32_t(kTexFormatARGB32), int32_t(kTexFormatBGR24),
                           int32_t(kTexFormatBGRA32)})
    {
        const Decoded d = DecodeJpeg(ToVector(bytes), format);
        ASSERT_TRUE(d.ok) << format;
        ASSERT_EQ(d.width, 300u);
        // Bottom-up like the source: pixel (10, 0), red channel 10, green 0.
        const int32_t bpp = GetBytesFromTextureFormat(format);
        const uint8_t* p = &d.pixels[size_t(10 * bpp)];
        const int r = format == kTexFormatARGB32 ? p[1] : (format == kTexFormatBGR24 || format == kTexFormatBGRA32) ? p[2] : p[0];
        EXPECT_NEAR(r, 10, 12) << format;
    }
    EXPECT_FALSE(DecodeJpeg(ToVector(bytes), kTexFormatRGB565).ok);
    // Cut one byte short of the source buffer: the first fill is short by one and the end marker
    // goes behind it (the buffer keeps room for both marker bytes).
    const std::vector<uint8_t> all = ToVector(bytes);
    EXPECT_TRUE(DecodeJpeg(std::vector<uint8_t>(all.begin(), all.begin() + int64_t(JpegDecoder::kSourceBufferSize - 1))).ok);
}

TEST(JpegDecoder, TruncatedStreamDecodesTheScanlinesItHolds)
{
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(EncodeImageToJPG(Gradient(64, 64), bytes, 90));
    // Cut 40% into the entropy-coded data (after the start-of-scan marker).
    size_t scan = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
            scan = i;
    ASSERT_NE(scan, 0u);
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + int64_t(scan + (bytes.size() - scan) * 4 / 10));
    const Decoded d = DecodeJpeg(cut);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.height, 64u);
    // The file's first rows (the image's top, the last rows of the bottom-up result) are there;
    // its last rows are past the end marker and come out grey.
    const uint8_t* top = &d.pixels[size_t(63 * 64 * 3)];
    EXPECT_NEAR(top[1], 255, 8);
    EXPECT_NEAR(top[63 * 3], 255, 8);
    const uint8_t* bottom = &d.pixels[0];
    EXPECT_NEAR(bottom[63 * 3], 128, 8);
}

TEST(ImageCodecs, CutAndFlippedFilesFailOrDecodeWithoutHarm)
{
    PngSpec spec;
    spec.width = 16, spec.height = 9, spec.colorType = PNG_COLOR_TYPE_PALETTE, spec.interlace = true;
    spec.palette = {{1, 2, 3}, {200, 100, 0}, {9, 9, 9}};
    spec.transparency = {0, 128};
    for (int32_t i = 0; i < 16 * 9; ++i)
        spec.rows.push_back(uint8_t(i % 3));
    dynamic_array<uint8_t> jpeg;
    ASSERT_TRUE(EncodeImageToJPG(Gradient(24, 16), jpeg, 80));
    const std::vector<std::vector<uint8_t>> sources = {MakePng(spec), ToVector(jpeg)};
    int32_t variants = 0;
    for (const std::vector<uint8_t>& source : sources)
    {
        std::vector<std::vector<uint8_t>> broken;
        for (size_t cut : {size_t(0), size_t(1), size_t(8), size_t(16), size_t(33), source.size() / 2, source.size() - 1})
            broken.emplace_back(source.begin(), source.begin() + int64_t(cut));
        uint32_t seed = 7;
        for (int32_t k = 0; k < 40; ++k)
        {
            std::vector<uint8_t> flipped = source;
            seed = seed * 1664525u + 1013904223u;
            flipped[(seed >> 8) % flipped.size()] ^= uint8_t(1u << ((seed >> 4) & 7));
            broken.push_back(flipped);
        }
        for (const std::vector<uint8_t>& bytes : broken)
        {
            ++variants;
            const Decoded png = DecodePng(bytes);
            const Decoded jpg = DecodeJpeg(bytes);
            if (png.ok)
            {
                EXPECT_EQ(png.pixels.size(), size_t(png.width) * png.height * 4);
            }
            if (jpg.ok)
            {
                EXPECT_EQ(jpg.pixels.size(), size_t(jpg.width) * jpg.height * 3);
            }
        }
    }
    EXPECT_EQ(variants, 2 * 47);
    // 0xFF bytes that are no JPEG, and a broken PNG signature, fail.
    EXPECT_FALSE(DecodeJpeg(std::vector<uint8_t>(64, 0xFF)).ok);
    std::vector<uint8_t> png = MakePng(spec);
    png[1] = 'X';
    EXPECT_FALSE(DecodePng(png).ok);
}
