// The scene's render settings: the fog vectors and keywords of each fog mode, the ambient probe and
// vectors of each ambient mode in gamma and linear space, the repairs of stored values (a reload
// clamps what the setters stored unclamped), older stored versions, the default reflection handed
// on, when the settings apply, and the sun. The render loops' use of them is tested with the render loops
// (tests/Camera/RenderLoops).
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Lighting/RenderSettingsTransfer.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Lighting/LightingTestSupport.h"

namespace
{
    // Render settings as version 1 stored them: one ambient colour.
    struct VersionOneSettings
    {
        ColorRGBA ambient = ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f);
        static const char* GetTypeString() { return "RenderSettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(ambient, "m_AmbientLight");
        }
    };

    // Version 5: the intensities in linear space.
    struct VersionFiveSettings
    {
        int32_t ambientMode = 3;
        float ambientIntensity = 0.5f;
        float reflectionIntensity = 0.25f;
        static const char* GetTypeString() { return "RenderSettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(5);
            transfer.Transfer(ambientIntensity, "m_AmbientIntensity");
            transfer.Transfer(ambientMode, "m_AmbientMode");
            transfer.Transfer(reflectionIntensity, "m_ReflectionIntensity");
        }
    };

    struct ReceivedReflection
    {
        int calls = 0;
        InstanceID cubemap = -1;
        float intensity = 0.0f;
    };
    ReceivedReflection s_Received;
    void ReceiveReflection(InstanceID cubemap, float intensity)
    {
        ++s_Received.calls;
        s_Received.cubemap = cubemap;
        s_Received.intensity = intensity;
    }

    class RenderSettingsTest : public LightingTest
    {
    protected:
        void SetUp() override
        {
            LightingTest::SetUp();
            s_Received = ReceivedReflection();
            SetDefaultReflectionReceiver(&ReceiveReflection);
        }
        void TearDown() override
        {
            SetDefaultReflectionReceiver(nullptr);
            LightingTest::TearDown();
        }
    };
}

TEST_F(RenderSettingsTest, EachFogModeWritesItsVectorsAndSwitchesOnlyItsKeyword)
{
    struct Case
    {
        const char* what;
        bool fog;
        int32_t mode;
        float start, end, density;
        Vector4f start4, end4, density4, params;
        const char* keyword;  // null: none
    };
    const float d = 0.1f;
    const Case cases[] = {
        {"fog off", false, 2, 5.0f, 25.0f, d, Vector4f(10000, 10000, 10000, 10000), Vector4f(20000, 20000, 20000, 20000), Vector4f(0, 0, 0, 0),
         Vector4f(0, 0, 0, 0), nullptr},
        {"linear", true, 1, 5.0f, 25.0f, d, Vector4f(5, 5, 5, 5), Vector4f(25, 25, 25, 25), Vector4f(d, d, d, d),
         Vector4f(d * 1.2011224f, d * 1.4426950f, -1.0f / 20.0f, 25.0f / 20.0f), "FOG_LINEAR"},
        {"linear with its start at its end", true, 1, 5.0f, 5.0f, d, Vector4f(5, 5, 5, 5), Vector4f(5, 5, 5, 5), Vector4f(d, d, d, d),
         Vector4f(d * 1.2011224f, d * 1.4426950f, 0, 0), "FOG_LINEAR"},
        {"exponential", true, 2, 5.0f, 25.0f, d, Vector4f(5, 5, 5, 5), Vector4f(25, 25, 25, 25), Vector4f(d, d, d, d),
         Vector4f(d * 1.2011224f, d * 1.4426950f, 0, 0), "FOG_EXP"},
        {"exponential squared", true, 3, 5.0f, 25.0f, d, Vector4f(5, 5, 5, 5), Vector4f(25, 25, 25, 25), Vector4f(d, d, d, d),
         Vector4f(d * 1.2011224f, d * 1.4426950f, 0, 0), "FOG_EXP2"},
        {"a mode past the table", true, 7, 5.0f, 25.0f, d, Vector4f(5, 5, 5, 5), Vector4f(25, 25, 25, 25), Vector4f(d, d, d, d),
         Vector4f(d * 1.2011224f, d * 1.4426950f, 0, 0), nullptr},
    };
    RenderSettings& settings = NewRenderSettings();
    for (const Case& c : cases)
    {
        settings.m_Fog = c.fog;
        settings.m_FogMode = c.mode;
        settings.m_LinearFogStart = c.start;
        settings.m_LinearFogEnd = c.end;
        settings.m_FogDensity = c.density;
        settings.ApplyFog();
        ExpectVector(BuiltinVector("vexel_FogStart"), c.start4, c.what);
        ExpectVector(BuiltinVector("vexel_FogEnd"), c.end4, c.what);
        ExpectVector(BuiltinVector("vexel_FogDensity"), c.density4, c.what);
        ExpectVector(BuiltinVector("vexel_FogParams"), c.params, c.what);
        for (const char* keyword : {"FOG_LINEAR", "FOG_EXP", "FOG_EXP2"})
            EXPECT_EQ(KeywordOn(keyword), c.keyword != nullptr && std::string(c.keyword) == keyword) << c.what << " " << keyword;
    }

    // The fog colour: as stored in gamma space, red, green and blue to linear in linear space.
    settings.SetFogColor(ColorRGBA(0.5f, 0.25f, 1.0f, 0.5f));
    ExpectVector(BuiltinVector("vexel_FogColor"), Vector4f(0.5f, 0.25f, 1.0f, 0.5f), "gamma fog colour");
    LinearColorSpaceScope linear;
    settings.ApplyFog();
    ExpectVector(BuiltinVector("vexel_FogColor"), Vector4f(GammaToLinearSpace(0.5f), GammaToLinearSpace(0.25f), 1.0f, 0.5f), "linear fog colour");
}

TEST_F(RenderSettingsTest, TheSettersStoreWithoutClampingAndTheRepairClampsWhatWasRead)
{
    RenderSettings& settings = NewRenderSettings();
    settings.SetUseFog(true);
    settings.SetFogDensity(2.0f);
    EXPECT_EQ(settings.GetFogDensity(), 2.0f);
    EXPECT_EQ(BuiltinVector("vexel_FogDensity").x, 2.0f);
    EXPECT_EQ(settings.CalcFogFactor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(settings.CalcFogFactor(0.25f), 1.0f - std::exp(-0.25f));

    // Written as it is and read back as a loaded file's object is, the stored 2 becomes 1; the rest
    // of the record comes back as it was.
    settings.SetFogColor(ColorRGBA(0.5f, 0.25f, 1.0f, 1.0f));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(settings, bytes);
    RenderSettings& reloaded = NewRenderSettings(false);
    ReadObjectFromVector(reloaded, bytes);
    EXPECT_EQ(reloaded.GetFogDensity(), 2.0f) << "the read itself does not repair";
    reloaded.AwakeAfterLoad(3);  // as a loaded file wakes its objects
    EXPECT_EQ(reloaded.GetFogDensity(), 1.0f);
    EXPECT_TRUE(reloaded.GetUseFog());
    EXPECT_EQ(reloaded.GetFogColor().g, 0.25f);
    EXPECT_EQ(settings.GetFogDensity(), 2.0f);

    settings.m_HaloStrength = 3.0f;
    settings.m_DefaultReflectionResolution = 1;
    settings.m_LinearFogStart = 40.0f;
    settings.m_LinearFogEnd = 10.0f;
    settings.m_ReflectionBounces = 9;
    settings.CheckConsistency();
    EXPECT_EQ(settings.GetFogDensity(), 1.0f);
    EXPECT_EQ(settings.GetHaloStrength(), 1.0f);
    EXPECT_EQ(settings.m_DefaultReflectionResolution, 2);
    EXPECT_FLOAT_EQ(settings.GetLinearFogEnd(), 40.01f);
    EXPECT_EQ(settings.GetReflectionBounces(), 5);
    settings.m_ReflectionBounces = 0;
    settings.m_FogDensity = -1.0f;
    settings.CheckConsistency();
    EXPECT_EQ(settings.GetReflectionBounces(), 1);
    EXPECT_EQ(settings.GetFogDensity(), 0.0f);

    // Fog switched off answers no fog factor.
    settings.SetUseFog(false);
    EXPECT_EQ(settings.CalcFogFactor(100.0f), 0.0f);
}

TEST_F(RenderSettingsTest, EachAmbientModeBuildsItsProbeAndTheVectorsFollowTheColourSpace)
{
    RenderSettings& settings = NewRenderSettings();
    // Flat: only the constant coefficient of each channel.
    settings.m_AmbientMode = RenderSettings::kAmbientFlat;
    settings.SetAmbientSkyColor(ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    const SphericalHarmonicsL2& flat = settings.GetFinalAmbientProbe();
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        EXPECT_EQ(flat.sh[i], i == 0 ? 1.0f : 0.0f) << i;

    // Skybox mode without a skybox material builds flat from the sky colour (linear whatever the
    // colour space).
    settings.m_AmbientMode = RenderSettings::kAmbientSkybox;
    settings.m_AmbientIntensity = 2.0f;
    settings.SetAmbientSkyColor(ColorRGBA(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(settings.GetFinalAmbientProbe().sh[9], GammaToLinearSpace(0.5f));
    EXPECT_EQ(settings.GetFinalAmbientProbe().sh[10], 0.0f);

    // Gradient: a sky brighter than the ground leans the probe upwards.
    settings.m_AmbientMode = RenderSettings::kAmbientGradient;
    settings.m_AmbientIntensity = 1.0f;
    settings.m_AmbientEquatorColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    settings.m_AmbientGroundColor = ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
    settings.SetAmbientSkyColor(ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    SphericalHarmonicsL2 up = settings.GetFinalAmbientProbe();
    // Coefficient 1 is the y term of the first band.
    EXPECT_GT(std::fabs(up.sh[1]), 0.0f);
    EXPECT_EQ(up.sh[2], 0.0f);
    EXPECT_EQ(up.sh[3], 0.0f);

    // Custom: the stored probe as it is.
    settings.m_AmbientMode = RenderSettings::kAmbientCustom;
    settings.m_AmbientProbe.SetZero();
    settings.m_AmbientProbe.sh[5] = 0.75f;
    settings.UpdateFinalAmbientProbe();
    EXPECT_EQ(settings.GetFinalAmbientProbe().sh[5], 0.75f);

    // The ambient vectors: intensity times the colours, the light-model ambient halved.
    settings.m_AmbientIntensity = 0.5f;
    settings.m_AmbientSkyColor = ColorRGBA(1.0f, 0.5f, 0.0f, 1.0f);
    settings.m_AmbientEquatorColor = ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f);
    settings.m_AmbientGroundColor = ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
    const ColorRGBA model = settings.SetupAmbient();
    EXPECT_FLOAT_EQ(model.r, 0.25f);
    EXPECT_FLOAT_EQ(model.a, 0.25f);
    ExpectVector(BuiltinVector("glstate_lightmodel_ambient"), Vector4f(0.25f, 0.125f, 0.0f, 0.25f), "light-model ambient");
    ExpectVector(BuiltinVector("vexel_AmbientSky"), Vector4f(0.5f, 0.25f, 0.0f, 0.5f), "sky");
    ExpectVector(BuiltinVector("vexel_AmbientEquator"), Vector4f(0.0f, 0.5f, 0.0f, 0.5f), "equator");
    ExpectVector(BuiltinVector("vexel_AmbientGround"), Vector4f(0.0f, 0.0f, 0.5f, 0.5f), "ground");
    const ColorRGBA scaled = settings.GetScaledAmbientSkyColor();
    EXPECT_FLOAT_EQ(scaled.g, 0.25f);
    EXPECT_FLOAT_EQ(scaled.a, 0.5f);

    LinearColorSpaceScope linear;
    settings.SetupAmbient();
    ExpectVector(BuiltinVector("vexel_AmbientSky"), Vector4f(GammaToLinearSpace(0.5f), GammaToLinearSpace(0.25f), 0.0f, 0.5f), "linear sky");
    ExpectVector(BuiltinVector("glstate_lightmodel_ambient"),
                 Vector4f(GammaToLinearSpace(0.5f) * 0.5f, GammaToLinearSpace(0.25f) * 0.5f, 0.0f, 0.25f), "linear light-model ambient");
}

TEST_F(RenderSettingsTest, OlderVersionsLoadAndTheProbeIsStoredByCoefficient)
{
    RenderSettings& one = NewRenderSettings(false);
    VersionOneSettings v1;
    ASSERT_TRUE(ReadStoredForm(one, v1));
    EXPECT_EQ(one.m_AmbientMode, RenderSettings::kAmbientFlat);
    EXPECT_EQ(one.m_AmbientSkyColor.g, 0.4f);
    EXPECT_EQ(one.m_AmbientEquatorColor.b, 0.6f);
    EXPECT_EQ(one.m_AmbientGroundColor.r, 0.2f);

    VersionFiveSettings v5;
    RenderSettings& gamma = NewRenderSettings(false);
    ASSERT_TRUE(ReadStoredForm(gamma, v5));
    EXPECT_EQ(gamma.m_AmbientIntensity, 0.5f);
    EXPECT_FLOAT_EQ(gamma.m_ReflectionIntensity, LinearToGammaSpace(0.25f));
    {
        LinearColorSpaceScope linear;
        RenderSettings& flat = NewRenderSettings(false);
        ASSERT_TRUE(ReadStoredForm(flat, v5));
        EXPECT_FLOAT_EQ(flat.m_AmbientIntensity, LinearToGammaSpace(0.5f));
        v5.ambientMode = RenderSettings::kAmbientGradient;
        RenderSettings& gradient = NewRenderSettings(false);
        ASSERT_TRUE(ReadStoredForm(gradient, v5));
        EXPECT_EQ(gradient.m_AmbientIntensity, 0.5f);
    }

    TypeTree tree;
    GenerateTypeTree(one, tree);
    std::vector<std::string> names;
    for (TypeTreeIterator field = tree.Root().Children(); field; field = field.Next())
        if (std::string(field.Name()) == "m_AmbientProbe")
            for (TypeTreeIterator coefficient = field.Children(); coefficient; coefficient = coefficient.Next())
                names.push_back(coefficient.Name());
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names[0], "sh[ 0]");
    EXPECT_EQ(names[9], "sh[ 9]");
    EXPECT_EQ(names[10], "sh[10]");
    EXPECT_EQ(names[26], "sh[26]");
}

TEST_F(RenderSettingsTest, TheDefaultReflectionGoesToTheReceiverAndLeavesWithTheSkybox)
{
    Cubemap& generated = NewTexture<Cubemap>(16, 16);
    Cubemap& custom = NewTexture<Cubemap>(16, 16);
    RenderSettings& settings = NewRenderSettings();
    settings.m_GeneratedSkyboxReflection = generated.GetInstanceID();
    settings.m_CustomReflection = custom.GetInstanceID();
    settings.m_ReflectionIntensity = 0.75f;
    settings.ApplySettings();
    EXPECT_EQ(s_Received.cubemap, generated.GetInstanceID());
    EXPECT_EQ(s_Received.intensity, 0.75f);
    settings.m_DefaultReflectionMode = 1;
    settings.ApplySettings();
    EXPECT_EQ(s_Received.cubemap, custom.GetInstanceID());

    // Clearing the skybox drops the reflection generated from it.
    settings.m_DefaultReflectionMode = 0;
    const int before = s_Received.calls;
    settings.SetSkyboxMaterial(nullptr);
    EXPECT_EQ(settings.m_GeneratedSkyboxReflection, 0);
    EXPECT_EQ(s_Received.calls, before + 1);
    EXPECT_EQ(s_Received.cubemap, 0);
    // Nothing left to drop: nothing handed on.
    settings.SetSkyboxMaterial(nullptr);
    EXPECT_EQ(s_Received.calls, before + 1);
}

TEST_F(RenderSettingsTest, TheActiveScenesSettingsApplyWhenItBecomesActiveOrWakesAtRunTime)
{
    RenderSettings& settings = NewRenderSettings();
    settings.m_Fog = true;
    settings.m_FogMode = RenderSettings::kFogExponential;
    EXPECT_FALSE(KeywordOn("FOG_EXP"));
    GetEngineEventCallbacks().activeSceneChanged.Invoke(nullptr, nullptr);
    EXPECT_TRUE(KeywordOn("FOG_EXP"));

    // A run-time awake (mode 0) applies; a scene file's awake waits for the activation.
    settings.m_FogMode = RenderSettings::kFogExponentialSquared;
    settings.AwakeAfterLoad(1);
    EXPECT_TRUE(KeywordOn("FOG_EXP"));
    settings.AwakeAfterLoad(0);
    EXPECT_TRUE(KeywordOn("FOG_EXP2"));
    EXPECT_FALSE(KeywordOn("FOG_EXP"));

    // Settings of a scene that is not the active one apply nothing.
    RenderSettings& other = NewRenderSettings(false);
    other.m_Fog = true;
    other.m_FogMode = RenderSettings::kFogLinear;
    other.AwakeAfterLoad(0);
    EXPECT_FALSE(KeywordOn("FOG_LINEAR"));
    EXPECT_EQ(GetRenderSettingsPtr(), &settings);
}

TEST_F(RenderSettingsTest, TheSunIsTheStoredLightElseTheBrightestDirectionalLight)
{
    RenderSettings& settings = NewRenderSettings();
    EXPECT_EQ(settings.GetSun(), nullptr);
    NewLight("Lamp", kLightPoint).SetIntensity(8.0f);
    Light& dim = NewLight("Dim", kLightDirectional);
    dim.SetIntensity(0.5f);
    Light& bright = NewLight("Bright", kLightDirectional);
    bright.SetIntensity(2.0f);
    EXPECT_EQ(settings.GetSun(), &bright);
    settings.m_Sun = dim.GetInstanceID();
    EXPECT_EQ(settings.GetSun(), &dim);
}
