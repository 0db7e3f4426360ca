#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"

using MeshTest::CountErrors;
using MeshTest::MakeQuad;
using MeshTest::ScopedMesh;
using MeshTest::UploadRecordingDevice;

namespace
{
    // Sets the device's always-bound channels for the scope.
    struct AlwaysBound
    {
        explicit AlwaysBound(int32_t mask) : saved(GetGraphicsCaps().defaultedVertexChannels) { GetGraphicsCaps().defaultedVertexChannels = mask; }
        ~AlwaysBound() { GetGraphicsCaps().defaultedVertexChannels = saved; }
        int32_t saved;
    };
}

TEST(MeshBuffers, UploadsOncePerChangedFlagAndNotForAnUnchangedMesh)
{
    const AlwaysBound none(0);  // a device that binds no channel the mesh lacks
    UploadRecordingDevice device;
    ScopedMesh mesh;
    MakeQuad(*mesh);
    MeshBuffers buffers;
    ASSERT_TRUE(mesh->PrepareDrawBuffers(device, buffers, 0xFF));
    EXPECT_EQ(device.CountCalls(kGfxSlot_UpdateBuffer), 2); // one vertex stream, the indices
    EXPECT_NE(buffers.indexBuffer, nullptr);
    EXPECT_EQ(buffers.streamCount, 1);
    EXPECT_EQ(buffers.streams[0].stride, 32u);
    EXPECT_NE(buffers.declaration, nullptr);

    device.Reset();
    ASSERT_TRUE(mesh->PrepareDrawBuffers(device, buffers, 0xFF));
    EXPECT_EQ(device.CountCalls(kGfxSlot_UpdateBuffer), 0);

    const uint32_t triangles[3] = {0, 1, 2};
    mesh->SetTriangles(triangles, 3, 0);
    device.Reset();
    mesh->PrepareDrawBuffers(device, buffers, 0xFF);
    EXPECT_EQ(device.CountCalls(kGfxSlot_UpdateBuffer), 1); // indices only
    EXPECT_EQ(GfxDeviceNull::GetBufferSize(buffers.indexBuffer), 6u);
    EXPECT_EQ(mesh->GetStateFlags() & 3, 0);
}

TEST(MeshBuffers, DynamicMeshesUploadWithTheDynamicUsage)
{
    const AlwaysBound none(0);  // a device that binds no channel the mesh lacks
    for (bool dynamic : {false, true})
    {
        UploadRecordingDevice device;
        ScopedMesh mesh;
        MakeQuad(*mesh);
        if (dynamic)
            mesh->MarkDynamic();
        MeshBuffers buffers;
        mesh->PrepareDrawBuffers(device, buffers, 0xFF);
        ASSERT_EQ(device.usages.size(), 2u);
        EXPECT_EQ(device.usages[0], dynamic ? 1 : 0);
        EXPECT_EQ(device.usages[1], dynamic ? 1 : 0);
    }
}

TEST(MeshBuffers, QuadSubmeshUploadsAsTriangles)
{
    UploadRecordingDevice device;
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const uint16_t quads[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    ASSERT_TRUE(mesh->SetIndices(quads, 8, 0, kMeshTopologyQuads, Mesh::kIndices16Bit));
    MeshBuffers buffers;
    ASSERT_TRUE(mesh->PrepareDrawBuffers(device, buffers, 0xFF));
    // The uploaded buffer holds the quads as stored, then their triangle list.
    const size_t bytes = GfxDeviceNull::GetBufferSize(buffers.indexBuffer);
    ASSERT_EQ(bytes, (8 + 12) * 2u);
    std::vector<uint16_t> uploaded(bytes / 2);
    std::memcpy(uploaded.data(), GfxDeviceNull::GetBufferData(buffers.indexBuffer), bytes);
    EXPECT_EQ(std::vector<uint16_t>(uploaded.begin() + 8, uploaded.end()), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 3, 2, 1, 3, 1, 0}));
    const SubMesh asTriangles = mesh->GetSubMesh(0, false);
    EXPECT_EQ(asTriangles.topology, kMeshTopologyTriangles);
    EXPECT_EQ(asTriangles.firstByte, 16u);
    EXPECT_EQ(asTriangles.indexCount, 12u);
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles, 0);
    EXPECT_EQ(triangles.size(), 12u);
}

TEST(MeshBuffers, UnsharingAfterAnUploadMovesTheBuffersAndFreesEachOnce)
{
    const AlwaysBound none(0);  // a device that binds no channel the mesh lacks
    UploadRecordingDevice device;
    {
        ScopedMesh mesh;
        MakeQuad(*mesh);
        MeshBuffers first;
        mesh->PrepareDrawBuffers(device, first, 0xFF);
        // A job holds the rendering data while the mesh changes and uploads again.
        SharedMeshRenderingData* held = mesh->AcquireSharedMeshRenderingData();
        const Vector3f moved[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh->SetVertices(moved, 4);
        MeshBuffers second;
        ASSERT_TRUE(mesh->PrepareDrawBuffers(device, second, 0xFF));
        EXPECT_NE(&mesh->GetRenderingData(), held);
        EXPECT_EQ(second.streams[0].buffer, first.streams[0].buffer); // taken over, not recreated
        EXPECT_EQ(held->m_Streams[0].buffer, nullptr);
        held->Release(); // the retired record deletes nothing
        EXPECT_EQ(device.CountCalls(kGfxSlot_DeleteBuffer), 0);
        EXPECT_EQ(device.CountCalls(kGfxSlot_CreateVertexBuffer), 1);
    }
    EXPECT_EQ(device.CountCalls(kGfxSlot_DeleteBuffer), 2);
    EXPECT_EQ(device.GetFirstLiveBuffer(GfxBuffer::kVertexBuffer), nullptr);
    EXPECT_EQ(device.GetFirstLiveBuffer(GfxBuffer::kIndexBuffer), nullptr);
}

TEST(MeshBuffers, NothingToDrawWithoutVertices)
{
    UploadRecordingDevice device;
    ScopedMesh mesh;
    MeshBuffers buffers;
    buffers.streamCount = 3;
    EXPECT_FALSE(mesh->PrepareDrawBuffers(device, buffers, 0xFF));
    EXPECT_EQ(buffers.streamCount, 0);
    EXPECT_EQ(buffers.declaration, nullptr);
}

TEST(MeshBuffers, BoneIndicesBeyondTheBindPosesLeaveNoBoneBounds)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    Matrix4x4f poses[3];
    mesh->SetBindPoses(poses, 3);
    BoneInfluence weights[4];
    for (BoneInfluence& w : weights)
        w.weight[0] = 1.0f;
    weights[2].boneIndex[0] = 5;
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
    LogCapture log;
    EXPECT_TRUE(mesh->GetCachedBoneBounds().empty());
    EXPECT_EQ(CountErrors(log, "Bone influences index is not within the number of bones."), 1);

    weights[2].boneIndex[0] = 2;
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
    const std::vector<MinMaxAABB>& bounds = mesh->GetCachedBoneBounds();
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ(bounds[2].m_Min.x, 1.0f); // vertex 2 alone is bound to bone 2
    EXPECT_EQ(bounds[0].m_Min.x, -1.0f);
    // Reduced forms: two bones renormalised, one bone its first index.
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
    EXPECT_EQ(two[0].weight[0], 1.0f);
    EXPECT_EQ(static_cast<const int32_t*>(mesh->GetBoneWeights(1))[2], 2);
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
}

TEST(MeshVertexFormat, EqualLayoutsShareOneFormatNumberedFromOne)
{
    MeshVertexFormatManager manager;
    ChannelInfo oneStream[kShaderChannelCount], again[kShaderChannelCount];
    BuildVertexChannelLayout(0x0B, kDefaultChannelFormats, oneStream);
    BuildVertexChannelLayout(0x0B, kDefaultChannelFormats, again);
    MeshVertexFormat* first = manager.GetMeshVertexFormat(oneStream);
    EXPECT_EQ(first->GetId(), 1u);
    EXPECT_EQ(first->GetChannelMask(), 0x0Bu);
    EXPECT_EQ(manager.GetMeshVertexFormat(again), first);
    // The same channels in two streams are another layout.
    VertexData split;
    split.Resize(4, 0x0B, 0, kSkinnedStreamMasks, kDefaultChannelFormats);
    MeshVertexFormat* second = manager.GetMeshVertexFormat(split.GetChannels());
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetId(), 2u);
    EXPECT_EQ(second->GetStreamCount(), 2u);
}

TEST(MeshVertexFormat, MissingTexCoordsReuseTheLastPresentOne)
{
    UploadRecordingDevice device;
    AlwaysBound none(0);
    MeshVertexFormatManager manager;
    MeshVertexFormat* format = manager.GetMeshVertexFormatForChannels((1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0));
    VertexDeclaration* declaration = format->GetVertexDeclaration(device, 0x19);
    ASSERT_EQ(device.declarations.size(), 1u);
    const VertexChannelLayout& layout = device.declarations[0].first;
    EXPECT_EQ(device.declarations[0].second, declaration);
    EXPECT_EQ(std::memcmp(&layout.channels[4], &layout.channels[3], 4), 0);
    EXPECT_EQ(layout.channels[3].offset, 12);
    // Cached: the same request makes no new declaration.
    EXPECT_EQ(format->GetVertexDeclaration(device, 0x19), declaration);
    EXPECT_EQ(device.CountCalls(kGfxSlot_GetVertexDeclaration), 1);
}

TEST(MeshVertexFormat, AlwaysBoundChannelsComeFromDefaultStreams)
{
    UploadRecordingDevice device;
    AlwaysBound bound((1 << kShaderChannelNormal) | (1 << kShaderChannelColor) | (1 << kShaderChannelTangent));
    ScopedMesh mesh;
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(positions, 3);
    MeshBuffers buffers;
    ASSERT_TRUE(mesh->PrepareDrawBuffers(device, buffers, 0xFF));
    ASSERT_EQ(buffers.streamCount, 3);
    int32_t stride = 0;
    EXPECT_EQ(buffers.streams[1].buffer, device.GetDefaultVertexBuffer(1, 3, stride));
    EXPECT_EQ(buffers.streams[2].buffer, device.GetDefaultVertexBuffer(0, 3, stride));
    EXPECT_EQ(buffers.streams[1].stride, 8u);
    const VertexChannelLayout& layout = device.declarations.back().first;
    const VertexChannelLayout::Channel normal = layout.channels[kShaderChannelNormal];
    const VertexChannelLayout::Channel tangent = layout.channels[kShaderChannelTangent];
    const VertexChannelLayout::Channel color = layout.channels[kShaderChannelColor];
    EXPECT_EQ(normal.stream, 1);
    EXPECT_EQ(normal.offset, 0);
    EXPECT_EQ(tangent.stream, 1);
    EXPECT_EQ(tangent.offset, 4);
    EXPECT_EQ(color.stream, 2);
    EXPECT_EQ(color.offset, 0);
    EXPECT_EQ(color.format, kChannelFormatColor);
    EXPECT_EQ(layout.channels[kShaderChannelTexCoord0].dimension, 0);
}
