// The CPU blitter: conversions between formats (direct and through ARGB32, truncating and
// replicating bits), point and bilinear scaling in 16.16 steps, the float and half blits with
// their errors, the rounding float-to-half conversion, clearing by channel masks and flipping.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/ImageBlitter.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

Bytes Halves(std::initializer_list<uint16_t> values)
{
    Bytes out;
    for (uint16_t v : values)
        out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8));
    return out;
}
Bytes Floats(std::initializer_list<float> values)
{
    Bytes out(values.size() * 4);
    std::memcpy(out.data(), values.begin(), out.size());
    return out;
}
Bytes Sequence(size_t count)
{
    Bytes out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t(i * 16 + 1);
    return out;
}

std::string Errors(const LogCapture& log)
{
    std::string all;
    for (const LogCapture::Message& m : log.Messages())
        all += m.message;
    return all;
}

struct BlitCase
{
    const char* what;
    int32_t sourceFormat, sourceWidth, sourceHeight;
    Bytes source;
    int32_t destinationFormat, destinationWidth, destinationHeight;
    int32_t mode;
    Bytes expected;
    const char* error;
};

TEST(ImageBlitter, EdgeRowsOfTheBlits)
{
    // 4 x 4 one-byte image: row y holds 16y + 1, 16y + 17, ... so each pixel names its place.
    const Bytes grid = Sequence(16);
    const BlitCase cases[] = {
        {"mode 0 copies the top-left corner", kTexFormatAlpha8, 4, 4, grid, kTexFormatAlpha8, 2, 3, 0,
         {grid[0], grid[1], grid[4], grid[5], grid[8], grid[9]}, ""},
        {"mode 1 from 4 to 2 samples pixels 1 and 3", kTexFormatAlpha8, 4, 1, {10, 20, 30, 40}, kTexFormatAlpha8, 2, 1, 1,
         {20, 40}, ""},
        {"mode 2 from 2 to 3 samples 0, 0.5 and 1", kTexFormatAlpha8, 2, 1, {0, 200}, kTexFormatAlpha8, 3, 1, 2,
         {0, 100, 200}, ""},
        {"mode 2 from 4 to 2 samples 0.5 and 2.5", kTexFormatAlpha8, 4, 1, {0, 100, 200, 250}, kTexFormatAlpha8, 2, 1, 2,
         {50, 225}, ""},
        {"RGB565 red to ARGB32", kTexFormatRGB565, 1, 1, Halves({0xF800}), kTexFormatARGB32, 1, 1, 0, {255, 255, 0, 0}, ""},
        {"ARGB32 to RGB565 truncates", kTexFormatARGB32, 1, 1, {128, 200, 100, 50}, kTexFormatRGB565, 1, 1, 0,
         Halves({uint16_t(25 << 11 | 25 << 5 | 6)}), ""},
        {"Alpha8 to RGB24 is black", kTexFormatAlpha8, 1, 1, {0x80}, kTexFormatRGB24, 1, 1, 0, {0, 0, 0}, ""},
        {"RGBAHalf 2.0 and -0.5 to ARGB32", kTexFormatRGBAHalf, 1, 1, Halves({0x4000, 0xB800, 0x4000, 0xB800}),
         kTexFormatARGB32, 1, 1, 0, {0, 255, 0, 255}, ""},
        {"RGBAFloat to RGBAHalf rounds to nearest, overflow to infinity", kTexFormatRGBAFloat, 1, 1,
         Floats({65520.0f, 65519.0f, 1.0f, -0.0f}), kTexFormatRGBAHalf, 1, 1, 0, Halves({0x7C00, 0x7BFF, 0x3C00, 0x0000}), ""},
        {"scaling RGBAHalf into RGBAHalf", kTexFormatRGBAHalf, 2, 1, Halves({0, 0, 0, 0, 0, 0, 0, 0}), kTexFormatRGBAHalf, 1, 1,
         2, Halves({0, 0, 0, 0}), "Bilinear floating-point blitter is only supported for RGBA float formats"},
        {"scaling RGBAFloat into RGBAHalf", kTexFormatRGBAFloat, 2, 1, Floats({0, 0, 0, 0, 0, 0, 0, 0}), kTexFormatRGBAHalf, 1,
         1, 2, Halves({0, 0, 0, 0}), "Bilinear floating-point blitter is not supported for different pixel formats"},
    };
    for (const BlitCase& c : cases)
    {
        Bytes source = c.source;
        Bytes destination(c.expected.size(), 0);
        const ImageReference from(c.sourceWidth, c.sourceHeight, c.sourceWidth * GetBytesFromTextureFormat(c.sourceFormat),
                                  c.sourceFormat, source.data());
        const ImageReference to(c.destinationWidth, c.destinationHeight,
                                c.destinationWidth * GetBytesFromTextureFormat(c.destinationFormat), c.destinationFormat,
                                destination.data());
        LogCapture log;
        BlitImagePixels(from, to, c.mode);
        EXPECT_EQ(destination, c.expected) << c.what;
        EXPECT_EQ(Errors(log), c.error) << c.what;
    }
}

TEST(ImageBlitter, ClearWritesOnlyTheSelectedChannels)
{
    const struct
    {
        const char* what;
        int32_t format;
        Bytes before;
        ColorRGBA32 color;
        int32_t flags;
        Bytes after;
    } cases[] = {
        {"RGB565 colour", kTexFormatRGB565, Halves({0x0000}), ColorRGBA32(255, 128, 0, 255), 1, Halves({0xFC00})},
        {"alpha of a format without alpha", kTexFormatRGB24, {1, 2, 3}, ColorRGBA32(9, 9, 9, 9), 2, {1, 2, 3}},
        {"no flags", kTexFormatRGBA32, {1, 2, 3, 4}, ColorRGBA32(9, 9, 9, 9), 0, {1, 2, 3, 4}},
        {"alpha only keeps the colour", kTexFormatARGB32, {1, 2, 3, 4}, ColorRGBA32(9, 9, 9, 200), 2, {200, 2, 3, 4}},
        {"RGBA4444 colour keeps alpha", kTexFormatRGBA4444, Halves({0x000F}), ColorRGBA32(0xFF, 0x80, 0x10, 0), 1,
         Halves({0xF81F})},
    };
    for (const auto& c : cases)
    {
        Bytes pixels = c.before;
        ClearImage(ImageReference(1, 1, int32_t(pixels.size()), c.format, pixels.data()), c.color, c.flags);
        EXPECT_EQ(pixels, c.after) << c.what;
    }
    LogCapture log;
    Bytes floats = Floats({1, 2, 3, 4});
    const Bytes before = floats;
    ClearImage(ImageReference(1, 1, 16, kTexFormatRGBAFloat, floats.data()), ColorRGBA32(0, 0, 0, 0), 3);
    EXPECT_EQ(floats, before);
    EXPECT_EQ(Errors(log), "Clearing float images not supported in player");
}

TEST(ImageBlitter, FlipSwapsOuterRowsAndKeepsTheMiddle)
{
    Bytes rows = {1, 2, 3, 4, 5, 6};
    FlipImageVertically(ImageReference(2, 3, 2, kTexFormatAlpha8, rows.data()));
    EXPECT_EQ(rows, (Bytes{5, 6, 3, 4, 1, 2}));
    Bytes one = {7, 8};
    FlipImageVertically(ImageReference(2, 1, 2, kTexFormatAlpha8, one.data()));
    EXPECT_EQ(one, (Bytes{7, 8}));
}

// Every pair of integer formats converts, directly or through ARGB32; full-range channels survive
// the round trip through any format at least as wide as they are.
TEST(ImageBlitter, EveryIntegerPairConverts)
{
    const int32_t formats[] = {1, 2, 3, 4, 5, 7, 8, 13, 14, 1000};
    for (int32_t from : formats)
        for (int32_t to : formats)
            if (from != to)  // equal formats copy rows, no conversion
        {
            RowConversion conversion;
            EXPECT_TRUE(MakeRowConversion(from, to, conversion)) << from << " to " << to;
        }
    // An ARGB32 pixel through each 8-bit format and back is unchanged (RGB24 and BGR24 lose alpha).
    const Bytes argb = {77, 11, 222, 133};
    const struct
    {
        int32_t format;
        bool alpha;
    } middles[] = {{3, false}, {4, true}, {8, false}, {14, true}, {1000, true}};
    for (const auto& m : middles)
    {
        const int32_t middle = m.format;
        Bytes source = argb, between(4), back(4);
        BlitImagePixels(ImageReference(1, 1, 4, 5, source.data()), ImageReference(1, 1, 4, middle, between.data()), 0);
        BlitImagePixels(ImageReference(1, 1, 4, middle, between.data()), ImageReference(1, 1, 4, 5, back.data()), 0);
        const Bytes expected = m.alpha ? argb : Bytes{255, 11, 222, 133};
        EXPECT_EQ(back, expected) << "through " << middle;
    }
    RowConversion none;
    EXPECT_FALSE(MakeRowConversion(kTexFormatR16, kTexFormatARGB32, none));
}

// Wider channels repeat their bits from the top: 4 bits x * 17, 5 bits (x << 3) | (x >> 2),
// 6 bits (x << 2) | (x >> 4); 4 to 5 and 6 bits in the direct 16-bit pairs.
TEST(ImageBlitter, WideningReplicatesBits)
{
    Bytes out(4);
    Bytes p565 = Halves({uint16_t(1 << 11 | 33 << 5 | 15)});
    BlitImagePixels(ImageReference(1, 1, 2, kTexFormatRGB565, p565.data()), ImageReference(1, 1, 4, kTexFormatARGB32, out.data()), 0);
    EXPECT_EQ(out, (Bytes{255, 8, (33 << 2) | (33 >> 4), (15 << 3) | (15 >> 2)}));
    Bytes p4444 = Halves({0x3A5F});  // ARGB4444: a 3, r 10, g 5, b 15
    BlitImagePixels(ImageReference(1, 1, 2, kTexFormatARGB4444, p4444.data()), ImageReference(1, 1, 4, kTexFormatARGB32, out.data()), 0);
    EXPECT_EQ(out, (Bytes{51, 170, 85, 255}));
    Bytes to565(2);
    BlitImagePixels(ImageReference(1, 1, 2, kTexFormatARGB4444, p4444.data()), ImageReference(1, 1, 2, kTexFormatRGB565, to565.data()), 0);
    EXPECT_EQ(to565, Halves({uint16_t(((10 << 1) | (10 >> 3)) << 11 | ((5 << 2) | (5 >> 2)) << 5 | ((15 << 1) | (15 >> 3)))}));
}

// The bilinear scalers of the packed 16-bit families weight each channel with W = 32 or 16 from
// the top bits of the fractions, as the per-channel formula says.
TEST(ImageBlitter, PackedBilinearScalersFollowTheChannelFormula)
{
    auto lerp = [](uint32_t a, uint32_t b, uint32_t f, uint32_t w) { return (a * (w - f) + b * f) / w; };
    // Two columns, two rows of RGB565 scaled 2 x 2 to 3 x 3: the middle pixel sits at fraction 0.5.
    const uint16_t p[4] = {uint16_t(31 << 11 | 0 << 5 | 3), uint16_t(2 << 11 | 63 << 5 | 30), uint16_t(7 << 11 | 10 << 5 | 0),
                           uint16_t(0 << 11 | 1 << 5 | 17)};
    Bytes source = Halves({p[0], p[1], p[2], p[3]}), out(18);
    BlitImagePixels(ImageReference(2, 2, 4, kTexFormatRGB565, source.data()), ImageReference(3, 3, 6, kTexFormatRGB565, out.data()), 2);
    uint16_t middle;
    std::memcpy(&middle, out.data() + 8, 2);
    auto channel = [&](int shift, uint32_t mask)
    {
        const uint32_t top = lerp((p[0] >> shift) & mask, (p[1] >> shift) & mask, 16, 32);
        const uint32_t bottom = lerp((p[2] >> shift) & mask, (p[3] >> shift) & mask, 16, 32);
        return lerp(top, bottom, 16, 32);
    };
    EXPECT_EQ(middle, uint16_t(channel(11, 31) << 11 | channel(5, 63) << 5 | channel(0, 31)));
    // Corners are copied exactly.
    uint16_t corner;
    std::memcpy(&corner, out.data() + 16, 2);
    EXPECT_EQ(corner, p[3]);
}

// Integer scaling through a working format: RGB565 grown into RGBA32 works in RGBA32 (first of
// the preferred list), so the source rows are converted before weighting.
TEST(ImageBlitter, ScalingConvertsThroughTheWorkingFormat)
{
    Bytes source = Halves({0xF800, 0x001F}), out(12);
    BlitImagePixels(ImageReference(2, 1, 4, kTexFormatRGB565, source.data()), ImageReference(3, 1, 12, kTexFormatRGBA32, out.data()), 2);
    EXPECT_EQ(out, (Bytes{255, 0, 0, 255, 127, 0, 127, 255, 0, 0, 255, 255}));
    // RGBAFloat shrunk into ARGB32: scaled bilinearly in float, then converted.
    Bytes floats = Floats({0, 0, 0, 1, 1, 1, 1, 1}), bytes(4);
    BlitImagePixels(ImageReference(2, 1, 32, kTexFormatRGBAFloat, floats.data()), ImageReference(1, 1, 4, kTexFormatARGB32, bytes.data()), 2);
    EXPECT_EQ(bytes, (Bytes{255, 128, 128, 128}));
}

TEST(ImageBlitter, FloatToHalfAcrossTheRanges)
{
    auto bits = [](float f)
    {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    };
    const struct
    {
        float value;
        uint16_t half;
    } cases[] = {
        {65520.0f, 0x7C00},  {65519.0f, 0x7BFF},   {1.0f, 0x3C00},         {-0.0f, 0x0000},      {-2.0f, 0xC000},
        {1.0f + 1.0f / 2048, 0x3C01},  // a tie rounds away from zero
        {std::ldexp(1.0f, -24), 0x0001}, {std::ldexp(1.0f, -14), 0x0400}, {std::ldexp(1.0f, -26), 0x0000},
        {INFINITY, 0x7C00},  {-INFINITY, 0xFC00},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FloatToHalfRounded(c.value), c.half) << c.value;
    }
    EXPECT_EQ(FloatToHalfExact(0x7FC00000u), 0x7E00);  // NaN keeps the top of its payload
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    EXPECT_EQ(bits(HalfToFloat(0x8000)), 0x80000000u);
}

// The blitter's own channel layouts agree with the format table's.
TEST(ImageBlitter, ChannelLayoutsMatchTheFormatTable)
{
    for (int32_t format : {1, 2, 3, 4, 5, 7, 8, 13, 14, 1000})
    {
        const TextureFormatLayout& layout = GetTextureFormatLayout(format);
        // Clearing every channel to its full value sets exactly the table's masks.
        uint32_t pixel = 0;
        ClearImage(ImageReference(1, 1, 4, format, &pixel), ColorRGBA32(255, 255, 255, 255), 3);
        uint32_t masks = 0;
        for (int c = 0; c < 4; ++c)
            masks |= layout.channels[c][2];
        EXPECT_EQ(pixel, masks) << format;
    }
}
}
