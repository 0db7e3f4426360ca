#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"

using namespace MeshTest;

namespace
{
    void ExpectSameGeometry(const Mesh& a, const Mesh& b)
    {
        EXPECT_EQ(a.GetAvailableChannels(), b.GetAvailableChannels());
        ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
        const VertexData& va = a.GetVertexData();
        const VertexData& vb = b.GetVertexData();
        ASSERT_EQ(va.GetDataSize(), vb.GetDataSize());
        EXPECT_EQ(std::memcmp(va.GetDataPtr(), vb.GetDataPtr(), va.GetDataSize()), 0);
        EXPECT_EQ(a.GetSharedData().m_IndexBuffer, b.GetSharedData().m_IndexBuffer);
        ASSERT_EQ(a.GetSubMeshCount(), b.GetSubMeshCount());
        EXPECT_EQ(a.GetSubMesh(0, false).indexCount, b.GetSubMesh(0, false).indexCount);
        EXPECT_EQ(a.GetBounds().m_Extent.y, b.GetBounds().m_Extent.y);
    }

    uint32_t ReadWord(const dynamic_array<uint8_t>& bytes, size_t at)
    {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }

    // A mesh as stored before vertex data had channels (version 5): four positions, one uv set.
    struct LegacyMesh
    {
        std::string name;
        std::vector<Vector3f> vertices{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        std::vector<Vector2f> uv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::vector<uint8_t> indices{0, 0, 1, 0, 2, 0};

        static const char* GetTypeString() { return "Mesh"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(name, "m_Name", 1);
            transfer.Align();
            transfer.SetVersion(5);
            transfer.Transfer(indices, "m_IndexBuffer", kTransferMetaAlignBytes);
            transfer.Transfer(vertices, "m_Vertices");
            transfer.Transfer(uv, "m_UV");
        }
    };

    // Offsets in the stream of the quad written by MakeQuad (an empty name, one submesh).
    const size_t kIndexCountAt = 84, kFirstIndexAt = 88, kVertexCountAt = 108;
}

TEST(MeshTransfer, EmptyMeshWritesItsFixedLayout)
{
    ScopedMesh mesh;
    mesh->SetSubMeshCount(0, false);
    dynamic_array<uint8_t> bytes = Write(*mesh);
    EXPECT_EQ(bytes.size(), 4u + 292u); // the empty name, then the mesh's own fields

    TypeTree tree;
    GenerateTypeTree(*mesh, tree);
    std::vector<std::string> fields;
    for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
        fields.push_back(std::string(it.Name()) + ":" + it.Type());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name:string", "m_SubMeshes:vector", "m_Shapes:BlendShapeData", "m_BindPose:vector",
                                                "m_BoneNameHashes:vector", "m_RootBoneNameHash:unsigned int", "m_MeshCompression:UInt8",
                                                "m_IsReadable:bool", "m_KeepVertices:bool", "m_KeepIndices:bool", "m_IndexBuffer:vector",
                                                "m_Skin:vector", "m_VertexData:VertexData", "m_CompressedMesh:CompressedMesh",
                                                "m_LocalAABB:AABB", "m_MeshUsageFlags:int", "m_BakedConvexCollisionMesh:vector",
                                                "m_BakedTriangleCollisionMesh:vector"}));
    EXPECT_EQ(tree.Root().GetNode().m_Version, 8);
}

TEST(MeshTransfer, UncompressedMeshRoundTripsThroughEveryReader)
{
    ScopedMesh source;
    MakeQuad(*source);
    dynamic_array<uint8_t> bytes = Write(*source);
    TypeTree tree;
    GenerateTypeTree(*source, tree);

    ScopedMesh streamed, matched, swapped, swappedMatched;
    EXPECT_TRUE(Read<StreamedDataReader>(*streamed, bytes));
    ExpectSameGeometry(*source, *streamed);
    EXPECT_TRUE(MatchRead(*matched, bytes, tree));
    ExpectSameGeometry(*source, *matched);

    // The same mesh stored in the other byte order: its vertex and index bytes too.
    ScopedMesh other;
    MakeQuad(*other);
    other->GetWritableSharedData().m_VertexData.SwapEndianness();
    other->SwapIndexBytes();
    dynamic_array<uint8_t> big = Write(*other);
    SwapStream(tree, big);
    dynamic_array<uint8_t> bigAgain = big;
    EXPECT_TRUE(Read<SwappedStreamedDataReader>(*swapped, big, kSwapEndianess));
    ExpectSameGeometry(*source, *swapped);
    EXPECT_TRUE(MatchRead(*swappedMatched, bigAgain, tree, kSwapEndianess));
    ExpectSameGeometry(*source, *swappedMatched);
}

namespace
{
    // A stored mesh holding only blend shapes: the type-tree reader keeps every other field.
    struct StoredShapes
    {
        BlendShapeData shapes;
        static const char* GetTypeString() { return "Mesh"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(8);
            transfer.Transfer(shapes, "m_Shapes");
        }
    };

    BlendShapeData TwoVertexShape()
    {
        BlendShapeData data;
        for (uint32_t i : {1u, 3u})
        {
            BlendShapeVertex v;
            v.vertex = Vector3f(0.5f * float(i), 0, 1);
            v.index = i;
            data.vertices.push_back(v);
        }
        MeshBlendShape shape;
        shape.vertexCount = 2;
        data.shapes.push_back(shape);
        data.fullWeights.push_back(100.0f);
        MeshBlendShapeChannel channel;
        channel.name = "lift";
        channel.frameCount = 1;
        data.channels.push_back(channel);
        return data;
    }

    void ExpectShapeVertices(const Mesh& mesh, const BlendShapeData& want)
    {
        const BlendShapeData& got = mesh.GetBlendShapeData();
        ASSERT_EQ(got.vertices.size(), want.vertices.size());
        for (size_t i = 0; i < want.vertices.size(); ++i)
        {
            EXPECT_EQ(got.vertices[i].index, want.vertices[i].index);
            EXPECT_EQ(got.vertices[i].vertex.x, want.vertices[i].vertex.x);
        }
        ASSERT_EQ(got.channels.size(), 1u);
        EXPECT_EQ(got.channels[0].name, "lift");
    }
}

TEST(MeshTransfer, BlendShapeVerticesAreKeptByEveryRead)
{
    ScopedMesh source;
    MakeQuad(*source);
    StoredShapes stored{TwoVertexShape()};
    ASSERT_TRUE(ReadStoredForm(*source, stored));
    ExpectShapeVertices(*source, stored.shapes);
    EXPECT_EQ(source->GetVertexCount(), 4u) << "the fields the stored form lacks keep their values";

    dynamic_array<uint8_t> bytes = Write(*source);
    ScopedMesh streamed;
    ASSERT_TRUE(Read<StreamedDataReader>(*streamed, bytes));
    ExpectShapeVertices(*streamed, stored.shapes);
}

TEST(MeshTransfer, CompressedMeshStoresOnlyThePackedForm)
{
    ScopedMesh source;
    MakeQuad(*source);
    source->m_MeshCompression = 1;
    dynamic_array<uint8_t> bytes = Write(*source);
    EXPECT_EQ(ReadWord(bytes, kIndexCountAt), 0u); // empty index buffer on the compressed path

    ScopedMesh read;
    ASSERT_TRUE(Read<StreamedDataReader>(*read, bytes));
    EXPECT_EQ(read->GetVertexCount(), 4u);
    EXPECT_EQ(read->GetSharedData().m_IndexBuffer, source->GetSharedData().m_IndexBuffer);
    const std::vector<Vector3f> a = Positions(*source), b = Positions(*read);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i].x, b[i].x, 1e-5f);

    // A serialized copy (cloning) keeps the exact data and an empty packed record.
    dynamic_array<uint8_t> copy = Write(*source, kIsCloningObject);
    EXPECT_EQ(ReadWord(copy, kIndexCountAt), 12u);
    ScopedMesh cloned;
    ASSERT_TRUE(Read<StreamedDataReader>(*cloned, copy, kIsCloningObject));
    ExpectSameGeometry(*source, *cloned);
}

TEST(MeshTransfer, VersionFiveArraysBecomeChannels)
{
    LegacyMesh legacy;
    TypeTree tree;
    TypeTreeBuilder builder(tree);
    builder.TransferWithTypeString(legacy, "Base", "Mesh");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedDataWriter writer;
    writer.SetupWrite(cacher);
    writer.Transfer(legacy, "Base");
    writer.CompleteWriting();

    ScopedMesh mesh;
    mesh->SetSubMeshCount(0, false);
    ASSERT_TRUE(MatchRead(*mesh, bytes, tree));
    EXPECT_EQ(mesh->GetAvailableChannels(), 0b1001u);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    std::vector<float> uv(8);
    mesh->GetUVs(0, uv.data(), 2);
    EXPECT_EQ(uv[5], 1.0f);
    EXPECT_EQ(Positions(*mesh)[2].y, 1.0f);
}

TEST(MeshTransfer, MalformedStreamsLeaveTheMeshUnchanged)
{
    ScopedMesh source;
    MakeQuad(*source);
    const dynamic_array<uint8_t> good = Write(*source);
    ASSERT_EQ(ReadWord(good, kIndexCountAt), 12u);
    ASSERT_EQ(ReadWord(good, kVertexCountAt), 4u);
    struct Case
    {
        const char* what;
        const char* error;
        void (*corrupt)(dynamic_array<uint8_t>&);
    };
    const Case cases[] = {
        {"an index past the vertices", "an index names a vertex that does not exist",
         [](dynamic_array<uint8_t>& b) { b[kFirstIndexAt] = 9; }},
        {"a vertex count the data block does not hold", "Corrupt vertex data",
         [](dynamic_array<uint8_t>& b) { b[kVertexCountAt] = 5; }},
        {"a submesh past the index buffer", "a submesh lies outside the index buffer",
         [](dynamic_array<uint8_t>& b) { b[12] = 40; }},
        {"a stream cut short", nullptr, [](dynamic_array<uint8_t>& b) { b.resize_uninitialized(150); }},
    };
    for (const Case& test : cases)
    {
        ScopedMesh target;
        const Vector3f triangle[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
        target->SetVertices(triangle, 3);
        dynamic_array<uint8_t> bytes = good;
        test.corrupt(bytes);
        LogCapture log;
        Read<StreamedDataReader>(*target, bytes);
        if (test.error != nullptr)
        {
            EXPECT_EQ(CountErrors(log, test.error), 1) << test.what;
        }
        EXPECT_EQ(target->GetVertexCount(), 3u) << test.what;
        EXPECT_EQ(Positions(*target)[1].x, 2.0f) << test.what;
        EXPECT_TRUE(target->GetSharedData().m_IndexBuffer.empty()) << test.what;
    }
}
