// The client on its own: creation through the flags, the direct client's forwarding, fences,
// ownership, state tables, buffer writes, render targets and surface records.
#include <gtest/gtest.h>
#include "tests/GraphicsDevice/Threaded/ThreadedDeviceTestSupport.h"

using namespace threadedtest;

namespace
{
class GfxDeviceClientTest : public ThreadedDeviceTest
{
};

TEST_F(GfxDeviceClientTest, FlagsChooseDirectDeviceClientOrWorkerlessClient)
{
    // Flag 4: the back end itself.
    GfxDevice* direct = CreateThreadedOrDirectGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateDirect);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(dynamic_cast<GfxDeviceClient*>(direct), nullptr);
    VEXEL_DELETE(direct, kMemGfxDevice);

    ClientPtr threaded = MakeClient(kGfxCreateThreaded);
    ASSERT_NE(threaded, nullptr);
    EXPECT_TRUE(threaded->IsThreaded());
    ASSERT_NE(threaded->GetWorker(), nullptr);
    EXPECT_TRUE(threaded->GetWorker()->HasRenderThread());
    EXPECT_EQ(GetRealGfxDevice(), threaded->GetRealDevice());
    EXPECT_FALSE(IsRenderThread());
    EXPECT_EQ(threaded->GetRenderer(), kGfxRendererOpenGLES3x);
    threaded.reset();
    EXPECT_TRUE(IsRenderThread());

    // Flag 0x20 leaves out the worker too; nothing is attached.
    ClientPtr detached = MakeClient(kGfxCreateThreaded | kGfxCreateDontInstall);
    EXPECT_EQ(detached->GetWorker(), nullptr);
    EXPECT_EQ(detached->GetRealDevice(), nullptr);
    EXPECT_NE(detached->GetCreationFlags() & kGfxCreateNoWorker, 0);

    // No back end for the renderer: no client either.
    SetGfxDeviceFactory([](int32_t) -> GfxDevice* { return nullptr; });
    EXPECT_EQ(CreateThreadedOrDirectGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateThreaded), nullptr);
    EXPECT_EQ(CreateThreadedOrDirectGfxDevice(kGfxRendererOpenGLES3x, 0), nullptr);
}

TEST_F(GfxDeviceClientTest, DirectClientForwardsEveryCallAndWritesNothing)
{
    ClientPtr client = MakeClient(0);
    ASSERT_FALSE(client->IsThreaded());
    EXPECT_EQ(client->GetMainStream(), nullptr);
    CallLogDevice reference;
    FrameObjects mine = MakeFrameObjects(*client);
    FrameObjects theirs = MakeFrameObjects(reference);
    const size_t clientStart = Real(*client).log.size();
    const size_t referenceStart = reference.log.size();
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        DrawFrame(*client, mine, frame);
        DrawFrame(reference, theirs, frame);
    }
    const std::vector<std::string>& got = Real(*client).log;
    ASSERT_EQ(got.size() - clientStart, reference.log.size() - referenceStart);
    for (size_t i = 0; i < got.size() - clientStart; ++i)
        EXPECT_EQ(got[clientStart + i], reference.log[referenceStart + i]) << i;
    // Nothing was written anywhere: the recording stream is still empty.
    EXPECT_EQ(client->GetCurrentStream().GetCurrentSize(), 0u);
    DeleteFrameObjects(*client, mine);
    DeleteFrameObjects(reference, theirs);
}

TEST_F(GfxDeviceClientTest, CPUFencesOfDirectAndThreadedClients)
{
    ClientPtr direct = MakeClient(0);
    EXPECT_EQ(direct->InsertCPUFence(), 0u);
    EXPECT_EQ(direct->GetNextCPUFence(), 0u);
    direct->WaitOnCPUFence(7);
    direct.reset();

    ClientPtr client = MakeClient(kGfxCreateThreaded);
    for (uint32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(client->InsertCPUFence(), i);
    EXPECT_EQ(client->GetNextCPUFence(), 6u);
    client->WaitOnCPUFence(6);
    EXPECT_TRUE(ErrorLog::Contains(ErrorLog::Take(), "CPU fence is invalid or very old!"));
    client->WaitOnCPUFence(5);
    EXPECT_GE(client->GetWorker()->GetCompletedFenceCount(), 5);
    client->WaitOnCPUFence(2);
    EXPECT_TRUE(ErrorLog::Take().empty());
}

TEST(GfxDeviceClientFences, AheadIsTheSignedDifferenceAcrossAWrap)
{
    struct Case { uint32_t fence, reached; bool ahead; };
    const Case cases[] = {{5, 5, false}, {6, 5, true}, {4, 5, false}, {1, 0xFFFFFFFFu, true},
                          {0, 0xFFFFFFFFu, true}, {0xFFFFFFFFu, 1, false}, {0x80000005u, 0x80000004u, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsCPUFenceAhead(c.fence, c.reached), c.ahead) << c.fence << " " << c.reached;
}

TEST_F(GfxDeviceClientTest, NestedOwnershipRecordsOnceAndStopsSerializingInside)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    client->AcquireThreadOwnership();
    EXPECT_FALSE(client->IsSerializing());
    EXPECT_TRUE(IsRenderThread());
    client->AcquireThreadOwnership();
    client->ReleaseThreadOwnership();
    EXPECT_FALSE(client->IsSerializing());
    client->ReleaseThreadOwnership();
    EXPECT_TRUE(client->IsSerializing());
    // An unmatched release changes nothing.
    client->ReleaseThreadOwnership();
    WrittenCommands written(*client);
    ASSERT_EQ(written.Size(), 8u);
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_ReleaseThreadOwnership));
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_AcquireThreadOwnership));
}

TEST_F(GfxDeviceClientTest, DefaultStateTablesAndStateMapsSpareCommands)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    GfxBlendStateDesc blend;
    blend.renderTargetWriteMask = 5;
    const GfxBlendState* defaultBlend = client->CreateBlendState(blend);
    EXPECT_EQ(client->CreateBlendState(blend), defaultBlend);
    GfxDepthStateDesc depth;
    depth.depthWrite = 1;
    depth.depthFunc = 8;
    const GfxDepthState* defaultDepth = client->CreateDepthState(depth);
    GfxRasterStateDesc raster;
    raster.cullMode = 0;
    const GfxRasterState* defaultRaster = client->CreateRasterState(raster);
    EXPECT_EQ(WrittenCommands::Position(*client), 0u);
    EXPECT_EQ(defaultBlend->desc.renderTargetWriteMask, 5);
    EXPECT_EQ(defaultDepth->desc.depthFunc, 8);
    EXPECT_EQ(defaultRaster->desc.cullMode, 0);

    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 1;
    const GfxStencilState* a = client->CreateStencilState(stencil);
    const GfxStencilState* b = client->CreateStencilState(stencil);
    EXPECT_EQ(a, b);
    raster.depthBias = 3;
    const GfxRasterState* biased = client->CreateRasterState(raster);
    EXPECT_EQ(client->CreateRasterState(raster), biased);
    EXPECT_NE(biased, defaultRaster);
    blend.srcBlend = 2;
    client->CreateBlendState(blend);
    WrittenCommands written(*client);
    ASSERT_EQ(written.Size(), 3u * 16u);
    const uint32_t expected[] = {kGfxCommand_CreateStencilState, kGfxCommand_CreateRasterState, kGfxCommand_CreateBlendState};
    for (uint32_t id : expected)
    {
        EXPECT_EQ(written.ReadId(), id);
        written.Read<const void*>();
    }
}

// The stencil reference alone travels as the last stencil state with the new reference; before
// any stencil state it is only kept.
TEST_F(GfxDeviceClientTest, StencilReferenceAloneResendsTheLastStencilState)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    client->SetStencilRefValue(2);
    EXPECT_EQ(WrittenCommands::Position(*client), 0u);
    GfxStencilStateDesc desc;
    desc.stencilEnable = 1;
    const GfxStencilState* stencil = client->CreateStencilState(desc);
    const uint32_t start = WrittenCommands::Position(*client);
    client->SetStencilState(stencil, 3);
    client->SetStencilRefValue(6);
    EXPECT_EQ(client->GetStencilRefValue(), 6);
    WrittenCommands written(*client, start);
    for (int32_t reference : {3, 6})
    {
        EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_SetStencilState));
        EXPECT_EQ(written.Read<const void*>(), static_cast<const void*>(stencil));
        EXPECT_EQ(written.Read<int32_t>(), reference);
    }
}

TEST_F(GfxDeviceClientTest, AttachingFillsTheDefaultTablesOnTheRealDevice)
{
    ClientPtr client = MakeClient(0);
    CallLogDevice& real = Real(*client);
    EXPECT_EQ(real.CountCalls(kGfxSlot_CreateRasterState), 3);
    EXPECT_EQ(real.CountCalls(kGfxSlot_CreateDepthState), 18);
    EXPECT_EQ(real.CountCalls(kGfxSlot_CreateBlendState), 16);
    // A default entry carries the real state for its descriptor.
    GfxBlendStateDesc blend;
    blend.renderTargetWriteMask = 3;
    client->SetBlendState(client->CreateBlendState(blend));
    EXPECT_EQ(real.log.back(), "SetBlendState mask 3 src 1 dst 0");
}

TEST_F(GfxDeviceClientTest, WholeBufferWriteTakesTheSizeOfTheLastUpdate)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    VertexBuffer* buffer = client->CreateVertexBuffer();
    client->UpdateBuffer(buffer, 0, 1, 1000, nullptr, 0);
    uint8_t* block = static_cast<uint8_t*>(client->BeginBufferWrite(buffer, 0, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ThreadedBufferStateOf(buffer).pendingSize, 1000u);
    std::memset(block, 0x5A, 1000);
    const uint32_t before = WrittenCommands::Position(*client);
    client->EndBufferWrite(buffer, 0);
    // Nothing written, the block freed.
    EXPECT_EQ(WrittenCommands::Position(*client), before);
    EXPECT_EQ(ThreadedBufferStateOf(buffer).pendingData, nullptr);

    block = static_cast<uint8_t*>(client->BeginBufferWrite(buffer, 100, 16));
    std::memset(block, 0x33, 16);
    client->EndBufferWrite(buffer, 16);
    WrittenCommands written(*client, before);
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_EndBufferWrite));
    const GfxCmdEndBufferWrite& record = written.Read<GfxCmdEndBufferWrite>();
    EXPECT_EQ(record.buffer, buffer);
    EXPECT_EQ(record.offset, 100u);
    EXPECT_EQ(record.size, 16u);
    EXPECT_EQ(written.Read<uint32_t>(), 0x33333333u);
    // No worker reads this ring to free the proxy after its delete command.
    client->DeleteBuffer(buffer);
    FreeThreadedBuffer(buffer);
}

TEST_F(GfxDeviceClientTest, DirectRenderTargetsPassRealSurfacesAndTheBackBufferForMissingOnes)
{
    ClientPtr client = MakeClient(0);
    CallLogDevice& real = Real(*client);
    RenderSurface* color = client->AllocRenderSurface(true);
    RenderSurface* depth = client->AllocRenderSurface(false);
    client->SetBackBufferColorDepthSurface(color, depth);
    RenderSurface* realBackColor = real.GetBackBufferColorSurface();
    ASSERT_NE(realBackColor, nullptr);

    // A colour record without a real surface stands for the real back buffer.
    RenderSurface* unbacked = AllocClientRenderSurface(true);
    unbacked->width = 16;
    unbacked->height = 16;
    RenderSurface* smallDepth = client->AllocRenderSurface(false);
    smallDepth->width = 8;
    smallDepth->height = 8;
    RenderSurface* colors[1] = {unbacked};
    client->SetRenderTargets(MakeRenderTargetSetup(1, colors, smallDepth, 0, -1, 0));
    EXPECT_TRUE(ErrorLog::Contains(ErrorLog::Take(), "Dimensions of color surface does not match dimensions of depth surface"));
    ASSERT_FALSE(real.targets.empty());
    EXPECT_EQ(real.targets.back().color[0], realBackColor);
    EXPECT_EQ(real.targets.back().depth, RealSurfaceOf(smallDepth));
    EXPECT_EQ(client->GetActiveRenderColorSurface(0), unbacked);
    EXPECT_EQ(client->GetActiveRenderSurfaceCount(), 1);

    // Colour surface 0 without a width of its own answers with its real surface's.
    RenderSurface* backed = client->AllocRenderSurface(true);
    RealSurfaceOf(backed)->width = 32;
    RealSurfaceOf(backed)->height = 24;
    colors[0] = backed;
    client->SetRenderTargets(MakeRenderTargetSetup(1, colors, nullptr, 0, -1, 0));
    EXPECT_EQ(client->GetActiveRenderTargetWidth(), 32);
    EXPECT_EQ(client->GetActiveRenderTargetHeight(), 24);
    EXPECT_EQ(real.targets.back().depth, real.GetBackBufferDepthSurface());

    for (RenderSurface* surface : {color, depth, smallDepth, backed})
        client->DeallocRenderSurface(surface);
    FreeClientRenderSurface(unbacked);
}

TEST_F(GfxDeviceClientTest, SurfaceStatesFollowClearsDrawsAndSwitchesWhileTracked)
{
    ClientPtr client = MakeClient(0);
    client->SetRenderTargetUsageTracking(true);
    ClientRenderSurface* first = AsClientSurface(client->AllocRenderSurface(true));
    ClientRenderSurface* second = AsClientSurface(client->AllocRenderSurface(true));
    ClientRenderSurface* depth = AsClientSurface(client->AllocRenderSurface(false));
    RenderSurface* colors[1] = {first};
    client->SetRenderTargets(MakeRenderTargetSetup(1, colors, depth, 0, -1, 0));
    client->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    EXPECT_EQ(first->state, kClientSurfaceCleared);
    EXPECT_EQ(depth->state, kClientSurfaceReset);
    client->BeforeDrawCall();
    EXPECT_EQ(first->state, kClientSurfaceDrawn);
    EXPECT_EQ(depth->state, kClientSurfaceDrawn);
    colors[0] = second;
    client->SetRenderTargets(MakeRenderTargetSetup(1, colors, depth, 0, -1, 0));
    EXPECT_EQ(first->state, kClientSurfaceSwitchedAway);
    EXPECT_EQ(depth->state, kClientSurfaceDrawn);
    EXPECT_EQ(second->state, kClientSurfaceReset);
    RenderSurface* discarded = depth;
    client->DiscardContents(discarded);
    EXPECT_EQ(depth->state, kClientSurfaceReset);
    // A record that goes is no longer active.
    client->DeallocRenderSurface(second);
    EXPECT_EQ(client->GetActiveRenderColorSurface(0), nullptr);
    client->DeallocRenderSurface(first);
    client->DeallocRenderSurface(depth);
}

TEST_F(GfxDeviceClientTest, MirrorsAnswerWithoutAskingTheRenderThread)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    Matrix4x4f world, view;
    world.Get(0, 3) = 3.0f;
    view.Get(1, 3) = 5.0f;
    client->SetWorldMatrix(world);
    client->SetViewMatrix(view);
    // A new view resets the world.
    EXPECT_EQ(client->GetWorldMatrix().Get(0, 3), 0.0f);
    client->SetWorldMatrix(world);
    const Matrix4x4f& worldView = client->GetWorldViewMatrix();
    EXPECT_EQ(worldView.Get(0, 3), 3.0f);
    EXPECT_EQ(worldView.Get(1, 3), 5.0f);
    client->SetViewport(RectInt{1, 2, 3, 4});
    EXPECT_EQ(client->GetViewport(), (RectInt{1, 2, 3, 4}));
    EXPECT_FALSE(client->IsScissorEnabled());
    client->SetScissorRect(RectInt{5, 6, 7, 8});
    EXPECT_TRUE(client->IsScissorEnabled());
    client->DisableScissor();
    EXPECT_FALSE(client->IsScissorEnabled());
    client->SetWireframe(true);
    client->SetSRGBWrite(true);
    EXPECT_TRUE(client->GetWireframe());
    EXPECT_TRUE(client->GetSRGBWrite());
    EXPECT_EQ(client->GetRenderSurfaceStructSize(), 48);
    EXPECT_TRUE(client->QueryFrameStatsMode());
    client->SetStencilReferenceBits(9);
    EXPECT_EQ(client->GetStencilReferenceBits(), 9);
    EXPECT_EQ(client->GetCurrentLevel().stencilReferenceBits, 9);
    EXPECT_FALSE(client->HasRandomWriteTargets());
}
}
