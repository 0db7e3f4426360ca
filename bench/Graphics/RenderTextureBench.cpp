// RenderTexture::SetActive against the device's own render-target call in the same run, on the
// GLES device over Mesa: alternating between two created 256 x 256 textures (load and store
// actions, mip clamp, the resolve check of the targets left, viewport and flip) against
// SetRenderTargets with a set-up of the same surfaces (peer_ratio: the device call's time over
// ours, once both changed the render target as often).
#include <chrono>
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "bench/Graphics/GraphicsBenchSupport.h"
#include "bench/PeerComparison.h"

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
    // Render target changes the device counted for each side.
    uint64_t oursChanges = 0, deviceChanges = 0;
    for (auto _ : state)
    {
        const int32_t changes = device->GetFrameStats().renderTargetChanges;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < 64; ++i)
            RenderTexture::SetActive(targets[i & 1]);
        const Clock::time_point middle = Clock::now();
        const int32_t afterOurs = device->GetFrameStats().renderTargetChanges;
        for (int i = 0; i < 64; ++i)
        {
            RenderSurface* color = targets[i & 1]->GetColorSurface();
            device->SetRenderTargets(MakeRenderTargetSetup(1, &color, targets[i & 1]->GetDepthSurface(), 0, -1, 0));
        }
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        deviceTime += end - middle;
        oursChanges += uint64_t(afterOurs - changes);
        deviceChanges += uint64_t(device->GetFrameStats().renderTargetChanges - afterOurs);
    }
    const std::string mismatch = vexelbench::DifferentWork("render target changes", oursChanges, deviceChanges);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(deviceTime).count(),
                                                             std::chrono::duration<double>(oursTime).count());
    RenderTexture::SetActive(nullptr);
    Object::DeleteObject(targets[0]);
    Object::DeleteObject(targets[1]);
}
VEXEL_PEER_BENCHMARK(BM_RenderTextureSetActive)->Unit(benchmark::kMicrosecond);
}
