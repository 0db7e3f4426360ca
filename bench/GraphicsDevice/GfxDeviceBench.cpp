#include <benchmark/benchmark.h>
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"

namespace
{
// Cost of one draw call through the device interface on the null device.
void BM_DrawBuffersThroughInterface(benchmark::State& state)
{
    GfxDeviceNull concrete;
    GfxDevice& device = concrete;
    VertexStream stream;
    DrawRange range;
    range.topology = kPrimitiveTriangles;
    range.vertexCount = 36;
    ChannelAssigns channels;
    Matrix4x4f world;
    for (auto _ : state)
    {
        device.SetWorldMatrix(world);
        device.DrawBuffers(nullptr, &stream, 1, &range, 1, nullptr, channels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawBuffersThroughInterface);

// One immediate-mode triangle per iteration, batched and drawn at the end.
void BM_ImmediateTriangles(benchmark::State& state)
{
    GfxDeviceNull concrete;
    GfxDevice& device = concrete;
    for (auto _ : state)
    {
        device.ImmediateBegin(kPrimitiveTriangles, nullptr);
        for (int i = 0; i < 3; ++i)
            device.ImmediateVertex(float(i), 0, 0);
        device.ImmediateEnd();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImmediateTriangles);
}
