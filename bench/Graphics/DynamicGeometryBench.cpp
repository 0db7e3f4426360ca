// 10,000 sprites and 1,000 lines of 8 points a frame through the OpenGL ES device's dynamic vertex
// buffer (mode 1: a buffer of its own for every chunk, sized exactly). The batched frame draws the
// sprites with SpriteRenderer::RenderMultiple (geometry jobs, one chunk and one draw per 8,000-odd
// sprites) and the lines with one batch preparation (geometry jobs writing every strip into one
// chunk) and one range draw; the peer frame, in the same iteration, gives every sprite and every
// line a chunk and a draw of its own (Render). peer_ratio is the peer frame's time over the
// batched frame's, once both drew as many vertices; reallocate_per_frame and maps_per_frame count the dynamic buffers given new
// storage and the writes begun in a frame, and draw_calls_per_frame the device's draws, for both
// ways (batched_*, one_each_*).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "bench/Graphics/GraphicsBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr int32_t kSprites = 10000;
constexpr int32_t kLines = 1000;
constexpr uint32_t kLinePoints = 8;

// What one way of drawing a frame cost, summed over the iterations.
struct FrameCounts
{
    double seconds = 0.0;
    uint64_t reallocs = 0, maps = 0, draws = 0;
    uint64_t vertices = 0;  // drawn through the device's ranges
};

void BM_SpritesAndLinesBatchedAgainstOneDrawEach(benchmark::State& state)
{
    EnsureGraphicsBenchClasses();
    const bool ownJobs = !JobSystemExists();
    if (ownJobs)
        InitJobSystem();
    BenchDeviceGLES bench(state);
    GfxDeviceGLES* device = bench.Get();
    if (device == nullptr)
        return;
    GenericDynamicVBO* vbo = dynamic_cast<GenericDynamicVBO*>(&device->GetDynamicVBO());
    if (vbo == nullptr)
    {
        state.SkipWithError("the device's dynamic buffer is not the generic one");
        return;
    }

    Sprite* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kRegisterLocking));
    sprite->m_Rect = Rectf(0, 0, 16, 16);
    SharedSpriteRenderData& mesh = sprite->GetSpriteRenderData().UnshareData();
    for (Vector3f p : {Vector3f(-0.08f, -0.08f, 0), Vector3f(0.08f, -0.08f, 0), Vector3f(0.08f, 0.08f, 0), Vector3f(-0.08f, 0.08f, 0)})
        mesh.vertices.push_back(SpriteVertex{p, Vector2f(0, 0)});
    for (uint16_t i : {0, 1, 2, 0, 2, 3})
        mesh.indices.push_back(i);
    std::vector<SpriteRenderer*> sprites;
    std::vector<BatchItem> spriteItems;
    for (int32_t i = 0; i < kSprites; ++i)
    {
        SpriteRenderer* renderer =
            static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
        renderer->SetSprite(sprite->GetInstanceID());
        sprites.push_back(renderer);
        Matrix4x4f m;
        m.Get(0, 3) = float(i % 100) * 0.01f;
        m.Get(1, 3) = float(i / 100) * 0.01f;
        spriteItems.push_back(BatchItem{m, renderer, -1, 0, 0});
    }
    std::vector<LineRenderer*> lines;
    std::vector<BatchItem> lineItems;
    for (int32_t i = 0; i < kLines; ++i)
    {
        LineRenderer* line = static_cast<LineRenderer*>(Object::Produce(LineRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
        line->SetDefaultValues();
        Vector3f points[kLinePoints];
        for (uint32_t p = 0; p < kLinePoints; ++p)
            points[p] = Vector3f(float(p) - 4.0f, std::sin(float(i) * 0.1f + float(p)), float(i % 10));
        line->SetPositions(points, kLinePoints);
        line->SetWidth(0.2f, 0.05f);
        lines.push_back(line);
        lineItems.push_back(BatchItem{Matrix4x4f(), line, -1, 0, 0});
    }
    StripCamera camera;
    camera.worldToCamera.SetTranslate(Vector3f(0, 0, -50));
    camera.cameraToWorld.SetTranslate(Vector3f(0, 0, 50));
    camera.worldToClip = camera.worldToCamera;
    const ChannelAssigns spriteChannels;
    ChannelAssigns lineChannels;
    lineChannels.Bind(0, 0);
    lineChannels.Bind(2, 1);
    const BatchDesc spriteBatch{spriteItems.data(), kSprites, 1};
    const BatchDesc lineBatch{lineItems.data(), kLines, 0};

    FrameCounts batched, oneEach;
    uint16_t frame = 0;
    // One frame drawn one way; a new frame of the dynamic buffer makes every strip stale.
    auto measure = [&](FrameCounts& counts, auto&& draw) {
        device->AdvanceFrame(++frame);
        const uint64_t reallocs = vbo->GetBufferReallocationCount(), maps = vbo->GetBufferMapCount();
        const int32_t draws = device->GetFrameStats().drawBufferCalls, vertices = device->GetFrameStats().rangeVertices;
        const Clock::time_point start = Clock::now();
        draw();
        device->FlushCommands();
        counts.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        counts.reallocs += vbo->GetBufferReallocationCount() - reallocs;
        counts.maps += vbo->GetBufferMapCount() - maps;
        counts.draws += uint64_t(device->GetFrameStats().drawBufferCalls - draws);
        counts.vertices += uint64_t(device->GetFrameStats().rangeVertices - vertices);
    };
    for (auto _ : state)
    {
        device->BeginFrame();
        measure(batched, [&] {
            sprites[0]->RenderMultiple(spriteBatch, spriteChannels);
            LineRenderer::PrepareGeometryBatch(lines.data(), uint32_t(lines.size()), camera);
            lines[0]->RenderMultiple(lineBatch, lineChannels);
        });
        measure(oneEach, [&] {
            for (const BatchItem& item : spriteItems)
            {
                device->SetWorldMatrixAndType(item.worldMatrix, 0);
                item.renderer->Render(0, spriteChannels);
            }
            for (LineRenderer* line : lines)
            {
                LineRenderer::PrepareGeometryBatch(&line, 1, camera);
                line->Render(0, lineChannels);
            }
        });
        device->EndFrame();
    }
    const double frames = double(std::max<int64_t>(state.iterations(), 1));
    const std::string mismatch = vexelbench::DifferentWork("vertices drawn", batched.vertices, oneEach.vertices);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(oneEach.seconds, batched.seconds);
    state.counters["batched_ms_per_frame"] = 1000.0 * batched.seconds / frames;
    state.counters["one_each_ms_per_frame"] = 1000.0 * oneEach.seconds / frames;
    state.counters["batched_reallocate_per_frame"] = double(batched.reallocs) / frames;
    state.counters["batched_maps_per_frame"] = double(batched.maps) / frames;
    state.counters["batched_draw_calls_per_frame"] = double(batched.draws) / frames;
    state.counters["one_each_reallocate_per_frame"] = double(oneEach.reallocs) / frames;
    state.counters["one_each_maps_per_frame"] = double(oneEach.maps) / frames;
    state.counters["one_each_draw_calls_per_frame"] = double(oneEach.draws) / frames;
    device->EndGeometryJobFrame();
    for (LineRenderer* line : lines)
        Object::DeleteObject(line);
    for (SpriteRenderer* renderer : sprites)
        Object::DeleteObject(renderer);
    Object::DeleteObject(sprite);
    if (ownJobs)
        DestroyJobSystem();
}
VEXEL_PEER_BENCHMARK(BM_SpritesAndLinesBatchedAgainstOneDrawEach)->Unit(benchmark::kMillisecond);
}
