#include <benchmark/benchmark.h>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/ConstantBuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

namespace
{
int32_t QueryES3() { return 3; }

// An ES 3 context with the GLES device on it, for the length of one benchmark.
struct GLESBenchDevice
{
    GLESBenchDevice()
    {
        if (!EAGLIsAvailable())
            return;
        context = EAGLContext::Create(EAGLRenderingAPI(3));
        if (context == nullptr || !EAGLContext::SetCurrentContext(context))
            return;
        SetGLESSelectedRenderingAPI(3);
        SetGfxRenderingAPIQuery(&QueryES3);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
    }
    ~GLESBenchDevice()
    {
        if (device != nullptr)
            DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        if (context != nullptr)
            EAGLContext::Destroy(context);
    }
    EAGLContext* context = nullptr;
    GfxDeviceGLES* device = nullptr;
};

// A buffer taken from the pool and handed back, as a dynamic vertex buffer is every frame: the pool
// answers from its free list instead of creating a GL buffer.
void BM_GLESPoolAcquireRelease(benchmark::State& state)
{
    GLESBenchDevice gles;
    if (gles.device == nullptr)
    {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    BufferPoolGLES* pool = BufferPoolGLES::Get();
    const int32_t size = int32_t(state.range(0));
    pool->Acquire(size, 1, false)->Release();
    for (auto _ : state)
    {
        DataBufferGLES* buffer = pool->Acquire(size, 1, false);
        benchmark::DoNotOptimize(buffer);
        buffer->Release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GLESPoolAcquireRelease)->Arg(256)->Arg(65536);

// Constant buffers before a draw when nothing changed: compares and binds from the cache only.
void BM_GLESConstantBuffersUnchanged(benchmark::State& state)
{
    GLESBenchDevice gles;
    if (gles.device == nullptr)
    {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    ConstantBufferStoreGLES& store = gles.device->GetConstantBuffers();
    for (int32_t i = 0; i < 8; ++i)
    {
        store.Create(i, 256);
        store.SetBinding(i, i, 256);
    }
    const float values[16] = {};
    store.UploadAndBind();
    for (auto _ : state)
    {
        for (int32_t i = 0; i < 8; ++i)
            store.Update(i, 64, values, sizeof(values));
        store.UploadAndBind();
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_GLESConstantBuffersUnchanged);
}
