// The format table: level sizes (bit-sized ETC levels, whole-block DXT and ASTC levels), mip
// chains and counts, the classification tests and the layouts the pixel converters read.
#include <gtest/gtest.h>
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
TEST(TextureFormats, LevelSizes)
{
    struct Case
    {
        int32_t width, height, format;
        int64_t bytes;
    };
    const Case cases[] = {
        {1, 1, kTexFormatDXT1, 8},           {1, 1, kTexFormatPVRTC_RGB2, 32},  {1, 1, kTexFormatPVRTC_RGB4, 32},
        {1, 1, kTexFormatETC_RGB4, 8},       {1, 1, kTexFormatETC2_RGBA8, 16},  {5, 5, kTexFormatDXT5, 64},
        {6, 4, kTexFormatETC_RGB4, 12},      {13, 13, kTexFormatASTC_RGBA_12x12, 64},
        {4, 4, kTexFormatR16, 32},           {0, 4, kTexFormatRGBA32, 0},       {4, -1, kTexFormatDXT1, 0},
        {3, 2, kTexFormatPacked16, 12},      {2, 2, 28, 0},                     {2, 2, 22, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes) << c.width << "x" << c.height << " format " << c.format;
    // What the driver reads of the bit-sized level is whole blocks; the difference stays behind a
    // chain as zero slack.
    EXPECT_EQ(CalculateImageBlockBytes(6, 4, kTexFormatETC_RGB4), 16);
    EXPECT_EQ(CalculateMipChainReadSlack(6, 4, kTexFormatETC_RGB4, 1), 4);
    EXPECT_EQ(CalculateMipChainReadSlack(8, 8, kTexFormatETC_RGB4, 4), 0);
}

TEST(TextureFormats, MipChainsAndCounts)
{
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatRGBA32, 3), 84u);
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatRGBA32, 0), 0u);
    EXPECT_EQ(CalculateMipMapSize(4, 4, kTexFormatRGBA32), 84u);
    const struct
    {
        int32_t w, h, d, count;
    } counts[] = {{1, 1, 1, 1}, {256, 1, 1, 9}, {257, 1, 1, 9}, {1, 1, 4096, 13}, {100, 60, 1, 7}};
    for (const auto& c : counts)
        EXPECT_EQ(CalculateMipMapCount3D(c.w, c.h, c.d), c.count) << c.w << "x" << c.h << "x" << c.d;
}

TEST(TextureFormats, Classification)
{
    EXPECT_FALSE(IsValidTextureFormat(23));
    EXPECT_FALSE(IsValidTextureFormat(1000));
    EXPECT_FALSE(IsValidTextureFormat(28));
    EXPECT_TRUE(IsValidTextureFormat(60));
    EXPECT_TRUE(IsImageFormat(23));
    EXPECT_TRUE(IsImageFormat(1000));
    EXPECT_FALSE(IsImageFormat(kTexFormatR16));
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatETC2_RGBA8), 4);
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatPVRTC_RGB4), 1);
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatASTC_RGB_4x4), 1);
    EXPECT_EQ(GetTextureFormatMinimumLevelSize(kTexFormatPVRTC_RGBA2), 16);
    EXPECT_TRUE(HasAlphaTextureFormat(kTexFormatASTC_RGBA_4x4));
    EXPECT_FALSE(HasAlphaTextureFormat(kTexFormatASTC_RGB_4x4));
    EXPECT_EQ(GetTextureFormatExtraSize(kTexFormatRGB24), 3);
    EXPECT_EQ(GetTextureFormatExtraSize(kTexFormatDXT1), 0);
    EXPECT_TRUE(IsHalfOrDepthRenderTextureFormat(15));
    EXPECT_TRUE(IsFloatRenderTextureFormat(14));
    EXPECT_FALSE(IsDepthRenderTextureFormat(2));
}

TEST(TextureFormats, Layouts)
{
    const TextureFormatLayout& rgb565 = GetTextureFormatLayout(kTexFormatRGB565);
    EXPECT_EQ(rgb565.kind, 1u);
    EXPECT_EQ(rgb565.bytesPerPixel, 2u);
    EXPECT_EQ(rgb565.channels[1][0], 5u);
    EXPECT_EQ(rgb565.channels[1][2], 0xF800u);
    const TextureFormatLayout& argbFloat = GetTextureFormatLayout(kTexFormatARGBFloat);
    EXPECT_EQ(argbFloat.kind, 0x100u);
    EXPECT_EQ(argbFloat.channels[0][1], 0u);  // alpha is element 0
    EXPECT_EQ(argbFloat.channels[3][2], 8u);  // blue is element 3
    // A format without a layout of its own reads as RGBA32.
    EXPECT_EQ(&GetTextureFormatLayout(kTexFormatR16), &GetTextureFormatLayout(kTexFormatRGBA32));
}
}
