// Collision meshes from engine meshes: extraction and its errors, the memory stream, cooking with
// transforms, baked bytes and the mesh readers' baked collision data.
#include <cstring>
#include "Platform/PhysicsKit/Meshes.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/MemoryStream.h"
#include "tests/Physics/PhysicsTestSupport.h"

namespace
{
class CollisionMeshes : public testing::Test
{
protected:
    PhysicsWorld world{PhysicsKit::kSceneRigidBodyWorld};
    // Five points of a zigzag strip in the xy plane, none in line with its neighbours.
    std::vector<Vector3f> zigzag = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};
};
} // namespace

TEST_F(CollisionMeshes, StripsBecomeTriangleListsAndPositionsWeld)
{
    Mesh& strip = world.NewMesh(zigzag, {{0, 1, 2, 3, 4}}, {kMeshTopologyTriangleStrip});
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    ASSERT_TRUE(ExtractCollisionData(strip, positions, indices));
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 2, 3, 4})) << "three triangles, the middle one reversed";

    // A second submesh of triangles over a vertex that repeats the first one's position.
    std::vector<Vector3f> doubled = zigzag;
    doubled.push_back(zigzag[0]);
    Mesh& two = world.NewMesh(doubled, {{0, 1, 2}, {5, 3, 4}});
    ASSERT_TRUE(ExtractCollisionData(two, positions, indices));
    EXPECT_EQ(positions.size(), 5u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 0, 3, 4}));
}

TEST_F(CollisionMeshes, MeshesThatGiveNoCollisionDataSayWhy)
{
    Mesh& quads = world.NewMesh(zigzag, {{0, 1, 3, 2}}, {kMeshTopologyQuads});
    Mesh& lines = world.NewMesh(zigzag, {{0, 1, 1, 2}}, {kMeshTopologyLines});
    Mesh& hidden = world.NewMesh(zigzag, {{0, 1, 2}}, {}, false);
    Mesh& empty = world.NewMesh({}, {});
    struct Case
    {
        const char* what;
        Mesh* mesh;
        const char* message; // null: nothing is logged
    };
    const Case cases[] = {
        {"quads", &quads,
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Quads\". Please use either \"TriangleStrip\" or "
         "\"Triangles\". Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings. , Mesh asset path \"\" Mesh "
         "name \"TestMesh\""},
        {"lines", &lines,
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Lines\". Please use either \"TriangleStrip\" or "
         "\"Triangles\". , Mesh asset path"},
        {"not readable", &hidden, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible. , Mesh asset path"},
        {"no vertices", &empty, nullptr},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
        EXPECT_FALSE(ExtractCollisionData(*c.mesh, positions, indices)) << c.what;
        if (c.message == nullptr)
            EXPECT_TRUE(log.Messages().empty()) << c.what;
        else
        {
            ASSERT_EQ(log.Messages().size(), 1u) << c.what;
            EXPECT_EQ(log.Messages()[0].message.find(c.message), 0u) << c.what << ": " << log.Messages()[0].message;
        }
        EXPECT_EQ(CreateKitMesh(*c.mesh, false, Matrix4x4f(), 0), nullptr) << c.what;
    }
}

TEST_F(CollisionMeshes, ANonFiniteVertexWarnsOnceAndStillCooks)
{
    std::vector<Vector3f> points = zigzag;
    points.push_back(Vector3f(NAN, 0, 0));
    points.push_back(Vector3f(0, INFINITY, 0));
    Mesh& mesh = world.NewMesh(points, {{0, 1, 2, 2, 1, 3, 5, 0, 1, 6, 0, 1}});
    LogCapture log;
    void* kit = CreateKitMesh(mesh, false, Matrix4x4f(), 0);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(CountMessages(log, "Collision mesh vertex at index 5 contains a non-finite value (nan, 0.000000, 0.000000). This might cause a crash."), 1);
    EXPECT_EQ(CountMessages(log, "non-finite value"), 1);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].type, kLogTypeWarning);
    EXPECT_EQ(static_cast<PhysicsKit::TriangleMesh*>(kit)->getNbTriangles(), 2u) << "the triangles through them are left out";
    ReleaseKitMesh(kit, false);
}

TEST(MemoryStreamTest, GrowsByPagesOrTwiceTheWriteAndKeepsEveryByte)
{
    MemoryStream stream(nullptr, 0);
    std::vector<uint8_t> first(10), second(5000);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = uint8_t(i + 1);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = uint8_t(i * 7);
    EXPECT_EQ(stream.write(first.data(), 10), 10u);
    EXPECT_EQ(stream.GetCapacity(), 4096u);
    EXPECT_EQ(stream.write(second.data(), 5000), 5000u);
    EXPECT_EQ(stream.GetCapacity(), 14096u);
    ASSERT_EQ(stream.GetWrittenLength(), 5010u);
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), first.data(), 10), 0);
    EXPECT_EQ(std::memcmp(stream.GetBuffer() + 10, second.data(), 5000), 0);

    // Reads end at what was written, not at the capacity behind it.
    std::vector<uint8_t> back(14096, 0xEE);
    EXPECT_EQ(stream.read(back.data(), 6000), 5010u);
    EXPECT_EQ(std::memcmp(back.data() + 10, second.data(), 5000), 0);
    EXPECT_EQ(back[5010], 0xEE) << "nothing beyond the written bytes";
    EXPECT_EQ(stream.read(back.data(), 1), 0u);
}

TEST(MemoryStreamTest, AStreamOverGivenBytesReadsThemAndTakesNoWrites)
{
    uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    MemoryStream stream(bytes, 6);
    uint8_t out[4] = {};
    EXPECT_EQ(stream.read(out, 4), 4u);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(stream.read(out, 4), 2u);
    EXPECT_EQ(stream.write(out, 2), 0u) << "the caller's bytes are not the stream's to grow";
    EXPECT_EQ(bytes[0], 1);
}

TEST_F(CollisionMeshes, TransformedCookingBakesTheMatrixAndFlipsMirrors)
{
    Mesh& mesh = world.NewMesh(zigzag, {{0, 1, 2}});
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(-2, 1, 1));
    mirror.Translate(Vector3f(100, 0, 0)); // translation is never applied
    void* kit = CreateKitMesh(mesh, false, mirror, kNonUniformScaleTransform | kOddNegativeScaleTransform);
    ASSERT_NE(kit, nullptr);
    PhysicsKit::TriangleMesh& triangles = *static_cast<PhysicsKit::TriangleMesh*>(kit);
    EXPECT_EQ(triangles.getVertices()[2].x, -2.0f);
    EXPECT_EQ(std::vector<uint16_t>(triangles.getTriangles(), triangles.getTriangles() + 3), (std::vector<uint16_t>{0, 2, 1}));
    ReleaseKitMesh(kit, false);
    void* untouched = CreateKitMesh(mesh, false, mirror, 0);
    ASSERT_NE(untouched, nullptr);
    EXPECT_EQ(static_cast<PhysicsKit::TriangleMesh*>(untouched)->getVertices()[2].x, 1.0f) << "type 0 ignores the matrix";
    ReleaseKitMesh(untouched, false);
}

TEST_F(CollisionMeshes, BakedBytesReadBackAndCutOnesAreRefused)
{
    Mesh& mesh = world.NewMesh(zigzag, {{0, 1, 2, 2, 1, 3}});
    PhysicsKit::Cooking& cooking = *PhysicsManager::GetKitCooking();
    for (bool convex : {false, true})
    {
        std::vector<uint8_t> bytes;
        BakeCollisionMesh(mesh, convex, PhysicsKit::kCookingPlatformPC, bytes);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(cooking.getParams().targetPlatform, PhysicsKit::kCookingPlatformARM) << "the platform goes back";
        void* whole = CreateKitMeshFromCooked(convex, bytes.data(), uint32_t(bytes.size()));
        EXPECT_NE(whole, nullptr);
        ReleaseKitMesh(whole, convex);
        EXPECT_EQ(CreateKitMeshFromCooked(!convex, bytes.data(), uint32_t(bytes.size())), nullptr) << "the other kind";
        LogCapture log;
        EXPECT_EQ(CreateKitMeshFromCooked(convex, bytes.data(), uint32_t(bytes.size() - 3)), nullptr) << "cut";
        EXPECT_EQ(CountMessages(log, "the cooked mesh data ends early"), 1);
    }
    std::vector<uint8_t> none;
    BakeCollisionMesh(world.NewMesh(zigzag, {{0, 1, 3, 2}}, {kMeshTopologyQuads}), false, PhysicsKit::kCookingPlatformARM, none);
    EXPECT_TRUE(none.empty()) << "a mesh that cannot be cooked bakes nothing";
}

TEST_F(CollisionMeshes, AMeshReadWithBakedBytesKeepsTheModulesShapes)
{
    Mesh& source = world.NewMesh(zigzag, {{0, 1, 2, 2, 1, 3}});
    std::vector<uint8_t> baked;
    BakeCollisionMesh(source, true, PhysicsKit::kCookingPlatformARM, baked);
    ASSERT_FALSE(baked.empty());
    // Bytes of another cooking format: the same bytes under another magic.
    std::vector<uint8_t> foreign = baked;
    foreign[0] = 'Z';

    struct Case
    {
        const char* what;
        const std::vector<uint8_t>* bytes;
        bool held;
    };
    const Case cases[] = {{"our cooked bytes", &baked, true}, {"foreign cooked bytes", &foreign, false}};
    for (const Case& c : cases)
    {
        // The writer stores both baked arrays empty as the record's last fields: the convex one
        // gets the baked bytes (count, bytes, alignment to 4).
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(source, bytes, 0);
        ASSERT_GE(bytes.size(), 8u);
        bytes.resize_uninitialized(bytes.size() - 8);
        const uint32_t count = uint32_t(c.bytes->size()), none = 0;
        const size_t at = bytes.size();
        bytes.resize_uninitialized(at + 4 + ((c.bytes->size() + 3) & ~size_t(3)) + 4);
        std::memset(bytes.data() + at, 0, bytes.size() - at);
        std::memcpy(bytes.data() + at, &count, 4);
        std::memcpy(bytes.data() + at + 4, c.bytes->data(), c.bytes->size());
        std::memcpy(bytes.data() + bytes.size() - 4, &none, 4);

        Mesh& loaded = world.NewMesh({}, {});
        MemoryCacheReader cacher(bytes);
        StreamedDataReader reader(0, loaded.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size());
        TransferObject(loaded, reader);
        reader.EndReading();
        ASSERT_FALSE(reader.IsOutOfBounds()) << c.what;
        EXPECT_EQ(loaded.GetVertexCount(), 5u) << c.what;
        void* convex = loaded.GetCollisionData().GetStoredConvexMesh();
        EXPECT_EQ(convex != nullptr, c.held) << c.what << ": only our own bytes give a held convex mesh";
        EXPECT_EQ(loaded.GetCollisionData().GetStoredTriangleMesh(), nullptr) << c.what << ": no baked triangles";
        // Whatever was read, the convex mesh is there on first use: cooked now when it was not held.
        void* used = loaded.GetCollisionData().GetConvexMesh(&loaded);
        ASSERT_NE(used, nullptr) << c.what;
        if (c.held)
        {
            EXPECT_EQ(used, convex) << c.what;
        }
        EXPECT_GE(static_cast<PhysicsKit::ConvexMesh*>(used)->getNbVertices(), 3u) << c.what;
    }
}
