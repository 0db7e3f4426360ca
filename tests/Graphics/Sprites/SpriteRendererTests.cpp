// The sprite renderer on a null device whose dynamic buffer is the generic one in plain memory:
// batches of geometry jobs and the draws they give, the vertex layout, colours and flips, bounds,
// the external-alpha keyword, and the same bytes with and without job workers.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/SpriteRendererAnimationBinding.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/Graphics/Sprites/SpriteTestSupport.h"

namespace
{
using RendererTest::RendererFixture;
using SpriteTest::SpriteObjects;

constexpr uint32_t kNormal = 1u << 1, kTangent = 1u << 7;

// One draw as the device received it, with the bytes it reads.
struct SpriteDraw
{
    DrawRange range;
    uint32_t stride;
    std::vector<uint16_t> indices;
    std::vector<uint8_t> vertices;
};

// The null device as the current one, with the generic dynamic buffer of the OpenGL ES device.
class SpriteDevice : public GfxDeviceNull
{
public:
    SpriteDevice() : m_Previous(GetGfxDevice()) { SetGfxDevice(this); }
    ~SpriteDevice() override
    {
        GetMeshVertexFormatManager().ClearDeclarationCaches();
        SetGfxDevice(m_Previous);
    }

    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout&) override
    {
        static VertexDeclaration declaration;
        return &declaration;
    }
    DynamicVBO* CreateDynamicVBO() override { return VEXEL_NEW(GenericDynamicVBO, kMemGfxDevice, *this, 1, 0, 0); }
    void ScheduleDynamicVBOGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count, int32_t topology,
                                        DynamicVBOChunkHandle* chunk) override
    {
        jobGroups.push_back(count);
        GfxDeviceNull::ScheduleDynamicVBOGeometryJobs(job, jobs, count, topology, chunk);
    }
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        GfxDeviceNull::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        for (int32_t i = 0; i < rangeCount; ++i)
        {
            const DrawRange& r = ranges[i];
            SpriteDraw draw{r, streams[0].stride, {}, {}};
            const uint8_t* v = GfxDeviceNull::GetBufferData(streams[0].buffer) + size_t(r.baseVertex + r.firstVertex) * draw.stride;
            draw.vertices.assign(v, v + size_t(r.vertexCount) * draw.stride);
            if (indices != nullptr)
            {
                const uint16_t* ix = reinterpret_cast<const uint16_t*>(GfxDeviceNull::GetBufferData(indices) + r.firstIndexByte);
                draw.indices.assign(ix, ix + r.indexCount);
            }
            draws.push_back(draw);
        }
    }

    std::vector<uint32_t> jobGroups;
    std::vector<SpriteDraw> draws;

private:
    GfxDevice* m_Previous;
};

class SpriteRendererTest : public RendererFixture
{
protected:
    // Geometry jobs need the job system; the workers test sets its own worker count.
    void SetUp() override
    {
        RendererFixture::SetUp();
        SetWorkers(0);
    }
    void TearDown() override
    {
        CleanupJobSystem();
        SetDeviceProfile(GetDefaultDeviceProfile());
        RendererFixture::TearDown();
    }
    static void SetWorkers(int32_t workers)
    {
        DestroyJobSystem();
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.processorCount = workers + 1;
        SetDeviceProfile(profile);
        InitJobSystem();
    }
    SpriteRenderer& MakeRenderer(Sprite& sprite)
    {
        GameObject& gameObject = Make({"SpriteRenderer"});
        SpriteRenderer& renderer = *gameObject.QueryComponent<SpriteRenderer>();
        renderer.SetSprite(sprite.GetInstanceID());
        return renderer;
    }
    // Sprites of the given vertex counts (a fan of triangles each), one renderer each, placed at
    // x = their index.
    std::vector<SpriteRenderer*> MakeRun(const std::vector<uint32_t>& vertexCounts)
    {
        std::vector<SpriteRenderer*> run;
        for (uint32_t count : vertexCounts)
        {
            std::vector<Vector3f> positions;
            std::vector<uint16_t> indices;
            for (uint32_t v = 0; v < count; ++v)
                positions.push_back(Vector3f(float(v % 7) * 0.01f, float(v % 5) * 0.01f, 0));
            for (uint32_t v = 2; v < count && indices.size() < 6 * count / 4; ++v)
                indices.insert(indices.end(), {0, uint16_t(v - 1), uint16_t(v)});
            run.push_back(&MakeRenderer(m_Sprites.MakeSprite(Rectf(0, 0, 10, 10), positions, indices)));
        }
        return run;
    }
    static void RenderRun(const std::vector<SpriteRenderer*>& run, const ChannelAssigns& channels)
    {
        std::vector<BatchItem> items;
        for (size_t i = 0; i < run.size(); ++i)
        {
            Matrix4x4f m;
            m.Get(0, 3) = float(i);
            items.push_back(BatchItem{m, run[i], -1, 0, 0});
        }
        run[0]->RenderMultiple(BatchDesc{items.data(), int32_t(items.size()), 1}, channels);
    }
    static ChannelAssigns Channels(uint32_t sourceMask)
    {
        ChannelAssigns channels;
        channels.sourceMask = sourceMask;
        return channels;
    }

    SpriteObjects m_Sprites;
};

TEST_F(SpriteRendererTest, AHundredQuadsAreOneDrawFromTwoJobs)
{
    SpriteDevice device;
    RenderRun(MakeRun(std::vector<uint32_t>(100, 4)), Channels(0));
    EXPECT_EQ(device.jobGroups, std::vector<uint32_t>{2u});
    ASSERT_EQ(device.draws.size(), 1u);
    const SpriteDraw& draw = device.draws[0];
    EXPECT_EQ(draw.stride, 24u);
    EXPECT_EQ(draw.range.vertexCount, 400u);
    EXPECT_EQ(draw.range.indexCount, 600u);
    // The second job's first sprite (the 65th) starts at vertex 256.
    ASSERT_EQ(draw.indices.size(), 600u);
    EXPECT_EQ(std::vector<uint16_t>(draw.indices.begin() + 384, draw.indices.begin() + 390),
              (std::vector<uint16_t>{256, 257, 258, 256, 258, 259}));
    EXPECT_EQ(draw.indices.back(), 399);
    // Its vertices were moved by its own matrix (x = 64).
    float x;
    std::memcpy(&x, draw.vertices.data() + 256 * 24, 4);
    EXPECT_FLOAT_EQ(x, 64.0f);
}

TEST_F(SpriteRendererTest, DrawsSplitBeforeTheSpriteThatWouldReach32768Vertices)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> counts;
        std::vector<uint32_t> drawVertices;
        bool error;
    };
    const Case cases[] = {
        {"split at the crossing", std::vector<uint32_t>(9, 4000), {32000, 4000}, false},
        {"exactly below the limit", {32000, 767}, {32767}, false},
        {"one too many", {32000, 768}, {32000, 768}, false},
        {"a sprite that fits no draw is skipped", {4, 32768, 4}, {8}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearLogMessagesOnce();
        LogCapture log;
        SpriteDevice device;
        RenderRun(MakeRun(c.counts), Channels(0));
        std::vector<uint32_t> drawn;
        for (const SpriteDraw& draw : device.draws)
            drawn.push_back(draw.range.vertexCount);
        EXPECT_EQ(drawn, c.drawVertices);
        size_t errors = 0;
        for (const LogCapture::Message& m : log.Messages())
            errors += m.message.find("32768") != std::string::npos ? 1 : 0;
        EXPECT_EQ(errors, c.error ? 1u : 0u);
    }
}

// A batched draw sets one property block: a sprite of another texture ends the draw before it,
// and the sprites after it that share its texture join its draw.
TEST_F(SpriteRendererTest, ASpriteOfAnotherTextureStartsTheNextDraw)
{
    SpriteDevice device;
    const InstanceID a = m_Sprites.MakeTexture(4, 4).GetInstanceID(), b = m_Sprites.MakeTexture(4, 4).GetInstanceID();
    const std::vector<SpriteRenderer*> run = MakeRun({4, 4, 4, 4, 4});
    const InstanceID textures[5] = {a, a, b, b, a};
    for (size_t i = 0; i < run.size(); ++i)
    {
        run[i]->GetSprite()->GetSpriteRenderData().texture = textures[i];
        run[i]->UpdateSpriteProperties();
    }
    RenderRun(run, Channels(0));
    std::vector<uint32_t> drawn;
    for (const SpriteDraw& draw : device.draws)
        drawn.push_back(draw.range.vertexCount);
    EXPECT_EQ(drawn, (std::vector<uint32_t>{8, 8, 4}));
    EXPECT_EQ(device.jobGroups, (std::vector<uint32_t>{1, 1, 1}));
    ASSERT_EQ(device.draws.size(), 3u);
    // Each draw's sprites were written where its own chunk starts: the fifth sprite (x = 4) is the
    // first vertex of the last draw.
    float x;
    std::memcpy(&x, device.draws[2].vertices.data(), 4);
    EXPECT_FLOAT_EQ(x, 4.0f);
}

TEST_F(SpriteRendererTest, VertexLayoutFollowsThePassChannels)
{
    struct Case
    {
        uint32_t pass;
        uint32_t stride;
    };
    for (const Case& c : {Case{0, 24}, Case{kTangent, 24}, Case{kNormal, 36}, Case{kNormal | kTangent, 52}, Case{0xFFFFFFFFu, 52}})
    {
        SCOPED_TRACE(c.pass);
        EXPECT_EQ(SpriteVertexStride(SpriteChannelMask(c.pass)), c.stride);
        SpriteDevice device;
        SpriteRenderer& renderer = *MakeRun({4})[0];
        renderer.Render(0, Channels(c.pass));
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(device.draws[0].stride, c.stride);
    }
}

TEST_F(SpriteRendererTest, TheTintIsPackedInTheActiveColorSpace)
{
    struct Case
    {
        ColorRGBA color;
        bool linear;
        ColorRGBA32 bytes;
    };
    const Case cases[] = {
        {ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f), true, ColorRGBA32(55, 55, 55, 128)},
        {ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f), false, ColorRGBA32(128, 128, 128, 128)},
        {ColorRGBA(2.0f, -1.0f, 1.0f, 0.0f), true, ColorRGBA32(255, 0, 255, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteVertexColor(c.color, c.linear), c.bytes);
    // Drawn (the test project renders in gamma space), as the colour bytes of every vertex.
    SpriteDevice device;
    SpriteRenderer& renderer = *MakeRun({4})[0];
    renderer.SetColor(ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    renderer.Render(0, Channels(0));
    ASSERT_EQ(device.draws.size(), 1u);
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(std::memcmp(device.draws[0].vertices.data() + v * 24 + 12, "\x80\x80\x80\x80", 4), 0);
}

TEST_F(SpriteRendererTest, FlipXMirrorsTheBoundsAndTheTangentButNotTheNormal)
{
    Sprite& sprite = m_Sprites.MakeQuadSprite(100, 50);
    sprite.m_Offset = Vector2f(-25, 0);  // bounds centre (0.25, 0, 0)
    SpriteRenderer& renderer = MakeRenderer(sprite);
    EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Center.x, 0.25f);
    renderer.SetFlipX(true);
    renderer.SetBoundsDirty();
    EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Center.x, -0.25f);
    SpriteDevice device;
    renderer.Render(0, Channels(kNormal | kTangent));
    ASSERT_EQ(device.draws.size(), 1u);
    float v[13];
    std::memcpy(v, device.draws[0].vertices.data() + 52, sizeof(v));  // the vertex (0.5, -0.25)
    EXPECT_FLOAT_EQ(v[0], -0.5f);
    EXPECT_FLOAT_EQ(v[3], 0.0f);
    EXPECT_FLOAT_EQ(v[5], -1.0f);  // normal (0, 0, -1)
    EXPECT_FLOAT_EQ(v[9], -1.0f);  // tangent (-1, 0, 0, -1)
    EXPECT_FLOAT_EQ(v[12], -1.0f);
    // A sprite reports non-uniform scale and no mirroring.
    EXPECT_EQ(renderer.GetTransformInfo().transformType & 7, 2);
}

TEST_F(SpriteRendererTest, MoreThanOneMaterialDrawsTheFirstSubsetOnlyAndWarns)
{
    SpriteDevice device;
    SpriteRenderer& renderer = *MakeRun({4})[0];
    LogCapture log;
    renderer.Render(1, Channels(0));
    EXPECT_TRUE(device.draws.empty());
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_NE(log.Messages()[0].message.find("has more than 1 material attached to its SpriteRenderer"), std::string::npos);
}

TEST_F(SpriteRendererTest, AnAlphaTextureSwitchesTheExternalAlphaKeyword)
{
    Vexel::Material* material =
        static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking));
    Sprite& plain = m_Sprites.MakeQuadSprite(10, 10);
    Sprite& withAlpha = m_Sprites.MakeQuadSprite(10, 10);
    withAlpha.GetSpriteRenderData().alphaTexture = m_Sprites.MakeTexture(4, 4).GetInstanceID();
    SpriteRenderer& renderer = MakeRenderer(plain);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(material->GetInstanceID(), 0);
    renderer.SetSprite(withAlpha.GetInstanceID());
    EXPECT_EQ(material->GetShaderKeywordsString(), "ETC1_EXTERNAL_ALPHA");
    renderer.SetSprite(plain.GetInstanceID());
    EXPECT_EQ(material->GetShaderKeywordsString(), "");
    // No sprite to draw, no bounds.
    renderer.SetSprite(0);
    EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Extent.x, 0.0f);
    Object::DeleteObject(material);
}

// Sprite curves go through SetSprite: the block's texture and the materials' keyword follow.
TEST_F(SpriteRendererTest, TheSpriteCurveBindingSwapsTheDrawnSprite)
{
    const SpriteRendererAnimationBinding binding;
    static const struct { const char* attribute; bool isPPtrCurve; bool binds; } kCases[] = {
        {"m_Sprite", true, true}, {"m_Sprite", false, false}, {"m_Sprite.x", true, false},
        {"m_Color.r", false, false}, {"", true, false}, {"m_sprite", true, false}};
    for (const auto& c : kCases)
    {
        GenericBinding generated;
        generated.attribute = 77;
        EXPECT_EQ(binding.GenerateBinding(c.attribute, c.isPPtrCurve, generated), c.binds) << c.attribute << " " << c.isPPtrCurve;
        EXPECT_EQ(generated.attribute, c.binds ? 0u : 77u) << c.attribute;
    }

    Vexel::Material* material =
        static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking));
    Sprite& plain = m_Sprites.MakeQuadSprite(10, 10);
    Sprite& withAlpha = m_Sprites.MakeQuadSprite(20, 20);
    withAlpha.GetSpriteRenderData().alphaTexture = m_Sprites.MakeTexture(4, 4).GetInstanceID();
    SpriteRenderer& renderer = MakeRenderer(plain);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(material->GetInstanceID(), 0);

    GenericBinding sprite;
    ASSERT_TRUE(binding.GenerateBinding("m_Sprite", true, sprite));
    BoundValue bound;
    bound.targetObject = &renderer;
    EXPECT_EQ(binding.GetValueType(renderer, sprite, bound), int32_t(Sprite::kClassID));
    EXPECT_EQ(binding.GetPPtrValue(bound), plain.GetInstanceID());
    binding.SetPPtrValue(bound, withAlpha.GetInstanceID());
    EXPECT_EQ(renderer.GetSpriteReference(), withAlpha.GetInstanceID());
    EXPECT_EQ(binding.GetPPtrValue(bound), withAlpha.GetInstanceID());
    EXPECT_EQ(material->GetShaderKeywordsString(), "ETC1_EXTERNAL_ALPHA");
    EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Extent.x, 0.1f) << "the bounds follow the new sprite";
    binding.SetPPtrValue(bound, plain.GetInstanceID());
    EXPECT_EQ(material->GetShaderKeywordsString(), "");
    EXPECT_EQ(binding.GetFloatValue(bound), 0.0f);

    // A target that is no sprite renderer is neither read, written nor bound.
    BoundValue other;
    other.targetObject = material;
    binding.SetPPtrValue(other, withAlpha.GetInstanceID());
    EXPECT_EQ(binding.GetPPtrValue(other), 0);
    EXPECT_EQ(binding.GetValueType(*material, sprite, other), int32_t(kAnimationValueNotBound));
    Object::DeleteObject(material);
}

TEST_F(SpriteRendererTest, ARendererResetBeforeGraphicsGetsAnEmptyMaterialSlot)
{
    SpriteRenderer& renderer = *MakeRun({4})[0];
    renderer.Reset();
    ASSERT_EQ(renderer.GetMaterialCount(), 1);
    EXPECT_EQ(renderer.GetMaterialID(0), 0);
}

// Jobs on workers write the same bytes as jobs run in place.
TEST_F(SpriteRendererTest, JobWrittenBytesAreTheSameWithAndWithoutWorkers)
{
    std::vector<uint32_t> counts;
    for (uint32_t i = 0; i < 300; ++i)
        counts.push_back(3 + i % 9);
    const std::vector<SpriteRenderer*> run = MakeRun(counts);
    for (size_t i = 0; i < run.size(); ++i)
    {
        run[i]->SetColor(ColorRGBA(float(i % 3) * 0.5f, 0.25f, 1.0f, float(i % 4) * 0.25f));
        run[i]->SetFlipY(i % 2 == 1);
    }
    std::vector<SpriteDraw> results[2];
    const int32_t workers[2] = {0, 4};
    for (int k = 0; k < 2; ++k)
    {
        SetWorkers(workers[k]);
        SpriteDevice device;
        RenderRun(run, Channels(kNormal | kTangent));
        results[k] = device.draws;
    }
    ASSERT_EQ(results[0].size(), 1u);
    ASSERT_EQ(results[1].size(), 1u);
    EXPECT_EQ(results[0][0].vertices, results[1][0].vertices);
    EXPECT_EQ(results[0][0].indices, results[1][0].indices);
    EXPECT_EQ(results[0][0].range.indexCount, results[1][0].range.indexCount);
}
}
