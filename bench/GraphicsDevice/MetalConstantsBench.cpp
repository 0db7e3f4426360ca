// CPU cost of one draw's constants through the Metal device's constant ring, on the stand-in,
// against a memcpy of the same bytes in the same run. Per draw the device lays out a new area for
// a vertex and a fragment program, writes their values from prepared streams (a matrix and eight
// vectors, and four vectors), then, before the draw, writes the built-in matrices, binds both blocks
// and copies the area forward. Each iteration times a batch of such draws and a batch of memcpys of
// the bytes those draws write (the values, the built-ins and the copy); peer_ratio is the memcpys'
// time over the ring's, once the ring moved its area as far as the copies went. Frames are ended and begun between iterations, outside the timing.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>
#include "Platform/Metal/MetalStandIn.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "bench/PeerComparison.h"

namespace
{
MetalDevice* g_Device = nullptr;
MetalCommandQueue* g_Queue = nullptr;

void Word(std::vector<uint8_t>& s, int32_t w) { s.insert(s.end(), reinterpret_cast<uint8_t*>(&w), reinterpret_cast<uint8_t*>(&w) + 4); }

// A prepared stream writing every value of the layout's buffer 0 (vectors of 16 bytes, matrices of 64).
std::vector<uint8_t> StreamFor(const GpuProgramParameters& layout)
{
    std::vector<uint8_t> s;
    Word(s, -1);
    const auto& values = layout.GetConstantBuffers()[0].values;
    for (size_t i = 0; i < values.size(); ++i)
    {
        Word(s, int32_t(i));
        const float value[16] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f};
        const size_t bytes = values[i].isMatrix ? 64 : 16;
        s.insert(s.end(), reinterpret_cast<const uint8_t*>(value), reinterpret_cast<const uint8_t*>(value) + bytes);
    }
    Word(s, -1);
    Word(s, 0);
    Word(s, -1);
    return s;
}

void EndAndBeginFrame(GfxDeviceMetal& device, RenderSurfaceMetal& color, RenderSurfaceMetal& depth)
{
    device.PresentFrame();
    if (MetalCommandBuffer* buffer = device.EndFrameMetal())
    {
        buffer->commit();
        buffer->release();
    }
    MetalStandInWaitIdle();
    MetalStandInClearRecording();
    device.BeginFrameMetal(&color, &depth);
}

void BM_MetalConstantsPerDrawAgainstMemcpy(benchmark::State& state)
{
    g_Device = MetalStandInCreateSystemDefaultDevice();
    g_Queue = g_Device->newCommandQueue();
    MetalShellInterface shell;
    shell.getBundle = [] { return MetalStandInBundle(); };
    shell.getDevice = [] { return g_Device; };
    shell.getCommandQueue = [] { return g_Queue; };
    SetMetalShellInterface(shell);
    GfxDeviceMetal* device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal());

    RenderSurfaceMetal color, depth;
    std::memset(static_cast<void*>(&color), 0, sizeof(color));
    std::memset(static_cast<void*>(&depth), 0, sizeof(depth));
    color.width = color.height = depth.width = depth.height = 64;
    color.samples = depth.samples = 1;
    color.colorSurface = 1;
    MetalTextureDescriptor* d = MetalStandInBundle()->classNamed("MTLTextureDescriptor")->newAs<MetalTextureDescriptor>();
    d->setWidth(64);
    d->setHeight(64);
    d->setPixelFormat(kMetalPixelFormatBGRA8Unorm);
    color.metalTexture = g_Device->newTextureWithDescriptor(d);
    d->release();

    MetalLibrary* library = g_Device->newLibraryWithSource("vertex float4 v() {} fragment half4 f() {}", nullptr);
    MetalFunction* vf = library->newFunctionWithName("v");
    MetalFunction* ff = library->newFunctionWithName("f");
    GpuProgramMetal vertex(vf, "v", kShaderVertex), fragment(ff, "f", kShaderFragment);
    GpuProgram* programs[kShaderStageCount] = {&vertex, &fragment};
    GpuProgramParameters vertexLayout, fragmentLayout;
    vertexLayout.AddConstantBuffer("VertexConstants", 0, 256);
    vertexLayout.AddMatrixParam(0, kShaderParamFloat, "glstate_matrix_mvp", 4, 4, 0);
    vertexLayout.AddMatrixParam(64, kShaderParamFloat, "_Object2World", 4, 4, 0);
    vertexLayout.AddMatrixParam(128, kShaderParamFloat, "_LocalMatrix", 4, 4, 0);
    for (int i = 0; i < 4; ++i)
        vertexLayout.AddVectorParam(("_Vector" + std::to_string(i)).c_str(), 192 + 16 * i, kShaderParamFloat, 4, 0);
    vertexLayout.MakeReady();
    fragmentLayout.AddConstantBuffer("FragmentConstants", 0, 64);
    for (int i = 0; i < 4; ++i)
        fragmentLayout.AddVectorParam(("_Colour" + std::to_string(i)).c_str(), 16 * i, kShaderParamHalf, 4, 0);
    fragmentLayout.MakeReady();
    const GpuProgramParameters* layouts[kShaderStageCount] = {&vertexLayout, &fragmentLayout};
    const std::vector<uint8_t> vertexStream = StreamFor(vertexLayout), fragmentStream = StreamFor(fragmentLayout);
    const uint8_t* streams[kShaderStageCount] = {vertexStream.data(), fragmentStream.data()};

    device->BeginFrameMetal(&color, &depth);
    device->SetShadersThreadable(programs, layouts, streams);
    device->BeforeDrawCall();
    // What one draw's constants move: the streams' values, two built-ins and the 512-byte area's copy.
    const size_t bytes = vertexStream.size() + fragmentStream.size() + 2 * 64 + device->GetConstantRing().GetAreaSize();
    std::vector<uint8_t> source(bytes, 1), destination(bytes * 64, 0);

    const int kBatch = 64;
    typedef std::chrono::steady_clock Clock;
    Clock::duration ringTime{0}, copyTime{0};
    // Draws whose constants got an area of their own in the ring (its area offset moved), and copies.
    uint64_t placed = 0, copies = 0;
    const ConstantBufferRing& ring = device->GetConstantRing();
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            const uint32_t area = ring.GetAreaOffset();
            device->SetShadersThreadable(programs, layouts, streams);
            device->BeforeDrawCall();
            placed += ring.GetAreaOffset() != area ? 1 : 0;
        }
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            std::memcpy(destination.data() + size_t(i) * bytes, source.data(), bytes);
            ++copies;
        }
        benchmark::DoNotOptimize(destination.data());
        const Clock::time_point end = Clock::now();
        ringTime += middle - start;
        copyTime += end - middle;
        state.PauseTiming();
        EndAndBeginFrame(*device, color, depth);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBatch * int64_t(bytes));
    const std::string mismatch = vexelbench::DifferentWork("draws' constants moved", placed, copies);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(copyTime).count(),
                                                             std::chrono::duration<double>(ringTime).count());
    state.counters["bytes_per_draw"] = double(bytes);

    device->PresentFrame();
    if (MetalCommandBuffer* buffer = device->EndFrameMetal())
    {
        buffer->commit();
        buffer->release();
    }
    VEXEL_DELETE(device, kMemGfxDevice);
    MetalRelease(color.metalTexture);
    MetalRelease(vf);
    MetalRelease(ff);
    MetalRelease(library);
    MetalRelease(g_Queue);
    MetalRelease(g_Device);
    SetMetalShellInterface(MetalShellInterface());
    MetalStandInWaitIdle();
    MetalStandInClearRecording();
}
VEXEL_PEER_BENCHMARK(BM_MetalConstantsPerDrawAgainstMemcpy);
}
