// The format table: level sizes (bit-sized ETC levels, whole-block DXT and ASTC levels), mip
// chains and counts, the classification tests, the layouts the pixel converters read, the
// software-decompression rule with its warnings and the decode values of encoded textures.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Foundation/Logging/LogCapture.h"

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
        {3, 2, kTexFormatPacked16, 12},      {2, 2, 28, 0},                     {2, 2, 22, 0},
        {2, 2, 24, 0},                       {13, 13, 48, 256},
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

// Compressed means 10-12, 28-36 and 41-47; ASTC is its own test. Software decompression is for
// those and ASTC when the record lacks them, and its warning names the family.
TEST(TextureFormats, CompressedFormatsAndTheirSoftwareDecompression)
{
    for (int32_t f = -1; f <= 62; ++f)
    {
        const bool compressed = (f >= 10 && f <= 12) || (f >= 28 && f <= 36) || (f >= 41 && f <= 47);
        EXPECT_EQ(IsCompressedTextureFormat(f), compressed) << f;
    }
    EXPECT_FALSE(IsCompressedTextureFormat(1000));
    GraphicsCaps caps;
    InitDefaultGraphicsCaps(caps);
    caps.supportsTextureFormat[kTexFormatETC_RGB4] = true;
    const struct
    {
        int32_t format;
        bool needs;
        const char* warning;
    } cases[] = {
        {kTexFormatDXT1, true, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {kTexFormatPVRTC_RGBA4, true, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC_RGB4, false, "WARNING: ETC texture format is not supported, decompressing texture\n"},
        {kTexFormatATC_RGBA8, true, "WARNING: ATC texture format is not supported, decompressing texture\n"},
        {kTexFormatEAC_RG, true, "WARNING: EAC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC2_RGBA8, true, "WARNING: ETC2 texture format is not supported, decompressing texture\n"},
        {kTexFormatASTC_RGBA_12x12, true, "WARNING: ASTC texture format is not supported, decompressing texture\n"},
        {kTexFormatDXT5Crunched, true, "WARNING: Crunch texture format is not supported, decompressing texture\n"},
        {37, false, "WARNING: Compressed texture format (37) is not supported, decompressing texture\n"},
        {kTexFormatRGBA32, false, "WARNING: Compressed texture format (4) is not supported, decompressing texture\n"},
        {22, false, "WARNING: Compressed texture format (22) is not supported, decompressing texture\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(NeedsSoftwareDecompression(c.format, caps), c.needs) << c.format;
        LogCapture log;
        PrintSoftwareDecompressionWarning(c.format);
        EXPECT_EQ(log.Text(), c.warning) << c.format;
    }
}

// The decode values at intensity 0.5 follow the formulas: the intensity scales the encoded value
// first, then linear space converts it (toLinear(0.5) = 0.21404114, toLinear(1) = 1).
TEST(TextureFormats, DecodeValuesScaleTheIntensityBeforeTheColorSpace)
{
    const float half = 0.21404114f;  // toLinear(0.5)
    const struct
    {
        int32_t mode;
        bool linear;
        Vector4f values;
    } cases[] = {
        {0, false, {0.5f, 0.01f, 0, 0}},          {0, true, {half, 0.01f, 0, 0}},
        {1, false, {1.0f, 0.01f, 0, 0}},          {1, true, {1.0f, 0.01f, 0, 0}},
        {7, false, {1.0f, 0.01f, 0, 0}},          {7, true, {1.0f, 0.01f, 0, 0}},
        {2, false, {2.5f, 1, 0, 0}},              {2, true, {34.493244f * half, 2.2f, 0, 0}},
        {5, false, {2.5f, 1, 0, 0}},              {5, true, {34.493244f * half, 2.2f, 0, 0}},
        {4, false, {2, 0.01f, -1, 0}},            {4, true, {2, 0.01f, -1, 0}},
        {3, false, {1, 0.01f, 0, 0}},             {6, true, {1, 0.01f, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const Vector4f v = GetTextureDecodeValues(c.mode, c.linear, 0.5f);
        EXPECT_FLOAT_EQ(v.x, c.values.x) << "mode " << c.mode << (c.linear ? " linear" : " gamma");
        EXPECT_EQ(v.y, c.values.y) << "mode " << c.mode;
        EXPECT_EQ(v.z, c.values.z) << "mode " << c.mode;
        EXPECT_EQ(v.w, c.values.w) << "mode " << c.mode;
    }
    // Intensity 1 is the default: 2^2.2 for modes 1 and 7 in linear space, 34.493244 for 2 and 5.
    EXPECT_FLOAT_EQ(GetDefaultTextureDecodeValues(1, true).x, 4.5947938f);
    EXPECT_FLOAT_EQ(GetDefaultTextureDecodeValues(5, true).x, 34.493244f);
    EXPECT_EQ(GetDefaultTextureDecodeValues(0, true), GetTextureDecodeValues(0, true, 1.0f));
    // Above 1 the conversion is the 2.2 power: intensity 2 in mode 1 is toLinear(4).
    EXPECT_FLOAT_EQ(GetTextureDecodeValues(1, true, 2.0f).x, std::pow(4.0f, 2.2f));
}
}
