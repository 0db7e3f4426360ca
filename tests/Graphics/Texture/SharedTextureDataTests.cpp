// The shared pixel block's size, fill and image views, and the upload descriptor's views.
#include <gtest/gtest.h>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/AsyncUploadImageDesc.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
    SharedTextureData* Make(int32_t width, int32_t height, uint32_t format, int32_t imageSize, int32_t images, int32_t mips, bool initialize,
                            bool allocate)
    {
        return VEXEL_NEW(SharedTextureData, kMemTexture, kMemTexture, width, height, format, imageSize, images, mips, initialize, allocate);
    }
}

TEST(SharedTextureData, BlockOfTwoImagesWithThreeMipsAndItsViews)
{
    // 4x4 RGBA32: 64 + 16 + 4 bytes per image, two images and one spare pixel.
    SharedTextureData* data = Make(4, 4, kTexFormatRGBA32, 84, 2, 3, true, true);
    ASSERT_EQ(172u, data->GetData().size());
    EXPECT_EQ(172u, data->GetData().capacity());
    for (uint8_t byte : data->GetData())
        ASSERT_EQ(0xCD, byte);

    const struct { int32_t image, mip; size_t offset; int32_t width, height, rowBytes; } cases[] = {
        {0, 0, 0, 4, 4, 16}, {0, 1, 64, 2, 2, 8}, {1, 0, 84, 4, 4, 16}, {1, 2, 164, 1, 1, 4},
    };
    for (const auto& c : cases)
    {
        ImageReference view;
        ASSERT_TRUE(data->GetImageReference(view, c.image, c.mip));
        EXPECT_EQ(data->GetData().data() + c.offset, view.GetImageData()) << c.image << "/" << c.mip;
        EXPECT_EQ(c.width, view.GetWidth());
        EXPECT_EQ(c.height, view.GetHeight());
        EXPECT_EQ(c.rowBytes, view.GetRowBytes());
        EXPECT_EQ(int32_t(kTexFormatRGBA32), view.GetFormat());
    }
    data->Release();
}

TEST(SharedTextureData, ACompressedOrEmptyBlockRefusesItsViews)
{
    const struct { uint32_t format; bool allocate; size_t size; } cases[] = {
        {kTexFormatDXT1, true, 16}, {kTexFormatASTC_RGB_4x4, true, 16}, {kTexFormatRGBA32, false, 0},
    };
    for (const auto& c : cases)
    {
        SharedTextureData* data = Make(4, 4, c.format, 8, 2, 1, false, c.allocate);
        EXPECT_EQ(c.size, data->GetData().size()) << c.format;
        ImageReference untouched(7, 7, 28, 4, nullptr);
        EXPECT_FALSE(data->GetImageReference(untouched, 0, 0)) << c.format;
        EXPECT_EQ(7, untouched.GetWidth());
        const ImageReference empty = data->GetImageReferenceOrEmpty(1, 0);
        EXPECT_EQ(0, empty.GetWidth());
        EXPECT_EQ(nullptr, empty.GetImageData());
        data->Release();
    }
}

TEST(SharedTextureData, ABlockTooLargeForItsSizeIsNotAllocated)
{
    SharedTextureData* data = Make(16384, 16384, kTexFormatRGBA32, 0x40000000, 6, 1, true, true);
    EXPECT_EQ(0u, data->GetData().size());
    ImageReference view;
    EXPECT_FALSE(data->GetImageReference(view, 5, 0));
    data->Release();
}

TEST(SharedTextureData, UploadDescriptorViewsAlsoForCompressedFormats)
{
    uint8_t block[64] = {};
    // 8x8 DXT1: 32 + 8 + 8 + 8 bytes per image.
    const AsyncUploadImageDesc desc{block, 56, 8, 8, 0, kTexFormatDXT1};
    const ImageReference level = desc.GetImageReference(0, 1);
    EXPECT_EQ(block + 32, level.GetImageData());
    EXPECT_EQ(4, level.GetWidth());
    EXPECT_EQ(4, level.GetHeight());
    // A 1x1 level stays 1x1 further down.
    const AsyncUploadImageDesc tiny{block, 4, 1, 1, 0, kTexFormatRGBA32};
    const ImageReference deep = tiny.GetImageReference(0, 3);
    EXPECT_EQ(1, deep.GetWidth());
    EXPECT_EQ(1, deep.GetHeight());
    EXPECT_EQ(4, deep.GetRowBytes());
}
