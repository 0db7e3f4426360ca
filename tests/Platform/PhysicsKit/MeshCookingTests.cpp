#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/PhysicsKit/MassProperties.h"
#include "Platform/PhysicsKit/Meshes.h"
#include "tests/Platform/PhysicsKit/KitSceneFixture.h"

using namespace PhysicsKitTest;

namespace
{
// Bytes in a vector, written to and read back from the front.
struct VectorStream : OutputStream, InputStream
{
    std::vector<uint8_t> bytes;
    size_t position = 0;
    uint32_t write(const void* source, uint32_t count) override
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + count);
        return count;
    }
    uint32_t read(void* destination, uint32_t count) override
    {
        const uint32_t n = uint32_t(std::min<size_t>(count, bytes.size() - position));
        if (n != 0)
            std::memcpy(destination, bytes.data() + position, n);
        position += n;
        return n;
    }
};

class Cooked : public KitScene
{
protected:
    Cooking* cooking = nullptr;
    void SetUp() override
    {
        KitScene::SetUp();
        cooking = CreateCooking(kKitVersion, *foundation, CookingParams());
        ASSERT_NE(cooking, nullptr);
    }
    void TearDown() override
    {
        cooking->release();
        KitScene::TearDown();
    }

    // A flat 2 x 2 square in the xz plane at y = 0, facing up, as two triangles.
    std::vector<Vec3> square = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    std::vector<uint16_t> squareTriangles = {0, 2, 1, 0, 3, 2};

    bool CookTriangles(const std::vector<Vec3>& points, const std::vector<uint16_t>& triangles, VectorStream& stream, uint32_t flags = kMesh16BitIndices)
    {
        TriangleMeshDesc desc;
        desc.points = BoundedData{uint32_t(points.size()), sizeof(Vec3), points.data()};
        desc.triangles = BoundedData{uint32_t(triangles.size() / 3), 6, triangles.data()};
        desc.flags = flags;
        return cooking->cookTriangleMesh(desc, stream);
    }
    bool CookHull(const std::vector<Vec3>& points, VectorStream& stream)
    {
        ConvexMeshDesc desc;
        desc.points = BoundedData{uint32_t(points.size()), sizeof(Vec3), points.data()};
        desc.flags = kConvexComputeConvex;
        return cooking->cookConvexMesh(desc, stream);
    }
    TriangleMesh* TrianglesOf(const std::vector<Vec3>& points, const std::vector<uint16_t>& triangles)
    {
        VectorStream stream;
        EXPECT_TRUE(CookTriangles(points, triangles, stream));
        return physics->createTriangleMesh(stream);
    }
};

std::vector<Vec3> CubeCorners(float half)
{
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vec3{(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
    return corners;
}
} // namespace

TEST_F(Cooked, TriangleMeshesDropDegenerateAndUnusableTrianglesAndRemapTheRest)
{
    // A repeated index, a zero-area triangle and one through a vertex that is not finite go;
    // the others keep the index of the source triangle they came from.
    std::vector<Vec3> points = square;
    points.push_back(Vec3{3, 0, -1}); // in line with vertices 0 and 1
    points.push_back(Vec3{NAN, 0, 0});
    const std::vector<uint16_t> triangles = {0, 0, 1, 0, 2, 1, 0, 1, 4, 0, 3, 2, 5, 0, 1, 1, 2, 4};
    TriangleMesh* mesh = TrianglesOf(points, triangles);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNbTriangles(), 3u);
    ASSERT_NE(mesh->getTrianglesRemap(), nullptr);
    EXPECT_EQ(std::vector<uint32_t>(mesh->getTrianglesRemap(), mesh->getTrianglesRemap() + 3), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(mesh->getVertices()[5].x, 0.0f) << "a vertex that is not finite is kept as the origin";
    mesh->release();
}

TEST_F(Cooked, FlippedNormalsReverseEveryTriangle)
{
    VectorStream stream;
    ASSERT_TRUE(CookTriangles(square, squareTriangles, stream, kMesh16BitIndices | kMeshFlipNormals));
    TriangleMesh* mesh = physics->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(std::vector<uint16_t>(mesh->getTriangles(), mesh->getTriangles() + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    mesh->release();
}

TEST_F(Cooked, BadDescriptionsCookNothing)
{
    VectorStream stream;
    EXPECT_FALSE(CookTriangles(square, {0, 1, 9}, stream)) << "an index past the points";
    EXPECT_FALSE(CookTriangles(square, {0, 0, 1, 1, 1, 2}, stream)) << "only degenerate triangles";
    EXPECT_FALSE(CookHull({Vec3{0, 0, 0}, Vec3{1, 0, 0}}, stream)) << "two points span no hull";
    EXPECT_TRUE(stream.bytes.empty());
    EXPECT_EQ(errors.messages.size(), 3u);
}

TEST_F(Cooked, CookedBytesThatAreCutForeignOrDamagedAreRefused)
{
    VectorStream good;
    ASSERT_TRUE(CookTriangles(square, squareTriangles, good));
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> foreign = good.bytes;
    foreign[0] = 'X';
    std::vector<uint8_t> newer = good.bytes;
    newer[4] = 2;
    std::vector<uint8_t> badIndex = good.bytes;
    badIndex[24 + 4 * 12] = 7; // the first index names a vertex the mesh does not have
    std::vector<uint8_t> badVertex = good.bytes;
    const float nan = NAN;
    std::memcpy(badVertex.data() + 24, &nan, 4);
    std::vector<uint8_t> huge = good.bytes;
    const uint32_t many = 0x7FFFFFFF;
    std::memcpy(huge.data() + 16, &many, 4);
    const Case cases[] = {
        {"empty", {}},
        {"cut in the header", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 10)},
        {"cut in the vertices", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 40)},
        {"cut in the remap table", std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 2)},
        {"another magic", foreign},
        {"another format version", newer},
        {"an index past the vertices", badIndex},
        {"a vertex that is not finite", badVertex},
        {"more triangles than a mesh can hold", huge},
    };
    for (const Case& c : cases)
    {
        VectorStream stream;
        stream.bytes = c.bytes;
        errors.messages.clear();
        EXPECT_EQ(physics->createTriangleMesh(stream), nullptr) << c.what;
        EXPECT_FALSE(errors.messages.empty()) << c.what;
    }
    // Triangle-mesh bytes are no convex mesh.
    VectorStream again;
    again.bytes = good.bytes;
    EXPECT_EQ(physics->createConvexMesh(again), nullptr);
}

TEST_F(Cooked, HullsKeepTheirCornersAndAtMost256Vertices)
{
    // A cube's corners with points inside: the hull is the cube.
    std::vector<Vec3> points = CubeCorners(1);
    points.push_back(Vec3{0.2f, 0.1f, -0.3f});
    points.push_back(Vec3{0, 0, 0});
    VectorStream stream;
    ASSERT_TRUE(CookHull(points, stream));
    ConvexMesh* cube = physics->createConvexMesh(stream);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getNbVertices(), 8u);
    const MassProperties hull = GeometryMassProperties(Geometry::Convex(*cube, MeshScale()));
    EXPECT_NEAR(hull.volume, 8.0f, 1e-4f);
    EXPECT_NEAR(hull.inertia.m[0][0], 8.0f / 3.0f * 2.0f, 1e-3f) << "the box's moment of volume (b² + c²) V / 3";
    EXPECT_NEAR(hull.inertia.m[0][1], 0.0f, 1e-4f);

    // 2000 points on a sphere have a hull of 2000 vertices: it is reduced to 256 of them.
    std::vector<Vec3> sphere;
    for (int i = 0; i < 2000; ++i)
    {
        const float z = 1 - 2 * (i + 0.5f) / 2000, r = std::sqrt(1 - z * z), a = 2.39996323f * float(i);
        sphere.push_back(Vec3{r * std::cos(a), r * std::sin(a), z});
    }
    VectorStream round;
    ASSERT_TRUE(CookHull(sphere, round));
    ConvexMesh* ball = physics->createConvexMesh(round);
    ASSERT_NE(ball, nullptr);
    EXPECT_LE(ball->getNbVertices(), 256u);
    EXPECT_GT(ball->getNbVertices(), 200u);
    const MassProperties reduced = GeometryMassProperties(Geometry::Convex(*ball, MeshScale()));
    EXPECT_GT(reduced.volume, 0.95f * 4.18879f) << "still close to the unit ball";
    cube->release();
    ball->release();
}

TEST_F(Cooked, ShapesHoldTheirMeshUntilTheyAreFreed)
{
    TriangleMesh* mesh = TrianglesOf(square, squareTriangles);
    ASSERT_NE(mesh, nullptr);
    Actor* floor = physics->createRigidStatic(At(0, 0, 0));
    Shape* shape = floor->createShape(Geometry::Triangles(*mesh, MeshScale()), *material, kShapeSimulation | kShapeSceneQuery);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(mesh->getReferenceCount(), 2u);
    scene->addActor(*floor);
    floor->release();
    EXPECT_EQ(mesh->getReferenceCount(), 2u) << "a released shape is freed at the next fetch";
    Step();
    EXPECT_EQ(mesh->getReferenceCount(), 1u);
    mesh->release();
}

TEST_F(Cooked, RaysOnATriangleMeshReportTheSourceTriangle)
{
    // The first source triangle is degenerate, so kept triangle 0 is source triangle 1.
    std::vector<uint16_t> triangles = {0, 0, 1};
    triangles.insert(triangles.end(), squareTriangles.begin(), squareTriangles.end());
    TriangleMesh* mesh = TrianglesOf(square, triangles);
    ASSERT_NE(mesh, nullptr);
    MeshScale scale;
    scale.scale = Vec3{2, 1, 2};
    Actor* floor = physics->createRigidStatic(At(0, 0, 0));
    floor->createShape(Geometry::Triangles(*mesh, scale), *material, kShapeSimulation | kShapeSceneQuery);
    scene->addActor(*floor);
    mesh->release();

    struct Case
    {
        float x, z;
        uint32_t face;
    };
    const Case cases[] = {{1.5f, -0.5f, 1}, {-1.5f, 1.5f, 2}};
    for (const Case& c : cases)
    {
        QueryHit hit;
        ASSERT_TRUE(scene->raycast(Vec3{c.x, 5, c.z}, Vec3{0, -1, 0}, 10, QueryFilter(), nullptr, hit));
        EXPECT_EQ(hit.faceIndex, c.face);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    }
    QueryHit outside;
    EXPECT_FALSE(scene->raycast(Vec3{2.5f, 5, 0}, Vec3{0, -1, 0}, 10, QueryFilter(), nullptr, outside)) << "the scale of 2 ends the floor at 2";
}

TEST_F(Cooked, ABoxComesToRestOnAConcaveFloorAndFallsAsleep)
{
    TriangleMesh* mesh = TrianglesOf(square, squareTriangles);
    ASSERT_NE(mesh, nullptr);
    MeshScale scale;
    scale.scale = Vec3{5, 1, 5};
    Actor* floor = physics->createRigidStatic(At(0, 0, 0));
    floor->createShape(Geometry::Triangles(*mesh, scale), *material, kShapeSimulation | kShapeSceneQuery);
    scene->addActor(*floor);
    mesh->release();
    Actor* box = physics->createRigidDynamic(At(0.3f, 2, -0.2f));
    box->createShape(Geometry::Box(Vec3{0.5f, 0.5f, 0.5f}), *material, kShapeSimulation | kShapeSceneQuery);
    box->setMassAndUpdateInertia(1);
    scene->addActor(*box);
    int steps = 0;
    while (!box->isSleeping() && steps < 500)
    {
        Step();
        ++steps;
    }
    EXPECT_TRUE(box->isSleeping());
    EXPECT_NEAR(box->getGlobalPose().p.y, 0.5f, 0.01f);
}

TEST_F(Cooked, AConvexShapeKeepsItsMeshsSizeUnderItsScale)
{
    // The library adds a margin round a hull: the kit shrinks the hull by it first.
    VectorStream stream;
    ASSERT_TRUE(CookHull(CubeCorners(0.5f), stream));
    ConvexMesh* cube = physics->createConvexMesh(stream);
    ASSERT_NE(cube, nullptr);
    MeshScale scale;
    scale.scale = Vec3{2, 1, 1};
    Actor* block = physics->createRigidStatic(At(0, 0, 0));
    block->createShape(Geometry::Convex(*cube, scale), *material, kShapeSimulation | kShapeSceneQuery);
    scene->addActor(*block);
    cube->release();
    struct Case
    {
        Vec3 origin, direction;
        float distance; // to the scaled cube's face
    };
    const Case cases[] = {{{0, 5, 0}, {0, -1, 0}, 4.5f}, {{5, 0, 0}, {-1, 0, 0}, 4.0f}, {{0, 0, -5}, {0, 0, 1}, 4.5f}};
    for (const Case& c : cases)
    {
        QueryHit hit;
        ASSERT_TRUE(scene->raycast(c.origin, c.direction, 10, QueryFilter(), nullptr, hit));
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.origin.x << " " << c.origin.y << " " << c.origin.z;
    }
}
