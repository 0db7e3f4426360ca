#include <gtest/gtest.h>
#include <memory>
#include "Platform/Metal/MetalStandIn.h"
#include "Platform/QuartzCore/MetalLayer.h"

namespace
{
    class MetalLayerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            MetalStandInClearValidationLog();
            ASSERT_EQ(MetalLiveObjectCount(), 0);
            device = MetalStandInCreateSystemDefaultDevice();
            layer.reset(new CAMetalLayer);
            layer->SetBounds(20.0, 10.0);
            layer->SetContentsScale(2.0);
            layer->setDevice(device);
        }
        void TearDown() override
        {
            layer.reset();
            MetalRelease(device);
            MetalStandInWaitIdle();
            EXPECT_EQ(MetalStandInValidationLog(), std::vector<std::string>());
            EXPECT_EQ(MetalLiveObjectCount(), 0);
        }
        MetalDevice* device = nullptr;
        std::unique_ptr<CAMetalLayer> layer;
    };
}

TEST_F(MetalLayerTest, DrawablesHaveTheLayersSizeFormatAndUsageAndAtMostThreeAreOut)
{
    layer->setPixelFormat(kMetalPixelFormatBGRA8Unorm_sRGB);
    EXPECT_TRUE(layer->framebufferOnly());
    CAMetalDrawable* drawables[4] = {};
    for (CAMetalDrawable*& drawable : drawables)
        drawable = layer->nextDrawable();
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(drawables[i], nullptr) << i;
        MetalTexture* texture = drawables[i]->texture();
        EXPECT_EQ(texture->width(), 40u);
        EXPECT_EQ(texture->height(), 20u);
        EXPECT_EQ(texture->pixelFormat(), kMetalPixelFormatBGRA8Unorm_sRGB);
        EXPECT_EQ(texture->usage(), uint64_t(kMetalTextureUsageRenderTarget));
        EXPECT_EQ(drawables[i]->layer(), layer.get());
    }
    EXPECT_EQ(drawables[3], nullptr) << "every texture is held";
    // A released drawable's texture comes back with the next drawable.
    MetalTexture* first = drawables[0]->texture();
    drawables[0]->release();
    drawables[0] = layer->nextDrawable();
    ASSERT_NE(drawables[0], nullptr);
    EXPECT_EQ(drawables[0]->texture(), first);
    for (int i = 0; i < 3; ++i)
        drawables[i]->release();
    // Not framebuffer-only: the textures can be read back; a new size drops the old ones.
    layer->setFramebufferOnly(false);
    layer->SetBounds(8.0, 8.0);
    CAMetalDrawable* readable = layer->nextDrawable();
    ASSERT_NE(readable, nullptr);
    EXPECT_EQ(readable->texture()->width(), 16u);
    EXPECT_NE(readable->texture()->usage() & kMetalTextureUsageShaderRead, 0u);
    readable->release();
    EXPECT_EQ(layer->GetDrawableCount(), 5u);
}

TEST_F(MetalLayerTest, PresentsAreCountedOnceAndWithheldDrawablesAreNil)
{
    layer->setFramebufferOnly(false);
    layer->SetReadBackOnPresent(true);
    CAMetalDrawable* drawable = layer->nextDrawable();
    ASSERT_NE(drawable, nullptr);
    EXPECT_FALSE(drawable->isPresented());
    drawable->present();
    drawable->present();
    EXPECT_TRUE(drawable->isPresented());
    EXPECT_EQ(layer->GetPresentCount(), 1u);
    EXPECT_EQ(layer->GetPresentedPixels().size(), 40u * 20u * 4u);
    drawable->release();
    layer->SetDrawablesAvailable(false);
    EXPECT_EQ(layer->nextDrawable(), nullptr);
    layer->SetDrawablesAvailable(true);
    layer->SetDrawablesWithoutTexture(true);
    CAMetalDrawable* empty = layer->nextDrawable();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->texture(), nullptr);
    empty->release();
    // Without a device or a size there is no drawable.
    layer->SetDrawablesWithoutTexture(false);
    layer->SetBounds(0.0, 10.0);
    EXPECT_EQ(layer->nextDrawable(), nullptr);
}

TEST_F(MetalLayerTest, ADrawableOutlivingItsLayerKeepsItsTexture)
{
    CAMetalDrawable* drawable = layer->nextDrawable();
    ASSERT_NE(drawable, nullptr);
    layer.reset();
    EXPECT_EQ(drawable->layer(), nullptr);
    EXPECT_NE(drawable->texture(), nullptr);
    drawable->present();
    drawable->release();
}
