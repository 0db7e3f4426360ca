// The render queue sort: the parallel introsort against std::sort with the same opaque
// comparison on the same items, 100 to 10k forward items, with the job system's default workers.
// Both run in each iteration; peer_ratio is std::sort's time over ours.
// The render batcher on the recording device: 1,000 draws of 10 materials in the forward loop's
// order, a pass set-up only when the material changes and consecutive draws submitted together,
// against one SetPass and one DrawBuffers per item; both run in each iteration. Counters: draws per
// second of each, state changes (pass set-ups) per 1,000 draws of each, and peer_ratio, the plain
// loop's time over the batcher's.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <random>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include "bench/Camera/CameraBenchSupport.h"
#include "bench/Graphics/GraphicsBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;

void RenderQueueSortVsStdSort(benchmark::State& state)
{
    if (!JobSystemExists())
        InitJobSystem();
    const size_t count = size_t(state.range(0));
    std::mt19937 random(3u);
    std::vector<RenderObjectData> objects(count);
    std::vector<ForwardPassItem> items(count);
    for (size_t i = 0; i < count; ++i)
    {
        objects[i].queue = int16_t(2000 + random() % 3);
        objects[i].lightmapIndices = int32_t(random() % 4);
        objects[i].staticBatchMeshID = int32_t(random() % 8);
        objects[i].distanceKey = -float(random() % 10000) * 0.01f;
        items[i] = ForwardPassItem{nullptr, int32_t(i), uint32_t(random() % 2) | kForwardFirstPassBit};
    }
    std::vector<ForwardPassItem> ours, peer;
    double oursTime = 0.0, peerTime = 0.0;
    // Adjacent pairs in the comparison's order after each sort, counted untimed: count - 1 per
    // iteration when a side sorted its items.
    uint64_t oursOrdered = 0, peerOrdered = 0;
    const OpaqueForwardItemLess less{objects.data(), true};
    auto ordered = [&](const std::vector<ForwardPassItem>& sorted) {
        uint64_t pairs = 0;
        for (size_t i = 1; i < sorted.size(); ++i)
            pairs += less(sorted[i], sorted[i - 1]) ? 0 : 1;
        return pairs;
    };
    for (auto _ : state)
    {
        ours = items;
        peer = items;
        const Clock::time_point start = Clock::now();
        JobSyncPoint fence;
        SortOpaqueForwardItems(objects.data(), ours.data(), ours.size(), true, fence);
        SyncFence(fence);
        const Clock::time_point middle = Clock::now();
        std::sort(peer.begin(), peer.end(), OpaqueForwardItemLess{objects.data(), true});
        const Clock::time_point end = Clock::now();
        oursTime += std::chrono::duration<double>(middle - start).count();
        peerTime += std::chrono::duration<double>(end - middle).count();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(peer.data());
        oursOrdered += ordered(ours);
        peerOrdered += ordered(peer);
    }
    const std::string mismatch = vexelbench::DifferentWork("items in sorted order", oursOrdered, peerOrdered);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTime, oursTime);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
}

VEXEL_PEER_BENCHMARK(RenderQueueSortVsStdSort)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

namespace
{
// A 36-vertex mesh: one DrawBuffers alone, and one DrawBuffers for a whole batch.
class BenchMeshRenderer : public BaseRenderer
{
public:
    BenchMeshRenderer() : BaseRenderer(1) { m_Range.topology = kPrimitiveTriangles; }
    int GetLayer() const override { return 0; }
    void UpdateTransformInfo() override {}
    bool CanRenderMultiple() const override { return true; }
    void Render(int32_t, const ChannelAssigns& channels) override { Draw(36, channels); }
    void RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels) override { Draw(36 * batch.count, channels); }
    void Draw(int32_t vertices, const ChannelAssigns& channels)
    {
        m_Range.vertexCount = vertices;
        GetGfxDevice()->DrawBuffers(nullptr, &m_Stream, 1, &m_Range, 1, nullptr, channels);
    }

private:
    VertexStream m_Stream;
    DrawRange m_Range;
};

void RenderBatcherVsSetPassPerItem(benchmark::State& state)
{
    EnsureGraphicsBenchClasses();
    BenchRecordingDevice device;
    SetGfxDevice(&device);
    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
    shader->SetScript(EngineString(kBenchShaderText));
    constexpr int kItems = 1000, kMaterials = 10;
    std::vector<Vexel::Material*> materials;
    for (int m = 0; m < kMaterials; ++m)
        materials.push_back(Vexel::Material::CreateMaterial(shader, 0));
    std::vector<BenchMeshRenderer> renderers(kItems);
    std::vector<VisibleRendererData> nodes(kItems);
    for (int i = 0; i < kItems; ++i)
        nodes[size_t(i)].renderer = &renderers[size_t(i)];
    Tincture::Pass* pass = shader->GetParsedForm()->GetSubShader(0)->GetPass(0);
    GlobalShaderState& global = *GetGlobalShaderState();
    // Items in the forward loop's order: grouped by material.
    auto materialOf = [&](int i) { return materials[size_t(i * kMaterials / kItems)]; };

    double oursTime = 0.0, peerTime = 0.0;
    int64_t oursChanges = 0, peerChanges = 0, oursDraws = 0, peerDraws = 0;
    uint64_t oursItems = 0, peerItems = 0;  // items handed to a draw, each side
    for (auto _ : state)
    {
        device.Reset();
        const Clock::time_point start = Clock::now();
        {
            RenderBatcher batcher;
            const Vexel::Material* current = nullptr;
            const ChannelAssigns* channels = nullptr;
            for (int i = 0; i < kItems; ++i)
            {
                Vexel::Material* material = materialOf(i);
                if (material != current)
                {
                    batcher.Flush();
                    channels = material->SetPassWithShader(pass, global, shader, 0);
                    current = material;
                    ++oursChanges;
                }
                if (channels != nullptr)
                {
                    batcher.AddRenderer(renderers[size_t(i)], nodes[size_t(i)], 0, channels, kPassFlagCanBatch);
                    ++oursItems;
                }
            }
            batcher.Flush();
        }
        const Clock::time_point middle = Clock::now();
        oursDraws += device.CountCalls(kGfxSlot_DrawBuffers);
        device.Reset();
        const Clock::time_point peerStart = Clock::now();
        for (int i = 0; i < kItems; ++i)
        {
            const ChannelAssigns* channels = materialOf(i)->SetPassWithShader(pass, global, shader, 0);
            ++peerChanges;
            device.SetWorldMatrixAndType(nodes[size_t(i)].transform.worldMatrix, 0);
            if (channels != nullptr)
            {
                renderers[size_t(i)].Render(0, *channels);
                ++peerItems;
            }
        }
        const Clock::time_point end = Clock::now();
        peerDraws += device.CountCalls(kGfxSlot_DrawBuffers);
        oursTime += std::chrono::duration<double>(middle - start).count();
        peerTime += std::chrono::duration<double>(end - peerStart).count();
    }
    const double items = double(state.iterations()) * kItems;
    state.counters["draws_per_second"] = oursTime > 0.0 ? items / oursTime : 0.0;
    state.counters["peer_draws_per_second"] = peerTime > 0.0 ? items / peerTime : 0.0;
    state.counters["state_changes_per_1000_draws"] = items > 0.0 ? 1000.0 * double(oursChanges) / items : 0.0;
    state.counters["peer_state_changes_per_1000_draws"] = items > 0.0 ? 1000.0 * double(peerChanges) / items : 0.0;
    state.counters["device_draws_per_1000_items"] = items > 0.0 ? 1000.0 * double(oursDraws) / items : 0.0;
    state.counters["peer_device_draws_per_1000_items"] = items > 0.0 ? 1000.0 * double(peerDraws) / items : 0.0;
    const std::string mismatch = vexelbench::DifferentWork("items drawn", oursItems, peerItems);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTime, oursTime);
    state.SetItemsProcessed(int64_t(items));
    for (Vexel::Material* material : materials)
        Object::DeleteObject(material);
    Object::DeleteObject(shader);
    SetGfxDevice(nullptr);
}
}

VEXEL_PEER_BENCHMARK(RenderBatcherVsSetPassPerItem)->Unit(benchmark::kMicrosecond);
