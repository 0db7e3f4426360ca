// The forward loop on the recording device: what is drawn and in which order (culled objects,
// blended objects back to front, the opaque order), pass set-ups shared by equal draws, the
// render manager's queue-keyed renderables, the pass acceptance table, subshader choice on the
// vertex-lit path, the spherical-harmonics values, each renderer's reflection-probe record, and
// the property blocks and lightmap vectors that set a carried-over pass up again.
#include <limits>
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PerObjectProperties.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "tests/Camera/Effects/ReflectionProbesTestAccess.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Logs its runs into the renderers' draw log, under its own name.
class LoggingRenderable : public Renderable
{
public:
    LoggingRenderable(std::vector<DrawRecord>& log, InstanceID camera) : m_Log(log), m_Camera(camera) {}
    void RenderRenderable(InstanceID cameraID, const CullResults&, ShaderPropertySheet&) override
    {
        EXPECT_EQ(cameraID, m_Camera);
        m_Log.push_back({"renderable", 0});
    }

private:
    std::vector<DrawRecord>& m_Log;
    InstanceID m_Camera;
};

class ForwardRenderLoopTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        m_Unlit = MakeShader(ShaderText("Test/Unlit", "", {""}));
        m_Blended = MakeShader(ShaderText("Test/Blended", "\"Queue\" = \"Transparent\"", {""}));
    }
    int32_t PassSetUps() { return m_Device.CountCalls(kGfxSlot_SetShadersThreadable); }

    Shader* m_Unlit = nullptr;
    Shader* m_Blended = nullptr;
};

TEST_F(ForwardRenderLoopTest, OnlyWhatCullingLeftVisibleIsDrawn)
{
    Material* material = MakeMaterial(m_Unlit);
    AddVisible("visible", {material}, Vector3f(0, 0, 5));
    // Culled: on no visible list, so it adds no draw.
    LoggingRenderer culled("culled", m_Draws, AABB(Vector3f(0, 0, -5), Vector3f(1, 1, 1)));
    culled.materials.push_back(material->GetInstanceID());
    Run();
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"visible"});
}

TEST_F(ForwardRenderLoopTest, BlendedObjectsDrawBackToFront)
{
    Material* material = MakeMaterial(m_Blended);
    ASSERT_EQ(material->GetActualRenderQueue(), 3000);
    AddVisible("near", {material}, Vector3f(0, 0, 4));
    AddVisible("far", {material}, Vector3f(0, 0, 12));
    AddVisible("middle", {material}, Vector3f(1, 0, 8));
    Run();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"far", "middle", "near"}));
    // Orthographic sorting orders by view depth: a far object off to the side is still far.
    m_Draws.clear();
    m_Results = std::make_unique<CullResults>();
    AddVisible("deep", {material}, Vector3f(0, 0, 10));
    AddVisible("wide", {material}, Vector3f(30, 0, 6));
    m_Camera->SetOrthographic(true);
    Run();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"deep", "wide"}));
}

TEST_F(ForwardRenderLoopTest, TwoOpaqueObjectsWithOneMaterialSetThePassOnce)
{
    Material* material = MakeMaterial(m_Unlit);
    LoggingRenderer& a = AddVisible("a", {material}, Vector3f(0, 0, 5), true);
    AddVisible("b", {material}, Vector3f(2, 0, 6), true);
    m_Device.Reset();
    Run();
    EXPECT_EQ(PassSetUps(), 1);
    // Batched into one submission through the first renderer.
    EXPECT_EQ(a.multiDraws, 1);
    EXPECT_EQ(m_Draws.size(), 2u);

    // Two materials: two set-ups, one draw each.
    m_Draws.clear();
    m_Results = std::make_unique<CullResults>();
    AddVisible("c", {material}, Vector3f(0, 0, 5), true);
    AddVisible("d", {MakeMaterial(m_Unlit)}, Vector3f(0, 0, 6), true);
    m_Device.Reset();
    Run();
    EXPECT_EQ(PassSetUps(), 2);
    EXPECT_EQ(m_Draws.size(), 2u);
}

TEST_F(ForwardRenderLoopTest, MultiPassObjectsDrawEachAcceptedPassAndStayUnbatched)
{
    Shader* twoPasses = MakeShader(ShaderText("Test/TwoPasses", "", {"", ""}));
    Material* material = MakeMaterial(twoPasses);
    LoggingRenderer& a = AddVisible("a", {material}, Vector3f(0, 0, 5), true);
    AddVisible("b", {material}, Vector3f(0, 0, 6), true);
    Run();
    // Per pass both objects (nearer first), never submitted together.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_EQ(a.multiDraws, 0);
}

TEST_F(ForwardRenderLoopTest, AQueueRenderableRunsOncePerCameraBeforeTheFirstObjectOfItsQueue)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> queues;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"objects at and above 3000", {2000, 2900, 3000, 3100},
         {"q2000", "q2900", "renderable", "q3000", "q3100"}},
        {"the first object above 3000", {2900, 3200}, {"q2900", "renderable", "q3200"}},
        {"nothing at 3000 or above", {2000, 2600}, {"q2000", "q2600", "renderable"}},
        {"no objects", {}, {"renderable"}},
    };
    LoggingRenderable renderable(m_Draws, m_Camera->GetInstanceID());
    GetRenderManager().AddCustomRenderable(&renderable, 3000);
    for (const Case& c : cases)
    {
        m_Draws.clear();
        m_Results = std::make_unique<CullResults>();
        float z = 5.0f;
        for (int32_t queue : c.queues)
            AddVisible("q" + std::to_string(queue), {MakeMaterial(m_Blended, queue)}, Vector3f(0, 0, z += 1.0f));
        Run();
        EXPECT_EQ(DrawnNames(), c.expected) << c.name;
    }
    // Skipped when the camera asks for it.
    m_Draws.clear();
    m_Results = std::make_unique<CullResults>();
    Run(kRenderLoopForward, true);
    EXPECT_TRUE(m_Draws.empty());
    GetRenderManager().RemoveCustomRenderable(&renderable);
}

TEST_F(ForwardRenderLoopTest, EveryPathDrawsForwardAndTheVertexLitPathUsesVertexPasses)
{
    Shader* lit = MakeShader(ShaderText("Test/Lit", "", {"ForwardBase", "Vertex", "VertexLM"}));
    Material* material = MakeMaterial(lit);
    AddVisible("plain", {material}, Vector3f(0, 0, 5));
    LoggingRenderer& lightmapped = AddVisible("lightmapped", {material}, Vector3f(0, 0, 6));
    lightmapped.m_LightmapIndex = 0;
    // Forward and the deferred paths (drawn forward): one ForwardBase draw each; vertex-lit: the
    // plain object's "VERTEX" and the lightmapped object's "VERTEXLM" pass, one each.
    for (int32_t path : {kRenderLoopForward, kRenderLoopLegacyDeferred, kRenderLoopDeferred, kRenderLoopVertexLit})
    {
        m_Draws.clear();
        m_Results->renderPath = path;
        Run(path);
        EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"plain", "lightmapped"})) << path;
    }
}

TEST_F(ForwardRenderLoopTest, AShaderWithoutAUsableSubShaderDrawsNothing)
{
    // Only a shadow caster pass: neither a pixel-lit nor a vertex-lit subshader.
    Shader* casterOnly = MakeShader(ShaderText("Test/CasterOnly", "", {"ShadowCaster"}));
    AddVisible("caster", {MakeMaterial(casterOnly)}, Vector3f(0, 0, 5));
    AddVisible("unlit", {MakeMaterial(m_Unlit)}, Vector3f(0, 0, 6));
    Run();
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"unlit"});
}

TEST(ForwardPassAcceptance, FollowsTheObjectsLightingAndTheRequiredOptions)
{
    struct Case
    {
        int32_t type;
        bool lightmapped, rgbm, vertexLit, additive;
        uint32_t required;
        bool accepted;
    };
    const Case cases[] = {
        {kLightModeAlways, false, false, true, false, 0, true},
        {kLightModeVertex, false, false, true, false, 0, true},
        {kLightModeVertex, true, false, true, false, 0, false},
        {kLightModeVertexLM, true, false, true, false, 0, true},
        {kLightModeVertexLM, true, true, true, false, 0, false},
        {kLightModeVertexLMRGBM, true, true, true, false, 0, true},
        {kLightModeVertexLMRGBM, true, false, true, false, 0, false},
        {kLightModeForwardBase, false, false, true, false, 0, false},
        {kLightModeAlways, false, false, false, false, 0, true},
        {kLightModeForwardBase, true, false, false, false, 0, true},
        {kLightModeForwardAdd, false, false, false, false, 0, false},
        {kLightModeForwardAdd, false, false, false, true, 0, true},
        {kLightModeVertex, false, false, false, false, 0, false},
        {kLightModeShadowCaster, false, false, false, false, 0, false},
        {kLightModeAlways, false, false, false, false, 1, false},  // soft vegetation not enabled
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsForwardPassAccepted(0, c.required, c.type, c.lightmapped, c.rgbm, c.vertexLit, c.additive), c.accepted)
            << GetLightModeName(c.type) << " lightmapped " << c.lightmapped << " vertex-lit " << c.vertexLit;
    EXPECT_TRUE(IsForwardPassAccepted(1, 1, kLightModeAlways, false, false, false, false));
}

TEST_F(ForwardRenderLoopTest, SphericalHarmonicsGoToTheBuiltinVectors)
{
    float c[kSHCoefficientCount];
    for (int i = 0; i < kSHCoefficientCount; ++i)
        c[i] = float(i + 1);
    RenderBatcher batcher;
    SetSHProperties(batcher, c);
    auto vector = [this](const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(IsBuiltinVectorParam(name, index));
        const float* v = m_Device.GetBuiltinParamValues().GetVector(index);
        return Vector4f(v[0], v[1], v[2], v[3]);
    };
    // Red: c0..c8 = 1..9; green from 10, blue from 19.
    EXPECT_EQ(vector("vexel_SHAr"), Vector4f(4, 2, 3, 1 - 7));
    EXPECT_EQ(vector("vexel_SHBr"), Vector4f(5, 6, 21, 8));
    EXPECT_EQ(vector("vexel_SHAg"), Vector4f(13, 11, 12, 10 - 16));
    EXPECT_EQ(vector("vexel_SHBb"), Vector4f(23, 24, 75, 26));
    EXPECT_EQ(vector("vexel_SHC"), Vector4f(9, 18, 27, 1));
    EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 7);

    // The setter writes only changes.
    batcher.ApplyProperties();
    SHPropertySetter setter;
    setter.Init(batcher);
    batcher.ApplyProperties();
    const float zeros[kSHCoefficientCount] = {};
    setter.Set(zeros);
    EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 0);
    setter.Set(c);
    EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 7);
}

// An unfilled blend record set on a fresh batcher clears what an earlier record left in the
// device's block: both cubes texture 0, both boxes zero (box maxima's w 1) and blend 0 in the first
// box minimum's w.
TEST_F(ForwardRenderLoopTest, AnUnfilledProbeRecordOnAFreshBatcherWritesNoTexturesNoBoxesAndNoBlend)
{
    ReflectionProbeBlendInfo filled;
    for (ProbeSample& sample : filled.samples)
    {
        sample.textureID = 7;
        sample.boxCenter = Vector3f(1, 2, 3);
        sample.boxExtents = Vector3f(1, 1, 1);
        sample.hdrDecode = Vector4f(2, 2, 2, 2);
        sample.probePosition = Vector4f(1, 2, 3, 1);
    }
    filled.blend = 0.5f;
    {
        RenderBatcher earlier;
        SetReflectionProbeProperties(earlier, filled);
        earlier.ApplyProperties();
    }
    RenderBatcher batcher;
    SetReflectionProbeProperties(batcher, ReflectionProbeBlendInfo());
    EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 8);
    batcher.ApplyProperties();
    BuiltinShaderParams& block = m_Device.GetBuiltinParamValues();
    auto vector = [&block](const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(IsBuiltinVectorParam(name, index)) << name;
        const float* v = block.GetVector(index);
        return Vector4f(v[0], v[1], v[2], v[3]);
    };
    for (const char* cube : {"vexel_SpecCube0", "vexel_SpecCube1"})
    {
        int32_t index = -1;
        ASSERT_TRUE(IsBuiltinTexParam(cube, index));
        EXPECT_EQ(block.texEnvs[index].values[0], 0) << cube;
    }
    EXPECT_EQ(vector("vexel_SpecCube0_BoxMin"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(vector("vexel_SpecCube0_BoxMax"), Vector4f(0, 0, 0, 1));
    EXPECT_EQ(vector("vexel_SpecCube1_BoxMin"), Vector4f(0, 0, 0, 1));
    EXPECT_EQ(vector("vexel_SpecCube1_BoxMax"), Vector4f(0, 0, 0, 1));
    EXPECT_EQ(vector("vexel_SpecCube0_HDR"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(vector("vexel_SpecCube1_ProbePosition"), Vector4f(0, 0, 0, 0));
}

// What the device's block holds for the shaders when a renderer draws: the first probe's cube and
// box, and the blend weight in the box minimum's w.
struct ProbeValues
{
    int32_t cube = 0;
    Vector4f boxMin, boxMax;
};

class ForwardProbesTest : public ForwardRenderLoopTest
{
protected:
    void SetUp() override
    {
        ForwardRenderLoopTest::SetUp();
        CreateReflectionProbes();
    }
    void TearDown() override
    {
        for (ReflectionProbeRecord* probe : {&m_ProbeA, &m_ProbeB})
            ReflectionProbesTestAccess::Remove(*GetReflectionProbesPtr(), *probe);
        DestroyReflectionProbes();
        ForwardRenderLoopTest::TearDown();
    }
    // A cube probe of custom mode with a texture of its own, its box 4 wide about `centre`.
    void AddProbe(ReflectionProbeRecord& probe, const Vector3f& centre)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
        m_Assets.push_back(texture);
        probe.mode = ReflectionProbeRecord::kModeCustom;
        probe.customTexture = texture->GetInstanceID();
        probe.position = centre;
        probe.size = Vector3f(4, 4, 4);
        ReflectionProbesTestAccess::Add(*GetReflectionProbesPtr(), probe);
    }
    int32_t CubeOf(const ReflectionProbeRecord& probe)
    {
        return int32_t(PPtr<Texture>(probe.customTexture).Get()->GetTextureHandle());
    }
    // Records the block's probe values at each draw of the renderer.
    void Watch(LoggingRenderer& renderer, std::vector<ProbeValues>& seen)
    {
        renderer.onRender = [this, &seen]() {
            BuiltinShaderParams& block = m_Device.GetBuiltinParamValues();
            int32_t cube = -1, boxMin = -1, boxMax = -1;
            EXPECT_TRUE(IsBuiltinTexParam("vexel_SpecCube0", cube));
            EXPECT_TRUE(IsBuiltinVectorParam("vexel_SpecCube0_BoxMin", boxMin));
            EXPECT_TRUE(IsBuiltinVectorParam("vexel_SpecCube0_BoxMax", boxMax));
            const float* lo = block.GetVector(boxMin);
            const float* hi = block.GetVector(boxMax);
            seen.push_back({block.texEnvs[cube].values[0], Vector4f(lo[0], lo[1], lo[2], lo[3]), Vector4f(hi[0], hi[1], hi[2], hi[3])});
        };
    }

    ReflectionProbeRecord m_ProbeA, m_ProbeB;
};

TEST_F(ForwardProbesTest, EachRendererDrawsWithItsProbesAndEqualRecordsStayBatched)
{
    AddProbe(m_ProbeA, Vector3f(0, 0, 4));
    AddProbe(m_ProbeB, Vector3f(10, 0, 8));
    GetReflectionProbesPtr()->Update();
    Material* material = MakeMaterial(m_Unlit);
    // Nearest first: two renderers in probe A, one that uses no probes (inside A's box too), one
    // in probe B.
    LoggingRenderer& a1 = AddVisible("a1", {material}, Vector3f(0, 0, 4), true);
    LoggingRenderer& a2 = AddVisible("a2", {material}, Vector3f(0.2f, 0, 4.5f), true);
    LoggingRenderer& plain = AddVisible("plain", {material}, Vector3f(0, 0, 5), true);
    LoggingRenderer& b = AddVisible("b", {material}, Vector3f(10, 0, 8), true);
    a1.m_ReflectionProbeUsage = a2.m_ReflectionProbeUsage = b.m_ReflectionProbeUsage = 1;
    std::vector<ProbeValues> seenA, seenPlain, seenB;
    Watch(a1, seenA);
    Watch(plain, seenPlain);
    Watch(b, seenB);
    m_Device.Reset();
    Run();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"a1", "a2", "plain", "b"}));

    // The pair in probe A shares one record: one submission. Every change of record applies the
    // pass again, so that its values reach the program: three set-ups for one material.
    EXPECT_EQ(a1.multiDraws, 1);
    EXPECT_EQ(PassSetUps(), 3);
    ASSERT_EQ(seenA.size(), 1u);
    EXPECT_EQ(seenA[0].cube, CubeOf(m_ProbeA));
    EXPECT_EQ(seenA[0].boxMin, Vector4f(-2, -2, 2, 1));
    EXPECT_EQ(seenA[0].boxMax, Vector4f(2, 2, 6, 1));
    ASSERT_EQ(seenB.size(), 1u);
    EXPECT_EQ(seenB[0].cube, CubeOf(m_ProbeB));
    EXPECT_EQ(seenB[0].boxMin, Vector4f(8, -2, 6, 1));
    // Usage 0: the default reflection (none set: the black cube) with an unbounded box and weight 0.
    ASSERT_EQ(seenPlain.size(), 1u);
    EXPECT_EQ(seenPlain[0].cube, int32_t(GetBlackCubeTextureHandle()));
    EXPECT_EQ(seenPlain[0].boxMin.x, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(seenPlain[0].boxMin.w, 0.0f);
}

// A renderer's property block goes over the applied pass when it draws, so a renderer whose block
// differs from the previous one's (by content hash; no block is 0) gets the pass set up again, and
// only renderers with equal blocks are submitted together.
class ForwardPropertyBlockTest : public ForwardRenderLoopTest
{
protected:
    void TearDown() override
    {
        for (auto& renderer : m_Renderers)
            if (renderer->m_CustomProperties != nullptr)
                renderer->m_CustomProperties->Release();
        ForwardRenderLoopTest::TearDown();
    }
    // Writes the renderer's block (made when missing) and recomputes its hash, as owners do.
    static void SetBlock(BaseRenderer& renderer, float red)
    {
        ShaderPropertySheet& block = ShaderPropertySheet::MakeWritable(renderer.m_CustomProperties, kMemRenderer);
        block.SetVector(PropertyNameToID("_Color"), Vector4f(red, 0, 0, 1));
        block.UpdateHash();
    }
};

TEST_F(ForwardPropertyBlockTest, ADifferentBlockSetsThePassUpAgain)
{
    struct Case
    {
        const char* what;
        float first, second;  // each block's red; below 0: no block
        bool shared;          // the second renderer holds the first one's block
        int32_t setUps;
    };
    const Case cases[] = {
        {"one block held by both", 1.0f, 1.0f, true, 1},
        {"equal blocks", 0.5f, 0.5f, false, 1},
        {"different blocks", 1.0f, 0.5f, false, 2},
        {"a block, then none", 1.0f, -1.0f, false, 2},
        {"none, then a block", -1.0f, 1.0f, false, 2},
        {"no blocks", -1.0f, -1.0f, false, 1},
    };
    Material* material = MakeMaterial(m_Unlit);
    for (const Case& c : cases)
    {
        m_Results = std::make_unique<CullResults>();
        LoggingRenderer& a = AddVisible("a", {material}, Vector3f(0, 0, 5), true);
        LoggingRenderer& b = AddVisible("b", {material}, Vector3f(1, 0, 6), true);
        if (c.first >= 0.0f)
            SetBlock(a, c.first);
        if (c.shared)
        {
            a.m_CustomProperties->Retain();
            b.m_CustomProperties = a.m_CustomProperties;
        }
        else if (c.second >= 0.0f)
            SetBlock(b, c.second);
        m_Device.Reset();
        Run();
        EXPECT_EQ(PassSetUps(), c.setUps) << c.what;
        EXPECT_EQ(a.multiDraws, c.setUps == 1 ? 1 : 0) << c.what;
    }

    // A block written between frames, its hash recomputed: the pass is set up again for it.
    m_Results = std::make_unique<CullResults>();
    LoggingRenderer& a = AddVisible("a", {material}, Vector3f(0, 0, 5), true);
    LoggingRenderer& b = AddVisible("b", {material}, Vector3f(1, 0, 6), true);
    SetBlock(a, 1.0f);
    SetBlock(b, 1.0f);
    m_Device.Reset();
    Run();
    EXPECT_EQ(PassSetUps(), 1);
    SetBlock(b, 0.25f);
    m_Device.Reset();
    Run();
    EXPECT_EQ(PassSetUps(), 2);
    EXPECT_EQ(a.multiDraws, 1);
}

TEST_F(ForwardRenderLoopTest, ChangedLightmapVectorsSetTheCarriedOverPassUpAgain)
{
    struct Case
    {
        const char* what;
        Vector4f lightmapST, dynamicST;  // the second renderer's; the first has the defaults
        int32_t setUps;
    };
    const Vector4f defaults(1, 1, 0, 0);
    const Case cases[] = {
        {"equal vectors", defaults, defaults, 1},
        {"other static vectors", Vector4f(0.5f, 0.5f, 0.25f, 0), defaults, 2},
        {"other realtime vectors", defaults, Vector4f(0.5f, 0.5f, 0, 0.5f), 2},
    };
    Material* material = MakeMaterial(m_Unlit);
    for (const Case& c : cases)
    {
        // Both in lightmap 0, so their draw states are equal: only the vectors differ.
        m_Results = std::make_unique<CullResults>();
        LoggingRenderer& a = AddVisible("a", {material}, Vector3f(0, 0, 5), true);
        LoggingRenderer& b = AddVisible("b", {material}, Vector3f(1, 0, 6), true);
        a.m_LightmapIndex = b.m_LightmapIndex = 0;
        b.m_LightmapTilingOffset = c.lightmapST;
        b.m_LightmapTilingOffsetDynamic = c.dynamicST;
        m_Device.Reset();
        Run();
        EXPECT_EQ(PassSetUps(), c.setUps) << c.what;
        EXPECT_EQ(a.multiDraws, c.setUps == 1 ? 1 : 0) << c.what;
    }
}
}
