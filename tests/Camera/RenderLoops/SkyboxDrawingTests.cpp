// The sky behind a camera: which material the camera takes (its own Skybox component's or the render
// settings'), the cube's faces by pass (a grab pass leaves its face out), the sphere once per
// accepted pass, the light values the sky shaders see, the sphere's vertices, and the camera's
// skybox step between the two skybox command-buffer events.
#include <cmath>
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NativePluginEvents.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "tests/Camera/Effects/CommandBufferTestWriter.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"
#include "tests/Lighting/LightingTestSupport.h"

namespace
{
// A shader of one subshader whose passes have these light modes; "grab" is a grab pass.
std::string SkyShaderText(const std::vector<std::string>& passes)
{
    std::string text = "Shader \"Test/Sky\" {\n  SubShader {\n";
    for (const std::string& pass : passes)
    {
        if (pass == "grab")
        {
            text += "    GrabPass { }\n";
            continue;
        }
        text += "    Pass {\n";
        if (!pass.empty())
            text += "      Tags { \"LightMode\" = \"" + pass + "\" }\n";
        text += SupportedPrograms() + "    }\n";
    }
    return text + "  }\n}\n";
}

// The skybox events run, each with the draw ranges the device had counted by then.
std::vector<std::pair<int32_t, int32_t>> g_SkyEvents;
void RecordSkyEvent(int32_t eventId) { g_SkyEvents.emplace_back(eventId, GetGfxDevice()->GetFrameStats().drawRanges); }

class SkyboxDrawingTest : public RenderLoopTest, public LightingScene
{
protected:
    void TearDown() override
    {
        ReleaseSkyboxBuffers();
        DestroyLightingObjects();
        RenderLoopTest::TearDown();
    }
    Material* SkyMaterial(const std::vector<std::string>& passes) { return MakeMaterial(MakeShader(SkyShaderText(passes))); }
    Skybox& AddSkybox(Camera& camera)
    {
        EngineString error;
        Component* component = AddComponent(camera.GetGameObject(), Skybox::kClassID, nullptr, &error);
        EXPECT_NE(component, nullptr) << error.c_str();
        return *static_cast<Skybox*>(component);
    }
    // The draw ranges and triangles the device counted since the last call.
    std::pair<int32_t, int32_t> TakeDraws()
    {
        GfxDeviceStats& stats = m_Device.GetFrameStats();
        const std::pair<int32_t, int32_t> draws(stats.drawRanges - m_Ranges, stats.rangePrimitives - m_Primitives);
        m_Ranges = stats.drawRanges;
        m_Primitives = stats.rangePrimitives;
        return draws;
    }
    int32_t m_Ranges = 0, m_Primitives = 0;
};
}

TEST_F(SkyboxDrawingTest, TheCameraTakesAnEnabledSkyboxWithAMaterialElseTheSettings)
{
    Material* own = SkyMaterial({""});
    Material* scene = SkyMaterial({""});
    enum Stored { kNone, kOwn, kGone };
    struct Case
    {
        const char* name;
        bool component, enabled;
        Stored material;
        bool settings;
        Material* expected;
    };
    const Case cases[] = {
        {"nothing", false, true, kNone, false, nullptr},
        {"the settings' material", false, true, kNone, true, scene},
        {"an enabled skybox", true, true, kOwn, true, own},
        {"a disabled skybox", true, false, kOwn, true, scene},
        {"a skybox without a material", true, true, kNone, true, scene},
        {"a skybox whose material is gone", true, true, kGone, true, scene},
        {"a disabled skybox and no settings", true, false, kOwn, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& camera = NewCamera(c.name);
        if (c.component)
        {
            Skybox& skybox = AddSkybox(camera);
            if (c.material == kOwn)
                skybox.SetMaterial(own);
            if (c.material == kGone)
            {
                // The stored reference outlives its material.
                Material* gone = SkyMaterial({""});
                skybox.SetMaterial(gone);
                EXPECT_EQ(skybox.GetMaterial(), gone);
                m_Assets.pop_back();
                Object::DeleteObject(gone);
            }
            skybox.SetEnabled(c.enabled);
        }
        SetManagerInContext(kRenderSettings, nullptr);
        if (c.settings)
            NewRenderSettings().SetSkyboxMaterial(scene);
        EXPECT_EQ(camera.GetSkyboxMaterial(), c.expected);
    }
    // Without a material nothing is drawn.
    TakeDraws();
    DrawSkybox(nullptr, *m_Camera);
    EXPECT_EQ(TakeDraws(), std::make_pair(0, 0));
}

TEST_F(SkyboxDrawingTest, SixPassesDrawTheCubeAFaceEachOtherMaterialsTheSphereByLightMode)
{
    // Grab passes are kept by devices that have render textures.
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool hadRenderTextures = caps.hasRenderTextures;
    caps.hasRenderTextures = true;
    struct Case
    {
        const char* name;
        std::vector<std::string> passes;
        int32_t ranges, triangles;
    };
    const Case cases[] = {
        {"six passes", {"", "", "", "", "", ""}, 6, 12},
        {"six passes, the third a grab pass", {"", "", "grab", "", "", ""}, 5, 10},
        {"one pass", {""}, 1, 1680},
        {"five passes", {"Always", "Vertex", "ForwardBase", "ForwardAdd", "ShadowCaster"}, 3, 3 * 1680},
        {"seven passes", {"", "", "", "", "", "", ""}, 7, 7 * 1680},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Material* material = SkyMaterial(c.passes);
        TakeDraws();
        DrawSkybox(material, *m_Camera);
        EXPECT_EQ(TakeDraws(), std::make_pair(c.ranges, c.triangles));
    }
    // Face by face: the grab pass's face (x = +1) is the one left out.
    Material* grab = SkyMaterial({"", "", "grab", "", "", ""});
    for (int32_t face = 0; face < 6; ++face)
        EXPECT_EQ(DrawSkyboxFace(*grab, face), face != 2) << face;
    EXPECT_FALSE(DrawSkyboxFace(*grab, 6));
    EXPECT_EQ(DrawSkyboxSphere(*SkyMaterial({"ForwardAdd", "Vertex"})), 1);
    caps.hasRenderTextures = hadRenderTextures;
}

TEST_F(SkyboxDrawingTest, TheSkySeesTheSunAndNothingElse)
{
    Material* material = SkyMaterial({""});
    // Leftovers of an earlier draw that the sky must not see.
    BuiltinShaderParams& block = m_Device.GetBuiltinParamValues();
    int32_t index = -1;
    ASSERT_TRUE(IsBuiltinVectorParam("vexel_LightColor3", index));
    block.GetVector(index)[0] = 5.0f;
    ASSERT_TRUE(IsBuiltinVectorParam("vexel_SHAr", index));
    block.GetVector(index)[3] = 7.0f;

    DrawSkybox(material, *m_Camera);
    ExpectVector(BuiltinVector(m_Device, "_WorldSpaceLightPos0"), Vector4f(0, 0, -1, 0), "no sun");
    ExpectVector(BuiltinVector(m_Device, "_LightColor0"), Vector4f(0, 0, 0, 0), "no sun");
    ExpectVector(BuiltinVector(m_Device, "vexel_LightColor3"), Vector4f(0, 0, 0, 0), "vertex lights");
    ExpectVector(BuiltinVector(m_Device, "vexel_VertexLightParams"), Vector4f(0, 0, 1, 0), "vertex lights");
    ExpectVector(BuiltinVector(m_Device, "vexel_SHAr"), Vector4f(0, 0, 0, 0), "harmonics");

    // A directional light is the sun without settings; it shines along its forward axis.
    Light& sun = NewLight("Sun", kLightDirectional);
    sun.GetGameObject().GetTransform().SetRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));  // forward +x
    sun.SetColor(ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    DrawSkybox(material, *m_Camera);
    const Vector4f toward = BuiltinVector(m_Device, "_WorldSpaceLightPos0");
    ExpectVector(toward, Vector4f(-1, 0, 0, 0), "sun direction");
    const ColorRGBA& c = sun.GetLightData().m_FinalColor;
    ExpectVector(BuiltinVector(m_Device, "_LightColor0"), Vector4f(c.r, c.g, c.b, c.a), "sun colour");
}

TEST(SkyboxSphere, FiveThousandFortyVerticesOnTheUnitSphereFacingItsCentre)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    BuildSkyboxSphere(positions);
    ASSERT_EQ(positions.size(), 5040u);
    float lowest = 2.0f, highest = -2.0f;
    for (const Vector3f& p : positions)
    {
        EXPECT_NEAR(Magnitude(p), 1.0f, 1e-5f);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_EQ(lowest, -1.0f);
    EXPECT_EQ(highest, 1.0f);
    // Every triangle keeps the octahedron's winding: all face the camera at the centre.
    int outward = 0;
    for (size_t i = 0; i < positions.size(); i += 3)
    {
        const Vector3f n = Cross(positions[i + 1] - positions[i], positions[i + 2] - positions[i]);
        outward += Dot(n, positions[i] + positions[i + 1] + positions[i + 2]) > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(outward, 0);
}

TEST_F(SkyboxDrawingTest, TheRenderLoopDrawsTheSkyForClearFlagOneOnly)
{
    NewRenderSettings().SetSkyboxMaterial(SkyMaterial({""}));
    for (int32_t flags : {Camera::kClearSkybox, Camera::kClearSolidColor, Camera::kClearDepthOnly, Camera::kClearNothing})
    {
        m_Camera->SetClearFlags(flags);
        TakeDraws();
        Run();
        EXPECT_EQ(TakeDraws(), flags == Camera::kClearSkybox ? std::make_pair(1, 1680) : std::make_pair(0, 0)) << flags;
    }
    // The immediate-mode clear draws the camera's sky whatever its flags.
    TakeDraws();
    ClearWithSkybox(true, m_Camera);
    EXPECT_EQ(TakeDraws(), std::make_pair(1, 1680));
    ClearWithSkybox(true, nullptr);
    EXPECT_EQ(TakeDraws(), std::make_pair(0, 0));
}

TEST_F(SkyboxDrawingTest, TheSkyIsDrawnBetweenTheSkyboxEventsWhichRunWhateverTheFlags)
{
    InstallCameraRenderLoop();
    {
        // A camera of its own, gone before the loops are uninstalled.
        Camera& camera = NewCamera("Evented");
        GameObject* go = m_GameObjects.back();
        m_GameObjects.pop_back();
        RenderLoop& loop = *camera.GetRenderLoop();
        for (int32_t event : {kCameraEventBeforeSkybox, kCameraEventAfterSkybox})
        {
            RenderingCommandBuffer* buffer = VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, "Sky Event");
            effectstest::CommandBufferTestWriter(*buffer).Begin(kRenderCommandInvokePluginCallback, 16).Put(0, &RecordSkyEvent).Put(8, event);
            loop.commandBuffers.Add(event, buffer);
            buffer->Release();
        }
        NewRenderSettings().SetSkyboxMaterial(SkyMaterial({""}));
        g_SkyEvents.clear();
        const int32_t start = m_Device.GetFrameStats().drawRanges;
        camera.RenderSkybox();
        EXPECT_EQ(g_SkyEvents, (std::vector<std::pair<int32_t, int32_t>>{{kCameraEventBeforeSkybox, start}, {kCameraEventAfterSkybox, start + 1}}));
        g_SkyEvents.clear();
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.RenderSkybox();
        EXPECT_EQ(g_SkyEvents,
                  (std::vector<std::pair<int32_t, int32_t>>{{kCameraEventBeforeSkybox, start + 1}, {kCameraEventAfterSkybox, start + 1}}));
        DestroyObjectHighLevel(go);
    }
    UninstallCameraRenderLoop();
}

TEST_F(SkyboxDrawingTest, TheBuffersAreMadeOnceAndGoWithTheirDevice)
{
    Material* cube = SkyMaterial({"", "", "", "", "", ""});
    Material* sphere = SkyMaterial({""});
    m_Device.Reset();
    for (int i = 0; i < 2; ++i)
    {
        DrawSkybox(cube, *m_Camera);
        DrawSkybox(sphere, *m_Camera);
    }
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_CreateVertexBuffer), 2);
    // The device's shutdown deletes both while it exists; the next draw makes its buffer again.
    NotifyGfxDeviceEvent(nullptr, kGfxRendererNone, kGfxDeviceEventShutdown);
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_DeleteBuffer), 2);
    DrawSkybox(sphere, *m_Camera);
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_CreateVertexBuffer), 3);
    ReleaseSkyboxBuffers();
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_DeleteBuffer), 3);
    // Released, the sky no longer listens: another shutdown deletes nothing.
    NotifyGfxDeviceEvent(nullptr, kGfxRendererNone, kGfxDeviceEventShutdown);
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_DeleteBuffer), 3);
}
