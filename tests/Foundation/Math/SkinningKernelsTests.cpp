#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "tests/Foundation/Math/MathTestHelpers.h"

namespace
{
// Scalar reference: blend the bone matrices element by element, then transform.
void ReferenceSkin(const Matrix4x4f* bones, int boneCount, const float* w, const int* idx, const float* in, bool normal,
                   bool tangent, float* out)
{
    Matrix4x4f m;
    for (int e = 0; e < 16; ++e)
    {
        float s = boneCount == 1 ? bones[idx[0]].m_Data[e] : 0.0f;
        if (boneCount > 1)
            for (int b = 0; b < boneCount; ++b)
                s = b == 0 ? w[0] * bones[idx[0]].m_Data[e] : s + w[b] * bones[idx[b]].m_Data[e];
        m.m_Data[e] = s;
    }
    for (int r = 0; r < 3; ++r)
        out[r] = m.Get(r, 0) * in[0] + m.Get(r, 1) * in[1] + m.Get(r, 2) * in[2] + m.Get(r, 3);
    if (normal)
        for (int r = 0; r < 3; ++r)
            out[3 + r] = m.Get(r, 0) * in[3] + m.Get(r, 1) * in[4] + m.Get(r, 2) * in[5];
    if (tangent)
    {
        for (int r = 0; r < 3; ++r)
            out[6 + r] = m.Get(r, 0) * in[6] + m.Get(r, 1) * in[7] + m.Get(r, 2) * in[8];
        out[9] = in[9];
    }
}
} // namespace

TEST(SkinningKernels, OneTwoAndFourBonesMatchScalarReference)
{
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    const int kBoneCount = 6, kVertexCount = 33;
    Matrix4x4f bones[kBoneCount];
    for (Matrix4x4f& b : bones)
        b.SetTRS(Vector3f(d(rng), d(rng), d(rng)), Normalize(Quaternionf(d(rng), d(rng), d(rng), d(rng))),
                 Vector3f(1 + weight(rng), 1 + weight(rng), 1 + weight(rng)));

    for (int boneCount : {1, 2, 4})
        for (int channels = 0; channels < 3; ++channels)
        {
            const bool normal = channels >= 1, tangent = channels == 2;
            const int floats = 3 + (normal ? 3 : 0) + (tangent ? 4 : 0);
            std::vector<float> in(size_t(kVertexCount) * floats);
            for (float& f : in)
                f = d(rng);
            std::vector<float> w(size_t(kVertexCount) * 4);
            std::vector<int> idx(size_t(kVertexCount) * 4);
            std::vector<uint8_t> influences;
            for (int v = 0; v < kVertexCount; ++v)
            {
                float* vw = &w[v * 4];
                int* vi = &idx[v * 4];
                for (int b = 0; b < 4; ++b)
                {
                    vw[b] = weight(rng);
                    vi[b] = int(rng() % kBoneCount);
                }
                const uint8_t* bytes;
                size_t size;
                BoneInfluence2 two = {{vw[0], vw[1]}, {vi[0], vi[1]}};
                BoneInfluence four = {{vw[0], vw[1], vw[2], vw[3]}, {vi[0], vi[1], vi[2], vi[3]}};
                if (boneCount == 1)
                    bytes = reinterpret_cast<const uint8_t*>(vi), size = 4;
                else if (boneCount == 2)
                    bytes = reinterpret_cast<const uint8_t*>(&two), size = sizeof(two);
                else
                    bytes = reinterpret_cast<const uint8_t*>(&four), size = sizeof(four);
                influences.insert(influences.end(), bytes, bytes + size);
            }
            std::vector<float> out(in.size() + 4, -12345.0f);
            ASSERT_TRUE(SkinVertices(boneCount, normal, tangent, bones, in.data(), in.data() + in.size(),
                                     influences.data(), out.data()));
            for (int v = 0; v < kVertexCount; ++v)
            {
                float expected[10];
                ReferenceSkin(bones, boneCount, &w[v * 4], &idx[v * 4], &in[v * floats], normal, tangent, expected);
                for (int k = 0; k < floats; ++k)
                    ASSERT_NEAR(out[v * floats + k], expected[k], 1e-5f)
                        << boneCount << " bones, channels " << channels << ", vertex " << v << ", float " << k;
            }
            EXPECT_EQ(out[in.size()], -12345.0f) << "written past the last vertex";
        }
}

TEST(SkinningKernels, WeightsAreNotRenormalised)
{
    Matrix4x4f bones[2];
    bones[0].SetTranslate(Vector3f(2, 0, 0));
    bones[1].SetTranslate(Vector3f(0, 2, 0));
    const float origin[3] = {0, 0, 0};
    float out[3];
    BoneInfluence halfHalf = {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    SkinVertices4BonesP(bones, reinterpret_cast<const uint8_t*>(origin), reinterpret_cast<const uint8_t*>(origin + 3),
                        &halfHalf, reinterpret_cast<uint8_t*>(out));
    EXPECT_EQ(Vector3f(out[0], out[1], out[2]), Vector3f(1, 1, 0));

    Matrix4x4f identity = Matrix4x4f::identity;
    const float p[3] = {2, 4, 6};
    BoneInfluence half = {{0.5f, 0, 0, 0}, {0, 0, 0, 0}};
    SkinVertices4BonesP(&identity, reinterpret_cast<const uint8_t*>(p), reinterpret_cast<const uint8_t*>(p + 3), &half,
                        reinterpret_cast<uint8_t*>(out));
    EXPECT_EQ(Vector3f(out[0], out[1], out[2]), Vector3f(1, 2, 3));
}

TEST(SkinningKernels, SelectionRefusesTangentsWithoutNormalsAndOtherBoneCounts)
{
    EXPECT_EQ(SelectSkinningKernel(1, false, false), &SkinVertices1BoneP);
    EXPECT_EQ(SelectSkinningKernel(2, true, false), &SkinVertices2BonesPN);
    EXPECT_EQ(SelectSkinningKernel(4, true, true), &SkinVertices4BonesPNT);
    EXPECT_EQ(SelectSkinningKernel(4, false, true), nullptr);
    EXPECT_EQ(SelectSkinningKernel(3, true, true), nullptr);
    float out[3] = {7, 7, 7};
    const float in[3] = {1, 1, 1};
    Matrix4x4f bone;
    int index = 0;
    EXPECT_FALSE(SkinVertices(2, false, true, &bone, in, in + 3, &index, out));
    EXPECT_EQ(out[0], 7.0f);
    // An empty range writes nothing.
    EXPECT_TRUE(SkinVertices(1, false, false, &bone, in, in, &index, out));
    EXPECT_EQ(out[0], 7.0f);
}
