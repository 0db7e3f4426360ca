#include "tests/Game/Effects/Water/WaterGLESTestSupport.h"

namespace
{
using namespace watertest;

class ReflectiveWaterGLES : public WaterGLES
{
protected:
    void SetUp() override
    {
        WaterGLES::SetUp();
        if (HasFatalFailure())
            return;
        m_Surface = &AddWaterPlane("Water Surface", m_WaterMaterial, Vector3f(0.0f, 0.0f, 5.0f), 20.0f);
        m_Water = AddEffect<ReflectiveWater_Instance>(ReflectiveWater_Class, &m_Surface->GetGameObject());
        ASSERT_NE(m_Water, nullptr);
        ClearModeKeywords();
    }
    int32_t WaterID() const { return Native(m_Water).GetInstanceID(); }
    std::string CameraName(const char* prefix, Camera& camera) const
    {
        return prefix + std::to_string(WaterID()) + kWaterCameraSeparator + std::to_string(camera.GetInstanceID());
    }
    Camera& NewCamera(const char* name)
    {
        static const char* const kComponents[] = {"Transform", "Camera", nullptr};
        GameObject& object = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        m_Owned.push_back(&object);
        object.GetTransform().SetPosition(Vector3f(1.0f, 3.0f, -5.0f));
        object.GetTransform().SetRotation(m_CameraObject->GetTransform().GetRotation());
        Camera& camera = *object.QueryComponent<Camera>();
        camera.SetClearFlags(Camera::kClearSolidColor);
        return camera;
    }

    MeshRenderer* m_Surface = nullptr;
    ReflectiveWater_Instance* m_Water = nullptr;
};

// The mode is the lower of the requested one and what the material's tag allows; it decides the
// extra renders and which one of the three keywords is on.
TEST_P(ReflectiveWaterGLES, TheModeFollowsTheMaterialTagAndTheRequestAndSetsOneKeyword)
{
    struct Case
    {
        const char* tag;  // null: the shader's own tag (Refractive)
        int32_t requested;
        int32_t mode;
        size_t reflections, refractions;
    };
    const Case cases[] = {{kWaterModeReflective, kWaterRefractive, kWaterReflective, 1, 0},
                          {nullptr, kWaterRefractive, kWaterRefractive, 1, 1},
                          {nullptr, kWaterReflective, kWaterReflective, 1, 0},
                          {nullptr, kWaterSimple, kWaterSimple, 0, 0},
                          {"Opaque", kWaterRefractive, kWaterSimple, 0, 0}};
    const char* const keywords[] = {kWaterSimpleKeyword, kWaterReflectiveKeyword, kWaterRefractiveKeyword};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tag != nullptr ? c.tag : "shader tag") + " " + std::to_string(c.requested));
        Vexel::Material* material = MakeMaterial(m_WaterShader);
        if (c.tag != nullptr)
            OverrideModeTag(material, c.tag);
        m_Surface->SetMaterial(material->GetInstanceID(), 0);
        m_Water->waterMode = c.requested;
        gamefx::WitnessedRenders().clear();
        RenderWith(*m_Camera);
        EXPECT_EQ(ReflectiveWater_GetWaterMode(m_Water, nullptr), c.mode);
        for (int32_t m = kWaterSimple; m <= kWaterRefractive; ++m)
            EXPECT_EQ(GlobalKeyword(keywords[m]), m == c.mode) << keywords[m];
        // The refraction keeps what lies below the surface, where the quad is not.
        EXPECT_EQ(RendersBy(kWaterReflectionCameraName), c.reflections);
        EXPECT_EQ(CamerasNamed(kWaterReflectionCameraName).size(), c.reflections);
        EXPECT_EQ(CamerasNamed(kWaterRefractionCameraName).size(), c.refractions);
        EXPECT_EQ(RendersBy(kWaterRefractionCameraName), 0u);
        EXPECT_EQ(RendersBy("Effects Camera"), 1u);
        EXPECT_EQ(material->GetTexture(PropertyNameToID(kWaterReflectionTexture)) != nullptr, c.reflections > 0);
        EXPECT_EQ(material->GetTexture(PropertyNameToID(kWaterRefractionTexture)) != nullptr, c.refractions > 0);
        Native(m_Water).SetEnabled(false);
        Native(m_Water).SetEnabled(true);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ReflectiveWaterGLES, ANewTextureSizeReplacesBothTexturesOnTheNextRender)
{
    RenderWith(*m_Camera);
    ASSERT_TRUE(WidgetKit::Alive(m_Water->reflectionTexture) && WidgetKit::Alive(m_Water->refractionTexture));
    const int32_t reflection = m_Water->reflectionTexture->m_ObjectInstanceID;
    const int32_t refraction = m_Water->refractionTexture->m_ObjectInstanceID;
    auto* reflectionTexture = static_cast<RenderTexture*>(IDToPointer(reflection));
    EXPECT_EQ(reflectionTexture->GetWidth(), 256);
    EXPECT_EQ(std::string(reflectionTexture->GetName()), kWaterReflectionTextureName + std::to_string(WaterID()));
    // The same size keeps them.
    RenderWith(*m_Camera);
    EXPECT_EQ(m_Water->reflectionTexture->m_ObjectInstanceID, reflection);
    m_Water->textureSize = 128;
    RenderWith(*m_Camera);
    EXPECT_NE(m_Water->reflectionTexture->m_ObjectInstanceID, reflection);
    EXPECT_NE(m_Water->refractionTexture->m_ObjectInstanceID, refraction);
    EXPECT_EQ(IDToPointer(reflection), nullptr);
    EXPECT_EQ(IDToPointer(refraction), nullptr);
    for (VexelEngine::Object_Instance* texture : {m_Water->reflectionTexture, m_Water->refractionTexture})
    {
        auto* made = static_cast<RenderTexture*>(IDToPointer(texture->m_ObjectInstanceID));
        EXPECT_EQ(made->GetWidth(), 128);
        EXPECT_EQ(made->GetHeight(), 128);
    }
}

// Each rendering camera gets its own hidden pair, named after the water and the camera; a pair
// whose camera is destroyed goes on the next render, and switching the water off takes the rest.
TEST_P(ReflectiveWaterGLES, EachCameraHasItsOwnPairAndADestroyedCamerasPairGoesOnTheNextRender)
{
    Camera& second = NewCamera("Second Camera");
    RenderWith(*m_Camera);
    RenderWith(second);
    for (Camera* camera : {m_Camera, &second})
        for (const char* prefix : {kWaterReflectionCameraName, kWaterRefractionCameraName})
        {
            const std::vector<Camera*> named = CamerasNamed(CameraName(prefix, *camera));
            ASSERT_EQ(named.size(), 1u) << CameraName(prefix, *camera);
            EXPECT_FALSE(named[0]->GetEnabled());
            EXPECT_EQ(named[0]->GetGameObject().GetHideFlags(), kWaterCameraHideFlags);
        }
    EXPECT_EQ(CamerasNamed(kWaterReflectionCameraName).size(), 2u);
    EXPECT_EQ(CamerasNamed(kWaterRefractionCameraName).size(), 2u);
    // Drawn again, the cameras reuse their pairs; a hidden camera destroyed by someone else is
    // made again.
    RenderWith(*m_Camera);
    EXPECT_EQ(CamerasNamed(kWaterReflectionCameraName).size(), 2u);
    DestroyObjectHighLevel(&CamerasNamed(CameraName(kWaterReflectionCameraName, *m_Camera)).at(0)->GetGameObject());
    gamefx::WitnessedRenders().clear();
    RenderWith(*m_Camera);
    EXPECT_EQ(CamerasNamed(CameraName(kWaterReflectionCameraName, *m_Camera)).size(), 1u);
    EXPECT_EQ(RendersBy(kWaterReflectionCameraName), 1u);
    EXPECT_EQ(ReflectiveWaterStatics()->insideWater, 0);

    const std::string secondReflection = CameraName(kWaterReflectionCameraName, second);
    GameObject* secondObject = &second.GetGameObject();
    m_Owned.erase(std::find(m_Owned.begin(), m_Owned.end(), secondObject));
    DestroyObjectHighLevel(secondObject);
    RenderWith(*m_Camera);
    EXPECT_TRUE(CamerasNamed(secondReflection).empty());
    EXPECT_EQ(CamerasNamed(kWaterReflectionCameraName).size(), 1u);
    EXPECT_EQ(CamerasNamed(kWaterRefractionCameraName).size(), 1u);
    EXPECT_EQ(Dictionary_get_Count(m_Water->reflectionCameras), 1);
    EXPECT_EQ(Dictionary_get_Count(m_Water->refractionCameras), 1);

    const int32_t texture = m_Water->reflectionTexture->m_ObjectInstanceID;
    Native(m_Water).SetEnabled(false);
    EXPECT_TRUE(CamerasNamed(kWaterReflectionCameraName).empty());
    EXPECT_TRUE(CamerasNamed(kWaterRefractionCameraName).empty());
    EXPECT_EQ(IDToPointer(texture), nullptr);
    EXPECT_EQ(m_Water->reflectionTexture, nullptr);
}

// A surface that its own reflection camera sees (here on the default layer, its clip plane below
// the surface) starts no pass of its own for it: one pair, for the rendering camera only.
TEST_P(ReflectiveWaterGLES, ASurfaceSeenByItsOwnReflectionCameraIsNotReflectedAgain)
{
    m_Surface->GetGameObject().SetLayer(0);
    m_Water->clipPlaneOffset = -0.5f;
    AddEffect<ManagedObjectHeader>(gamefx::RenderWitness_Class, &m_Surface->GetGameObject());
    RenderWith(*m_Camera);
    EXPECT_EQ(CamerasNamed(kWaterReflectionCameraName).size(), 1u);
    EXPECT_EQ(CamerasNamed(kWaterRefractionCameraName).size(), 1u);
    EXPECT_EQ(CamerasNamed(CameraName(kWaterReflectionCameraName, *m_Camera)).size(), 1u);
    // The surface's witness and the quad's each saw the reflection camera draw them once.
    EXPECT_EQ(RendersBy(kWaterReflectionCameraName), 2u);
    EXPECT_EQ(ReflectiveWaterStatics()->insideWater, 0);
}

TEST_P(ReflectiveWaterGLES, PixelLightsAreHeldAtZeroDuringTheExtraRendersWhenAskedAndRestoredAfter)
{
    struct Case
    {
        int32_t mode;
        ManagedBool disable;
        int32_t during;
    };
    const Case cases[] = {{kWaterReflective, 1, 0}, {kWaterReflective, 0, 3}, {kWaterRefractive, 1, 0}, {kWaterSimple, 1, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(int(c.disable)));
        m_Water->waterMode = c.mode;
        m_Water->disablePixelLights = c.disable;
        gamefx::WitnessedRenders().clear();
        RenderWith(*m_Camera);
        for (const gamefx::WitnessedRender& render : gamefx::WitnessedRenders())
            EXPECT_EQ(render.pixelLights, render.camera == "Effects Camera" ? 3 : c.during) << render.camera;
        EXPECT_EQ(RendersBy(kWaterReflectionCameraName), c.mode >= kWaterReflective ? 1u : 0u);
        EXPECT_EQ(m_Quality->GetCurrent().pixelLightCount, 3);
    }
}

// The hidden camera sees the quad mirrored in the plane: its texture holds red where the mirrored
// quad projects and the background elsewhere, and the waves move with time.
TEST_P(ReflectiveWaterGLES, TheReflectionHoldsTheMirroredQuadAndTheWavesFollowTheMaterial)
{
    m_Water->waterMode = kWaterReflective;
    m_Water->textureSize = 64;
    RenderWith(*m_Camera);
    ASSERT_TRUE(WidgetKit::Alive(m_Water->reflectionTexture));
    auto* texture = static_cast<RenderTexture*>(IDToPointer(m_Water->reflectionTexture->m_ObjectInstanceID));
    const gamefx::Image image = ReadImage(texture);
    // The mirrored quad spans y -1.5 .. -0.5 at z 2: its centre, seen from (0, 2, -4), lies below
    // the view's centre; the top of the image shows only the background.
    Matrix4x4f view = m_Camera->GetWorldToCameraMatrix();
    Matrix4x4f projection = m_Camera->GetProjectionMatrix();
    Vector3f centre = view.MultiplyPoint3(Vector3f(0.0f, -1.0f, 2.0f));
    Vector4f clip = projection.MultiplyVector4(Vector4f(centre.x, centre.y, centre.z, 1.0f));
    const int32_t x = int32_t((clip.x / clip.w * 0.5f + 0.5f) * 64.0f), y = int32_t((clip.y / clip.w * 0.5f + 0.5f) * 64.0f);
    ASSERT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 64) << x << " " << y;
    EXPECT_NEAR(image.At(x, y)[0], 1.0f, 2.0f / 255.0f);
    EXPECT_NEAR(image.At(x, y)[1], 0.0f, 2.0f / 255.0f);
    EXPECT_NEAR(image.At(0, 63)[0], 0.0f, 2.0f / 255.0f);

    m_WaterMaterial->SetColor(PropertyNameToID(kWaterWaveSpeed), ColorRGBA(9.0f, 4.5f, -8.0f, -3.5f));
    m_WaterMaterial->SetFloat(PropertyNameToID(kWaterWaveScale), 0.5f);
    ReflectiveWater_Update(m_Water, nullptr);
    const ColorRGBA scale4 = m_WaterMaterial->GetColor(PropertyNameToID(kWaterWaveScale4));
    EXPECT_FLOAT_EQ(scale4.r, 0.5f);
    EXPECT_FLOAT_EQ(scale4.b, 0.2f);
    EXPECT_FLOAT_EQ(scale4.a, 0.225f);
    const ColorRGBA offset = m_WaterMaterial->GetColor(PropertyNameToID(kWaterWaveOffset));
    for (float component : {offset.r, offset.g, offset.b, offset.a})
        EXPECT_TRUE(component >= -0.5f && component <= 0.5f) << component;
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, ReflectiveWaterGLES, testing::Values(3, 2));
}
