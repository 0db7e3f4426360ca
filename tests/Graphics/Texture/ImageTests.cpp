// Image views and owning images: validity, clipping, the scaled blit through its working
// formats, reshaping, edge padding, mip chains (2D and volume) and the block copy.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
TEST(Images, ViewsKeepDataOnlyWithAPointerASizeAndAFormat)
{
    uint8_t bytes[64] = {};
    EXPECT_FALSE(ImageReference(2, 2, 8, kTexFormatDXT1, nullptr).HasData());
    EXPECT_FALSE(ImageReference(2, 2, 8, 0, bytes).HasData());
    EXPECT_FALSE(ImageReference(2, 2, 8, kTexFormatR16, nullptr).HasData());
    EXPECT_FALSE(ImageReference(2, 2, 8, kTexFormatRGBA32, nullptr).HasData());
    EXPECT_FALSE(ImageReference(0, 2, 8, kTexFormatRGBA32, bytes).HasData());
    EXPECT_TRUE(ImageReference(1, 1, 16, kTexFormatRGBAFloat, bytes).HasData());
}

TEST(Images, ClipImage)
{
    Image image(10, 10, kTexFormatRGBA32);
    struct Case
    {
        int32_t x, y, w, h, width, height, originX, originY;
        bool data;
    };
    const Case cases[] = {
        {8, 8, 5, 5, 2, 2, 8, 8, true},
        {-3, 0, 5, 5, 5, 5, 0, 0, true},
        {12, 0, 5, 5, 0, 5, 10, 0, false},
    };
    for (const Case& c : cases)
    {
        const ImageReference clip = image.ClipImage(c.x, c.y, c.w, c.h);
        EXPECT_EQ(clip.GetWidth(), c.width) << c.x;
        EXPECT_EQ(clip.GetHeight(), c.height) << c.x;
        EXPECT_EQ(clip.HasData(), c.data) << c.x;
        if (c.data)
        {
            EXPECT_EQ(clip.GetImageData(), image.GetImageData() + c.originY * 40 + c.originX * 4);
        }
    }
}

TEST(Images, ScaledBlitsThroughWorkingFormats)
{
    // A flat colour scales to the same colour whatever the working format.
    struct Case
    {
        const char* name;
        int32_t from, to;
    };
    const Case cases[] = {
        {"RGB565 through RGB24", kTexFormatRGB565, kTexFormatRGB565},
        {"RGBA4444 to ARGB4444 through ARGB32", kTexFormatRGBA4444, kTexFormatARGB4444},
        {"Alpha8 alone", kTexFormatAlpha8, kTexFormatAlpha8},
        {"RGBA32 to RGBAFloat", kTexFormatRGBA32, kTexFormatRGBAFloat},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image source(4, 4, c.from), destination(7, 3, c.to);
        ClearImage(source, ColorRGBA32(255, 0, 255, 255));
        ASSERT_TRUE(destination.BlitImage(source, 3));
        Image check(7, 3, kTexFormatRGBA32);
        ASSERT_TRUE(check.BlitImage(destination, 0));
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 7; ++x)
            {
                const uint8_t* p = check.GetRowPtr(y) + x * 4;
                if (c.from != kTexFormatAlpha8)
                {
                    EXPECT_EQ(p[0], 255);
                    EXPECT_EQ(p[1], 0);
                }
                EXPECT_EQ(p[3], 255);
            }
    }
    // No working format: nothing is written.
    Image r16(2, 2, kTexFormatRGBAHalf), half(3, 3, kTexFormatRGBAHalf);
    EXPECT_FALSE(half.BlitImage(r16, 3));
}

TEST(Images, ReformatKeepsOrReplacesTheBuffer)
{
    Image image(8, 8, kTexFormatRGBA32);
    uint8_t* buffer = image.GetImageData();
    image.ReformatImage(4, 4, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetImageData(), buffer);
    EXPECT_EQ(image.GetRowBytes(), 16);
    image.ReformatImage(2, 2, kTexFormatRGBA32, true);
    EXPECT_NE(image.GetImageData(), nullptr);
    image.ReformatImage(4, 4, kTexFormatDXT1, true);
    EXPECT_FALSE(image.HasData());
    Image huge(2147483647, 2147483647, kTexFormatRGBA32);
    EXPECT_FALSE(huge.HasData());
    EXPECT_EQ(huge.GetWidth(), 0);
}

TEST(Images, PadImageEdgesRepeatsTheLastColumnAndRow)
{
    Image image(4, 3, kTexFormatAlpha8);
    ClearImage(image, ColorRGBA32(0, 0, 0, 0));
    const uint8_t content[2][2] = {{1, 2}, {3, 4}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            image.GetRowPtr(y)[x] = content[y][x];
    PadImageEdges(image, 2, 2);
    const uint8_t expected[3][4] = {{1, 2, 2, 2}, {3, 4, 4, 4}, {3, 4, 4, 4}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.GetRowPtr(y)[x], expected[y][x]) << x << "," << y;
}

TEST(Images, VolumeMipLevelsAverageTwoSlices)
{
    // 4 x 4 x 4 RGBA32: slice z holds the value 40 z; levels of 2 x 2 x 2 and 1 x 1 x 1 follow.
    std::vector<uint8_t> data(4 * 4 * 4 * 4 + 2 * 2 * 2 * 4 + 4, 0);
    for (int z = 0; z < 4; ++z)
        for (int i = 0; i < 16 * 4; ++i)
            data[size_t(z * 64 + i)] = uint8_t(40 * z);
    CreateMipMaps(data.data(), 4, 4, 4, kTexFormatRGBA32);
    const uint8_t* level1 = data.data() + 256;
    EXPECT_EQ(level1[0], 20);       // slices 0 and 1
    EXPECT_EQ(level1[16], 100);     // slices 2 and 3
    EXPECT_EQ(data[256 + 32], 60);  // 1 x 1 x 1: slices of 20 and 100
}

TEST(Images, BlockCopyWidensRowsAndZeroPads)
{
    // 8 x 4 DXT1 (two 8-byte blocks) into a 16 x 8 destination of four blocks per row, two rows.
    std::vector<uint8_t> source(16);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i + 1);
    std::vector<uint8_t> destination(64, 0xEE);
    CopyBlockImage(kTexFormatDXT1, source.data(), 8, 4, destination.data(), 16, 8, true);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(destination[i], source[i]);
    for (size_t i = 16; i < 64; ++i)
        EXPECT_EQ(destination[i], 0) << i;
}
}

namespace
{
TEST(Images, FourByteConversionsAndHalvingKeepEveryChannel)
{
    uint8_t rgba[2 * 2 * 4] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 131, 141, 151, 161};
    const ImageReference source(2, 2, 8, kTexFormatRGBA32, rgba);
    struct Case
    {
        int32_t format;
        uint8_t first[4];  // the first pixel in the format's byte order
    };
    const Case cases[] = {
        {kTexFormatARGB32, {40, 10, 20, 30}},
        {kTexFormatBGRA32, {30, 20, 10, 40}},
        {kTexFormatABGR32, {40, 30, 20, 10}},
    };
    for (const Case& c : cases)
    {
        Image converted(2, 2, c.format);
        ASSERT_TRUE(converted.BlitImage(source, 0));
        EXPECT_EQ(std::vector<uint8_t>(converted.GetImageData(), converted.GetImageData() + 4),
                  std::vector<uint8_t>(c.first, c.first + 4))
            << c.format;
        Image back(2, 2, kTexFormatRGBA32);
        ASSERT_TRUE(back.BlitImage(converted, 0));
        EXPECT_EQ(std::memcmp(back.GetImageData(), rgba, sizeof(rgba)), 0) << c.format;
    }
    // The down-sampling copy of a 2 x 2 level: each channel the rounded average of four.
    Image half(1, 1, kTexFormatRGBA32);
    ASSERT_TRUE(half.BlitImage(source, 2));
    const uint8_t expected[4] = {70, 80, 90, 100};  // (10 + 50 + 90 + 131 + 2) / 4 = 70
    EXPECT_EQ(std::vector<uint8_t>(half.GetImageData(), half.GetImageData() + 4), std::vector<uint8_t>(expected, expected + 4));
}
}
