// The one-blit effects and the optimized bloom on Mesa, each against a CPU reference of its shader's
// formula within 2/255: grayscale through a ramp, sepia tone, twirl and vortex (unchanged outside
// their radius; a flipped source turns the angle round and mirrors the centre), the overlay's
// default pass with its transform, and the bloom (only what exceeds the threshold spreads).
#include <cmath>
#include "Game/Effects/BloomOptimizedEffect.h"
#include "Game/Effects/ImageEffectHelpers.h"
#include "Game/Effects/OneBlitEffects.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "tests/Game/Effects/GameEffectsGLES.h"

namespace
{
using gamefx::Image;

float Luminance(const float* c) { return c[0] * 0.299f + c[1] * 0.587f + c[2] * 0.114f; }

// Every pixel of the reference through the function of its texture coordinate.
template<class F>
Image ByPixel(int32_t width, int32_t height, F f)
{
    Image out(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            f((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height), out.At(x, y));
    return out.Stored();
}

class OneBlitEffectsGLES : public gamefx::GameEffectsGLES
{
protected:
    // The effect drawn from the pattern into a target of its size.
    Image Run(ManagedObjectHeader* effect, const Image& pattern, RenderTexture** source = nullptr)
    {
        RenderTexture* from = SourceTexture(pattern);
        if (source != nullptr)
            *source = from;
        RenderTexture* to = Target(pattern.width, pattern.height);
        RenderImage(effect, from, to);
        Image result = ReadImage(to);
        Release(to);
        if (source == nullptr)
            Release(from);
        return result;
    }
    static Vexel::Material* NativeMaterial(VexelEngine::Object_Instance* material)
    {
        return static_cast<Vexel::Material*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(material)));
    }
};

TEST_P(OneBlitEffectsGLES, GrayscaleMapsTheLuminanceThroughTheRampAndSepiaTintsIt)
{
    Image ramp(256, 1);
    for (int32_t i = 0; i < 256; ++i)
    {
        float* p = ramp.At(i, 0);
        p[0] = float(i) / 255.0f;
        p[1] = float(255 - i) / 255.0f;
        p[2] = 0.5f;
        p[3] = 1.0f;
    }
    ramp = ramp.Stored();
    auto* grayscale = AddEffect<GrayscaleEffect_Instance>(GrayscaleEffect_Class);
    ASSERT_NE(grayscale, nullptr);
    grayscale->shader = ShaderObject("Hidden/Effects/Grayscale");
    grayscale->rampTexture = ScriptObject(UploadImage(ramp));
    grayscale->rampShift = 0.1f;
    const Image pattern = gamefx::Pattern(32, 16);
    const Image expected = ByPixel(32, 16, [&](float u, float v, float* out) {
        float c[4];
        pattern.Sample(u, v, c);
        ramp.Sample(Luminance(c) + 0.1f, 0.5f, out);
        out[3] = c[3];
    });
    EXPECT_LE(gamefx::MaxDifference(Run(grayscale, pattern), expected), gamefx::kTolerance);

    auto* sepia = AddEffect<SingleShaderEffectBase_Instance>(SepiaToneEffect_Class);
    ASSERT_NE(sepia, nullptr);
    sepia->shader = ShaderObject("Hidden/Effects/SepiaTone");
    const Image toned = ByPixel(32, 16, [&](float u, float v, float* out) {
        float c[4];
        pattern.Sample(u, v, c);
        const float tint[3] = {1.07f, 0.74f, 0.43f};
        for (int i = 0; i < 3; ++i)
            out[i] = std::min(Luminance(c) * tint[i], 1.0f);
        out[3] = c[3];
    });
    EXPECT_LE(gamefx::MaxDifference(Run(sepia, pattern), toned), gamefx::kTolerance);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// The twirl's and the vortex's turn of a texture coordinate about the centre, as their shaders do.
void Twirled(float u, float v, float angle, const VexelEngine::Vector2& center, const VexelEngine::Vector2& radius, float out[2])
{
    const float ox = u - center.x, oy = v - center.y;
    const float a = angle * 0.017453292f, s = std::sin(a), k = std::cos(a);
    const float tx = k * ox - s * oy, ty = s * ox + k * oy;
    const float t = std::clamp(1.0f - std::hypot(ox / radius.x, oy / radius.y), 0.0f, 1.0f);
    out[0] = center.x + ox + (tx - ox) * t;
    out[1] = center.y + oy + (ty - oy) * t;
}

void Vortexed(float u, float v, float angle, const VexelEngine::Vector2& center, const VexelEngine::Vector2& radius, float out[2])
{
    const float ox = u - center.x, oy = v - center.y;
    const float fall = std::clamp(1.0f - std::hypot(ox / radius.x, oy / radius.y), 0.0f, 1.0f);
    const float a = angle * 0.017453292f * fall * fall, s = std::sin(a), k = std::cos(a);
    out[0] = center.x + k * ox - s * oy;
    out[1] = center.y + s * ox + k * oy;
}

TEST_P(OneBlitEffectsGLES, TwirlAndVortexTurnTheImageInsideTheirRadiusOnly)
{
    const Image pattern = gamefx::Pattern(48, 32);
    struct Case
    {
        ManagedClassRecord* klass;
        const char* shader;
        void (*turn)(float, float, float, const VexelEngine::Vector2&, const VexelEngine::Vector2&, float*);
        VexelEngine::Vector2 radius;
    };
    const Case cases[] = {{&TwirlEffect_Class, "Hidden/Effects/Twirl", &Twirled, {0.3f, 0.3f}},
                          {&VortexEffect_Class, "Hidden/Effects/Vortex", &Vortexed, {0.4f, 0.4f}}};
    for (const Case& c : cases)
    {
        auto* effect = AddEffect<RotationEffect_Instance>(*c.klass);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->angle, 50.0f);
        EXPECT_EQ(effect->radius.x, c.radius.x);
        effect->shader = ShaderObject(c.shader);
        effect->center = VexelEngine::Vector2{0.5f, 0.3f};
        const Image expected = ByPixel(48, 32, [&](float u, float v, float* out) {
            float turned[2];
            c.turn(u, v, 50.0f, effect->center, effect->radius, turned);
            pattern.Sample(turned[0], turned[1], out);
        });
        const Image result = Run(effect, pattern);
        EXPECT_LE(gamefx::MaxDifference(result, expected), gamefx::kTolerance) << c.shader;
        // Outside the radius the image is the source's.
        for (const auto& [x, y] : {std::pair{0, 31}, std::pair{47, 31}, std::pair{47, 0}})
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_NEAR(result.At(x, y)[ch], pattern.At(x, y)[ch], 1.0f / 255.0f) << c.shader << " at " << x << ", " << y;
        Native(effect).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(OneBlitEffectsGLES, AFlippedSourceTurnsTheAngleRoundAndMirrorsTheCentre)
{
    GetGraphicsCaps().noRenderTextureFlipY = false;
    auto* twirl = AddEffect<RotationEffect_Instance>(TwirlEffect_Class);
    ASSERT_NE(twirl, nullptr);
    twirl->shader = ShaderObject("Hidden/Effects/Twirl");
    twirl->center = VexelEngine::Vector2{0.5f, 0.3f};
    RenderTexture* source = SourceTexture(gamefx::Pattern(32, 16));
    RenderTexture* destination = Target(32, 16);
    for (const bool flipped : {false, true})
    {
        source->CorrectTexelSizeSign(flipped);
        RenderImage(twirl, source, destination);
        Vexel::Material* material = NativeMaterial(twirl->effectMaterial);
        ASSERT_NE(material, nullptr);
        EXPECT_NEAR(material->GetFloat(PropertyNameToID(kAngleProperty)), flipped ? -0.87266f : 0.87266f, 1e-5f);
        const ColorRGBA centre = material->GetColor(PropertyNameToID(kCenterRadiusProperty));
        EXPECT_FLOAT_EQ(centre.r, 0.5f);
        EXPECT_FLOAT_EQ(centre.g, flipped ? 0.7f : 0.3f);
        EXPECT_FLOAT_EQ(centre.b, 0.3f);
        // The scene's values stay as they were.
        EXPECT_EQ(twirl->angle, 50.0f);
        EXPECT_EQ(twirl->center.y, 0.3f);
    }
    source->CorrectTexelSizeSign(false);
    Release(source);
    Release(destination);
}

TEST_P(OneBlitEffectsGLES, TheOverlayBlendsWithPassThreeAndTheIdentityTransformByDefault)
{
    auto* overlay = AddEffect<ScreenOverlayEffect_Instance>(ScreenOverlayEffect_Class);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->mixMode, kOverlayOverlay);
    overlay->overlayBlendShader = ShaderObject("Hidden/Effects/ScreenOverlay");
    Image picture(8, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            float* p = picture.At(x, y);
            p[0] = float(x) / 7.0f, p[1] = 1.0f - float(y) / 7.0f, p[2] = 0.5f, p[3] = 1.0f;
        }
    picture = picture.Stored();
    overlay->overlayImage = ScriptObject(UploadImage(picture));
    overlay->intensity = 0.75f;
    const Image pattern = gamefx::Pattern(32, 16);
    const Image expected = ByPixel(32, 16, [&](float u, float v, float* out) {
        float c[4], o[4];
        pattern.Sample(u, v, c);
        picture.Sample(u, v, o);
        for (int i = 0; i < 3; ++i)
        {
            const float blended = c[i] < 0.5f ? 2.0f * c[i] * o[i] : 1.0f - 2.0f * (1.0f - c[i]) * (1.0f - o[i]);
            out[i] = c[i] + (blended - c[i]) * 0.75f;
        }
        out[3] = c[3];
    });
    EXPECT_LE(gamefx::MaxDifference(Run(overlay, pattern), expected), gamefx::kTolerance);
    Vexel::Material* material = NativeMaterial(overlay->overlayBlendMaterial);
    ASSERT_NE(material, nullptr);
    const ColorRGBA transform = material->GetColor(PropertyNameToID(kOverlayTransformProperty));
    EXPECT_EQ(transform, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// The bloom's passes on the CPU: the thresholded downsample, the blur iterations (seven binomial
// taps, vertical then horizontal), then the source plus the bloom times the intensity.
Image BloomReference(const Image& source, float threshold, float intensity, float blurSize, int32_t iterations)
{
    const int32_t w = source.width / 4, h = source.height / 4;
    Image r = ByPixel(w, h, [&](float u, float v, float* out) {
        float c[4];
        source.Sample(u, v, c);
        for (int i = 0; i < 4; ++i)
            out[i] = std::max(c[i] - threshold, 0.0f);
    });
    const float weights[7] = {1 / 64.0f, 6 / 64.0f, 15 / 64.0f, 20 / 64.0f, 15 / 64.0f, 6 / 64.0f, 1 / 64.0f};
    for (int32_t i = 0; i < iterations; ++i)
    {
        const float spread = blurSize * 0.5f + float(i);
        for (const bool vertical : {true, false})
        {
            const Image from = r;
            r = ByPixel(w, h, [&](float u, float v, float* out) {
                out[0] = out[1] = out[2] = out[3] = 0.0f;
                for (int k = -3; k <= 3; ++k)
                {
                    float c[4];
                    from.Sample(u + (vertical ? 0.0f : float(k) * spread / float(w)), v + (vertical ? float(k) * spread / float(h) : 0.0f), c);
                    for (int ch = 0; ch < 4; ++ch)
                        out[ch] += c[ch] * weights[k + 3];
                }
            });
        }
    }
    return ByPixel(source.width, source.height, [&](float u, float v, float* out) {
        float c[4], b[4];
        source.Sample(u, v, c);
        r.Sample(u, v, b);
        for (int ch = 0; ch < 4; ++ch)
            out[ch] = c[ch] + b[ch] * intensity;
    });
}

TEST_P(OneBlitEffectsGLES, OptimizedBloomSpreadsOnlyWhatExceedsTheThreshold)
{
    // Dark ramps with bright blocks.
    Image pattern = gamefx::Pattern(64, 32);
    for (float& value : pattern.rgba)
        if (value < 1.0f)
            value *= 0.4f;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x)
            pattern.At(x, y)[3] = 1.0f;
    pattern = pattern.Stored();
    for (const int32_t iterations : {0, 1, 2})
    {
        auto* bloom = AddEffect<BloomOptimizedEffect_Instance>(BloomOptimizedEffect_Class);
        ASSERT_NE(bloom, nullptr);
        bloom->fastBloomShader = ShaderObject("Hidden/Effects/FastBloom");
        bloom->bloomThreshold = 0.5f;
        bloom->blurIterations = iterations;
        const Image result = Run(bloom, pattern);
        EXPECT_LE(gamefx::MaxDifference(result, BloomReference(pattern, 0.5f, 0.75f, 1.0f, iterations)), gamefx::kTolerance) << iterations;
        // Without the bright blocks the image stays the source's: nothing below the threshold spreads.
        Image dark = pattern;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 64; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    dark.At(x, y)[ch] = std::min(dark.At(x, y)[ch], 0.4f);
        dark = dark.Stored();
        EXPECT_LE(gamefx::MaxDifference(Run(bloom, dark), dark), 1.0f) << iterations;
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u) << iterations;
        Native(bloom).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, OneBlitEffectsGLES, testing::Values(3, 2));
}
