// The render manager's camera lists and passes, observed through a recording per-camera entry in
// place of the camera's cull and render.
#include <algorithm>
#include <functional>
#include <string>
#include "Runtime/Camera/RendererScene.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Camera/CullingTestSupport.h"

namespace
{
    std::vector<std::string> s_Visits;
    // Runs after a camera's render stage is recorded (the place of OnPostRender).
    std::function<void(Camera&)> s_AfterRender;

    void RecordVisit(Camera& camera, CameraPassStage stage, CullResults&)
    {
        s_Visits.push_back(std::string(camera.GetGameObject().GetName()) + (stage == kCameraPassCull ? ":cull" : ":render"));
        if (stage == kCameraPassRender && s_AfterRender)
            s_AfterRender(camera);
    }

    // The cameras rendered, in order.
    std::vector<std::string> Rendered()
    {
        std::vector<std::string> out;
        for (const std::string& visit : s_Visits)
            if (visit.size() > 7 && visit.compare(visit.size() - 7, 7, ":render") == 0)
                out.push_back(visit.substr(0, visit.size() - 7));
        return out;
    }

    bool Listed(const RenderManager::CameraList& list, const Camera& camera)
    {
        return std::find(list.begin(), list.end(), camera.GetInstanceID()) != list.end();
    }

    class RenderManagerTest : public CameraTest
    {
    protected:
        void SetUp() override
        {
            CameraTest::SetUp();
            s_Visits.clear();
            s_AfterRender = nullptr;
            SetCameraPassEntry(&RecordVisit);
        }
        void TearDown() override
        {
            s_AfterRender = nullptr;
            CameraTest::TearDown();
        }
        RenderManager& Manager() { return GetRenderManager(); }
    };
}

TEST_F(RenderManagerTest, CamerasAreVisitedByDepthAndEqualDepthsInOrderAdded)
{
    NewCamera("one", 1.0f);
    NewCamera("zeroA", 0.0f);
    NewCamera("zeroB", 0.0f);
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<std::string>{"zeroA:cull", "zeroA:render", "zeroB:cull", "zeroB:render", "one:cull", "one:render"}), s_Visits);
}

TEST_F(RenderManagerTest, ADepthChangeMovesTheCameraBehindItsNewPeers)
{
    Camera& a = NewCamera("a", 0.0f);
    NewCamera("b", 1.0f);
    NewCamera("c", 1.0f);
    NewCamera("d", 2.0f);
    a.SetDepth(1.0f);
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a", "d"}), Rendered());
}

TEST_F(RenderManagerTest, ACameraEnabledDuringAPassWaitsForTheNextPass)
{
    NewCamera("first", 0.0f);
    Camera& late = NewCamera("late", 1.0f);
    late.SetEnabled(false);
    s_AfterRender = [&](Camera& camera) {
        if (&camera != &late)
            late.SetEnabled(true);
    };
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<std::string>{"first"}), Rendered());
    EXPECT_TRUE(Listed(Manager().GetOnscreenCameras(), late));

    s_Visits.clear();
    s_AfterRender = nullptr;
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<std::string>{"first", "late"}), Rendered());
}

TEST_F(RenderManagerTest, ACameraDisabledDuringAPassIsSkippedButListedUntilItEnds)
{
    NewCamera("first", 0.0f);
    Camera& second = NewCamera("second", 1.0f);
    bool listedDuringPass = false;
    s_AfterRender = [&](Camera& camera) {
        if (&camera == &second)
            return;
        second.SetEnabled(false);
        listedDuringPass = Listed(Manager().GetOnscreenCameras(), second);
    };
    Manager().RenderCameras(0);
    EXPECT_TRUE(listedDuringPass);
    EXPECT_EQ((std::vector<std::string>{"first:cull", "first:render"}), s_Visits);
    EXPECT_FALSE(Listed(Manager().GetOnscreenCameras(), second));
}

TEST_F(RenderManagerTest, ACullingCallbackThatDisablesItsCameraStopsItsRender)
{
    Camera& camera = NewCamera("self", 0.0f);
    SetCameraPassEntry([](Camera& c, CameraPassStage stage, CullResults&) {
        s_Visits.push_back(stage == kCameraPassCull ? "cull" : "render");
        c.SetEnabled(false);
    });
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<std::string>{"cull"}), s_Visits);
    EXPECT_FALSE(Listed(Manager().GetOnscreenCameras(), camera));
}

TEST_F(RenderManagerTest, OnlyTheCamerasOfTheRenderedDisplayAreVisited)
{
    NewCamera("main", 0.0f);
    Camera& external = NewCamera("external", -1.0f);
    external.SetTargetDisplay(1);
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<std::string>{"main"}), Rendered());
    s_Visits.clear();
    Manager().RenderCameras(1);
    EXPECT_EQ((std::vector<std::string>{"external"}), Rendered());
}

TEST_F(RenderManagerTest, RemovingTheCurrentCameraMakesTheFirstOnscreenCameraCurrent)
{
    Camera& first = NewCamera("first", 0.0f);
    Camera& last = NewCamera("last", 1.0f);
    Manager().RenderCameras(0);
    EXPECT_EQ(&last, Manager().GetCurrentCamera());
    last.SetEnabled(false);
    EXPECT_EQ(&first, Manager().GetCurrentCamera());
    first.SetEnabled(false);
    EXPECT_EQ(nullptr, Manager().GetCurrentCamera());
}

TEST_F(RenderManagerTest, ACameraWithATargetTextureRendersOffscreenUntilTheTextureGoes)
{
    NewCamera("screen", 0.0f);
    Camera& mirror = NewCamera("mirror", 5.0f);
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& texture = CreateGameObjectWithHideFlags("texture", false, 0, kTransformOnly);
    m_GameObjects.push_back(&texture);
    mirror.SetTargetTexture(&texture, nullptr, nullptr);
    EXPECT_TRUE(Listed(Manager().GetOffscreenCameras(), mirror));
    EXPECT_FALSE(Listed(Manager().GetOnscreenCameras(), mirror));

    Manager().RenderOffscreenCameras();
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<std::string>{"mirror", "screen"}), Rendered());

    // A destroyed target sends the camera back to its display.
    Manager().OnRenderTextureDestroyed(&texture);
    EXPECT_EQ(0, mirror.GetTargetTextureID());
    EXPECT_TRUE(Listed(Manager().GetOnscreenCameras(), mirror));
    EXPECT_TRUE(Manager().GetOffscreenCameras().empty());
}

namespace
{
    std::function<void()> s_ProbeRender;
    void RenderProbes()
    {
        s_Visits.push_back("probes");
        if (s_ProbeRender)
            s_ProbeRender();
    }
}

// The reflection probes render inside the off-screen pass, so a camera a probe render disables is
// listed until the pass ends.
TEST_F(RenderManagerTest, ProbesRenderInsideTheOffscreenPassAndTheirCameraChangesWaitForItsEnd)
{
    Camera& screen = NewCamera("screen", 0.0f);
    Camera& mirror = NewCamera("mirror", 5.0f);
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& texture = CreateGameObjectWithHideFlags("texture", false, 0, kTransformOnly);
    m_GameObjects.push_back(&texture);
    mirror.SetTargetTexture(&texture, nullptr, nullptr);
    bool insidePass = false, listedDuringProbes = false;
    s_ProbeRender = [&]() {
        insidePass = Manager().IsInsideCameraPass();
        screen.SetEnabled(false);
        listedDuringProbes = Listed(Manager().GetOnscreenCameras(), screen);
    };
    SetReflectionProbeUpdate(&RenderProbes);
    Manager().RenderOffscreenCameras();
    SetReflectionProbeUpdate(nullptr);
    s_ProbeRender = nullptr;
    EXPECT_EQ((std::vector<std::string>{"mirror:cull", "mirror:render", "probes"}), s_Visits);
    EXPECT_TRUE(insidePass);
    EXPECT_TRUE(listedDuringProbes);
    EXPECT_FALSE(Listed(Manager().GetOnscreenCameras(), screen));
}

// Around each on-screen camera the renderer scene rebuilds its static part when asked (bringing
// moved bounds up to date) and, after the camera, drops the renderers removed while it culled.
TEST_F(RenderManagerTest, EachOnscreenCameraHasTheSceneRebuiltBeforeAndItsRemovalsAppliedAfter)
{
    RendererScene& scene = GetRendererScene();
    const size_t before = scene.GetRendererCount();
    TestRenderer kept(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1))), removed(AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)));
    kept.SetSceneHandle(scene.AddRenderer(kept));
    removed.SetSceneHandle(scene.AddRenderer(removed));
    kept.Move(AABB(Vector3f(9, 0, 0), Vector3f(1, 1, 1)));
    scene.SetBoundsDirty(kept.GetSceneHandle());
    scene.RequestStaticRebuild();
    NewCamera("first", 0.0f);
    NewCamera("second", 1.0f);
    std::vector<float> keptX;
    std::vector<size_t> counts;
    s_AfterRender = [&](Camera& camera) {
        keptX.push_back(scene.GetBounds()[kept.GetSceneHandle()].m_Center.x);
        counts.push_back(scene.GetRendererCount());
        if (std::string(camera.GetGameObject().GetName()) != "first")
            return;
        // As a culling callback would: the scene is locked, so the removal waits.
        scene.SetLocked(true);
        scene.RemoveRenderer(removed.GetSceneHandle());
        removed.SetSceneHandle(kInvalidSceneHandle);
        scene.SetLocked(false);
    };
    Manager().RenderCameras(0);
    EXPECT_EQ((std::vector<float>{9.0f, 9.0f}), keptX);
    EXPECT_EQ((std::vector<size_t>{before + 2, before + 1}), counts);
    scene.RemoveRenderer(kept.GetSceneHandle());
    EXPECT_EQ(scene.GetRendererCount(), before);
}

namespace
{
    struct RenderObjectProbe
    {
        RenderManager::RenderObjectNode node;
        std::string name;
    };
    std::vector<RenderObjectProbe*> s_Probes;
    std::function<void(const std::string&)> s_OnCall;

    void CallProbe(Behaviour& behaviour)
    {
        for (RenderObjectProbe* probe : s_Probes)
            if (probe->node.owner == &behaviour)
            {
                s_Visits.push_back(probe->name);
                if (s_OnCall)
                    s_OnCall(probe->name);
            }
    }
}

TEST_F(RenderManagerTest, OnRenderObjectWalksADetachedListNewestFirst)
{
    // The cameras only serve as behaviours for the list's nodes.
    RenderObjectProbe a, b, c, late;
    Camera* owners[] = {&NewCamera("a"), &NewCamera("b"), &NewCamera("c"), &NewCamera("late")};
    RenderObjectProbe* probes[] = {&a, &b, &c, &late};
    const char* names[] = {"a", "b", "c", "late"};
    for (int i = 0; i < 4; ++i)
    {
        probes[i]->node.owner = owners[i];
        probes[i]->name = names[i];
    }
    s_Probes = {&a, &b, &c, &late};
    SetOnRenderObjectInvoker(&CallProbe);
    Manager().AddOnRenderObject(a.node);
    Manager().AddOnRenderObject(b.node);
    Manager().AddOnRenderObject(c.node);
    // c runs first; it unlinks b and links a newcomer, which waits for the next walk.
    s_OnCall = [&](const std::string& name) {
        if (name == "c")
        {
            b.node.Unlink();
            Manager().AddOnRenderObject(late.node);
        }
    };
    Manager().InvokeOnRenderObject();
    EXPECT_EQ((std::vector<std::string>{"c", "a"}), s_Visits);
    s_Visits.clear();
    s_OnCall = nullptr;
    Manager().InvokeOnRenderObject();
    EXPECT_EQ((std::vector<std::string>{"late", "c", "a"}), s_Visits);

    SetOnRenderObjectInvoker(nullptr);
    for (RenderObjectProbe* probe : s_Probes)
        probe->node.Unlink();
    s_Probes.clear();
}
