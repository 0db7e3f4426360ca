// The effects of several passes and their parameters on Mesa: the cone blur's taps and its
// stretched downsample, the optimized blur's work size and widths, the motion blur's limit and
// history, the antialiasing modes outside the range, the fisheye's intensity; the full-screen mesh
// builders' split and cache; two effects on one camera in component order, a disabled one skipped,
// one without a camera joining nothing, and an opaque-stage effect before the transparent geometry.
#include "Game/Effects/AntialiasingEffect.h"
#include "Game/Effects/BlurEffects.h"
#include "Game/Effects/FisheyeEffect.h"
#include "Game/Effects/FullScreenMeshBuilders.h"
#include "Game/Effects/MotionBlurEffect.h"
#include "Game/Effects/OneBlitEffects.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "tests/Game/Effects/GameEffectsGLES.h"

namespace
{
using gamefx::Image;

class PassEffectsGLES : public gamefx::GameEffectsGLES
{
protected:
    Image Run(ManagedObjectHeader* effect, const Image& pattern)
    {
        RenderTexture* from = SourceTexture(pattern);
        RenderTexture* to = Target(pattern.width, pattern.height);
        RenderImage(effect, from, to);
        Image result = ReadImage(to);
        Release(to);
        Release(from);
        return result;
    }
    static Vexel::Material* NativeMaterial(VexelEngine::Object_Instance* material)
    {
        return static_cast<Vexel::Material*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(material)));
    }
};

// The mean of the four taps at (±off, ±off) texels, as the cone shader takes them.
Image ConeTaps(const Image& from, float off)
{
    Image out(from.width, from.height);
    for (int32_t y = 0; y < from.height; ++y)
        for (int32_t x = 0; x < from.width; ++x)
        {
            const float u = (float(x) + 0.5f) / float(from.width), v = (float(y) + 0.5f) / float(from.height);
            float* p = out.At(x, y);
            for (const auto& [sx, sy] : {std::pair{-1.0f, -1.0f}, std::pair{-1.0f, 1.0f}, std::pair{1.0f, 1.0f}, std::pair{1.0f, -1.0f}})
            {
                float c[4];
                from.Sample(u + sx * off / float(from.width), v + sy * off / float(from.height), c);
                for (int ch = 0; ch < 4; ++ch)
                    p[ch] += c[ch] * 0.25f;
            }
        }
    return out.Stored();
}

TEST_P(PassEffectsGLES, TheConeBlurTapsWidenByTheSpreadAndZeroIterationsStretchTheDownsample)
{
    EXPECT_FLOAT_EQ(BlurConeOffset(0, 0.6f), 0.5f);
    EXPECT_FLOAT_EQ(BlurConeOffset(1, 0.6f), 1.1f);
    EXPECT_FLOAT_EQ(BlurConeOffset(2, 0.6f), 1.7f);
    const Image pattern = gamefx::Pattern(64, 32);
    for (const int32_t iterations : {0, 3})
    {
        auto* blur = AddEffect<BlurEffect_Instance>(BlurEffect_Class);
        ASSERT_NE(blur, nullptr);
        EXPECT_EQ(blur->blurIterations, 3);
        blur->blurIterations = iterations;
        blur->blurShader = ShaderObject("Hidden/Effects/ConeBlur");
        // The downsample's taps at a texel's corners, then one cone step per iteration, then the
        // work texture stretched back over the destination.
        Image small(16, 8);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 16; ++x)
            {
                const float u = (float(x) + 0.5f) / 16.0f, v = (float(y) + 0.5f) / 8.0f;
                float* p = small.At(x, y);
                for (const auto& [sx, sy] : {std::pair{-1.0f, -1.0f}, std::pair{-1.0f, 1.0f}, std::pair{1.0f, 1.0f}, std::pair{1.0f, -1.0f}})
                {
                    float c[4];
                    pattern.Sample(u + sx / 64.0f, v + sy / 32.0f, c);
                    for (int ch = 0; ch < 4; ++ch)
                        p[ch] += c[ch] * 0.25f;
                }
            }
        small = small.Stored();
        for (int32_t i = 0; i < iterations; ++i)
            small = ConeTaps(small, BlurConeOffset(i, 0.6f));
        Image expected(64, 32);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 64; ++x)
                small.Sample((float(x) + 0.5f) / 64.0f, (float(y) + 0.5f) / 32.0f, expected.At(x, y));
        EXPECT_LE(gamefx::MaxDifference(Run(blur, pattern), expected.Stored()), gamefx::kTolerance) << iterations;
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
        // Switching one off takes the shared material from all of them; the next frame makes it again.
        VexelEngine::Object_Instance* shared = BlurEffectStatics()->sharedMaterial;
        ASSERT_TRUE(WidgetKit::Alive(shared));
        Native(blur).SetEnabled(false);
        EXPECT_FALSE(WidgetKit::Alive(shared));
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(PassEffectsGLES, TheOptimizedBlurWorksAtTheShiftedSizeWithItsWidthFactor)
{
    struct Case
    {
        int32_t downsample;
        float widthMod;
        int32_t width, height;
    };
    const Case cases[] = {{0, 1.0f, 64, 32}, {1, 0.5f, 32, 16}, {2, 0.25f, 16, 8}};
    for (const Case& c : cases)
    {
        auto* blur = AddEffect<BlurOptimizedEffect_Instance>(BlurOptimizedEffect_Class);
        ASSERT_NE(blur, nullptr);
        blur->blurShader = ShaderObject("Hidden/Effects/FastBlur");
        blur->downsample = c.downsample;
        blur->blurIterations = 1;
        Run(blur, gamefx::Pattern(64, 32));
        Vexel::Material* material = NativeMaterial(blur->blurMaterial);
        ASSERT_NE(material, nullptr);
        // The last iteration's widths: blurSize x widthMod + i, negated for y.
        const ColorRGBA parameter = material->GetColor(PropertyNameToID(kBlurParameterProperty));
        EXPECT_FLOAT_EQ(parameter.r, 3.0f * c.widthMod) << c.downsample;
        EXPECT_FLOAT_EQ(parameter.g, -3.0f * c.widthMod) << c.downsample;
        // The work textures went back to the pool: one of the work size is there to be taken again.
        const int32_t created = GetTemporaryRenderTexturePool()->GetCreatedCount();
        RenderTexture* again = GetTemporaryRenderTexturePool()->GetTempBuffer(c.width, c.height, 0, 0, 0, 0, 1);
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetCreatedCount(), created) << c.downsample;
        Release(again);
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
        Native(blur).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(PassEffectsGLES, AntialiasingOutsideItsModesAndAnUnsupportedModeFivePassTheImageThrough)
{
    const Image pattern = gamefx::Pattern(32, 16);
    for (const int32_t mode : {7, -1})
    {
        auto* effect = AddEffect<AntialiasingEffect_Instance>(AntialiasingEffect_Class);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->mode, 1);
        effect->shaderMode5 = ShaderObject("Hidden/Effects/Antialias5");
        effect->shaderMode1 = ShaderObject("Hidden/Effects/Antialias1");
        effect->mode = mode;
        EXPECT_LE(gamefx::MaxDifference(Run(effect, pattern), pattern), 0.0f) << mode;
        EXPECT_EQ(AntialiasingEffect_CurrentModeMaterial(effect, nullptr), nullptr) << mode;
        EXPECT_TRUE(Native(effect).GetEnabled()) << mode;
        // Mode 1's material exists: only the selected mode is missing.
        EXPECT_TRUE(WidgetKit::Alive(effect->materialMode1)) << mode;
        Native(effect).SetEnabled(false);
    }
    // Without mode 5's shader the effect switches off, whichever mode is selected.
    auto* effect = AddEffect<AntialiasingEffect_Instance>(AntialiasingEffect_Class);
    ASSERT_NE(effect, nullptr);
    effect->shaderMode1 = ShaderObject("Hidden/Effects/Antialias1");
    EXPECT_LE(gamefx::MaxDifference(Run(effect, pattern), pattern), 0.0f);
    EXPECT_FALSE(Native(effect).GetEnabled());
    EXPECT_EQ(effect->isSupported, 0);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(PassEffectsGLES, MotionBlurLimitsItsHistoryShareAndRestartsOnANewSize)
{
    auto* blur = AddEffect<MotionBlurEffect_Instance>(MotionBlurEffect_Class);
    ASSERT_NE(blur, nullptr);
    EXPECT_FLOAT_EQ(blur->historyShare, 0.8f);
    blur->shader = ShaderObject("Hidden/Effects/MotionBlend");
    blur->historyShare = 1.0f;
    Image black(32, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x)
            black.At(x, y)[3] = 1.0f;
    Image white = black;
    for (float& value : white.rgba)
        value = 1.0f;
    // The history starts as the first frame; each later frame enters with 1 - 0.92.
    EXPECT_LE(gamefx::MaxDifference(Run(blur, black), black), 0.0f);
    EXPECT_FLOAT_EQ(blur->historyShare, 0.92f);
    const Image once = Run(blur, white);
    EXPECT_NEAR(once.At(5, 5)[0], 0.08f, 1.5f / 255.0f);
    // Another size restarts the history at the current frame.
    Image small(16, 8);
    for (float& value : small.rgba)
        value = 1.0f;
    EXPECT_LE(gamefx::MaxDifference(Run(blur, small), small), 0.0f);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(PassEffectsGLES, FisheyeSendsItsAspectCorrectedIntensity)
{
    const VexelEngine::Vector4 defaults = FisheyeIntensity(0.05f, 0.05f, 1024, 512);
    EXPECT_FLOAT_EQ(defaults.x, 0.015625f);
    EXPECT_FLOAT_EQ(defaults.y, 0.0078125f);
    EXPECT_FLOAT_EQ(defaults.z, 0.015625f);
    EXPECT_FLOAT_EQ(defaults.w, 0.0078125f);
    // Strengths of 0 still blit: the image comes through unbent.
    auto* fisheye = AddEffect<FisheyeEffect_Instance>(FisheyeEffect_Class);
    ASSERT_NE(fisheye, nullptr);
    fisheye->fisheyeShader = ShaderObject("Hidden/Effects/Fisheye");
    fisheye->strengthX = fisheye->strengthY = 0.0f;
    const Image pattern = gamefx::Pattern(32, 16);
    EXPECT_LE(gamefx::MaxDifference(Run(fisheye, pattern), pattern), 1.0f);
    EXPECT_TRUE(WidgetKit::Alive(fisheye->fisheyeMaterial));
}

TEST_P(PassEffectsGLES, QuadMeshesSplitAtTheirIndexLimitAndAreCachedUntilReleased)
{
    ManagedArray* meshes = QuadMeshBuilder_MeshesForGrid(nullptr, 160, 90, nullptr);
    ASSERT_NE(meshes, nullptr);
    ASSERT_EQ(meshes->GetLength(), 2);
    const int32_t expectedQuads[2] = {10833, 3567};
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* mesh = ArrayElement<VexelEngine::Object_Instance*>(meshes, i);
        Mesh* native = static_cast<Mesh*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(mesh)));
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(int32_t(native->GetVertexCount()), expectedQuads[i] * 4);
        EXPECT_EQ(VexelEngine::Object_get_hideFlags(mesh, nullptr), kEffectHideFlags);
    }
    EXPECT_EQ(QuadMeshBuilder_MeshesForGrid(nullptr, 160, 90, nullptr), meshes) << "the same request built again";
    EXPECT_EQ(QuadMeshBuilder_HasLiveMeshes(nullptr, nullptr), 1);
    // The same count in another shape places its cells anew.
    ManagedArray* turned = QuadMeshBuilder_MeshesForGrid(nullptr, 90, 160, nullptr);
    EXPECT_NE(turned, meshes);
    QuadMeshBuilder_ReleaseMeshes(nullptr, nullptr);
    EXPECT_EQ(QuadMeshBuilder_HasLiveMeshes(nullptr, nullptr), 0);
    ManagedArray* triangles = TriangleMeshBuilder_MeshesForGrid(nullptr, 160, 90, nullptr);
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(triangles->GetLength(), 1);
    TriangleMeshBuilder_ReleaseMeshes(nullptr, nullptr);
    // The meshes of the first cache were not released by the rebuild; they go with the test.
    for (int32_t i = 0; i < 2; ++i)
        if (auto* mesh = ArrayElement<VexelEngine::Object_Instance*>(meshes, i); WidgetKit::Alive(mesh))
            VexelEngine::Object_DestroyImmediate(nullptr, mesh, nullptr);
}

// Through the camera's render: an overlay, then grayscale, in component order, make a grey image;
// with the grayscale switched off only the overlay's colour remains.
TEST_P(PassEffectsGLES, TwoEffectsOnACameraRunInComponentOrderAndADisabledOneIsSkipped)
{
    QualitySettings* quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    quality->SetDefaultValues();
    quality->GetLevels()[size_t(quality->GetCurrentIndex())].antiAliasing = 0;
    GameManager* previous = GetManagerFromContext(kQualitySettings);
    SetManagerInContext(kQualitySettings, quality);
    auto* overlay = AddEffect<ScreenOverlayEffect_Instance>(ScreenOverlayEffect_Class);
    auto* grayscale = AddEffect<GrayscaleEffect_Instance>(GrayscaleEffect_Class);
    ASSERT_TRUE(overlay != nullptr && grayscale != nullptr);
    overlay->overlayBlendShader = ShaderObject("Hidden/Effects/ScreenOverlay");
    overlay->mixMode = kOverlayAdditive;
    Image red(4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            red.At(x, y)[0] = red.At(x, y)[3] = 1.0f;
    overlay->overlayImage = ScriptObject(UploadImage(red));
    Image ramp(256, 1);
    for (int32_t i = 0; i < 256; ++i)
        ramp.At(i, 0)[0] = ramp.At(i, 0)[1] = ramp.At(i, 0)[2] = ramp.At(i, 0)[3] = float(i) / 255.0f;
    grayscale->shader = ShaderObject("Hidden/Effects/Grayscale");
    grayscale->rampTexture = ScriptObject(UploadImage(ramp));
    m_Camera->SetClearFlags(Camera::kClearSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    auto render = [this] {
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
        RenderTexture::SetActive(nullptr);
        return Read(nullptr);
    };
    std::vector<uint8_t> pixels = render();
    // Red added to black, then its luminance: 0.299 in every channel.
    EXPECT_NEAR(At(pixels, 8, 4)[0], 76, 2);
    EXPECT_NEAR(At(pixels, 8, 4)[1], 76, 2);
    EXPECT_NEAR(At(pixels, 8, 4)[2], 76, 2);
    Native(grayscale).SetEnabled(false);
    pixels = render();
    EXPECT_EQ(At(pixels, 8, 4), effectstest::RGBA(255, 0, 0, 255));
    // On an object without a camera an effect joins nothing.
    GameObject& plain = NewGameObject("No Camera");
    auto* stray = AddEffect<SingleShaderEffectBase_Instance>(SepiaToneEffect_Class, &plain);
    ASSERT_NE(stray, nullptr);
    stray->shader = ShaderObject("Hidden/Effects/SepiaTone");
    pixels = render();
    EXPECT_EQ(At(pixels, 8, 4), effectstest::RGBA(255, 0, 0, 255));
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    SetManagerInContext(kQualitySettings, previous);
    Object::DeleteObject(quality);
}

// An opaque-stage effect runs before the transparent geometry: the background it inverts turns
// white while the transparent quad drawn after it keeps its own colour (a final effect would have
// turned it cyan).
TEST_P(PassEffectsGLES, AnOpaqueStageEffectRunsBeforeTransparentGeometry)
{
    QualitySettings* quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    quality->SetDefaultValues();
    quality->GetLevels()[size_t(quality->GetCurrentIndex())].antiAliasing = 0;
    GameManager* previous = GetManagerFromContext(kQualitySettings);
    SetManagerInContext(kQualitySettings, quality);
    Vexel::Material* red = MakeMaterial(m_Mapper->FindShader("Unlit/Color"));
    red->SetColor(PropertyNameToID("_Color"), ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    red->SetCustomRenderQueue(3000);
    AddQuadObject("Transparent Quad", red, Vector3f(0.0f, 0.0f, 5.0f), Vector3f(2.0f, 2.0f, 1.0f));
    Renderer::UpdatePendingRenderers(true);
    AddEffect<ManagedObjectHeader>(gamefx::OpaqueInvert_Class);
    m_Camera->SetClearFlags(Camera::kClearSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    auto render = [this] {
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
        RenderTexture::SetActive(nullptr);
        return Read(nullptr);
    };
    std::vector<uint8_t> pixels = render();
    EXPECT_EQ(At(pixels, 0, 0), effectstest::RGBA(255, 255, 255, 255)) << "the background was not inverted";
    EXPECT_EQ(At(pixels, 8, 4), effectstest::RGBA(255, 0, 0, 255)) << "the transparent quad was drawn before the opaque effect";
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    SetManagerInContext(kQualitySettings, previous);
    Object::DeleteObject(quality);
}

INSTANTIATE_TEST_SUITE_P(API, PassEffectsGLES, testing::Values(3, 2));
}
