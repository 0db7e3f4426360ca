// Shadow casters of one directional light: the light set-up's caster culling of 10,000 seeded
// boxes (its caster planes and the culling jobs, at 0 and 4 workers) against a brute-force loop
// testing each box against the same planes on the calling thread; and the sort of 10,000 caster
// items by their 64-bit key with the parallel introsort against std::sort. Each peer runs in the
// same iteration as ours; the counter peer_ratio is the peer's time over ours.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <random>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/CullScene.h"
#include "Runtime/Camera/Culling/Intersection.h"
#include "Runtime/Camera/Culling/LightSetup.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "bench/Camera/CameraBenchSupport.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr size_t kCasters = 10000;

class BenchCaster : public BaseRenderer
{
public:
    explicit BenchCaster(const AABB& bounds) : BaseRenderer(1)
    {
        m_TransformInfo.worldAABB = bounds;
        m_TransformDirty = m_BoundsDirty = false;
    }
    int GetLayer() const override { return 0; }
    void UpdateTransformInfo() override {}
};

class ShadowBenchScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 1000; }
    int GetHeight() const override { return 500; }
};

// A camera at (3, 2, -5) looking down +z over 10,000 seeded boxes, a quality level with shadows
// to 40, and a directional light with hard shadows falling steeply towards +z.
class CasterScene
{
public:
    CasterScene()
    {
        RegisterCameraBenchClassesOnce();
        m_PreviousDevice = GetGfxDevice();
        SetGfxDevice(&m_Device);
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(ShadowBenchScreen, kMemManager); });
        InitScreenManager();
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Quality->SetDefaultValues();
        QualitySetting level = m_Quality->GetCurrent();
        level.shadows = 1;
        level.shadowDistance = 40.0f;
        level.shadowCascades = 1;
        m_Quality->GetLevels().assign(1, level);
        m_Quality->SetCurrentIndexForLoad(0);
        m_PreviousQuality = GetManagerFromContext(kQualitySettings);
        SetManagerInContext(kQualitySettings, m_Quality);

        static const char* const kCameraComponents[] = {"Transform", "Camera", nullptr};
        m_CameraObject = &CreateGameObject("Shadow Bench Camera", kCameraComponents);
        m_CameraObject->GetTransform().SetPosition(Vector3f(3, 2, -5));
        camera = m_CameraObject->QueryComponent<Camera>();
        camera->SetNear(0.3f);
        camera->SetFar(100.0f);

        std::mt19937 random(1234);
        std::uniform_real_distribution<float> position(-90.0f, 90.0f), extent(0.1f, 3.0f);
        for (size_t i = 0; i < kCasters; ++i)
        {
            m_Casters.push_back(std::make_unique<BenchCaster>(AABB(Vector3f(position(random), position(random) * 0.5f, position(random)),
                                                                   Vector3f(extent(random), extent(random), extent(random)))));
            m_Casters.back()->SetSceneHandle(scene.AddRenderer(*m_Casters.back()));
        }

        m_Light = VEXEL_NEW(SharedLightData, kMemRenderer, kMemRenderer);
        m_Light->m_Type = kLightDirectional;
        m_Light->m_Shadows.m_Type = 1;
        const Vector3f forward = Normalize(Vector3f(0.3f, -1.0f, 0.4f));
        const Vector3f right = Normalize(Cross(Vector3f(0, 0, 1), forward));
        m_Light->m_LightToWorld.SetBasisAndPosition(Vector3f(0, 0, 0), right, Cross(forward, right), forward);
        InvertMatrix4x4Full(m_Light->m_LightToWorld, m_Light->m_WorldToLight);
        GetLightList().Add(*m_Light);
    }
    ~CasterScene()
    {
        m_Light->Release();
        for (auto& caster : m_Casters)
        {
            scene.RemoveRenderer(caster->GetSceneHandle());
            caster->SetSceneHandle(kInvalidSceneHandle);
        }
        DestroyObjectHighLevel(m_CameraObject);
        SetManagerInContext(kQualitySettings, m_PreviousQuality);
        Object::DeleteObject(m_Quality);
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
        SetGfxDevice(m_PreviousDevice);
    }

    // The camera's cull parameters and shadow record, then the light set-up with its caster jobs
    // waited for.
    void CullCasters(CullResults& results)
    {
        SceneCullingParameters& p = results.sceneCullingParameters;
        SetupSceneCullingParameters(*camera, p);
        p.cullLights = true;
        SetRendererLists(scene, nullptr, p);
        results.shadowCullData = new (VEXEL_MALLOC_ALIGNED(kMemTempAlloc, sizeof(ShadowCullData), 16)) ShadowCullData();
        SetupShadowCullData(*camera, camera->GetPosition(), ShadowReplacement(), &p, *results.shadowCullData);
        SetupLightsAndShadows(p, results);
        for (ShadowedLight& light : results.shadowedLights)
            SyncFence(light.fence);
    }

    Camera* camera = nullptr;
    RendererScene scene;

private:
    BenchRecordingDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    QualitySettings* m_Quality = nullptr;
    GameManager* m_PreviousQuality = nullptr;
    GameObject* m_CameraObject = nullptr;
    std::vector<std::unique_ptr<BenchCaster>> m_Casters;
    SharedLightData* m_Light = nullptr;
};

void ShadowCasterCullingVsBruteForce(benchmark::State& state)
{
    UseBenchJobWorkers(uint32_t(state.range(0)));
    {
        CasterScene casters;
        std::vector<int32_t> reference;
        reference.reserve(kCasters);
        double ours = 0.0, peer = 0.0;
        size_t kept = 0;
        for (auto _ : state)
        {
            CullResults results;
            const Clock::time_point start = Clock::now();
            casters.CullCasters(results);
            const Clock::time_point middle = Clock::now();
            if (results.shadowedLights.empty())
            {
                state.SkipWithError("no shadowed light");
                break;
            }
            // The peer: every node of the list against the light's caster planes, in order.
            const SceneCullingParameters& p = results.shadowedLights[0].cullingParameters;
            const RendererList& list = p.rendererLists[kDynamicRenderers];
            reference.clear();
            for (size_t n = 0; n < list.count; ++n)
                if (list.nodes[n].renderer->m_CastShadows != kShadowCastingOff &&
                    IntersectAABBPlanes(list.bounds[n], p.cullingPlanes, p.cullingPlaneCount))
                    reference.push_back(int32_t(n));
            benchmark::DoNotOptimize(reference.data());
            const Clock::time_point end = Clock::now();
            kept = results.shadowedLights[0].casters[kDynamicRenderers].count;
            ours += std::chrono::duration<double>(middle - start).count();
            peer += std::chrono::duration<double>(end - middle).count();
        }
        state.counters["peer_ratio"] = ours > 0.0 ? peer / ours : 0.0;
        state.counters["casters_kept"] = double(kept);
        state.counters["peer_kept"] = double(reference.size());
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCasters));
    }
    DestroyJobSystem();
    SetDeviceProfile(GetDefaultDeviceProfile());
}
BENCHMARK(ShadowCasterCullingVsBruteForce)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

void ShadowCasterSortVsStdSort(benchmark::State& state)
{
    UseBenchJobWorkers(uint32_t(state.range(0)));
    std::mt19937 random(11);
    std::vector<ShadowCasterSortItem> items(kCasters);
    for (size_t i = 0; i < kCasters; ++i)
        items[i] = ShadowCasterSortItem{MakeShadowCasterSortKey(random() % 16 == 0, nullptr, 0, float(random() % 16384) / 16383.0f),
                                        int32_t(i), int64_t(i)};
    std::vector<ShadowCasterSortItem> ours, peer;
    double oursTime = 0.0, peerTime = 0.0;
    for (auto _ : state)
    {
        ours = items;
        peer = items;
        const Clock::time_point start = Clock::now();
        JobSyncPoint fence;
        ParallelIntroSort(ours.data(), ours.size(), ShadowCasterSortItemLess(), fence);
        SyncFence(fence);
        const Clock::time_point middle = Clock::now();
        std::sort(peer.begin(), peer.end(), ShadowCasterSortItemLess());
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(peer.data());
        oursTime += std::chrono::duration<double>(middle - start).count();
        peerTime += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["peer_ratio"] = oursTime > 0.0 ? peerTime / oursTime : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCasters));
    DestroyJobSystem();
    SetDeviceProfile(GetDefaultDeviceProfile());
}
BENCHMARK(ShadowCasterSortVsStdSort)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);
}
