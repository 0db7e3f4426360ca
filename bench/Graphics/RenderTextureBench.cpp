// RenderTexture::SetActive against the device's own render-target call in the same run, on the
// GLES device over Mesa: alternating between two created 256 x 256 textures (load and store
// actions, mip clamp, the resolve check of the targets left, viewport and flip) against
// SetRenderTargets with a set-up of the same surfaces (ratio_vs_device: our time over the
// device call's).
#include <chrono>
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "bench/Graphics/GraphicsBenchSupport.h"

namespace
{
using Clock = std::chrono::steady_clock;

RenderTexture* MakeTarget()
{
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
    texture->SetDefaultValues();
    texture->SetWidth(256);
    texture->SetHeight(256);
    texture->AwakeAfterLoad(4);
    texture->Create();
    return texture;
}

void BM_RenderTextureSetActive(benchmark::State& state)
{
    EnsureGraphicsBenchClasses();
    BenchDeviceGLES bench(state);
    GfxDeviceGLES* device = bench.Get();
    if (device == nullptr)
        return;
    if (!device->SetDefaultSurfacesOwnFramebuffer(64, 64))
    {
        state.SkipWithError("no default surfaces");
        return;
    }
    CreateRenderSurfaceMap();
    RenderTexture* targets[2] = {MakeTarget(), MakeTarget()};
    if (!targets[0]->IsCreated() || !targets[1]->IsCreated())
        state.SkipWithError("render textures could not be created");
    Clock::duration oursTime{}, deviceTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < 64; ++i)
            RenderTexture::SetActive(targets[i & 1]);
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < 64; ++i)
        {
            RenderSurface* color = targets[i & 1]->GetColorSurface();
            device->SetRenderTargets(MakeRenderTargetSetup(1, &color, targets[i & 1]->GetDepthSurface(), 0, -1, 0));
        }
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        deviceTime += end - middle;
    }
    state.counters["ratio_vs_device"] = deviceTime.count() > 0 ? double(oursTime.count()) / double(deviceTime.count()) : 0.0;
    RenderTexture::SetActive(nullptr);
    Object::DeleteObject(targets[0]);
    Object::DeleteObject(targets[1]);
}
BENCHMARK(BM_RenderTextureSetActive)->Unit(benchmark::kMicrosecond);
}
