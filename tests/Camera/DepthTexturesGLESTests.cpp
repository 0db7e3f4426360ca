// The camera's depth textures on Mesa, drawn by the installed depth passes: a forward camera with
// depth texture mode 1 over two "Unlit/Color" quads at view depths 3 and 8 (the nearer over the left
// half, the farther behind everything) and a transparent quad in front of both; the depth texture
// is named "Camera DepthTexture", is what "_CameraDepthTexture" and "_LastCameraDepthTexture"
// name, holds the two quads' depths (read back through the inverting test shader) and is back in
// the pool after the render. Mode 2 draws the depth-normals texture with
// "Hidden/Camera-DepthNormalTexture" (the transparent quad's "RenderType" has no subshader there),
// mode 3 both, with camera events 0 to 3 around them. A replacement render through the camera draws
// only what the replacement shader has a subshader for. The deferred paths' depth-normals texture
// combines the depth texture with a G-buffer of tilted world normals.
#include <cmath>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/DeferredDepthNormals.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "tests/Camera/Effects/CommandBufferTestWriter.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
constexpr float kNear = 1.0f, kFar = 11.0f;
constexpr float kNearQuad = 3.0f, kFarQuad = 8.0f, kTransparentQuad = 2.0f;
// One step of the 8-bit read-back each way, and half of one for rounding.
constexpr float kTolerance = 2.0f / 255.0f;

// The depth buffer's value of a point at view depth d under the camera's perspective projection.
float WindowDepth(float d) { return kFar * (d - kNear) / (d * (kFar - kNear)); }

// The events run, and the camera's textures as they are at the events after them (the camera
// gives them back at the end of its render).
std::vector<int32_t> g_Events;
RenderTexture* g_DepthDuring = nullptr;
RenderTexture* g_NormalsDuring = nullptr;
Camera* g_Camera = nullptr;
void RecordEvent(int32_t eventId)
{
    g_Events.push_back(eventId);
    if (eventId == kCameraEventAfterDepthTexture && g_Camera != nullptr)
        g_DepthDuring = g_Camera->GetDepthTexture();
    if (eventId == kCameraEventAfterDepthNormalsTexture && g_Camera != nullptr)
        g_NormalsDuring = g_Camera->GetDepthNormalsTexture();
}

class DepthTexturesGLES : public effectstest::EffectsGLES
{
protected:
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        g_Events.clear();
        g_DepthDuring = g_NormalsDuring = nullptr;
        g_Camera = m_Camera;
        m_Camera->SetNear(kNear);
        m_Camera->SetFar(kFar);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        Shader* color = m_Mapper->FindShader("Unlit/Color");
        ASSERT_NE(color, nullptr);
        // The farther quad covers the whole view; the nearer one the left half.
        AddQuadObject("Far", MakeMaterial(color), Vector3f(0, 0, kFarQuad), Vector3f(100, 100, 1));
        const float halfWidth = std::tan(30.0f * 3.14159265f / 180.0f) * 2.0f * kNearQuad;  // aspect 2
        AddQuadObject("Near", MakeMaterial(color), Vector3f(-halfWidth / 2.0f, 0, kNearQuad), Vector3f(halfWidth, 100, 1));
        Vexel::Material* transparent = MakeMaterial(color);
        transparent->SetCustomRenderQueue(3000);
        transparent->SetTagOverride(GetShaderTagID("RenderType"), GetShaderTagID("Transparent"));
        AddQuadObject("Transparent", transparent, Vector3f(0, 0, kTransparentQuad), Vector3f(100, 100, 1));
        Renderer::UpdatePendingRenderers(true);
    }
    void TearDown() override
    {
        g_Camera = nullptr;
        EffectsGLES::TearDown();
    }

    // A buffer at each of the camera's depth-texture events that records it.
    void RecordDepthEvents()
    {
        for (int32_t event : {kCameraEventBeforeDepthTexture, kCameraEventAfterDepthTexture, kCameraEventBeforeDepthNormalsTexture,
                              kCameraEventAfterDepthNormalsTexture})
        {
            RenderingCommandBuffer* buffer = VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, "Depth Event");
            effectstest::CommandBufferTestWriter(*buffer).Begin(kRenderCommandInvokePluginCallback, 16).Put(0, &RecordEvent).Put(8, event);
            m_Camera->GetRenderLoop()->commandBuffers.Add(event, buffer);
            buffer->Release();
        }
    }
    void CullAndRender(uint32_t flags = kRenderFlagSetRenderTarget)
    {
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, *GetGlobalShaderState(), nullptr, flags);
    }
    static int32_t BoundTexture(const char* name)
    {
        const ShaderPropertySheet& properties = GetGlobalShaderState()->properties;
        const int32_t offset = properties.FindTextureProperty(PropertyNameToID(name));
        return offset < 0 ? -1 : properties.GetTextureAtOffset(offset).textureId;
    }
    // The depth texture's values at two pixels of the left and right halves, through the
    // inverting shader (red = 1 - depth).
    void ReadDepths(RenderTexture* depth, float& left, float& right)
    {
        RenderTexture* colour = PooledTexture();
        Graphics::Blit(depth, colour, MakeMaterial(m_Invert), 0, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        const std::vector<uint8_t> pixels = Read(colour);
        left = 1.0f - float(At(pixels, 2, 4)[0]) / 255.0f;
        right = 1.0f - float(At(pixels, 13, 4)[0]) / 255.0f;
        GetTemporaryRenderTexturePool()->ReleaseTempBuffer(colour);
    }
    // Linear depth over the far plane and the view normal's projection decoded from a pixel.
    static void DecodeDepthNormal(const std::vector<uint8_t>& rgba, float& depth, float& nx, float& ny)
    {
        nx = float(rgba[0]) / 255.0f;
        ny = float(rgba[1]) / 255.0f;
        depth = float(rgba[2]) / 255.0f + float(rgba[3]) / (255.0f * 255.0f);
    }
    // A pixel of each half holds its quad's depth over the far plane and the normal's projection.
    static void ExpectEncodedQuads(const std::vector<uint8_t>& pixels, float nx, float ny, float normalTolerance = kTolerance)
    {
        const std::pair<int32_t, float> samples[] = {{2, kNearQuad}, {13, kFarQuad}};
        for (const auto& sample : samples)
        {
            float depth = 0, x = 0, y = 0;
            DecodeDepthNormal(At(pixels, sample.first, 4), depth, x, y);
            EXPECT_NEAR(depth, sample.second / kFar, kTolerance) << sample.first;
            EXPECT_NEAR(x, nx, normalTolerance) << sample.first;
            EXPECT_NEAR(y, ny, normalTolerance) << sample.first;
        }
    }
    bool HasDepthTextures() const { return GetGraphicsCaps().supportsRenderTextureFormat[1]; }

};

TEST_P(DepthTexturesGLES, DepthTextureModeOneHoldsTheOpaqueQuadsDepthsAndGoesBackToThePool)
{
    if (!HasDepthTextures())
        GTEST_SKIP() << "no depth render textures";
    m_Camera->SetDepthTextureMode(1);
    RecordDepthEvents();
    CullAndRender();
    EXPECT_EQ(g_Events, (std::vector<int32_t>{kCameraEventBeforeDepthTexture, kCameraEventAfterDepthTexture}));
    ASSERT_NE(g_DepthDuring, nullptr);
    EXPECT_STREQ(g_DepthDuring->GetName(), "Camera DepthTexture");
    EXPECT_EQ(BoundTexture("_CameraDepthTexture"), int32_t(g_DepthDuring->GetTextureHandle()));
    EXPECT_EQ(BoundTexture("_LastCameraDepthTexture"), int32_t(g_DepthDuring->GetTextureHandle()));
    // Back in the pool: nothing lent, the camera holds none.
    EXPECT_EQ(m_Camera->GetDepthTexture(), nullptr);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);

    // The pool keeps the texture's contents: the nearer quad over the left half, the farther one
    // over the right; the transparent quad in front of both is not in it.
    float left = 0, right = 0;
    ReadDepths(g_DepthDuring, left, right);
    EXPECT_NEAR(left, WindowDepth(kNearQuad), kTolerance);
    EXPECT_NEAR(right, WindowDepth(kFarQuad), kTolerance);
}

TEST_P(DepthTexturesGLES, DepthNormalsTextureEncodesTheOpaqueQuadsWithTheirEvents)
{
    if (!HasDepthTextures())
        GTEST_SKIP() << "no depth render textures";
    m_Camera->SetDepthTextureMode(3);
    RecordDepthEvents();
    CullAndRender();
    RenderTexture* normalsDuring = g_NormalsDuring;
    EXPECT_EQ(g_Events, (std::vector<int32_t>{kCameraEventBeforeDepthTexture, kCameraEventAfterDepthTexture,
                                              kCameraEventBeforeDepthNormalsTexture, kCameraEventAfterDepthNormalsTexture}));
    ASSERT_NE(normalsDuring, nullptr);
    EXPECT_STREQ(normalsDuring->GetName(), "Camera DepthNormalsTexture");
    EXPECT_EQ(BoundTexture("_CameraDepthNormalsTexture"), int32_t(normalsDuring->GetTextureHandle()));
    EXPECT_EQ(BoundTexture("_LastCameraDepthNormalsTexture"), int32_t(normalsDuring->GetTextureHandle()));
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);

    // Both quads face the camera (normal (0, 0, 1) in view space: 0.5, 0.5); their depths over the
    // far plane; the transparent quad is not there.
    ExpectEncodedQuads(Read(normalsDuring), 0.5f, 0.5f);
}

TEST_P(DepthTexturesGLES, AReplacementRenderDrawsOnlyWhatTheShaderHasASubShaderFor)
{
    // The depth-normals shader as a replacement by "RenderType": the opaque quads are drawn with it
    // (their encoded depth and normal), the transparent one is left out.
    Shader* replacement = m_Mapper->FindShader("Hidden/Camera-DepthNormalTexture");
    ASSERT_NE(replacement, nullptr);
    m_Camera->StandaloneRender(0, replacement, "RenderType");
    ExpectEncodedQuads(Read(nullptr), 0.5f, 0.5f);
}

// The camera's matrices stay from its render, the depth texture from mode 1; the G-buffer holds the
// world normal (0.6, 0, -0.8), tilted towards the camera's right. In view space that is
// (0.6, 0, 0.8): 0.6 / 1.8 * 0.5 + 0.5 across, 0.5 up; the full-screen quad's own view matrix
// would turn it away from the camera and push the first channel to 1.
TEST_P(DepthTexturesGLES, DeferredDepthNormalsCombineTheDepthTextureWithTheGBufferNormals)
{
    if (!HasDepthTextures())
        GTEST_SKIP() << "no depth render textures";
    m_Camera->SetDepthTextureMode(1);
    RecordDepthEvents();
    CullAndRender();
    ASSERT_NE(g_DepthDuring, nullptr);
    RenderTexture* gbuffer = PooledTexture();
    Fill(gbuffer, ColorRGBA(0.8f, 0.5f, 0.1f, 1.0f));
    ShaderPropertySheet& globals = GetGlobalShaderState()->properties;
    SetRenderTextureAsPropertyTexture(*g_DepthDuring, PropertyNameToID("_CameraDepthTexture"), globals);
    SetRenderTextureAsPropertyTexture(*gbuffer, PropertyNameToID("_CameraGBufferTexture2"), globals);

    RenderLoop& loop = *m_Camera->GetRenderLoop();
    RenderTexture* combined = RenderDeferredDepthNormals(loop);
    ASSERT_NE(combined, nullptr);
    EXPECT_STREQ(combined->GetName(), "Camera DepthNormals");
    EXPECT_EQ(loop.GetBuiltinTexture(kBuiltinTextureDepthNormals), combined);
    EXPECT_EQ(BoundTexture("_CameraDepthNormalsTexture"), int32_t(combined->GetTextureHandle()));
    EXPECT_EQ(BoundTexture("_LastCameraDepthNormalsTexture"), int32_t(combined->GetTextureHandle()));
    // The G-buffer's 8-bit normal is off by up to half a step in each component.
    ExpectEncodedQuads(Read(combined), 0.6f / 1.8f * 0.5f + 0.5f, 0.5f, 2.0f * kTolerance);
    loop.ReleaseBuiltinTextures();
    GetTemporaryRenderTexturePool()->ReleaseTempBuffer(gbuffer);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(API, DepthTexturesGLES, testing::Values(3, 2));
}
