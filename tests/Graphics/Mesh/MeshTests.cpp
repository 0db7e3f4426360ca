#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"

using MeshTest::CountErrors;
using MeshTest::MakeQuad;
using MeshTest::Positions;
using MeshTest::ScopedMesh;

TEST(Mesh, NewMeshHasOneEmptyTriangleSubmeshAndDirtyFlags)
{
    ScopedMesh mesh;
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0, false).topology, kMeshTopologyTriangles);
    EXPECT_EQ(mesh->GetSubMesh(0, false).indexCount, 0u);
    EXPECT_TRUE(mesh->GetIsReadable());
    EXPECT_EQ(mesh->GetStateFlags() & 3, 3);
    MakeQuad(*mesh);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0, false).indexCount, 6u);
}

TEST(Mesh, VertexCountLimitIs65535)
{
    ScopedMesh mesh;
    LogCapture log;
    std::vector<Vector3f> positions(65536, Vector3f(1, 2, 3));
    mesh->SetVertices(positions.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    mesh->SetVertices(positions.data(), 65536);
    EXPECT_EQ(CountErrors(log, "Mesh.vertices is too large. A mesh may not have more than 65000 vertices."), 1);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
}

TEST(Mesh, ShrinkingBelowAnIndexInUseIsRefusedAndKeepsTheMesh)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const std::vector<Vector3f> before = Positions(*mesh);
    LogCapture log;
    const Vector3f three[3] = {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}};
    mesh->SetVertices(three, 3);
    EXPECT_EQ(CountErrors(log, "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array."), 1);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    EXPECT_EQ(Positions(*mesh)[3].x, before[3].x);
    EXPECT_EQ(mesh->GetSubMesh(0, false).indexCount, 6u);
}

TEST(Mesh, BoundsChangeOnlyWithTheVertexCount)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    EXPECT_EQ(mesh->GetBounds().m_Extent.x, 1.0f);
    const Vector3f moved[4] = {{-4, -1, 0}, {4, -1, 0}, {4, 1, 0}, {-4, 1, 0}};
    mesh->SetVertices(moved, 4);
    EXPECT_EQ(mesh->GetBounds().m_Extent.x, 1.0f); // same count: the bounds stay
    const Vector3f five[5] = {{-4, -1, 0}, {4, -1, 0}, {4, 1, 0}, {-4, 1, 0}, {0, 0, 0}};
    mesh->SetVertices(five, 5);
    EXPECT_EQ(mesh->GetBounds().m_Extent.x, 4.0f);
    // The grown vertex of the other channels has the default values.
    std::vector<Vector3f> normals(5);
    mesh->GetNormals(normals.data());
    EXPECT_EQ(normals[4].z, 0.0f);
    EXPECT_EQ(normals[0].z, -1.0f);
}

TEST(Mesh, ChannelArraysOfTheWrongLengthAreRefusedAndKeepTheOldData)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    LogCapture log;
    const Vector3f normals[3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    mesh->SetNormals(normals, 3);
    EXPECT_EQ(CountErrors(log, "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."), 1);
    std::vector<Vector3f> kept(4);
    mesh->GetNormals(kept.data());
    EXPECT_EQ(kept[0].z, -1.0f);
    const Vector4f tangents[2] = {};
    mesh->SetTangents(tangents, 2);
    const ColorRGBA32 colors[5] = {};
    mesh->SetColors32(colors, 5);
    const float uv2[2] = {};
    mesh->SetUVs(1, uv2, 2, 1);
    EXPECT_EQ(CountErrors(log, "Mesh.tangents is out of bounds."), 1);
    EXPECT_EQ(CountErrors(log, "Mesh.colors is out of bounds."), 1);
    EXPECT_EQ(CountErrors(log, "Mesh.uv2 is out of bounds."), 1);
    EXPECT_EQ(mesh->GetAvailableChannels(), (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0));
    // Null removes a channel.
    mesh->SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kShaderChannelNormal));
}

TEST(Mesh, IndexChecksDependOnTopology)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const uint32_t seven[7] = {0, 1, 2, 0, 2, 3, 1};
    LogCapture log;
    EXPECT_FALSE(mesh->SetIndices(seven, 7, 0, kMeshTopologyTriangles, 0));
    EXPECT_EQ(CountErrors(log, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."), 1);
    EXPECT_TRUE(mesh->SetIndices(seven, 7, 0, kMeshTopologyLines, 0));
    EXPECT_EQ(mesh->GetSubMesh(0, false).indexCount, 7u);

    const uint32_t outOfRange[3] = {0, 1, 4};
    EXPECT_FALSE(mesh->SetIndices(outOfRange, 3, 0, kMeshTopologyTriangles, 0));
    EXPECT_EQ(CountErrors(log, "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4"), 1);
    EXPECT_FALSE(mesh->SetIndices(outOfRange, 3, 1, kMeshTopologyTriangles, 0));
    EXPECT_EQ(CountErrors(log, "Failed setting triangles. Submesh index is out of bounds."), 1);
    EXPECT_FALSE(mesh->SetIndices(nullptr, 3, 0, kMeshTopologyTriangles, 0));
    EXPECT_EQ(CountErrors(log, "failed setting triangles. triangles is NULL"), 1);
    EXPECT_EQ(mesh->GetSubMesh(0, false).indexCount, 7u);
}

TEST(Mesh, SubmeshesStayPackedAndTrianglesComeOutAsLists)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    mesh->SetSubMeshCount(3, false);
    const uint16_t quad[4] = {0, 1, 2, 3};
    const uint16_t strip[5] = {0, 1, 2, 2, 3};
    ASSERT_TRUE(mesh->SetIndices(quad, 4, 1, kMeshTopologyQuads, Mesh::kIndices16Bit));
    ASSERT_TRUE(mesh->SetIndices(strip, 5, 2, kMeshTopologyTriangleStrip, Mesh::kIndices16Bit));
    EXPECT_EQ(mesh->GetSharedData().m_SubMeshes[1].firstByte, 12u);
    EXPECT_EQ(mesh->GetSharedData().m_SubMeshes[2].firstByte, 20u);
    // Growing the first submesh moves the later ones.
    const uint32_t nine[9] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(nine, 9, 0));
    EXPECT_EQ(mesh->GetSharedData().m_SubMeshes[1].firstByte, 18u);
    EXPECT_EQ(mesh->GetSharedData().m_SubMeshes[2].firstByte, 26u);

    std::vector<uint32_t> out;
    mesh->GetTriangles(out, 1);
    EXPECT_EQ(out, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    mesh->GetTriangles(out, 2);
    // Windows (0,1,2) even, (1,2,2) degenerate, (2,2,3) degenerate.
    EXPECT_EQ(out, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh->GetPrimitiveCount(), 3u + 2u + 3u);

    LogCapture log;
    mesh->GetTriangles(out, 3);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(CountErrors(log, "Failed getting triangles. Submesh index is out of bounds."), 1);
    const uint16_t line[2] = {0, 1};
    ASSERT_TRUE(mesh->SetIndices(line, 2, 2, kMeshTopologyLines, Mesh::kIndices16Bit));
    mesh->GetTriangles(out, 2);
    EXPECT_EQ(CountErrors(log, "Failed getting triangles. Submesh topology is lines or points."), 1);

    mesh->SetSubMeshCount(1, false);
    EXPECT_EQ(mesh->GetSharedData().m_IndexBuffer.size(), 18u);
}

TEST(Mesh, ClearWithoutLayoutKeepsOnlyTheBindPoses)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    Matrix4x4f pose;
    pose.SetTranslate(Vector3f(1, 2, 3));
    mesh->SetBindPoses(&pose, 1);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0, false).indexCount, 0u);
    ASSERT_EQ(mesh->GetBindPoses().size(), 1u);
    EXPECT_EQ(mesh->GetBindPoses()[0].GetPosition().y, 2.0f);

    MakeQuad(*mesh);
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_NE(mesh->GetAvailableChannels(), 0u);
}

TEST(Mesh, EditsAreCopyOnWriteForHoldersOfTheSharedData)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    SharedMeshData* held = mesh->AcquireSharedMeshData();
    const Vector3f far[4] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    mesh->SetVertices(far, 4);
    EXPECT_NE(&mesh->GetSharedData(), held);
    StrideIterator<Vector3f> old = held->m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    EXPECT_EQ(old[0].x, -1.0f);
    EXPECT_EQ(Positions(*mesh)[0].x, 9.0f);
    held->Release();
}

TEST(Mesh, ChannelsReadBackInTheRequestedFormat)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {51, 51, 51, 0}};
    mesh->SetColors32(colors, 4);
    std::vector<ColorRGBA> floats(4);
    mesh->GetColors(floats.data());
    EXPECT_EQ(floats[0].r, 1.0f);
    EXPECT_EQ(floats[3].a, 0.0f);
    std::vector<float> uv3(12, -1.0f);
    mesh->GetUVs(0, uv3.data(), 3);
    EXPECT_EQ(uv3[3], 1.0f);
    EXPECT_EQ(uv3[5], 0.0f); // the third component of a two-component set reads 0
}

TEST(Mesh, CopyTransformedMovesPositionsAndTurnsNormals)
{
    ScopedMesh source, copy;
    MakeQuad(*source);
    Matrix4x4f m;
    m.SetTRS(Vector3f(10, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
    copy->CopyTransformed(*source, m);
    EXPECT_EQ(Positions(*copy)[1].x, 12.0f);
    std::vector<Vector3f> normals(4);
    copy->GetNormals(normals.data());
    EXPECT_FLOAT_EQ(normals[0].z, -1.0f);
    std::vector<uint32_t> triangles;
    copy->GetTriangles(triangles, 0);
    EXPECT_EQ(triangles.size(), 6u);
}

TEST(Mesh, InstantiatedMeshIsOneCopyPerOwner)
{
    ScopedMesh source, owner;
    MakeQuad(*source);
    source->SetName("Hull");
    owner->SetName("Ship");
    const bool wasPlaying = IsWorldPlaying;
    IsWorldPlaying = false;
    LogCapture log;
    Mesh* instance = Mesh::GetInstantiatedMesh(&*source, *owner);
    ASSERT_NE(instance, &*source);
    EXPECT_STREQ(instance->GetName(), "Hull Instance");
    EXPECT_EQ(instance->GetVertexCount(), 4u);
    EXPECT_EQ(Positions(*instance)[2].y, 1.0f);
    EXPECT_EQ(Mesh::GetInstantiatedMesh(instance, *owner), instance);
    // Outside play mode each new instance is reported.
    EXPECT_EQ(CountErrors(log, "Instantiating mesh due to calling MeshFilter.mesh during edit mode."), 1);
    IsWorldPlaying = wasPlaying;
    Object::DeleteObject(instance);
}
