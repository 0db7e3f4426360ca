// CPU texture decoders against blocks whose pixels are worked out by hand, plus sizes and bad input.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
struct Texel
{
    int32_t x, y;
    uint8_t r, g, b, a;
};
struct BlockCase
{
    const char* name;
    int32_t format, width, height;
    std::vector<uint8_t> data;
    std::vector<Texel> expected;
};

// EAC block: base, multiplier, table, then one 3-bit index for all 16 pixels.
std::vector<uint8_t> EAC(uint8_t base, uint8_t multiplier, uint8_t table, uint32_t index)
{
    uint64_t bits = 0;
    for (int32_t p = 0; p < 16; ++p)
        bits |= uint64_t(index) << (45 - 3 * p);
    std::vector<uint8_t> out = {base, uint8_t(multiplier << 4 | table)};
    for (int32_t i = 5; i >= 0; --i)
        out.push_back(uint8_t(bits >> (8 * i)));
    return out;
}
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// PVRTC image of identical blocks: modulation word, colour word.
std::vector<uint8_t> PVRTC(int32_t blocks, uint32_t modulation, uint32_t colour)
{
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < blocks; ++i)
        for (uint32_t word : {modulation, colour})
            for (int32_t b = 0; b < 4; ++b)
                out.push_back(uint8_t(word >> (8 * b)));
    return out;
}

std::vector<BlockCase> Cases()
{
    const std::vector<uint8_t> etc1Individual = {0x80, 0x40, 0x20, 0x00, 0x00, 0x02, 0x00, 0x02};
    return {
        {"DXT1FourColours", kTexFormatDXT1, 4, 4, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0},
         {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 0, 255, 255}, {2, 0, 170, 0, 85, 255}, {3, 0, 85, 0, 170, 255}, {3, 3, 255, 0, 0, 255}}},
        {"DXT1ThreeColoursAndBlack", kTexFormatDXT1, 4, 4, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0},
         {{0, 0, 0, 0, 255, 255}, {1, 0, 255, 0, 0, 255}, {2, 0, 127, 0, 127, 255}, {3, 0, 0, 0, 0, 255}}},
        {"DXT3ExplicitAlpha", kTexFormatDXT3, 4, 4,
         {0xF0, 0, 0, 0, 0, 0, 0, 0x70, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
         {{0, 0, 255, 255, 255, 0}, {1, 0, 255, 255, 255, 255}, {3, 3, 255, 255, 255, 119}}},
        {"DXT5InterpolatedAlpha", kTexFormatDXT5, 4, 4,
         {255, 0, 0x88, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
         {{0, 0, 255, 255, 255, 255}, {1, 0, 255, 255, 255, 0}, {2, 0, 255, 255, 255, 218}, {3, 0, 255, 255, 255, 255}}},
        {"DXT1ClippedToTwoByTwo", kTexFormatDXT1, 2, 2, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0},
         {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 0, 255, 255}, {0, 1, 255, 0, 0, 255}}},
        {"ETC1IndividualSubBlocks", kTexFormatETC_RGB4, 4, 4, etc1Individual,
         {{0, 0, 138, 70, 36, 255}, {0, 1, 128, 60, 26, 255}, {1, 3, 138, 70, 36, 255}, {2, 0, 2, 2, 2, 255}, {3, 3, 2, 2, 2, 255}}},
        {"ETC2RGBSameAsETC1", kTexFormatETC2_RGB, 4, 4, etc1Individual, {{0, 1, 128, 60, 26, 255}, {2, 0, 2, 2, 2, 255}}},
        {"ETC2PunchThroughTransparent", kTexFormatETC2_RGBA1, 4, 4, {0x80, 0x80, 0x80, 0x00, 0x00, 0x01, 0x00, 0x00},
         {{0, 0, 0, 0, 0, 0}, {0, 1, 132, 132, 132, 255}}},
        {"ETC2PunchThroughOpaque", kTexFormatETC2_RGBA1, 4, 4, {0x80, 0x80, 0x80, 0x02, 0x00, 0x01, 0x00, 0x00},
         {{0, 0, 130, 130, 130, 255}, {0, 1, 134, 134, 134, 255}}},
        {"ETC2RGBA8Alpha", kTexFormatETC2_RGBA8, 4, 4, Concat(EAC(200, 2, 0, 0), etc1Individual),
         {{0, 0, 138, 70, 36, 194}, {3, 3, 2, 2, 2, 194}}},
        {"EACR11Unsigned", kTexFormatEAC_R, 4, 4, EAC(128, 1, 0, 4), {{0, 0, 130, 0, 0, 255}, {3, 3, 130, 0, 0, 255}}},
        {"EACRG11SignedZeroAndMax", kTexFormatEAC_RG_SIGNED, 4, 4, Concat(EAC(0, 0, 13, 4), EAC(127, 15, 0, 7)),
         {{1, 2, 128, 255, 0, 255}}},
        {"ATCInterpolated", kTexFormatATC_RGB4, 4, 4, {0x00, 0x7C, 0x1F, 0x00, 0x1C, 0, 0, 0},
         {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 0, 255, 255}, {2, 0, 170, 0, 85, 255}}},
        {"ATCAlphaMethod", kTexFormatATC_RGB4, 4, 4, {0x00, 0xFC, 0x1F, 0x00, 0xE4, 0, 0, 0},
         {{0, 0, 0, 0, 0, 255}, {1, 0, 255, 0, 0, 255}, {2, 0, 255, 0, 0, 255}, {3, 0, 0, 0, 255, 255}}},
        {"PVRTC4ColourA", kTexFormatPVRTC_RGBA4, 8, 8, PVRTC(4, 0x00000000u, 0x801FFC00u),
         {{0, 0, 255, 0, 0, 255}, {7, 7, 255, 0, 0, 255}}},
        {"PVRTC4ColourB", kTexFormatPVRTC_RGB4, 8, 8, PVRTC(4, 0xFFFFFFFFu, 0x801FFC00u), {{3, 5, 0, 0, 255, 255}}},
        {"PVRTC4ThreeEighths", kTexFormatPVRTC_RGB4, 8, 8, PVRTC(4, 0x55555555u, 0x801FFC00u), {{4, 4, 159, 0, 95, 255}}},
        {"PVRTC4PunchThrough", kTexFormatPVRTC_RGBA4, 8, 8, PVRTC(4, 0xAAAAAAAAu, 0x801FFC01u), {{1, 1, 127, 0, 127, 0}}},
        {"PVRTC2OneBitModulation", kTexFormatPVRTC_RGB2, 16, 8, PVRTC(4, 0xFFFFFFFFu, 0xFFFF8000u),
         {{0, 0, 255, 255, 255, 255}, {15, 7, 255, 255, 255, 255}}},
        {"PVRTC2SmallImagePadded", kTexFormatPVRTC_RGB2, 8, 8, PVRTC(4, 0x00000000u, 0xFFFF8000u), {{7, 7, 0, 0, 0, 255}}},
    };
}
}

TEST(TextureDecompression, DecodesHandComputedBlocks)
{
    for (const BlockCase& c : Cases())
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(int64_t(c.data.size()), CalculateImageSize(c.width, c.height, c.format));
        std::vector<uint8_t> out(size_t(c.width * c.height * 4), 0xCD);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, c.width, c.height, c.data.data(), int64_t(c.data.size()),
                                                  c.width, c.height, out.data()));
        for (const Texel& t : c.expected)
        {
            const uint8_t* p = &out[size_t((t.y * c.width + t.x) * 4)];
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{t.r, t.g, t.b, t.a}))
                << "texel " << t.x << "," << t.y;
        }
    }
}

TEST(TextureDecompression, DestinationLargerThanImageIsClearedOutsideIt)
{
    const uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    std::vector<uint8_t> out(4 * 4 * 4, 0xCD);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT1, 2, 2, dxt1, 8, 4, 4, out.data()));
    EXPECT_EQ(out[0], 255);               // (0, 0) red
    EXPECT_EQ(out[(1 * 4 + 1) * 4], 255);  // (1, 1) red
    EXPECT_EQ(out[(0 * 4 + 2) * 4 + 3], 0);  // (2, 0) outside the image: cleared
    EXPECT_EQ(out[(3 * 4 + 3) * 4 + 3], 0);
}

TEST(TextureDecompression, RefusesShortSourcesUnknownFormatsAndNonPowerOfTwoPVRTC)
{
    std::vector<uint8_t> source(256, 0x11), out(64 * 4, 0xCD);
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatDXT5, 8, 4, source.data(), 31, 8, 4, out.data()));
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, 8, 8, source.data(), 31, 8, 8, out.data()));
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatASTC_RGB_4x4, 4, 4, source.data(), 15, 4, 4, out.data()));
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatDXT1Crunched, 4, 4, source.data(), 16, 4, 4, out.data()));
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, 12, 8, source.data(), 256, 12, 8, out.data()));
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatRGBA32, 4, 4, source.data(), 64, 4, 4, out.data()));
    for (uint8_t b : out)
        ASSERT_EQ(b, 0xCD);  // nothing written by a refusal
}

TEST(TextureFormatInfo, ImageSizesOfBlockAndPixelFormats)
{
    struct Size
    {
        int32_t w, h, format;
        int64_t bytes;
    };
    const Size sizes[] = {{8, 8, kTexFormatPVRTC_RGB2, 32},  {1, 1, kTexFormatPVRTC_RGB2, 32}, {4, 4, kTexFormatPVRTC_RGBA4, 32},
                          {16, 16, kTexFormatPVRTC_RGB4, 128}, {2, 2, kTexFormatDXT1, 8},        {5, 5, kTexFormatDXT5, 64},
                          {4, 4, kTexFormatRGBA32, 64},       {3, 2, kTexFormatRGB24, 18},      {6, 6, 50, 16},
                          {7, 7, 50, 64},                     {4, 4, kTexFormatDXT1Crunched, 0}, {0, 4, kTexFormatRGBA32, 0},
                          {2, 2, kTexFormatRGBAFloat, 64},   {4, 4, kTexFormatEAC_RG, 16}};
    for (const Size& s : sizes)
        EXPECT_EQ(CalculateImageSize(s.w, s.h, s.format), s.bytes) << s.format << " " << s.w << "x" << s.h;
    EXPECT_EQ(CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3), 64 + 16 + 4);
    EXPECT_EQ(GetMinimumBlockDimension(kTexFormatPVRTC_RGBA2), 16);
    EXPECT_EQ(GetMinimumBlockDimension(kTexFormatPVRTC_RGB4), 8);
    EXPECT_EQ(GetMinimumBlockDimension(kTexFormatETC2_RGBA8), 4);
    EXPECT_EQ(GetMinimumBlockDimension(kTexFormatASTC_RGB_4x4), 1);
}

TEST(ImageReference, BlitConvertsChannelOrdersAndRefusesCompressed)
{
    uint8_t argb[2 * 4] = {10, 20, 30, 40, 255, 1, 2, 3};
    uint8_t rgba[2 * 4] = {};
    ImageReference dst(2, 1, 8, kTexFormatRGBA32, rgba);
    ASSERT_TRUE(dst.BlitImage(ImageReference(2, 1, 8, kTexFormatARGB32, argb)));
    EXPECT_EQ((std::vector<int>(rgba, rgba + 8)), (std::vector<int>{20, 30, 40, 10, 1, 2, 3, 255}));
    uint8_t bgr[3] = {1, 2, 3}, rgb[3] = {};
    ImageReference rgbImage(1, 1, 3, kTexFormatRGB24, rgb);
    ASSERT_TRUE(rgbImage.BlitImage(ImageReference(1, 1, 3, kTexFormatBGR24, bgr)));
    EXPECT_EQ((std::vector<int>(rgb, rgb + 3)), (std::vector<int>{3, 2, 1}));
    const uint16_t argb4444 = 0xF840;  // a 15, r 8, g 4, b 0
    uint16_t rgba4444 = 0;
    ImageReference to4444(1, 1, 2, kTexFormatRGBA4444, &rgba4444);
    ASSERT_TRUE(to4444.BlitImage(ImageReference(1, 1, 2, kTexFormatARGB4444, const_cast<uint16_t*>(&argb4444))));
    EXPECT_EQ(rgba4444, 0x840F);
    EXPECT_FALSE(dst.BlitImage(ImageReference(4, 4, 8, kTexFormatDXT1, argb)));
    EXPECT_EQ(HalfToFloat(FloatToHalf(0.5f)), 0.5f);
    EXPECT_EQ(FloatToHalf(1.0f), 0x3C00);
}
