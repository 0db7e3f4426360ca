// The colour corrections and contrast effects on Mesa: the curves' baked lookups (clamped), their
// rebake only on request, the depth-mode refusal and the selective pass's temporary; the lookup cube
// (identity, converted strip, refused strips, scale and offset, no 3D textures) and its identity image;
// the ramp per channel; the contrast stretch's reduction chain and adaptation share and its stretched
// gradient against the CPU; the unsharp mask's blits at zero intensity.
#include "Game/Effects/ColorCorrectionEffects.h"
#include "Game/Effects/ContrastEffects.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Texture.h"
#include "tests/Game/Effects/LookEffectsGLES.h"

namespace
{
using gamefx::Image;
using namespace VexelEngine;

class ColorContrastGLES : public lookfx::LookEffectsGLES
{
protected:
    ColorCorrectionCurvesEffect_Instance* Curves()
    {
        auto* curves = AddEffect<ColorCorrectionCurvesEffect_Instance>(ColorCorrectionCurvesEffect_Class);
        if (curves != nullptr)
        {
            curves->simpleShader = curves->depthShader = ShaderObject("Hidden/Effects/ColorCurves");
            curves->selectiveShader = ShaderObject("Hidden/Effects/ColorSelective");
        }
        return curves;
    }
    ColorCorrectionLookupEffect_Instance* Lookup()
    {
        auto* lookup = AddEffect<ColorCorrectionLookupEffect_Instance>(ColorCorrectionLookupEffect_Class);
        if (lookup != nullptr)
            lookup->lookupShader = ShaderObject("Hidden/Effects/ColorLookup");
        return lookup;
    }
    static AnimationCurve_Instance* Constant(float value)
    {
        ManagedArray* keys = NewManagedArray(ArrayClassOf(&Keyframe_Class), 2);
        Keyframe_ctor(&ArrayElement<Keyframe>(keys, 0), 0.0f, value, nullptr);
        Keyframe_ctor(&ArrayElement<Keyframe>(keys, 1), 1.0f, value, nullptr);
        auto* curve = static_cast<AnimationCurve_Instance*>(NewManagedObject(&AnimationCurve_Class));
        AnimationCurve_ctor_Keys(curve, keys, nullptr);
        return curve;
    }
    // Texel (x, y) of a script texture's CPU copy.
    static Color Texel(Object_Instance* texture, int32_t x, int32_t y)
    {
        ManagedArray* pixels = Texture2D_GetPixels(texture, nullptr);
        return ArrayElement<Color>(pixels, y * Texture_get_width(texture, nullptr) + x);
    }
    // The cube's voxel (i, j, k) in 1/255 steps (stored A, R, G, B).
    static std::array<int, 3> Voxel(Object_Instance* cube, int32_t i, int32_t j, int32_t k)
    {
        Texture3D* native = NativeOf<Texture3D>(cube);
        const int32_t n = native->GetStoredWidth();
        const uint8_t* p = native->GetVoxelData() + size_t(i + j * n + k * n * n) * 4;
        return {p[1], p[2], p[3]};
    }
    // A strip of 16 slices of 16 x 16 whose conversion is the identity cube (of another size when asked).
    Object_Instance* IdentityStrip(int32_t height, int32_t width = 256)
    {
        Image strip(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                float* p = strip.At(x, y);
                p[0] = float(x % 16) / 15.0f;
                p[1] = float(15 - y) / 15.0f;
                p[2] = float(x / 16) / 15.0f;
                p[3] = 1.0f;
            }
        Texture2D* texture = UploadImage(strip.Stored(), true);
        texture->SetName("Test Strip");
        return ScriptObject(texture);
    }
};

TEST_P(ColorContrastGLES, CurvesBakeClampedAndChangeTheImageOnlyAfterARebake)
{
    auto* curves = Curves();
    ASSERT_NE(curves, nullptr);
    EXPECT_FLOAT_EQ(curves->saturation, 1.0f);
    EXPECT_EQ(curves->rebakePending, 1);
    const Image pattern = gamefx::Pattern(32, 16);
    // The default keys have flat tangents: each channel goes through 3 c^2 - 2 c^3.
    auto smooth = [](float c) { return c * c * (3.0f - 2.0f * c); };
    const Image bent = lookfx::EachPixel(32, 16, [&](float u, float v, float* out) {
        pattern.Sample(u, v, out);
        for (int c = 0; c < 3; ++c)
            out[c] = smooth(out[c]);
    });
    // The first frame bakes them.
    EXPECT_LE(gamefx::MaxDifference(Run(curves, pattern), bent), gamefx::kTolerance);
    EXPECT_EQ(curves->rebakePending, 0);
    // A curve changed at run time shows only once rebaked.
    curves->redCurve = Constant(2.0f);
    curves->greenCurve = Constant(-1.0f);
    EXPECT_LE(gamefx::MaxDifference(Run(curves, pattern), bent), gamefx::kTolerance);
    ColorCorrectionCurvesEffect_RebakeNow(curves, nullptr);
    for (const int32_t x : {0, 1, 128, 254, 255})
    {
        EXPECT_FLOAT_EQ(Texel(curves->channelTexture, x, 0).r, 1.0f) << x;  // 2 clamped
        EXPECT_FLOAT_EQ(Texel(curves->channelTexture, x, 1).r, 0.0f) << x;  // -1 clamped
        EXPECT_NEAR(Texel(curves->channelTexture, x, 2).r, smooth(float(x) / 255.0f), 0.6f / 255.0f) << x;
        EXPECT_NEAR(Texel(curves->depthBlendTexture, x, 0).r, smooth(float(x) / 255.0f), 0.6f / 255.0f) << x;
    }
    const Image expected = lookfx::EachPixel(32, 16, [&](float u, float v, float* out) {
        bent.Sample(u, v, out);
        out[0] = 1.0f;
        out[1] = 0.0f;
    });
    EXPECT_LE(gamefx::MaxDifference(Run(curves, pattern), expected), gamefx::kTolerance);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ColorContrastGLES, CurvesTakeATemporaryOnlyForTheSelectivePassAndRefuseDepthModeWithoutDepthTextures)
{
    struct Case
    {
        bool selective;
        int32_t draws;
        int32_t created;  // beyond the source and the target
    };
    int32_t width = 40;
    for (const Case& c : {Case{false, 1, 0}, Case{true, 2, 1}})
    {
        auto* curves = Curves();
        ASSERT_NE(curves, nullptr);
        curves->selectiveReplace = c.selective ? 1 : 0;
        // A size no texture of the test had, so every temporary of it is made anew.
        width += 8;
        const int32_t created = Created();
        int32_t draws = 0;
        Run(curves, gamefx::Pattern(width, 24), &draws);
        EXPECT_EQ(draws, c.draws) << c.selective;
        EXPECT_EQ(Created() - created, 2 + c.created) << c.selective;
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
        Native(curves).SetEnabled(false);
    }
    const Image pattern = gamefx::Pattern(32, 16);
    // Mode 1 asks for depth textures, even without depth correction.
    GetGraphicsCaps().supportsRenderTextureFormat[kEffectDepthFormat] = false;
    for (const int32_t mode : {0, 1})
    {
        auto* curves = Curves();
        ASSERT_NE(curves, nullptr);
        curves->correctionMode = mode;
        Run(curves, pattern);
        EXPECT_EQ(Native(curves).GetEnabled(), mode != 1) << mode;
        EXPECT_EQ(curves->isSupported, mode != 1 ? 1 : 0) << mode;
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ColorContrastGLES, TheIdentityCubeHoldsItsCoordinatesAndLeavesTheImageAlone)
{
    auto* lookup = Lookup();
    ASSERT_NE(lookup, nullptr);
    EXPECT_FLOAT_EQ(LookupScale(16), 0.9375f);
    EXPECT_FLOAT_EQ(LookupOffset(16), 0.03125f);
    const Image pattern = gamefx::Pattern(32, 16);
    // The first frame builds the identity cube.
    EXPECT_LE(gamefx::MaxDifference(Run(lookup, pattern), pattern), gamefx::kTolerance);
    ASSERT_TRUE(WidgetKit::Alive(lookup->lookupTexture));
    EXPECT_EQ(Game::Utf8(lookup->lookupSourceName), "");
    for (const auto& [i, j, k] : {std::array<int32_t, 3>{0, 0, 0}, {15, 0, 0}, {0, 15, 0}, {0, 0, 15}, {3, 7, 11}, {15, 15, 15}})
    {
        const std::array<int, 3> expected = {int(std::lround(i * 17.0f)), int(std::lround(j * 17.0f)), int(std::lround(k * 17.0f))};
        EXPECT_EQ(Voxel(lookup->lookupTexture, i, j, k), expected) << i << " " << j << " " << k;
    }
    EXPECT_FLOAT_EQ(FloatOf(lookup->lookupMaterial, kLookupScaleProperty), 0.9375f);
    EXPECT_FLOAT_EQ(FloatOf(lookup->lookupMaterial, kLookupOffsetProperty), 0.03125f);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ColorContrastGLES, AStripOfSixteenSlicesConvertsAndAShortOneIsRefusedKeepingTheCube)
{
    auto* lookup = Lookup();
    ASSERT_NE(lookup, nullptr);
    ColorCorrectionLookupEffect_ConvertStrip(lookup, IdentityStrip(16), Game::Text("graded"), nullptr);
    ASSERT_TRUE(WidgetKit::Alive(lookup->lookupTexture));
    EXPECT_EQ(Game::Utf8(lookup->lookupSourceName), "graded");
    for (const auto& [i, j, k] : {std::array<int32_t, 3>{0, 0, 0}, {15, 0, 0}, {0, 15, 0}, {0, 0, 15}, {5, 9, 2}})
        EXPECT_EQ(Voxel(lookup->lookupTexture, i, j, k), (std::array<int, 3>{i * 17, j * 17, k * 17})) << i << " " << j << " " << k;
    Object_Instance* converted = lookup->lookupTexture;
    ColorCorrectionLookupEffect_ConvertStrip(lookup, IdentityStrip(15), Game::Text("short"), nullptr);
    EXPECT_EQ(LoggedWith(kLookupStripRefusedStart), 1u);
    EXPECT_EQ(LoggedWith("Test Strip"), 1u);
    EXPECT_EQ(lookup->lookupTexture, converted);
    EXPECT_TRUE(WidgetKit::Alive(converted));
    EXPECT_EQ(Game::Utf8(lookup->lookupSourceName), "");
    // 255 wide has the root 15 of a 15-high strip but is no 15 slices of 15 x 15.
    ColorCorrectionLookupEffect_ConvertStrip(lookup, IdentityStrip(15, 255), Game::Text("wide"), nullptr);
    EXPECT_EQ(LoggedWith(kLookupStripRefusedStart), 2u);
    EXPECT_EQ(lookup->lookupTexture, converted);
    EXPECT_EQ(ColorCorrectionLookupEffect_HasValidDimensions(lookup, IdentityStrip(15, 225), nullptr), 1);
    ColorCorrectionLookupEffect_ConvertStrip(lookup, nullptr, Game::Text("none"), nullptr);
    EXPECT_EQ(LoggedWith(kLookupStripMissing), 1u);
    EXPECT_EQ(lookup->lookupTexture, converted);
}

TEST_P(ColorContrastGLES, WithoutVolumeTexturesTheLookupWarnsEachFrameAndPassesTheImage)
{
    GetGraphicsCaps().has3DTextures = false;
    auto* lookup = Lookup();
    ASSERT_NE(lookup, nullptr);
    Image pattern = gamefx::Pattern(32, 16);
    // The first frame also starts the effect, which prepares (and warns) once more.
    EXPECT_LE(gamefx::MaxDifference(Run(lookup, pattern), pattern), 0.0f);
    const size_t warned = LoggedWith("switched off");
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_LE(gamefx::MaxDifference(Run(lookup, pattern), pattern), 0.0f);
    EXPECT_EQ(LoggedWith("switched off") - warned, 2u);
    EXPECT_FALSE(WidgetKit::Alive(lookup->lookupTexture));
    EXPECT_EQ(lookup->isSupported, 1);
}

TEST_P(ColorContrastGLES, TheRampMapsEachChannelThroughItsOwnChannelOfTheRamp)
{
    auto* ramp = AddEffect<ColorCorrectionRampEffect_Instance>(ColorCorrectionRampEffect_Class);
    ASSERT_NE(ramp, nullptr);
    ramp->shader = ShaderObject("Hidden/Effects/ColorRamp");
    // Red inverted, green halved, blue squared, each along 256 texels.
    Image curve(256, 1);
    for (int32_t i = 0; i < 256; ++i)
    {
        const float t = float(i) / 255.0f;
        float* p = curve.At(i, 0);
        p[0] = 1.0f - t, p[1] = 0.5f * t, p[2] = t * t, p[3] = 1.0f;
    }
    curve = curve.Stored();
    ramp->rampTexture = ScriptObject(UploadImage(curve));
    const Image pattern = gamefx::Pattern(32, 16);
    const Image expected = lookfx::EachPixel(32, 16, [&](float u, float v, float* out) {
        pattern.Sample(u, v, out);
        for (int c = 0; c < 3; ++c)
        {
            float mapped[4];
            curve.Sample(out[c], 0.5f, mapped);
            out[c] = mapped[c];
        }
    });
    EXPECT_LE(gamefx::MaxDifference(Run(ramp, pattern), expected), gamefx::kTolerance);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ColorContrastGLES, TheStretchReducesToOnePixelStepByStepAndItsShareNeverFallsBelowOnePercent)
{
    EXPECT_EQ(ContrastReduceStep(5, 3), std::make_pair(2, 1));
    EXPECT_EQ(ContrastReduceStep(2, 1), std::make_pair(1, 1));
    struct Lerp
    {
        float speed, deltaTime, expected;
    };
    for (const Lerp& c : {Lerp{0.02f, 0.0f, 0.01f}, Lerp{0.02f, 1.0f / 30.0f, 0.02f}, Lerp{0.02f, 1.0f / 60.0f, 1.0f - std::sqrt(0.98f)},
                          Lerp{0.5f, 10.0f, 1.0f}, Lerp{0.0f, 1.0f, 0.01f}})
        EXPECT_NEAR(ContrastAdaptationLerp(c.speed, c.deltaTime), c.expected, 1e-6f) << c.speed << " " << c.deltaTime;
    // Luminance, each reduction step, the adaptation and the stretch.
    struct Size
    {
        int32_t width, height, draws;
    };
    for (const Size& s : {Size{5, 3, 5}, Size{1, 1, 3}, Size{8, 2, 6}})
    {
        auto* stretch = AddEffect<ContrastStretchEffect_Instance>(ContrastStretchEffect_Class);
        ASSERT_NE(stretch, nullptr);
        stretch->luminanceShader = ShaderObject("Hidden/Effects/StretchLuminance");
        stretch->reduceShader = ShaderObject("Hidden/Effects/StretchReduce");
        stretch->adaptShader = ShaderObject("Hidden/Effects/StretchAdapt");
        stretch->applyShader = ShaderObject("Hidden/Effects/StretchApply");
        int32_t draws = 0;
        Run(stretch, Image(s.width, s.height), &draws);
        EXPECT_EQ(draws, s.draws) << s.width << " x " << s.height;
        EXPECT_EQ(stretch->adaptIndex, 1);
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
        Native(stretch).SetEnabled(false);
        EXPECT_EQ(ArrayElement<Object_Instance*>(stretch->adaptTextures, 0), nullptr);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ColorContrastGLES, TheStretchMeasuresTheGradientsRangeAndStretchesTheImageToItsAdaptation)
{
    auto* stretch = AddEffect<ContrastStretchEffect_Instance>(ContrastStretchEffect_Class);
    ASSERT_NE(stretch, nullptr);
    stretch->luminanceShader = ShaderObject("Hidden/Effects/StretchLuminance");
    stretch->reduceShader = ShaderObject("Hidden/Effects/StretchReduce");
    stretch->adaptShader = ShaderObject("Hidden/Effects/StretchAdapt");
    stretch->applyShader = ShaderObject("Hidden/Effects/StretchApply");
    // No limits: the adaptation is the previous range moved by the share towards the measured one.
    stretch->limitMinimum = 1.0f;
    stretch->limitMaximum = 0.0f;
    Object_Instance* previous = ArrayElement<Object_Instance*>(stretch->adaptTextures, 0);
    ASSERT_TRUE(WidgetKit::Alive(previous));
    RenderTexture_set_active(nullptr, previous, nullptr);
    GL_Clear(nullptr, 0, 1, Color{0.3f, 0.7f, 0.0f, 1.0f}, nullptr);
    // A grey gradient from 0.25 to 0.65 across.
    const Image gradient = lookfx::EachPixel(16, 8, [](float u, float, float* out) {
        out[0] = out[1] = out[2] = 0.25f + 0.4f * (u - 1.0f / 32.0f) / (30.0f / 32.0f);
        out[3] = 1.0f;
    });
    const Image result = Run(stretch, gradient);
    float low = 1.0f, high = 0.0f;
    for (int32_t x = 0; x < 16; ++x)
    {
        const float l = std::round(lookfx::Luminance(gradient.At(x, 0)) * 255.0f) / 255.0f;
        low = std::min(low, l);
        high = std::max(high, l);
    }
    auto* measured = dynamic_cast<RenderTexture*>(NativeMaterial(stretch->adaptMaterial)->GetTexture(PropertyNameToID(kStretchCurrentProperty)));
    ASSERT_NE(measured, nullptr);
    const Image range = ReadImage(measured);
    EXPECT_NEAR(range.At(0, 0)[0], low, 1.0f / 255.0f);
    EXPECT_NEAR(range.At(0, 0)[1], high, 1.0f / 255.0f);
    const float share = ContrastAdaptationLerp(0.02f, 0.0f);
    const float adaptedLow = std::round((0.3f + (low - 0.3f) * share) * 255.0f) / 255.0f;
    const float adaptedHigh = std::round((0.7f + (high - 0.7f) * share) * 255.0f) / 255.0f;
    const Image expected = lookfx::EachPixel(16, 8, [&](float u, float v, float* out) {
        gradient.Sample(u, v, out);
        for (int c = 0; c < 3; ++c)
            out[c] = std::clamp((out[c] - adaptedLow) / (adaptedHigh - adaptedLow), 0.0f, 1.0f);
    });
    EXPECT_LE(gamefx::MaxDifference(result, expected), gamefx::kTolerance);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ColorContrastGLES, TheUnsharpMaskAtZeroIntensityStillBlitsEveryStepAndKeepsTheImage)
{
    auto* enhance = AddEffect<ContrastEnhanceEffect_Instance>(ContrastEnhanceEffect_Class);
    ASSERT_NE(enhance, nullptr);
    EXPECT_FLOAT_EQ(enhance->sharpenIntensity, 0.5f);
    enhance->blurShader = ShaderObject("Hidden/Effects/ContrastBlur");
    enhance->compositeShader = ShaderObject("Hidden/Effects/ContrastComposite");
    enhance->sharpenIntensity = 0.0f;
    const Image pattern = gamefx::Pattern(32, 16);
    int32_t draws = 0;
    EXPECT_LE(gamefx::MaxDifference(Run(enhance, pattern, &draws), pattern), 0.0f);
    // Two copies down, two blurs, the composite.
    EXPECT_EQ(draws, 5);
    const ColorRGBA offsets = VectorOf(enhance->blurMaterial, kContrastOffsetsProperty);
    EXPECT_FLOAT_EQ(offsets.r, 1.0f / 8.0f);
    EXPECT_FLOAT_EQ(offsets.g, 0.0f);
    // Sharpening moves the image away from its blur.
    enhance->sharpenIntensity = 1.0f;
    EXPECT_GT(gamefx::MaxDifference(Run(enhance, pattern), pattern), 8.0f);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, ColorContrastGLES, testing::Values(3, 2));
}
