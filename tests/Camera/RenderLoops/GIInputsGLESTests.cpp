// The realtime GI's device work on Mesa, with the camera layer's sky drawing and temporary pool the
// player installs for it: the environment capture of a six-pass sky stores in each buffer face the
// colour of the pass the face table gives (+Z pass 0, +X pass 2), converted to linear; and the GI
// debug view's texture quad shows an RGBM texture decoded and in gamma inside its white frame, in
// the lower left corner of the target, the rest of the target untouched; a system's material
// refresh through "Unlit/ColorEmissive"'s meta pass captures the material's albedo, and its
// emission only when emission is on: with it off the emissive data is all zeros. The frame is drawn with
// "Unlit/Color", which culls back faces: its quad faces the viewer both on the back buffer and in a
// render texture.
#include <cmath>
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Lighting/GI/GIDataBlockWriters.h"
#include "Runtime/Lighting/GI/GIDataStore.h"
#include "Runtime/Lighting/GI/GIDebugView.h"
#include "Runtime/Lighting/GI/GIInputs.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "tests/Serialization/Common/TempFolder.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
enum : int64_t { kSixFacesShaderPathID = 140 };

// Pass i writes (i + 1) / 8 red, a quarter green: each face its own colour.
float SkyRed(int32_t pass) { return float(pass + 1) / 8.0f; }
constexpr float kSkyGreen = 0.25f;

std::string SixFacesGlsl(bool gles3, int32_t pass)
{
    const std::string colour = "vec4(" + std::to_string(SkyRed(pass)) + ", " + std::to_string(kSkyGreen) + ", 0.0, 1.0)";
    if (gles3)
        return "#version 300 es\n#ifdef VERTEX\nin highp vec4 in_POSITION0;\nuniform highp mat4 glstate_matrix_mvp;\n"
               "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
               "#ifdef FRAGMENT\nprecision highp float;\nlayout(location = 0) out highp vec4 SV_Target0;\nvoid main() { SV_Target0 = " +
               colour + "; }\n#endif\n";
    return "#version 100\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\nprecision highp float;\nvoid main() { gl_FragColor = " +
           colour + "; }\n#endif\n";
}

std::vector<uint8_t> SixFacesShaderStream()
{
    std::vector<std::vector<uint8_t>> records;
    std::string text = "Shader \"Test/SixFaces\" {\n  SubShader {\n";
    for (int32_t pass = 0; pass < 6; ++pass)
    {
        const std::string first = std::to_string(records.size());
        text += "    Pass {\n      Cull Off ZWrite Off\n"
                "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex " + first + " } SubProgram \"gles \" { GpuProgramIndex " +
                std::to_string(records.size() + 2) + " } }\n"
                "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex " + std::to_string(records.size() + 1) +
                " } SubProgram \"gles \" { GpuProgramIndex " + std::to_string(records.size() + 3) + " } }\n    }\n";
        records.push_back(MakeBinaryShaderRecord(effectstest::kGLES3Program, SixFacesGlsl(true, pass)));
        records.push_back(MakeBinaryShaderRecord(effectstest::kGLES3Program, ""));
        records.push_back(MakeBinaryShaderRecord(effectstest::kGLES2Program, SixFacesGlsl(false, pass)));
        records.push_back(MakeBinaryShaderRecord(effectstest::kGLES2Program, ""));
    }
    text += "  }\n}\n";
    const std::vector<uint8_t> blob = MakeSubProgramBlob(records);
    return MakeShaderObjectStream("Test/SixFaces", text, uint32_t(blob.size()), CompressShaderBlob(blob), {}, true);
}

const GISkyDrawFunctions kCameraSkyDraw = {&DrawSkyboxFace, &DrawSkyboxSphere};

class GIInputsGLES : public effectstest::EffectsGLES
{
protected:
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> ExtraShaders() const override
    {
        return {{kSixFacesShaderPathID, SixFacesShaderStream()}};
    }
    void TearDown() override
    {
        SetGISkyDrawFunctions(nullptr);
        SetManagerInContext(kRenderSettings, nullptr);
        ReleaseSkyboxBuffers();
        EffectsGLES::TearDown();
    }
    RenderSettings& NewSettings()
    {
        RenderSettings* settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        settings->SetDefaultValues();
        m_Objects.push_back(settings);
        SetManagerInContext(kRenderSettings, settings);
        return *settings;
    }
};
}

TEST_P(GIInputsGLES, ASixPassSkyFillsEachFaceWithItsPass)
{
    Shader* shader = m_Resources->Load(kSixFacesShaderPathID);
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsSupported());
    Vexel::Material* sky = MakeMaterial(shader);
    ASSERT_EQ(sky->GetPassCount(), 6);
    RenderSettings& settings = NewSettings();
    settings.m_AmbientMode = RenderSettings::kAmbientSkybox;
    settings.m_AmbientIntensity = 1.0f;
    settings.SetSkyboxMaterial(sky);
    SetGISkyDrawFunctions(&kCameraSkyDraw);

    constexpr int32_t kResolution = 8;
    std::vector<float> buffer(size_t(kResolution) * kResolution * 6 * 4, -1.0f);
    ASSERT_TRUE(CaptureGIEnvironment(buffer.data(), kResolution));
    auto faceColour = [&](int32_t face, int32_t texel) { return &buffer[(size_t(face) * kResolution * kResolution + size_t(texel)) * 4]; };
    // +Z (buffer face 4) with pass 0, +X (face 0) with pass 2, every face by the table.
    EXPECT_NEAR(faceColour(4, 27)[0], GammaToLinearSpace(SkyRed(0)), 0.01f);
    EXPECT_NEAR(faceColour(0, 27)[0], GammaToLinearSpace(SkyRed(2)), 0.01f);
    for (int32_t face = 0; face < 6; ++face)
        for (int32_t texel = 0; texel < kResolution * kResolution; ++texel)
        {
            const float* rgba = faceColour(face, texel);
            const float red = GammaToLinearSpace(SkyRed(GISkyboxPassForFace(face)));
            ASSERT_NEAR(rgba[0], red, 0.01f) << "face " << face << " texel " << texel;
            ASSERT_NEAR(rgba[1], GammaToLinearSpace(kSkyGreen), 0.01f) << "face " << face << " texel " << texel;
            ASSERT_NEAR(rgba[2], 0.0f, 0.01f) << "face " << face << " texel " << texel;
            ASSERT_EQ(rgba[3], 1.0f);
        }
    // Without the sky drawing installed the capture fails and the buffer keeps what it held.
    SetGISkyDrawFunctions(nullptr);
    std::vector<float> untouched(buffer.size(), -1.0f);
    EXPECT_FALSE(CaptureGIEnvironment(untouched.data(), kResolution));
    EXPECT_EQ(untouched, std::vector<float>(buffer.size(), -1.0f));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(GIInputsGLES, TheDebugTextureQuadShowsTheDecodedTextureInItsFrame)
{
    // 2 x 2 RGBM texels (rows from the texture's first): decoded 5 m rgb, shown as pow(v, 1 / 2.2).
    const uint8_t texels[4][4] = {{200, 100, 50, 51}, {0, 0, 0, 0}, {255, 255, 255, 25}, {40, 80, 160, 102}};
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(texture);
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
    texture->SetFilterMode(0);
    std::memcpy(texture->GetTextureData()->GetData().data(), texels, sizeof(texels));
    texture->Apply(false, false);

    constexpr int32_t kWidth = 64, kHeight = 32;
    RenderTexture* target = GetTemporaryRenderTexturePool()->GetTempBuffer(kWidth, kHeight, 0, 0, 0, 0, 1);
    ASSERT_NE(target, nullptr);
    RenderTexture::SetActive(target);
    m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    ASSERT_TRUE(DrawGIDebugTexture(texture, -1, nullptr, 3, 1.0f));
    const std::vector<uint8_t> pixels = ReadSurface(target->GetColorSurface(), kWidth, kHeight);
    RenderTexture::SetActive(nullptr);
    auto pixel = [&](int32_t x, int32_t y) { return &pixels[(size_t(y) * kWidth + size_t(x)) * 4]; };

    // The square: the target's height less 10 (22) from (5, 5), its frame one pixel around it.
    const int32_t side = kHeight - 10;
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
        {
            const uint8_t* texel = texels[row * 2 + column];
            // The texture's first row at the top of the square (rows read bottom-up).
            const int32_t x = 5 + column * side / 2 + side / 4, y = 5 + (1 - row) * side / 2 + side / 4;
            for (int c = 0; c < 3; ++c)
            {
                const float value = std::pow(5.0f * texel[3] / 255.0f * texel[c] / 255.0f, 1.0f / 2.2f);
                EXPECT_NEAR(int(pixel(x, y)[c]), int(std::lround(std::min(value, 1.0f) * 255.0f)), 2)
                    << "texel row " << row << " column " << column << " channel " << c;
            }
        }
    for (int32_t y : {4, 5 + side / 2, 5 + side})
        EXPECT_EQ(pixel(4, y)[0], 255) << "the frame's left edge at " << y;
    EXPECT_EQ(pixel(5 + side / 2, 4)[1], 255) << "the frame's bottom edge";
    for (const auto& outside : {std::make_pair(2, 2), std::make_pair(5 + side + 4, 10), std::make_pair(kWidth - 1, kHeight - 1)})
        EXPECT_EQ(pixel(outside.first, outside.second)[0], 0) << "untouched at " << outside.first << ", " << outside.second;
    GetTemporaryRenderTexturePool()->ReleaseTempBuffer(target);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(GIInputsGLES, TheMaterialRefreshCapturesTheAlbedoAndTheEmissionOnlyWhenItIsOn)
{
    GIKit::HeapAllocator kitAllocator;
    GIKit::SetAllocator(&kitAllocator);
    // A system of 2 x 1 texels (its albedo texture the same, rendered at 4 x 2), one chart.
    Hash128 systemGuid, dataKey;
    systemGuid.u64[0] = 0x51, dataKey.u64[0] = 0x52;
    GISystemDescription system;
    system.systemGuid = systemGuid;
    system.width = 2;
    system.height = 1;
    for (int32_t i = 0; i < 2; ++i)
    {
        system.positions.insert(system.positions.end(), {float(i), 0.0f, 0.0f, 1.0f});
        system.normals.insert(system.normals.end(), {0.0f, 1.0f, 0.0f, 0.0f});
        system.points.push_back({{float(i), 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}});
        system.directionality.push_back(0x80808000u);
        system.chartIds.push_back(1);
    }
    Hash128 material;
    material.u64[0] = 0x53;
    system.materials.push_back(material);
    system.visibility.assign(32, 0xff);
    TempFolder folder;
    ASSERT_TRUE(WriteGIBlockFiles(folder.Path(), MakeGISystemBlockFiles(dataKey, system)));
    GIDataStore store;
    ASSERT_TRUE(store.LoadInputWorkspace(folder.Path(), dataKey));
    ASSERT_TRUE(store.LoadSystemCore(folder.Path(), dataKey));
    ASSERT_TRUE(store.LoadMaterialData(folder.Path(), dataKey));
    RadiosityData* data = store.FindSystemData(dataKey);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->GetAlbedoTextureData(), nullptr);

    // One renderer over the whole system: a quad whose second texture coordinates span 0..1.
    Mesh* quad = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(quad);
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    quad->SetVertices(positions, 4);
    quad->SetUVs(0, uvs, 2, 4);
    quad->SetUVs(1, uvs, 2, 4);
    quad->SetTriangles(triangles, 6, 0);
    Shader* emissive = m_Mapper->FindShader("Unlit/ColorEmissive");
    ASSERT_NE(emissive, nullptr);
    Vexel::Material* surface = MakeMaterial(emissive);
    surface->SetColor(PropertyNameToID("_Color"), ColorRGBA(0.4f, 0.6f, 0.8f, 1.0f));
    surface->SetColor(PropertyNameToID("_EmissionColor"), ColorRGBA(20.0f * 97.0f / 255.0f, 0.0f, 10.0f * 97.0f / 255.0f, 1.0f));
    surface->SetLightmapFlags(1);
    MeshRenderer& renderer = AddQuadObject("GI Surface", surface, Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    renderer.GetGameObject().QueryComponent<MeshFilter>()->SetSharedMesh(quad->GetInstanceID());
    LightmapSettings* settings = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(settings);
    settings->SetDefaultValues();
    EnlightenSceneMapping& mapping = settings->m_EnlightenSceneMapping;
    EnlightenRendererInformation entry;
    entry.renderer = renderer.GetInstanceID();
    entry.dynamicLightmapSTInSystem = Vector4f(1, 1, 0, 0);
    entry.systemId = 0;
    mapping.m_Renderers.push_back(entry);
    EnlightenSystemInformation info;
    info.rendererIndex = 0;
    info.rendererSize = 1;
    info.inputSystemHash = systemGuid;
    info.radiositySystemHash = dataKey;
    mapping.m_Systems.push_back(info);
    mapping.RebuildRendererLookup();
    SetManagerInContext(kLightmapSettings, settings);

    const size_t bytes = 2 * 1 * 4;
    std::memset(data->emissiveTextureData, 0x77, bytes);
    ASSERT_TRUE(RefreshGISystemMaterials(systemGuid, data, &mapping, false, false));
    for (size_t texel = 0; texel < 2; ++texel)
    {
        const uint8_t* albedo = data->albedoTextureData + texel * 4;
        EXPECT_EQ(int(albedo[0]), 102) << texel;
        EXPECT_EQ(int(albedo[1]), 153) << texel;
        EXPECT_EQ(int(albedo[2]), 204) << texel;
        EXPECT_EQ(int(albedo[3]), 255) << texel;
    }
    EXPECT_EQ(std::vector<uint8_t>(data->emissiveTextureData, data->emissiveTextureData + bytes), std::vector<uint8_t>(bytes, 0))
        << "emission off: all zeros, whatever the material emits";
    float colour[3] = {1, 1, 1};
    ASSERT_TRUE(GIKit::GetEmissiveBufferColour(data->GetEmissiveBuffer(), 0, colour));
    EXPECT_EQ(colour[0], 0.0f);

    // With emission on the material's emission is captured in the kit's fixed point.
    ASSERT_TRUE(RefreshGISystemMaterials(systemGuid, data, &mapping, true, false));
    for (size_t texel = 0; texel < 2; ++texel)
    {
        const uint8_t* glow = data->emissiveTextureData + texel * 4;
        EXPECT_EQ(int(glow[0]), 20) << texel;
        EXPECT_EQ(int(glow[1]), 0) << texel;
        EXPECT_EQ(int(glow[2]), 10) << texel;
    }
    ASSERT_TRUE(GIKit::GetEmissiveBufferColour(data->GetEmissiveBuffer(), 0, colour));
    EXPECT_NEAR(colour[0], 20.0f * 97.0f / 255.0f, 1e-4f);
    SetManagerInContext(kLightmapSettings, nullptr);
    store.Clear();
    GIKit::SetAllocator(nullptr);
    EXPECT_EQ(kitAllocator.GetLiveBlockCount(), 0);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, GIInputsGLES, testing::Values(3, 2));
