// Shadow casters culled by the light set-up of a camera cull: which boxes may cast into the
// shadowed part of the view for a directional light shining down (above the view yes, below it or
// behind the camera no), a point light's sphere, spot and point lights only while the quality level
// has shadows; and on a seeded scene of 9000 boxes (three job ranges) the caster lists equal a
// per-node plane test at 0 and 4 workers, for close and stable fit.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Camera/CullingTestSupport.h"
#include "tests/Camera/Shadows/ShadowTestSupport.h"
#include "tests/Camera/WorkerCountTestSupport.h"

namespace
{
class ShadowCasterCulling : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Camera = &NewCamera("Shadow Camera");
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(100.0f);
    }
    void TearDown() override
    {
        m_Renderers.clear();
        CameraTest::TearDown();
    }

    TestRenderer& AddBox(const Vector3f& center, const Vector3f& extent, int layer = 0)
    {
        m_Renderers.push_back(std::make_unique<TestRenderer>(AABB(center, extent), layer));
        TestRenderer& renderer = *m_Renderers.back();
        renderer.SetSceneHandle(m_Scene.AddRenderer(renderer));
        return renderer;
    }

    void SetUpLights(CullResults& results) { shadowtest::CullLightsAndShadows(*m_Camera, m_Scene, results); }

    static std::vector<int32_t> Casters(const CullResults& results, size_t shadowed)
    {
        const VisibleIndexList& list = results.shadowedLights[shadowed].casters[kDynamicRenderers];
        return std::vector<int32_t>(list.indices, list.indices + list.count);
    }

    Camera* m_Camera = nullptr;
    RendererScene m_Scene;
    std::vector<std::unique_ptr<TestRenderer>> m_Renderers;
};

TEST_F(ShadowCasterCulling, ADirectionalLightKeepsWhatCanShadowTheView)
{
    shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0));
    AddBox(Vector3f(0, 0, 20), Vector3f(1, 1, 1));    // 0: in view
    AddBox(Vector3f(0, 60, 20), Vector3f(1, 1, 1));   // 1: above the view, between it and the light
    AddBox(Vector3f(0, -60, 20), Vector3f(1, 1, 1));  // 2: below the view
    AddBox(Vector3f(0, 0, -30), Vector3f(1, 1, 1));   // 3: behind the camera
    AddBox(Vector3f(0, 0, 70), Vector3f(1, 1, 1));    // 4: in view beyond the shadow distance
    AddBox(Vector3f(2, 0, 20), Vector3f(1, 1, 1)).m_CastShadows = kShadowCastingOff;  // 5: casts no shadows

    CullResults results;
    SetUpLights(results);
    ASSERT_EQ(results.shadowedLights.size(), 1u);
    EXPECT_EQ(results.activeLights.lights[0].shadowedLight, 0);
    EXPECT_EQ(Casters(results, 0), (std::vector<int32_t>{0, 1}));
}

TEST_F(ShadowCasterCulling, LayerCullDistancesDropCastersByTheCamerasFarPlaneOrDistance)
{
    shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0));
    float distances[32] = {};
    distances[3] = 15.0f;
    m_Camera->SetLayerCullDistances(distances);
    AddBox(Vector3f(0, 0, 10), Vector3f(1, 1, 1), 3);   // 0: within its layer's distance
    AddBox(Vector3f(0, 0, 20), Vector3f(1, 1, 1), 3);   // 1: beyond it
    AddBox(Vector3f(0, 0, 20), Vector3f(1, 1, 1), 0);   // 2: a layer without a distance
    AddBox(Vector3f(0, 30, 10), Vector3f(1, 1, 1), 3);  // 3: above the view, 10 ahead but 31.6 away
    struct Case
    {
        bool spherical;
        std::vector<int32_t> casters;
    };
    for (const Case& c : {Case{false, {0, 2, 3}}, Case{true, {0, 2}}})
    {
        SCOPED_TRACE(c.spherical);
        m_Camera->SetLayerCullSpherical(c.spherical);
        CullResults results;
        SetUpLights(results);
        ASSERT_EQ(results.shadowedLights.size(), 1u);
        EXPECT_EQ(Casters(results, 0), c.casters);
    }
}

TEST_F(ShadowCasterCulling, APointLightKeepsWhatItsSphereTouchesAndNeedsQualityShadows)
{
    shadowtest::Lights lights;
    lights.Add(kLightPoint, Vector3f(0, 0, 20), Vector3f(0, 0, 1), 5.0f);
    AddBox(Vector3f(0, 0, 23), Vector3f(1, 1, 1));   // 0: inside the range
    AddBox(Vector3f(0, 0, 27), Vector3f(1, 1, 1));   // 1: 7 away, beyond it
    AddBox(Vector3f(0, 5.5f, 20), Vector3f(1, 1, 1));  // 2: its box touches the sphere
    {
        shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
        CullResults results;
        SetUpLights(results);
        ASSERT_EQ(results.shadowedLights.size(), 1u);
        EXPECT_EQ(Casters(results, 0), (std::vector<int32_t>{0, 2}));
    }
    {
        // Without shadows in the quality level local lights get no record.
        shadowtest::SettingsScope settings(40.0f, kShadowProjectionCloseFit, 1, false);
        settings.Level().shadows = 0;
        CullResults results;
        SetUpLights(results);
        EXPECT_TRUE(results.shadowedLights.empty());
        EXPECT_EQ(results.activeLights.lights[0].shadowedLight, -1);
    }
    {
        // Wholly beyond the shadow distance: not a shadow candidate.
        shadowtest::SettingsScope settings(10.0f, kShadowProjectionCloseFit, 1, false);
        CullResults results;
        SetUpLights(results);
        EXPECT_TRUE(results.shadowedLights.empty());
    }
}

// A seeded scene, its lights and a reference: each node alone against the light's caster planes.
struct SeededCasters
{
    std::vector<int32_t> reference;
    std::vector<std::vector<int32_t>> lists;  // per shadowed light
};

class ShadowCasterCullingWorkers : public ShadowCasterCulling, public testing::WithParamInterface<std::tuple<uint32_t, int32_t>>
{
protected:
    SeededCasters Run(uint32_t workers, int32_t projection)
    {
        JobWorkerScope scope(workers);
        shadowtest::SettingsScope settings(40.0f, projection, 1, false);
        CullResults results;
        SetUpLights(results);
        SeededCasters out;
        for (size_t i = 0; i < results.shadowedLights.size(); ++i)
            out.lists.push_back(Casters(results, i));
        // The reference of the directional light (shadowed light 0).
        const ShadowedLight& light = results.shadowedLights[0];
        const SceneCullingParameters& p = light.cullingParameters;
        const RendererList& list = p.rendererLists[kDynamicRenderers];
        for (size_t n = 0; n < list.count; ++n)
        {
            const SceneNode& node = list.nodes[n];
            if ((p.cullingMask >> node.layer & 1u) == 0 || node.renderer->m_CastShadows == kShadowCastingOff)
                continue;
            if (IntersectAABBPlanes(list.bounds[n], p.cullingPlanes, p.cullingPlaneCount))
                out.reference.push_back(int32_t(n));
        }
        return out;
    }
};

TEST_P(ShadowCasterCullingWorkers, ListsEqualAPerNodePlaneTestAndTheSingleThreadedOnes)
{
    const uint32_t workers = std::get<0>(GetParam());
    const int32_t projection = std::get<1>(GetParam());
    m_Camera->GetGameObject().GetTransform().SetPosition(Vector3f(3, 2, -5));
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(-90.0f, 90.0f), extent(0.1f, 3.0f);
    std::uniform_int_distribution<int> layer(0, 31), cast(0, 9);
    for (int i = 0; i < 9000; ++i)
    {
        TestRenderer& box = AddBox(Vector3f(position(random), position(random) * 0.5f, position(random)),
                                   Vector3f(extent(random), extent(random), extent(random)), layer(random));
        if (cast(random) == 0)
            box.m_CastShadows = kShadowCastingOff;
    }
    shadowtest::Lights lights;
    SharedLightData& sun = lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0.3f, -1.0f, 0.4f));
    sun.m_CullingMask = 0x7FFFFFFFu;  // layer 31 casts nothing
    lights.Add(kLightPoint, Vector3f(4, 0, 15), Vector3f(0, 0, 1), 12.0f);
    lights.Add(kLightSpot, Vector3f(-4, 3, 10), Vector3f(0.2f, -0.3f, 1.0f), 25.0f);

    const SeededCasters single = Run(0, projection);
    ASSERT_EQ(single.lists.size(), 3u);
    EXPECT_GT(single.reference.size(), 100u);
    EXPECT_EQ(single.lists[0], single.reference);
    const SeededCasters threaded = Run(workers, projection);
    EXPECT_EQ(threaded.lists, single.lists);
    EXPECT_EQ(threaded.reference, single.reference);
}

INSTANTIATE_TEST_SUITE_P(Workers, ShadowCasterCullingWorkers,
                         testing::Combine(testing::Values(0u, 4u), testing::Values(int32_t(kShadowProjectionCloseFit),
                                                                                   int32_t(kShadowProjectionStableFit))));
}
