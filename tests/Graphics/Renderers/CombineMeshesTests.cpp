// CombineMeshes: merged and per-input submeshes with their index offsets, mirrored inputs, normals
// under unit, uniform and non-uniform scale, channels missing from some inputs, bone data, the
// skipped inputs with their warnings, the refused destinations and the 16-bit vertex limit.
#include <memory>
#include "Runtime/Graphics/Renderers/CombineMeshes.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"

namespace
{
using MeshTest::ScopedMesh;

// 24 vertices (4 per face, with the face's normal), 36 indices, centred on the origin.
void MakeCube(Mesh& mesh)
{
    std::vector<Vector3f> positions, normals;
    std::vector<uint32_t> indices;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f})
        {
            const Vector3f n = axes[axis] * sign, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3] * sign;
            const uint32_t base = uint32_t(positions.size());
            for (Vector3f corner : {-u - v, u - v, u + v, -u + v})
            {
                positions.push_back((n + corner) * 0.5f);
                normals.push_back(n);
            }
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetNormals(normals.data(), uint32_t(normals.size()));
    mesh.SetSubMeshCount(1, false);
    mesh.SetTriangles(indices.data(), uint32_t(indices.size()), 0);
}

// count vertices along x with one triangle over the first three.
void MakeStrip(Mesh& mesh, uint32_t count)
{
    std::vector<Vector3f> positions(count);
    for (uint32_t i = 0; i < count; ++i)
        positions[i] = Vector3f(float(i % 256), float(i / 256), 0.0f);
    mesh.SetVertices(positions.data(), count);
    mesh.SetSubMeshCount(1, false);
    const uint32_t triangle[3] = {0, 1, 2};
    mesh.SetTriangles(triangle, 3, 0);
}

CombineInstance Instance(Mesh& mesh, const Vector3f& translation = Vector3f(0, 0, 0), const Vector3f& scale = Vector3f(1, 1, 1))
{
    CombineInstance instance;
    instance.mesh = &mesh;
    instance.transform.SetTranslate(translation);
    instance.transform.Scale(scale);
    return instance;
}

std::vector<uint32_t> Triangles(const Mesh& mesh, uint32_t submesh)
{
    std::vector<uint32_t> out;
    mesh.GetTriangles(out, submesh);
    return out;
}

std::vector<Vector3f> Normals(const Mesh& mesh)
{
    std::vector<Vector3f> out(mesh.GetVertexCount());
    mesh.GetNormals(out.data());
    return out;
}

int CountMessages(const LogCapture& log, LogType type, const std::string& text)
{
    int count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.type == type && message.message.find(text) != std::string::npos;
    return count;
}

TEST(CombineMeshes, TwoCubesMergeIntoOneSubmeshOrKeepOnePerInput)
{
    ScopedMesh cube, destination;
    MakeCube(*cube);
    const std::vector<uint32_t> cubeIndices = Triangles(*cube, 0);
    for (bool merge : {true, false})
    {
        SCOPED_TRACE(merge ? "merged" : "one submesh per input");
        CombineMeshes({Instance(*cube), Instance(*cube, Vector3f(2, 0, 0))}, *destination, merge, true);
        ASSERT_EQ(destination->GetVertexCount(), 48u);
        std::vector<uint32_t> all;
        if (merge)
        {
            ASSERT_EQ(destination->GetSubMeshCount(), 1u);
            all = Triangles(*destination, 0);
        }
        else
        {
            ASSERT_EQ(destination->GetSubMeshCount(), 2u);
            for (uint32_t s = 0; s < 2; ++s)
            {
                const std::vector<uint32_t> part = Triangles(*destination, s);
                EXPECT_EQ(part.size(), 36u);
                all.insert(all.end(), part.begin(), part.end());
            }
        }
        ASSERT_EQ(all.size(), 72u);
        for (size_t k = 0; k < 36; ++k)
        {
            EXPECT_EQ(all[k], cubeIndices[k]);
            EXPECT_EQ(all[36 + k], cubeIndices[k] + 24) << k;
        }
        const std::vector<Vector3f> positions = MeshTest::Positions(*destination);
        EXPECT_FLOAT_EQ(positions[24].x, positions[0].x + 2.0f);
        const AABB& bounds = destination->GetBounds();
        EXPECT_FLOAT_EQ(bounds.GetMin().x, -0.5f);
        EXPECT_FLOAT_EQ(bounds.GetMax().x, 2.5f);
    }
}

TEST(CombineMeshes, AMirroringMatrixReversesTheTrianglesEvenWhenNotApplied)
{
    ScopedMesh cube, destination;
    MakeCube(*cube);
    std::vector<uint32_t> reversed = Triangles(*cube, 0);
    std::reverse(reversed.begin(), reversed.end());
    for (bool useMatrices : {true, false})
    {
        CombineMeshes({Instance(*cube, Vector3f(0, 0, 0), Vector3f(-1, 1, 1))}, *destination, true, useMatrices);
        EXPECT_EQ(Triangles(*destination, 0), reversed) << useMatrices;
    }
    CombineMeshes({Instance(*cube, Vector3f(0, 0, 0), Vector3f(-1, -1, 1))}, *destination, true, true);
    EXPECT_EQ(Triangles(*cube, 0), Triangles(*destination, 0)) << "two mirrored axes keep the winding";
}

TEST(CombineMeshes, NormalsFollowTheScaleOfTheMatrix)
{
    ScopedMesh cube, destination;
    MakeCube(*cube);
    struct Case
    {
        Vector3f scale;
        bool useMatrices;
        // The normal of a vertex whose source normal is (1, 1, 0)/sqrt2.
        Vector3f expected;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {Vector3f(1, 1, 1), true, Vector3f(h, h, 0)},
        // Uniform: divided by the scale, so still of unit length.
        {Vector3f(2, 2, 2), true, Vector3f(h, h, 0)},
        // Non-uniform: the inverse transpose (1, 1/3, 1), normalised.
        {Vector3f(1, 3, 1), true, Vector3f(3.0f / std::sqrt(10.0f), 1.0f / std::sqrt(10.0f), 0)},
        // Without the matrix flag the normals are copied.
        {Vector3f(1, 3, 1), false, Vector3f(h, h, 0)},
    };
    std::vector<Vector3f> normals = Normals(*cube);
    normals[0] = Vector3f(h, h, 0);
    cube->SetNormals(normals.data(), uint32_t(normals.size()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.y << "," << c.scale.z << " matrices " << c.useMatrices);
        CombineMeshes({Instance(*cube, Vector3f(0, 0, 0), c.scale)}, *destination, true, c.useMatrices);
        const std::vector<Vector3f> out = Normals(*destination);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[0][k], c.expected[k], 1e-6f) << k;
        for (const Vector3f& n : out)
            EXPECT_NEAR(Magnitude(n), 1.0f, 1e-5f);
    }
}

TEST(CombineMeshes, ChannelsMissingFromAnInputGetTheirDefaults)
{
    ScopedMesh coloured, plain, destination;
    MeshTest::MakeQuad(*coloured);
    MeshTest::MakeQuad(*plain);
    const std::vector<ColorRGBA32> red(4, ColorRGBA32(255, 0, 0, 255));
    coloured->SetColors32(red.data(), 4);
    const float uv1[8] = {5, 6, 5, 6, 5, 6, 5, 6};
    coloured->SetUVs(1, uv1, 2, 4);
    plain->RemoveChannel(kShaderChannelNormal);

    CombineMeshes({Instance(*coloured), Instance(*plain)}, *destination, true, false);
    ASSERT_EQ(destination->GetVertexCount(), 8u);
    std::vector<ColorRGBA32> colors(8);
    destination->GetColors32(colors.data());
    EXPECT_EQ(colors[0].g, 0);
    EXPECT_TRUE(colors[4].r == 255 && colors[4].g == 255 && colors[4].b == 255 && colors[4].a == 255);
    std::vector<float> uv0(16), uv1Out(16);
    destination->GetUVs(0, uv0.data(), 2);
    destination->GetUVs(1, uv1Out.data(), 2);
    EXPECT_EQ(uv1Out[0], 5.0f);
    for (int k = 8; k < 16; ++k)
        EXPECT_EQ(uv1Out[size_t(k)], uv0[size_t(k)]) << "the plain quad's second set repeats its first";
    const std::vector<Vector3f> normals = Normals(*destination);
    EXPECT_EQ(normals[4].y, 1.0f) << "an input without normals points up";
}

TEST(CombineMeshes, BoneIndicesMoveByTheBindPosesBeforeThem)
{
    ScopedMesh first, second, destination;
    MeshTest::MakeQuad(*first);
    MeshTest::MakeQuad(*second);
    Matrix4x4f poses[2];
    poses[1].SetTranslate(Vector3f(0, 1, 0));
    BoneInfluence influence;
    influence.weight[0] = 1.0f;
    influence.boneIndex[0] = 1;
    const std::vector<BoneInfluence> influences(4, influence);
    for (Mesh* mesh : {&*first, &*second})
    {
        mesh->SetBindPoses(poses, 2);
        mesh->SetBoneWeights(influences.data(), 4);
    }
    first->SetBoneNameHashes({11, 12}, 10);
    second->SetBoneNameHashes({21}, 20); // not one per bind pose: zeros are written

    CombineMeshes({Instance(*first), Instance(*second)}, *destination, true, false);
    const SharedMeshData& data = destination->GetSharedData();
    ASSERT_EQ(data.m_Skin.size(), 8u);
    EXPECT_EQ(data.m_Skin[0].boneIndex[0], 1);
    EXPECT_EQ(data.m_Skin[4].boneIndex[0], 3);
    EXPECT_EQ(data.m_Skin[4].weight[0], 1.0f);
    ASSERT_EQ(destination->GetBindPoses().size(), 4u);
    EXPECT_EQ(destination->GetBindPoses()[3].GetPosition().y, 1.0f);
    EXPECT_EQ(destination->GetBoneNameHashes(), (std::vector<uint32_t>{11, 12, 0, 0}));
    EXPECT_EQ(destination->GetRootBoneNameHash(), 10u);
}

TEST(CombineMeshes, BadInputsAreSkippedWithTheirWarnings)
{
    ScopedMesh good, locked, empty, destination;
    MeshTest::MakeQuad(*good);
    MeshTest::MakeQuad(*locked);
    locked->SetIsReadable(false);
    good->SetName("good");
    locked->SetName("locked");
    CombineInstance wrongSubmesh = Instance(*good);
    wrongSubmesh.subMeshIndex = 3;
    CombineInstance null;

    LogCapture log;
    CombineMeshes({Instance(*good), null, wrongSubmesh, Instance(*locked), Instance(*empty), Instance(*good, Vector3f(0, 0, 1))},
                  *destination, false, true);
    EXPECT_EQ(CountMessages(log, kLogTypeWarning, "Combine mesh instance 1 is null."), 1);
    EXPECT_EQ(CountMessages(log, kLogTypeWarning, "Submesh index 3 is invalid for mesh good."), 1);
    EXPECT_EQ(CountMessages(log, kLogTypeWarning, "Cannot combine mesh that does not allow access: locked"), 1);
    EXPECT_EQ(log.Messages().size(), 3u) << "an empty mesh is skipped silently";
    EXPECT_EQ(destination->GetVertexCount(), 8u);
    ASSERT_EQ(destination->GetSubMeshCount(), 2u);
    EXPECT_EQ(Triangles(*destination, 1).front(), 4u);

    // Nothing selected: the destination ends up cleared.
    CombineMeshes({null}, *destination, true, true);
    EXPECT_EQ(destination->GetVertexCount(), 0u);
    EXPECT_EQ(destination->GetSubMeshCount(), 1u);
    EXPECT_TRUE(Triangles(*destination, 0).empty());
}

// Each case leaves the destination exactly as it was.
TEST(CombineMeshes, RefusedCombinationsLeaveTheDestinationUntouched)
{
    ScopedMesh destination, quad, big, bigger;
    MeshTest::MakeQuad(*destination);
    MeshTest::MakeQuad(*quad);
    destination->SetName("target");
    MakeStrip(*big, 32768);
    MakeStrip(*bigger, 32768);
    const std::vector<Vector3f> before = MeshTest::Positions(*destination);
    const std::vector<uint32_t> trianglesBefore = Triangles(*destination, 0);

    struct Case
    {
        const char* name;
        std::vector<CombineInstance> instances;
        bool readable;
        const char* error;
    };
    const Case cases[] = {
        {"destination among the inputs", {Instance(*quad), Instance(*destination)}, true,
         "Cannot combine into a mesh that is also in the CombineInstances input: target"},
        {"destination not readable", {Instance(*quad)}, false, "Cannot combine into mesh that does not allow access: target"},
        {"65536 vertices", {Instance(*big), Instance(*bigger)}, true, "65536 vertices are more than 16-bit indices can address"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        destination->SetIsReadable(c.readable);
        LogCapture log;
        CombineMeshes(c.instances, *destination, true, true);
        EXPECT_EQ(CountMessages(log, kLogTypeError, c.error), 1);
        EXPECT_EQ(MeshTest::Positions(*destination), before);
        EXPECT_EQ(Triangles(*destination, 0), trianglesBefore);
    }
    destination->SetIsReadable(true);

    // One vertex fewer fits.
    MakeStrip(*bigger, 32767);
    LogCapture log;
    CombineMeshes({Instance(*big), Instance(*bigger)}, *destination, true, false);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(destination->GetVertexCount(), 65535u);
    EXPECT_EQ(Triangles(*destination, 0).back(), 32768u + 2u);
}
}
