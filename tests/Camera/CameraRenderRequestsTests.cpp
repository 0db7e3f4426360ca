// The camera's renders on request on the recording device: a standalone render from inside another
// camera's OnPostRender gives that camera its viewport, matrices, target and current camera back; a
// replacement shader sends neither render message; a cube-map render of a deferred camera renders
// each face forward at 90 degrees and leaves the camera's path, field of view, aspect and target as
// they were; face mask 0 renders nothing; the textures it refuses, with their messages.
#include <cstring>
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Camera/CameraRenderTestSupport.h"

namespace
{
bool Same(const Matrix4x4f& a, const Matrix4x4f& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4f)) == 0; }

class CameraRenderRequestsTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderTextures = caps.hasRenderToCubemap = true;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        CreateRenderSurfaceMap();
        CreateTemporaryRenderTexturePool();
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        DestroyAllTemporaryRenderTextures();
        DestroyTemporaryRenderTexturePool();
        CameraRenderTest::TearDown();
        DestroyRenderSurfaceMap();
    }
    template<class T>
    T* New(int classID)
    {
        T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
        object->SetDefaultValues();
        m_Objects.push_back(object);
        return object;
    }
    RenderTexture* NewRenderTexture(int32_t dimension)
    {
        RenderTexture* texture = New<RenderTexture>(kClassID_RenderTexture);
        texture->SetWidth(32);
        texture->SetHeight(32);
        texture->SetDimension(dimension);
        texture->AwakeAfterLoad(4);
        return texture;
    }
    Cubemap* NewCubemap(int32_t format)
    {
        Cubemap* cubemap = New<Cubemap>(Cubemap::kClassID);
        EXPECT_TRUE(cubemap->InitTexture(16, 16, format, 0));
        return cubemap;
    }

    struct DeviceState
    {
        RectInt viewport;
        Matrix4x4f view, projection, world;
        RenderTexture* active;
        Camera* current;
        bool operator==(const DeviceState& o) const
        {
            return viewport == o.viewport && Same(view, o.view) && Same(projection, o.projection) && Same(world, o.world) &&
                   active == o.active && current == o.current;
        }
    };
    DeviceState Capture()
    {
        return {m_Device->GetViewport(), m_Device->GetViewMatrix(), m_Device->GetProjectionMatrix(), m_Device->GetWorldMatrix(),
                RenderTexture::GetActive(), GetRenderManager().GetCurrentCamera()};
    }
};

TEST_F(CameraRenderRequestsTest, AStandaloneRenderInsideOnPostRenderGivesTheOuterCameraItsStateBack)
{
    Camera& outer = NewProbedCamera("Main");
    Camera& inner = NewProbedCamera("Inner", 0.0f, Vector3f(5, 0, 0));
    inner.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    inner.SetEnabled(false);
    RenderTexture* target = NewRenderTexture(2);
    ASSERT_NE(target->EnsureCreated(), nullptr);
    DeviceState before{}, after{};
    bool ran = false;
    CameraProbe::s_OnMessage = [&](const std::string& message, GameObject& go) {
        if (message != "OnPostRender" || &go != &outer.GetGameObject() || ran)
            return;
        ran = true;
        // The outer camera's state while it draws: its target, with a world matrix of its own.
        RenderTexture::SetActive(target);
        Matrix4x4f world;
        world.SetTranslate(Vector3f(1, 2, 3));
        m_Device->SetWorldMatrix(world);
        before = Capture();
        inner.StandaloneRender(kRenderFlagSetRenderTarget, nullptr, "");
        after = Capture();
    };
    CullAndRender(outer);
    ASSERT_TRUE(ran);
    EXPECT_EQ(before.active, target);
    EXPECT_EQ(before.current, &outer);
    EXPECT_TRUE(after == before);
    // The inner camera did draw, disabled as it is, into its own viewport.
    const std::vector<RecordedRenderLoops::Run>& runs = RecordedRenderLoops::Get().runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].camera, &inner);
    EXPECT_EQ(CameraProbe::Messages(), (std::vector<std::string>{"OnPreCull:Main", "OnPreRender:Main", "OnPostRender:Main",
                                                                 "OnPreCull:Inner", "OnPreRender:Inner", "OnPostRender:Inner"}));
}

TEST_F(CameraRenderRequestsTest, AReplacementShaderRenderSendsNeitherRenderMessage)
{
    Camera& camera = NewProbedCamera("Main");
    Shader* shader = New<Shader>(Shader::kClassID);
    camera.StandaloneRender(kRenderFlagSetRenderTarget, shader, "RenderType");
    EXPECT_EQ(CameraProbe::Messages(), (std::vector<std::string>{"OnPreCull:Main"}));
    const std::vector<RecordedRenderLoops::Run>& runs = RecordedRenderLoops::Get().runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].camera, &camera);
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), nullptr);
}

TEST_F(CameraRenderRequestsTest, ACubeRenderOfADeferredCameraDrawsForwardAndKeepsItsSettings)
{
    Camera& camera = NewProbedCamera("Main", 0.0f, Vector3f(1, 2, 3));
    camera.SetRenderingPath(Camera::kPathDeferred);
    camera.SetFieldOfView(60.0f);
    camera.SetAspect(2.0f);
    RenderTexture* target = NewRenderTexture(2);
    ASSERT_NE(target->EnsureCreated(), nullptr);
    camera.SetTargetTexture(target, target->GetColorSurface(), target->GetDepthSurface());
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    RenderTexture* cube = NewRenderTexture(4);

    std::vector<Matrix4x4f> views;
    RecordedRenderLoops::Get().onRun = [&](Camera& c) {
        views.push_back(c.GetWorldToCameraMatrix());
        EXPECT_EQ(c.GetFieldOfView(), 90.0f);
        EXPECT_EQ(c.GetAspect(), 1.0f);
        EXPECT_NE(c.GetTargetTextureID(), target->GetInstanceID());
    };
    ASSERT_TRUE(camera.RenderToCubemap(cube, 0x3F));
    const std::vector<RecordedRenderLoops::Run>& runs = RecordedRenderLoops::Get().runs;
    ASSERT_EQ(runs.size(), 6u);
    for (const RecordedRenderLoops::Run& run : runs)
        EXPECT_EQ(run.path, Camera::kPathForward);
    // Face 0 looks down +X: the camera's -z axis is world +X, seen from the camera's position.
    ASSERT_EQ(views.size(), 6u);
    const Vector3f ahead = views[0].MultiplyPoint3(Vector3f(2, 2, 3));
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, -1.0f, 1e-5f);

    EXPECT_EQ(camera.GetRenderingPathSetting(), Camera::kPathDeferred);
    EXPECT_EQ(camera.GetFieldOfView(), 60.0f);
    EXPECT_EQ(camera.GetAspect(), 2.0f);
    EXPECT_FALSE(camera.GetImplicitAspect());
    EXPECT_EQ(camera.GetTargetTextureID(), target->GetInstanceID());
    EXPECT_EQ(camera.GetTargetColorBuffer(0), target->GetColorSurface());
    EXPECT_TRUE(camera.IsWorldToCameraMatrixImplicit());
    EXPECT_TRUE(Same(camera.GetProjectionMatrix(), projection));
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);

    // No face: nothing is culled or drawn, and the camera is as it was.
    CameraProbe::Messages().clear();
    EXPECT_TRUE(camera.RenderToCubemap(cube, 0));
    EXPECT_EQ(runs.size(), 6u);
    EXPECT_TRUE(CameraProbe::Messages().empty());
    EXPECT_EQ(camera.GetFieldOfView(), 60.0f);
    EXPECT_EQ(camera.GetTargetTextureID(), target->GetInstanceID());
    // The recording device has no shaders: each face's copy reports the missing blit shader, and
    // nothing else is logged.
    EXPECT_EQ(Logged().size(), CountLogged("Unable to use Blit"));
}

TEST_F(CameraRenderRequestsTest, TexturesACubeRenderRefusesAreNamed)
{
    Camera& camera = NewCamera("Main");
    Cubemap* unreadable = NewCubemap(kTexFormatARGB32);
    unreadable->SetIsReadable(false);
    struct Case
    {
        Texture* texture;
        const char* message;
    };
    const Case cases[] = {
        {unreadable, "Unable to render to cubemap, make sure it's marked as'Readable'"},
        {NewCubemap(kTexFormatRGBA32), "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
        {NewRenderTexture(2), "Render texture must be a cubemap"},
        {nullptr, "A valid Cubemap texture or render texture must be provided"},
    };
    for (const Case& c : cases)
    {
        ClearLogged();
        EXPECT_FALSE(camera.RenderToCubemap(c.texture, 0x3F)) << c.message;
        EXPECT_EQ(CountLogged(c.message), 1u) << c.message;
    }
    EXPECT_TRUE(RecordedRenderLoops::Get().runs.empty());

    // Without cube render targets the render is refused without a word.
    GetGraphicsCaps().hasRenderToCubemap = false;
    ClearLogged();
    EXPECT_FALSE(camera.RenderToCubemap(NewCubemap(kTexFormatARGB32), 0x3F));
    EXPECT_TRUE(Logged().empty());
}
}
