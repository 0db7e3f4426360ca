// The GI inputs: dilation and downsampling of a capture (with and without a chart map), the meta
// pass's material choice, the capture's failure on the null device, the environment from flat and
// three-colour ambient, the six-pass sky's face order, the material refresh without material
// data, and the runtime manager capturing the environment only when its hash changes.
#include <cstring>
#include <vector>
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIAlbedoCapture.h"
#include "Runtime/Lighting/GI/GIInputs.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "tests/Lighting/GI/GITestSupport.h"

namespace
{
typedef std::vector<uint8_t> Texels;

struct DilationCase
{
    const char* what;
    int32_t width, height;
    Texels image;
    std::vector<uint32_t> charts;  // empty: no chart map
    int32_t passes, downsamples;
    Texels expected;
};

TEST(GIDilation, CoveredTexelsStayAndGapsTakeTheirChartsMean)
{
    const Texels o = {0, 0, 0, 0};
    auto join = [](std::initializer_list<Texels> texels) {
        Texels all;
        for (const Texels& t : texels)
            all.insert(all.end(), t.begin(), t.end());
        return all;
    };
    const Texels c = {200, 100, 50, 255}, half = {100, 40, 20, 128};
    const DilationCase cases[] = {
        {"a covered texel never changes; its uncovered neighbours take its colour", 3, 1, join({o, c, o}), {}, 1, 0, join({c, c, c})},
        {"alpha-weighted colour, mean alpha", 2, 1, join({c, half}), {}, 1, 0, join({c, half})},
        {"two covered neighbours", 3, 1, join({c, o, half}), {}, 1, 0, join({c, {166, 79, 39, 191}, half})},
        {"a neighbour of another chart stays uncovered", 3, 1, join({o, c, o}), {2, 1, 1}, 1, 0, join({o, c, c})},
        {"a second pass reaches two texels away", 4, 1, join({c, o, o, o}), {}, 2, 0, join({c, c, c, o})},
        {"no covered texel near: nothing written", 4, 1, join({c, o, o, o}), {}, 1, 0, join({c, c, o, o})},
        {"4 x 4 downsamples to 2 x 2 truncated means", 4, 4,
         join({{1, 2, 3, 4}, {2, 2, 3, 4}, {10, 0, 0, 9}, {11, 0, 0, 9}, {3, 2, 3, 4}, {3, 3, 3, 4}, {12, 0, 1, 9}, {13, 0, 1, 9},
               {0, 0, 0, 1}, {0, 0, 0, 1}, {255, 255, 255, 255}, {255, 255, 255, 255},
               {0, 0, 0, 1}, {1, 1, 1, 1}, {255, 255, 255, 255}, {254, 255, 255, 255}}),
         {}, 0, 1, join({{2, 2, 3, 4}, {11, 0, 0, 9}, {0, 0, 0, 1}, {254, 255, 255, 255}})},
    };
    for (const DilationCase& test : cases)
    {
        const size_t finalBytes = size_t(test.width >> test.downsamples) * size_t(test.height >> test.downsamples) * 4;
        Texels out(finalBytes + 4, 0xEE);
        GIDilateAndDownsample(test.image.data(), test.width, test.height, test.downsamples, test.passes,
                              test.charts.empty() ? nullptr : test.charts.data(), out.data());
        EXPECT_EQ(Texels(out.begin(), out.begin() + long(finalBytes)), test.expected) << test.what;
        EXPECT_EQ(out[finalBytes], 0xEE) << test.what << ": nothing past the final size";
    }
}

// A chart map at the output size, half the rendered size, resampled to the capture: each rendered
// texel takes the chart under its centre, so a dilated gap of one chart never takes its
// neighbour's colour, and after the downsample the uncovered chart stays uncovered.
TEST(GIDilation, AChartMapOfTheOutputSizeKeepsItsChartsApartAtTwiceTheSize)
{
    struct ScaleCase
    {
        int32_t chartWidth, chartHeight, width, height;
        std::vector<uint32_t> charts, expected;
    };
    const ScaleCase cases[] = {
        {2, 1, 4, 2, {1, 2}, {1, 1, 2, 2, 1, 1, 2, 2}},
        {1, 2, 2, 4, {1, 2}, {1, 1, 1, 1, 2, 2, 2, 2}},
        {3, 1, 2, 1, {1, 2, 3}, {1, 3}},  // the centres of two texels over three
        {2, 2, 2, 2, {4, 5, 6, 7}, {4, 5, 6, 7}},
    };
    for (const ScaleCase& test : cases)
    {
        std::vector<uint32_t> out(test.expected.size(), 0xEEu);
        GIScaleChartMap(test.charts.data(), test.chartWidth, test.chartHeight, test.width, test.height, out.data());
        EXPECT_EQ(out, test.expected) << test.chartWidth << " x " << test.chartHeight << " to " << test.width << " x " << test.height;
    }

    // Output 2 x 1: chart 1 (nothing drawn) beside chart 2 (covered), rendered at 4 x 2.
    const uint8_t wall[4] = {200, 100, 50, 255};
    Texels image(4 * 2 * 4, 0);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 2; x < 4; ++x)
            std::memcpy(&image[size_t(y * 4 + x) * 4], wall, 4);
    const uint32_t outputCharts[2] = {1, 2};
    std::vector<uint32_t> charts(8);
    GIScaleChartMap(outputCharts, 2, 1, 4, 2, charts.data());
    Texels out(2 * 4, 0xEE);
    GIDilateAndDownsample(image.data(), 4, 2, 1, 1, charts.data(), out.data());
    EXPECT_EQ(out, (Texels{0, 0, 0, 0, 200, 100, 50, 255})) << "chart 1 stays uncovered, chart 2 keeps its colour";
    // Without it the wall's colour bleeds into half of chart 1's texel.
    GIDilateAndDownsample(image.data(), 4, 2, 1, 1, nullptr, out.data());
    EXPECT_EQ(out, (Texels{100, 50, 25, 127, 200, 100, 50, 255}));
}

TEST(GIMetaPass, EmissionCapturesSkipBakedAndBlackMaterials)
{
    struct Case
    {
        uint32_t control, lightmapFlags;
        bool drawn;
    };
    const Case cases[] = {
        {kGIMetaRealtimeEmission, 1, true}, {kGIMetaRealtimeEmission, 2, false}, {kGIMetaRealtimeEmission, 5, false},
        {kGIMetaRealtimeEmission | kGIMetaBakedEmission, 2, true}, {kGIMetaRealtimeEmission | kGIMetaBakedEmission, 6, false},
        {kGIMetaRealtimeEmission, 0, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(GIEmissionDrawsMaterial(test.control, test.lightmapFlags), test.drawn) << test.control << " / " << test.lightmapFlags;
    EXPECT_EQ(GIMetaVertexControl(kGIMetaStaticLightmapUV), Vector4f(1, 0, 0, 0));
    EXPECT_EQ(GIMetaVertexControl(kGIMetaAlbedo), Vector4f(0, 1, 0, 0));
    EXPECT_EQ(GIMetaFragmentControl(kGIMetaRealtimeEmission, false), Vector4f(0, 1, 0, 0));
    EXPECT_EQ(GIMetaFragmentControl(0, true), Vector4f(1, 0, 0, 0));
}

TEST(GISkyFaces, SixPassSkiesDrawEachFaceWithItsPass)
{
    EXPECT_EQ(GISkyboxPassForFace(4), 0) << "+Z";
    EXPECT_EQ(GISkyboxPassForFace(0), 2) << "+X";
    const int32_t expected[6] = {2, 3, 4, 5, 0, 1};
    for (int32_t face = 0; face < 6; ++face)
        EXPECT_EQ(GISkyboxPassForFace(face), expected[face]);
    EXPECT_EQ(GISkyboxPassForFace(6), -1);
}

class GIInputTest : public GITest
{
protected:
    RenderSettings& Settings()
    {
        RenderSettings& settings = NewRenderSettings();
        return settings;
    }
};

TEST_F(GIInputTest, TheAlbedoCaptureNeedsARealDevice)
{
    Texels destination(16, 0x5A);
    GIRendererAlbedoRecord record;
    // A device that renders nothing and reads nothing back: no render texture, no capture.
    EXPECT_FALSE(CaptureGIAlbedo(4, 4, &record, 1, destination.data(), 1, 1, kGIMetaAlbedo, true, nullptr));
    EXPECT_FALSE(CaptureGIEmission(4, 4, &record, 1, destination.data(), 1, 1, kGIMetaRealtimeEmission, true, nullptr));
    EXPECT_EQ(CountLogged("Error: Global Illumination requires a graphics device to render albedo."), 0u);
    EXPECT_EQ(destination, Texels(16, 0x5A)) << "the destination is untouched";

    GfxDeviceNull none(kGfxRendererNone);
    SetGfxDevice(&none);
    EXPECT_FALSE(CaptureGIAlbedo(4, 4, &record, 1, destination.data(), 1, 1, kGIMetaAlbedo, true, nullptr));
    SetGfxDevice(&m_Device);
    EXPECT_EQ(CountLogged("Error: Global Illumination requires a graphics device to render albedo."), 1u);
    EXPECT_EQ(destination, Texels(16, 0x5A)) << "the destination is untouched";
}

TEST_F(GIInputTest, AFailedOrImpossibleRefreshLeavesTheSystemsInputs)
{
    NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
    WriteSystem(Key(1), FloorStrip(Key(101), 4));
    GIDataStore store;
    ASSERT_TRUE(store.LoadInputWorkspace(Folder(), Key(1)));
    ASSERT_TRUE(store.LoadSystemCore(Folder(), Key(1)));
    RadiosityData* data = store.FindSystemData(Key(1));
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(RefreshGISystemMaterials(Key(101), data, &GetLightmapSettingsPtr()->GetSceneMapping(), true, false)) << "no material data";
    EXPECT_EQ(data->albedoTextureData, nullptr);
    EXPECT_EQ(data->albedoBuffer, nullptr) << "no buffers are made";

    ASSERT_TRUE(store.LoadMaterialData(Folder(), Key(1)));
    ASSERT_NE(data->GetAlbedoTextureData(), nullptr);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(data->GetAlbedoTextureSize(width, height));
    std::memset(data->albedoTextureData, 0x33, size_t(width) * size_t(height) * 4);
    uint8_t before[4];
    ASSERT_TRUE(GIKit::GetAlbedoBufferTexel(data->GetAlbedoBuffer(), 0, before));
    GfxDeviceNull none(kGfxRendererNone);
    SetGfxDevice(&none);
    EXPECT_FALSE(RefreshGISystemMaterials(Key(101), data, &GetLightmapSettingsPtr()->GetSceneMapping(), true, false)) << "null device";
    SetGfxDevice(&m_Device);
    EXPECT_EQ(CountLogged("Error: Global Illumination requires a graphics device to render albedo."), 1u);
    EXPECT_EQ(Texels(data->albedoTextureData, data->albedoTextureData + width * height * 4), Texels(size_t(width * height * 4), 0x33));
    uint8_t after[4];
    ASSERT_TRUE(GIKit::GetAlbedoBufferTexel(data->GetAlbedoBuffer(), 0, after));
    EXPECT_EQ(std::memcmp(before, after, 4), 0) << "the previous inputs stay";
    store.Clear();
}

TEST_F(GIInputTest, FlatAndThreeColourAmbientFillTheFaces)
{
    RenderSettings& settings = Settings();
    std::vector<float> buffer(8 * 8 * 6 * 4, -1.0f);
    EXPECT_FALSE(CaptureGIEnvironment(nullptr, 8));

    settings.m_AmbientMode = 3;
    settings.m_AmbientSkyColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    settings.m_AmbientIntensity = 1.0f;
    ASSERT_TRUE(CaptureGIEnvironment(buffer.data(), 8));
    for (size_t i = 0; i < buffer.size(); i += 4)
    {
        ASSERT_NEAR(buffer[i], 0.214f, 0.001f) << "texel " << i / 4;
        ASSERT_NEAR(buffer[i + 2], 0.214f, 0.001f);
        ASSERT_EQ(buffer[i + 3], 1.0f);
    }

    settings.m_AmbientMode = 1;
    settings.m_AmbientIntensity = 2.0f;
    settings.m_AmbientSkyColor = ColorRGBA(0.8f, 0.8f, 0.8f, 1.0f);
    settings.m_AmbientEquatorColor = ColorRGBA(0.2f, 0.2f, 0.2f, 1.0f);
    settings.m_AmbientGroundColor = ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(CaptureGIEnvironment(buffer.data(), 8));
    const size_t face = 8 * 8 * 4;
    EXPECT_EQ(buffer[2 * face], 1.0f) << "+Y: the sky clamped before conversion";
    EXPECT_EQ(buffer[3 * face], 0.0f) << "-Y: the ground";
    EXPECT_NEAR(buffer[0], GammaToLinearSpace(102.0f / 255.0f), 1e-5f) << "+X: the equator as a byte";
    EXPECT_NEAR(buffer[5 * face + face - 4], GammaToLinearSpace(102.0f / 255.0f), 1e-5f) << "-Z, last texel";
}

TEST_F(GIInputTest, TheManagerCapturesTheEnvironmentOncePerChange)
{
    NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
    WriteSystem(Key(1), FloorStrip(Key(101), 4));
    RenderSettings& settings = Settings();
    settings.m_AmbientMode = 3;
    settings.m_AmbientSkyColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    settings.m_AmbientIntensity = 1.0f;
    EnlightenRuntimeManager manager(4);
    manager.SetSynchronousSteps(true);
    manager.SyncSceneSystems(Folder().c_str());
    const GIKit::Guid environment = ToKitGuid(EnlightenRuntimeManager::GetEnvironmentGuid());
    const int32_t first = GetGIInputCounts().environmentCaptures;
    manager.Update();
    manager.GetUpdateManager()->Flush();
    EXPECT_EQ(GetGIInputCounts().environmentCaptures, first + 1);
    EXPECT_TRUE(manager.GetUpdateManager()->HasEnvironment(environment)) << "the flat ambient reaches the kit";
    Texture2D* atlas = manager.GetAtlasTexture(Key(1), 0);
    ASSERT_NE(atlas, nullptr);
    float rgb[3];
    GIKitTest::DecodeRGBM(reinterpret_cast<const uint32_t*>(atlas->GetTextureData()->GetData().data())[1], rgb);
    EXPECT_GT(rgb[0], 0.1f) << "the floor takes the ambient light";

    manager.Update();
    manager.Update();
    EXPECT_EQ(GetGIInputCounts().environmentCaptures, first + 1) << "idle frames capture nothing";

    settings.m_AmbientMode = 1;
    manager.Update();
    manager.Update();
    EXPECT_EQ(GetGIInputCounts().environmentCaptures, first + 2) << "a changed ambient captures once";

    settings.m_AmbientIntensity = 0.0f;
    manager.Update();
    manager.GetUpdateManager()->Flush();
    EXPECT_FALSE(manager.GetUpdateManager()->HasEnvironment(environment)) << "no ambient clears the kit environment";
    EXPECT_EQ(GetGIInputCounts().environmentCaptures, first + 2) << "without capturing";
    manager.Update();
    EXPECT_FALSE(manager.GetEnvironmentHash().IsValid());
}
}
