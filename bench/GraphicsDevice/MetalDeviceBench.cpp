// CPU cost of a draw through GfxDeviceMetal::DrawBuffers on unchanged state, on the Metal
// stand-in, against the same draw through the null device in the same run. Each iteration times a
// batch of Metal draws and a batch of null-device draws back to back; peer_ratio is the null
// device's time over the Metal device's, once both made as many draws. The stand-in records every encoder call:
// encoder_calls_per_draw and recorded_bytes_per_draw are what one steady-state draw costs it.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include "Platform/Metal/MetalStandIn.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "bench/PeerComparison.h"

namespace
{
MetalDevice* g_MetalDevice = nullptr;
MetalCommandQueue* g_MetalQueue = nullptr;

MetalTexture* NewTexture(MetalPixelFormat format, uint64_t size)
{
    MetalTextureDescriptor* d = MetalStandInBundle()->classNamed("MTLTextureDescriptor")->newAs<MetalTextureDescriptor>();
    d->setPixelFormat(format);
    d->setWidth(size);
    d->setHeight(size);
    MetalTexture* texture = g_MetalDevice->newTextureWithDescriptor(d);
    d->release();
    return texture;
}

void BM_MetalDrawBuffersAgainstNullDevice(benchmark::State& state)
{
    g_MetalDevice = MetalStandInCreateSystemDefaultDevice();
    g_MetalQueue = g_MetalDevice->newCommandQueue();
    MetalShellInterface shell;
    shell.getBundle = [] { return MetalStandInBundle(); };
    shell.getDevice = [] { return g_MetalDevice; };
    shell.getCommandQueue = [] { return g_MetalQueue; };
    SetMetalShellInterface(shell);
    GfxDeviceMetal* device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal());
    GfxDeviceNull* null = VEXEL_NEW(GfxDeviceNull, kMemGfxDevice, kGfxRendererMetal);

    RenderSurfaceMetal color, depth;
    std::memset(static_cast<void*>(&color), 0, sizeof(color));
    std::memset(static_cast<void*>(&depth), 0, sizeof(depth));
    color.width = color.height = depth.width = depth.height = 64;
    color.samples = depth.samples = 1;
    color.colorSurface = 1;
    color.metalTexture = NewTexture(kMetalPixelFormatBGRA8Unorm, 64);
    depth.metalTexture = NewTexture(kMetalPixelFormatDepth32Float, 64);

    MetalLibrary* library = g_MetalDevice->newLibraryWithSource("vertex float4 v() {} fragment half4 f() {}", nullptr);
    MetalFunction* vf = library->newFunctionWithName("v");
    MetalFunction* ff = library->newFunctionWithName("f");
    GpuProgramMetal vertex(vf, "v"), fragment(ff, "f");
    GpuProgram* programs[kShaderStageCount] = {&vertex, &fragment};

    VertexChannelLayout layout;
    layout.channels[0] = {0, 0, 0, 3};
    ChannelAssigns channels;
    channels.Bind(0, 12);
    const float vertices[9] = {};
    VertexBuffer* buffers[2] = {device->CreateVertexBuffer(), null->CreateVertexBuffer()};
    GfxDevice* devices[2] = {device, null};
    VertexDeclaration* declarations[2];
    for (int i = 0; i < 2; ++i)
    {
        devices[i]->UpdateBuffer(buffers[i], 0, 0, sizeof(vertices), vertices, 0);
        declarations[i] = devices[i]->GetVertexDeclaration(layout);
        devices[i]->SetBlendState(devices[i]->CreateBlendState(GfxBlendStateDesc()));
        devices[i]->SetDepthState(devices[i]->CreateDepthState(GfxDepthStateDesc()));
        devices[i]->SetRasterState(devices[i]->CreateRasterState(GfxRasterStateDesc()));
    }
    device->BeginFrameMetal(&color, &depth);
    device->SetShadersThreadable(programs, nullptr, nullptr);
    VertexStream streams[2];
    for (int i = 0; i < 2; ++i)
        streams[i] = {buffers[i], 12};
    DrawRange range;
    range.vertexCount = 3;

    // The first draw binds everything; the second shows a steady-state draw's cost.
    device->DrawBuffers(nullptr, &streams[0], 1, &range, 1, declarations[0], channels);
    MetalStandInTrimRecording();
    const uint64_t bytesBefore = MetalStandInRecordedBytes();
    device->DrawBuffers(nullptr, &streams[0], 1, &range, 1, declarations[0], channels);
    int64_t calls = 0;
    for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
        calls += int64_t(pass.calls.size());
    const uint64_t bytes = MetalStandInRecordedBytes() - bytesBefore;

    const int kBatch = 64;
    typedef std::chrono::steady_clock Clock;
    Clock::duration metalTime{0}, nullTime{0};
    // Draws the stand-in recorded for ours and the null device counted (the set-up's draws dropped).
    uint64_t metalDraws = 0, nullDraws = 0;
    MetalStandInTrimRecording();
    for (auto _ : state)
    {
        const int32_t nullBefore = null->GetFrameStats().drawBufferCalls;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            device->DrawBuffers(nullptr, &streams[0], 1, &range, 1, declarations[0], channels);
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            null->DrawBuffers(nullptr, &streams[1], 1, &range, 1, declarations[1], channels);
        const Clock::time_point end = Clock::now();
        metalTime += middle - start;
        nullTime += end - middle;
        state.PauseTiming();
        for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
            metalDraws += pass.draws.size();
        nullDraws += uint64_t(null->GetFrameStats().drawBufferCalls - nullBefore);
        MetalStandInTrimRecording();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
    const std::string mismatch = vexelbench::DifferentWork("draws", metalDraws, nullDraws);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(nullTime).count(),
                                                             std::chrono::duration<double>(metalTime).count());
    state.counters["encoder_calls_per_draw"] = double(calls);
    state.counters["recorded_bytes_per_draw"] = double(bytes);

    device->PresentFrame();
    if (MetalCommandBuffer* buffer = device->EndFrameMetal())
    {
        buffer->commit();
        buffer->release();
    }
    for (int i = 0; i < 2; ++i)
        devices[i]->DeleteBuffer(buffers[i]);
    VEXEL_DELETE(null, kMemGfxDevice);
    VEXEL_DELETE(device, kMemGfxDevice);
    MetalRelease(color.metalTexture);
    MetalRelease(depth.metalTexture);
    MetalRelease(vf);
    MetalRelease(ff);
    MetalRelease(library);
    MetalRelease(g_MetalQueue);
    MetalRelease(g_MetalDevice);
    SetMetalShellInterface(MetalShellInterface());
    MetalStandInWaitIdle();
    MetalStandInClearRecording();
}
VEXEL_PEER_BENCHMARK(BM_MetalDrawBuffersAgainstNullDevice);
}
