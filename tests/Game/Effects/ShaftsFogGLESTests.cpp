// Sun shafts and global fog on Mesa: the shafts' radial steps, rounds limit and colour by the sun's
// side of the camera, their blits and temporaries; the fog's scene and height parameters, its
// pass-through with both kinds off, and its image by depth over a floor and two boxes against the CPU.
#include "Game/Effects/GlobalFogEffect.h"
#include "Game/Effects/SunShaftsEffect.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Game/Effects/LookEffectsGLES.h"

namespace
{
using gamefx::Image;
using namespace VexelEngine;

class ShaftsFogGLES : public lookfx::LookEffectsGLES
{
protected:
    void SetUp() override
    {
        LookEffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        GetGraphicsCaps().supportsRenderTextureFormat[kEffectDepthFormat] = true;
    }
    SunShaftsEffect_Instance* Shafts()
    {
        auto* shafts = AddEffect<SunShaftsEffect_Instance>(SunShaftsEffect_Class);
        if (shafts != nullptr)
        {
            shafts->shaftsShader = ShaderObject("Hidden/Effects/SunShafts");
            shafts->clearShader = ShaderObject("Hidden/Effects/SolidBlack");
        }
        return shafts;
    }
    GlobalFogEffect_Instance* Fog()
    {
        auto* fog = AddEffect<GlobalFogEffect_Instance>(GlobalFogEffect_Class);
        if (fog != nullptr)
            fog->fogShader = ShaderObject("Hidden/Effects/GlobalFog");
        return fog;
    }
    Transform& CameraTransform() { return *static_cast<Transform*>(m_CameraObject->FindComponentByClassID(Transform::kClassID)); }
};

TEST_P(ShaftsFogGLES, TheShaftsBlurInGrowingStepsAndKeepTheirRoundsWithinOneToFour)
{
    for (int32_t index = 0; index < 5; ++index)
        EXPECT_FLOAT_EQ(SunShaftsBlurRadius(2.5f, index) * 768.0f, (index == 0 ? 2.5f : 2.5f * 6.0f * float(index))) << index;
    EXPECT_EQ(SunShaftsDivider(0), 4);
    EXPECT_EQ(SunShaftsDivider(1), 2);
    EXPECT_EQ(SunShaftsDivider(2), 1);
    EXPECT_EQ(SunShaftsDivider(7), 4);
    struct Case
    {
        int32_t rounds, stored;
    };
    const Image pattern = gamefx::Pattern(32, 16);
    for (const Case& c : {Case{2, 2}, Case{0, 1}, Case{9, 4}})
    {
        auto* shafts = Shafts();
        ASSERT_NE(shafts, nullptr);
        shafts->blurRounds = c.rounds;
        int32_t draws = 0;
        Run(shafts, pattern, &draws);
        EXPECT_EQ(shafts->blurRounds, c.stored) << c.rounds;
        // The mask, its border, two blurs a round, the composite.
        EXPECT_EQ(draws, 3 + 2 * c.stored) << c.rounds;
        // The radius is left one step past the last blur; the sun without an anchor is the centre.
        EXPECT_NEAR(VectorOf(shafts->shaftsMaterial, kShaftsBlurRadiusProperty).r, 2.5f * 12.0f * float(c.stored) / 768.0f, 1e-6f) << c.rounds;
        EXPECT_EQ(VectorOf(shafts->shaftsMaterial, kShaftsSunPositionProperty), ColorRGBA(0.5f, 0.5f, 0.0f, 0.75f));
        EXPECT_EQ(VectorOf(shafts->shaftsMaterial, kShaftsColorProperty), ColorRGBA(1.15f, 1.15f, 1.15f, 1.15f));
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
        EXPECT_NE(m_Camera->GetDepthTextureMode() & kDepthTextureModeDepth, 0);
        Native(shafts).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ShaftsFogGLES, ASunBehindTheCameraSendsNoShaftColour)
{
    EXPECT_EQ(SunShaftsColor(Color{1.0f, 0.5f, 0.25f, 1.0f}, 2.0f, 0.0f).y, 1.0f);
    EXPECT_EQ(SunShaftsColor(Color{1.0f, 0.5f, 0.25f, 1.0f}, 2.0f, -0.001f).x, 0.0f);
    GameObject& sun = NewGameObject("Sun");
    auto& sunTransform = *static_cast<Transform*>(sun.FindComponentByClassID(Transform::kClassID));
    struct Case
    {
        float z;
        float colour;
    };
    for (const Case& c : {Case{20.0f, 1.15f}, Case{-20.0f, 0.0f}})
    {
        auto* shafts = Shafts();
        ASSERT_NE(shafts, nullptr);
        sunTransform.SetPosition(Vector3f(0.0f, 0.0f, c.z));
        shafts->sunAnchor = ScriptObject(&sunTransform);
        Run(shafts, gamefx::Pattern(32, 16));
        const ColorRGBA colour = VectorOf(shafts->shaftsMaterial, kShaftsColorProperty);
        EXPECT_FLOAT_EQ(colour.r, c.colour) << c.z;
        EXPECT_FLOAT_EQ(colour.a, c.colour) << c.z;
        Native(shafts).SetEnabled(false);
    }
}

TEST_P(ShaftsFogGLES, TheFogParametersFollowTheSceneAndTheCameraHeight)
{
    struct Scene
    {
        int32_t mode;
        float start, end;
        float z, w;
    };
    for (const Scene& s : {Scene{1, 10.0f, 30.0f, -0.05f, 1.5f}, Scene{1, 20.0f, 20.0f, 0.0f, 0.0f}, Scene{1, 20.0f, 20.00005f, 0.0f, 0.0f},
                           Scene{2, 10.0f, 30.0f, 0.0f, 0.0f}, Scene{3, 10.0f, 30.0f, 0.0f, 0.0f}})
    {
        const Vector4 p = GlobalFogSceneParams(s.mode, 0.5f, s.start, s.end);
        EXPECT_FLOAT_EQ(p.x, 0.5f * 1.2011224f) << s.mode;
        EXPECT_FLOAT_EQ(p.y, 0.5f * 1.442695f) << s.mode;
        EXPECT_NEAR(p.z, s.z, 1e-6f) << s.mode << " " << s.end;
        EXPECT_NEAR(p.w, s.w, 1e-6f) << s.mode << " " << s.end;
    }
    struct Height
    {
        float cameraY;
        float inside;
    };
    for (const Height& h : {Height{1.0f, 1.0f}, Height{0.5f, 1.0f}, Height{1.01f, 0.0f}})
    {
        const Vector4 p = GlobalFogHeightParams(h.cameraY, 1.0f, 2.0f);
        EXPECT_FLOAT_EQ(p.y, h.cameraY - 1.0f);
        EXPECT_EQ(p.z, h.inside) << h.cameraY;
        EXPECT_FLOAT_EQ(p.w, 1.0f);
    }
    EXPECT_EQ(GlobalFogPass(true, true), 0);
    EXPECT_EQ(GlobalFogPass(true, false), 1);
    EXPECT_EQ(GlobalFogPass(false, true), 2);
    // On the material: a negative start offset sends 0, the camera exactly at the top is inside.
    auto* fog = Fog();
    ASSERT_NE(fog, nullptr);
    fog->fogStartOffset = -3.0f;
    CameraTransform().SetPosition(Vector3f(0.0f, 1.0f, 0.0f));
    SetDepthTexture(Image(4, 4));
    Run(fog, gamefx::Pattern(32, 16));
    EXPECT_EQ(VectorOf(fog->fogMaterial, kFogDistanceProperty).r, 0.0f);
    EXPECT_EQ(VectorOf(fog->fogMaterial, kFogHeightProperty), ColorRGBA(1.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(VectorOf(fog->fogMaterial, kFogCameraProperty), ColorRGBA(0.0f, 1.0f, 0.0f, 0.0f));
    // Both kinds off: one plain copy, nothing sent.
    fog->applyDistanceFog = fog->applyHeightFog = 0;
    CameraTransform().SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    const Image pattern = gamefx::Pattern(32, 16);
    int32_t draws = 0;
    EXPECT_LE(gamefx::MaxDifference(Run(fog, pattern, &draws), pattern), 0.0f);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(VectorOf(fog->fogMaterial, kFogCameraProperty), ColorRGBA(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// The fog of every pixel from the raw depth, the camera and the scene's linear fog (the shader's
// formulas on the CPU).
struct FogScene
{
    Vector3f position;
    float nearPlane, farPlane, fov, aspect;
    float start, end;
    float top, density;
    ColorRGBA colour;
};

Image FogReference(const Image& image, const Image& depth, const FogScene& s, int32_t pass)
{
    const float t = std::tan(s.fov * 0.5f * 0.017453292f);
    const Vector3f toRight(s.nearPlane * t * s.aspect, 0.0f, 0.0f), toTop(0.0f, s.nearPlane * t, 0.0f), ahead(0.0f, 0.0f, s.nearPlane);
    const float scale = Magnitude(ahead - toRight + toTop) * s.farPlane / s.nearPlane;
    auto corner = [&](const Vector3f& v) { return Normalize(v) * scale; };
    const Vector3f topLeft = corner(ahead - toRight + toTop), topRight = corner(ahead + toRight + toTop);
    const Vector3f bottomRight = corner(ahead + toRight - toTop), bottomLeft = corner(ahead - toRight - toTop);
    const float r = s.farPlane / s.nearPlane;
    const float zx = 1.0f - r, zy = r, zz = (1.0f - r) / s.farPlane, zw = r / s.farPlane;
    const float fdotc = s.position.y - s.top, inside = fdotc <= 0.0f ? 1.0f : 0.0f;
    Image out(image.width, image.height);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
        {
            const float u = (float(x) + 0.5f) / float(image.width), v = (float(y) + 0.5f) / float(image.height);
            const Vector3f ray = Lerp(Lerp(bottomLeft, bottomRight, u), Lerp(topLeft, topRight, u), v);
            const float raw = depth.At(x, y)[0];
            const Vector3f toPoint = ray * (1.0f / (zx * raw + zy));
            const float dist = std::max(1.0f / (zz * raw + zw), 0.0f);
            const float distanceFog = std::clamp(dist * (-1.0f / (s.end - s.start)) + s.end / (s.end - s.start), 0.0f, 1.0f);
            const float pointAbove = s.position.y + toPoint.y - s.top;
            const float rise = pointAbove - fdotc;
            const float cross = std::fabs(rise) > 0.00001f ? std::clamp(-fdotc / rise, 0.0f, 1.0f) : inside;
            const float under = inside > 0.5f ? (pointAbove <= 0.0f ? 1.0f : cross) : (pointAbove >= 0.0f ? 0.0f : 1.0f - cross);
            const float heightFog = std::exp(-under * Magnitude(toPoint) * s.density * 0.5f);
            const float visibility = pass == 0 ? distanceFog * heightFog : (pass == 1 ? distanceFog : heightFog);
            const float* c = image.At(x, y);
            float* o = out.At(x, y);
            o[0] = s.colour.r + (c[0] - s.colour.r) * visibility;
            o[1] = s.colour.g + (c[1] - s.colour.g) * visibility;
            o[2] = s.colour.b + (c[2] - s.colour.b) * visibility;
            o[3] = c[3];
        }
    return out.Stored();
}

TEST_P(ShaftsFogGLES, FogByDepthOverAFloorAndTwoBoxesMatchesTheCpu)
{
    // The floor rises from near to far up to the middle; two boxes stand on it; the sky is at the far plane.
    Image depth(32, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x)
        {
            float raw = y < 8 ? 0.80f + 0.025f * float(y) : 1.0f;
            if (x >= 4 && x < 12 && y >= 2 && y < 11)
                raw = 0.90f;  // the near box
            if (x >= 20 && x < 28 && y >= 4 && y < 10)
                raw = 0.97f;  // the far box
            depth.At(x, y)[0] = raw;
            depth.At(x, y)[3] = 1.0f;
        }
    depth = depth.Stored();
    FogScene scene{Vector3f(0.0f, 2.0f, 0.0f), 1.0f, 50.0f, 60.0f, m_Camera->GetAspect(), 2.0f, 40.0f, 1.0f, 2.0f, ColorRGBA(0.5f, 0.6f, 0.7f, 1.0f)};
    m_Camera->SetNear(scene.nearPlane);
    m_Camera->SetFar(scene.farPlane);
    m_Camera->SetFieldOfView(scene.fov);
    scene.aspect = m_Camera->GetAspect();
    CameraTransform().SetPosition(scene.position);
    const float r = scene.farPlane / scene.nearPlane;
    SetBuiltin("_ZBufferParams", 1.0f - r, r, (1.0f - r) / scene.farPlane, r / scene.farPlane);
    SetBuiltin("vexel_FogColor", scene.colour.r, scene.colour.g, scene.colour.b, 1.0f);
    SetDepthTexture(depth);
    RenderSettings& settings = Settings();
    settings.m_FogMode = 1;
    settings.m_LinearFogStart = scene.start;
    settings.m_LinearFogEnd = scene.end;
    const Image pattern = gamefx::Pattern(32, 16);
    for (const auto& [distance, height, pass] : {std::tuple{true, true, 0}, std::tuple{true, false, 1}, std::tuple{false, true, 2}})
    {
        auto* fog = Fog();
        ASSERT_NE(fog, nullptr);
        fog->applyDistanceFog = distance ? 1 : 0;
        fog->applyHeightFog = height ? 1 : 0;
        const Image result = Run(fog, pattern);
        EXPECT_LE(gamefx::MaxDifference(result, FogReference(pattern, depth, scene, pass)), gamefx::kTolerance) << pass;
        // The far box is foggier than the near one.
        EXPECT_GT(std::fabs(result.At(24, 6)[0] - pattern.At(24, 6)[0]), std::fabs(result.At(6, 6)[0] - pattern.At(6, 6)[0]) * 0.5f) << pass;
        Native(fog).SetEnabled(false);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, ShaftsFogGLES, testing::Values(3, 2));
}
