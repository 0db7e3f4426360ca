#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>
#include "CameraTestSupport.h"
#include "CullingTestSupport.h"
#include "WorkerCountTestSupport.h"
#include "Runtime/Camera/Culling/ForwardLightSelection.h"
#include "Runtime/Camera/Culling/LightSetup.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"
#include "Runtime/Lighting/LightList.h"

namespace
{
// Lights made for one test: each is released (and leaves the light list) at the end.
class TestLights
{
public:
    ~TestLights()
    {
        for (SharedLightData* light : m_Lights)
            light->Release();
    }
    SharedLightData& Make(int32_t type, float intensity = 1.0f, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f), float range = 10.0f)
    {
        SharedLightData* light = VEXEL_NEW(SharedLightData, kMemRenderer, kMemRenderer);
        light->m_Type = type;
        light->m_Intensity = intensity;
        light->m_WorldPosition = position;
        light->m_Range = range;
        light->m_LightToWorld.SetTranslate(position);
        light->m_WorldToLight.SetTranslate(-position);
        light->m_InstanceID = int32_t(m_Lights.size()) * 2 + 2;
        m_Lights.push_back(light);
        return *light;
    }
    SharedLightData& Enable(SharedLightData& light)
    {
        GetLightList().Add(light);
        return light;
    }
    // A spot light's cone: full angle in degrees, along `forward` (normalised here).
    SharedLightData& Aim(SharedLightData& light, const Vector3f& forward, float spotAngle)
    {
        const Vector3f f = Normalize(forward);
        const Vector3f helper = std::fabs(f.y) > 0.9f ? Vector3f(0.0f, 0.0f, 1.0f) : Vector3f(0.0f, 1.0f, 0.0f);
        const Vector3f right = Normalize(Cross(helper, f));
        light.m_LightToWorld.SetBasisAndPosition(light.m_WorldPosition, right, Cross(f, right), f);
        InvertMatrix4x4Full(light.m_LightToWorld, light.m_WorldToLight);
        light.m_SpotAngle = spotAngle;
        const float half = spotAngle * 0.5f * 3.14159265f / 180.0f;
        light.m_CotanHalfSpotAngle = 1.0f / std::tan(half);
        light.m_InvCosHalfSpotAngle = 1.0f / std::cos(half);
        return light;
    }
    SharedLightData& At(size_t i) { return *m_Lights[i]; }

private:
    std::vector<SharedLightData*> m_Lights;
};

TEST(Lights, UsableFilterAndBakeStates)
{
    TestLights lights;
    struct Case
    {
        const char* name;
        int32_t type;
        bool actuallyLightmapped;
        int32_t lightmapping;
        uint32_t mask;
        float intensity;
        float range;
        bool usable;
    };
    const Case cases[] = {
        {"realtime point", kLightPoint, false, 4, 1, 1.0f, 10.0f, true},
        {"area", kLightArea, false, 4, 1, 1.0f, 10.0f, false},
        {"baked", kLightPoint, true, 1, 1, 1.0f, 10.0f, true},
        {"lightmapped otherwise", kLightPoint, true, 2, 1, 1.0f, 10.0f, false},
        {"other layers", kLightPoint, false, 4, 2, 1.0f, 10.0f, false},
        {"too dim", kLightPoint, false, 4, 1, 0.0009f, 10.0f, false},
        {"dim enough", kLightPoint, false, 4, 1, 0.001f, 10.0f, true},
        {"no range", kLightPoint, false, 4, 1, 1.0f, 0.0f, false},
        {"spot without range", kLightSpot, false, 4, 1, 1.0f, 0.0005f, false},
    };
    for (const Case& c : cases)
    {
        SharedLightData& light = lights.Make(c.type, c.intensity, Vector3f(0.0f, 0.0f, 0.0f), c.range);
        light.m_ActuallyLightmapped = c.actuallyLightmapped;
        light.m_Lightmapping = c.lightmapping;
        light.m_CullingMask = c.mask;
        EXPECT_EQ(IsLightUsableForCamera(light, 1), c.usable) << c.name;
    }
    EXPECT_EQ(GetLightShadowResolution(lights.Make(kLightPoint), 2), 2);
}

TEST(Lights, MainLightIsTheBrightestImportantOne)
{
    TestLights lights;
    SharedLightData& dim = lights.Make(kLightDirectional, 0.5f);
    SharedLightData& bright = lights.Make(kLightDirectional, 2.0f);
    SharedLightData& brightest = lights.Make(kLightDirectional, 8.0f);
    brightest.m_RenderMode = kLightRenderModeNotImportant;
    SharedLightData& shadowed = lights.Make(kLightDirectional, 0.2f);
    shadowed.m_Shadows.m_Type = 1;
    SharedLightData& twin = lights.Make(kLightDirectional, 2.0f);
    struct Case
    {
        std::vector<const SharedLightData*> lights;
        int32_t main;
    };
    const Case cases[] = {
        {{}, -1},
        {{&brightest}, -1},
        {{&dim, &bright, &brightest}, 1},
        {{&bright, &shadowed}, 1},      // 0.2 x 16 beats 2
        {{&bright, &twin}, 0},          // equal values: the earlier one
        {{&dim, &brightest}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectMainLight(c.lights.data(), c.lights.size()), c.main);
}

// A camera at the origin looking down +z: 60 degrees, square, near 0.3, far 100.
SceneCullingParameters MakeParameters()
{
    SceneCullingParameters p;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    Matrix4x4f view;
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    p.worldToClipMatrix = projection * view;
    ExtractProjectionPlanes(p.worldToClipMatrix, p.cullingPlanes);
    p.cullingPlaneCount = 6;
    p.position = Vector3f(0.0f, 0.0f, 0.0f);
    p.viewDirection = Vector3f(0.0f, 0.0f, 1.0f);
    p.nearClip = 0.3f;
    p.farClip = 100.0f;
    p.cullLights = true;
    return p;
}

TEST(LightSetup, SectionsPutTheMainLightFirstAndSplitLocalLightsByScreen)
{
    JobWorkerScope workers(2);
    ClearLogged();
    TestLights lights;
    lights.Enable(lights.Make(kLightDirectional, 0.5f));
    SharedLightData& sun = lights.Enable(lights.Make(kLightDirectional, 1.0f));
    SharedLightData& onScreen = lights.Enable(lights.Make(kLightPoint, 1.0f, Vector3f(0.0f, 0.0f, 20.0f), 5.0f));
    // Beside the view: 15 outside the right plane with range 10, off screen with fade 0.5.
    SharedLightData& beside = lights.Enable(lights.Make(kLightPoint, 1.0f, Vector3f(25.0f / 0.8660254f, 0.0f, 20.0f), 10.0f));
    lights.Enable(lights.Make(kLightPoint, 1.0f, Vector3f(80.0f, 0.0f, 20.0f), 10.0f));  // too far out: not active
    SharedLightData& odd = lights.Enable(lights.Make(7));
    CullResults results;
    SetupLightsAndShadows(MakeParameters(), results);
    const ActiveLights& active = results.activeLights;
    EXPECT_EQ(CountLogged("Unsupported light type"), 1u);
    (void)odd;
    ASSERT_EQ(active.lights.size(), 4u);
    EXPECT_TRUE(active.hasMainLight);
    EXPECT_EQ(active.counts[kActiveDirectionalLights], 2u);
    EXPECT_EQ(active.lights[0].light, &sun);
    EXPECT_EQ(active.counts[kActivePointLights], 1u);
    EXPECT_EQ(active.lights[2].light, &onScreen);
    EXPECT_TRUE(active.lights[2].onScreen);
    EXPECT_GT(active.lights[2].screenRect.width, 0.0f);
    EXPECT_LT(active.lights[2].screenRect.width, 1.0f);
    EXPECT_EQ(active.counts[kActiveOffscreenPointLights], 1u);
    EXPECT_EQ(active.lights[3].light, &beside);
    EXPECT_TRUE(active.lights[3].offScreen);
    EXPECT_NEAR(active.lights[3].fade, 0.5f, 1e-4f);
    // Every record holds a reference until the results let go of it.
    EXPECT_EQ(sun.GetRefCount(), 2);
}

TEST(LightSetup, NoDirectionalLightMeansNoMainLightAndNoLightsNoJob)
{
    {
        TestLights lights;
        lights.Enable(lights.Make(kLightPoint, 1.0f, Vector3f(0.0f, 0.0f, 20.0f), 5.0f));
        CullResults results;
        SetupLightsAndShadows(MakeParameters(), results);
        EXPECT_FALSE(results.activeLights.hasMainLight);
        EXPECT_EQ(results.activeLights.counts[kActiveDirectionalLights], 0u);
        EXPECT_EQ(results.activeLights.counts[kActivePointLights], 1u);
    }
    // No light at all: nothing active, no job, the offsets stay empty.
    TestRenderer renderer(AABB(Vector3f(0.0f, 0.0f, 20.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    CullResults results;
    SetupLightsAndShadows(MakeParameters(), results);
    EXPECT_TRUE(results.activeLights.lights.empty());
    VisibleRendererData data;
    data.renderer = &renderer;
    results.visibleRenderers.push_back(data);
    ComputePerObjectLights(results.perObjectLightsFence, 1, results.visibleRenderers, results.activeLights,
                           results.perObjectLightIndices, results.perObjectLightOffsets);
    EXPECT_FALSE(results.perObjectLightsFence.HasGroup());
    EXPECT_TRUE(results.perObjectLightOffsets.empty());
    EXPECT_TRUE(results.perObjectLightIndices.empty());
}

VisibleRendererData Visible(BaseRenderer& renderer, const AABB& box)
{
    VisibleRendererData data;
    data.renderer = &renderer;
    data.transform.worldMatrix = Matrix4x4f::identity;
    data.transform.worldAABB = box;
    data.transform.localAABB = box;
    return data;
}

// The lights of renderer i, as (active light index, importance) pairs.
std::vector<std::pair<int32_t, float>> ListOf(const CullResults& results, size_t i)
{
    std::vector<std::pair<int32_t, float>> list;
    for (int32_t k = results.perObjectLightOffsets[i]; k < results.perObjectLightOffsets[i + 1]; ++k)
        list.emplace_back(results.perObjectLightIndices[size_t(k)].lightIndex, results.perObjectLightIndices[size_t(k)].importance);
    return list;
}

TEST(PerObjectLights, ImportantModeWinsUnlessOutshoneByMoreThanAThousand)
{
    struct Case
    {
        float autoIntensity;  // white: base importance = intensity
        bool importantFirst;
    };
    for (const Case& c : {Case{900.0f, true}, Case{1000.5f, true}, Case{1001.5f, false}})
    {
        TestLights lights;
        SharedLightData& important = lights.Enable(lights.Make(kLightDirectional, 1.0f));
        important.m_RenderMode = kLightRenderModeImportant;
        lights.Enable(lights.Make(kLightDirectional, c.autoIntensity));
        TestRenderer renderer;
        CullResults results;
        SetupLightsAndShadows(MakeParameters(), results);
        results.visibleRenderers.push_back(Visible(renderer, AABB(Vector3f(0.0f, 0.0f, 20.0f), Vector3f(1.0f, 1.0f, 1.0f))));
        ComputePerObjectLights(results.perObjectLightsFence, 1, results.visibleRenderers, results.activeLights,
                               results.perObjectLightIndices, results.perObjectLightOffsets);
        results.SyncFences();
        const auto list = ListOf(results, 0);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(results.activeLights.lights[size_t(list[0].first)].light == &important, c.importantFirst) << c.autoIntensity;
    }
}

TEST(PerObjectLights, BakedLightsLightOnlyWhatIsNotLightmapped)
{
    TestLights lights;
    SharedLightData& baked = lights.Enable(lights.Make(kLightDirectional, 1.0f));
    baked.m_ActuallyLightmapped = true;
    baked.m_Lightmapping = 1;
    struct Case
    {
        const char* name;
        uint16_t staticLightmap;
        uint8_t probeUsage;
        bool probesPresent;
        int32_t path;
        bool lit;
    };
    const Case cases[] = {
        {"no lightmap, no probes", 0xFFFF, kLightProbeUsageOff, false, 1, true},
        {"static lightmap", 3, kLightProbeUsageOff, false, 1, false},
        {"lit by probes", 0xFFFF, kLightProbeUsageBlendProbes, true, 1, false},
        {"probes in vertex lit", 0xFFFF, kLightProbeUsageBlendProbes, true, 0, true},
        {"probe usage without probes", 0xFFFF, kLightProbeUsageBlendProbes, false, 1, true},
    };
    for (const Case& c : cases)
    {
        TestRenderer renderer;
        renderer.m_LightmapIndex = c.staticLightmap;
        renderer.m_LightProbeUsage = c.probeUsage;
        CullResults results;
        SetupLightsAndShadows(MakeParameters(), results);
        results.visibleRenderers.push_back(Visible(renderer, AABB(Vector3f(0.0f, 0.0f, 20.0f), Vector3f(1.0f, 1.0f, 1.0f))));
        LightProbePresence probes;
        probes.probes = c.probesPresent;
        ComputePerObjectLights(results.perObjectLightsFence, c.path, results.visibleRenderers, results.activeLights,
                               results.perObjectLightIndices, results.perObjectLightOffsets, probes);
        results.SyncFences();
        EXPECT_EQ(ListOf(results, 0).size(), c.lit ? 1u : 0u) << c.name;
    }
}

TEST(PerObjectLights, DeferredPathsLeaveOpaqueDeferredRenderersWithoutLights)
{
    TestLights lights;
    lights.Enable(lights.Make(kLightDirectional, 1.0f));
    TestRenderer opaque(AABB(), 0, 1), transparent(AABB(), 0, 2);
    SetRendererNeedsForwardLightsFunction([](BaseRenderer& renderer, int32_t) { return renderer.GetRendererType() == 2; });
    for (int32_t path : {1, 3})
    {
        CullResults results;
        SetupLightsAndShadows(MakeParameters(), results);
        results.visibleRenderers.push_back(Visible(opaque, AABB(Vector3f(0.0f, 0.0f, 20.0f), Vector3f(1.0f, 1.0f, 1.0f))));
        results.visibleRenderers.push_back(Visible(transparent, AABB(Vector3f(0.0f, 0.0f, 20.0f), Vector3f(1.0f, 1.0f, 1.0f))));
        ComputePerObjectLights(results.perObjectLightsFence, path, results.visibleRenderers, results.activeLights,
                               results.perObjectLightIndices, results.perObjectLightOffsets);
        results.SyncFences();
        EXPECT_EQ(ListOf(results, 0).size(), path == 3 ? 0u : 1u);
        EXPECT_EQ(ListOf(results, 1).size(), 1u);
    }
    SetRendererNeedsForwardLightsFunction(nullptr);
}

class PerObjectLightWorkers : public testing::TestWithParam<uint32_t>
{
};

// Lists on a seeded scene of spot and point lights and boxes, as (light, importance) per renderer.
std::vector<std::vector<std::pair<int32_t, float>>> RandomSceneLists(std::vector<std::unique_ptr<TestRenderer>>& renderers)
{
    std::mt19937 random(11u);
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * float(random() % 10000) / 10000.0f; };
    TestLights lights;
    for (int i = 0; i < 40; ++i)
    {
        const Vector3f position(uniform(-30.0f, 30.0f), uniform(-30.0f, 30.0f), uniform(-10.0f, 90.0f));
        SharedLightData& light = lights.Enable(lights.Make(i % 2 == 0 ? kLightPoint : kLightSpot, uniform(0.1f, 2.0f), position, uniform(2.0f, 20.0f)));
        light.m_RenderMode = int32_t(random() % 3);
        light.m_CullingMask = i % 5 == 0 ? 2u : 0xFFFFFFFFu;
    }
    lights.Enable(lights.Make(kLightDirectional, 0.7f));
    CullResults results;
    SetupLightsAndShadows(MakeParameters(), results);
    for (int i = 0; i < 1500; ++i)
    {
        const AABB box(Vector3f(uniform(-30.0f, 30.0f), uniform(-30.0f, 30.0f), uniform(0.0f, 90.0f)), Vector3f(1.0f, 2.0f, 1.0f));
        renderers.push_back(std::make_unique<TestRenderer>(box, i % 3));
        results.visibleRenderers.push_back(Visible(*renderers.back(), box));
    }
    ComputePerObjectLights(results.perObjectLightsFence, 1, results.visibleRenderers, results.activeLights,
                           results.perObjectLightIndices, results.perObjectLightOffsets);
    results.SyncFences();
    std::vector<std::vector<std::pair<int32_t, float>>> lists;
    for (size_t i = 0; i < results.visibleRenderers.size(); ++i)
    {
        lists.push_back(ListOf(results, i));
        for (size_t k = 1; k < lists.back().size(); ++k)
            EXPECT_GE(lists.back()[k - 1].second, lists.back()[k].second);
    }
    EXPECT_EQ(results.perObjectLightOffsets.back(), int32_t(results.perObjectLightIndices.size()));
    return lists;
}

TEST_P(PerObjectLightWorkers, ListsEqualTheSingleThreadedOnes)
{
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    std::vector<std::vector<std::pair<int32_t, float>>> reference;
    {
        JobWorkerScope none(0);
        reference = RandomSceneLists(renderers);
    }
    JobWorkerScope workers(GetParam());
    std::vector<std::unique_ptr<TestRenderer>> again;
    const auto lists = RandomSceneLists(again);
    EXPECT_EQ(lists, reference);
    size_t lit = 0;
    for (const auto& list : lists)
        lit += list.size() > 1 ? 1 : 0;
    EXPECT_GT(lit, 100u);  // the scene exercises the spot and point tests
}

INSTANTIATE_TEST_SUITE_P(Workers, PerObjectLightWorkers, testing::Values(0u, 4u));

// One camera's active lights for a scene, against what each of the culling's edges must give: no
// record for lights the camera cannot use, the main light's score and tie, the fade of lights
// just outside the view, and the records that exist but are not on screen.
TEST(LightCulling, EdgesOfTheActiveLightRecords)
{
    const float kOut15 = 25.0f / 0.8660254f;  // 15 outside the right plane at z = 20
    struct Case
    {
        const char* name;
        std::function<void(TestLights&, SceneCullingParameters&)> scene;
        size_t records;
        int32_t mainLight;  // the light made at this position is record 0 and the main light; -1: no main light
        bool lastOnScreen, lastOffScreen;
        float lastFade;
    };
    const Case cases[] = {
        {"outside the camera's culling mask",
         [](TestLights& l, SceneCullingParameters& p) {
             l.Enable(l.Make(kLightPoint, 1.0f, Vector3f(0, 0, 20), 5.0f)).m_CullingMask = 2;
             p.cullingMask = 1;
         },
         0, -1, false, false, 0.0f},
        {"intensity 0.0005", [](TestLights& l, SceneCullingParameters&) { l.Enable(l.Make(kLightPoint, 0.0005f, Vector3f(0, 0, 20), 5.0f)); },
         0, -1, false, false, 0.0f},
        {"equal directional scores: the earlier one",
         [](TestLights& l, SceneCullingParameters&) {
             l.Enable(l.Make(kLightDirectional, 1.0f));
             l.Enable(l.Make(kLightDirectional, 1.0f));
         },
         2, 0, true, false, 1.0f},
        {"a single directional light of render mode 2",
         [](TestLights& l, SceneCullingParameters&) { l.Enable(l.Make(kLightDirectional, 1.0f)).m_RenderMode = kLightRenderModeNotImportant; },
         1, -1, true, false, 1.0f},
        {"a shadowed grey light beats a shadowless white one",
         [](TestLights& l, SceneCullingParameters&) {
             l.Enable(l.Make(kLightDirectional, 1.0f));
             SharedLightData& grey = l.Enable(l.Make(kLightDirectional, 1.0f));
             grey.m_Color = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
             grey.m_Shadows.m_Type = 1;
         },
         2, 1, true, false, 1.0f},
        {"a point light 1.5 ranges outside", [=](TestLights& l, SceneCullingParameters&) { l.Enable(l.Make(kLightPoint, 1.0f, Vector3f(kOut15, 0, 20), 10.0f)); },
         1, -1, false, true, 0.5f},
        {"a point light 2 ranges beyond the far plane",
         [](TestLights& l, SceneCullingParameters&) { l.Enable(l.Make(kLightPoint, 1.0f, Vector3f(0, 0, 120), 10.0f)); }, 0, -1, false, false, 0.0f},
        {"a spot cone wholly beyond the far plane",
         [](TestLights& l, SceneCullingParameters&) {
             // Its sphere (radius 20 / cos 30) reaches 13 into the view; the cone starts 10 beyond it.
             l.Enable(l.Aim(l.Make(kLightSpot, 1.0f, Vector3f(0, 0, 110), 20.0f), Vector3f(0, 0, 1), 60.0f));
         },
         1, -1, false, false, 1.0f},
        {"a rectangle collapsed against the left edge",
         [](TestLights& l, SceneCullingParameters&) {
             // Behind the camera, reaching 1.5 over the top and bottom planes: visible by the sphere
             // test, but what lies in front of the near plane projects wholly left of the view.
             l.Enable(l.Make(kLightPoint, 1.0f, Vector3f(-20, 0, -3), 5.0f));
         },
         0, -1, false, false, 0.0f},
        {"a baked point light beyond the shadow distance",
         [](TestLights& l, SceneCullingParameters& p) {
             SharedLightData& baked = l.Enable(l.Make(kLightPoint, 1.0f, Vector3f(0, 0, 60), 5.0f));
             baked.m_ActuallyLightmapped = true;
             baked.m_Lightmapping = 1;
             p.shadowDistance = 40.0f;
             p.qualityShadows = 1;
         },
         1, -1, false, false, 1.0f},
        {"a baked point light within the shadow distance",
         [](TestLights& l, SceneCullingParameters& p) {
             SharedLightData& baked = l.Enable(l.Make(kLightPoint, 1.0f, Vector3f(0, 0, 20), 5.0f));
             baked.m_ActuallyLightmapped = true;
             baked.m_Lightmapping = 1;
             p.shadowDistance = 40.0f;
             p.qualityShadows = 1;
         },
         1, -1, true, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestLights lights;
        SceneCullingParameters parameters = MakeParameters();
        c.scene(lights, parameters);
        CullResults results;
        SetupLightsAndShadows(parameters, results);
        const ActiveLights& active = results.activeLights;
        ASSERT_EQ(active.lights.size(), c.records);
        EXPECT_EQ(active.hasMainLight, c.mainLight >= 0);
        if (c.mainLight >= 0)
        {
            EXPECT_EQ(active.lights[0].light, &lights.At(size_t(c.mainLight)));
        }
        if (c.records == 0)
            continue;
        const ActiveLight& last = active.lights.back();
        EXPECT_EQ(last.onScreen, c.lastOnScreen);
        EXPECT_EQ(last.offScreen, c.lastOffScreen);
        EXPECT_NEAR(last.fade, c.lastFade, 1e-4f);
        if (!last.onScreen)
        {
            EXPECT_EQ(last.screenRect.width, 0.0f);
            EXPECT_EQ(last.screenRect.height, 0.0f);
        }
    }
}

TEST(LightCulling, ASecondShadowMapForALightKeepsTheFirst)
{
    static int released = 0;
    released = 0;
    RenderTexture* first = reinterpret_cast<RenderTexture*>(uintptr_t(0x1000));
    RenderTexture* second = reinterpret_cast<RenderTexture*>(uintptr_t(0x2000));
    ShadowMapCache cache;
    CachedShadowMap map;
    map.light = 7;
    map.shadowMap = first;
    EXPECT_TRUE(cache.Insert(map));
    map.shadowMap = second;
    map.cascadeCount = 4;
    EXPECT_FALSE(cache.Insert(map));
    ASSERT_NE(cache.Find(7), nullptr);
    EXPECT_EQ(cache.Find(7)->shadowMap, first);
    EXPECT_EQ(cache.Find(7)->cascadeCount, 1);
    EXPECT_EQ(cache.Find(8), nullptr);
    map.light = 8;
    map.shadowMap = nullptr;  // a light without a map of its own (a screen-space collection's)
    EXPECT_TRUE(cache.Insert(map));
    cache.Clear([](RenderTexture*) { ++released; });
    EXPECT_EQ(released, 1);
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.Find(7), nullptr);
}

class LightCullingWorkers : public testing::TestWithParam<uint32_t>
{
};

// Every field of a record that culling decides, to compare two runs.
struct CulledLightRecord
{
    const SharedLightData* light;
    bool shadowCandidate, onScreen, offScreen, crossesNear, crossesFar;
    int32_t index;
    float rect[4], bounds[6], fade;
    bool operator==(const CulledLightRecord&) const = default;
};

// A seeded scene of 300 spot and point lights around and beyond the view: several job ranges.
std::vector<CulledLightRecord> CullRandomLights(uint32_t sections[kActiveLightSectionCount])
{
    std::mt19937 random(23u);
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * float(random() % 10000) / 10000.0f; };
    TestLights lights;
    for (int i = 0; i < 300; ++i)
    {
        const Vector3f position(uniform(-80.0f, 80.0f), uniform(-80.0f, 80.0f), uniform(-40.0f, 140.0f));
        SharedLightData& light = lights.Enable(lights.Make(i % 3 == 0 ? kLightSpot : kLightPoint, uniform(0.1f, 2.0f), position, uniform(1.0f, 25.0f)));
        if (light.m_Type == kLightSpot)
            lights.Aim(light, Vector3f(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f) + 0.01f), uniform(10.0f, 120.0f));
        if (i % 7 == 0)
        {
            light.m_ActuallyLightmapped = true;
            light.m_Lightmapping = 1;
        }
    }
    SceneCullingParameters parameters = MakeParameters();
    parameters.shadowDistance = 50.0f;
    parameters.qualityShadows = 1;
    CullResults results;
    SetupLightsAndShadows(parameters, results);
    std::vector<CulledLightRecord> records;
    for (const ActiveLight& a : results.activeLights.lights)
        records.push_back(CulledLightRecord{a.light, a.shadowCandidate, a.onScreen, a.offScreen, a.crossesNear, a.crossesFar, a.index,
                                            {a.screenRect.x, a.screenRect.y, a.screenRect.width, a.screenRect.height},
                                            {a.bounds.m_Center.x, a.bounds.m_Center.y, a.bounds.m_Center.z, a.bounds.m_Extent.x,
                                             a.bounds.m_Extent.y, a.bounds.m_Extent.z},
                                            a.fade});
    for (int s = 0; s < kActiveLightSectionCount; ++s)
        sections[s] = results.activeLights.counts[s];
    // The records must stay valid after the lights go: compare by list position instead.
    std::vector<const SharedLightData*> order;
    GetLightList().ForEach([&](const SharedLightData& light) { order.push_back(&light); });
    for (CulledLightRecord& record : records)
        record.light = reinterpret_cast<const SharedLightData*>(uintptr_t(std::find(order.begin(), order.end(), record.light) - order.begin()));
    return records;
}

TEST_P(LightCullingWorkers, RecordsEqualTheSingleThreadedOnes)
{
    uint32_t referenceSections[kActiveLightSectionCount], sections[kActiveLightSectionCount];
    std::vector<CulledLightRecord> reference;
    {
        JobWorkerScope none(0);
        reference = CullRandomLights(referenceSections);
    }
    JobWorkerScope workers(GetParam());
    const std::vector<CulledLightRecord> records = CullRandomLights(sections);
    EXPECT_TRUE(records == reference);
    for (int s = 0; s < kActiveLightSectionCount; ++s)
        EXPECT_EQ(sections[s], referenceSections[s]) << s;
    // The scene reaches every local section.
    for (int s = kActiveSpotLights; s < kActiveLightSectionCount; ++s)
        EXPECT_GT(sections[s], 0u) << s;
}

INSTANTIATE_TEST_SUITE_P(Workers, LightCullingWorkers, testing::Values(0u, 4u));
}

TEST(ForwardLightsBlock, AmbientOnlyBlocksFollowEachOtherWithoutLights)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    const ActiveLights none;
    const ForwardLightRenderer renderer;
    ForwardLightSettings input;
    for (int i = 0; i < kSHCoefficientCount; ++i)
        input.ambientSH[i] = float(i) * 0.5f;
    SelectForwardLights(buffer, nullptr, 0, none, renderer, input);
    const size_t second = buffer.size();
    input.flags = kForwardLightingVertexLit;
    SelectForwardLights(buffer, nullptr, 0, none, renderer, input);
    ASSERT_EQ(second, sizeof(ForwardLightsBlock));
    ASSERT_EQ(buffer.size(), 2 * sizeof(ForwardLightsBlock));
    const ForwardLightsBlock& pixelLit = GetForwardLightsBlock(buffer, 0);
    const ForwardLightsBlock& vertexLit = GetForwardLightsBlock(buffer, second);
    EXPECT_EQ(pixelLit.sh[26], 13.0f);  // the ambient coefficients
    EXPECT_EQ(vertexLit.sh[26], 0.0f);  // vertex-lit objects get none
    for (const ForwardLightsBlock* block : {&pixelLit, &vertexLit})
    {
        EXPECT_EQ(block->mainLight, nullptr);
        EXPECT_EQ(block->addLightCount + block->vertexLightCount, 0);
        EXPECT_EQ(block->GetSize(), sizeof(ForwardLightsBlock));
    }
}
