#include <memory>
#include "CameraTestSupport.h"
#include "CullingTestSupport.h"
#include "Runtime/Camera/Culling/CullScene.h"
#include "Runtime/Camera/Culling/CullingGroupManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "tests/Camera/CullingGroupTestSupport.h"

namespace
{
class CameraCullingTest : public CameraTest
{
protected:
    // Renderers on layers 1 (no distance) and 2 at the given points, culled by a camera at the
    // origin looking along +z with a far plane at 100.
    std::vector<int32_t> Cull(Camera& camera, const std::vector<Vector3f>& points, int layer)
    {
        RendererScene scene;
        renderers.clear();
        for (const Vector3f& p : points)
        {
            renderers.push_back(std::make_unique<TestRenderer>(AABB(p, Vector3f(0.5f, 0.5f, 0.5f)), layer));
            scene.AddRenderer(*renderers.back());
        }
        CullResults results;
        SetupSceneCullingParameters(camera, results.sceneCullingParameters);
        SetRendererLists(scene, &camera.GetIntermediateRenderers(), results.sceneCullingParameters);
        CullScene(&camera, results);
        const VisibleIndexList& list = results.visibleNodes[kDynamicRenderers];
        return std::vector<int32_t>(list.indices, list.indices + list.count);
    }

    std::vector<std::unique_ptr<TestRenderer>> renderers;
};

TEST_F(CameraCullingTest, LayerDistancesFromTheCamera)
{
    Camera& camera = NewCamera("Main");
    camera.SetFar(100.0f);
    float distances[32] = {};
    distances[2] = 30.0f;
    camera.SetLayerCullDistances(distances);
    const std::vector<Vector3f> points = {Vector3f(0, 0, 20), Vector3f(0, 0, 40), Vector3f(0, 0, 99), Vector3f(0, 0, 102)};
    // Planar: distance 0 is the far plane itself; 30 cuts at 30 along the view direction.
    EXPECT_EQ(Cull(camera, points, 1), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Cull(camera, points, 2), (std::vector<int32_t>{0}));
    // Spherical: measured from the camera's position to the box centre.
    camera.SetLayerCullSpherical(true);
    EXPECT_EQ(Cull(camera, {Vector3f(0, 0, 25), Vector3f(10, 0, 29), Vector3f(0, 0, 30)}, 2), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Cull(camera, points, 1), (std::vector<int32_t>{0, 1, 2}));
    // The culling mask drops a layer whatever its bounds.
    camera.SetCullingMask(~(1u << 1));
    EXPECT_TRUE(Cull(camera, points, 1).empty());
}

TEST_F(CameraCullingTest, EndOfAnUnrenderedFrameClearsTheCamerasIntermediateRenderers)
{
    Camera& camera = NewCamera("Main");
    int destroyed = 0;
    struct Counted : TestRenderer
    {
        explicit Counted(int& n) : count(n) {}
        ~Counted() override { ++count; }
        int& count;
    };
    camera.GetIntermediateRenderers().AddNode().renderer = new Counted(destroyed);
    camera.GetIntermediateRenderers().AddBounds(AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)));
    // The camera's own list is culled as list 3.
    RendererScene scene;
    CullResults results;
    SetupSceneCullingParameters(camera, results.sceneCullingParameters);
    SetRendererLists(scene, &camera.GetIntermediateRenderers(), results.sceneCullingParameters);
    CullScene(&camera, results);
    EXPECT_EQ(results.visibleNodes[kCameraIntermediateRenderers].count, 1u);
    GetRenderManager().EndFrameWithoutRendering();
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_EQ(destroyed, 1);
}
}

TEST_F(CameraCullingTest, AnImplicitViewRebuildsTheNearAndFarPlanesFromTheCamera)
{
    Camera& camera = NewCamera("Main", 0.0f, Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetNear(0.5f);
    camera.SetFar(5000.0f);
    SceneCullingParameters p;
    SetupSceneCullingParameters(camera, p);
    // Looking along +z from (1, 2, 3): near at z = 3.5 facing forward, far at z = 5003 facing back.
    EXPECT_EQ(p.cullingPlanes[4].normal, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(p.cullingPlanes[4].distance, -3.5f);
    EXPECT_EQ(p.cullingPlanes[5].normal, Vector3f(0.0f, 0.0f, -1.0f));
    EXPECT_FLOAT_EQ(p.cullingPlanes[5].distance, 5003.0f);

    // An explicit view keeps the planes of its clip matrix.
    Matrix4x4f view = camera.GetWorldToCameraMatrix();
    view.Get(0, 3) += 10.0f;
    camera.SetWorldToCameraMatrix(view);
    SetupSceneCullingParameters(camera, p);
    Plane extracted[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), extracted);
    EXPECT_FLOAT_EQ(p.cullingPlanes[5].distance, extracted[5].distance);
    EXPECT_FLOAT_EQ(p.cullingPlanes[4].distance, extracted[4].distance);
}

// The camera's cull runs the culling groups' pass and hands the changes to the script: a group
// whose delegate is a script method hears a sphere in front become visible, and invisible when the
// camera turns away from it; another camera's cull clears the visible bit but tells the script
// nothing, and turning back reports it visible again.
TEST_F(CameraCullingTest, AScriptGroupHearsASphereBecomeVisibleAndInvisibleAsTheCameraTurns)
{
    ASSERT_TRUE(ScriptCullingGroups::StartScripts());
    ClearLogged();
    Camera& camera = NewCamera("Main");
    Camera& other = NewCamera("Other", 0.0f, Vector3f(0.0f, 0.0f, -200.0f));
    CullingGroupManager& manager = *GetCullingGroupManagerPtr();
    const size_t before = manager.GetGroupCount();
    ScriptCullingGroups groups;
    VexelEngine::CullingGroup_Instance* group = groups.NewGroup({camera.GetInstanceID(), {float4{0, 0, 20, 1}, float4{0, 0, -20, 1}}, {}, true});
    const int V = kCullingGroupVisible;
    const auto cull = [](Camera& c) {
        CullResults results;
        c.Cull(results);
    };
    Transform& turned = camera.GetGameObject().GetTransform();

    cull(camera);
    EXPECT_EQ(ScriptCullingGroups::EventsOf(group), (CullingGroupChanges{{0, 0, V}}));
    cull(other);
    EXPECT_EQ(ScriptCullingGroups::Native(group).currentStates[0], 0);
    EXPECT_EQ(ScriptCullingGroups::EventsOf(group), (CullingGroupChanges{{0, 0, V}}));

    ScriptCullingGroups::ClearEvents();
    turned.SetRotation(EulerToQuaternion(Vector3f(0.0f, kPI, 0.0f), kOrderZXY));
    cull(camera);
    EXPECT_EQ(ScriptCullingGroups::EventsOf(group), (CullingGroupChanges{{1, 0, V}, {0, V, 0}}));

    ScriptCullingGroups::ClearEvents();
    turned.SetRotation(Quaternionf::identity());
    cull(camera);
    EXPECT_EQ(ScriptCullingGroups::EventsOf(group), (CullingGroupChanges{{0, 0, V}, {1, V, 0}}));
    EXPECT_TRUE(Logged().empty()) << Logged().front();

    VexelEngine::CullingGroup_Dispose(group, nullptr);
    EXPECT_EQ(manager.GetGroupCount(), before);
}
