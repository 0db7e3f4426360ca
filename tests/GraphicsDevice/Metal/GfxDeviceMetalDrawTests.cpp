#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
    class MetalDraws : public MetalDeviceTest
    {
    protected:
        const MetalPipelineSnapshot& Pipeline() { return *MetalStandInPipelineSnapshot(LastDraw().pipeline); }
        int32_t Calls(const char* selector)
        {
            int32_t count = 0;
            for (const MetalRecordedPass& pass : Passes())
                count += pass.CountCalls(selector);
            return count;
        }
    };
}

TEST_F(MetalDraws, PassThroughBlendingIsOnlyOffWithTheFullWriteMask)
{
    const struct { int32_t mask; uint8_t src; bool blending; } cases[] = {
        {15, 1, false}, {7, 1, true}, {15, 5, true}};
    Frame();
    for (const auto& c : cases)
    {
        GfxBlendStateDesc desc;
        desc.renderTargetWriteMask = c.mask;
        desc.srcBlend = c.src;
        device->SetBlendState(device->CreateBlendState(desc));
        Draw();
        const MetalPipelineSnapshot::Color& color0 = Pipeline().colors[0];
        EXPECT_EQ(color0.blendingEnabled, c.blending) << c.mask << " " << int(c.src);
        if (c.blending)
        {
            EXPECT_EQ(color0.writeMask, uint64_t(c.mask));
            EXPECT_EQ(color0.sourceRGBBlendFactor, c.src == 5 ? 4u : 1u);  // source alpha is Metal's 4
        }
    }
    FinishFrame();
}

TEST_F(MetalDraws, DepthWriteAloneMakesASecondPipeline)
{
    Frame();
    GfxDepthStateDesc writes;
    GfxDepthStateDesc reads;
    reads.depthWrite = 0;
    device->SetDepthState(device->CreateDepthState(writes));
    Draw();
    const size_t first = device->GetPipelineCacheSize();
    device->SetDepthState(device->CreateDepthState(reads));
    Draw();
    EXPECT_EQ(device->GetPipelineCacheSize(), first + 1);
    ASSERT_EQ(Passes().size(), 1u);
    ASSERT_EQ(Passes()[0].draws.size(), 2u);
    EXPECT_NE(Passes()[0].draws[1].pipeline, Passes()[0].draws[0].pipeline);
    FinishFrame();
}

TEST_F(MetalDraws, RepeatedDrawsCreateEachStateOnceAndSendItOnce)
{
    Frame();
    GfxRasterStateDesc raster;
    device->SetRasterState(device->CreateRasterState(raster));
    for (int i = 0; i < 1000; ++i)
    {
        // Equal descriptors give the same state objects, so the keys stay equal.
        device->SetBlendState(device->CreateBlendState(GfxBlendStateDesc()));
        device->SetDepthState(device->CreateDepthState(GfxDepthStateDesc()));
        Draw();
    }
    EXPECT_EQ(device->GetPipelineCacheSize(), 1u);
    EXPECT_EQ(device->GetDepthStencilCacheSize(), 1u);
    EXPECT_EQ(Calls("setRenderPipelineState"), 1);
    EXPECT_EQ(Calls("setDepthStencilState"), 1);
    EXPECT_EQ(Calls("setCullMode"), 1);
    EXPECT_EQ(Calls("setVertexBuffer"), 1);
    EXPECT_EQ(Calls("drawPrimitives"), 1000);
    FinishFrame();
}

TEST_F(MetalDraws, AMissingChannelReadsOnesFromBufferFive)
{
    channels.Bind(3, 13);  // vertex input 1 reads channel 3, which the mesh lacks
    Frame();
    Draw();
    const MetalPipelineSnapshot& p = Pipeline();
    ASSERT_TRUE(p.hasAttribute[1]);
    EXPECT_EQ(p.attributes[1].bufferIndex, 5u);
    EXPECT_EQ(p.attributes[1].format, kMetalVertexFormatFloat4);
    ASSERT_TRUE(p.hasLayout[5]);
    EXPECT_EQ(p.layouts[5].stepFunction, kMetalVertexStepFunctionConstant);
    EXPECT_EQ(p.layouts[5].stride, 16u);
    const MetalBuffer* stream = LastDraw().vertexBuffers[5].buffer;
    ASSERT_NE(stream, nullptr);
    float values[4];
    std::memcpy(values, const_cast<MetalBuffer*>(stream)->contents(), sizeof(values));
    for (float v : values)
        EXPECT_EQ(v, 1.0f);
    // The mesh's own channel still reads stream 0 at buffer index 1.
    EXPECT_EQ(p.attributes[0].bufferIndex, 1u);
    EXPECT_EQ(p.attributes[0].format, MetalVertexFormat(30));  // float3
    FinishFrame();
}

TEST_F(MetalDraws, WithoutDepthNoDepthStencilStateIsSentButTheStencilReferenceIs)
{
    RenderSurfaceMetal* target = Surface(kMetalPixelFormatRGBA8Unorm, 32, 32, 1, true);
    Frame();
    device->SetRenderTargets(Targets(target, nullptr));
    device->SetStencilState(device->CreateStencilState(GfxStencilStateDesc()), 7);
    Draw();
    EXPECT_EQ(Calls("setDepthStencilState"), 0);
    EXPECT_EQ(Calls("setStencilReferenceValue"), 1);
    EXPECT_EQ(LastDraw().stencilReference, 7u);
    // The reference alone reaches the next draw.
    device->SetStencilRefValue(9);
    Draw();
    EXPECT_EQ(Calls("setStencilReferenceValue"), 2);
    EXPECT_EQ(LastDraw().stencilReference, 9u);
    FinishFrame();
}

TEST_F(MetalDraws, AnInvalidationResendsTheStencilReferenceTheCallerGave)
{
    RenderSurfaceMetal* target = Surface(kMetalPixelFormatRGBA8Unorm, 32, 32, 1, true);
    Frame();
    RenderSurfaceMetal* targetDepth = Surface(kMetalPixelFormatDepth32Float, 32, 32, 1, false);
    device->SetStencilState(device->CreateStencilState(GfxStencilStateDesc()), 5);
    Draw();
    device->SetRenderTargets(Targets(target, targetDepth));
    Draw();
    ASSERT_EQ(Passes().size(), 2u);
    EXPECT_EQ(Passes()[1].CountCalls("setStencilReferenceValue"), 1);
    EXPECT_EQ(LastDraw().stencilReference, 5u);
    FinishFrame();
}

TEST_F(MetalDraws, OnlyANewBaseVertexRebindsAtBaseTimesStride)
{
    DrawRange ranges[3];
    for (DrawRange& r : ranges)
        r.vertexCount = 3;
    ranges[2].baseVertex = 10;
    Frame();
    DrawRanges(ranges, 3);
    ASSERT_EQ(Passes().size(), 1u);
    std::vector<uint64_t> offsets;
    for (const MetalRecordedCall& call : Passes()[0].calls)
        if (std::strcmp(call.selector, "setVertexBuffer") == 0 && call.args[2] == 1)
            offsets.push_back(call.args[1]);
    EXPECT_EQ(offsets, std::vector<uint64_t>({0, 10 * 12}));
    EXPECT_EQ(Passes()[0].draws[2].vertexBuffers[1].offset, 120u);
    FinishFrame();
}

TEST_F(MetalDraws, StatisticsOfOneIndexedRange)
{
    IndexBuffer* indices = device->CreateIndexBuffer();
    std::vector<uint16_t> data(300, 0);
    device->UpdateBuffer(indices, 0, 0, data.size() * 2, data.data(), 0);
    const struct { uint32_t topology; int32_t primitives; } cases[] = {
        {kPrimitiveTriangles, 100}, {kPrimitiveTriangleStrip, 298}, {kPrimitiveQuads, 150},
        {kPrimitiveLines, 150}, {kPrimitiveLineStrip, 299}, {kPrimitivePoints, 300}};
    Frame();
    for (const auto& c : cases)
    {
        device->ResetFrameStats();
        DrawRange range;
        range.topology = c.topology;
        range.indexCount = 300;
        range.vertexCount = 64;
        DrawRanges(&range, 1, indices);
        const GfxDeviceStats& stats = device->GetFrameStats();
        EXPECT_EQ(stats.drawBufferCalls, 1);
        EXPECT_EQ(stats.drawRanges, 1);
        EXPECT_EQ(stats.rangePrimitives, c.primitives) << c.topology;
        EXPECT_EQ(stats.rangePrimitives2, c.primitives);
        EXPECT_EQ(stats.rangeVertices, 64);
    }
    EXPECT_TRUE(LastDraw().indexed);
    EXPECT_EQ(LastDraw().count, 300u);
    FinishFrame();
    device->DeleteBuffer(indices);
}

TEST_F(MetalDraws, AProgramMadeAfterAnotherWasFreedGetsItsOwnPipeline)
{
    Frame();
    {
        GpuProgramMetal first(vertexFunction, "First");
        BindPrograms(&first, fragmentProgram.get());
        Draw();
        EXPECT_EQ(Pipeline().vertexFunction, "test_vertex");
        BindPrograms(nullptr, nullptr);
    }
    // Likely at the freed program's address; its own id keeps the old pipeline away.
    GpuProgramMetal second(otherFunction, "Second");
    BindPrograms(&second, fragmentProgram.get());
    Draw();
    EXPECT_EQ(Pipeline().vertexFunction, "other_vertex");
    FinishFrame();
    BindPrograms(vertexProgram.get(), fragmentProgram.get());
}

TEST_F(MetalDraws, ARefusedPipelineSkipsItsDrawsAndIsTriedOnce)
{
    MetalStandInSettings settings;
    settings.refusePipelines = true;
    MetalStandInConfigure(settings);
    Frame();
    Draw();
    Draw();
    EXPECT_EQ(device->GetSkippedDrawCount(), 2);
    EXPECT_EQ(device->GetPipelineCacheSize(), 1u);
    EXPECT_EQ(Calls("setRenderPipelineState"), 0);
    EXPECT_EQ(Calls("drawPrimitives"), 0);
    EXPECT_EQ(device->GetFrameStats().drawBufferCalls, 0);
    FinishFrame();
}

TEST_F(MetalDraws, TexturesComeBackWithTheirSamplerIndexAfterAnInvalidation)
{
    // The texture map comes with the first device the engine creates.
    SetGfxRenderingAPIQuery([]() -> int32_t { return 3; });
    SetGfxDeviceFactory([](int32_t renderer) -> GfxDevice* {
        return VEXEL_NEW(GfxDeviceNull, kMemGfxDevice, GfxDeviceRenderer(renderer));
    });
    GfxDevice* first = CreateGfxDevice(kGfxCreateDontInstall);
    VEXEL_DELETE(first, kMemGfxDevice);
    SetGfxDeviceFactory(nullptr);
    SetGfxRenderingAPIQuery(nullptr);
    ASSERT_NE(GetTextureIdMap(), nullptr);
    MetalTexture* texture = Texture(kMetalPixelFormatRGBA8Unorm, 4, 4);
    const TextureHandle handle = device->CreateTextureHandle();
    device->RegisterNativeTexture(handle, intptr_t(texture), 2);
    Frame();
    const TextureBinding binding = {2, 5, handle};
    device->SetTextures(kShaderFragment, 1, &binding);
    device->InvalidateState();
    MetalStandInClearRecording();
    Draw();
    ASSERT_EQ(Passes().size(), 1u);
    EXPECT_EQ(LastDraw().fragmentTextures[2], texture);
    EXPECT_NE(LastDraw().fragmentSamplers[5], nullptr);
    EXPECT_EQ(LastDraw().fragmentSamplers[2], nullptr);
    FinishFrame();
    device->UnregisterNativeTexture(handle);
    texture->release();
}

TEST_F(MetalDraws, RasterStateFollowsOverridesFlipsAndBias)
{
    Frame();
    GfxRasterStateDesc raster;
    raster.cullMode = 2;
    raster.depthBias = 2;
    raster.slopeScaledDepthBias = 1.5f;
    device->SetRasterState(device->CreateRasterState(raster));
    device->SetGlobalDepthBias(1.0f, 0.5f);
    Draw();
    EXPECT_EQ(LastDraw().cullMode, kMetalCullModeBack);
    // Not flipped, negative-scale flip equal to the backface mode: clockwise.
    EXPECT_EQ(LastDraw().winding, kMetalWindingClockwise);
    EXPECT_EQ(LastDraw().depthBias, 3.0f);
    EXPECT_EQ(LastDraw().slopeScale, 2.0f);
    device->SetFlipProjectionY(true);
    device->SetCullModeOverride(1);
    device->SetWireframe(true);
    Draw();
    EXPECT_EQ(LastDraw().cullMode, kMetalCullModeFront);
    EXPECT_EQ(LastDraw().winding, kMetalWindingCounterClockwise);
    EXPECT_EQ(LastDraw().fillMode, kMetalTriangleFillModeLines);
    device->SetFlipProjectionY(false);
    FinishFrame();
}

TEST_F(MetalDraws, StencilFacesSwapUnderAFlippedProjectionBefore81)
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.stencilFuncFront = 3;  // equal
    desc.stencilFuncBack = 8;   // always
    for (bool atLeast81 : {true, false})
    {
        s_AtLeast81 = atLeast81;
        desc.readMask = atLeast81 ? 0xFF : 0x0F;  // a state of its own, not the one cached before
        Frame();
        device->SetFlipProjectionY(true);
        device->SetStencilState(device->CreateStencilState(desc), 1);
        Draw();
        const MetalDepthStencilSnapshot* ds = MetalStandInDepthStencilSnapshot(LastDraw().depthStencil);
        ASSERT_NE(ds, nullptr);
        EXPECT_EQ(ds->front.compare, atLeast81 ? 2u : 7u);
        EXPECT_EQ(ds->back.compare, atLeast81 ? 7u : 2u);
        device->SetFlipProjectionY(false);
        FinishFrame();
        MetalStandInClearRecording();
    }
}
