// The worker: the round trip of a frame through a threaded client and the render thread, the
// report of unknown ids, quitting inside a list, the buffer-write range check, render targets,
// presents and the real device's destruction with the client.
#include <gtest/gtest.h>
#include <limits>
#include "Runtime/GraphicsDevice/Threaded/SecondaryStreamRegistry.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "tests/GraphicsDevice/Threaded/ThreadedDeviceTestSupport.h"

using namespace threadedtest;

namespace
{
class GfxDeviceWorkerTest : public ThreadedDeviceTest
{
protected:
    // A worker with the call-log back end and no thread, over a stream the test writes.
    struct Bench
    {
        CommandStreamBuffer commands{CommandStreamBuffer::kModeGrowable, 0};
        CommandStreamBuffer view;
        GfxDeviceWorker worker{4, &view};
        Bench() { EXPECT_NE(worker.Startup(kGfxRendererOpenGLES3x, false, 0), nullptr); }
        CallLogDevice& Real() { return *static_cast<CallLogDevice*>(worker.GetRealDevice()); }
        void Id(uint32_t id) { WriteCommandValue<uint32_t>(commands, id); }
        void Run()
        {
            view.CreateReadOnly(commands.GetBuffer(), commands.GetCurrentSize());
            worker.RunLoop();
        }
    };
};

TEST_F(GfxDeviceWorkerTest, AFrameThroughTheRenderThreadMakesTheCallsOfTheSameFrameMadeDirectly)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded);
    ASSERT_TRUE(client->GetWorker()->HasRenderThread());
    CallLogDevice reference;
    FrameObjects mine = MakeFrameObjects(*client);
    FrameObjects theirs = MakeFrameObjects(reference);
    client->FlushCommands();
    CallLogDevice& real = Real(*client);
    const size_t logStart = real.log.size(), referenceLogStart = reference.log.size();
    const size_t slotStart = real.GetRecordedSlots().size(), referenceSlotStart = reference.GetRecordedSlots().size();
    for (int32_t frame = 0; frame < 4; ++frame)
    {
        DrawFrame(*client, mine, frame);
        DrawFrame(reference, theirs, frame);
    }
    // The reply of the flush orders everything before it on the render thread before the reads.
    client->FlushCommands();
    ASSERT_EQ(real.log.size() - logStart, reference.log.size() - referenceLogStart);
    for (size_t i = 0; i < real.log.size() - logStart; ++i)
        EXPECT_EQ(real.log[logStart + i], reference.log[referenceLogStart + i]) << i;
    dynamic_array<int32_t> slots = real.GetRecordedSlots();
    dynamic_array<int32_t> referenceSlots = reference.GetRecordedSlots();
    // The threaded frames end with the flush.
    ASSERT_EQ(slots.size() - slotStart, referenceSlots.size() - referenceSlotStart + 1);
    for (size_t i = 0; i + 1 < slots.size() - slotStart; ++i)
        EXPECT_EQ(slots[slotStart + i], referenceSlots[referenceSlotStart + i]) << i;
    EXPECT_EQ(slots[slots.size() - 1], kGfxSlot_FlushCommands);
    EXPECT_EQ(client->GetPresentsIssued(), 4u);
    EXPECT_EQ(client->GetWorker()->GetLastPresentedFrame(), 4u);
    DeleteFrameObjects(*client, mine);
    DeleteFrameObjects(reference, theirs);
    EXPECT_TRUE(ErrorLog::Take().empty());
}

TEST_F(GfxDeviceWorkerTest, ResultsComeBackFromTheRenderThread)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded);
    CreateGpuProgramOutput output;
    GpuProgram* program = client->CreateGpuProgram(99, "program text", output);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetKind(), 99);
    const SparseTextureInfo tile = client->CreateSparseTexture(12, 64, 64, 4, 1, 0);
    // The null back end's answer: the tile it was preset to.
    EXPECT_EQ(tile.tileWidth, 1);
    EXPECT_EQ(tile.tileHeight, 1);
    uint8_t pixels[4] = {9, 9, 9, 9};
    EXPECT_FALSE(client->ReadPixels(0, 0, 1, 1, pixels));
    EXPECT_FALSE(client->WaitForAsyncUpload(12, nullptr, 1, 4));
    EXPECT_EQ(Real(*client).log.back(), "CreateGpuProgram 99 program text");
    client->DestroyGpuProgram(program);
    client->FlushCommands();
    EXPECT_EQ(Real(*client).CountCalls(kGfxSlot_DestroyGpuProgram), 1);
}

TEST_F(GfxDeviceWorkerTest, UnknownIdsAreReportedWithTheCommandBefore)
{
    Bench bench;
    bench.Id(kGfxCommand_InvalidateState);
    bench.Id(10002);
    bench.Id(20000);
    bench.Id(kGfxCommand_BlendBarrier);
    bench.Id(kGfxCommandQuit);
    bench.Run();
    const std::vector<std::string> errors = ErrorLog::Take();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Gfx command not handled: 10002 (Last command: 10001)");
    EXPECT_EQ(errors[1], "Gfx command not handled: 20000 (Last command: 10002)");
    // Nothing was read for them: the next ids ran.
    EXPECT_EQ(bench.Real().CountCalls(kGfxSlot_InvalidateState), 1);
    EXPECT_EQ(bench.Real().CountCalls(kGfxSlot_BlendBarrier), 1);
    EXPECT_EQ(GfxDeviceWorker::GetLastCommand(), int32_t(kGfxCommandQuit));
}

TEST_F(GfxDeviceWorkerTest, AQuitInsideADisplayListEndsTheLoopAfterIt)
{
    ClientPtr owner = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    CommandStreamBuffer listBytes(CommandStreamBuffer::kModeGrowable, 0);
    for (uint32_t id : {uint32_t(kGfxCommand_InvalidateState), uint32_t(kGfxCommandQuit),
                        uint32_t(kGfxCommand_InvalidateState), uint32_t(kGfxCommandEndDisplayList)})
        WriteCommandValue<uint32_t>(listBytes, id);
    ClientRecordingLevel level(VEXEL_NEW(CommandStreamBuffer, kMemGfxThread));
    ThreadedDisplayList* list =
        VEXEL_NEW(ThreadedDisplayList, kMemGfxDevice, *owner, listBytes.GetBuffer(), listBytes.GetCurrentSize(), level);
    list->Retain();  // the reference a call takes
    Bench bench;
    bench.Id(kGfxCommandCallDisplayList);
    WriteCommandValue<ThreadedDisplayList*>(bench.commands, list);
    bench.Id(kGfxCommand_InvalidateState);
    bench.Id(kGfxCommandQuit);
    bench.Run();
    EXPECT_TRUE(bench.worker.HasQuit());
    EXPECT_EQ(bench.worker.GetLevel(), 1);
    EXPECT_EQ(bench.Real().CountCalls(kGfxSlot_InvalidateState), 1);
    list->Release();
}

TEST_F(GfxDeviceWorkerTest, BufferWritesAreCheckedAgainstTheBufferSize)
{
    ClientPtr client = MakeClient(0);
    CallLogDevice& real = Real(*client);
    VertexBuffer* buffer = client->CreateVertexBuffer();
    const std::vector<uint8_t> zeros(64, 0);
    client->UpdateBuffer(buffer, 0, 0, 64, zeros.data(), 0);
    struct Case
    {
        uint64_t offset, size;
        bool refused;
    };
    const uint64_t huge = std::numeric_limits<uint64_t>::max();
    const Case cases[] = {{64, 0, false}, {65, 0, true}, {8, 4, false}, {60, 8, true}, {huge, 2, true}, {2, huge, true}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.offset);
        const int32_t begins = real.CountCalls(kGfxSlot_BeginBufferWrite);
        CommandStreamBuffer bytes(CommandStreamBuffer::kModeGrowable, 0);
        WriteCommandValue<uint32_t>(bytes, kGfxCommand_EndBufferWrite);
        *WriteCommandItem<GfxCmdEndBufferWrite>(bytes) = GfxCmdEndBufferWrite{buffer, test.offset, test.size};
        // No stream carries a block of the huge size: its record is refused without data.
        if (test.size <= 8 && test.size != 0)
            std::memset(bytes.GetWriteDataPointer(uint32_t(test.size), 4), 0xEE, size_t(test.size));
        CommandStreamBuffer view;
        view.CreateReadOnly(bytes.GetBuffer(), bytes.GetCurrentSize());
        client->GetWorker()->DispatchCommand(view);
        const std::vector<std::string> errors = ErrorLog::Take();
        EXPECT_EQ(ErrorLog::Contains(errors, "Illegal offset/size in BeginBufferWrite()"), test.refused);
        EXPECT_EQ(real.CountCalls(kGfxSlot_BeginBufferWrite) - begins, test.refused ? 0 : 1);
    }
    const uint8_t* data = GfxDeviceNull::GetBufferData(ThreadedBufferStateOf(buffer).real);
    EXPECT_EQ(data[7], 0);
    EXPECT_EQ(data[8], 0xEE);
    EXPECT_EQ(data[11], 0xEE);
    EXPECT_EQ(data[12], 0);
    client->DeleteBuffer(buffer);
}

TEST_F(GfxDeviceWorkerTest, RenderTargetsWithoutColoursReplaceOnlyTheDepthSurface)
{
    ClientPtr client = MakeClient(0);
    CallLogDevice& real = Real(*client);
    RenderSurface* backColor = client->AllocRenderSurface(true);
    RenderSurface* backDepth = client->AllocRenderSurface(false);
    client->SetBackBufferColorDepthSurface(backColor, backDepth);
    RenderSurface* color = client->AllocRenderSurface(true);
    RenderSurface* depth = client->AllocRenderSurface(false);
    RenderSurface* unbacked = AllocClientRenderSurface(true);
    struct Case
    {
        int32_t colorCount;
        RenderSurface* color;
        RenderSurface* wantColor;
    };
    const Case cases[] = {{0, color, nullptr}, {1, color, RealSurfaceOf(color)}, {1, unbacked, real.GetBackBufferColorSurface()}};
    for (const Case& test : cases)
    {
        RenderTargetSetup setup;
        setup.colorCount = test.colorCount;
        setup.color[0] = test.color;
        setup.depth = depth;
        CommandStreamBuffer bytes(CommandStreamBuffer::kModeGrowable, 0);
        WriteCommandValue<uint32_t>(bytes, kGfxCommand_SetRenderTargets);
        *WriteCommandItem<RenderTargetSetup>(bytes) = setup;
        CommandStreamBuffer view;
        view.CreateReadOnly(bytes.GetBuffer(), bytes.GetCurrentSize());
        client->GetWorker()->DispatchCommand(view);
        ASSERT_FALSE(real.targets.empty());
        EXPECT_EQ(real.targets.back().colorCount, test.colorCount);
        EXPECT_EQ(real.targets.back().color[0], test.wantColor);
        EXPECT_EQ(real.targets.back().depth, RealSurfaceOf(depth));
    }
    for (RenderSurface* surface : {backColor, backDepth, color, depth})
        client->DeallocRenderSurface(surface);
    FreeClientRenderSurface(unbacked);
}

TEST_F(GfxDeviceWorkerTest, ThreadedObjectsAreMadeAndFreedByTheRenderThread)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded);
    RenderSurface* surface = client->CreateRenderColorSurface(0, 32, 16, 1, 1, 2, 0, 0);
    ASSERT_NE(surface, nullptr);
    GPUSkinPoseBuffer* pose = client->CreateGPUSkinPoseBuffer();
    Matrix4x4f bones[3];
    client->UpdateSkinPoseBuffer(pose, bones, 3);
    ComputeProgramHandle program = client->CreateComputeProgram(reinterpret_cast<const uint8_t*>("kernel"), 6);
    const uint32_t sizes[2] = {64, 128};
    ComputeBufferID constants[2] = {};
    client->CreateComputeConstantBuffers(2, sizes, constants);
    EXPECT_NE(constants[0], constants[1]);
    client->FlushCommands();
    CallLogDevice& real = Real(*client);
    RenderSurface* realSurface = RealSurfaceOf(surface);
    ASSERT_NE(realSurface, nullptr);
    // The record's leading fields reached the real surface before its creation.
    EXPECT_EQ(realSurface->width, 32);
    EXPECT_EQ(realSurface->height, 16);
    EXPECT_EQ(real.CountCalls(kGfxSlot_CreateColorSurface), 1);
    EXPECT_EQ(real.CountCalls(kGfxSlot_UpdateSkinPoseBuffer), 1);
    EXPECT_EQ(real.CountCalls(kGfxSlot_CreateComputeConstantBuffers), 1);

    client->DestroyRenderSurface(surface);
    EXPECT_EQ(surface, nullptr);
    client->DeleteGPUSkinPoseBuffer(pose);
    client->DestroyComputeProgram(program);
    EXPECT_EQ(program, nullptr);
    client->DestroyComputeConstantBuffers(2, constants);
    EXPECT_EQ(constants[0], 0);
    client->FlushCommands();
    EXPECT_EQ(real.CountCalls(kGfxSlot_DeallocRenderSurface), 1);
    EXPECT_EQ(real.CountCalls(kGfxSlot_DestroyComputeProgram), 1);
    EXPECT_EQ(real.CountCalls(kGfxSlot_DestroyComputeConstantBuffers), 1);
}

// Compute commands reach the operations their layout names: 10131 copies a counter, 10140 creates
// a buffer, 10142 updates constant buffers named by their cells.
TEST_F(GfxDeviceWorkerTest, ComputeCommandsReplayTheOperationsTheirLayoutsName)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded);
    client->CopyComputeBufferCount(3, 4, 16);
    client->CreateComputeBuffer(9, 100, 12, 2);
    const uint32_t sizes[2] = {16, 32};
    ComputeBufferID ids[2] = {};
    client->CreateComputeConstantBuffers(2, sizes, ids);
    uint8_t data[48];
    for (int i = 0; i < 48; ++i)
        data[i] = uint8_t(i);
    const uint32_t offsets[2] = {0, 16};
    const int32_t bindPoints[2] = {1, 5};
    client->UpdateComputeConstantBuffers(2, ids, 3, data, sizes, offsets, bindPoints);
    client->DestroyComputeConstantBuffers(2, ids);
    client->FlushCommands();
    const std::vector<std::string>& log = Real(*client).log;
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "CopyComputeBufferCount 3 4 16");
    EXPECT_EQ(log[log.size() - 2], "CreateComputeBuffer 9 100 12 2");
    EXPECT_EQ(log[log.size() - 1], "UpdateComputeConstantBuffers 2 3 (16 0 1 first 0) (32 16 5 first 16)");
}

TEST_F(GfxDeviceWorkerTest, LargeBlocksStreamThroughTheRingWhileTheRenderThreadReadsThem)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded);
    // Larger than the whole ring: it can only pass chunk by chunk.
    const size_t size = GfxDeviceClient::kMainStreamSize + 123456;
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = uint8_t(i * 13 + (i >> 12));
    VertexBuffer* buffer = client->CreateVertexBuffer();
    client->UpdateBuffer(buffer, 0, 0, size, data.data(), 0);
    client->FlushCommands();
    const GfxBuffer* real = ThreadedBufferStateOf(buffer).real;
    ASSERT_EQ(GfxDeviceNull::GetBufferSize(real), size);
    EXPECT_EQ(std::memcmp(GfxDeviceNull::GetBufferData(real), data.data(), size), 0);
    client->DeleteBuffer(buffer);
}

TEST(SecondaryStreamRegistry, ReleaseMovesAnActiveStreamOffTheMainThreadOnly)
{
    SecondaryStreamRegistry registry;
    CommandStreamBuffer stream;
    registry.Register(&stream);
    registry.Release(&stream);  // on the main thread: nothing happens
    EXPECT_EQ(registry.GetActiveCount(), 1u);
    std::thread other([&] {
        registry.Release(nullptr);
        registry.Release(&stream);
    });
    other.join();
    EXPECT_EQ(registry.GetActiveCount(), 0u);
    EXPECT_EQ(registry.GetFinishedCount(), 1u);
}
}
