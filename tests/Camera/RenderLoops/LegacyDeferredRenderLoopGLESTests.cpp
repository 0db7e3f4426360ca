// The legacy deferred loop on Mesa (ES 3 and ES 2) with the pre-pass capability forced on, the
// content builder's lighting shader named by the graphics settings and a test shader whose final
// pass multiplies its colour by the light buffer: the substitute light buffer, a scene without
// lights against the forward loop's image, the depth texture each renderer hands back, the
// fallback list, and the lighting material made once.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LegacyDeferredRenderLoop.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/PrePassLightingShaderContent.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"
#include "tests/Camera/Shadows/ShadowTestSupport.h"

namespace
{
enum : int64_t { kPrePassColorShaderPathID = 131 };

LightLayerTable NoLayers()
{
    LightLayerTable layers;
    BuildLightLayerTable(layers, 0);
    return layers;
}

// Pass 0 ("FORWARDBASE") draws "_Color" for the forward loop; pass 1 "PREPASSBASE" writes a normal
// facing the camera; pass 2 "PREPASSFINAL" multiplies "_Color" by "_LightBuffer" at the pixel.
const char kPrePassColorText[] =
    "Shader \"Test/PrePassColor\" {\n"
    "  Properties { _Color (\"Color\", Color) = (1,1,1,1) }\n"
    "  SubShader {\n"
    "    Pass {\n"
    "      Tags { \"LightMode\" = \"ForwardBase\" }\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } SubProgram \"gles \" { GpuProgramIndex 2 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } SubProgram \"gles \" { GpuProgramIndex 3 } }\n"
    "    }\n"
    "    Pass {\n"
    "      Tags { \"LightMode\" = \"PrePassBase\" }\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 4 } SubProgram \"gles \" { GpuProgramIndex 6 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 5 } SubProgram \"gles \" { GpuProgramIndex 7 } }\n"
    "    }\n"
    "    Pass {\n"
    "      Tags { \"LightMode\" = \"PrePassFinal\" }\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 8 } SubProgram \"gles \" { GpuProgramIndex 10 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 9 } SubProgram \"gles \" { GpuProgramIndex 11 } }\n"
    "    }\n"
    "  }\n"
    "}\n";

std::string GLES3Program(const std::string& uniforms, const std::string& colour)
{
    return "#version 300 es\n"
           "#ifdef VERTEX\n"
           "in highp vec4 in_POSITION0;\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "precision mediump float;\n" +
           uniforms +
           "layout(location = 0) out mediump vec4 SV_Target0;\n"
           "void main() { SV_Target0 = " +
           colour +
           "; }\n"
           "#endif\n";
}
std::string GLES2Program(const std::string& uniforms, const std::string& colour)
{
    std::string text = "#version 100\n"
                       "#ifdef VERTEX\n"
                       "attribute highp vec4 _glesVertex;\n"
                       "uniform highp mat4 glstate_matrix_mvp;\n"
                       "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n"
                       "precision mediump float;\n" +
                       uniforms + "void main() { gl_FragColor = " + colour + "; }\n#endif\n";
    size_t at;
    while ((at = text.find("texture(")) != std::string::npos)
        text.replace(at, 8, "texture2D(");
    return text;
}

std::vector<uint8_t> PrePassColorShaderStream()
{
    const std::string colour = "uniform mediump vec4 _Color;\n";
    const std::string final = "uniform mediump vec4 _Color;\nuniform mediump sampler2D _LightBuffer;\n";
    const std::string lit = "_Color * texture(_LightBuffer, gl_FragCoord.xy / vec2(16.0, 8.0))";
    std::vector<std::vector<uint8_t>> records;
    const std::pair<std::string, std::string> passes[] = {{colour, "_Color"}, {"", "vec4(0.5, 0.5, 0.0, 1.0)"}, {final, lit}};
    for (const auto& pass : passes)
    {
        records.push_back(MakeBinaryShaderRecord(effectstest::kGLES3Program, GLES3Program(pass.first, pass.second)));
        records.push_back(MakeBinaryShaderRecord(effectstest::kGLES3Program, ""));
        records.push_back(MakeBinaryShaderRecord(effectstest::kGLES2Program, GLES2Program(pass.first, pass.second)));
        records.push_back(MakeBinaryShaderRecord(effectstest::kGLES2Program, ""));
    }
    const std::vector<uint8_t> blob = MakeSubProgramBlob(records);
    return MakeShaderObjectStream("Test/PrePassColor", kPrePassColorText, uint32_t(blob.size()), CompressShaderBlob(blob), {}, true);
}

class LegacyDeferredGLES : public effectstest::EffectsGLES
{
protected:
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> ExtraShaders() const override
    {
        return {{kPrePassColorShaderPathID, PrePassColorShaderStream()}};
    }
    // The lights' volume meshes.
    void AddObjects(SerializedFileWriter& writer) override { AddBuiltinMeshes(writer); }
    void ObjectsWritten() override { ReleaseBuiltinMeshes(); }
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().hasPrePassLighting = true;
        SetDirtyRendererUpdate(&Renderer::UpdatePendingRenderers);
        m_Settings = static_cast<GraphicsSettings*>(Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Settings->SetDefaultValues();
        m_Objects.push_back(m_Settings);
        Shader* lighting = m_Resources->Load(kPrePassLightingShaderPathID);
        ASSERT_NE(lighting, nullptr);
        m_Settings->m_LegacyDeferred.m_Shader = lighting->GetInstanceID();
        SetManagerInContext(kGraphicsSettings, m_Settings);
        m_PrePassColor = m_Resources->Load(kPrePassColorShaderPathID);
        ASSERT_NE(m_PrePassColor, nullptr);
        // A camera with a 60 degree field of view at the origin looking along +z; the quads stand 5 units away.
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
        m_Camera->SetFieldOfView(60.0f);
        m_Camera->SetRenderingPath(Camera::kPathLegacyDeferred);
        m_Ready = true;
    }
    void TearDown() override
    {
        if (m_Ready)
        {
            // The lighting material goes with the shader it was made from (at shutdown the player
            // deletes every object); the next use makes it again.
            DeleteMaterialsOf(m_Resources->Load(kPrePassLightingShaderPathID));
            SetManagerInContext(kGraphicsSettings, nullptr);
            GetGraphicsCaps() = m_SavedCaps;
            SetDirtyRendererUpdate(nullptr);
        }
        EffectsGLES::TearDown();
    }

    Vexel::Material* ColorMaterial(Shader* shader, const ColorRGBA& color)
    {
        Vexel::Material* material = MakeMaterial(shader);
        material->SetColor(PropertyNameToID("_Color"), color);
        return material;
    }
    // Red and green quads of the pre-pass shader, a blue one of "Unlit/Color" (no pre-pass subshader).
    void AddScene()
    {
        AddQuadObject("Red", ColorMaterial(m_PrePassColor, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f)), Vector3f(-2.0f, 0.0f, 5.0f), Vector3f(1.5f, 1.5f, 1.0f));
        AddQuadObject("Green", ColorMaterial(m_PrePassColor, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f)), Vector3f(2.0f, 0.0f, 5.0f), Vector3f(1.5f, 1.5f, 1.0f));
        AddQuadObject("Blue", ColorMaterial(m_Mapper->FindShader("Unlit/Color"), ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f)), Vector3f(0.0f, 0.0f, 5.0f),
                      Vector3f(1.0f, 1.0f, 1.0f));
    }
    std::vector<uint8_t> RenderCamera()
    {
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
        RenderTexture::SetActive(nullptr);
        return Read(nullptr);
    }
    // A render loop of the camera's with its lists built from a cull; the caller deletes it.
    RenderLoop* PreparedLoop(CullResults& results)
    {
        m_Camera->Cull(results);
        RenderLoop* loop = CreateRenderLoop(*m_Camera);
        loop->cullResults = &results;
        loop->PrepareCameraData(false, false);
        loop->BuildObjectLists(nullptr, 0);
        return loop;
    }
    // The legacy loop's whole pass over a culled loop and what it hands back.
    struct LegacyRun
    {
        CullResults results;
        RenderObjectDataList fallback{kMemDynamicArray};
        RenderTexture* depth = nullptr;
        RenderTexture* depthNormals = nullptr;
        bool resolved = false;
    };
    // The caller deletes the loop.
    RenderLoop* RunLegacyLoop(LegacyRun& run)
    {
        RenderLoop* loop = PreparedLoop(run.results);
        LegacyDeferredRenderLoop::Run(*loop, loop->opaqueObjects, run.fallback, run.depth, run.depthNormals, run.results.activeLights,
                                      run.resolved);
        return loop;
    }
    static std::vector<Object*> MaterialsOf(const Shader* shader)
    {
        dynamic_array<Object*> materials(kMemTempAlloc);
        Object::FindAllDerivedObjects(Vexel::Material::kClassID, materials, false);
        std::vector<Object*> found;
        for (Object* material : materials)
            if (shader != nullptr && static_cast<Vexel::Material*>(material)->GetShaderInstanceID() == shader->GetInstanceID())
                found.push_back(material);
        return found;
    }
    static void DeleteMaterialsOf(const Shader* shader)
    {
        for (Object* material : MaterialsOf(shader))
            Object::DeleteObject(material);
    }

    GraphicsCaps m_SavedCaps;
    GraphicsSettings* m_Settings = nullptr;
    Shader* m_PrePassColor = nullptr;
    bool m_Ready = false;
};

TEST_P(LegacyDeferredGLES, PathTwoNeedsThePrePassCapabilityAndNoOrthographicCamera)
{
    EXPECT_EQ(Camera::kPathLegacyDeferred, m_Camera->GetRenderingPath());
    GetGraphicsCaps().hasPrePassLighting = false;
    EXPECT_EQ(Camera::kPathForward, m_Camera->GetRenderingPath());
    GetGraphicsCaps().hasPrePassLighting = true;
    m_Camera->SetOrthographic(true);
    EXPECT_EQ(Camera::kPathForward, m_Camera->GetRenderingPath());
}

TEST_P(LegacyDeferredGLES, WithoutLightsTheSubstituteLightBufferIsClearedWhiteOrBlackForHDR)
{
    for (const bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr ? "hdr" : "ldr");
        RenderLoop* loop = CreateRenderLoop(*m_Camera);
        RenderTexture* lightBuffer = nullptr;
        LegacyDeferredRenderLoop::RenderLighting(*loop, DeferredLightList(), nullptr, 0, nullptr, lightBuffer, Vector4f(0, 0, 0, 0), NoLayers(),
                                                 false, hdr);
        ASSERT_NE(lightBuffer, nullptr);
        EXPECT_STREQ("Fake Light Buffer", lightBuffer->GetName());
        EXPECT_EQ(16, lightBuffer->GetWidth());
        EXPECT_EQ(16, lightBuffer->GetHeight());
        EXPECT_EQ(lightBuffer, loop->GetBuiltinTexture(kBuiltinTextureLegacyDeferredLight));
        const std::vector<uint8_t> pixels = ReadSurface(lightBuffer->GetColorSurface(), 16, 16);
        const uint8_t expected = hdr ? 0 : 255;
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [&](uint8_t v) { return v == expected; }));
        RenderTexture::SetActive(nullptr);
        loop->ReleaseBuiltinTextures();
        DeleteRenderLoop(loop);
    }
    // The lighting material is made once and reused.
    EXPECT_EQ(1u, MaterialsOf(m_Resources->Load(kPrePassLightingShaderPathID)).size());
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(LegacyDeferredGLES, WithoutTheLightingShaderThereIsNoLightBufferAndObjectsReadWhite)
{
    // A material an earlier render cached goes too: its cache holds an instance id, not a pointer.
    DeleteMaterialsOf(m_Resources->Load(kPrePassLightingShaderPathID));
    m_Settings->m_LegacyDeferred.m_Shader = 0;
    RenderLoop* loop = CreateRenderLoop(*m_Camera);
    RenderTexture* lightBuffer = nullptr;
    LegacyDeferredRenderLoop::RenderLighting(*loop, DeferredLightList(), nullptr, 0, nullptr, lightBuffer, Vector4f(0, 0, 0, 0), NoLayers(),
                                             false, false);
    EXPECT_EQ(lightBuffer, nullptr);
    DeleteRenderLoop(loop);

    // The final pass reads the built-in white texture in its place.
    CreateBuiltinTextures();
    AddScene();
    const std::vector<uint8_t> pixels = RenderCamera();
    EXPECT_EQ(effectstest::RGBA(255, 0, 0), At(pixels, 4, 4));
    EXPECT_EQ(effectstest::RGBA(0, 255, 0), At(pixels, 10, 4));
    DestroyBuiltinTexturesForTests();
}

TEST_P(LegacyDeferredGLES, AnUnlitSceneMatchesTheForwardLoop)
{
    AddScene();
    const std::vector<uint8_t> deferred = RenderCamera();
    m_Camera->SetRenderingPath(Camera::kPathForward);
    const std::vector<uint8_t> forward = RenderCamera();
    ASSERT_EQ(forward.size(), deferred.size());
    // Both draw the same colours: 8-bit rounding of the white light buffer's product is the only
    // difference allowed.
    const int kTolerance = 2;
    for (size_t i = 0; i < forward.size(); ++i)
        ASSERT_LE(std::abs(int(forward[i]) - int(deferred[i])), kTolerance) << "byte " << i;
    // The scene is really there: red and green through the pre-pass, blue through the fallback.
    EXPECT_EQ(effectstest::RGBA(255, 0, 0), At(deferred, 4, 4));
    EXPECT_EQ(effectstest::RGBA(0, 0, 255), At(deferred, 7, 4));
    EXPECT_EQ(effectstest::RGBA(0, 255, 0), At(deferred, 10, 4));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(LegacyDeferredGLES, DepthTextureIsTheBasePassDepthOnES2AndTheResolvedDepthOnES3)
{
    AddScene();
    LegacyRun run;
    RenderLoop* loop = RunLegacyLoop(run);
    ASSERT_NE(run.depth, nullptr);
    if (GetParam() == 2)
    {
        EXPECT_STREQ("Deferred BasePassDepth", run.depth->GetName());
        EXPECT_EQ(run.depth, loop->GetBuiltinTexture(kBuiltinTextureLegacyDeferredDepth));
        EXPECT_TRUE(run.resolved);
    }
    else
    {
        EXPECT_STREQ("Deferred Depth", run.depth->GetName());
        EXPECT_EQ(run.depth, loop->GetBuiltinTexture(kBuiltinTextureResolvedDepth));
        EXPECT_NE(nullptr, loop->GetBuiltinTexture(kBuiltinTextureLegacyDeferredNormals));
        EXPECT_EQ(nullptr, loop->GetBuiltinTexture(kBuiltinTextureLegacyDeferredDepth));
        EXPECT_TRUE(run.resolved);
    }
    EXPECT_EQ(nullptr, run.depthNormals);
    // The quad without a pre-pass subshader is left to the forward fallback.
    ASSERT_EQ(1u, run.fallback.size());
    EXPECT_EQ(m_Mapper->FindShader("Unlit/Color"), run.fallback[0].shader);
    loop->ReleaseBuiltinTextures();
    DeleteRenderLoop(loop);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(LegacyDeferredGLES, DirectionalLightFillsACameraSizedLightBufferThatTheFinalPassReads)
{
    // A half-bright light shining along +z onto the quads' camera-facing normals.
    shadowtest::Lights lights;
    SharedLightData& light = lights.Add(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
    light.m_Shadows.m_Type = 0;
    light.m_FinalColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    AddScene();
    LegacyRun run;
    RenderLoop* loop = RunLegacyLoop(run);
    RenderTexture* lightBuffer = loop->GetBuiltinTexture(kBuiltinTextureLegacyDeferredLight);
    ASSERT_NE(lightBuffer, nullptr);
    EXPECT_STREQ("Light Buffer", lightBuffer->GetName());
    const PixelRect size = m_Camera->GetPixelRect();
    EXPECT_EQ(size.width, lightBuffer->GetWidth());
    EXPECT_EQ(size.height, lightBuffer->GetHeight());
    loop->ReleaseBuiltinTextures();
    DeleteRenderLoop(loop);

    // Through the whole camera: the light multiplies the white buffer, so the pre-pass quads come
    // out at half brightness; the fallback quad is unlit.
    const std::vector<uint8_t> pixels = RenderCamera();
    EXPECT_NEAR(int(At(pixels, 4, 4)[0]), 128, 2);
    EXPECT_NEAR(int(At(pixels, 10, 4)[1]), 128, 2);
    EXPECT_EQ(effectstest::RGBA(0, 0, 255), At(pixels, 7, 4));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, LegacyDeferredGLES, testing::Values(3, 2));
}
