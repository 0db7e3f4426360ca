// The scene cull against a brute-force loop over the same renderers (one node test, the plain
// six-plane box test and the layer distance per renderer, on the calling thread), and the
// transposed box-plane test against the plane-by-plane one. Both run in the same iteration and
// the counter peer_ratio is the brute-force (or plane-by-plane) time over ours.
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>
#include <vector>
#include "Runtime/Camera/Culling/CullScene.h"
#include "Runtime/Camera/Culling/RendererVisibility.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "bench/Camera/CameraBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;

class BenchRenderer : public BaseRenderer
{
public:
    BenchRenderer(const AABB& bounds, int layer) : BaseRenderer(1), m_Layer(layer) { m_TransformInfo.worldAABB = bounds; }
    int GetLayer() const override { return m_Layer; }
    void UpdateTransformInfo() override {}

private:
    int m_Layer;
};

std::vector<AABB> RandomBoxes(size_t count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-150.0f, 150.0f), extent(0.1f, 3.0f);
    std::vector<AABB> boxes;
    for (size_t i = 0; i < count; ++i)
        boxes.push_back(AABB(Vector3f(position(random), position(random) * 0.3f, position(random)), Vector3f(extent(random), extent(random), extent(random))));
    return boxes;
}

void SetPlanes(SceneCullingParameters& p)
{
    Matrix4x4f projection, view;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 120.0f);
    view.SetTRS(Vector3f(0, 0, 0), Quaternionf::identity(), Vector3f(1, 1, -1));
    p.worldToClipMatrix = projection * view;
    ExtractProjectionPlanes(p.worldToClipMatrix, p.cullingPlanes);
    p.cullingPlaneCount = 6;
    p.cullingMask = 0x7FFFFFFFu;
    p.layerCullMode = kLayerCullSpherical;
    for (float& d : p.layerFarCullDistances)
        d = 80.0f;
    PrepareOptimizedPlanes(p);
}

void CullSceneVsBruteForce(benchmark::State& state)
{
    const size_t count = size_t(state.range(0));
    UseBenchJobWorkers(uint32_t(state.range(1)));
    RendererScene scene;
    std::vector<std::unique_ptr<BenchRenderer>> renderers;
    const std::vector<AABB> boxes = RandomBoxes(count);
    for (size_t i = 0; i < count; ++i)
    {
        renderers.push_back(std::make_unique<BenchRenderer>(boxes[i], int(i % 32)));
        renderers.back()->m_TransformDirty = renderers.back()->m_BoundsDirty = false;
        scene.AddRenderer(*renderers.back());
    }
    double ours = 0.0, peer = 0.0;
    uint64_t oursVisible = 0, peerVisible = 0;
    std::vector<int32_t> reference;
    reference.reserve(count);
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        CullResults results;
        SetPlanes(results.sceneCullingParameters);
        SetRendererLists(scene, nullptr, results.sceneCullingParameters);
        CullScene(nullptr, results);
        benchmark::DoNotOptimize(results.visibleRenderers.data());
        const Clock::time_point middle = Clock::now();
        oursVisible += results.visibleRenderers.size();
        const SceneCullingParameters& p = results.sceneCullingParameters;
        reference.clear();
        for (size_t i = 0; i < scene.GetRendererCount(); ++i)
        {
            const SceneNode& node = scene.GetNodes()[i];
            const AABB& box = scene.GetBounds()[i];
            if (IsNodeVisible(node, p) && IntersectAABBPlanes(box, p.cullingPlanes, 6) && IsNodeInsideLayerCullDistance(node, box, p))
                reference.push_back(int32_t(i));
        }
        benchmark::DoNotOptimize(reference.data());
        const Clock::time_point end = Clock::now();
        peerVisible += reference.size();
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
    }
    const std::string mismatch = vexelbench::DifferentWork("visible renderers", oursVisible, peerVisible);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    DestroyJobSystem();
    SetDeviceProfile(GetDefaultDeviceProfile());
}
VEXEL_PEER_BENCHMARK(CullSceneVsBruteForce)->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2, 4}})->Unit(benchmark::kMicrosecond);

void BoxesAgainstSixPlanes(benchmark::State& state)
{
    const std::vector<AABB> boxes = RandomBoxes(4096);
    SceneCullingParameters p;
    SetPlanes(p);
    double ours = 0.0, peer = 0.0;
    uint64_t oursInside = 0, peerInside = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        int inside = 0;
        for (const AABB& box : boxes)
            inside += IntersectAABBOptimizedPlanes(box, p.optimizedPlanes, p.optimizedPlaneCount) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
        const Clock::time_point middle = Clock::now();
        int naive = 0;
        for (const AABB& box : boxes)
            naive += IntersectAABBPlanes(box, p.cullingPlanes, 6) ? 1 : 0;
        benchmark::DoNotOptimize(naive);
        const Clock::time_point end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
        oursInside += uint64_t(inside);
        peerInside += uint64_t(naive);
    }
    const std::string mismatch = vexelbench::DifferentWork("boxes inside the planes", oursInside, peerInside);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
    state.counters["boxes_per_second"] = benchmark::Counter(double(state.iterations()) * double(boxes.size()) / (ours > 0.0 ? ours : 1.0));
}
VEXEL_PEER_BENCHMARK(BoxesAgainstSixPlanes);
}
