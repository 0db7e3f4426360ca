// A camera's stereo render through a test stereo device in the module registry's slot (none is
// published in this system) and the recording device, which keeps the eyes it is told: when a
// camera renders in stereo; one cull for both eyes with the device's combined frustum or one per
// eye with the eye's matrices; each eye rendered with its matrices, the device told the eye and
// then the default one; the camera's own matrices back afterwards; the render manager's pass
// rendering a stereo camera's eyes.
#include <cstring>
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "tests/Camera/CameraRenderTestSupport.h"

struct ModuleRegistryTestAccess
{
    static void SetVRDevice(IVRDevice* device) { VRDeviceSlot::s_Device = device; }
};

struct CameraTestAccess
{
    static void SetEyes(Camera& camera, int32_t targetEye, bool mirrorMode)
    {
        camera.m_TargetEye = targetEye;
        camera.m_StereoMirrorMode = mirrorMode;
    }
};

namespace
{
bool SameStereoMatrix(const Matrix4x4f& a, const Matrix4x4f& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4f)) == 0; }

// Eye 0 sits 0.1 left of the camera, eye 1 0.1 right; each eye has a field of view of its own, and
// the combined frustum (when offered) is a wide one about the camera.
class TestStereoDevice : public IVRDevice
{
public:
    bool GetActive() const override { return active; }
    void GetEyeViewMatrix(int32_t eye, const Matrix4x4f& cameraView, Matrix4x4f& out) const override
    {
        out = EyeOffset(eye) * cameraView;
    }
    void GetEyeProjectionMatrix(int32_t eye, float nearClip, float farClip, Matrix4x4f& out) const override
    {
        out.SetPerspective(eye == 0 ? 70.0f : 80.0f, 1.0f, nearClip, farClip);
    }
    bool GetCombinedCullingMatrices(const Matrix4x4f& cameraView, float nearClip, float farClip, Matrix4x4f& view,
                                    Matrix4x4f& projection) const override
    {
        view = cameraView;
        projection.SetPerspective(120.0f, 1.0f, nearClip, farClip);
        return combined;
    }
    static Matrix4x4f EyeOffset(int32_t eye)
    {
        Matrix4x4f offset;
        offset.SetTranslate(Vector3f(eye == 0 ? 0.1f : -0.1f, 0.0f, 0.0f));
        return offset;
    }

    bool active = true;
    bool combined = true;
};

class CameraStereoTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        ModuleRegistryTestAccess::SetVRDevice(&m_Stereo);
    }
    void TearDown() override
    {
        ModuleRegistryTestAccess::SetVRDevice(nullptr);
        CameraRenderTest::TearDown();
    }
    // What the camera culled and rendered with: its view and projection at each cull (OnPreCull)
    // and each run of its render loop.
    struct Seen
    {
        std::vector<Matrix4x4f> cullViews, cullProjections, renderViews, renderProjections;
        std::vector<bool> renderingStereo;
    };
    void Watch(Camera& camera, Seen& seen)
    {
        CameraProbe::s_OnMessage = [&camera, &seen](const std::string& message, GameObject&) {
            if (message != "OnPreCull")
                return;
            seen.cullViews.push_back(camera.GetWorldToCameraMatrix());
            seen.cullProjections.push_back(camera.GetProjectionMatrix());
        };
        RecordedRenderLoops::Get().onRun = [&seen](Camera& c) {
            seen.renderViews.push_back(c.GetWorldToCameraMatrix());
            seen.renderProjections.push_back(c.GetProjectionMatrix());
            seen.renderingStereo.push_back(c.IsRenderingStereo() && c.GetStereoEnabled());
        };
    }
    Matrix4x4f EyeProjection(const Camera& camera, int32_t eye)
    {
        Matrix4x4f projection;
        m_Stereo.GetEyeProjectionMatrix(eye, camera.GetNear(), camera.GetFar(), projection);
        return projection;
    }

    TestStereoDevice m_Stereo;
};

TEST_F(CameraStereoTest, ACameraRendersInStereoWithAnActiveDeviceOrAStereoscopicScreen)
{
    Camera& camera = NewCamera("Main");
    EXPECT_TRUE(camera.GetStereoEnabled());
    CameraTestAccess::SetEyes(camera, 0, false);
    EXPECT_FALSE(camera.GetStereoEnabled()) << "no eye to render";
    CameraTestAccess::SetEyes(camera, 3, false);
    m_Stereo.active = false;
    EXPECT_FALSE(camera.GetStereoEnabled()) << "the device is not rendering in stereo";
    TestScreen::s_Stereoscopic = true;
    EXPECT_TRUE(camera.GetStereoEnabled()) << "a stereoscopic screen";

    // A camera that draws into a texture does not.
    m_Stereo.active = true;
    RenderTexture* target = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(target);
    camera.SetTargetTexture(target, nullptr, nullptr);
    EXPECT_FALSE(camera.GetStereoEnabled());
    camera.SetTargetTexture(nullptr, nullptr, nullptr);
    EXPECT_TRUE(camera.GetStereoEnabled());
}

TEST_F(CameraStereoTest, EachEyeIsCulledAndRenderedWithItsMatricesAndTheCameraGetsItsOwnBack)
{
    struct Case
    {
        const char* what;
        int32_t targetEye;
        bool mirror, combined;
        std::vector<int32_t> culledEyes;  // -1: one cull with the combined frustum
        std::vector<int32_t> renderedEyes;
    };
    const Case cases[] = {
        {"both eyes, one frustum", 3, false, true, {-1}, {0, 1}},
        {"both eyes, no combined frustum", 3, false, false, {0, 1}, {0, 1}},
        {"the right eye", 2, false, true, {1}, {1}},
        {"the left eye", 1, false, false, {0}, {0}},
        {"mirror mode", 3, true, true, {-1}, {0}},
    };
    Camera& camera = NewProbedCamera("Main", 0.0f, Vector3f(1, 2, 3));
    const Matrix4x4f ownView = camera.GetWorldToCameraMatrix();
    const Matrix4x4f ownProjection = camera.GetProjectionMatrix();
    for (const Case& c : cases)
    {
        CameraTestAccess::SetEyes(camera, c.targetEye, c.mirror);
        m_Stereo.combined = c.combined;
        m_Device->stereoTargets.clear();
        RecordedRenderLoops::Get().runs.clear();
        Seen seen;
        Watch(camera, seen);
        camera.RenderStereo(kRenderFlagSetRenderTarget);

        ASSERT_EQ(seen.cullViews.size(), c.culledEyes.size()) << c.what;
        for (size_t i = 0; i < c.culledEyes.size(); ++i)
        {
            const int32_t eye = c.culledEyes[i];
            Matrix4x4f projection;
            projection.SetPerspective(120.0f, 1.0f, camera.GetNear(), camera.GetFar());
            EXPECT_TRUE(SameStereoMatrix(seen.cullViews[i], eye < 0 ? ownView : TestStereoDevice::EyeOffset(eye) * ownView)) << c.what;
            EXPECT_TRUE(SameStereoMatrix(seen.cullProjections[i], eye < 0 ? projection : EyeProjection(camera, eye))) << c.what;
        }
        ASSERT_EQ(seen.renderViews.size(), c.renderedEyes.size()) << c.what;
        std::vector<int32_t> targets;
        for (size_t i = 0; i < c.renderedEyes.size(); ++i)
        {
            const int32_t eye = c.renderedEyes[i];
            targets.push_back(eye);
            EXPECT_TRUE(SameStereoMatrix(seen.renderViews[i], TestStereoDevice::EyeOffset(eye) * ownView)) << c.what << ", eye " << eye;
            EXPECT_TRUE(SameStereoMatrix(seen.renderProjections[i], EyeProjection(camera, eye))) << c.what << ", eye " << eye;
            EXPECT_TRUE(seen.renderingStereo[i]) << c.what;
        }
        // Each eye told to the device, then the default one again.
        targets.push_back(0);
        EXPECT_EQ(m_Device->stereoTargets, targets) << c.what;

        EXPECT_FALSE(camera.IsRenderingStereo()) << c.what;
        EXPECT_TRUE(camera.IsWorldToCameraMatrixImplicit()) << c.what;
        EXPECT_TRUE(SameStereoMatrix(camera.GetWorldToCameraMatrix(), ownView)) << c.what;
        EXPECT_TRUE(SameStereoMatrix(camera.GetProjectionMatrix(), ownProjection)) << c.what;
        EXPECT_EQ(camera.GetTargetTextureID(), 0) << c.what;
    }
}

// The eyes share the camera's shadow cache: a map the first eye keeps there (with a texture it
// holds) is still there for the second; after the last eye the render returns both to the
// temporary pool and empties the cache. A render that is not stereo returns them at its own end.
TEST_F(CameraStereoTest, TheEyesShareTheShadowMapsAndTheRenderReturnsThemAfterTheLast)
{
    const bool ownPool = GetTemporaryRenderTexturePool() == nullptr;
    if (ownPool)
        CreateTemporaryRenderTexturePool();
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    ASSERT_NE(pool, nullptr);
    Camera& camera = NewProbedCamera("Main", 0.0f, Vector3f(1, 2, 3));
    for (bool stereo : {true, false})
    {
        SCOPED_TRACE(stereo ? "stereo" : "one render");
        CameraTestAccess::SetEyes(camera, stereo ? 3 : 0, false);
        const size_t lentBefore = pool->GetUsedCount();
        std::vector<size_t> seenAtRun;
        RecordedRenderLoops::Get().onRun = [&](Camera& c) {
            ShadowMapCache& cache = c.GetShadowCache();
            seenAtRun.push_back(cache.GetCount());
            if (cache.GetCount() != 0)
                return;
            CachedShadowMap entry;
            entry.light = 77;
            entry.shadowMap = pool->GetTempBuffer(16, 16, 16, 0, 0, 0, 1);
            ASSERT_NE(entry.shadowMap, nullptr);
            ASSERT_TRUE(cache.Insert(entry));
            cache.Hold(pool->GetTempBuffer(8, 8, 0, 0, 0, 0, 1));
        };
        if (stereo)
            camera.RenderStereo(kRenderFlagSetRenderTarget);
        else
            CullAndRender(camera);
        RecordedRenderLoops::Get().onRun = nullptr;
        const std::vector<size_t> expected = stereo ? std::vector<size_t>{0, 1} : std::vector<size_t>{0};
        EXPECT_EQ(seenAtRun, expected) << "the second eye finds the first's map";
        EXPECT_EQ(camera.GetShadowCache().GetCount(), 0u);
        EXPECT_EQ(camera.GetShadowCache().GetHeldCount(), 0u);
        EXPECT_EQ(pool->GetUsedCount(), lentBefore) << "the map and the held texture went back to the pool";
    }
    if (ownPool)
        DestroyTemporaryRenderTexturePool();
}

TEST_F(CameraStereoTest, TheRenderManagersPassRendersAStereoCamerasEyes)
{
    SetCameraPassEntry(&RunCameraPassStage);
    Camera& camera = NewProbedCamera("Main");
    GetRenderManager().RenderCameras(0);
    // One cull with the combined frustum, two eyes.
    EXPECT_EQ(CameraProbe::Messages(),
              (std::vector<std::string>{"OnPreCull:Main", "OnPreRender:Main", "OnPostRender:Main", "OnPreRender:Main", "OnPostRender:Main"}));
    EXPECT_EQ(RecordedRenderLoops::Get().runs.size(), 2u);
    EXPECT_EQ(m_Device->stereoTargets, (std::vector<int32_t>{0, 1, 0}));

    // Without the device the same pass renders the camera once.
    ModuleRegistryTestAccess::SetVRDevice(nullptr);
    CameraProbe::Messages().clear();
    RecordedRenderLoops::Get().runs.clear();
    GetRenderManager().RenderCameras(0);
    EXPECT_EQ(CameraProbe::Messages(), (std::vector<std::string>{"OnPreCull:Main", "OnPreRender:Main", "OnPostRender:Main"}));
    EXPECT_EQ(RecordedRenderLoops::Get().runs.size(), 1u);
    EXPECT_EQ(camera.GetStereoEnabled(), false);
}
}
