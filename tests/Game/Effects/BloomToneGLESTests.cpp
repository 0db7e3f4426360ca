// The two blooms and the tonemapping on Mesa: the clamps each writes back, the passes each path
// draws (counted, and told apart by the properties only that path sets), the dynamic-range
// decision; the bloom's image against a CPU reference of its chain, where only pixels above the
// threshold spread; the fixed curves over a gradient; the curve bake, the reduction levels and the
// adaptation's first and later frames.
#include "Game/Effects/BloomAndFlaresEffect.h"
#include "Game/Effects/BloomEffect.h"
#include "Game/Effects/TonemappingEffect.h"
#include "ScriptApi/Math/Mathf.h"
#include "tests/Game/Effects/LookEffectsGLES.h"

namespace
{
using gamefx::Image;
using namespace VexelEngine;

// The image drawn into a target of the size with f(u, v, out) at each pixel centre, stored in 8 bits.
template<class F>
Image BloomRefPass(int32_t width, int32_t height, F f)
{
    return lookfx::EachPixel(width, height, f);
}

// Seven binomial taps along (du, dv) in texture coordinates.
Image BloomRefBlur(const Image& from, float du, float dv)
{
    static const float kWeights[4] = {0.3125f, 0.234375f, 0.09375f, 0.015625f};
    return BloomRefPass(from.width, from.height, [&](float u, float v, float* out) {
        for (int c = 0; c < 4; ++c)
            out[c] = 0.0f;
        for (int k = -3; k <= 3; ++k)
        {
            float s[4];
            from.Sample(u + du * float(k), v + dv * float(k), s);
            for (int c = 0; c < 4; ++c)
                out[c] += s[c] * kWeights[k < 0 ? -k : k];
        }
    });
}

Image BloomRefCopy(const Image& from, int32_t width, int32_t height)
{
    return BloomRefPass(width, height, [&](float u, float v, float* out) { from.Sample(u, v, out); });
}

// The bloom's chain at quality 1 without flares, composited with the sum (pass 1).
Image BloomReference(const Image& source, float threshold, float spreadBase, int32_t iterations, float intensity)
{
    const int32_t w = source.width, h = source.height;
    const float aspect = float(w) / float(h);
    const Image half = BloomRefCopy(source, w / 2, h / 2);
    Image a = BloomRefCopy(BloomRefCopy(half, w / 4, h / 4), w / 4, h / 4);
    Image b = BloomRefPass(w / 4, h / 4, [&](float u, float v, float* out) {
        float s[4];
        a.Sample(u, v, s);
        for (int c = 0; c < 3; ++c)
            out[c] = std::max(s[c] - threshold, 0.0f);
        out[3] = 1.0f;
    });
    for (int32_t i = 0; i < iterations; ++i)
    {
        const float spread = (1.0f + 0.25f * float(i)) * spreadBase;
        b = BloomRefBlur(BloomRefBlur(b, 0.0f, spread / 512.0f), (spread / aspect) / 512.0f, 0.0f);
        if (i == 0)
            a = b;
        else
        {
            for (size_t k = 0; k < a.rgba.size(); ++k)
                a.rgba[k] += b.rgba[k];
            a = a.Stored();
        }
    }
    const Image up = BloomRefCopy(a, w / 2, h / 2);
    return BloomRefPass(w, h, [&](float u, float v, float* out) {
        float s[4], g[4];
        source.Sample(u, v, s);
        up.Sample(u, v, g);
        for (int c = 0; c < 3; ++c)
            out[c] = s[c] + g[c] * intensity;
        out[3] = s[3];
    });
}

class BloomToneGLES : public lookfx::LookEffectsGLES
{
protected:
    BloomEffect_Instance* Bloom()
    {
        auto* bloom = AddEffect<BloomEffect_Instance>(BloomEffect_Class);
        if (bloom != nullptr)
        {
            bloom->screenBlendShader = ShaderObject("Hidden/Effects/BloomScreenBlend");
            bloom->lensFlareShader = ShaderObject("Hidden/Effects/BloomLensFlares");
            bloom->blurAndFlaresShader = ShaderObject("Hidden/Effects/BloomBlurFlares");
            bloom->brightPassShader = ShaderObject("Hidden/Effects/BloomBrightPass");
        }
        return bloom;
    }
    BloomAndFlaresEffect_Instance* Flares()
    {
        auto* flares = AddEffect<BloomAndFlaresEffect_Instance>(BloomAndFlaresEffect_Class);
        if (flares != nullptr)
        {
            flares->screenBlendShader = ShaderObject("Hidden/Effects/BloomScreenBlend");
            flares->lensFlareShader = ShaderObject("Hidden/Effects/BloomLensFlares");
            flares->vignetteShader = ShaderObject("Hidden/Effects/BloomVignette");
            flares->separableBlurShader = ShaderObject("Hidden/Effects/BloomSeparableBlur");
            flares->addShader = ShaderObject("Hidden/Effects/BloomAdd");
            flares->streakShader = ShaderObject("Hidden/Effects/BloomBlurFlares");
            flares->brightPassShader = ShaderObject("Hidden/Effects/BloomBrightFactor");
        }
        return flares;
    }
    TonemappingEffect_Instance* Tone()
    {
        auto* tone = AddEffect<TonemappingEffect_Instance>(TonemappingEffect_Class);
        if (tone != nullptr)
            tone->toneShader = ShaderObject("Hidden/Effects/Tonemapping");
        return tone;
    }
    static bool HalfFloatTargets() { return GetGraphicsCaps().supportsRenderTextureFormat[kBloomHdrFormat]; }
    void ExpectPoolEmpty() { EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u); }
};

// A dark field with a grey block just under the threshold (left) and a white block (right).
Image BloomFixture(int32_t width, int32_t height)
{
    Image image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            float* p = image.At(x, y);
            const bool grey = x >= 8 && x < 24 && y >= 12 && y < 28;
            const bool white = x >= 88 && x < 104 && y >= 12 && y < 28;
            p[0] = p[1] = p[2] = white ? 1.0f : (grey ? 0.45f : 0.1f);
            p[3] = 1.0f;
        }
    return image.Stored();
}

TEST_P(BloomToneGLES, BloomSpreadsOnlyThePixelsAboveItsThreshold)
{
    const Image source = BloomFixture(128, 40);
    auto* bloom = Bloom();
    ASSERT_NE(bloom, nullptr);
    bloom->bloomIntensity = 1.0f;
    const Image result = Run(bloom, source);
    EXPECT_LE(gamefx::MaxDifference(result, BloomReference(source, 0.5f, 2.5f, 2, 1.0f)), gamefx::kTolerance);
    // Around the grey block nothing changes; beside the white block the field brightens.
    float greyChange = 0.0f, glow = 0.0f;
    for (int32_t y = 4; y < 36; ++y)
        for (int32_t x = 0; x < 40; ++x)
            greyChange = std::max(greyChange, std::fabs(result.At(x, y)[0] - source.At(x, y)[0]) * 255.0f);
    for (int32_t x = 80; x < 88; ++x)
        glow = std::max(glow, (result.At(x, 20)[0] - source.At(x, 20)[0]) * 255.0f);
    EXPECT_LE(greyChange, 1.0f);
    EXPECT_GT(glow, 10.0f);
    ExpectPoolEmpty();
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BloomToneGLES, BloomClampsItsStepsAndDrawsOneDownsampleAtQualityZero)
{
    struct Case
    {
        int32_t quality, iterations, stored, draws;
    };
    // Quality 1: three downsamples, the bright pass, per step two blurs and an accumulation, the
    // bloom's copy, its copy to half size and the composite. Quality 0: a copy and one downsample
    // pass, the bright pass, two blurs a step and the composite from quarter size.
    for (const Case& c : {Case{1, 0, 1, 10}, Case{1, 25, 10, 37}, Case{1, 3, 3, 16}, Case{0, 2, 2, 8}, Case{0, -4, 1, 6}})
    {
        auto* bloom = Bloom();
        ASSERT_NE(bloom, nullptr);
        bloom->quality = c.quality;
        bloom->blurIterations = c.iterations;
        int32_t draws = 0;
        Run(bloom, gamefx::Pattern(64, 32), &draws);
        EXPECT_EQ(bloom->blurIterations, c.stored) << c.quality << " " << c.iterations;
        EXPECT_EQ(draws, c.draws) << c.quality << " " << c.iterations;
        ExpectPoolEmpty();
        Native(bloom).SetEnabled(false);
    }
}

TEST_P(BloomToneGLES, BloomFlaresFollowTheirIntensityAndMode)
{
    const float epsilon = Mathf_ReadEpsilon();
    struct Case
    {
        float intensity;
        int32_t mode;
        int32_t flareDraws;  // beyond the bloom's ten at one step
        bool lensFlares;
    };
    // Four-colour flares: the bright pass, two blurs, the flares (no mask, nothing in place).
    // Streaks: the pre- and post-pass, three stretches, two blurs per flare step, the addition;
    // both: also the copy for the mask and the flares.
    const Case cases[] = {{0.0f, 2, 0, false}, {epsilon, 2, 0, false}, {epsilon * 2.0f, 0, 4, true},
                          {1.0f, 0, 4, true},  {1.0f, 1, 10, false},   {1.0f, 2, 12, true}};
    for (const Case& c : cases)
    {
        auto* bloom = Bloom();
        ASSERT_NE(bloom, nullptr);
        bloom->blurIterations = 1;
        bloom->flareIntensity = c.intensity;
        bloom->flareMode = c.mode;
        int32_t draws = 0;
        Run(bloom, gamefx::Pattern(64, 32), &draws);
        EXPECT_EQ(draws, 10 + c.flareDraws) << c.intensity << " " << c.mode;
        // Only the four-colour flares set the flare tints: flareColorA times the intensity.
        const ColorRGBA tint = VectorOf(bloom->lensFlareMaterial, kBloomFlareColorProperties[0]);
        EXPECT_EQ(tint.r == 0.4f * c.intensity && c.intensity > 0.0f, c.lensFlares) << c.intensity << " " << c.mode << " " << tint.r;
        ExpectPoolEmpty();
        Native(bloom).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BloomToneGLES, ABlackFlareMaskTakesTheFourColourFlaresAway)
{
    const Image pattern = gamefx::Pattern(64, 32);
    Image black(16, 16);
    for (size_t i = 3; i < black.rgba.size(); i += 4)
        black.rgba[i] = 1.0f;
    auto drawn = [&](float intensity, bool masked, int32_t* draws) {
        auto* bloom = Bloom();
        bloom->blurIterations = 1;
        bloom->bloomIntensity = 1.0f;
        bloom->flareMode = 0;
        bloom->flareIntensity = intensity;
        bloom->flareThreshold = 0.05f;
        if (masked)
            bloom->flareMask = ScriptObject(UploadImage(black));
        const Image result = Run(bloom, pattern, draws);
        Native(bloom).SetEnabled(false);
        return result;
    };
    int32_t plain = 0, masked = 0;
    const Image none = drawn(0.0f, false, nullptr), flares = drawn(4.0f, false, &plain), hidden = drawn(4.0f, true, &masked);
    EXPECT_GT(gamefx::MaxDifference(flares, none), 10.0f);
    EXPECT_LE(gamefx::MaxDifference(hidden, none), 1.0f);
    // Masking in place is one pass more than leaving the flares unmasked.
    EXPECT_EQ(masked, plain + 1);
    ExpectPoolEmpty();
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BloomToneGLES, TheDynamicRangeIsHighOnlyWhenAskedForAndPossible)
{
    struct Case
    {
        int32_t hdrMode, sourceFormat;
        bool cameraHdr, halfFloat;
        bool hdr;
        int32_t finalPass;
    };
    for (const Case& c : {Case{0, 2, true, true, true, 1}, Case{0, 0, true, true, false, 0}, Case{0, 2, false, true, false, 0},
                          Case{1, 0, false, true, true, 1}, Case{1, 0, false, false, false, 0}, Case{2, 2, true, true, false, 0}})
    {
        const BloomRange range = BloomDecideRange(c.hdrMode, c.sourceFormat, c.cameraHdr, c.halfFloat, 0);
        EXPECT_EQ(range.hdrActive, c.hdr) << c.hdrMode << " " << c.sourceFormat;
        EXPECT_EQ(range.format, c.hdr ? kBloomHdrFormat : kBloomDefaultFormat);
        EXPECT_EQ(range.finalPass, c.finalPass);
    }
    // An 8-bit source on an HDR camera stays low in the automatic mode.
    m_Camera->SetHDR(true);
    const Image pattern = gamefx::Pattern(64, 32);
    auto* automatic = Bloom();
    ASSERT_NE(automatic, nullptr);
    Run(automatic, pattern);
    EXPECT_EQ(automatic->hdrActive, 0);
    Native(automatic).SetEnabled(false);
    // Forced HDR composites with the sum whatever blendPass says: as the low-range sum (within the
    // rounding the 8-bit chain adds at each of its steps), unlike the low-range screen.
    auto drawn = [&](int32_t hdrMode, int32_t blendPass) {
        auto* bloom = Bloom();
        bloom->hdrMode = hdrMode;
        bloom->blendPass = blendPass;
        bloom->bloomIntensity = 1.0f;
        const Image result = Run(bloom, pattern);
        EXPECT_EQ(bloom->hdrActive != 0, hdrMode == 1 && HalfFloatTargets());
        Native(bloom).SetEnabled(false);
        return result;
    };
    const Image forced = drawn(1, 0), sum = drawn(2, 1), screen = drawn(2, 0);
    if (HalfFloatTargets())
    {
        EXPECT_LE(gamefx::MaxDifference(forced, sum), 4.0f);
    }
    EXPECT_GT(gamefx::MaxDifference(sum, screen), 10.0f);
    ExpectPoolEmpty();
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BloomToneGLES, TheOlderBloomClampsItsStepsFromBelowOnlyAndDrawsFlaresOnlyWhenEnabled)
{
    struct Case
    {
        int32_t iterations, stored;
        bool flares;
        int32_t mode;
        int32_t draws;
    };
    // Two downsamples, the bright pass, two blurs a step, the composite; four-colour flares add the
    // bright pass, the vignette and the flares; streaks the pre- and post-pass, three stretches,
    // two blurs per flare step and the addition; both also the vignette and the flares.
    for (const Case& c : {Case{0, 1, false, 1, 6}, Case{-3, 1, false, 1, 6}, Case{40, 40, false, 1, 84}, Case{1, 1, true, 0, 9},
                          Case{1, 1, true, 1, 16}, Case{1, 1, true, 2, 18}})
    {
        auto* flares = Flares();
        ASSERT_NE(flares, nullptr);
        flares->blurIterations = c.iterations;
        flares->flaresEnabled = c.flares ? 1 : 0;
        flares->flareMode = c.mode;
        flares->flareIntensity = 5.0f;
        int32_t draws = 0;
        Run(flares, gamefx::Pattern(64, 32), &draws);
        EXPECT_EQ(flares->blurIterations, c.stored) << c.iterations;
        EXPECT_EQ(draws, c.draws) << c.iterations << " " << c.flares << " " << c.mode;
        // The tints and the vignette are set only where flares are drawn: 0.975 for the
        // four-colour flares, 1 on the combined path.
        const bool lens = c.flares && c.mode != 1;
        EXPECT_EQ(VectorOf(flares->lensFlareMaterial, kBloomFlareColorProperties[0]).r == 0.4f * 5.0f, lens) << c.mode;
        if (lens)
        {
            EXPECT_FLOAT_EQ(FloatOf(flares->vignetteMaterial, kBloomIntensityProperty), c.mode == 0 ? 0.975f : 1.0f);
        }
        ExpectPoolEmpty();
        Native(flares).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BloomToneGLES, TheOlderBloomsThresholdsGrowWithTheThresholdUnlessInHighRange)
{
    EXPECT_FLOAT_EQ(BloomAndFlaresThreshold(0.5f, false).y, 2.0f);
    EXPECT_FLOAT_EQ(BloomAndFlaresThreshold(0.5f, true).y, 1.0f);
    EXPECT_TRUE(std::isinf(BloomAndFlaresThreshold(1.0f, false).y));
    auto* flares = Flares();
    ASSERT_NE(flares, nullptr);
    flares->flaresEnabled = 1;
    flares->flareThreshold = 1.0f;
    flares->bloomThreshold = 1.0f;
    // In half float, where a not-a-number the scale could make would be kept rather than stored as 0.
    flares->hdrMode = 1;
    const Image pattern = gamefx::Pattern(64, 32);
    const Image result = Run(flares, pattern);
    const ColorRGBA threshold = VectorOf(flares->streakMaterial, kBloomThresholdProperty);
    EXPECT_EQ(threshold.r, 1.0f);
    EXPECT_TRUE(std::isinf(threshold.g)) << threshold.g;
    // The bloom's bright pass sends 1 in high range instead.
    const float brightScale = VectorOf(flares->brightPassMaterial, kBloomThresholdProperty).g;
    EXPECT_TRUE(HalfFloatTargets() ? brightScale == 1.0f : std::isinf(brightScale)) << brightScale;
    EXPECT_FLOAT_EQ(FloatOf(flares->brightPassMaterial, kBloomFactorProperty), 0.5f);
    // Nothing of a low-range image exceeds 1: no bloom and no streak, and no pixel spoilt by the
    // infinite scale; the image comes through as it was.
    EXPECT_EQ(flares->hdrActive != 0, HalfFloatTargets());
    EXPECT_LE(gamefx::MaxDifference(result, pattern), 1.0f);
    ExpectPoolEmpty();
}

// A horizontal gradient 0..1 in all three channels with alpha 1.
Image ToneGradient(int32_t width, int32_t height)
{
    Image image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            float* p = image.At(x, y);
            p[0] = float(x) / float(width - 1);
            p[1] = p[0] * 0.5f;
            p[2] = 1.0f - p[0];
            p[3] = 1.0f;
        }
    return image.Stored();
}

TEST_P(BloomToneGLES, TheFixedCurvesMapAGradientAsTheirFormulas)
{
    const Image gradient = ToneGradient(64, 8);
    struct Case
    {
        int32_t mode;
        float (*curve)(float x, float luminance);
    };
    const Case cases[] = {
        {0, [](float x, float) { return x / (1.0f + x); }},
        {2, [](float x, float) { return 1.0f - std::exp2(-x); }},
        {3, [](float x, float) { return x * (1.5f * x + 0.1f) / (x * (1.5f * x + 0.6f) + 0.2f); }},
        {4, [](float x, float l) { return x / (1.0f + l); }},
    };
    for (const Case& c : cases)
    {
        auto* tone = Tone();
        ASSERT_NE(tone, nullptr);
        tone->mode = c.mode;
        const float exposure = c.mode == 4 ? 0.75f : 1.5f;
        const Image result = Run(tone, gradient);
        EXPECT_FLOAT_EQ(FloatOf(tone->toneMaterial, kToneExposureProperty), exposure) << c.mode;
        const Image expected = lookfx::EachPixel(64, 8, [&](float u, float v, float* out) {
            float s[4];
            gradient.Sample(u, v, s);
            const float x[3] = {s[0] * exposure, s[1] * exposure, s[2] * exposure};
            const float l = lookfx::Luminance(x);
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = c.curve(x[ch], l);
            out[3] = s[3];
        });
        EXPECT_LE(gamefx::MaxDifference(result, expected), gamefx::kTolerance) << c.mode;
        EXPECT_EQ(TonemappingFixedPass(c.mode, 1.5f).exposure, exposure);
        Native(tone).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BloomToneGLES, TonemappingRaisesItsValuesToTheMinimumAndKeepsThem)
{
    struct Case
    {
        int32_t mode;
        float value;
    };
    for (const Case& c : {Case{3, 0.0f}, Case{5, -2.0f}, Case{6, 0.0f}})
    {
        auto* tone = Tone();
        ASSERT_NE(tone, nullptr);
        tone->mode = c.mode;
        tone->exposure = c.value;
        tone->keyValue = c.value;
        tone->adaptationSpeed = c.value;
        Run(tone, ToneGradient(32, 32));
        EXPECT_EQ(tone->exposure, kToneMinimum) << c.mode;
        // The adaptive values are kept only on the adaptive path.
        const float adaptive = c.mode >= 5 ? kToneMinimum : c.value;
        EXPECT_EQ(tone->keyValue, adaptive) << c.mode;
        EXPECT_EQ(tone->adaptationSpeed, adaptive) << c.mode;
        ExpectPoolEmpty();
        Native(tone).SetEnabled(false);
    }
}

TEST_P(BloomToneGLES, TheLuminanceReducesToOneTexelInHalvingLevels)
{
    struct Case
    {
        int32_t edge;
        std::vector<int32_t> levels;
    };
    for (const Case& c : {Case{256, {128, 64, 32, 16, 8, 4, 2, 1}}, Case{300, {150, 75, 37, 18, 9, 4, 2, 1}}, Case{2, {1}}})
        EXPECT_EQ(TonemappingLevels(c.edge), c.levels) << c.edge;
    // The adaptive run takes the source copy and its levels, and gives them all back; a size below
    // two measures at two; a mode beyond the adaptive ones logs and passes the image through.
    const Image gradient = ToneGradient(32, 32);
    for (const auto& [mode, size] : {std::pair{6, 256}, std::pair{5, 2}, std::pair{5, 1}, std::pair{9, 16}})
    {
        auto* tone = Tone();
        ASSERT_NE(tone, nullptr);
        tone->mode = mode;
        tone->luminanceTextureSize = size;
        int32_t draws = 0;
        const Image result = Run(tone, gradient, &draws);
        const int32_t levels = int32_t(TonemappingLevels(std::max(size, 2)).size());
        // The copy, the luminance, the reduction (modes 5 and 6 only), the adaptation, the final blit.
        EXPECT_EQ(draws, 1 + 1 + (mode == 9 ? 0 : levels - 1) + 1 + 1) << mode << " " << size;
        if (mode == 9)
        {
            EXPECT_LE(gamefx::MaxDifference(result, gradient), 1.0f);
            EXPECT_EQ(LoggedWith("no mapping for this mode"), 1u);
        }
        ExpectPoolEmpty();
        Native(tone).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BloomToneGLES, ACurveWithoutKeysBecomesTheTwoKeyCurveAtRangeFactorHalf)
{
    auto* tone = Tone();
    ASSERT_NE(tone, nullptr);
    tone->mode = 1;
    const Image gradient = ToneGradient(64, 8);
    const Image result = Run(tone, gradient);
    ASSERT_NE(tone->toneCurve, nullptr);
    ASSERT_EQ(AnimationCurve_get_length(tone->toneCurve, nullptr), 2);
    EXPECT_EQ(AnimationCurve_get_Item(tone->toneCurve, 1, nullptr).m_Time, 2.0f);
    EXPECT_EQ(AnimationCurve_get_Item(tone->toneCurve, 1, nullptr).m_Value, 1.0f);
    EXPECT_FLOAT_EQ(FloatOf(tone->toneMaterial, kToneCurveRangeProperty), 0.5f);
    // Each channel through the baked curve at half its value: texel i holds curve(2 i / 255).
    const Image expected = lookfx::EachPixel(64, 8, [&](float u, float v, float* out) {
        float s[4];
        gradient.Sample(u, v, s);
        for (int ch = 0; ch < 3; ++ch)
            out[ch] = std::clamp(AnimationCurve_Evaluate(tone->toneCurve, s[ch], nullptr), 0.0f, 1.0f);
        out[3] = s[3];
    });
    EXPECT_LE(gamefx::MaxDifference(result, expected), gamefx::kTolerance);
    EXPECT_TRUE(WidgetKit::Alive(tone->curveTexture));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(BloomToneGLES, TheFirstAdaptiveFrameTakesTheMeasureAndLaterFramesMoveTowardsIt)
{
    Image bright(32, 32), dark(32, 32);
    for (size_t i = 0; i < bright.rgba.size(); ++i)
    {
        bright.rgba[i] = i % 4 == 3 ? 1.0f : 0.8f;
        dark.rgba[i] = i % 4 == 3 ? 1.0f : 0.1f;
    }
    // A fresh effect on the dark image maps it to its key; one that has adapted to the bright
    // image first maps the dark frame against the bright measure, so darker still.
    auto* fresh = Tone();
    ASSERT_NE(fresh, nullptr);
    fresh->mode = 5;
    const Image direct = Run(fresh, dark);
    EXPECT_TRUE(WidgetKit::Alive(fresh->adaptationTexture));
    EXPECT_EQ(TonemappingEffect_CreateAdaptationTexture(fresh, nullptr), 0);
    Native(fresh).SetEnabled(false);
    EXPECT_EQ(fresh->adaptationTexture, nullptr);

    auto* adapting = Tone();
    ASSERT_NE(adapting, nullptr);
    adapting->mode = 5;
    Run(adapting, bright);
    const Image later = Run(adapting, dark);
    EXPECT_GT(direct.At(16, 16)[0] - later.At(16, 16)[0], 20.0f / 255.0f) << direct.At(16, 16)[0] << " " << later.At(16, 16)[0];
    // Disabling destroys the adaptation texture: the next frame is a first frame again.
    Native(adapting).SetEnabled(false);
    Native(adapting).SetEnabled(true);
    EXPECT_LE(gamefx::MaxDifference(Run(adapting, dark), direct), gamefx::kTolerance);
    ExpectPoolEmpty();
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}
}

INSTANTIATE_TEST_SUITE_P(API, BloomToneGLES, testing::Values(3, 2));
