#include <gtest/gtest.h>
#include <vector>
#include "CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"

namespace
{
// Counts its single draws and its multi-draws (with the item count of each).
class DrawingRenderer : public BaseRenderer
{
public:
    explicit DrawingRenderer(uint8_t type = 1, bool canBatch = true) : BaseRenderer(type), m_CanBatch(canBatch) {}
    int GetLayer() const override { return 0; }
    void UpdateTransformInfo() override {}
    void Render(int32_t, const ChannelAssigns&) override { ++singleDraws; }
    bool CanRenderMultiple() const override { return m_CanBatch; }
    void RenderMultiple(const BatchDesc& batch, const ChannelAssigns&) override { multiDraws.push_back(batch.count); }
    Vector4f GetLightmapST(bool dynamic) const override { return dynamic ? Vector4f(5, 6, 7, 8) : Vector4f(1, 2, 3, 4); }

    int singleDraws = 0;
    std::vector<int32_t> multiDraws;

private:
    bool m_CanBatch;
};

class RenderBatcherTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        CameraTest::TearDown();
    }
    Vector4f BuiltinVector(int index)
    {
        const float* v = m_Device.GetBuiltinParamValues().GetVector(index);
        return Vector4f(v[0], v[1], v[2], v[3]);
    }

    GfxDeviceRecording m_Device;
    VisibleRendererData m_Node;
    ChannelAssigns m_PassA, m_PassB;
};

TEST_F(RenderBatcherTest, OnePendingItemTakesTheSingleDrawPath)
{
    DrawingRenderer renderer;
    RenderBatcher batcher;
    batcher.AddRenderer(renderer, m_Node, 0, &m_PassA, kPassFlagCanBatch);
    EXPECT_EQ(batcher.GetPendingCount(), 1u);
    batcher.Flush();
    EXPECT_EQ(renderer.singleDraws, 1);
    EXPECT_TRUE(renderer.multiDraws.empty());
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_SetWorldMatrixAndType), 1);
}

TEST_F(RenderBatcherTest, PassTypeAndBatchFlagDecideTheSubmissions)
{
    DrawingRenderer meshA(1), meshB(1), sprite(4);
    {
        // Same pass, different renderer type bytes: two submissions.
        RenderBatcher batcher;
        batcher.AddRenderer(meshA, m_Node, 0, &m_PassA, kPassFlagCanBatch);
        batcher.AddRenderer(meshB, m_Node, 0, &m_PassA, kPassFlagCanBatch);
        batcher.AddRenderer(sprite, m_Node, 0, &m_PassA, kPassFlagCanBatch);
        batcher.Flush();
        EXPECT_EQ(meshA.multiDraws, std::vector<int32_t>{2});
        EXPECT_EQ(sprite.singleDraws, 1);
    }
    {
        // Another pass flushes what the first one queued.
        RenderBatcher batcher;
        batcher.AddRenderer(meshA, m_Node, 0, &m_PassA, kPassFlagCanBatch);
        batcher.AddRenderer(meshB, m_Node, 0, &m_PassB, kPassFlagCanBatch);
        EXPECT_EQ(batcher.GetPendingCount(), 1u);
        EXPECT_EQ(meshA.singleDraws, 1);
        batcher.Flush();
        EXPECT_EQ(meshB.singleDraws, 1);
    }
    {
        // Flag bit 0 clear: every object is drawn at once, the queue flushed before each.
        DrawingRenderer c(1), d(1);
        RenderBatcher batcher;
        batcher.AddRenderer(c, m_Node, 0, &m_PassA, kPassFlagCanBatch);
        batcher.AddRenderer(d, m_Node, 0, &m_PassA, 0);
        EXPECT_EQ(c.singleDraws, 1);  // flushed before d
        EXPECT_EQ(d.singleDraws, 1);
        EXPECT_EQ(batcher.GetPendingCount(), 0u);
        batcher.AddRenderer(c, m_Node, 0, &m_PassA, 0);
        EXPECT_EQ(c.singleDraws, 2);
        EXPECT_TRUE(c.multiDraws.empty() && d.multiDraws.empty());
    }
}

TEST(DrawState, LODFadesCompareByClassAndSixteenths)
{
    struct Case
    {
        float a, b;
        bool differs;
    };
    const Case cases[] = {
        {0.50f, 0.53f, false}, {0.50f, 0.5625f, true}, {-0.5f, -0.5000001f, false}, {-0.5f, -0.51f, true},
        {0.0f, 0.01f, true},   {0.01f, -0.01f, true},  {0.0f, -0.0f, false},         {0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        DrawState a, b;
        a.lodFade = c.a;
        b.lodFade = c.b;
        EXPECT_EQ(DrawState::Differs(a, b), c.differs) << c.a << " vs " << c.b;
    }
    DrawState a, b;
    b.lightmapIndices = 1;
    EXPECT_TRUE(DrawState::Differs(a, b));
    b = a;
    b.subShaderAndSign = kOddNegativeScaleBit;
    EXPECT_TRUE(DrawState::Differs(a, b));
}

TEST_F(RenderBatcherTest, LODFadeKeywordsAndObjectSign)
{
    ShaderKeywordSet keywords;
    for (float fade : {0.25f, -0.25f, 0.0f})
    {
        SetLODFade(m_Device, keywords, fade);
        EXPECT_EQ(keywords.IsEnabled(30), fade > 0.0f);
        EXPECT_EQ(keywords.IsEnabled(29), fade < 0.0f);
    }
    EXPECT_EQ(m_Device.CountCalls(kGfxSlot_SetFadeValue), 3);
    SetObjectSign(m_Device, true);
    EXPECT_EQ(BuiltinVector(kShaderVecWorldTransformParams).w, -1.0f);
    SetObjectSign(m_Device, false);
    EXPECT_EQ(BuiltinVector(kShaderVecWorldTransformParams).w, 1.0f);
}

TEST_F(RenderBatcherTest, StaticBatchesKeepTheDefaultLightmapVectorsWrittenOnce)
{
    DrawingRenderer lightmapped, other, batched;
    lightmapped.m_LightmapIndex = 2;
    other.m_LightmapIndex = 5;
    batched.m_LightmapIndex = 3;
    RenderBatcher batcher;
    LightmapSTState state;
    state.Init(batcher);
    EXPECT_EQ(BuiltinVector(kShaderVecLightmapST).x, 1.0f);
    EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 2);
    batcher.ApplyProperties();

    // A statically batched renderer (non-zero batch key) never writes its own vectors, and the
    // defaults are not written again. Set answers whether it wrote.
    EXPECT_FALSE(state.Set(batched, 77));
    EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 0);
    EXPECT_TRUE(state.Set(lightmapped, 0));
    EXPECT_EQ(BuiltinVector(kShaderVecLightmapST).y, 2.0f);
    EXPECT_EQ(BuiltinVector(kShaderVecDynamicLightmapST).w, 8.0f);
    batcher.ApplyProperties();
    // Another renderer with the same vectors writes nothing.
    EXPECT_FALSE(state.Set(other, 0));
    EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 0);
    EXPECT_TRUE(state.Set(batched, 77));
    EXPECT_EQ(BuiltinVector(kShaderVecLightmapST).y, 1.0f);
    EXPECT_EQ(BuiltinVector(kShaderVecDynamicLightmapST).w, 0.0f);
    batcher.ApplyProperties();
    EXPECT_FALSE(state.Set(batched, 77));
    EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 0);

    // A queued draw is flushed before the vectors change under it.
    batcher.AddRenderer(batched, m_Node, 0, &m_PassA, kPassFlagCanBatch);
    EXPECT_TRUE(state.Set(lightmapped, 0));
    EXPECT_EQ(batched.singleDraws, 1);
}
}
