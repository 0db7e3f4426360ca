#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <vector>
#include "CullingTestSupport.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Camera/Culling/CullScene.h"
#include "Runtime/Camera/Culling/LODGroupManager.h"
#include "Runtime/Camera/Culling/RendererVisibility.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/JobRanges.h"

namespace
{
// A seeded scene of boxes with random layers, and LOD data in which some groups show level 0 only.
struct RandomScene
{
    explicit RandomScene(uint32_t seed, size_t count)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> position(-120.0f, 120.0f), extent(0.05f, 4.0f);
        std::uniform_int_distribution<int> layer(0, 31), group(0, 15), lodLevel(0, 3);
        for (int g = 0; g < 16; ++g)
            masks.push_back(uint8_t(g == 0 ? 0 : 1u << (g % 4)));
        fades.assign(masks.size(), 0.25f);
        lod = LODDataArrayEntry{masks.data(), fades.data(), masks.size()};
        for (size_t i = 0; i < count; ++i)
        {
            renderers.push_back(std::make_unique<TestRenderer>(
                AABB(Vector3f(position(random), position(random) * 0.5f, position(random)), Vector3f(extent(random), extent(random), extent(random))),
                layer(random)));
            // A third of the renderers belong to a LOD group.
            if (i % 3 == 0)
                renderers.back()->m_LODData = RendererLODData{0, uint16_t(1 + group(random) % 15), 1u << lodLevel(random)};
            renderers.back()->SetSceneHandle(scene.AddRenderer(*renderers.back()));
        }
    }

    RendererScene scene;
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    std::vector<uint8_t> masks;
    std::vector<float> fades;
    LODDataArrayEntry lod;
};

void SetCameraPlanes(SceneCullingParameters& p, float farClip)
{
    Matrix4x4f projection, view;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, farClip);
    view.SetTRS(Vector3f(0, 0, 0), Quaternionf::identity(), Vector3f(1, 1, -1));
    p.worldToClipMatrix = projection * view;
    ExtractProjectionPlanes(p.worldToClipMatrix, p.cullingPlanes);
    p.cullingPlaneCount = 6;
    p.position = p.lodPosition = Vector3f(0, 0, 0);
    PrepareOptimizedPlanes(p);
}

// The reference: every node tested on its own, with the plain plane test.
std::vector<int32_t> BruteForce(const RandomScene& s, const SceneCullingParameters& p)
{
    std::vector<int32_t> visible;
    for (size_t i = 0; i < s.scene.GetRendererCount(); ++i)
    {
        const SceneNode& node = s.scene.GetNodes()[i];
        const AABB& box = s.scene.GetBounds()[i];
        if ((p.cullingMask >> node.layer & 1u) == 0)
            continue;
        if (node.lodMask != 0 && (s.masks[node.lodGroupIndex] & node.lodMask) == 0)
            continue;
        if (!IntersectAABBPlanes(box, p.cullingPlanes, p.cullingPlaneCount))
            continue;
        const float d = p.layerFarCullDistances[node.layer];
        if (p.layerCullMode == kLayerCullSpherical && d != 0.0f && SqrMagnitude(box.m_Center - p.position) > d * d)
            continue;
        if (p.layerCullMode == kLayerCullPlanar)
        {
            const Plane far(p.cullingPlanes[5].normal, d);
            if (far.GetDistanceToPoint(box.m_Center) + Dot(Abs(far.normal), box.m_Extent) < 0.0f)
                continue;
        }
        visible.push_back(int32_t(i));
    }
    return visible;
}

class CullSceneWorkers : public testing::TestWithParam<uint32_t>
{
protected:
    void SetUp() override
    {
        m_HadJobSystem = JobSystemExists();
        DestroyJobSystem();
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.processorCount = int32_t(GetParam()) + 1;
        SetDeviceProfile(profile);
        InitJobSystem();
        ASSERT_EQ(GetJobWorkerCount(), GetParam());
    }
    void TearDown() override
    {
        DestroyJobSystem();
        SetDeviceProfile(GetDefaultDeviceProfile());
        if (m_HadJobSystem)
            InitJobSystem();
    }

    std::vector<int32_t> Cull(RandomScene& s, CullResults& results)
    {
        SetRendererLists(s.scene, nullptr, results.sceneCullingParameters);
        results.sceneCullingParameters.lodDataArray = &s.lod;
        results.sceneCullingParameters.lodDataCount = 1;
        CullScene(nullptr, results);
        const VisibleIndexList& list = results.visibleNodes[kDynamicRenderers];
        return std::vector<int32_t>(list.indices, list.indices + list.count);
    }

    bool m_HadJobSystem = false;
};

struct CullCase
{
    const char* name;
    uint32_t cullingMask;
    int32_t layerCullMode;
    float layerDistance;  // for the odd layers; the even ones keep 0
};

TEST_P(CullSceneWorkers, VisibleListsEqualTheBruteForceReference)
{
    RandomScene s(1234, 10000);
    const CullCase cases[] = {
        {"frustum only", 0xFFFFFFFFu, kLayerCullNone, 0.0f},
        {"culling mask", 0x0F0F00FFu, kLayerCullNone, 0.0f},
        {"spherical layer distances", 0xFFFFFFFFu, kLayerCullSpherical, 40.0f},
        {"planar layer distances", 0xFFFFFFFFu, kLayerCullPlanar, 35.0f},
    };
    for (const CullCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CullResults results;
        SceneCullingParameters& p = results.sceneCullingParameters;
        SetCameraPlanes(p, 100.0f);
        p.cullingMask = c.cullingMask;
        p.layerCullMode = c.layerCullMode;
        for (int layer = 0; layer < 32; ++layer)
        {
            const float d = layer % 2 == 1 ? c.layerDistance : 0.0f;
            // Planar distances are far-plane offsets; 0 means the far plane itself.
            p.layerFarCullDistances[layer] = c.layerCullMode == kLayerCullPlanar ? (d != 0.0f ? p.cullingPlanes[5].distance - (100.0f - d) : p.cullingPlanes[5].distance) : d;
        }
        const std::vector<int32_t> expected = BruteForce(s, p);
        ASSERT_GT(expected.size(), 50u);
        ASSERT_LT(expected.size(), 9000u);
        EXPECT_EQ(Cull(s, results), expected);
        ASSERT_EQ(results.visibleRenderers.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(results.visibleRenderers[i].renderer, s.renderers[size_t(expected[i])].get());
    }
}

TEST_P(CullSceneWorkers, EmptyListsScheduleNoWorkAndCallbacksComeInListOrder)
{
    RandomScene s(99, 3000);
    std::atomic<int> rangesCulled{0};  // the callback runs on the workers
    std::vector<TestRenderer*> told;
    for (size_t i = 0; i < s.renderers.size(); i += 7)
        s.renderers[i]->onWillRender = [&told](TestRenderer& r) { told.push_back(&r); };
    // The cull-callback byte is read when the renderer joins the scene.
    RendererScene scene;
    for (auto& r : s.renderers)
        r->SetSceneHandle(scene.AddRenderer(*r));

    CullResults results;
    SceneCullingParameters& p = results.sceneCullingParameters;
    SetCameraPlanes(p, 100.0f);
    p.customCullUserData = &rangesCulled;
    p.customCullCallback = [](const SceneNode*, const AABB*, int32_t*, size_t count, void* user) {
        ++*static_cast<std::atomic<int>*>(user);
        return count;
    };
    SetRendererLists(scene, nullptr, p);
    p.lodDataArray = &s.lod;
    p.lodDataCount = 1;
    CullScene(nullptr, results);
    JobRange ranges[kMaxJobRanges];
    EXPECT_EQ(rangesCulled, int(SplitIntoJobRanges(ranges, 3000, 256)));
    for (int list : {kStaticRenderers, kFrameIntermediateRenderers, kCameraIntermediateRenderers, kExtensionRenderers})
        EXPECT_EQ(results.visibleNodes[list].count, 0u);

    std::vector<BaseRenderer*> expected;
    for (size_t i = 0; i < results.visibleNodes[kDynamicRenderers].count; ++i)
    {
        BaseRenderer* r = scene.GetNodes()[results.visibleNodes[kDynamicRenderers].indices[i]].renderer;
        if (static_cast<TestRenderer*>(r)->onWillRender)
            expected.push_back(r);
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::vector<BaseRenderer*>(results.onWillRenderObjectRenderers.begin(), results.onWillRenderObjectRenderers.end()), expected);
    EXPECT_EQ(std::vector<BaseRenderer*>(told.begin(), told.end()), expected);

    CullResults empty;
    RendererScene nothing;
    SetRendererLists(nothing, nullptr, empty.sceneCullingParameters);
    CullScene(nullptr, empty);
    EXPECT_TRUE(empty.visibleRenderers.empty());
    EXPECT_FALSE(empty.sceneCullingFence.HasGroup());
}

// Removals from OnWillRenderObject wait for the end of the camera; the global scene sends the
// became-visible notices after culling.
TEST_P(CullSceneWorkers, RemovalDuringTheCullWaitsAndVisibleIsNotifiedOnce)
{
    CreateRendererScene();
    RendererScene& scene = GetRendererScene();
    ASSERT_EQ(scene.GetRendererCount(), 0u);
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    for (int i = 0; i < 10; ++i)
    {
        renderers.push_back(std::make_unique<TestRenderer>(AABB(Vector3f(0, 0, 10.0f + i), Vector3f(1, 1, 1))));
        if (i == 2 || i == 7)
            renderers.back()->onWillRender = [&scene](TestRenderer& r) { scene.RemoveRenderer(r.GetSceneHandle()); };
        renderers.back()->SetSceneHandle(scene.AddRenderer(*renderers.back()));
    }
    for (int camera = 0; camera < 2; ++camera)
    {
        CullResults results;
        SetCameraPlanes(results.sceneCullingParameters, 100.0f);
        SetRendererLists(scene, nullptr, results.sceneCullingParameters);
        CullScene(nullptr, results);
        EXPECT_EQ(results.visibleNodes[kDynamicRenderers].count, camera == 0 ? 10u : 8u);
        EXPECT_EQ(scene.GetRendererCount(), camera == 0 ? 10u : 8u);
        scene.ApplyPendingRemovals();  // after the camera
        EXPECT_EQ(scene.GetRendererCount(), 8u);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(renderers[size_t(i)]->becameVisible, 1) << i;
    while (scene.GetRendererCount() > 0)
        scene.RemoveRenderer(0);
}

// Renderers destroyed at once (freed) from another's became-visible notice and from an earlier
// renderer's OnWillRenderObject: the cull's results hold neither, the later one gets no message,
// and nothing follows their pointers (the sanitizer tree catches a use after free).
TEST_P(CullSceneWorkers, RenderersFreedDuringTheCullsCallbacksLeaveItsResults)
{
    CreateRendererScene();
    RendererScene& scene = GetRendererScene();
    ASSERT_EQ(scene.GetRendererCount(), 0u);
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    std::vector<const BaseRenderer*> told;
    auto destroy = [&scene, &renderers](int index) {
        scene.RemoveRenderer(renderers[size_t(index)]->GetSceneHandle());
        renderers[size_t(index)].reset();
    };
    // All six take OnWillRenderObject; 0's notice frees 4, 1's message frees 5.
    for (int i = 0; i < 6; ++i)
    {
        renderers.push_back(std::make_unique<TestRenderer>(AABB(Vector3f(0, 0, 10.0f + i), Vector3f(1, 1, 1))));
        renderers.back()->onWillRender = [&told, &destroy, i](TestRenderer& r) {
            told.push_back(&r);
            if (i == 1)
                destroy(5);
        };
        renderers.back()->SetSceneHandle(scene.AddRenderer(*renderers.back()));
    }
    const BaseRenderer* freedByNotice = renderers[4].get();
    const BaseRenderer* freedByMessage = renderers[5].get();
    renderers[0]->onBecameVisible = [&destroy](TestRenderer&) { destroy(4); };

    CullResults results;
    SetCameraPlanes(results.sceneCullingParameters, 100.0f);
    SetRendererLists(scene, nullptr, results.sceneCullingParameters);
    CullScene(nullptr, results);
    std::vector<const BaseRenderer*> visible;
    for (const VisibleRendererData& entry : results.visibleRenderers)
        visible.push_back(entry.renderer);
    EXPECT_EQ(visible.size(), 4u);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), freedByNotice), 0);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), freedByMessage), 0);
    EXPECT_EQ(results.onWillRenderObjectRenderers.size(), 4u);
    const std::vector<const BaseRenderer*> expectedTold = {renderers[0].get(), renderers[1].get(), renderers[2].get(), renderers[3].get()};
    EXPECT_EQ(told, expectedTold);
    // Their nodes wait for the end of the camera.
    EXPECT_EQ(scene.GetRendererCount(), 6u);
    scene.ApplyPendingRemovals();
    EXPECT_EQ(scene.GetRendererCount(), 4u);
    while (scene.GetRendererCount() > 0)
        scene.RemoveRenderer(0);
}

INSTANTIATE_TEST_SUITE_P(Workers, CullSceneWorkers, testing::Values(0u, 4u));

struct NodeCase
{
    const char* name;
    SceneNode node;
    AABB box;
    int32_t mode;
    float distance;
    bool visible;
};

TEST(RendererVisibility, NodeAndLayerDistanceTests)
{
    TestRenderer renderer;
    const uint8_t masks[3] = {0, 1, 6};
    const float fades[3] = {0, 0, 0};
    const LODDataArrayEntry lod{masks, fades, 3};
    auto node = [&](int layer, uint32_t lodMask = 0, uint16_t group = 0, uint8_t pending = 0) {
        SceneNode n;
        n.renderer = &renderer;
        n.layer = layer;
        n.lodMask = lodMask;
        n.lodGroupIndex = group;
        n.removalPending = pending;
        return n;
    };
    const AABB near(Vector3f(0, 0, 10), Vector3f(1, 1, 1));
    const AABB far(Vector3f(0, 0, 90), Vector3f(1, 1, 1));
    const NodeCase cases[] = {
        {"layer masked out", node(3), near, kLayerCullNone, 0, false},
        {"layer drawn", node(4), near, kLayerCullNone, 0, true},
        {"removal pending", node(4, 0, 0, 1), near, kLayerCullNone, 0, false},
        {"group shows the level", node(4, 2, 2), near, kLayerCullNone, 0, true},
        {"group shows none of its levels", node(4, 1, 2), near, kLayerCullNone, 0, false},
        {"group beyond the LOD data", node(4, 1, 9), near, kLayerCullNone, 0, false},
        {"spherical 0 never culls", node(4), far, kLayerCullSpherical, 0, true},
        {"spherical beyond", node(4), far, kLayerCullSpherical, 50, false},
        {"spherical centre exactly at the distance", node(4), far, kLayerCullSpherical, 90, true},
        {"planar inside", node(4), near, kLayerCullPlanar, 50, true},
        {"planar beyond", node(4), far, kLayerCullPlanar, 50, false},
        {"planar touching", node(4), AABB(Vector3f(0, 0, 49), Vector3f(1, 1, 1)), kLayerCullPlanar, 50, true},
    };
    for (const NodeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneCullingParameters p;
        p.cullingMask = ~(1u << 3);
        p.lodDataArray = &lod;
        p.lodDataCount = 1;
        p.layerCullMode = c.mode;
        p.position = Vector3f(0, 0, 0);
        p.cullingPlanes[5] = Plane(Vector3f(0, 0, -1), 100);
        p.layerFarCullDistances[4] = c.distance;
        EXPECT_EQ(IsNodeVisible(c.node, p) && IsNodeInsideLayerCullDistance(c.node, c.box, p), c.visible);
    }
    SceneNode hole;
    EXPECT_FALSE(IsNodeVisible(hole, SceneCullingParameters()));
}
}
