// Pixel access of level data: the single-pixel conversions of every format with a layout, the
// wrap and clamp of SetImagePixel, and the rectangle reads and writes with their checks, messages
// and the decoding of compressed levels.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/Graphics/Texture/PixelAccess.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
std::vector<int> Bytes(ColorRGBA32 c) { return {c.r, c.g, c.b, c.a}; }
std::vector<float> Floats(const ColorRGBA& c) { return {c.r, c.g, c.b, c.a}; }

const char* const kGetterMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of supported compressed "
    "formats.";

std::vector<std::string> MessageTexts(const LogCapture& log)
{
    std::vector<std::string> texts;
    for (const LogCapture::Message& m : log.Messages())
        texts.push_back(m.message);
    return texts;
}
}

TEST(PixelAccess, ByteColoursRoundTripThroughEveryByteLayout)
{
    struct Case
    {
        int32_t format;
        std::vector<uint8_t> stored;  // (10, 20, 30, 40) as the format stores it
        std::vector<int> read;        // what GetPixel32 returns
    };
    const Case cases[] = {
        {kTexFormatAlpha8, {40}, {255, 255, 255, 40}},
        {kTexFormatRGB24, {10, 20, 30}, {10, 20, 30, 255}},
        {kTexFormatBGR24, {30, 20, 10}, {10, 20, 30, 255}},
        {kTexFormatRGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {kTexFormatARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}},
        {kTexFormatBGRA32, {30, 20, 10, 40}, {10, 20, 30, 40}},
        // The top four bits of each channel, read back times 17.
        {kTexFormatARGB4444, {0x11, 0x20}, {0, 17, 17, 34}},
        {kTexFormatRGBA4444, {0x12, 0x01}, {0, 17, 17, 34}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        uint8_t pixel[4] = {};
        SetPixel32(pixel, ColorRGBA32(10, 20, 30, 40), c.format);
        EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + c.stored.size()), c.stored);
        EXPECT_EQ(Bytes(GetPixel32(pixel, c.format)), c.read);
    }
}

TEST(PixelAccess, FloatConversionsFollowEachFormatsChannels)
{
    // RGB565 0xF800 is pure red both ways; bit replication fills the low bits.
    const uint16_t red = 0xF800;
    EXPECT_EQ(Bytes(GetPixel32(reinterpret_cast<const uint8_t*>(&red), kTexFormatRGB565)), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Floats(GetPixel(reinterpret_cast<const uint8_t*>(&red), kTexFormatRGB565)), (std::vector<float>{1, 0, 0, 1}));
    // Byte conversion: below 0 is 0, above 1 is 255, else truncate(c x 255 + 0.5).
    uint8_t rgba[4];
    SetPixelFromColor(rgba, ColorRGBA(-0.5f, 2.0f, 0.5f, 0.1f), kTexFormatRGBA32);
    EXPECT_EQ((std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::vector<int>{0, 255, 128, 26}));
    // Single-channel float and half formats read the missing channels as 1.
    float rf[4] = {};
    SetPixelFromColor(reinterpret_cast<uint8_t*>(rf), ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f), kTexFormatRFloat);
    EXPECT_EQ(Floats(GetPixel(reinterpret_cast<uint8_t*>(rf), kTexFormatRFloat)), (std::vector<float>{0.25f, 1, 1, 1}));
    uint16_t rg[2];
    SetPixelFromColor(reinterpret_cast<uint8_t*>(rg), ColorRGBA(0.5f, 0.25f, 0, 0), kTexFormatRGHalf);
    EXPECT_EQ(rg[0], FloatToHalf(0.5f));
    EXPECT_EQ(Floats(GetPixel(reinterpret_cast<uint8_t*>(rg), kTexFormatRGHalf)), (std::vector<float>{0.5f, 0.25f, 1, 1}));
    // ARGBFloat stores a first; from bytes it is not supported.
    float argb[4] = {};
    SetPixelFromColor(reinterpret_cast<uint8_t*>(argb), ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f), kTexFormatARGBFloat);
    EXPECT_EQ(std::vector<float>(argb, argb + 4), (std::vector<float>{0.4f, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(Floats(GetPixel(reinterpret_cast<uint8_t*>(argb), kTexFormatARGBFloat)), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    // A byte colour through a float format: channel / 255, read back by the byte conversion.
    float rgbaf[4];
    SetPixel32(reinterpret_cast<uint8_t*>(rgbaf), ColorRGBA32(51, 102, 153, 255), kTexFormatRGBAFloat);
    EXPECT_EQ(Bytes(GetPixel32(reinterpret_cast<uint8_t*>(rgbaf), kTexFormatRGBAFloat)), (std::vector<int>{51, 102, 153, 255}));
    // Half to float is exact for subnormals and infinities.
    uint16_t halves[4] = {0x0001, 0x7C00, 0xFC00, 0x3C00};
    const ColorRGBA special = GetPixel(reinterpret_cast<uint8_t*>(halves), kTexFormatRGBAHalf);
    EXPECT_EQ(special.r, 5.9604644775390625e-8f);
    EXPECT_TRUE(std::isinf(special.g) && special.g > 0);
    EXPECT_TRUE(std::isinf(special.b) && special.b < 0);
    EXPECT_EQ(special.a, 1.0f);
}

TEST(PixelAccess, UnsupportedFormatsLogAndLeaveThePixelAlone)
{
    LogCapture log;
    uint8_t pixel[16];
    std::memset(pixel, 0xCD, sizeof(pixel));
    SetPixel32(pixel, ColorRGBA32(1, 2, 3, 4), kTexFormatARGBFloat);
    SetPixelFromColor(pixel, ColorRGBA(1, 1, 1, 1), kTexFormatDXT1);
    EXPECT_EQ(Bytes(GetPixel32(pixel, kTexFormatABGR32)), (std::vector<int>{0, 0, 0, 0}));
    for (uint8_t b : pixel)
        ASSERT_EQ(b, 0xCD);
    const std::vector<std::string> texts = MessageTexts(log);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], kUnsupportedSetPixelFormatMessage);
    EXPECT_EQ(texts[1], kUnsupportedSetPixelFormatMessage);
    EXPECT_EQ(texts[2], kGetterMessage);
}

TEST(PixelAccess, SetImagePixelWrapsOrClampsOutsideTheImage)
{
    struct Case
    {
        int32_t x, y;
        bool clamp;
        int32_t writtenX, writtenY;
    };
    const Case cases[] = {{-1, 5, false, 3, 1}, {-1, 5, true, 0, 3}, {-1, 0, false, 3, 0}, {-1, 0, true, 0, 0},
                          {9, -6, false, 1, 2}, {9, -6, true, 3, 0}, {2, 3, false, 2, 3}};
    for (const Case& c : cases)
    {
        uint8_t pixels[4 * 4 * 4] = {};
        SetImagePixel(ImageReference(4, 4, 16, kTexFormatRGBA32, pixels), c.x, c.y, c.clamp, ColorRGBA(1, 0, 0, 1));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(pixels[(y * 4 + x) * 4], (x == c.writtenX && y == c.writtenY) ? 255 : 0)
                    << "(" << c.x << ", " << c.y << ") clamp " << c.clamp << " at " << x << "," << y;
    }
}

TEST(PixelAccess, RectangleChecksReportInOrderAndWriteNothing)
{
    std::vector<uint8_t> level(8 * 4 * 4, 0xCD);
    const std::vector<ColorRGBA> colors(64, ColorRGBA(1, 1, 1, 1));
    std::vector<ColorRGBA> out(64);
    struct Case
    {
        int32_t format, x, y, width, height, count;
        bool set;
        const char* message;
    };
    const Case cases[] = {
        {kTexFormatDXT1, 0, 0, 4, 4, 64, true, kUnsupportedSetPixelFormatMessage},
        {kTexFormatRGBA32, 0, 0, 0, 4, 64, true, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 4, 4, 15, true, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 6, 0, 4, 4, 64, true, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 2, 2, 64, true, kUnsupportedSetPixelFormatMessage},
        {kTexFormatRGBA32, 0, 0, 4, -1, 64, false, "Width and height must be positive"},
        {kTexFormatRGBA32, -2, 0, 2, 2, 64, false, "Texture rectangle is out of bounds (-2 < 0)"},
        // x < 0 and x + width past the level: the later test's text wins.
        {kTexFormatRGBA32, -1, 0, 10, 2, 64, false, "Texture rectangle is out of bounds (-1 + 10 > 8)"},
        {kTexFormatRGBA32, 0, 3, 2, 2, 64, false, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {kTexFormatRGB565, 0, 0, 2, 2, 64, true, nullptr},
        {kTexFormatRGBAHalf, 0, 0, 2, 2, 64, false, nullptr},
        {kTexFormatRGBA4444, 0, 0, 2, 2, 64, false, kGetterMessage},
        {kTexFormatASTC_RGB_4x4, 0, 0, 4, 4, 64, false, kGetterMessage},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message != nullptr ? c.message : "accepted");
        LogCapture log;
        std::fill(level.begin(), level.end(), 0xCD);
        const bool ok = c.set ? SetPixelsRect(level.data(), 8, 4, c.format, c.x, c.y, c.width, c.height, c.count, colors.data())
                              : GetPixelsRect(level.data(), 8, 4, c.format, c.x, c.y, c.width, c.height, out.data());
        EXPECT_EQ(ok, c.message == nullptr);
        const std::vector<std::string> texts = MessageTexts(log);
        if (c.message != nullptr)
        {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], c.message);
            if (c.set)
            {
                EXPECT_EQ(level, std::vector<uint8_t>(level.size(), 0xCD));
            }
        }
        else
        {
            EXPECT_TRUE(texts.empty());
        }
    }
}

TEST(PixelAccess, RectanglesReadAndWriteRowsFromRowY)
{
    // 4 x 3 RGB24 level whose pixel (x, y) is (x, y, 7).
    uint8_t level[4 * 3 * 3];
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            uint8_t* p = level + (y * 4 + x) * 3;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7;
        }
    ColorRGBA32 block[4];
    ASSERT_TRUE(GetPixels32Rect(level, 4, 3, kTexFormatRGB24, 1, 1, 2, 2, block));
    EXPECT_EQ(Bytes(block[0]), (std::vector<int>{1, 1, 7, 255}));
    EXPECT_EQ(Bytes(block[1]), (std::vector<int>{2, 1, 7, 255}));
    EXPECT_EQ(Bytes(block[2]), (std::vector<int>{1, 2, 7, 255}));
    const ColorRGBA white[2] = {ColorRGBA(1, 1, 1, 1), ColorRGBA(0, 0, 1, 1)};
    ASSERT_TRUE(SetPixelsRect(level, 4, 3, kTexFormatRGB24, 2, 2, 2, 1, 2, white));
    EXPECT_EQ((std::vector<int>{level[(2 * 4 + 2) * 3], level[(2 * 4 + 3) * 3 + 2], level[(2 * 4 + 1) * 3]}), (std::vector<int>{255, 255, 1}));
}

TEST(PixelAccess, CompressedLevelsAreDecodedForReading)
{
    // An 8 x 8 ETC_RGB4 level: a 2 x 2 read at (3, 3) decodes the four blocks under it and equals
    // the whole level's decode there.
    std::unique_ptr<uint8_t[]> etc(new uint8_t[32]);
    for (int32_t i = 0; i < 32; ++i)
        etc[i] = uint8_t(i * 29 + 5);
    std::vector<uint8_t> whole(8 * 8 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC_RGB4, 8, 8, etc.get(), 8, 8, whole.data()));
    ColorRGBA32 block[4];
    ASSERT_TRUE(GetPixels32Rect(etc.get(), 8, 8, kTexFormatETC_RGB4, 3, 3, 2, 2, block));
    const int32_t at[4][2] = {{3, 3}, {4, 3}, {3, 4}, {4, 4}};
    for (int32_t i = 0; i < 4; ++i)
    {
        const uint8_t* p = &whole[size_t(at[i][1] * 8 + at[i][0]) * 4];
        EXPECT_EQ(Bytes(block[i]), (std::vector<int>{p[0], p[1], p[2], p[3]})) << i;
    }
    ColorRGBA asFloat[4];
    ASSERT_TRUE(GetPixelsRect(etc.get(), 8, 8, kTexFormatETC_RGB4, 3, 3, 2, 2, asFloat));
    EXPECT_EQ(asFloat[3].r, float(block[3].r) / 255.0f);
    // A 6 x 6 level (18 bytes) read whole stays inside its bytes.
    std::unique_ptr<uint8_t[]> small(new uint8_t[18]);
    std::memcpy(small.get(), etc.get(), 18);
    std::vector<ColorRGBA32> all(36);
    EXPECT_TRUE(GetPixels32Rect(small.get(), 6, 6, kTexFormatETC_RGB4, 0, 0, 6, 6, all.data()));
    // PVRTC only as a whole level.
    std::vector<uint8_t> pvrtc(size_t(CalculateImageSize(8, 8, kTexFormatPVRTC_RGB4)), 0x33);
    std::vector<ColorRGBA32> level(64);
    EXPECT_TRUE(GetPixels32Rect(pvrtc.data(), 8, 8, kTexFormatPVRTC_RGB4, 0, 0, 8, 8, level.data()));
    LogCapture log;
    EXPECT_FALSE(GetPixels32Rect(pvrtc.data(), 8, 8, kTexFormatPVRTC_RGB4, 0, 0, 4, 4, level.data()));
    ASSERT_EQ(MessageTexts(log).size(), 1u);
    EXPECT_EQ(MessageTexts(log)[0], kGetterMessage);
}
