// 10,000 sprites a frame through the OpenGL ES device's dynamic vertex buffer (mode 1: a buffer of
// its own for every chunk, sized exactly): drawn batched by SpriteRenderer::RenderMultiple (geometry
// jobs, one chunk and one draw per 8,000-odd sprites) against one Render, one chunk and one draw
// per sprite, back to back in each iteration. ratio_vs_per_sprite is the batched frame's time over
// the per-sprite frame's; respecify_per_frame and maps_per_frame count the buffers given new storage
// and the writes begun in a frame, for both ways (batched_*, per_sprite_*).
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "bench/Graphics/GraphicsBenchSupport.h"

namespace
{
typedef std::chrono::steady_clock Clock;

void BM_SpritesBatchedAgainstOneDrawPerSprite(benchmark::State& state)
{
    EnsureGraphicsBenchClasses();
    if (!JobSystemExists())
        InitJobSystem();
    static const bool propertyIDs = [] {
        SpriteRenderer::InitializeClass();
        return true;
    }();
    (void)propertyIDs;
    BenchDeviceGLES device(state);
    if (device.Get() == nullptr)
        return;
    GenericDynamicVBO* vbo = dynamic_cast<GenericDynamicVBO*>(&device.Get()->GetDynamicVBO());
    if (vbo == nullptr)
    {
        state.SkipWithError("the device's dynamic buffer is not the generic one");
        return;
    }
    const int32_t count = int32_t(state.range(0));
    Sprite* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kRegisterLocking));
    sprite->m_Rect = Rectf(0, 0, 16, 16);
    SharedSpriteRenderData& mesh = sprite->GetSpriteRenderData().UnshareData();
    for (Vector3f p : {Vector3f(-0.08f, -0.08f, 0), Vector3f(0.08f, -0.08f, 0), Vector3f(0.08f, 0.08f, 0), Vector3f(-0.08f, 0.08f, 0)})
        mesh.vertices.push_back(SpriteVertex{p, Vector2f(0, 0)});
    for (uint16_t i : {0, 1, 2, 0, 2, 3})
        mesh.indices.push_back(i);
    std::vector<SpriteRenderer*> renderers;
    std::vector<BatchItem> items;
    for (int32_t i = 0; i < count; ++i)
    {
        SpriteRenderer* renderer =
            static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
        renderer->SetSprite(sprite->GetInstanceID());
        renderers.push_back(renderer);
        Matrix4x4f m;
        m.Get(0, 3) = float(i % 100) * 0.01f;
        m.Get(1, 3) = float(i / 100) * 0.01f;
        items.push_back(BatchItem{m, renderer, -1, 0, 0});
    }
    ChannelAssigns channels;
    const BatchDesc batch{items.data(), count, 1};
    double batchedSeconds = 0.0, perSpriteSeconds = 0.0;
    uint64_t batchedRespecify = 0, batchedMaps = 0, perSpriteRespecify = 0, perSpriteMaps = 0;
    uint16_t frame = 0;
    for (auto _ : state)
    {
        device.Get()->AdvanceFrame(++frame);
        uint64_t respecify = vbo->GetBufferRespecifyCount(), maps = vbo->GetBufferMapCount();
        Clock::time_point start = Clock::now();
        renderers[0]->RenderMultiple(batch, channels);
        batchedSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        batchedRespecify += vbo->GetBufferRespecifyCount() - respecify;
        batchedMaps += vbo->GetBufferMapCount() - maps;
        device.Get()->AdvanceFrame(++frame);
        respecify = vbo->GetBufferRespecifyCount();
        maps = vbo->GetBufferMapCount();
        start = Clock::now();
        for (const BatchItem& item : items)
        {
            device.Get()->SetWorldMatrixAndType(item.worldMatrix, 0);
            item.renderer->Render(0, channels);
        }
        perSpriteSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        perSpriteRespecify += vbo->GetBufferRespecifyCount() - respecify;
        perSpriteMaps += vbo->GetBufferMapCount() - maps;
    }
    const double frames = double(state.iterations());
    state.counters["ratio_vs_per_sprite"] = perSpriteSeconds > 0.0 ? batchedSeconds / perSpriteSeconds : 0.0;
    state.counters["batched_respecify_per_frame"] = double(batchedRespecify) / frames;
    state.counters["batched_maps_per_frame"] = double(batchedMaps) / frames;
    state.counters["per_sprite_respecify_per_frame"] = double(perSpriteRespecify) / frames;
    state.counters["per_sprite_maps_per_frame"] = double(perSpriteMaps) / frames;
    device.Get()->EndGeometryJobFrame();
    for (SpriteRenderer* renderer : renderers)
        Object::DeleteObject(renderer);
    Object::DeleteObject(sprite);
}
BENCHMARK(BM_SpritesBatchedAgainstOneDrawPerSprite)->Arg(10000)->Unit(benchmark::kMillisecond);
}
