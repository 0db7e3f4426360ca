// Realtime shadows on Mesa, drawn by the forward loop: a forward camera renders into a 128 x 64
// texture a "Lit/Color" wall facing it at depth 20 and a floating "Unlit/Color" quad at depth 5 on
// the right, under a directional light with hard shadows of strength 0.6 that falls at 45 degrees
// towards the left. The wall is lit by N.L = cos 45 everywhere but in the quad's shadow, which lies
// on its left half and is darkened to 1 - 0.6 of that. Checked against the analytic image within
// 6 of 255 at pixels at least two shadow-map texels from an edge: one cascade sampled from the map
// itself (where the device compares depths natively) and collected per screen pixel, and two
// cascades collected per pixel. The light's command buffers run at their four events: around the
// map's drawing with the map as the target, around the collection with the screen-space texture as
// the target; a buffer clearing the map after it is drawn, or the collected texture after the
// collection, takes the shadow away, and before either it does not. A caster that only draws with
// the light view's billboard values casts the same shadow, and the camera's values come back.
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Graphics/Renderers/BillboardShaderParams.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "tests/Camera/Effects/CommandBufferTestWriter.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"
#include "tests/Camera/Shadows/ShadowTestSupport.h"

namespace
{
constexpr int32_t kWidth = 128, kHeight = 64;
constexpr float kWallDepth = 20.0f, kQuadDepth = 5.0f;
constexpr float kStrength = 0.6f;
constexpr int kTolerance = 6;
// tan 30 degrees: the half height of the view over the depth; the half width is twice that.
const float kTanHalf = std::tan(30.0f * 3.14159265f / 180.0f);

// Each light event a buffer ran at, with the name of the target it found.
std::vector<std::pair<int32_t, std::string>> g_Events;
void RecordEvent(int32_t event)
{
    const RenderTexture* target = RenderTexture::GetActive();
    g_Events.emplace_back(event, target != nullptr ? target->GetName() : "");
}

class ShadowsGLES : public effectstest::EffectsGLES
{
protected:
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(100.0f);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        m_Target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Target->SetDefaultValues();
        m_Objects.push_back(m_Target);
        m_Target->SetWidth(kWidth);
        m_Target->SetHeight(kHeight);
        m_Target->AwakeAfterLoad(4);
        ASSERT_NE(m_Target->EnsureCreated(), nullptr);
        m_Camera->SetTargetTexture(m_Target, m_Target->GetColorSurface(), m_Target->GetDepthSurface());

        Shader* lit = m_Mapper->FindShader("Lit/Color");
        Shader* unlit = m_Mapper->FindShader("Unlit/Color");
        ASSERT_NE(lit, nullptr);
        ASSERT_NE(unlit, nullptr);
        // The wall fills the view and only receives; the quad spans x 1 to 9 and y -8 to 8.
        Vexel::Material* wall = MakeMaterial(lit);
        wall->SetColor(PropertyNameToID("_Color"), ColorRGBA(1, 1, 1, 1));
        AddQuadObject("Wall", wall, Vector3f(0, 0, kWallDepth), Vector3f(60, 30, 1)).m_CastShadows = kShadowCastingOff;
        Vexel::Material* quad = MakeMaterial(unlit);
        quad->SetColor(PropertyNameToID("_Color"), ColorRGBA(0, 1, 0, 1));
        m_Quad = &AddQuadObject("Quad", quad, Vector3f(5, 0, kQuadDepth), Vector3f(8, 16, 1));
        Renderer::UpdatePendingRenderers(true);
    }
    void TearDown() override
    {
        if (m_Camera != nullptr)
            m_Camera->SetTargetTexture(nullptr, nullptr, nullptr);
        RenderTexture::SetActive(nullptr);
        EffectsGLES::TearDown();
    }

    std::vector<uint8_t> Render()
    {
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
        return ReadSurface(m_Target->GetColorSurface(), kWidth, kHeight);
    }
    // The pixel whose centre sees the direction (x / z, y / z) from the camera.
    static void PixelAt(float xOverZ, float yOverZ, int32_t& x, int32_t& y)
    {
        x = int32_t(std::floor((xOverZ / (4.0f * kTanHalf) + 0.5f) * float(kWidth)));
        y = int32_t(std::floor((yOverZ / kTanHalf + 1.0f) * 0.5f * float(kHeight)));
    }

    RenderTexture* m_Target = nullptr;
    MeshRenderer* m_Quad = nullptr;
};

// The wall point seen at (x, y) on it, the colour the analytic image gives it.
struct Sample
{
    const char* what;
    float x, y, z;
    uint8_t rgb[3];
};

TEST_P(ShadowsGLES, TheQuadsShadowDarkensTheWallByTheStrengthWithOneAndTwoCascades)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasShadows || !caps.hasNativeDepthTexture || !caps.supportsRenderTextureFormat[1])
        GTEST_SKIP() << "no shadow maps or depth textures";
    struct Case
    {
        int32_t cascades;
        bool screenSpace;
    };
    std::vector<Case> cases = {{1, true}, {2, true}};
    if (caps.hasNativeShadowMaps)
        cases.push_back({1, false});

    // cos 45: the wall faces the camera, the light falls at 45 degrees.
    const float lit = std::sqrt(0.5f);
    const uint8_t litValue = uint8_t(std::lround(255.0f * lit));
    const uint8_t shadowValue = uint8_t(std::lround(255.0f * lit * (1.0f - kStrength)));
    // The quad's shadow on the wall: x from 1 - 15 to 9 - 15, y from -8 to 8.
    const Sample samples[] = {
        {"shadow centre", -10.0f, 0.0f, kWallDepth, {shadowValue, shadowValue, shadowValue}},
        {"shadow low", -10.0f, -5.0f, kWallDepth, {shadowValue, shadowValue, shadowValue}},
        {"lit left of the shadow", -18.5f, 0.0f, kWallDepth, {litValue, litValue, litValue}},
        {"lit between shadow and quad", -1.5f, 0.0f, kWallDepth, {litValue, litValue, litValue}},
        {"lit below the shadow", -10.0f, -10.5f, kWallDepth, {litValue, litValue, litValue}},
        {"the quad", 5.0f, 0.0f, kQuadDepth, {0, 255, 0}},
    };

    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(-1, 0, 1)).m_Shadows.m_Strength = kStrength;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cascades << " cascades, screen-space " << c.screenSpace);
        shadowtest::SettingsScope settings(50.0f, kShadowProjectionCloseFit, c.cascades, c.screenSpace);
        const std::vector<uint8_t> pixels = Render();
        for (const Sample& s : samples)
        {
            int32_t x = 0, y = 0;
            PixelAt(s.x / s.z, s.y / s.z, x, y);
            ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << s.what;
            const uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(int(p[k]), int(s.rgb[k]), kTolerance) << s.what << " at " << x << ", " << y << " channel " << k;
        }
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    }
}

TEST_P(ShadowsGLES, TheLightsCommandBuffersRunAroundItsMapAndItsCollection)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasShadows || !caps.hasNativeDepthTexture || !caps.supportsRenderTextureFormat[1])
        GTEST_SKIP() << "no shadow maps or depth textures";
    shadowtest::Lights lights;
    SharedLightData& light = lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(-1, 0, 1));
    light.m_Shadows.m_Strength = kStrength;
    auto attach = [&light](int32_t event, RenderingCommandBuffer* buffer) {
        light.m_CommandBuffers.Add(event, buffer);
        buffer->Release();
    };

    // Order and targets: every event once, the map's around its drawing, the collection's around it.
    for (int32_t event = kLightEventCount - 1; event >= 0; --event)
    {
        RenderingCommandBuffer* buffer = VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, "Event");
        effectstest::CommandBufferTestWriter(*buffer).Begin(kRenderCommandInvokePluginCallback, 16).Put(0, &RecordEvent).Put(8, event);
        attach(event, buffer);
    }
    using Events = std::vector<std::pair<int32_t, std::string>>;
    std::vector<std::pair<bool, Events>> orders = {
        {true, {{0, "Shadowmap"}, {1, "Shadowmap"}, {2, "Screenspace ShadowMap"}, {3, "Screenspace ShadowMap"}}}};
    if (caps.hasNativeShadowMaps)
        orders.push_back({false, {{0, "Shadowmap"}, {1, "Shadowmap"}}});
    for (const auto& [screenSpace, expected] : orders)
    {
        SCOPED_TRACE(testing::Message() << "screen-space " << screenSpace);
        shadowtest::SettingsScope settings(50.0f, kShadowProjectionCloseFit, 1, screenSpace);
        g_Events.clear();
        Render();
        EXPECT_EQ(g_Events, expected);
    }
    light.m_CommandBuffers.RemoveAllCommandBuffers();

    // A clear of the map (depth) or of the collected texture (white) removes the shadow only when
    // it runs after what it clears was drawn.
    struct Case
    {
        int32_t event;
        int32_t flags;
        bool shadowed;
    };
    const uint8_t litValue = uint8_t(std::lround(255.0f * std::sqrt(0.5f)));
    const uint8_t shadowValue = uint8_t(std::lround(255.0f * std::sqrt(0.5f) * (1.0f - kStrength)));
    for (const Case& c : {Case{kLightEventBeforeShadowMap, kGfxClearDepth, true}, Case{kLightEventAfterShadowMap, kGfxClearDepth, false},
                          Case{kLightEventBeforeScreenspaceMask, kGfxClearColor, true},
                          Case{kLightEventAfterScreenspaceMask, kGfxClearColor, false}})
    {
        SCOPED_TRACE(testing::Message() << "event " << c.event);
        RenderingCommandBuffer* buffer = VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, "Clear");
        effectstest::CommandBufferTestWriter(*buffer).ClearTarget(1.0f, 1.0f, 1.0f, c.flags);
        attach(c.event, buffer);
        shadowtest::SettingsScope settings(50.0f, kShadowProjectionCloseFit, 1, true);
        const std::vector<uint8_t> pixels = Render();
        int32_t x = 0, y = 0;
        PixelAt(-10.0f / kWallDepth, 0.0f, x, y);
        const uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
        EXPECT_NEAR(int(p[0]), int(c.shadowed ? shadowValue : litValue), kTolerance);
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
        light.m_CommandBuffers.RemoveAllCommandBuffers();
    }
}

INSTANTIATE_TEST_SUITE_P(API, ShadowsGLES, testing::Values(3, 2));

// "Test/BillboardCaster": a black pass and a shadow caster, both drawing nowhere while the
// billboard angle they read is the camera's ("_CameraAngle"): the quad casts its shadow only when
// the light's view gave the billboard values, and the camera's own draw of it shows only when the
// shadow pass left the light's values behind.
enum : int64_t { kBillboardCasterShaderPathID = 132 };
const char kBillboardCasterText[] =
    "Shader \"Test/BillboardCaster\" {\n"
    "  Properties { _CameraAngle (\"Camera angle\", Float) = 0 }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n"
    "    Pass {\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } SubProgram \"gles \" { GpuProgramIndex 2 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } SubProgram \"gles \" { GpuProgramIndex 3 } }\n"
    "    }\n"
    "    Pass {\n"
    "      Name \"SHADOWCASTER\"\n"
    "      Tags { \"LightMode\" = \"ShadowCaster\" }\n"
    "      ColorMask 0\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } SubProgram \"gles \" { GpuProgramIndex 2 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } SubProgram \"gles \" { GpuProgramIndex 3 } }\n"
    "    }\n"
    "  }\n"
    "}\n";
const char kBillboardCasterGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 vexel_BillboardCameraParams;\n"
    "uniform highp float _CameraAngle;\n"
    "void main() {\n"
    "  bool cameraView = abs(vexel_BillboardCameraParams.w - _CameraAngle) < 0.001;\n"
    "  gl_Position = cameraView ? vec4(2.0, 2.0, 2.0, 1.0) : glstate_matrix_mvp * in_POSITION0;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = vec4(0.0, 0.0, 0.0, 1.0); }\n"
    "#endif\n";
const char kBillboardCasterGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 vexel_BillboardCameraParams;\n"
    "uniform highp float _CameraAngle;\n"
    "void main() {\n"
    "  bool cameraView = abs(vexel_BillboardCameraParams.w - _CameraAngle) < 0.001;\n"
    "  gl_Position = cameraView ? vec4(2.0, 2.0, 2.0, 1.0) : glstate_matrix_mvp * _glesVertex;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n"
    "#endif\n";

std::vector<uint8_t> BillboardCasterShaderStream()
{
    using effectstest::kGLES2Program;
    using effectstest::kGLES3Program;
    const std::vector<uint8_t> blob =
        MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3Program, kBillboardCasterGLES3), MakeBinaryShaderRecord(kGLES3Program, ""),
                            MakeBinaryShaderRecord(kGLES2Program, kBillboardCasterGLES2), MakeBinaryShaderRecord(kGLES2Program, "")});
    return MakeShaderObjectStream("Test/BillboardCaster", kBillboardCasterText, uint32_t(blob.size()), CompressShaderBlob(blob), {}, true);
}

class ShadowBillboardGLES : public ShadowsGLES
{
protected:
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> ExtraShaders() const override
    {
        return {{kBillboardCasterShaderPathID, BillboardCasterShaderStream()}};
    }
};

// The quad's shadow map is drawn with the light view's billboard values, and the camera's come
// back for the scene's own draws: the shadow falls on the wall, and the wall shows where the quad
// would be (the camera's draw of it sees the camera's angle).
TEST_P(ShadowBillboardGLES, TheShadowMapIsDrawnWithTheLightViewsBillboardValues)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasShadows || !caps.hasNativeDepthTexture || !caps.supportsRenderTextureFormat[1])
        GTEST_SKIP() << "no shadow maps or depth textures";
    Vector3f tangent, normal;
    float cameraAngle = 0.0f;
    CalculateBillboardProperties(m_Camera->GetWorldToCameraMatrix(), tangent, normal, cameraAngle);
    Shader* caster = m_Resources->Load(kBillboardCasterShaderPathID);
    ASSERT_NE(caster, nullptr);
    Vexel::Material* material = MakeMaterial(caster);
    material->SetFloat(PropertyNameToID("_CameraAngle"), cameraAngle);
    m_Quad->SetMaterial(material->GetInstanceID(), 0);

    shadowtest::Lights lights;
    lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(-1, 0, 1)).m_Shadows.m_Strength = kStrength;
    shadowtest::SettingsScope settings(50.0f, kShadowProjectionCloseFit, 1, true);
    const std::vector<uint8_t> pixels = Render();
    const uint8_t litValue = uint8_t(std::lround(255.0f * std::sqrt(0.5f)));
    const uint8_t shadowValue = uint8_t(std::lround(255.0f * std::sqrt(0.5f) * (1.0f - kStrength)));
    const Sample samples[] = {
        {"shadow centre", -10.0f, 0.0f, kWallDepth, {shadowValue, shadowValue, shadowValue}},
        {"behind the quad", 5.0f, 0.0f, kQuadDepth, {litValue, litValue, litValue}},
    };
    for (const Sample& s : samples)
    {
        int32_t x = 0, y = 0;
        PixelAt(s.x / s.z, s.y / s.z, x, y);
        EXPECT_NEAR(int(pixels[(size_t(y) * kWidth + size_t(x)) * 4]), int(s.rgb[0]), kTolerance) << s.what;
    }
    EXPECT_NEAR(m_Device->GetBuiltinParamValues().GetVector(117)[3], cameraAngle, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(API, ShadowBillboardGLES, testing::Values(3, 2));
}
