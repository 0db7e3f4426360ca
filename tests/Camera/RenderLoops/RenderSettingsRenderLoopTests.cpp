// The render loops over the lights and the active scene's render settings: the forward loop starts
// pixel-lit objects from the settings' ambient probe and writes their ambient vectors, the deferred
// ambient is their scaled sky colour, a spot light without a cookie falls off through their spot
// cookie, the deferred shading loop draws its forward fallback objects with the fog switched off,
// and the default reflection reaches the reflection probes once the render loops are installed.
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardLightPasses.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"
#include "tests/Lighting/LightingTestSupport.h"

namespace
{
class RenderSettingsRenderLoopTest : public RenderLoopTest, public LightingScene
{
protected:
    void TearDown() override
    {
        DestroyLightingObjects();
        RenderLoopTest::TearDown();
    }
    Vector4f Builtin(const char* name) { return BuiltinVector(m_Device, name); }
};
}

TEST_F(RenderSettingsRenderLoopTest, TheForwardLoopStartsLitObjectsFromTheAmbientProbe)
{
    // In the transparent queue: the last forward pass of the run leaves its harmonics behind.
    Material* material = MakeMaterial(MakeShader(ShaderText("Test/Lit", "\"Queue\" = \"Transparent\"", {"ForwardBase"})));
    AddVisible("lit", {material}, Vector3f(0, 0, 5));
    // Without settings the harmonics stay zero.
    Run();
    ASSERT_EQ(DrawnNames(), std::vector<std::string>{"lit"});
    ExpectVector(Builtin("vexel_SHAr"), Vector4f(0, 0, 0, 0), "no settings");

    RenderSettings& settings = NewRenderSettings();
    settings.m_AmbientMode = RenderSettings::kAmbientFlat;
    settings.m_AmbientIntensity = 1.0f;
    settings.SetAmbientSkyColor(ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    Run();
    // A flat probe: the constant term of each channel, linear.
    ExpectVector(Builtin("vexel_SHAr"), Vector4f(0, 0, 0, 1.0f), "red");
    ExpectVector(Builtin("vexel_SHAg"), Vector4f(0, 0, 0, GammaToLinearSpace(0.5f)), "green");
    ExpectVector(Builtin("vexel_SHAb"), Vector4f(0, 0, 0, GammaToLinearSpace(0.25f)), "blue");
    ExpectVector(Builtin("vexel_AmbientSky"), Vector4f(1.0f, 0.5f, 0.25f, 1.0f), "sky vector");
    ExpectVector(Builtin("glstate_lightmodel_ambient"), Vector4f(0.5f, 0.25f, 0.125f, 0.5f), "light-model ambient");
}

TEST_F(RenderSettingsRenderLoopTest, TheDeferredAmbientAndTheSpotCookieComeFromTheSettings)
{
    Texture2D& cookie = NewTexture(32, 32);
    ASSERT_NE(int32_t(cookie.GetTextureHandle()), 0);
    Light& spot = NewLight("Spot", kLightSpot);
    GlobalShaderState state;
    const int32_t lightTexture = PropertyNameToID("_LightTexture0");
    auto boundTexture = [&]() {
        const int32_t offset = state.properties.FindTextureProperty(lightTexture);
        return offset < 0 ? 0 : state.properties.GetTextureAtOffset(offset).textureId;
    };

    // Without settings: black ambient and no spot cookie.
    SetDeferredAmbient(m_Device.GetBuiltinParamValues());
    ExpectVector(Builtin("vexel_Ambient"), Vector4f(0, 0, 0, 0), "no settings");
    SetupForwardAddLight(spot.GetLightData(), 1.0f, m_Device, state);
    EXPECT_EQ(boundTexture(), 0);

    RenderSettings& settings = NewRenderSettings();
    settings.m_SpotCookie = cookie.GetInstanceID();
    settings.m_AmbientSkyColor = ColorRGBA(0.5f, 0.25f, 0.0f, 1.0f);
    settings.m_AmbientIntensity = 2.0f;
    SetDeferredAmbient(m_Device.GetBuiltinParamValues());
    ExpectVector(Builtin("vexel_Ambient"), Vector4f(1.0f, 0.5f, 0.0f, 2.0f), "gamma");
    SetupForwardAddLight(spot.GetLightData(), 1.0f, m_Device, state);
    EXPECT_EQ(boundTexture(), int32_t(cookie.GetTextureHandle()));
    {
        LinearColorSpaceScope linear;
        SetDeferredAmbient(m_Device.GetBuiltinParamValues());
        ExpectVector(Builtin("vexel_Ambient"), Vector4f(1.0f, GammaToLinearSpace(0.5f), 0.0f, 2.0f), "linear");
    }

    // A spot light's own cookie wins; a point light never takes the spot cookie.
    Texture2D& own = NewTexture(16, 16);
    ASSERT_NE(own.GetTextureHandle(), cookie.GetTextureHandle());
    spot.GetWritableLightData().m_Cookie = own.GetInstanceID();
    spot.OnParametersChanged();
    SetupForwardAddLight(spot.GetLightData(), 1.0f, m_Device, state);
    EXPECT_EQ(boundTexture(), int32_t(own.GetTextureHandle()));
    SetupForwardAddLight(NewLight("Point", kLightPoint).GetLightData(), 1.0f, m_Device, state);
    EXPECT_NE(boundTexture(), int32_t(cookie.GetTextureHandle()));
}

namespace
{
// What a draw saw of the fog: the settings' switch, the density the shaders read and the keyword.
struct SeenFog
{
    bool on;
    float density;
    bool keyword;
    bool operator==(const SeenFog& o) const { return on == o.on && density == o.density && keyword == o.keyword; }
};
std::ostream& operator<<(std::ostream& out, const SeenFog& f) { return out << "{" << f.on << ", " << f.density << ", " << f.keyword << "}"; }
}

// Deferred shading (path 3) leaves an object without a deferred pass to the forward loop, which
// draws it with the scene's fog off; the transparent objects after it, and every object of the
// other paths, are fogged, and the fog is on again once the run is over. Fog that was off stays off.
TEST_F(RenderSettingsRenderLoopTest, DeferredShadingDrawsItsForwardFallbackWithoutFog)
{
    constexpr float kDensity = 0.05f;
    const int32_t fogExp = ShaderKeywordMap::Create("FOG_EXP");
    RenderSettings& settings = NewRenderSettings();
    settings.m_FogMode = RenderSettings::kFogExponential;
    settings.SetFogDensity(kDensity);
    std::vector<std::pair<std::string, SeenFog>> seen;
    auto record = [&](const char* name) {
        return [&, name]() {
            seen.push_back({name, SeenFog{settings.GetUseFog(), Builtin("vexel_FogDensity").x, GetGlobalShaderState()->keywords.IsEnabled(fogExp)}});
        };
    };
    AddVisible("opaque", {MakeMaterial(MakeShader(ShaderText("Test/ForwardOnly", "", {"ForwardBase"})))}, Vector3f(0, 0, 5)).onRender =
        record("opaque");
    AddVisible("glass", {MakeMaterial(MakeShader(ShaderText("Test/Glass", "\"Queue\" = \"Transparent\"", {"ForwardBase"})))},
               Vector3f(0, 0, 6))
        .onRender = record("glass");

    const SeenFog fogged{true, kDensity, true}, unfogged{false, 0.0f, false};
    struct Case
    {
        int32_t path;
        bool fog;
        SeenFog opaque, glass;
    };
    const Case cases[] = {
        {kRenderLoopDeferred, true, unfogged, fogged},
        {kRenderLoopLegacyDeferred, true, fogged, fogged},
        {kRenderLoopForward, true, fogged, fogged},
        {kRenderLoopDeferred, false, unfogged, unfogged},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "path " << c.path << ", fog " << c.fog);
        settings.SetUseFog(c.fog);
        seen.clear();
        m_Results->renderPath = c.path;
        Run(c.path);
        using Seen = std::vector<std::pair<std::string, SeenFog>>;
        EXPECT_EQ(seen, (Seen{{"opaque", c.opaque}, {"glass", c.glass}}));
        // The run leaves the fog as it found it.
        EXPECT_EQ(settings.GetUseFog(), c.fog);
        EXPECT_EQ(Builtin("vexel_FogDensity").x, c.fog ? kDensity : 0.0f);
        EXPECT_EQ(GetGlobalShaderState()->keywords.IsEnabled(fogExp), c.fog);
    }
}

TEST_F(RenderSettingsRenderLoopTest, TheInstalledLoopsTakeTheDefaultReflection)
{
    InstallCameraRenderLoop();
    CreateReflectionProbes();
    // The settings' custom reflection becomes the probes' default sample.
    Cubemap& cube = NewTexture<Cubemap>(8, 8);
    RenderSettings& settings = NewRenderSettings();
    settings.m_DefaultReflectionMode = 1;
    settings.m_CustomReflection = cube.GetInstanceID();
    settings.ApplySettings();
    ReflectionProbeBlendInfo info;
    GetReflectionProbesPtr()->GetDefaultBlendInfo(info);
    EXPECT_EQ(info.samples[0].textureID, int32_t(cube.GetTextureHandle()));
    DestroyReflectionProbes();
    UninstallCameraRenderLoop();
}
