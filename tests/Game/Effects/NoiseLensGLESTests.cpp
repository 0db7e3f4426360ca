// Grain, scratches, tilt shift and vignette on Mesa: the grain's cells per source size, its softness
// limit and compute path only with support, its missing texture; the scratches' limits and material
// choice; the tilt shift's passes and reduced size; the vignette's blits, luminance factor, half size
// and its darkened, aberrated image against the CPU.
#include <cfloat>
#include "Game/Effects/NoiseEffects.h"
#include "Game/Effects/TiltShiftEffect.h"
#include "Game/Effects/VignetteAndChromaticAberrationEffect.h"
#include "tests/Game/Effects/LookEffectsGLES.h"

namespace
{
using gamefx::Image;
using namespace VexelEngine;

class NoiseLensGLES : public lookfx::LookEffectsGLES
{
protected:
    NoiseAndGrainEffect_Instance* Grain()
    {
        auto* grain = AddEffect<NoiseAndGrainEffect_Instance>(NoiseAndGrainEffect_Class);
        if (grain != nullptr)
        {
            grain->grainShader = ShaderObject("Hidden/Effects/FilmGrain");
            grain->computeGrainShader = ShaderObject("Hidden/Effects/FilmGrainCompute");
            grain->grainSource = ScriptObject(UploadImage(gamefx::Pattern(16, 16)));
        }
        return grain;
    }
    VignetteAndChromaticAberrationEffect_Instance* Vignette()
    {
        auto* vignette = AddEffect<VignetteAndChromaticAberrationEffect_Instance>(VignetteAndChromaticAberrationEffect_Class);
        if (vignette != nullptr)
        {
            vignette->darkenShader = ShaderObject("Hidden/Effects/Vignette");
            vignette->blurShader = ShaderObject("Hidden/Effects/ContrastBlur");
            vignette->aberrationShader = ShaderObject("Hidden/Effects/Aberration");
        }
        return vignette;
    }
    // Whether the pool already holds a free texture of the size: taking one then makes none.
    bool PoolHolds(int32_t width, int32_t height)
    {
        const int32_t created = Created();
        RenderTexture* again = GetTemporaryRenderTexturePool()->GetTempBuffer(width, height, 0, 0, 0, 0, 1);
        Release(again);
        return Created() == created;
    }
};

TEST_P(NoiseLensGLES, GrainDrawsACellPer64PixelsWithTheRowsStepAccumulatedInFloats)
{
    auto* grain = Grain();
    ASSERT_NE(grain, nullptr);
    Run(grain, gamefx::Pattern(64, 64));  // makes the material
    ASSERT_TRUE(WidgetKit::Alive(grain->grainMaterial));
    auto cellVertices = [&](int32_t width, int32_t height) {
        RenderTexture* source = Target(width, height);
        RenderTexture* target = Target(width, height);
        const int32_t before = Vertices();
        NoiseAndGrainEffect_DrawGrainCells(nullptr, ScriptObject(source), ScriptObject(target), grain->grainMaterial, grain->grainSource, 0, nullptr);
        const int32_t drawn = Vertices() - before;
        Release(target);
        Release(source);
        return drawn;
    };
    const int32_t perCell = cellVertices(64, 64);
    ASSERT_GT(perCell, 0);
    struct Case
    {
        int32_t width, height, columns, rows;
    };
    for (const Case& c : {Case{1024, 768, 16, 13}, Case{2048, 1536, 32, 24}, Case{128, 64, 2, 1}})
        EXPECT_EQ(cellVertices(c.width, c.height), c.columns * c.rows * perCell) << c.width << " x " << c.height;
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(NoiseLensGLES, GrainSoftnessIsLimitedAndTheComputePathNeedsBothTheOptionAndTheDevice)
{
    auto* grain = Grain();
    ASSERT_NE(grain, nullptr);
    EXPECT_FLOAT_EQ(grain->overallStrength, 0.25f);
    grain->grainSoftness = 1.5f;
    int32_t draws = 0;
    Run(grain, gamefx::Pattern(400, 200), &draws);
    EXPECT_FLOAT_EQ(grain->grainSoftness, 0.99f);
    // The grain into its reduced texture (a hundredth of the edges, truncated), then the composite.
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(PoolHolds(3, 1));  // 400 x 0.01 and 200 x 0.01, as floats truncated
    EXPECT_EQ(VectorOf(grain->grainMaterial, kGrainMidGreyProperty), ColorRGBA(0.2f, 1.25f, -5.0f, 0.0f));
    EXPECT_EQ(VectorOf(grain->grainMaterial, kGrainIntensityProperty), ColorRGBA(0.125f, 0.25f, 0.25f, 0.0f));
    Native(grain).SetEnabled(false);
    struct Case
    {
        bool option, compute, computePath;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}})
    {
        GetGraphicsCaps().shaderLevel = 50;
        GetGraphicsCaps().hasComputeShaders = c.compute;
        auto* effect = Grain();
        ASSERT_NE(effect, nullptr);
        effect->useComputeGrain = c.option ? 1 : 0;
        effect->greyGrain = 1;
        const Image result = Run(effect, gamefx::Pattern(64, 32));
        EXPECT_EQ(WidgetKit::Alive(effect->computeGrainMaterial), c.computePath) << c.option << c.compute;
        // Grey grain: one strength for the three channels; the main path's grey tiling.
        Object_Instance* used = c.computePath ? effect->computeGrainMaterial : effect->grainMaterial;
        EXPECT_EQ(VectorOf(used, kGrainChannelProperty), ColorRGBA(1.0f, 1.0f, 1.0f, 0.0f));
        if (!c.computePath)
        {
            EXPECT_EQ(VectorOf(used, kGrainTilingProperty), ColorRGBA(64.0f, 64.0f, 64.0f, 0.0f));
        }
        EXPECT_GT(gamefx::MaxDifference(result, gamefx::Pattern(64, 32)), 0.0f);
        Native(effect).SetEnabled(false);
    }
    // Without the grain texture the image passes with a warning every frame.
    auto* bare = Grain();
    ASSERT_NE(bare, nullptr);
    bare->grainSource = nullptr;
    const Image pattern = gamefx::Pattern(32, 16);
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_LE(gamefx::MaxDifference(Run(bare, pattern), pattern), 0.0f);
    EXPECT_EQ(LoggedWith(kGrainMissingTexture), 2u);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(NoiseLensGLES, ScratchesRaiseTheirRateAndScaleAndGreyAlwaysDrawsWithTheRgbMaterial)
{
    auto* scratches = AddEffect<NoiseAndScratchesEffect_Instance>(NoiseAndScratchesEffect_Class);
    ASSERT_NE(scratches, nullptr);
    scratches->rgbShader = ShaderObject("Hidden/Effects/ScratchesRGB");
    scratches->yuvShader = ShaderObject("Hidden/Effects/ScratchesYUV");
    scratches->grainImage = ScriptObject(UploadImage(gamefx::Pattern(8, 4)));
    scratches->scratchImage = ScriptObject(UploadImage(gamefx::Pattern(16, 8)));
    scratches->scratchRate = 0.0f;
    scratches->grainScale = 0.0f;
    scratches->grainStrengthLow = 0.4f;
    scratches->grainStrengthHigh = 0.2f;
    Run(scratches, gamefx::Pattern(32, 16));
    EXPECT_FLOAT_EQ(scratches->scratchRate, 1.0f);
    EXPECT_FLOAT_EQ(scratches->grainScale, 0.1f);
    // The scratch hold is drawn from 0 .. 2 / rate, then this frame's time taken off.
    EXPECT_LE(scratches->scratchHold, 2.0f);
    EXPECT_EQ(NoiseAndScratchesEffect_GetMaterial(scratches, nullptr), scratches->rgbMaterial);
    EXPECT_TRUE(WidgetKit::Alive(scratches->yuvMaterial));
    const ColorRGBA grainVector = VectorOf(scratches->rgbMaterial, kScratchGrainVectorProperty);
    const float screenW = float(GetScreenManager()->GetWidth()), screenH = float(GetScreenManager()->GetHeight());
    EXPECT_FLOAT_EQ(grainVector.b, screenW / 8.0f * 10.0f);
    EXPECT_FLOAT_EQ(grainVector.a, screenH / 4.0f * 10.0f);
    const ColorRGBA intensity = VectorOf(scratches->rgbMaterial, kScratchIntensityProperty);
    EXPECT_GE(intensity.r, 0.2f);
    EXPECT_LE(intensity.r, 0.4f);
    scratches->greyOnly = 0;
    EXPECT_EQ(NoiseAndScratchesEffect_GetMaterial(scratches, nullptr), scratches->yuvMaterial);
    scratches->yuvUnavailable = 1;
    EXPECT_EQ(NoiseAndScratchesEffect_GetMaterial(scratches, nullptr), scratches->rgbMaterial);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(NoiseLensGLES, TiltShiftPicksItsPassAndBlursAtTheShiftedSize)
{
    GetGraphicsCaps().supportsRenderTextureFormat[kEffectDepthFormat] = true;
    struct Pass
    {
        int32_t mode, quality, pass;
    };
    for (const Pass& p : {Pass{0, 1, 2}, Pass{1, 2, 5}, Pass{0, 0, 0}, Pass{3, 0, 1}})
        EXPECT_EQ(TiltShiftBlurPass(p.mode, p.quality), p.pass) << p.mode << " " << p.quality;
    auto* tilt = AddEffect<TiltShiftEffect_Instance>(TiltShiftEffect_Class);
    ASSERT_NE(tilt, nullptr);
    EXPECT_EQ(tilt->quality, 1);
    tilt->lensShader = ShaderObject("Hidden/Effects/TiltShift");
    tilt->blurLimit = -2.0f;
    const Image pattern = gamefx::Pattern(64, 32);
    int32_t draws = 0;
    const Image once = Run(tilt, pattern, &draws);
    EXPECT_EQ(draws, 1);
    EXPECT_FLOAT_EQ(FloatOf(tilt->lensMaterial, kTiltBlurSizeProperty), 0.0f);
    EXPECT_FLOAT_EQ(tilt->blurLimit, -2.0f);
    // No blur size: the image is its own.
    EXPECT_LE(gamefx::MaxDifference(once, pattern), gamefx::kTolerance);
    tilt->blurLimit = 5.0f;
    tilt->sizeShift = 1;
    RenderTexture* from = Target(1334, 750);
    RenderTexture* to = Target(1334, 750);
    const int32_t before = Draws();
    RenderImage(tilt, from, to);
    EXPECT_EQ(Draws() - before, 2);
    Release(to);
    Release(from);
    EXPECT_TRUE(PoolHolds(667, 375));
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(NoiseLensGLES, VignetteBlitsOnceWithoutDarkeningOrBlurAndSendsABoundedLuminanceFactor)
{
    EXPECT_FLOAT_EQ(VignetteLuminanceFactor(0.0f), 1.0f / FLT_EPSILON);
    EXPECT_FLOAT_EQ(VignetteLuminanceFactor(0.25f), 4.0f);
    struct Case
    {
        float darken, blur;
        int32_t draws;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 1}, Case{0.375f, 0.0f, 2}, Case{0.0f, 1.0f, 7}})
    {
        auto* vignette = Vignette();
        ASSERT_NE(vignette, nullptr);
        vignette->darkenStrength = c.darken;
        vignette->cornerBlur = c.blur;
        vignette->lumaWeight = 0.0f;
        RenderTexture* from = SourceTexture(gamefx::Pattern(1335, 20));
        from->GetSettings().m_WrapMode = 0;
        RenderTexture* to = Target(1335, 20);
        const int32_t before = Draws();
        RenderImage(vignette, from, to);
        EXPECT_EQ(Draws() - before, c.draws) << c.darken << " " << c.blur;
        EXPECT_EQ(from->GetSettings().m_WrapMode, c.darken == 0.0f && c.blur == 0.0f ? 1 : 0) << c.darken << " " << c.blur;
        Release(to);
        Release(from);
        if (c.blur != 0.0f)
        {
            EXPECT_TRUE(PoolHolds(667, 10));
        }
        EXPECT_FLOAT_EQ(FloatOf(vignette->aberrationMaterial, kAberrationLuminanceProperty), 1.0f / FLT_EPSILON);
        EXPECT_EQ(VectorOf(vignette->aberrationMaterial, kAberrationDistanceProperty), ColorRGBA(-2.5f, 2.5f, 0.0f, 0.0f));
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
        Native(vignette).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// The vignette's darkening, then the lateral aberration, on the CPU.
Image VignetteReference(const Image& image, float darken, float lateral)
{
    const Image darkened = lookfx::EachPixel(image.width, image.height, [&](float u, float v, float* out) {
        image.Sample(u, v, out);
        const float dx = u * 2.0f - 1.0f, dy = v * 2.0f - 1.0f;
        const float k = std::clamp(1.0f - (dx * dx + dy * dy) * 0.5f * darken, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c)
            out[c] *= k;
    });
    return lookfx::EachPixel(image.width, image.height, [&](float u, float v, float* out) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float s = (dx * dx + dy * dy) * lateral * 0.1f;
        float c[4], r[4], b[4];
        darkened.Sample(u, v, c);
        darkened.Sample(u - dx * s, v - dy * s, r);
        darkened.Sample(u + dx * s, v + dy * s, b);
        out[0] = r[0], out[1] = c[1], out[2] = b[2], out[3] = c[3];
    });
}

TEST_P(NoiseLensGLES, TheVignetteDarkensTheCornersAndLeavesTheCentreAsTheCpuDoes)
{
    auto* vignette = Vignette();
    ASSERT_NE(vignette, nullptr);
    // A flat light grey, so only the vignette and the aberration change it.
    Image grey(64, 32);
    for (float& value : grey.rgba)
        value = 0.8f;
    grey = grey.Stored();
    const Image result = Run(vignette, grey);
    EXPECT_LE(gamefx::MaxDifference(result, VignetteReference(grey, 0.375f, 0.2f)), gamefx::kTolerance);
    EXPECT_NEAR(result.At(32, 16)[1], grey.At(32, 16)[1], 1.0f / 255.0f);
    EXPECT_LT(result.At(0, 0)[1], grey.At(0, 0)[1] - 0.2f);
    EXPECT_LT(result.At(63, 31)[1], grey.At(63, 31)[1] - 0.2f);
    // On the pattern the aberration moves red and blue apart towards the edges.
    const Image pattern = gamefx::Pattern(64, 32);
    EXPECT_LE(gamefx::MaxDifference(Run(vignette, pattern), VignetteReference(pattern, 0.375f, 0.2f)), gamefx::kTolerance);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, NoiseLensGLES, testing::Values(3, 2));
}
