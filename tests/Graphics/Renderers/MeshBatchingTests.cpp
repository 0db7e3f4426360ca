// The mesh renderers' multi-draw policy on the recording device: which runs become dynamic
// batches and which nodes are drawn alone, the indices a batch of strips or quads writes, static
// batch runs split at the index limit, the node-queue entry sharing the policy, and the renderers'
// property blocks set over the applied pass.
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/MeshBatching.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Shaders/PassState.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"

namespace
{
using RendererTest::RendererFixture;

struct DynamicBatch
{
    uint32_t maxVertices, maxIndices;
    int32_t topology;
    uint32_t meshes;
    std::vector<uint16_t> indices;
    int32_t primitives;
};

// The recording device as the current one, keeping what the batching and draw slots were given.
class BatchRecordingDevice : public GfxDeviceRecording
{
public:
    BatchRecordingDevice() : m_Previous(GetGfxDevice()) { SetGfxDevice(this); }
    ~BatchRecordingDevice() override { SetGfxDevice(m_Previous); }

    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        GfxDeviceRecording::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        draws.emplace_back(ranges, ranges + rangeCount);
        if (!m_InBatch)
            events.push_back("draw");
    }
    // The first value of each stream's global group (a parameter index, then its x), as an event.
    void ApplyGpuProgramParameters(const uint8_t* parameters) override
    {
        GfxDeviceRecording::ApplyGpuProgramParameters(parameters);
        if (!m_InShared)
            events.push_back("apply " + FirstValue(parameters));
    }
    void ApplyGpuProgramParametersShared(const uint8_t* parameters) override
    {
        events.push_back("shared " + FirstValue(parameters));
        m_InShared = true;
        GfxDeviceRecording::ApplyGpuProgramParametersShared(parameters);
        m_InShared = false;
    }
    void BeginDynamicBatching(const ChannelAssigns& channels, uint32_t sourceChannels, uint32_t stride, VertexDeclaration* declaration,
                              uint32_t maxVertices, uint32_t maxIndices, int32_t topology) override
    {
        GfxDeviceRecording::BeginDynamicBatching(channels, sourceChannels, stride, declaration, maxVertices, maxIndices, topology);
        batches.push_back(DynamicBatch{maxVertices, maxIndices, topology, 0, {}, 0});
        events.push_back("batch");
    }
    void DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexData& vertices, uint32_t firstVertex, uint32_t vertexCount,
                          const uint16_t* indices, uint32_t indexCount, int32_t transformType) override
    {
        GfxDeviceRecording::DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, indexCount, transformType);
        batches.back().meshes += 1;
    }
    void EndDynamicBatching(int32_t transformType) override
    {
        const DynamicBatchingState& state = GetDynamicBatchingState();
        EXPECT_TRUE(state.active) << "the chunk was granted";
        if (state.active)
            batches.back().indices.assign(state.chunk.indexData, state.chunk.indexData + state.indicesWritten);
        m_InBatch = true;
        GfxDeviceRecording::EndDynamicBatching(transformType);
        m_InBatch = false;
    }
    void AddDrawStats(int32_t primitives, int32_t vertices, int32_t drawCalls) override
    {
        GfxDeviceRecording::AddDrawStats(primitives, vertices, drawCalls);
        if (m_InBatch)
            batches.back().primitives = primitives;
    }
    void AddBatchStats(int32_t primitives, int32_t vertices, int32_t drawCalls) override
    {
        GfxDeviceRecording::AddBatchStats(primitives, vertices, drawCalls);
        staticRanges.push_back(drawCalls);
    }

    std::vector<std::vector<DrawRange>> draws;
    std::vector<DynamicBatch> batches;
    std::vector<int32_t> staticRanges;
    std::vector<std::string> events;

private:
    static std::string FirstValue(const uint8_t* stream)
    {
        int32_t index;
        std::memcpy(&index, stream, 4);
        if (index < 0)
            return "none";
        float x;
        std::memcpy(&x, stream + 4, 4);
        return std::to_string(index) + "=" + std::to_string(x).substr(0, 4);
    }

    GfxDevice* m_Previous;
    bool m_InBatch = false;
    bool m_InShared = false;
};

enum : uint32_t
{
    kPos = 1u << kShaderChannelVertex,
    kNormal = 1u << kShaderChannelNormal,
    kUV0 = 1u << kShaderChannelTexCoord0,
    kUV1 = 1u << kShaderChannelTexCoord1,
    kUV2 = 1u << kShaderChannelTexCoord2
};

ChannelAssigns PassChannels(uint32_t mask)
{
    ChannelAssigns channels;
    for (int32_t c = 0; c < kShaderChannelCount; ++c)
        if ((mask & (1u << c)) != 0)
            channels.Bind(c, c);
    return channels;
}

struct MeshSpec
{
    uint32_t vertices;
    uint32_t channels;  // beyond the position: kNormal, kUVn
    MeshTopology topology;
    std::vector<uint32_t> indices;  // empty: one triangle list over the vertices
};

class MeshBatchingFixture : public RendererFixture
{
protected:
    Mesh& MakeSpecMesh(const MeshSpec& spec)
    {
        Mesh& mesh = MakeMesh(1);
        std::vector<Vector3f> positions(spec.vertices);
        for (uint32_t v = 0; v < spec.vertices; ++v)
            positions[v] = Vector3f(float(v % 17), float(v / 17), 0.0f);
        mesh.SetSubMeshCount(1, false);
        mesh.SetVertices(positions.data(), spec.vertices);
        if ((spec.channels & kNormal) != 0)
        {
            std::vector<Vector3f> normals(spec.vertices, Vector3f(0, 0, 1));
            mesh.SetNormals(normals.data(), spec.vertices);
        }
        std::vector<float> uvs(size_t(spec.vertices) * 2, 0.5f);
        for (int set = 0; set < 3; ++set)
            if ((spec.channels & (kUV0 << set)) != 0)
                mesh.SetUVs(set, uvs.data(), 2, spec.vertices);
        std::vector<uint32_t> indices = spec.indices;
        if (indices.empty())
        {
            // Every vertex used, so the submesh's vertex range is the whole mesh.
            for (uint32_t v = 0; v + 2 < spec.vertices; v += 3)
                indices.insert(indices.end(), {v, v + 1, v + 2});
            indices.insert(indices.end(), {spec.vertices - 3, spec.vertices - 2, spec.vertices - 1});
        }
        EXPECT_TRUE(mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, spec.topology, 0));
        return mesh;
    }

    MeshRenderer& MakeRenderer(Mesh& mesh, float x)
    {
        GameObject& gameObject = MakeMeshObject();
        FilterOf(gameObject).SetSharedMesh(mesh.GetInstanceID());
        gameObject.GetTransform().SetPosition(Vector3f(x, 0, 0));
        return RendererOf(gameObject);
    }

    // Draws the renderers as one queued run through the multi-draw entry.
    void DrawRun(const std::vector<MeshRenderer*>& renderers, const ChannelAssigns& channels, bool dynamicBatching = true,
                 std::vector<int32_t> subMeshes = {})
    {
        std::vector<BatchItem> items;
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            renderers[i]->UpdateTransformInfo();
            const TransformInfo& info = renderers[i]->GetTransformInfo();
            items.push_back(BatchItem{info.worldMatrix, renderers[i], -1, subMeshes.empty() ? 0 : subMeshes[i], info.transformType});
        }
        const BatchDesc batch{items.data(), int32_t(items.size()), uint8_t(dynamicBatching ? 1 : 0)};
        renderers[0]->RenderMultiple(batch, channels);
    }
};

TEST(MeshBatchingWidening, TexCoordChannelsBetweenTheLowestAndHighestAreAdded)
{
    const struct
    {
        uint32_t pass, widened;
    } cases[] = {
        {kPos | kNormal, kPos | kNormal},
        {kPos | kUV0, kPos | kUV0},
        {kPos | kUV0 | kUV2, kPos | kUV0 | kUV1 | kUV2},
        {kPos | kUV1 | (1u << kShaderChannelTexCoord3), kPos | kUV1 | kUV2 | (1u << kShaderChannelTexCoord3)},
        {kPos | kUV2 | (1u << kShaderChannelTangent), kPos | kUV2 | (1u << kShaderChannelTangent)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidenTexCoordChannels(c.pass), c.widened) << c.pass;
}

TEST_F(MeshBatchingFixture, SmallMeshesOfOneLayoutAreBatchedAndOthersDrawnAlone)
{
    const struct
    {
        const char* name;
        std::vector<MeshSpec> meshes;
        uint32_t pass;
        bool dynamicBatching;
        std::vector<uint32_t> batchedMeshes;  // meshes of each dynamic batch, in order
        size_t aloneDraws;
    } cases[] = {
        {"two 200-vertex meshes, three channels", {{200, kNormal | kUV0, kMeshTopologyTriangles, {}}, {200, kNormal | kUV0, kMeshTopologyTriangles, {}}},
         kPos | kNormal | kUV0, true, {2}, 0},
        {"301 vertices alone",
         {{200, kUV0, kMeshTopologyTriangles, {}}, {301, kUV0, kMeshTopologyTriangles, {}}, {200, kUV0, kMeshTopologyTriangles, {}},
          {200, kUV0, kMeshTopologyTriangles, {}}},
         kPos | kUV0, true, {2}, 2},
        {"three channels of 250 vertices", {{250, kNormal | kUV0, kMeshTopologyTriangles, {}}, {250, kNormal | kUV0, kMeshTopologyTriangles, {}}},
         kPos | kNormal | kUV0, true, {2}, 0},
        {"four channels of 250 vertices", {{250, kNormal | kUV0 | kUV1, kMeshTopologyTriangles, {}}, {250, kNormal | kUV0 | kUV1, kMeshTopologyTriangles, {}}},
         kPos | kNormal | kUV0 | kUV1, true, {}, 2},
        {"a texture-coordinate gap counts as a channel", {{250, kUV0 | kUV2, kMeshTopologyTriangles, {}}, {250, kUV0 | kUV2, kMeshTopologyTriangles, {}}},
         kPos | kUV0 | kUV2, true, {}, 2},
        {"dynamic batching off", {{90, kUV0, kMeshTopologyTriangles, {}}, {90, kUV0, kMeshTopologyTriangles, {}}}, kPos | kUV0, false, {}, 2},
        {"different vertex layouts", {{90, kNormal | kUV0, kMeshTopologyTriangles, {}}, {90, kUV0, kMeshTopologyTriangles, {}}}, kPos | kUV0, true, {}, 2},
        {"different topologies",
         {{90, kUV0, kMeshTopologyTriangles, {}}, {4, kUV0, kMeshTopologyLines, {0, 1, 2, 3}}, {4, kUV0, kMeshTopologyLines, {1, 2, 2, 3}}},
         kPos | kUV0, true, {2}, 1},
        {"line strips are never batched", {{4, 0, kMeshTopologyLineStrip, {0, 1, 2, 3}}, {4, 0, kMeshTopologyLineStrip, {0, 1, 2, 3}}}, kPos, true, {}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<MeshRenderer*> renderers;
        for (const MeshSpec& spec : c.meshes)
            renderers.push_back(&MakeRenderer(MakeSpecMesh(spec), float(renderers.size())));
        BatchRecordingDevice device;
        DrawRun(renderers, PassChannels(c.pass), c.dynamicBatching);
        std::vector<uint32_t> batched;
        for (const DynamicBatch& batch : device.batches)
            batched.push_back(batch.meshes);
        EXPECT_EQ(batched, c.batchedMeshes);
        EXPECT_EQ(device.draws.size(), c.aloneDraws) << "batches draw through the dynamic buffer";
        for (const std::vector<DrawRange>& draw : device.draws)
            EXPECT_EQ(draw.size(), 1u);
    }
}

TEST_F(MeshBatchingFixture, BatchedStripsAreStitchedAndQuadsBecomeSixIndicesEach)
{
    BatchRecordingDevice device;
    // Strips of four and of five indices: the second (vertices 1 to 5, placed after the first's four)
    // is joined by repeating the last index and its first one; the odd one repeats its own last index.
    MeshRenderer& a = MakeRenderer(MakeSpecMesh({6, 0, kMeshTopologyTriangleStrip, {0, 1, 2, 3}}), 0);
    MeshRenderer& b = MakeRenderer(MakeSpecMesh({6, 0, kMeshTopologyTriangleStrip, {1, 2, 3, 4, 5}}), 1);
    DrawRun({&a, &b}, PassChannels(kPos));
    ASSERT_EQ(device.batches.size(), 1u);
    EXPECT_EQ(device.batches[0].topology, int32_t(kMeshTopologyTriangleStrip));
    EXPECT_EQ(device.batches[0].maxIndices, 4u + 1u + 5u + 3u);
    const std::vector<uint16_t> strips{0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8};
    EXPECT_EQ(device.batches[0].indices, strips);
    EXPECT_EQ(device.batches[0].primitives, int32_t(strips.size()) - 2);

    // Two quads of one mesh and one of another: triangles, counted as two per quad.
    device.batches.clear();
    MeshRenderer& c = MakeRenderer(MakeSpecMesh({8, 0, kMeshTopologyQuads, {0, 1, 2, 3, 4, 5, 6, 7}}), 2);
    MeshRenderer& d = MakeRenderer(MakeSpecMesh({4, 0, kMeshTopologyQuads, {0, 1, 2, 3}}), 3);
    DrawRun({&c, &d}, PassChannels(kPos));
    ASSERT_EQ(device.batches.size(), 1u);
    EXPECT_EQ(device.batches[0].maxVertices, 12u);
    const std::vector<uint16_t> quads{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
    EXPECT_EQ(device.batches[0].indices, quads);
    EXPECT_EQ(device.batches[0].primitives, 6);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(MeshBatchingFixture, StaticBatchRunsAreOneDrawSplitAtTheIndexLimit)
{
    // One combined mesh of three 18000-index submeshes; each renderer draws one of them.
    Mesh& combined = MakeMesh(1);
    std::vector<Vector3f> positions{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    combined.SetVertices(positions.data(), 3);
    combined.SetSubMeshCount(3, false);
    std::vector<uint32_t> triangles;
    for (int t = 0; t < 6000; ++t)
        triangles.insert(triangles.end(), {0u, 1u, 2u});
    for (uint32_t s = 0; s < 3; ++s)
        ASSERT_TRUE(combined.SetTriangles(triangles.data(), uint32_t(triangles.size()), s));
    std::vector<MeshRenderer*> renderers;
    for (int32_t s = 0; s < 3; ++s)
    {
        MeshRenderer& renderer = MakeRenderer(combined, float(s));
        renderer.SetMaterialCount(1);
        renderer.SetSubsetIndex(0, s);
        renderers.push_back(&renderer);
    }
    ASSERT_NE(renderers[0]->GetStaticBatchMeshID(), 0);

    BatchRecordingDevice device;
    DrawRun(renderers, PassChannels(kPos), true, {0, 1, 2});
    ASSERT_EQ(device.draws.size(), 2u) << "36000 indices fit under 49152, 54000 do not";
    ASSERT_EQ(device.draws[0].size(), 2u);
    ASSERT_EQ(device.draws[1].size(), 1u);
    EXPECT_EQ(device.draws[0][0].firstIndexByte, combined.GetSubMesh(0, false).firstByte);
    EXPECT_EQ(device.draws[0][1].firstIndexByte, combined.GetSubMesh(1, false).firstByte);
    EXPECT_EQ(device.draws[1][0].firstIndexByte, combined.GetSubMesh(2, false).firstByte);
    EXPECT_EQ(device.staticRanges, (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(device.batches.empty()) << "statically batched nodes are never batched dynamically";
}

TEST_F(MeshBatchingFixture, NodeQueueEntryBatchesAndDropsTheMeshReferencesItTook)
{
    Mesh& mesh = MakeSpecMesh({90, kUV0, kMeshTopologyTriangles, {}});
    MeshRenderer& a = MakeRenderer(mesh, 0);
    MeshRenderer& b = MakeRenderer(mesh, 3);
    BatchRecordingDevice device;
    const int32_t references = mesh.GetSharedData().GetRefCount();
    {
        RenderNodeQueue queue;
        const int32_t first = a.AddAsRenderNode(queue, 0, 0, -1);
        const int32_t second = b.AddAsRenderNode(queue, 0, 1, -1);
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        const BatchItem items[2] = {{queue[size_t(first)].worldMatrix, &a, first, 0, 0}, {queue[size_t(second)].worldMatrix, &b, second, 0, 0}};
        queue[size_t(first)].drawBatched(queue, BatchDesc{items, 2, 1}, PassChannels(kPos | kUV0));
        ASSERT_EQ(device.batches.size(), 1u);
        EXPECT_EQ(device.batches[0].meshes, 2u);
        EXPECT_EQ(device.batches[0].maxVertices, 180u);

        // A node not marked batchable is drawn alone.
        queue[size_t(second)].flags = uint8_t(queue[size_t(second)].flags & ~kRenderNodeCanBatch);
        device.batches.clear();
        queue[size_t(first)].drawBatched(queue, BatchDesc{items, 2, 1}, PassChannels(kPos | kUV0));
        EXPECT_TRUE(device.batches.empty());
        EXPECT_EQ(device.draws.size(), 2u);
    }
    EXPECT_EQ(mesh.GetSharedData().GetRefCount(), references);
}

// The pass's programs read "_Color" (parameter 0) and "_Tint" (1); the blocks set one of them.
class PropertyBlockFixture : public MeshBatchingFixture
{
protected:
    void SetUp() override
    {
        MeshBatchingFixture::SetUp();
        m_Parameters.AddVectorParam("_Color", 0, kShaderParamFloat, 4, -1);
        m_Parameters.AddVectorParam("_Tint", 1, kShaderParamFloat, 4, -1);
        m_Parameters.MakeReady();
        SetAppliedPassParameters(&m_Parameters);
    }
    void TearDown() override
    {
        ForgetAppliedPassParameters(&m_Parameters);
        MeshBatchingFixture::TearDown();
    }
    static void SetBlock(MeshRenderer& renderer, const char* name, float x)
    {
        renderer.GetWritablePropertySheet().SetVector(GetShaderPropertyID(name), Vector4f(x, 0, 0, 1));
    }
    GpuProgramParameters m_Parameters;
};

TEST_F(PropertyBlockFixture, BlocksAreSetOverThePassOnceForARunAndRunsNeverMixThem)
{
    Mesh& mesh = MakeSpecMesh({90, kUV0, kMeshTopologyTriangles, {}});
    Mesh& large = MakeSpecMesh({301, kUV0, kMeshTopologyTriangles, {}});
    const struct
    {
        const char* name;
        std::vector<float> colors;  // per renderer; 0: no block
        bool largeLast;             // the last renderer draws the 301-vertex mesh (alone)
        std::vector<std::string> events;
    } cases[] = {
        {"no blocks", {0, 0}, false, {"batch"}},
        {"one block for the run, set once before it", {0.5f, 0.5f}, false, {"apply 0=0.50", "batch"}},
        {"a run ends where the block changes", {0.5f, 0.5f, 0.25f, 0.25f}, false, {"apply 0=0.50", "batch", "apply 0=0.25", "batch"}},
        {"nodes drawn alone set their own blocks", {0.5f, 0.25f}, false, {"apply 0=0.50", "draw", "apply 0=0.25", "draw"}},
        {"a lone node of the same block sets nothing again", {0.5f, 0.5f, 0.5f}, true, {"apply 0=0.50", "batch", "draw"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<MeshRenderer*> renderers;
        ShaderPropertySheet* shared = nullptr;
        for (size_t i = 0; i < c.colors.size(); ++i)
        {
            const bool useLarge = c.largeLast && i + 1 == c.colors.size();
            MeshRenderer& renderer = MakeRenderer(useLarge ? large : mesh, float(i));
            // Equal colours in a row share one block, as renderers given the same block do.
            if (c.colors[i] != 0)
            {
                if (i > 0 && c.colors[i] == c.colors[i - 1] && shared != nullptr)
                {
                    shared->Retain();
                    renderer.m_CustomProperties = shared;
                }
                else
                    SetBlock(renderer, "_Color", c.colors[i]);
                shared = renderer.m_CustomProperties;
            }
            renderers.push_back(&renderer);
        }
        BatchRecordingDevice device;
        DrawRun(renderers, PassChannels(kPos | kUV0));
        EXPECT_EQ(device.events, c.events);
    }
}

TEST_F(PropertyBlockFixture, OnlyTheBlocksOwnValuesOfThePassAreSetAndTheQueueSharesThem)
{
    Mesh& mesh = MakeSpecMesh({90, kUV0, kMeshTopologyTriangles, {}});
    MeshRenderer& a = MakeRenderer(mesh, 0);
    MeshRenderer& b = MakeRenderer(mesh, 3);
    BatchRecordingDevice device;

    // A block of a property the pass does not read changes nothing; one value of two is set alone.
    SetBlock(a, "_Unread", 0.75f);
    a.Render(0, PassChannels(kPos | kUV0));
    EXPECT_EQ(device.events, (std::vector<std::string>{"draw"}));
    a.ClearPropertyBlock();
    SetBlock(a, "_Tint", 0.75f);
    device.events.clear();
    a.Render(0, PassChannels(kPos | kUV0));
    EXPECT_EQ(device.events, (std::vector<std::string>{"apply 1=0.75", "draw"}));

    // The render-node queue holds its blocks: they go to the device as shared parameters.
    a.m_CustomProperties->Retain();
    b.m_CustomProperties = a.m_CustomProperties;
    device.events.clear();
    {
        RenderNodeQueue queue;
        const int32_t first = a.AddAsRenderNode(queue, 0, 0, -1);
        const int32_t second = b.AddAsRenderNode(queue, 0, 1, -1);
        const BatchItem items[2] = {{queue[size_t(first)].worldMatrix, &a, first, 0, 0}, {queue[size_t(second)].worldMatrix, &b, second, 0, 0}};
        queue[size_t(first)].drawBatched(queue, BatchDesc{items, 2, 1}, PassChannels(kPos | kUV0));
        queue[size_t(second)].draw(queue, second, PassChannels(kPos | kUV0), 0);
    }
    EXPECT_EQ(device.events, (std::vector<std::string>{"shared 1=0.75", "batch", "shared 1=0.75", "draw"}));

    // Without an applied pass there is no layout to set values in.
    ForgetAppliedPassParameters(&m_Parameters);
    device.events.clear();
    DrawRun({&a, &b}, PassChannels(kPos | kUV0));
    EXPECT_EQ(device.events, (std::vector<std::string>{"batch"}));
}
}
