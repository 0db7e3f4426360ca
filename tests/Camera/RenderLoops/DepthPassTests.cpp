// The depth and replacement passes on the recording device, over renderers whose render nodes log
// their draws: one node per renderer and one item per material slot in both forms; what a depth
// pass leaves out (transparent materials also when listed, slots without a shadow caster, empty
// slots, shadows-only renderers); batching through the nodes' multi-draw; the replacement pass's
// subshader choice by tag, its every pass and its order; a pass over nothing is still scheduled;
// and the render loop's completion of the depth textures from a list.
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// A logging renderer that adds a render node drawing through it.
class NodeRenderer : public LoggingRenderer
{
public:
    using LoggingRenderer::LoggingRenderer;
    int32_t AddAsRenderNode(RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t tag) override
    {
        if (addsNoNode)
            return -1;
        const int32_t index = AppendBaseRenderNode(*this, queue, listIndex, rendererIndex, tag);
        queue[size_t(index)].draw = &Draw;
        queue[size_t(index)].drawBatched = &DrawBatched;
        return index;
    }
    bool addsNoNode = false;

private:
    static void Draw(const RenderNodeQueue& queue, int32_t index, const ChannelAssigns& channels, int32_t subset)
    {
        queue[size_t(index)].renderer->Render(subset, channels);
    }
    static void DrawBatched(const RenderNodeQueue&, const BatchDesc& batch, const ChannelAssigns& channels)
    {
        batch.items[0].renderer->RenderMultiple(batch, channels);
    }
};

enum PassKind { kDepth, kReplacement };
enum PassForm { kFromCullResults, kFromList };

class DepthPassTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        GetRenderManager().SetCurrentCamera(m_Camera);
        m_Caster = MakeShader(ShaderText("Test/Caster", "\"RenderType\" = \"Opaque\"", {"", "ShadowCaster"}));
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        RenderLoopTest::TearDown();
    }
    NodeRenderer& AddNodeVisible(const std::string& name, std::vector<Material*> materials, const Vector3f& center, bool canBatch = false)
    {
        return AddVisible<NodeRenderer>(name, std::move(materials), center, canBatch);
    }
    // The render loop's opaque and transparent lists of the cull results.
    void BuildLists()
    {
        m_Loop->cullResults = m_Results.get();
        m_Loop->PrepareCameraData(false, false);
        m_Loop->BuildObjectLists(nullptr, -1);
        m_Loop->cullResults = nullptr;
    }
    GlobalShaderState& State() { return *GetGlobalShaderState(); }
    void DrawDepth(PassForm form, const RenderObjectDataList* list = nullptr)
    {
        if (form == kFromCullResults)
            RenderDepthPassFromCullResults(m_Results->visibleRenderers, Replacement(), false, State());
        else
            RenderDepthPassFromList(list != nullptr ? *list : m_Loop->opaqueObjects, Replacement(), false, State());
    }

    Shader* m_Caster = nullptr;
};

TEST_F(DepthPassTest, TwoMaterialsOfOneRendererGiveOneNodeAndTwoItems)
{
    AddNodeVisible("r", {MakeMaterial(m_Caster), MakeMaterial(m_Caster)}, Vector3f(0, 0, 5));
    BuildLists();
    ASSERT_EQ(m_Loop->opaqueObjects.size(), 2u);
    for (PassKind kind : {kDepth, kReplacement})
        for (PassForm form : {kFromCullResults, kFromList})
        {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " form " << form);
            auto check = [](const auto& pass) {
                EXPECT_EQ(pass.nodes.size(), 1u);
                ASSERT_EQ(pass.items.size(), 2u);
                EXPECT_EQ(pass.items[0].nodeIndex, 0u);
                EXPECT_EQ(pass.items[1].nodeIndex, 0u);
                EXPECT_EQ(pass.items[0].subMesh + pass.items[1].subMesh, 1);
            };
            if (kind == kDepth)
            {
                DepthPass* pass = VEXEL_NEW(DepthPass, kMemTempJobAlloc);
                form == kFromCullResults ? pass->Prepare(m_Results->visibleRenderers, Replacement())
                                         : pass->Prepare(m_Loop->opaqueObjects, Replacement());
                check(*pass);
                pass->Release();
            }
            else
            {
                ReplacementPass* pass = VEXEL_NEW(ReplacementPass, kMemTempJobAlloc);
                const Replacement replacement{m_Caster, GetShaderTagID("RenderType")};
                form == kFromCullResults ? pass->Prepare(m_Results->visibleRenderers, replacement)
                                         : pass->Prepare(m_Loop->opaqueObjects, replacement);
                check(*pass);
                pass->Release();
            }
        }
    // Drawn: both slots of the one node.
    DrawDepth(kFromCullResults);
    EXPECT_EQ(m_Draws.size(), 2u);
}

TEST_F(DepthPassTest, TransparentMaterialsAreNeverDrawnByADepthPassAlsoWhenListed)
{
    Shader* transparent = MakeShader(ShaderText("Test/Transparent", "\"Queue\" = \"Transparent\"", {"", "ShadowCaster"}));
    AddNodeVisible("opaque", {MakeMaterial(m_Caster)}, Vector3f(0, 0, 5));
    AddNodeVisible("transparent", {MakeMaterial(transparent)}, Vector3f(0, 0, 6));
    AddNodeVisible("mixed", {MakeMaterial(transparent), MakeMaterial(m_Caster)}, Vector3f(0, 0, 7));
    AddNodeVisible("custom queue", {MakeMaterial(m_Caster, 2501)}, Vector3f(0, 0, 8));
    BuildLists();
    ASSERT_EQ(m_Loop->transparentObjects.size(), 3u);
    const std::vector<DrawRecord> opaqueOnly = {{"opaque", 0}, {"mixed", 1}};
    DrawDepth(kFromCullResults);
    EXPECT_EQ(m_Draws, opaqueOnly);
    m_Draws.clear();
    DrawDepth(kFromList, &m_Loop->opaqueObjects);
    EXPECT_EQ(m_Draws, opaqueOnly);
    m_Draws.clear();
    DrawDepth(kFromList, &m_Loop->transparentObjects);
    EXPECT_TRUE(m_Draws.empty());
}

TEST_F(DepthPassTest, SlotsWithoutAShadowCasterEmptySlotsAndShadowsOnlyRenderersAreLeftOut)
{
    Shader* noCaster = MakeShader(ShaderText("Test/NoCaster", "", {""}));
    Shader* forbidden = MakeShader(ShaderText("Test/Forbidden", "\"ForceNoShadowCasting\" = \"True\"", {"", "ShadowCaster"}));
    // A subshader without a caster draws the shader's own caster pass of another subshader.
    Shader* borrowed = MakeShader("Shader \"Test/Borrowed\" {\n"
                                  "  SubShader {\n    Pass {\n" + SupportedPrograms() + "    }\n  }\n"
                                  "  SubShader {\n    Pass {\n      Tags { \"LightMode\" = \"ShadowCaster\" }\n" + SupportedPrograms() +
                                  "    }\n  }\n}\n");
    struct Case
    {
        const char* what;
        Shader* shader;  // null: an empty slot
        uint8_t castShadows;
        bool addsNode;
        bool drawn;
    };
    const Case cases[] = {
        {"caster", m_Caster, kShadowCastingOn, true, true},
        {"two-sided caster", m_Caster, kShadowCastingTwoSided, true, true},
        {"borrowed caster", borrowed, kShadowCastingOn, true, true},
        {"no caster", noCaster, kShadowCastingOn, true, false},
        {"casting forbidden", forbidden, kShadowCastingOn, true, false},
        {"shadows only", m_Caster, kShadowCastingShadowsOnly, true, false},
        {"empty slot", nullptr, kShadowCastingOn, true, false},
        {"no node", m_Caster, kShadowCastingOn, false, false},
    };
    for (const Case& c : cases)
    {
        m_Results = std::make_unique<CullResults>();
        m_Draws.clear();
        NodeRenderer& renderer = AddNodeVisible(c.what, {c.shader != nullptr ? MakeMaterial(c.shader) : nullptr}, Vector3f(0, 0, 5));
        renderer.m_CastShadows = c.castShadows;
        renderer.addsNoNode = !c.addsNode;
        DrawDepth(kFromCullResults);
        EXPECT_EQ(m_Draws.size(), c.drawn ? 1u : 0u) << c.what;
    }
}

TEST_F(DepthPassTest, EqualDrawStatesOfBatchingNodesShareOneMultiDraw)
{
    Material* material = MakeMaterial(m_Caster);
    NodeRenderer& a = AddNodeVisible("a", {material}, Vector3f(0, 0, 5), true);
    NodeRenderer& b = AddNodeVisible("b", {material}, Vector3f(0, 0, 5.1f), true);
    NodeRenderer& c = AddNodeVisible("c", {MakeMaterial(m_Caster)}, Vector3f(0, 0, 5.2f), true);
    DrawDepth(kFromCullResults);
    ASSERT_EQ(m_Draws.size(), 3u);
    // "a" and "b" in one submission through the first node's multi-draw; "c" (another material)
    // alone, through its single draw.
    EXPECT_EQ(a.multiDraws + b.multiDraws, 1);
    EXPECT_EQ(c.multiDraws, 0);
}

TEST_F(DepthPassTest, AReplacementPassDrawsEveryPassOfTheSubShaderMatchingTheTagInSortingOrder)
{
    Shader* cutout = MakeShader(ShaderText("Test/Cutout", "\"RenderType\" = \"Cutout\"", {""}));
    Shader* untagged = MakeShader(ShaderText("Test/Untagged", "", {""}));
    Shader* replacement = MakeShader("Shader \"Test/Replacement\" {\n"
                                     "  SubShader {\n    Tags { \"RenderType\" = \"Transparent\" }\n    Pass {\n" +
                                     SupportedPrograms() +
                                     "    }\n  }\n"
                                     "  SubShader {\n    Tags { \"RenderType\" = \"Opaque\" }\n    Pass {\n" + SupportedPrograms() +
                                     "    }\n    Pass {\n" + SupportedPrograms() + "    }\n  }\n}\n");
    Material* overridden = MakeMaterial(cutout);
    overridden->SetTagOverride(GetShaderTagID("RenderType"), GetShaderTagID("Opaque"));
    // Nearer, but a higher sorting key: drawn after every other.
    AddNodeVisible("overridden", {overridden}, Vector3f(0, 0, 2)).m_SortingKey = MakeRendererSortingKey(0, 1);
    AddNodeVisible("opaque", {MakeMaterial(m_Caster)}, Vector3f(0, 0, 5));
    AddNodeVisible("cutout", {MakeMaterial(cutout)}, Vector3f(0, 0, 5));
    AddNodeVisible("untagged", {MakeMaterial(untagged)}, Vector3f(0, 0, 5));
    AddNodeVisible("shadows only", {MakeMaterial(m_Caster)}, Vector3f(0, 0, 5)).m_CastShadows = kShadowCastingShadowsOnly;
    RenderReplacementPassFromCullResults(m_Results->visibleRenderers, replacement, "RenderType", State());
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"opaque", "opaque", "overridden", "overridden"}));

    // Without a tag every material takes the replacement's first subshader (one pass).
    m_Draws.clear();
    RenderReplacementPassFromCullResults(m_Results->visibleRenderers, replacement, "", State());
    EXPECT_EQ(m_Draws.size(), 4u);
}

TEST_F(DepthPassTest, WithNoVisibleRenderersAPassIsStillScheduledAndDrawsNothing)
{
    for (PassKind kind : {kDepth, kReplacement})
    {
        m_Device.Reset();
        if (kind == kDepth)
            DrawDepth(kFromCullResults);
        else
            RenderReplacementPassFromCullResults(m_Results->visibleRenderers, m_Caster, "RenderType", State());
        EXPECT_EQ(m_Device.CountCalls(kGfxSlot_ExecuteAsync), 1) << kind;
        EXPECT_EQ(m_Device.CountCalls(kGfxSlot_ReleaseSharedRenderData), 1) << kind;
        EXPECT_TRUE(m_Draws.empty()) << kind;
    }
}

TEST_F(DepthPassTest, TheRenderLoopDrawsAListIntoTheDepthTextureAsTheCameraAsks)
{
    CreateTemporaryRenderTexturePool();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderTextures = true;
    caps.supportsRenderTextureFormat[1] = true;
    RenderTexture* depth = GetTemporaryRenderTexturePool()->GetTempBuffer(16, 16, 2, 1, 0, 1, 1);
    ASSERT_NE(depth, nullptr);
    AddNodeVisible("r", {MakeMaterial(m_Caster)}, Vector3f(0, 0, 5));
    BuildLists();
    struct Case
    {
        int32_t mode;
        bool skipDepth;
        bool withTexture;
        size_t draws;
    };
    const Case cases[] = {{1, false, true, 1}, {3, false, true, 1}, {0, false, true, 0}, {2, false, true, 0}, {1, true, true, 0},
                          {1, false, false, 0}};
    for (const Case& c : cases)
    {
        m_Draws.clear();
        m_Camera->SetDepthTextureMode(c.mode);
        RenderLoop::RenderListIntoDepthTextures(*m_Camera, c.withTexture ? depth : nullptr, nullptr, m_Loop->opaqueObjects, Replacement(),
                                                true, c.skipDepth, false, State());
        EXPECT_EQ(m_Draws.size(), c.draws) << c.mode << " " << c.skipDepth << " " << c.withTexture;
    }
    // An empty list draws nothing.
    m_Draws.clear();
    RenderObjectDataList empty(kMemTempAlloc);
    RenderLoop::RenderListIntoDepthTextures(*m_Camera, depth, nullptr, empty, Replacement(), true, false, false, State());
    EXPECT_TRUE(m_Draws.empty());
    RenderTexture::SetActive(nullptr);
    DestroyAllTemporaryRenderTextures();
    DestroyTemporaryRenderTexturePool();
}
}
