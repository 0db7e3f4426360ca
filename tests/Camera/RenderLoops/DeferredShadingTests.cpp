// The deferred shading loop on the recording device: the G-buffer pass's fallback objects and
// receiver bounds; the state each light's draws are made with (cull,
// depth test, stencil, blend), which volume mesh a point light takes, the order of the lights, and
// what an HDR camera's deferred pass takes from the pool and leaves out. The volume meshes come from
// a built-in resources file holding the content builder's meshes.
#include <functional>
#include <memory>
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LegacyDeferredRenderLoop.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"
#include "tests/Camera/Shadows/ShadowTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

namespace
{
// Every draw with the states it was made with.
class LightRecordingDevice : public ShaderTestDevice
{
public:
    struct Draw
    {
        bool quad;
        uint32_t indexCount;
        int32_t cull;
        int32_t depthFunc;
        GfxStencilStateDesc stencil;
        int32_t stencilRef;
        GfxBlendStateDesc blend;
    };

    LightRecordingDevice() : ShaderTestDevice(kGfxRendererNone) {}

    void SetRasterState(const GfxRasterState* state) override
    {
        ShaderTestDevice::SetRasterState(state);
        if (state != nullptr)
            m_Cull = state->desc.cullMode;
    }
    void SetDepthState(const GfxDepthState* state) override
    {
        ShaderTestDevice::SetDepthState(state);
        if (state != nullptr)
            m_DepthFunc = state->desc.depthFunc;
    }
    void SetStencilState(const GfxStencilState* state, int32_t ref) override
    {
        ShaderTestDevice::SetStencilState(state, ref);
        if (state != nullptr)
            m_Stencil = state->desc;
        m_StencilRef = ref;
    }
    void SetBlendState(const GfxBlendState* state) override
    {
        ShaderTestDevice::SetBlendState(state);
        if (state != nullptr)
            m_Blend = state->desc;
    }
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        ShaderTestDevice::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        if (!m_InImmediate)
            draws.push_back({false, rangeCount > 0 ? ranges[0].indexCount : 0, m_Cull, m_DepthFunc, m_Stencil, m_StencilRef, m_Blend});
    }
    void ImmediateEnd() override
    {
        m_InImmediate = true;
        ShaderTestDevice::ImmediateEnd();
        m_InImmediate = false;
        draws.push_back({true, 0, m_Cull, m_DepthFunc, m_Stencil, m_StencilRef, m_Blend});
    }

    std::vector<Draw> draws;

private:
    int32_t m_Cull = 2, m_DepthFunc = 4, m_StencilRef = 0;
    bool m_InImmediate = false;
    GfxStencilStateDesc m_Stencil;
    GfxBlendStateDesc m_Blend;
};

// Two passes blending by the material's "_SrcBlend" and "_DstBlend", as the deferred shading shader's.
std::string ShadingShaderText()
{
    std::string pass = "    Pass {\n      ZWrite Off Blend [_SrcBlend] [_DstBlend]\n" + SupportedPrograms() + "    }\n";
    return "Shader \"Hidden/Test Deferred Shading\" {\n  Properties { _SrcBlend (\"\", Float) = 1 _DstBlend (\"\", Float) = 0 }\n"
           "  SubShader {\n" + pass + pass + "  }\n}\n";
}

class DeferredLightingTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        m_Recorder = std::make_unique<LightRecordingDevice>();
        m_Resources = std::make_unique<BuiltinShaderResources>();
        ASSERT_TRUE(m_Resources->WriteAndLoad({}, [](SerializedFileWriter& writer) { AddBuiltinMeshes(writer); }));
        ReleaseBuiltinMeshes();
        m_Settings = std::make_unique<shadowtest::SettingsScope>(50.0f, 1, 1, false);
        m_Settings->Level().shadows = 0;
        m_Settings->Level().antiAliasing = 0;
        Shader* shader = MakeShader(ShadingShaderText());
        GetGraphicsSettings().m_Deferred.m_Shader = shader->GetInstanceID();
        GetGraphicsSettings().m_DeferredReflections.m_Mode = 0;
        m_Material = DeferredRenderLoop::GetShadingMaterial();
        ASSERT_NE(m_Material, nullptr);
        m_Loop->worldToCamera = m_Camera->GetWorldToCameraMatrix();
        m_SavedCaps = GetGraphicsCaps();
        // A device's size limits: the defaults from before any device hold 128-pixel targets.
        GetGraphicsCaps().maxRenderTextureSize = GetGraphicsCaps().maxTextureSize = 4096;
    }
    void TearDown() override
    {
        GetGraphicsCaps() = m_SavedCaps;
        m_Active.Clear();
        // The path's materials and the default material the volume marks use go with the test.
        DeferredRenderLoop::ReleaseMaterials();
        if (Material* defaultMaterial = Material::GetDefault())
            Object::DeleteObject(defaultMaterial);
        Material::CleanupClass();
        m_Settings.reset();
        m_Resources.reset();
        m_Recorder.reset();
        RenderLoopTest::TearDown();
    }

    // A point light on the active list (it takes the light's reference).
    ActiveLight& AddLight(int32_t type, bool crossesNear, bool crossesFar, float screenHeight)
    {
        SharedLightData& light = m_Lights.Add(type, Vector3f(0.0f, 0.0f, 5.0f), Vector3f(0.0f, 0.0f, 1.0f), 2.0f);
        light.Retain();
        ActiveLight active;
        active.light = &light;
        active.type = type;
        active.crossesNear = crossesNear;
        active.crossesFar = crossesFar;
        active.cullingMask = 0xFFFFFFFFu;
        active.onScreen = true;
        active.screenRect = Rectf(0.25f, 0.25f, 0.5f, screenHeight);
        m_Active.lights.push_back(active);
        return m_Active.lights.back();
    }
    // Render textures of every format, from a temporary pool the test destroys.
    void UsePooledTargets()
    {
        for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
            GetGraphicsCaps().supportsRenderTextureFormat[format] = true;
        GetGraphicsCaps().hasRenderTextures = true;
        GetGraphicsCaps().npotRenderTextureSupport = 2;
        CreateTemporaryRenderTexturePool();
    }
    // The active lights as a light list, the one at mainIndex as its main light.
    DeferredLightList ListOfLights(std::vector<DeferredLightEntry>& entries, int32_t mainIndex)
    {
        DeferredLightList list;
        for (size_t i = 0; i < m_Active.lights.size(); ++i)
        {
            DeferredLightEntry entry;
            entry.light = &m_Active.lights[i];
            if (int32_t(i) == mainIndex)
                list.mainLight = entry;
            else
                entries.push_back(entry);
        }
        list.count = int32_t(entries.size());
        list.entries = entries.data();
        return list;
    }
    void RenderLights(int32_t mainIndex = -1)
    {
        std::vector<DeferredLightEntry> entries;
        const DeferredLightList list = ListOfLights(entries, mainIndex);
        LightLayerTable layers;
        BuildLightLayerTable(layers, 0);
        RenderTexture* targets[4] = {};
        m_Recorder->draws.clear();
        DeferredRenderLoop::RenderLighting(*m_Loop, list, nullptr, targets, Vector4f(0, 0, 0, 0), layers, false, *m_Material);
    }

    std::unique_ptr<LightRecordingDevice> m_Recorder;
    std::unique_ptr<BuiltinShaderResources> m_Resources;
    std::unique_ptr<shadowtest::SettingsScope> m_Settings;
    shadowtest::Lights m_Lights;
    ActiveLights m_Active;
    Material* m_Material = nullptr;
    GraphicsCaps m_SavedCaps;
};

enum : uint32_t { kIcosahedronIndices = 60, kIcosphereIndices = 960 };

TEST_F(DeferredLightingTest, PointLightVolumeStatesByHowItMeetsTheViewPlanes)
{
    struct Case
    {
        const char* name;
        bool crossesNear, crossesFar;
        size_t draws;          // a mark draw before the light's own
        bool quad;
        int32_t cull, depthFunc;
    };
    const Case cases[] = {
        {"inside both planes", false, false, 2, false, 2, 4},
        {"holds the camera", true, false, 1, false, 1, 5},
        {"beyond the far plane", false, true, 1, false, 2, 4},
        {"crosses both planes", true, true, 1, true, 2, 4},
    };
    for (const Case& c : cases)
    {
        m_Active.Clear();
        AddLight(kLightPoint, c.crossesNear, c.crossesFar, 0.1f);
        RenderLights();
        const auto& draws = m_Recorder->draws;
        ASSERT_EQ(draws.size(), c.draws) << c.name;
        const LightRecordingDevice::Draw& light = draws.back();
        EXPECT_EQ(light.quad, c.quad) << c.name;
        EXPECT_EQ(light.cull, c.cull) << c.name;
        EXPECT_EQ(light.depthFunc, c.depthFunc) << c.name;
        EXPECT_EQ(light.stencil.stencilFuncFront, 3) << c.name;
        const bool marked = c.draws == 2;
        EXPECT_EQ((light.stencil.readMask & kDeferredStencilVolumeMark) != 0, marked) << c.name;
        EXPECT_EQ((light.stencilRef & kDeferredStencilVolumeMark) != 0, marked) << c.name;
        EXPECT_EQ(light.stencil.readMask & 0xC0, 0x80) << c.name;
        if (marked)
        {
            // The mark: no colour, both faces, depth-fail inverts bit 4 against 0xC0.
            const LightRecordingDevice::Draw& mark = draws.front();
            EXPECT_EQ(mark.blend.renderTargetWriteMask, 0);
            EXPECT_EQ(mark.cull, 0);
            EXPECT_EQ(mark.stencil.writeMask, kDeferredStencilVolumeMark);
            EXPECT_EQ(mark.stencil.stencilZFailOpFront, 5);
            EXPECT_EQ(mark.stencilRef, 0xC0);
            // The light clears the mark as it draws.
            EXPECT_EQ(light.stencil.writeMask, kDeferredStencilVolumeMark);
            EXPECT_EQ(light.stencil.stencilPassOpFront, 1);
        }
    }
}

TEST_F(DeferredLightingTest, PointLightTakesTheFineSphereAboveAQuarterOfTheViewHeight)
{
    const std::pair<float, uint32_t> cases[] = {{0.2f, kIcosahedronIndices}, {0.25f, kIcosahedronIndices}, {0.3f, kIcosphereIndices}};
    for (const auto& c : cases)
    {
        m_Active.Clear();
        AddLight(kLightPoint, true, false, c.first);
        RenderLights();
        ASSERT_EQ(m_Recorder->draws.size(), 1u) << c.first;
        EXPECT_FALSE(m_Recorder->draws[0].quad) << c.first;
        EXPECT_EQ(m_Recorder->draws[0].indexCount, c.second) << c.first;
    }
}

TEST_F(DeferredLightingTest, MainLightIsDrawnAfterAllOthers)
{
    // The directional main light first in the active list, then two point lights on the near plane.
    AddLight(kLightDirectional, false, false, 1.0f);
    AddLight(kLightPoint, true, false, 0.1f);
    AddLight(kLightPoint, true, false, 0.5f);
    RenderLights(0);
    const auto& draws = m_Recorder->draws;
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].indexCount, kIcosahedronIndices);
    EXPECT_EQ(draws[1].indexCount, kIcosphereIndices);
    EXPECT_TRUE(draws[2].quad);
}

TEST_F(DeferredLightingTest, LightsMultiplyWithoutHDRAndAddWithIt)
{
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
        GetGraphicsCaps().supportsRenderTextureFormat[format] = true;
    const std::pair<bool, std::pair<int, int>> cases[] = {{false, {2, 0}}, {true, {1, 1}}};
    for (const auto& c : cases)
    {
        m_Camera->SetHDR(c.first);
        ASSERT_EQ(m_Camera->GetUsingHDR(), c.first);
        m_Active.Clear();
        AddLight(kLightDirectional, false, false, 1.0f);
        RenderLights();
        ASSERT_EQ(m_Recorder->draws.size(), 1u);
        EXPECT_EQ(m_Recorder->draws[0].blend.srcBlend, c.second.first) << "HDR " << c.first;
        EXPECT_EQ(m_Recorder->draws[0].blend.dstBlend, c.second.second) << "HDR " << c.first;
    }
}

TEST_F(DeferredLightingTest, HDRCameraTakesThreePooledTargetsAndRunsNoFinalPass)
{
    UsePooledTargets();
    m_Results->renderPath = kRenderLoopDeferred;
    for (bool hdr : {false, true})
    {
        m_Camera->SetHDR(hdr);
        ASSERT_EQ(m_Camera->GetUsingHDR(), hdr);
        m_Recorder->draws.clear();
        m_Loop->Run(kRenderLoopDeferred, *m_Results, nullptr, false);
        TempRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
        EXPECT_EQ(pool.GetUsedCount(), hdr ? 3u : 4u) << "HDR " << hdr;
        // Without objects or lights the final pass is the only quad.
        size_t quads = 0;
        for (const auto& draw : m_Recorder->draws)
            quads += draw.quad ? 1 : 0;
        EXPECT_EQ(quads, hdr ? 0u : 1u) << "HDR " << hdr;
        m_Loop->ReleaseBuiltinTextures();
        EXPECT_EQ(pool.GetUsedCount(), 0u);
    }
    DestroyTemporaryRenderTexturePool();
}
}

namespace
{
// The G-buffer pass's hand-over of objects without a deferred pass: each goes to the fallback list,
// and one that receives shadows inside the shadow range widens the lights' receiver bounds.
TEST_F(DeferredLightingTest, ObjectWithoutDeferredPassFallsBackAndWidensReceiverBoundsInShadowRange)
{
    GetGraphicsCaps().hasRenderTextures = true;
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
        GetGraphicsCaps().supportsRenderTextureFormat[format] = true;
    GetGraphicsCaps().npotRenderTextureSupport = 2;
    // Shaders keep their deferred passes only where the device has the deferred path.
    GetGraphicsCaps().hasDeferredShading = true;
    CreateTemporaryRenderTexturePool();
    Material* deferred = MakeMaterial(MakeShader(ShaderText("Test/Deferred", "", {"DEFERRED"})));
    Material* forward = MakeMaterial(MakeShader(ShaderText("Test/Forward", "", {"FORWARDBASE"})));
    m_Results->shadowCullData = new (VEXEL_MALLOC_ALIGNED(kMemTempAlloc, sizeof(ShadowCullData), 16)) ShadowCullData();
    m_Results->shadowCullData->shadowDistance = 20.0f;
    struct Case
    {
        const char* name;
        float depth;
        bool receives;
        bool widens;
    };
    // The camera looks along +z from the origin; each box is one unit across.
    const Case cases[] = {{"near receiver", 5.0f, true, true},
                          {"reaches into the range", 20.4f, true, true},
                          {"wholly beyond", 30.0f, true, false},
                          {"receives none", 5.0f, false, false}};
    for (const Case& c : cases)
    {
        m_Results->visibleRenderers.clear();
        m_Renderers.clear();
        AddVisible("deferred", {deferred}, Vector3f(0.0f, 0.0f, 3.0f)).m_ReceiveShadows = 0;
        LoggingRenderer& fallbackRenderer = AddVisible("fallback", {forward}, Vector3f(1.0f, 2.0f, c.depth));
        fallbackRenderer.m_ReceiveShadows = c.receives ? 1 : 0;
        m_Loop->cullResults = m_Results.get();
        m_Loop->PrepareCameraData(false, false);
        m_Loop->BuildObjectLists(nullptr, 0);
        RenderObjectDataList fallback(kMemDynamicArray);
        bool fallbackReceives = false;
        MinMaxAABB bounds;
        bounds.m_Min = Vector3f(INFINITY, INFINITY, INFINITY);
        bounds.m_Max = Vector3f(-INFINITY, -INFINITY, -INFINITY);
        RenderTexture* targets[4] = {};
        LightLayerTable layers;
        BuildLightLayerTable(layers, 0);
        m_Draws.clear();
        ASSERT_TRUE(DeferredRenderLoop::RenderGBuffer(*m_Loop, nullptr, layers, m_Loop->opaqueObjects, fallback, fallbackReceives, bounds,
                                                      targets, false, false))
            << c.name;
        m_Loop->cullResults = nullptr;
        m_Loop->ReleaseBuiltinTextures();
        EXPECT_EQ(DrawnNames(), std::vector<std::string>{"deferred"}) << c.name;
        ASSERT_EQ(fallback.size(), 1u) << c.name;
        EXPECT_EQ(fallback[0].material, forward) << c.name;
        EXPECT_EQ(fallbackReceives, c.widens) << c.name;
        if (c.widens)
        {
            EXPECT_FLOAT_EQ(bounds.m_Min.x, 0.5f) << c.name;
            EXPECT_FLOAT_EQ(bounds.m_Max.y, 2.5f) << c.name;
            EXPECT_FLOAT_EQ(bounds.m_Max.z, c.depth + 0.5f) << c.name;
        }
        else
            EXPECT_GT(bounds.m_Min.x, bounds.m_Max.x) << c.name;
    }
    DestroyTemporaryRenderTexturePool();
}
}

namespace
{
// The legacy deferred loop's lights go through the same light drawing: each light's volume states
// and order as above, into a light buffer the first light makes, with the lighting material's
// pass 0 (multiply) or, for HDR, pass 1 (add).
TEST_F(DeferredLightingTest, LegacyLightsMakeACameraSizedLightBufferAndDrawWithThePassForHDR)
{
    UsePooledTargets();
    const std::string programs = SupportedPrograms();
    GetGraphicsSettings().m_LegacyDeferred.m_Shader =
        MakeShader("Shader \"Hidden/Test PrePass Lighting\" {\n  SubShader {\n"
                   "    Pass {\n      ZWrite Off Blend DstColor Zero\n" + programs + "    }\n"
                   "    Pass {\n      ZWrite Off Blend One One\n" + programs + "    }\n  }\n}\n")
            ->GetInstanceID();
    ASSERT_NE(GetLegacyDeferredLightingMaterial(), nullptr);
    const std::pair<bool, std::pair<int, int>> cases[] = {{false, {2, 0}}, {true, {1, 1}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first ? "hdr" : "ldr");
        m_Camera->SetHDR(c.first);
        ASSERT_EQ(m_Camera->GetUsingHDR(), c.first);
        m_Active.Clear();
        // The directional main light first in the active list, then a point light holding the camera.
        AddLight(kLightDirectional, false, false, 1.0f);
        AddLight(kLightPoint, true, false, 0.1f);
        std::vector<DeferredLightEntry> entries;
        const DeferredLightList list = ListOfLights(entries, 0);
        LightLayerTable layers;
        BuildLightLayerTable(layers, 0);
        m_Recorder->draws.clear();
        RenderTexture* lightBuffer = nullptr;
        LegacyDeferredRenderLoop::RenderLighting(*m_Loop, list, nullptr, 0, nullptr, lightBuffer, Vector4f(0, 0, 0, 0), layers, false, c.first);
        ASSERT_NE(lightBuffer, nullptr);
        EXPECT_STREQ(lightBuffer->GetName(), "Light Buffer");
        EXPECT_EQ(lightBuffer->GetWidth(), m_Camera->GetPixelRect().width);
        EXPECT_EQ(lightBuffer->GetHeight(), m_Camera->GetPixelRect().height);
        EXPECT_EQ(lightBuffer->GetColorFormat(), c.first ? GetGfxDevice()->GetDefaultHDRRenderTextureFormat() : 0);
        EXPECT_EQ(lightBuffer, m_Loop->GetBuiltinTexture(kBuiltinTextureLegacyDeferredLight));
        const auto& draws = m_Recorder->draws;
        ASSERT_EQ(draws.size(), 2u);
        // The point light: back faces, depth greater, no mark; covered pixels only.
        EXPECT_EQ(draws[0].indexCount, kIcosahedronIndices);
        EXPECT_EQ(draws[0].cull, 1);
        EXPECT_EQ(draws[0].depthFunc, 5);
        EXPECT_EQ(draws[0].stencil.stencilFuncFront, 3);
        EXPECT_EQ(draws[0].stencil.readMask, 0x80);
        EXPECT_EQ(draws[0].stencilRef, 0x80);
        // The main light last, as a quad.
        EXPECT_TRUE(draws[1].quad);
        for (const auto& draw : draws)
        {
            EXPECT_EQ(draw.blend.srcBlend, c.second.first);
            EXPECT_EQ(draw.blend.dstBlend, c.second.second);
        }
        m_Loop->ReleaseBuiltinTextures();
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    }
    Object::DeleteObject(GetLegacyDeferredLightingMaterial());
    DestroyTemporaryRenderTexturePool();
}
}
