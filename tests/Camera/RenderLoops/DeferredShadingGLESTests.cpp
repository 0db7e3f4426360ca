// The deferred shading loop on Mesa's OpenGL ES 3 with the deferred capability forced, through the
// content builder's "Hidden/Internal-DeferredShading" and a test object shader whose "DEFERRED" pass
// writes the four G-buffer targets: the G-buffer clear with clear flags 4, the stencil classes of
// covered pixels and their light-layer bits, and the forward fallback of an object without a
// deferred pass. The stencil is read back by drawing white where a stencil test passes.
#include <memory>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"
#include "tests/Camera/Shadows/ShadowTestSupport.h"

namespace
{
using effectstest::RGBA;
enum : int64_t { kDeferredObjectShaderPathID = 131 };

const char kDeferredObjectText[] =
    "Shader \"Test/DeferredObject\" {\n"
    "  SubShader {\n"
    "    Pass {\n"
    "      Tags { \"LightMode\" = \"Deferred\" }\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } }\n"
    "    }\n"
    "  }\n"
    "}\n";
// Albedo red, specular grey, the normal facing the camera, emission black (exp2(-0) in the light buffer).
const char kDeferredObjectGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "layout(location = 1) out mediump vec4 SV_Target1;\n"
    "layout(location = 2) out mediump vec4 SV_Target2;\n"
    "layout(location = 3) out mediump vec4 SV_Target3;\n"
    "void main()\n"
    "{\n"
    "    SV_Target0 = vec4(1.0, 0.0, 0.0, 1.0);\n"
    "    SV_Target1 = vec4(0.5, 0.5, 0.5, 0.5);\n"
    "    SV_Target2 = vec4(0.5, 0.5, 0.0, 1.0);\n"
    "    SV_Target3 = vec4(1.0, 1.0, 1.0, 1.0);\n"
    "}\n"
    "#endif\n";

class DeferredShadingGLES : public effectstest::EffectsGLES
{
protected:
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> ExtraShaders() const override
    {
        const std::vector<uint8_t> blob = MakeSubProgramBlob(
            {MakeBinaryShaderRecord(effectstest::kGLES3Program, kDeferredObjectGLES3), MakeBinaryShaderRecord(effectstest::kGLES3Program, "")});
        return {{kDeferredObjectShaderPathID,
                 MakeShaderObjectStream("Test/DeferredObject", kDeferredObjectText, uint32_t(blob.size()), CompressShaderBlob(blob), {}, true)}};
    }
    // The lights' volume meshes beside the shaders.
    void AddObjects(SerializedFileWriter& writer) override
    {
        const std::pair<Mesh*, int64_t> volumes[] = {{MakeBuiltinSphereVolumeMesh("icosahedron", 0), kBuiltinIcosahedronMeshPathID},
                                                     {MakeBuiltinSphereVolumeMesh("icosphere", 2), kBuiltinIcosphereMeshPathID},
                                                     {MakeBuiltinPyramidMesh(), kBuiltinPyramidMeshPathID}};
        for (const auto& volume : volumes)
        {
            m_Written.push_back(volume.first);
            writer.AddObject(*volume.first, volume.second);
        }
    }
    void ObjectsWritten() override
    {
        for (Mesh* mesh : m_Written)
            Object::DeleteObject(mesh);
        m_Written.clear();
    }
    std::vector<Mesh*> m_Written;
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        SetDirtyRendererUpdate(&Renderer::UpdatePendingRenderers);
        // Shaders keep their deferred passes only where the device has the path.
        GetGraphicsCaps().hasDeferredShading = true;
        m_Settings = std::make_unique<shadowtest::SettingsScope>(50.0f, 1, 1, false);
        m_Settings->Level().shadows = 0;
        m_Settings->Level().antiAliasing = 0;
        Shader* shading = m_Mapper->FindShader("Hidden/Internal-DeferredShading");
        ASSERT_NE(shading, nullptr);
        GetGraphicsSettings().m_Deferred.m_Shader = shading->GetInstanceID();
        GetGraphicsSettings().m_DeferredReflections.m_Mode = 0;
        m_Camera->SetRenderingPath(Camera::kPathDeferred);
        m_Camera->SetOrthographic(false);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0, 0, 1, 1));
        ASSERT_EQ(m_Camera->GetRenderingPath(), Camera::kPathDeferred);
        m_Target = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
        m_Objects.push_back(m_Target);
        m_Target->SetWidth(16);
        m_Target->SetHeight(8);
        m_Target->SetDepthFormat(2);
        ASSERT_TRUE(m_Target->Create());
        m_Camera->SetTargetTexture(m_Target, m_Target->GetColorSurface(), m_Target->GetDepthSurface());
        m_Ready = true;
    }
    void TearDown() override
    {
        if (m_Ready)
        {
            m_Camera->SetTargetTexture(nullptr, nullptr, nullptr);
            RenderTexture::SetActive(nullptr);
            for (GameObject* quad : m_QuadObjects)
                DestroyObjectHighLevel(quad);
            m_QuadObjects.clear();
            Renderer::UpdatePendingRenderers(true);
            SetDirtyRendererUpdate(nullptr);
        }
        DeferredRenderLoop::ReleaseMaterials();
        m_Settings.reset();
        EffectsGLES::TearDown();
    }
    Vexel::Material* DeferredMaterial()
    {
        Shader* shader = m_Resources->Load(kDeferredObjectShaderPathID);
        EXPECT_NE(shader, nullptr);
        return MakeMaterial(shader);
    }
    // The target's pixels whose stencil, under readMask, equals ref: white, the rest black.
    std::vector<uint8_t> StencilWhere(uint8_t readMask, uint8_t ref)
    {
        if (m_White == nullptr)
        {
            m_White = MakeMaterial(m_Mapper->FindShader("Unlit/Color"));
            m_White->SetColor(PropertyNameToID("_Color"), ColorRGBA(1, 1, 1, 1));
        }
        RenderTexture::SetActive(m_Target);
        m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        GlobalShaderState& state = *GetGlobalShaderState();
        const ChannelAssigns* pass = m_White->SetPass(0, state, 0);
        GfxStencilStateDesc stencil;
        stencil.stencilEnable = 1;
        stencil.readMask = readMask;
        stencil.writeMask = 0;
        stencil.stencilFuncFront = stencil.stencilFuncBack = 3;
        m_Device->SetStencilState(m_Device->CreateStencilState(stencil), ref);
        GfxDepthStateDesc depth;
        depth.depthWrite = 0;
        depth.depthFunc = 8;
        m_Device->SetDepthState(m_Device->CreateDepthState(depth));
        GfxRasterStateDesc raster;
        raster.cullMode = 0;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        {
            const DeviceMatrixScope scope(*m_Device);
            LoadFullScreenOrthoMatrix(*m_Device, -1.0f, 100.0f);
            m_Device->SetWorldMatrix(Matrix4x4f());
            m_Device->ImmediateBegin(kPrimitiveQuads, pass);
            const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (const auto& c : corners)
                m_Device->ImmediateVertex(c[0], c[1], 0.5f);
            m_Device->ImmediateEnd();
        }
        GfxStencilStateDesc off;
        m_Device->SetStencilState(m_Device->CreateStencilState(off), 0);
        return Read(m_Target);
    }
    void CullAndRender()
    {
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
    }

    std::unique_ptr<shadowtest::SettingsScope> m_Settings;
    shadowtest::Lights m_Lights;
    RenderTexture* m_Target = nullptr;
    Vexel::Material* m_White = nullptr;
    bool m_Ready = false;
};

// The camera at the origin looks along +z with a 60 degree field of view: at distance 5 the view is
// about 11.5 wide and 5.8 high. The left half holds a deferred object on layer 0, the right half an
// object without a deferred pass; a light that leaves layer 0 unlit gives that layer bit 3.
TEST_P(DeferredShadingGLES, CoveredPixelsCarryTheirStencilClassAndTheFallbackIsDrawnForward)
{
    SharedLightData& light = m_Lights.Add(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    light.m_CullingMask = ~1u;
    light.m_Shadows.m_Type = 0;
    Vexel::Material* green = MakeMaterial(m_Mapper->FindShader("Unlit/Color"));
    green->SetColor(PropertyNameToID("_Color"), ColorRGBA(0, 1, 0, 1));
    AddQuadObject("deferred", DeferredMaterial(), Vector3f(-3.0f, 0.0f, 5.0f), Vector3f(6.0f, 7.0f, 1.0f));
    AddQuadObject("fallback", green, Vector3f(3.0f, 0.0f, 5.0f), Vector3f(6.0f, 7.0f, 1.0f));
    ASSERT_NE(DeferredRenderLoop::GetShadingMaterial(), nullptr);
    CullAndRender();
    ASSERT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    const std::vector<uint8_t> colors = Read(m_Target);
    EXPECT_EQ(At(colors, 12, 4), RGBA(0, 255, 0)) << "the fallback object is drawn by the forward loop";
    const std::vector<uint8_t> covered = StencilWhere(kDeferredStencilCovered, kDeferredStencilCovered);
    const std::vector<uint8_t> layerBit = StencilWhere(kDeferredStencilLightLayerMask, 1 << 3);
    const std::vector<uint8_t> noBaked = StencilWhere(kDeferredStencilNoBakedLighting, kDeferredStencilNoBakedLighting);
    for (int32_t x : {1, 6})
    {
        EXPECT_EQ(At(covered, x, 4), RGBA(255, 255, 255)) << x;
        EXPECT_EQ(At(layerBit, x, 4), RGBA(255, 255, 255)) << x;
        EXPECT_EQ(At(noBaked, x, 4), RGBA(255, 255, 255)) << x;
    }
    // Forward objects leave the stencil alone.
    for (int32_t x : {9, 14})
    {
        EXPECT_EQ(At(covered, x, 4), RGBA(0, 0, 0)) << x;
        EXPECT_EQ(At(layerBit, x, 4), RGBA(0, 0, 0)) << x;
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DeferredShadingGLES, ClearFlagsFourKeepTheCameraDepthAndStencilAndClearTheGBufferColours)
{
    // The pool's free textures of the G-buffer's kinds, filled red, are the ones the pass takes.
    std::vector<RenderTexture*> stale;
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t format = i < 2 ? 0 : (GetGraphicsCaps().supportsRenderTextureFormat[8] ? 8 : 0);
        RenderTexture* texture = GetTemporaryRenderTexturePool()->GetTempBuffer(16, 8, 0, format, 0, i < 2 ? 0 : 1, 1);
        ASSERT_NE(texture, nullptr);
        texture->EnsureCreated();
        Fill(texture, ColorRGBA(1, 0, 0, 1));
        stale.push_back(texture);
    }
    for (RenderTexture* texture : stale)
        GetTemporaryRenderTexturePool()->ReleaseTempBuffer(texture);
    RenderTexture::SetActive(m_Target);
    m_Device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(0, 0, 0, 1), 1.0f, 0x5A);
    m_Camera->SetClearFlags(4);

    RenderLoop* loop = CreateRenderLoop(*m_Camera);
    CullResults results;
    m_Camera->Cull(results);
    GlobalShaderState& state = *GetGlobalShaderState();
    m_Camera->SetupRender(state, kRenderFlagSetRenderTarget);
    loop->Run(kRenderLoopDeferred, results, nullptr, false);
    ASSERT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    for (int32_t i = 0; i < 3; ++i)
    {
        RenderTexture* target = loop->GetBuiltinTexture(kBuiltinTextureGBuffer0 + i);
        ASSERT_NE(target, nullptr) << i;
        const std::vector<uint8_t> pixels = Read(target);
        EXPECT_EQ(At(pixels, 3, 3), RGBA(0, 0, 0, 0)) << "G-buffer target " << i;
    }
    loop->ReleaseBuiltinTextures();
    DeleteRenderLoop(loop);
    const std::vector<uint8_t> kept = StencilWhere(0xFF, 0x5A);
    for (int32_t x : {0, 8, 15})
        EXPECT_EQ(At(kept, x, 4), RGBA(255, 255, 255)) << x;
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, DeferredShadingGLES, testing::Values(3));
}
