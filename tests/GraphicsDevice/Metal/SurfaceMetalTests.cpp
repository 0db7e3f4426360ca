// Metal render surfaces (colour with resolve, depth with stencil, the shell's records), read-back
// of pixels and images, the grab, the final blit and the frame's phases.
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
    class MetalSurfaces : public MetalDeviceTest
    {
    protected:
        // A render surface made through the device, as a render texture is.
        RenderSurfaceMetal* Make(bool color, int32_t width, int32_t height, int32_t samples, int32_t format, uint32_t flags = 0)
        {
            const TextureHandle handle = device->CreateTextureHandle();
            RenderSurface* s = color ? device->CreateRenderColorSurface(handle, width, height, samples, 1, 2, format, flags)
                                     : device->CreateRenderDepthSurface(handle, width, height, samples, 2, format, flags);
            m_Made.push_back(s);
            return static_cast<RenderSurfaceMetal*>(s);
        }
        void TearDown() override
        {
            for (RenderSurface*& s : m_Made)
                device->DestroyRenderSurface(s);
            MetalDeviceTest::TearDown();
        }
        // Writes distinct rows into a BGRA texture: row y is (y, 2y, 3y, 255).
        static void FillRows(MetalTexture* texture)
        {
            const uint64_t w = texture->width(), h = texture->height();
            std::vector<uint8_t> rows(size_t(w * h * 4));
            for (uint64_t y = 0; y < h; ++y)
                for (uint64_t x = 0; x < w; ++x)
                {
                    uint8_t* p = &rows[size_t((y * w + x) * 4)];
                    p[0] = uint8_t(y), p[1] = uint8_t(2 * y), p[2] = uint8_t(3 * y), p[3] = 255;
                }
            ASSERT_TRUE(texture->replaceRegion({{0, 0, 0}, {w, h, 1}}, 0, 0, rows.data(), w * 4, 0));
        }
        std::vector<RenderSurface*> m_Made;
    };
}

TEST_F(MetalSurfaces, AMultisampledColourSurfaceResolvesIntoATextureItsDestinationThenNames)
{
    RenderSurfaceMetal* msaa = Make(true, 16, 8, 4, 0);
    ASSERT_NE(msaa->metalTexture, nullptr);
    EXPECT_EQ(msaa->metalTexture->textureType(), kMetalTextureType2DMultisample);
    EXPECT_EQ(msaa->metalTexture->sampleCount(), 4u);
    ASSERT_NE(msaa->resolveTexture, nullptr);
    EXPECT_EQ(msaa->resolveTexture->textureType(), kMetalTextureType2D);
    EXPECT_EQ(device->GetTextureMetal(msaa->texture), msaa->metalTexture);
    RenderSurfaceMetal* destination = Make(true, 16, 8, 1, 0);
    device->ResolveColorSurface(msaa, destination);
    EXPECT_EQ(destination->metalTexture, msaa->resolveTexture);
    EXPECT_EQ(device->GetTextureMetal(destination->texture), msaa->resolveTexture);
    // sRGB and mip-mapped surfaces get those formats and chains; an invalid format fails.
    RenderSurfaceMetal* srgb = Make(true, 16, 8, 1, 0, 0x04 | 0x02);
    EXPECT_EQ(srgb->metalTexture->pixelFormat(), kMetalPixelFormatBGRA8Unorm_sRGB);
    EXPECT_EQ(srgb->metalTexture->mipmapLevelCount(), 5u);
    RenderSurfaceMetal* invalid = Make(true, 16, 8, 1, 1);
    MetalStandInClearValidationLog();
    EXPECT_NE(invalid->flags & kRenderSurfaceCreationFailed, 0u);
    EXPECT_EQ(invalid->metalTexture, nullptr);
}

TEST_F(MetalSurfaces, DepthFormatTwoAddsAStencilTextureFormatOneDoesNot)
{
    RenderSurfaceMetal* withStencil = Make(false, 8, 8, 1, 2);
    ASSERT_NE(withStencil->metalTexture, nullptr);
    EXPECT_EQ(withStencil->metalTexture->pixelFormat(), kMetalPixelFormatDepth32Float);
    ASSERT_NE(withStencil->stencilTexture, nullptr);
    EXPECT_EQ(withStencil->stencilTexture->pixelFormat(), kMetalPixelFormatStencil8);
    RenderSurfaceMetal* depthOnly = Make(false, 8, 8, 1, 1);
    EXPECT_EQ(depthOnly->metalTexture->pixelFormat(), kMetalPixelFormatDepth32Float);
    EXPECT_EQ(depthOnly->stencilTexture, nullptr);
    RenderSurfaceMetal* none = Make(false, 8, 8, 1, 0);
    EXPECT_EQ(none->metalTexture, nullptr);
    EXPECT_EQ(none->flags & kRenderSurfaceCreationFailed, 0u);
    // Names label the textures of surfaces with storage.
    device->SetRenderSurfaceName(withStencil, "Shadow");
    EXPECT_EQ(withStencil->stencilTexture->label(), "Shadow");
}

TEST_F(MetalSurfaces, ShellSurfacesHaveNoStorageUntilTheirTexturesAreAttached)
{
    const ShellSurfaceSizeMetal size = {32, 16, 1, 8, 1};
    RenderSurfaceMetal* placeholder = device->CreateShellSurfaceMetal(true, size);
    EXPECT_EQ(placeholder->flags, 0x40u);
    EXPECT_EQ(placeholder->samples, 1);
    EXPECT_EQ(placeholder->backBuffer, 1);
    EXPECT_EQ(placeholder->width, 32);
    MetalTexture* texture = Texture(kMetalPixelFormatBGRA8Unorm, 32, 16);
    const TextureHandle handle = device->AttachShellTextureMetal(placeholder, texture);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(device->GetTextureMetal(handle), texture);
    RenderSurfaceMetal* filled = device->FillShellSurfaceMetal(placeholder, true, 2, handle, 0, size);
    EXPECT_EQ(filled, placeholder);
    EXPECT_EQ(filled->flags, 0u);
    EXPECT_EQ(filled->texture, handle);
    EXPECT_EQ(filled->samples, 4) << "clamped to 1..4";
    device->UnregisterMetalTexture(handle);
    texture->release();
    device->DeallocRenderSurface(placeholder);
}

TEST_F(MetalSurfaces, ReadPixelsTakesTheBottomLeftOriginAndCarriesOnInANewCommandBuffer)
{
    Frame();
    FillRows(color->metalTexture);
    device->Clear(kGfxClearDepth, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    MetalCommandBuffer* before = GetMetalFrameCommandBuffer();
    before->retain();
    uint8_t pixel[4] = {};
    ASSERT_TRUE(device->ReadPixels(0, 0, 1, 1, pixel));
    EXPECT_EQ(before->status(), kMetalCommandBufferStatusCompleted);
    // Metal's row H - 1, as RGBA.
    const uint8_t y = uint8_t(kHeight - 1);
    const uint8_t expected[4] = {uint8_t(3 * y), uint8_t(2 * y), y, 255};
    EXPECT_EQ(std::memcmp(pixel, expected, 4), 0);
    EXPECT_NE(GetMetalFrameCommandBuffer(), nullptr);
    EXPECT_NE(GetMetalFrameCommandBuffer(), before);
    before->release();
    // The next draw loads what was drawn before the read.
    MetalStandInClearRecording();
    Draw();
    EXPECT_EQ(Passes().back().colors[0].loadAction, kMetalLoadActionLoad);
    EXPECT_EQ(Passes().back().depth.loadAction, kMetalLoadActionLoad);
    // An image read lands at its destination offset, rows bottom first.
    Image image(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(&image, 0, 0, 2, 2, 1, 2));
    EXPECT_EQ(image.GetRowPtr(2)[4 + 2], uint8_t(kHeight - 1));
    EXPECT_EQ(image.GetRowPtr(3)[4 + 2], uint8_t(kHeight - 2));
    EXPECT_EQ(image.GetRowPtr(0)[4 + 3], 0) << "untouched";
    EXPECT_FALSE(device->ReadPixels(kWidth, 0, 1, 1, pixel));
    FinishFrame();
}

TEST_F(MetalSurfaces, AGrabWithoutAnOpenPassCopiesTheTargetAsItStands)
{
    RenderSurfaceMetal* grab = Make(true, kWidth, kHeight, 1, 0);
    Frame();
    FillRows(color->metalTexture);
    ASSERT_FALSE(GetMetalContext().passOpen);
    device->GrabIntoRenderTexture(grab, nullptr, 0, 0, kWidth, kHeight);
    FinishFrame();
    std::vector<uint8_t> row(kWidth * 4);
    ASSERT_TRUE(grab->metalTexture->getBytes(row.data(), row.size(), 0, {{0, 5, 0}, {uint64_t(kWidth), 1, 1}}, 0, 0));
    EXPECT_EQ(row[0], 5);
    EXPECT_EQ(row[2], 15);
}

TEST_F(MetalSurfaces, AGrabBetweenFormatsStoresFourHalvesPerPixel)
{
    RenderSurfaceMetal* hdr = Make(true, 4, 4, 1, 2);
    ASSERT_EQ(hdr->metalTexture->pixelFormat(), kMetalPixelFormatRGBA16Float);
    Frame();
    device->Clear(kGfxClearColor, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    device->GrabIntoRenderTexture(hdr, nullptr, 0, 0, 4, 4);
    uint16_t halves[4] = {};
    ASSERT_TRUE(hdr->metalTexture->getBytes(halves, 8, 0, {{0, 0, 0}, {1, 1, 1}}, 0, 0));
    EXPECT_EQ(halves[0], 0x3C00);  // red 1.0
    EXPECT_EQ(halves[1], 0x0000);
    EXPECT_EQ(halves[3], 0x3C00);
    FinishFrame();
}

TEST_F(MetalSurfaces, TheFinalBlitBuildsOnePipelinePerDrawableFormatAndClosesItsPass)
{
    FinalBlitMetal& blit = device->GetFinalBlitMetal();
    MetalTexture* source = Texture(kMetalPixelFormatBGRA8Unorm, 8, 8);
    const TextureHandle handle = device->CreateTextureHandle();
    device->RegisterMetalTexture(handle, source);
    RenderSurfaceMetal* other = Surface(kMetalPixelFormatRGBA8Unorm, kWidth, kHeight, 1, true);
    RenderSurfaceMetal* targets[3] = {color, color, other};
    for (RenderSurfaceMetal* target : targets)
    {
        // Only the last frame's passes stay recorded: an earlier pipeline goes when the next is built.
        MetalStandInClearRecording();
        Frame();
        device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        device->PresentFrame();
        // As the shell's present does it: the system surfaces, then the blit.
        ASSERT_TRUE(blit.Prepare(*device, target));
        blit.Draw(*device, handle);
        EXPECT_FALSE(GetMetalContext().passOpen);
        EXPECT_EQ(GetMetalContext().renderEncoder, nullptr);
        // A draw after the blit opens a pass of its own instead of reaching a closed encoder.
        Draw();
        FinishFrame();
    }
    EXPECT_EQ(blit.GetPipelinesBuilt(), 2);
    const MetalRecordedDraw* last = nullptr;
    for (const MetalRecordedPass& pass : Passes())
        for (const MetalRecordedDraw& draw : pass.draws)
            if (MetalStandInPipelineSnapshot(draw.pipeline)->vertexFunction == "vprog")
                last = &draw;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->fragmentTextures[0], source);
    EXPECT_TRUE(last->indexed);
    EXPECT_EQ(last->count, 6u);
    EXPECT_EQ(last->cullMode, kMetalCullModeNone);
    const MetalPipelineSnapshot& pipeline = *MetalStandInPipelineSnapshot(last->pipeline);
    EXPECT_EQ(pipeline.colors[0].pixelFormat, kMetalPixelFormatRGBA8Unorm);
    EXPECT_FALSE(pipeline.colors[0].blendingEnabled);
    EXPECT_EQ(pipeline.attributes[0].format, kMetalVertexFormatFloat4);
    EXPECT_EQ(pipeline.layouts[0].stride, 16u);
    // Texture (0, 0) sits at clip space (-1, 1), the target's top-left; (1, 1) at its bottom-right.
    const float* quad = static_cast<const float*>(blit.GetQuadVertices()->contents());
    EXPECT_EQ(std::vector<float>(quad, quad + 4), (std::vector<float>{-1.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(std::vector<float>(quad + 8, quad + 12), (std::vector<float>{1.0f, -1.0f, 1.0f, 1.0f}));
    device->UnregisterMetalTexture(handle);
    source->release();
}

TEST_F(MetalSurfaces, FramesKeepTheirOrderAndABlitOutsideAPresentIsRefused)
{
    MetalTexture* source = Texture(kMetalPixelFormatBGRA8Unorm, 8, 8);
    const TextureHandle handle = device->CreateTextureHandle();
    device->RegisterMetalTexture(handle, source);
    Frame();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(device->GetFinalBlitMetal().Prepare(*device, color));
    device->GetFinalBlitMetal().Draw(*device, handle);
    // A second begin before the end is reported; the frame goes on.
    Frame();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Metal: the final blit needs a frame presenting, but the frame is rendering"), std::string::npos) << log;
    EXPECT_NE(log.find("Metal: beginning a frame needs a frame between frames, but the frame is rendering"), std::string::npos) << log;
    FinishFrame();
    device->UnregisterMetalTexture(handle);
    source->release();
}
