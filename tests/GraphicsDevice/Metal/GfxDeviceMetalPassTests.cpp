#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
    class MetalPasses : public MetalDeviceTest {};
}

TEST_F(MetalPasses, WithoutAShellDeviceCreationGivesNoDevice)
{
    // A bundle that lacks the descriptor classes gives no device either.
    MetalShellInterface shell = StandInShell();
    shell.getBundle = []() -> const MetalBundle* { return nullptr; };
    SetMetalShellInterface(shell);
    EXPECT_EQ(CreateGfxDeviceMetal(), nullptr);
    shell = StandInShell();
    shell.getDevice = []() -> MetalDevice* { return nullptr; };
    SetMetalShellInterface(shell);
    EXPECT_EQ(CreateGfxDeviceMetal(), nullptr);
    SetMetalShellInterface(StandInShell());
}

TEST_F(MetalPasses, ClearedBackBufferReadsBackTheClearColour)
{
    Frame();
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f), 0.5f, 0);
    FinishFrame();
    uint8_t pixel[4] = {};
    ASSERT_TRUE(color->metalTexture->getBytes(pixel, 4, 0, {{10, 20, 0}, {1, 1, 1}}, 0, 0));
    const uint8_t bgra[4] = {191, 128, 64, 255};
    EXPECT_EQ(std::memcmp(pixel, bgra, 4), 0);
    float cleared = 0.0f;
    uint8_t depthPixel[8] = {};
    ASSERT_TRUE(depth->metalTexture->getBytes(depthPixel, 8, 0, {{0, 0, 0}, {1, 1, 1}}, 0, 0));
    std::memcpy(&cleared, depthPixel, 4);
    EXPECT_EQ(cleared, 0.5f);
}

TEST_F(MetalPasses, ClearBeforeADrawIsLoadActionsAfterADrawAFullTargetQuad)
{
    Frame();
    device->SetViewport({0, 0, 16, 16});
    device->Clear(kGfxClearColor, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    ASSERT_EQ(Passes().size(), 1u);
    const MetalRecordedAttachment& c = Passes()[0].colors[0];
    EXPECT_EQ(c.loadAction, kMetalLoadActionClear);
    EXPECT_EQ(c.clearColor.red, 1.0);
    EXPECT_TRUE(Passes()[0].draws.empty());
    // The back buffer's first pass clears depth and stencil whatever the caller asked.
    EXPECT_EQ(Passes()[0].depth.loadAction, kMetalLoadActionClear);
    EXPECT_EQ(Passes()[0].stencil.loadAction, kMetalLoadActionClear);

    Draw();
    device->Clear(kGfxClearColor, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    ASSERT_EQ(Passes().size(), 1u);
    const MetalRecordedDraw& quad = LastDraw();
    EXPECT_EQ(quad.primitive, kMetalPrimitiveTypeTriangleStrip);
    EXPECT_EQ(quad.count, 4u);
    EXPECT_EQ(quad.viewport.width, double(kWidth));
    EXPECT_EQ(quad.viewport.height, double(kHeight));
    EXPECT_EQ(quad.scissor.width, uint64_t(kWidth));
    EXPECT_EQ(Passes()[0].draws.size(), 2u);
    // The caller's viewport comes back for the next draw.
    Draw();
    EXPECT_EQ(LastDraw().viewport.width, 16.0);
    FinishFrame();
}

TEST_F(MetalPasses, SameSurfacesWithOtherCodesChangeNothing)
{
    Frame();
    Draw();
    const int32_t changes = device->GetFrameStats().renderTargetChanges;
    RenderTargetSetup again = Targets(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface());
    again.colorLoadAction[0] = 2;
    again.colorStoreAction[0] = 1;
    again.depthLoadAction = 1;
    device->SetRenderTargets(again);
    Draw();
    ASSERT_EQ(Passes().size(), 1u);
    EXPECT_EQ(Passes()[0].CountCalls("endEncoding"), 0);
    EXPECT_EQ(Passes()[0].draws.size(), 2u);
    EXPECT_EQ(device->GetFrameStats().renderTargetChanges, changes);
    FinishFrame();
}

TEST_F(MetalPasses, CubeFacesRenderToClampedSlices)
{
    RenderSurfaceMetal* cube = Surface(kMetalPixelFormatRGBA8Unorm, 16, 16, 1, true, 4);
    const struct { int32_t face; uint64_t slice; } cases[] = {{-1, 0}, {0, 0}, {3, 3}, {5, 5}, {9, 5}};
    Frame();
    for (const auto& c : cases)
    {
        MetalStandInClearRecording();
        device->SetRenderTargets(Targets(cube, nullptr, c.face));
        Draw();
        device->SetRenderTargets(Targets(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()));
        ASSERT_FALSE(Passes().empty());
        EXPECT_EQ(Passes()[0].colors[0].slice, c.slice) << c.face;
    }
    FinishFrame();
}

TEST_F(MetalPasses, MultisampledColourAlwaysResolvesAndItsDepthIsNeverStored)
{
    RenderSurfaceMetal* msaa = Surface(kMetalPixelFormatRGBA8Unorm, 32, 32, 4, true);
    RenderSurfaceMetal* msaaDepth = Surface(kMetalPixelFormatDepth32Float, 32, 32, 4, false);
    Frame();
    RenderTargetSetup setup = Targets(msaa, msaaDepth);
    setup.colorStoreAction[0] = 1;  // contents not needed
    device->SetRenderTargets(setup);
    Draw();
    FinishFrame();
    ASSERT_FALSE(Passes().empty());
    const MetalRecordedPass& pass = Passes()[0];
    EXPECT_EQ(pass.colors[0].storeAction, kMetalStoreActionMultisampleResolve);
    EXPECT_EQ(pass.colors[0].resolveTexture, msaa->resolveTexture);
    EXPECT_EQ(pass.depth.storeAction, kMetalStoreActionDontCare);
    EXPECT_EQ(MetalStandInPipelineSnapshot(LastDraw().pipeline)->sampleCount, 4u);
}

TEST_F(MetalPasses, ViewportIsTurnedToTopLeftOnlyOnTheBackBuffer)
{
    RenderSurfaceMetal* target = Surface(kMetalPixelFormatRGBA8Unorm, 32, 32, 1, true);
    Frame();
    device->SetViewport({0, 0, 20, 16});
    Draw();
    EXPECT_EQ(LastDraw().viewport.originY, double(kHeight - 16));
    EXPECT_EQ(LastDraw().viewport.height, 16.0);
    device->SetRenderTargets(Targets(target, nullptr));
    device->SetViewport({0, 0, 20, 16});
    Draw();
    EXPECT_EQ(LastDraw().viewport.originY, 0.0);
    EXPECT_EQ(device->GetViewport().height, 16);
    FinishFrame();
}

TEST_F(MetalPasses, ScissorIsNeverReportedEnabledAndStaysInsideTheAttachment)
{
    Frame();
    device->SetScissorRect({8, 8, 500, 500});
    EXPECT_FALSE(device->IsScissorEnabled());
    EXPECT_EQ(device->GetScissorRect().width, 500);
    Draw();
    const MetalScissorRect& s = LastDraw().scissor;
    EXPECT_LE(s.x + s.width, uint64_t(kWidth));
    EXPECT_LE(s.y + s.height, uint64_t(kHeight));
    device->DisableScissor();
    Draw();
    EXPECT_EQ(LastDraw().scissor.width, uint64_t(kWidth));
    FinishFrame();
}

TEST_F(MetalPasses, FallbackToTheBackBufferNeitherClearsNorDiscardsIt)
{
    RenderSurfaceMetal* target = Surface(kMetalPixelFormatRGBA8Unorm, 32, 32, 1, true);
    Frame();
    Draw();
    RenderTargetSetup setup = Targets(target, nullptr);
    setup.colorLoadAction[0] = 2;
    setup.colorStoreAction[0] = 1;
    device->SetRenderTargets(setup);
    Draw();
    // Ending the pass (as a present, readback or blit does) falls back to the back buffer.
    device->PresentFrame();
    Draw();
    ASSERT_EQ(Passes().size(), 3u);
    const MetalRecordedPass& again = Passes()[2];
    EXPECT_EQ(again.colors[0].texture, color->metalTexture);
    EXPECT_EQ(again.colors[0].loadAction, kMetalLoadActionLoad);
    EXPECT_EQ(again.colors[0].storeAction, kMetalStoreActionStore);
    EXPECT_EQ(again.depth.loadAction, kMetalLoadActionLoad);
    EXPECT_EQ(again.depth.storeAction, kMetalStoreActionStore);
    FinishFrame();
}

TEST_F(MetalPasses, DepthOnlyTargetsTakeTheirSizeFromTheDepthSurface)
{
    RenderSurfaceMetal* shadow = Surface(kMetalPixelFormatDepth32Float, 128, 96, 1, false);
    Frame();
    device->SetRenderTargets(Targets(nullptr, shadow));
    Draw();
    EXPECT_EQ(LastDraw().viewport.width, 128.0);
    EXPECT_EQ(LastDraw().viewport.height, 96.0);
    EXPECT_EQ(LastDraw().scissor.width, 128u);
    EXPECT_EQ(LastDraw().scissor.height, 96u);
    FinishFrame();
}

TEST_F(MetalPasses, AutomaticMipsAreGeneratedWhenThePassEnds)
{
    RenderSurfaceMetal* target = Surface(kMetalPixelFormatRGBA8Unorm, 32, 32, 1, true);
    target->flags = kRenderSurfaceMipMapped | kRenderSurfaceAutoMips;
    Frame();
    device->SetRenderTargets(Targets(target, nullptr));
    Draw();
    device->SetRenderTargets(Targets(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()));
    ASSERT_GE(Passes().size(), 2u);
    EXPECT_TRUE(Passes()[1].blit);
    EXPECT_EQ(Passes()[1].CountCalls("generateMipmapsForTexture"), 1);
    FinishFrame();
}

TEST_F(MetalPasses, CompletedFrameFollowsTheHandlerThread)
{
    // Three buffers behind: the completed frame trails the counter, moves only forward and
    // catches up once everything completes.
    MetalStandInSettings settings;
    settings.completion = kMetalCompleteFramesBehind;
    settings.framesBehind = 2;
    MetalStandInConfigure(settings);
    MetalContext& context = GetMetalContext();
    uint32_t last = context.completedFrame.load();
    for (int frame = 0; frame < 6; ++frame)
    {
        Frame();
        Draw();
        device->PresentFrame();
        MetalCommandBuffer* buffer = device->EndFrameMetal();
        buffer->commit();
        buffer->release();
        const uint32_t now = context.completedFrame.load(std::memory_order_acquire);
        EXPECT_GE(now, last);
        EXPECT_LE(now, context.frameCounter.load());
        last = now;
    }
    MetalStandInWaitForHandlers();
    EXPECT_EQ(context.completedFrame.load(), context.frameCounter.load() - 2);
    MetalStandInWaitIdle();
    EXPECT_EQ(context.completedFrame.load(), context.frameCounter.load());
}
