#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"

using MeshTest::CountErrors;
using MeshTest::MakeQuad;
using MeshTest::Positions;
using MeshTest::ScopedMesh;

namespace
{
    std::vector<float> DecodeAll(const PackedBitVector& v)
    {
        std::vector<float> out(v.m_NumItems);
        v.DecodeFloats(out.data(), 1, 4, 0, -1);
        return out;
    }

    // The stored weights and bones of one influence, and what it decodes to.
    struct SkinRow
    {
        BoneInfluence in;
        std::vector<uint32_t> weights, bones;
        float decodedWeights[4];
    };
}

TEST(PackedBitVector, FloatsPackLeastSignificantBitFirst)
{
    PackedBitVector v;
    const float values[3] = {0.0f, 0.5f, 1.0f};
    v.EncodeFloats(values, 1, 4, 3, 2, false);
    EXPECT_EQ(v.m_Range, 1.0f);
    EXPECT_EQ(v.m_Start, 0.0f);
    EXPECT_EQ(v.m_Data, (std::vector<uint8_t>{0x38}));
    EXPECT_EQ(DecodeAll(v), (std::vector<float>{0.0f, 0.6666667f, 1.0f}));

    const float equal[2] = {4.0f, 4.0f};
    v.EncodeFloats(equal, 1, 4, 2, 8, true);
    EXPECT_EQ(v.m_BitSize, 0);
    EXPECT_TRUE(v.m_Data.empty());
    EXPECT_EQ(DecodeAll(v), (std::vector<float>{4.0f, 4.0f}));
}

TEST(PackedBitVector, AdjustedBitSizeFollowsTheRange)
{
    struct Row { float range; int expected; };
    for (const Row& row : {Row{4.0f, 10}, Row{1.0f / 1024.0f, 0}})
    {
        const float values[2] = {0.0f, row.range};
        PackedBitVector v;
        v.EncodeFloats(values, 1, 4, 2, 8, true);
        EXPECT_EQ(v.m_BitSize, row.expected) << row.range;
    }
}

TEST(PackedBitVector, IntegersTakeTheBitLengthOfTheLargest)
{
    PackedBitVector v;
    const uint32_t values[3] = {1, 2, 3};
    v.EncodeIntegers(values, 3);
    EXPECT_EQ(v.m_BitSize, 2);
    EXPECT_EQ(v.m_Data, (std::vector<uint8_t>{0x39}));
    uint32_t out[3];
    v.DecodeIntegers(out);
    EXPECT_EQ(out[2], 3u);

    const uint16_t zeros[4] = {};
    v.EncodeIntegers(zeros, 4);
    EXPECT_EQ(v.m_BitSize, 0);
    EXPECT_TRUE(v.m_Data.empty());
    uint16_t decoded[4] = {9, 9, 9, 9};
    v.DecodeIntegers(decoded);
    EXPECT_EQ(decoded[3], 0);
}

TEST(PackedRotationVector, IdentityPacksIntoFourBytes)
{
    PackedRotationVector v;
    const float identity[4] = {0, 0, 0, 1};
    v.Encode(identity, 1);
    EXPECT_EQ(v.m_Data, (std::vector<uint8_t>{0xFB, 0xF7, 0xDF, 0x7F}));
    float out[4];
    v.Decode(out);
    EXPECT_FLOAT_EQ(out[0], -0.0019569471f);
    EXPECT_FLOAT_EQ(out[1], -0.0009775171f);
    EXPECT_FLOAT_EQ(out[2], -0.0009775171f);
    EXPECT_FLOAT_EQ(out[3], 0.99999714f);
}

// Values without a code (NaN, or infinities against an infinite range: a stepped curve's
// tangents) pack as code 0 instead of an undefined conversion; rotations with a NaN stay finite.
TEST(PackedBitVector, NonFiniteValuesPackAsCodeZero)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    PackedBitVector v;
    const float values[4] = {0.0f, nan, 1.0f, 0.5f};
    v.EncodeFloats(values, 4, 16, 1, 8, false);
    const std::vector<float> decoded = DecodeAll(v);
    EXPECT_EQ(decoded, (std::vector<float>{0.0f, 0.0f, 1.0f, float(128.0 / 255.0)}));
    const float steps[3] = {0.0f, inf, 2.0f};
    v.EncodeFloats(steps, 3, 12, 1, 6, true);
    EXPECT_EQ(v.m_BitSize, 6);
    EXPECT_EQ(v.m_Data, (std::vector<uint8_t>{0, 0, 0}));

    PackedRotationVector rotations;
    const float q[8] = {nan, 0.0f, 0.0f, 1.0f, 0.0f, inf, 0.0f, 0.0f};
    rotations.Encode(q, 2);
    float out[8];
    rotations.Decode(out);
    for (float f : out)
        EXPECT_TRUE(std::isfinite(f));
}

TEST(CompressedMesh, BoneWeightsQuantiseToThirtyOneParts)
{
    auto influence = [](std::initializer_list<float> w, std::initializer_list<int> b) {
        BoneInfluence i;
        std::copy(w.begin(), w.end(), i.weight);
        std::copy(b.begin(), b.end(), i.boneIndex);
        return i;
    };
    const SkinRow rows[] = {
        {influence({0.5f, 0.5f, 0, 0}, {3, 7, 0, 0}), {15, 16}, {3, 7}, {15 / 31.0f, 16 / 31.0f, 0, 0}},
        {influence({0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}), {7, 7, 7}, {1, 2, 3, 4}, {7 / 31.0f, 7 / 31.0f, 7 / 31.0f, 10 / 31.0f}},
        {influence({0, 0, 0, 0}, {6, 0, 0, 0}), {31}, {6}, {1, 0, 0, 0}},
    };
    for (const SkinRow& row : rows)
    {
        ScopedMesh mesh;
        const Vector3f p[1] = {{0, 0, 0}};
        mesh->SetVertices(p, 1);
        ASSERT_TRUE(mesh->SetBoneWeights(&row.in, 1));
        CompressedMesh compressed;
        compressed.Encode(*mesh, kMeshCompressionBits[1]);
        std::vector<uint32_t> weights(compressed.m_Weights.m_NumItems), bones(compressed.m_BoneIndices.m_NumItems);
        compressed.m_Weights.DecodeIntegers(weights.data());
        compressed.m_BoneIndices.DecodeIntegers(bones.data());
        EXPECT_EQ(weights, row.weights);
        EXPECT_EQ(bones, row.bones);

        ScopedMesh decoded;
        ASSERT_TRUE(compressed.DecodeInto(*decoded));
        const BoneInfluence& out = decoded->GetSharedData().m_Skin.at(0);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(out.weight[i], row.decodedWeights[i]) << i;
        EXPECT_EQ(out.boneIndex[0], row.in.boneIndex[0]);
    }
}

TEST(CompressedMesh, RoundTripsWithinItsQuantisation)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 40}};
    mesh->SetColors32(colors, 4);
    const Vector4f tangents[4] = {{1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {0.6f, 0.8f, 0, 1}};
    mesh->SetTangents(tangents, 4);
    CompressedMesh compressed;
    compressed.Encode(*mesh, kMeshCompressionBits[1]);
    EXPECT_EQ(compressed.m_UVInfo, 0x5u);

    ScopedMesh decoded;
    ASSERT_TRUE(compressed.DecodeInto(*decoded));
    EXPECT_EQ(decoded->GetAvailableChannels(), mesh->GetAvailableChannels());
    const std::vector<Vector3f> a = Positions(*mesh), b = Positions(*decoded);
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(a[i][k], b[i][k], 2.0f / (1 << 20)) << i;
    std::vector<Vector3f> normals(4);
    decoded->GetNormals(normals.data());
    EXPECT_NEAR(normals[2].z, -1.0f, 1e-2f);
    std::vector<ColorRGBA32> outColors(4);
    decoded->GetColors32(outColors.data());
    EXPECT_NEAR(outColors[3].b, 30, 17); // 8 bits over the range 0..1
    EXPECT_EQ(outColors[0].r, 255);
    // The indices come back; the submeshes are the serialized form's own field.
    EXPECT_EQ(decoded->GetSharedData().m_IndexBuffer, mesh->GetSharedData().m_IndexBuffer);
    EXPECT_EQ(decoded->GetVertexData().GetChannel(kShaderChannelTangent).dimension, 4);
}

TEST(CompressedMesh, TwoSetsOfTheOldFormShareTheUVVector)
{
    CompressedMesh compressed;
    const float positions[6] = {0, 0, 0, 1, 1, 1};
    compressed.m_Vertices.EncodeFloats(positions, 3, 12, 2, 16, false);
    const float uvs[8] = {0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1};
    compressed.m_UV.EncodeFloats(uvs, 8, 4, 1, 16, false);
    ScopedMesh mesh;
    ASSERT_TRUE(compressed.DecodeInto(*mesh));
    std::vector<float> uv0(4), uv1(4);
    mesh->GetUVs(0, uv0.data(), 2);
    mesh->GetUVs(1, uv1.data(), 2);
    EXPECT_NEAR(uv0[3], 0.75f, 1e-4f);
    EXPECT_NEAR(uv1[0], 1.0f, 1e-4f);
}

TEST(CompressedMesh, RecordsThatDoNotHoldTogetherLeaveTheMeshAlone)
{
    auto nineVertexRecord = [] {
        CompressedMesh c;
        const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        c.m_Vertices.EncodeFloats(positions, 3, 12, 3, 16, false);
        return c;
    };
    struct Case
    {
        const char* what;
        void (*corrupt)(CompressedMesh&);
    };
    const Case cases[] = {
        {"4 normal values for 3 vertices", [](CompressedMesh& c) {
             const float n[4] = {0, 0, 0, 0};
             c.m_Normals.EncodeFloats(n, 2, 8, 2, 8, false);
         }},
        {"an index past the vertices", [](CompressedMesh& c) {
             const uint32_t t[3] = {0, 1, 3};
             c.m_Triangles.EncodeIntegers(t, 3);
         }},
        {"weights for more vertices than there are", [](CompressedMesh& c) {
             const uint32_t w[4] = {31, 31, 31, 31};
             const uint32_t b[4] = {0, 0, 0, 0};
             c.m_Weights.EncodeIntegers(w, 4);
             c.m_BoneIndices.EncodeIntegers(b, 4);
         }},
        {"fewer bone indices than weights", [](CompressedMesh& c) {
             const uint32_t w[2] = {31, 31};
             const uint32_t b[1] = {0};
             c.m_Weights.EncodeIntegers(w, 2);
             c.m_BoneIndices.EncodeIntegers(b, 1);
         }},
        {"data shorter than its items", [](CompressedMesh& c) { c.m_Vertices.m_Data.resize(2); }},
        {"texture coordinates missing", [](CompressedMesh& c) { c.m_UVInfo = 0x5; }},
    };
    for (const Case& test : cases)
    {
        ScopedMesh mesh;
        MakeQuad(*mesh);
        CompressedMesh c = nineVertexRecord();
        test.corrupt(c);
        LogCapture log;
        EXPECT_FALSE(c.DecodeInto(*mesh)) << test.what;
        EXPECT_EQ(CountErrors(log, "Corrupt compressed mesh"), 1) << test.what;
        EXPECT_EQ(mesh->GetVertexCount(), 4u) << test.what;
        EXPECT_EQ(mesh->GetSharedData().m_IndexBuffer.size(), 12u) << test.what;
    }
    // With 6 normal values and 3 signs the same record passes.
    CompressedMesh c = nineVertexRecord();
    const float n[6] = {0, 0, 1, 0, 0, 1};
    c.m_Normals.EncodeFloats(n, 2, 8, 3, 8, false);
    const uint32_t signs[3] = {1, 1, 0};
    c.m_NormalSigns.EncodeIntegers(signs, 3);
    ScopedMesh mesh;
    ASSERT_TRUE(c.DecodeInto(*mesh));
    std::vector<Vector3f> normals(3);
    mesh->GetNormals(normals.data());
    EXPECT_EQ(normals[0].z, 1.0f);
    EXPECT_EQ(normals[2].z, 0.0f); // x² + y² = 1: z is 0
}

TEST(CompressedMesh, NormalOutsideTheUnitCircleIsRenormalised)
{
    CompressedMesh c;
    const float positions[3] = {0, 0, 0};
    c.m_Vertices.EncodeFloats(positions, 3, 12, 1, 16, false);
    const float n[2] = {0.9f, 0.9f};
    c.m_Normals.EncodeFloats(n, 2, 8, 1, 8, false);
    const uint32_t sign = 1;
    c.m_NormalSigns.EncodeIntegers(&sign, 1);
    ScopedMesh mesh;
    ASSERT_TRUE(c.DecodeInto(*mesh));
    Vector3f normal;
    mesh->GetNormals(&normal);
    EXPECT_EQ(normal.z, 0.0f);
    EXPECT_FLOAT_EQ(normal.x, std::sqrt(0.5f));
}
