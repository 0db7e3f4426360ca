// A colour change on 1,000 lights, each a Light component on its own game object: with nobody else
// holding the lights' blocks (changed in place), and with an active-light record of the running
// frame holding each block (the light continues with a private copy, which takes the old block's
// place on the light list). The peer is a plain loop over 1,000 LightParameters that copies each
// struct, stores the colour and derives the colour the frame reads (colour x intensity). Both run
// in the same iteration; `peer_ratio` is the loop's time over ours (the price of the component's
// bookkeeping and of the copies shows as a ratio below 1). Both sides must end with the same sum of
// final colours, and the held row with one private copy per light and iteration, else the row fails.
//
// A camera's culling of 1, 16, 256 and 4,096 spot and point lights: ours on the job system (four
// workers, ranges of at least 16 lights) against a serial loop making the same test and rectangle
// per light on the calling thread; the rows show where the jobs start to pay (the crossover). Both
// must find the same visible and off-screen lights with the same rectangles.
//
// The forward light split of 500 renderers with 1, 4 and 8 automatic point lights each: the
// importance sort and SelectForwardLights against a plain loop of the same sort that takes the
// first lights of the budget as pixel lights, the next four as vertex lights and counts the rest.
// Both must give the same pixel lights.
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>
#include <algorithm>
#include <cmath>
#include <random>
#include "Runtime/Camera/Culling/ForwardLightSelection.h"
#include "Runtime/Camera/Culling/LightCulling.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Lighting/Light.h"
#include "bench/Camera/CameraBenchSupport.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Player/PlayerClasses.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr size_t kLights = 1000;

class LightRig
{
public:
    LightRig()
    {
        static const bool registered = (RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(),
                                        ManagerTable::InitializeClassIDs(GetManagerTable()), true);
        (void)registered;
        static const char* const kComponents[] = {"Transform", "Light", nullptr};
        for (size_t i = 0; i < kLights; ++i)
        {
            GameObject& go = CreateGameObjectWithHideFlags("Bench Light", true, 0, kComponents);
            m_Objects.push_back(&go);
            Light* light = static_cast<Light*>(go.FindComponentByClassID(Light::kClassID));
            light->SetIntensity(0.5f + float(i % 7) * 0.25f);
            lights.push_back(light);
            plain.push_back(light->GetLightData());
        }
    }
    ~LightRig()
    {
        for (GameObject* go : m_Objects)
            DestroyObjectHighLevel(go);
    }

    std::vector<Light*> lights;
    std::vector<LightParameters> plain;

private:
    std::vector<GameObject*> m_Objects;
};

ColorRGBA ColorFor(size_t iteration, size_t light)
{
    const float t = float((iteration * 31 + light) % 255) / 255.0f;
    return ColorRGBA(t, 1.0f - t, 0.5f, 1.0f);
}

void LightColorChange(benchmark::State& state)
{
    const bool held = state.range(0) != 0;
    LightRig rig;
    std::vector<LightParameters> copies(kLights);
    std::vector<SharedLightData*> records(kLights, nullptr);
    double ours = 0.0, peer = 0.0, oursSum = 0.0, peerSum = 0.0;
    size_t iteration = 0, privateCopies = 0;
    for (auto _ : state)
    {
        if (held)
            for (size_t i = 0; i < kLights; ++i)
                (records[i] = &rig.lights[i]->GetLightData())->Retain();
        const Clock::time_point start = Clock::now();
        for (size_t i = 0; i < kLights; ++i)
            rig.lights[i]->SetColor(ColorFor(iteration, i));
        const Clock::time_point middle = Clock::now();
        for (size_t i = 0; i < kLights; ++i)
        {
            copies[i] = rig.plain[i];
            copies[i].m_Color = ColorFor(iteration, i);
            const ColorRGBA& c = copies[i].m_Color;
            const float intensity = copies[i].m_Intensity;
            copies[i].m_FinalColor = ColorRGBA(c.r * intensity, c.g * intensity, c.b * intensity, c.a * intensity);
        }
        benchmark::DoNotOptimize(copies.data());
        const Clock::time_point end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
        oursSum = peerSum = 0.0;
        for (size_t i = 0; i < kLights; ++i)
        {
            oursSum += rig.lights[i]->GetLightData().m_FinalColor.r + rig.lights[i]->GetLightData().m_FinalColor.g;
            peerSum += copies[i].m_FinalColor.r + copies[i].m_FinalColor.g;
        }
        if (held)
            for (size_t i = 0; i < kLights; ++i)
            {
                privateCopies += &rig.lights[i]->GetLightData() != records[i] ? 1 : 0;
                records[i]->Release();
            }
        ++iteration;
    }
    if (const std::string different = vexelbench::DifferentSums("final colour sum", oursSum, peerSum); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    // Held lights copy their data once per change; lights nobody holds are changed in place.
    const size_t expectedCopies = held ? iteration * kLights : 0;
    if (privateCopies != expectedCopies)
    {
        const std::string copies = "private copies " + std::to_string(privateCopies) + ", expected " + std::to_string(expectedCopies);
        state.SkipWithError(copies.c_str());
        return;
    }
    if (GetLightList().Count() != kLights)
    {
        state.SkipWithError("the light list does not hold every light");
        return;
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
    state.counters["private_copies_per_iteration"] = iteration > 0 ? double(privateCopies) / double(iteration) : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLights));
}
VEXEL_PEER_BENCHMARK(LightColorChange)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Lights made for one row, on a light list of their own; released at the end.
class LocalLightRig
{
public:
    explicit LocalLightRig(size_t count)
    {
        std::mt19937 random(5u);
        std::uniform_real_distribution<float> spread(-60.0f, 60.0f), depth(-20.0f, 120.0f), reach(2.0f, 15.0f);
        for (size_t i = 0; i < count; ++i)
        {
            SharedLightData* light = VEXEL_NEW(SharedLightData, kMemRenderer, kMemRenderer);
            light->m_Type = i % 3 == 0 ? kLightSpot : kLightPoint;
            // The first light is in the middle of the view, so that every row has a light to show.
            light->m_WorldPosition = i == 0 ? Vector3f(0.0f, 0.0f, 20.0f) : Vector3f(spread(random), spread(random) * 0.5f, depth(random));
            light->m_Range = reach(random);
            light->m_LightToWorld.SetTranslate(light->m_WorldPosition);
            light->m_WorldToLight.SetTranslate(-light->m_WorldPosition);
            m_Lights.push_back(light);
            list.Add(*light);
        }
    }
    ~LocalLightRig()
    {
        for (SharedLightData* light : m_Lights)
        {
            list.Remove(*light);
            light->Release();
        }
    }
    LightList list;

private:
    std::vector<SharedLightData*> m_Lights;
};

// A camera at the origin looking down +z: 60 degrees, square, near 0.3, far 100.
struct BenchCullCamera
{
    BenchCullCamera()
    {
        Matrix4x4f projection, view;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        camera.worldToClip = projection * view;
        ExtractProjectionPlanes(camera.worldToClip, planes);
        camera.planes = planes;
        camera.planeCount = 6;
        camera.position = Vector3f(0.0f, 0.0f, 0.0f);
        camera.forward = Vector3f(0.0f, 0.0f, 1.0f);
        camera.nearClip = 0.3f;
        camera.farClip = 100.0f;
    }
    Plane planes[6];
    LightCullingCamera camera;
};

void LightCullingOnJobs(benchmark::State& state)
{
    const size_t count = size_t(state.range(0));
    UseBenchJobWorkers(4);
    LocalLightRig rig(count);
    const BenchCullCamera view;
    LocalLightLists lists;
    lists.directional.reserve(count);
    lists.local.reserve(count);
    lists.spheres.reserve(count);
    std::vector<int32_t> serialVisible;
    std::vector<OffscreenLight> serialOffscreen;
    std::vector<LightScreenRecord> serialScreens(count);
    double ours = 0.0, peer = 0.0, oursRect = 0.0, peerRect = 0.0;
    uint64_t oursVisible = 0, peerVisible = 0, oursOff = 0, peerOff = 0;
    for (auto _ : state)
    {
        SplitLightsForCulling(rig.list, 0xFFFFFFFFu, lists);
        const Clock::time_point start = Clock::now();
        JobSyncPoint fence;
        ScheduleLocalLightCulling(view.camera, lists, JobSyncPoint(), fence);
        SyncFence(fence);
        const Clock::time_point middle = Clock::now();
        serialVisible.clear();
        serialOffscreen.clear();
        for (size_t i = 0; i < lists.local.size(); ++i)
        {
            const Sphere& sphere = lists.spheres[i];
            const float d = DistanceToPlanesOutside(sphere.center, view.camera.planes, view.camera.planeCount);
            serialScreens[i].nonEmpty = false;
            if (sphere.radius > d)
            {
                serialVisible.push_back(int32_t(i));
                serialScreens[i].nonEmpty = ComputeLightScreenRect(view.camera, *lists.local[i], serialScreens[i].rect);
            }
            else if (d < 2.0f * sphere.radius)
                serialOffscreen.push_back(OffscreenLight{int32_t(i), 1.0f - (d - sphere.radius) / sphere.radius});
        }
        benchmark::DoNotOptimize(serialScreens.data());
        const Clock::time_point end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
        oursVisible = lists.visible.size();
        peerVisible = serialVisible.size();
        oursOff = lists.offscreen.size();
        peerOff = serialOffscreen.size();
        oursRect = peerRect = 0.0;
        for (int32_t i : lists.visible)
            oursRect += lists.screens[size_t(i)].rect.width;
        for (int32_t i : serialVisible)
            peerRect += serialScreens[size_t(i)].rect.width;
    }
    DestroyJobSystem();
    SetDeviceProfile(GetDefaultDeviceProfile());
    // Visible lights and their rectangles are the work; off-screen records must match but may be
    // none (a single light in view has no neighbour outside it).
    const std::string offscreen = oursOff == peerOff ? std::string()
                                                     : "ours and the peer did different work: off-screen lights " + std::to_string(oursOff) +
                                                           " (ours) against " + std::to_string(peerOff) + " (peer)";
    for (const std::string& different : {vexelbench::DifferentWork("visible lights", oursVisible, peerVisible), offscreen,
                                         vexelbench::DifferentSums("rectangle widths", oursRect, peerRect)})
        if (!different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
    state.counters["visible"] = double(oursVisible);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
VEXEL_PEER_BENCHMARK(LightCullingOnJobs)->ArgName("lights")->Arg(1)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

void ForwardLightSplit(benchmark::State& state)
{
    constexpr size_t kRenderers = 500;
    constexpr int32_t kPixelLights = 2;
    const size_t perRenderer = size_t(state.range(0));
    LocalLightRig rig(perRenderer);
    ActiveLights active;
    rig.list.ForEach([&](SharedLightData& light) {
        light.Retain();  // the active lights drop theirs
        ActiveLight record;
        record.light = &light;
        record.type = kLightPoint;
        record.cullingMask = 0xFFFFFFFFu;
        record.luminance = 1.0f;
        active.lights.push_back(record);
    });
    // Each renderer's unsorted list: importance by the distance to its centre.
    std::mt19937 random(9u);
    std::uniform_real_distribution<float> place(-30.0f, 30.0f);
    std::vector<std::vector<PerObjectLightEntry>> lists(kRenderers);
    std::vector<ForwardLightRenderer> renderers(kRenderers);
    for (size_t r = 0; r < kRenderers; ++r)
    {
        renderers[r].bounds = AABB(Vector3f(place(random), place(random), place(random) + 40.0f), Vector3f(0.5f, 0.5f, 0.5f));
        for (size_t k = 0; k < perRenderer; ++k)
        {
            const ActiveLight& light = active.lights[k];
            const float d2 = SqrMagnitude(light.light->m_WorldPosition - renderers[r].bounds.m_Center);
            lists[r].push_back(PerObjectLightEntry{int32_t(k), light.luminance * LightImportanceAttenuation(d2, light.light->m_Range) +
                                                                   LightRenderModeBias(kLightRenderModeAuto)});
        }
    }
    ForwardLightSettings settings;
    settings.pixelLightCount = kPixelLights;
    dynamic_array<uint8_t> blocks(kMemTempAlloc);
    std::vector<PerObjectLightEntry> sorted, plainSorted;
    double ours = 0.0, peer = 0.0;
    uint64_t oursPixel = 0, peerPixel = 0, peerVertex = 0, peerSH = 0;
    auto byImportance = [](const PerObjectLightEntry& a, const PerObjectLightEntry& b) { return a.importance > b.importance; };
    for (auto _ : state)
    {
        blocks.clear();
        const Clock::time_point start = Clock::now();
        for (size_t r = 0; r < kRenderers; ++r)
        {
            sorted.assign(lists[r].begin(), lists[r].end());
            std::stable_sort(sorted.begin(), sorted.end(), byImportance);
            SelectForwardLights(blocks, sorted.data(), sorted.size(), active, renderers[r], settings);
        }
        const Clock::time_point middle = Clock::now();
        peerPixel = peerVertex = peerSH = 0;
        for (size_t r = 0; r < kRenderers; ++r)
        {
            plainSorted.assign(lists[r].begin(), lists[r].end());
            std::stable_sort(plainSorted.begin(), plainSorted.end(), byImportance);
            for (size_t k = 0; k < plainSorted.size(); ++k)
            {
                if (k < size_t(kPixelLights))
                    ++peerPixel;
                else if (k < size_t(kPixelLights) + 4)
                    ++peerVertex;
                else
                    ++peerSH;
            }
        }
        benchmark::DoNotOptimize(peerSH);
        const Clock::time_point end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
        oursPixel = 0;
        for (size_t offset = 0; offset < blocks.size();)
        {
            const ForwardLightsBlock& block = GetForwardLightsBlock(blocks, offset);
            oursPixel += uint64_t(block.addLightCount);
            offset += block.GetSize();
        }
    }
    if (const std::string different = vexelbench::DifferentWork("pixel lights", oursPixel, peerPixel); !different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRenderers));
}
VEXEL_PEER_BENCHMARK(ForwardLightSplit)->ArgName("lights")->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
}
