#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Foundation/Math/VertexTransformKernels.h"
#include "tests/Foundation/Math/MathTestHelpers.h"

namespace
{
const uint8_t kGuard = 0xCD;

Matrix4x4f TestMatrix()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, -2, 3), Normalize(Quaternionf(0.3f, -0.2f, 0.5f, 0.8f)), Vector3f(2, -1, 0.5f));
    return m;
}

// Scalar reference: x·column 0 + y·column 1 + z·column 2 (+ column 3).
void Reference(const Matrix4x4f& m, const float* v, bool point, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = m.Get(r, 0) * v[0] + m.Get(r, 1) * v[1] + m.Get(r, 2) * v[2] + (point ? m.Get(r, 3) : 0.0f);
}
} // namespace

// Every table entry against a per-vertex scalar reference, with the tangent in its own buffer.
TEST(VertexTransformKernels, EveryTableEntryMatchesScalarReference)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-10.0f, 10.0f);
    const Matrix4x4f m = TestMatrix();
    for (int group = 0; group < 3; ++group)
        for (int e = 0; e <= 20; e += 4)
        {
            const bool normal = group >= 1, tangent = group == 2;
            const int count = 7;
            const int stride = 12 + (normal ? 12 : 0) + e + 4; // 4 unused bytes that must not be copied
            std::vector<uint8_t> in(size_t(count) * stride);
            std::vector<float> tangents(size_t(count) * stride / 4);
            for (int i = 0; i < count; ++i)
            {
                float* v = reinterpret_cast<float*>(in.data() + i * stride);
                for (int k = 0; k < (stride / 4); ++k)
                    v[k] = d(rng);
                for (int k = 0; k < 4; ++k)
                    tangents[i * stride / 4 + k] = d(rng);
            }
            const int outSize = 12 + (normal ? 12 : 0) + e + (tangent ? 16 : 0);
            std::vector<uint8_t> out(size_t(count) * outSize + 16, kGuard);

            VertexTransformKernel kernel = SelectVertexTransformKernel(normal, tangent, uint32_t(e), true, 0);
            ASSERT_EQ(kernel, VertexTransformKernelTable[group * 6 + e / 4]);
            const int extraOffset = 12 + (normal ? 12 : 0);
            kernel(in.data(), in.data() + count * stride, in.data() + extraOffset, m, out.data(), stride,
                   reinterpret_cast<const uint8_t*>(tangents.data()));

            for (int i = 0; i < count; ++i)
            {
                const uint8_t* src = in.data() + i * stride;
                const uint8_t* dst = out.data() + i * outSize;
                float expected[3], got[4];
                Reference(m, reinterpret_cast<const float*>(src), true, expected);
                std::memcpy(got, dst, 12);
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(got[k], expected[k]);
                if (normal)
                {
                    Reference(m, reinterpret_cast<const float*>(src + 12), false, expected);
                    std::memcpy(got, dst + 12, 12);
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(got[k], expected[k]);
                }
                EXPECT_EQ(std::memcmp(dst + extraOffset, src + extraOffset, size_t(e)), 0);
                if (tangent)
                {
                    const float* t = tangents.data() + i * stride / 4;
                    Reference(m, t, false, expected);
                    std::memcpy(got, dst + extraOffset + e, 16);
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(got[k], expected[k]);
                    EXPECT_EQ(got[3], t[3]);
                }
            }
            for (size_t i = size_t(count) * outSize; i < out.size(); ++i)
                ASSERT_EQ(out[i], kGuard) << "written past the last vertex";
        }
}

TEST(VertexTransformKernels, IdentityPositionsAndTranslationLeavesNormals)
{
    const float positions[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t out[40];
    std::memset(out, kGuard, sizeof(out));
    const uint8_t* in = reinterpret_cast<const uint8_t*>(positions);
    TransformVerticesP<0>(in, in + 36, nullptr, Matrix4x4f::identity, out, 12, nullptr);
    EXPECT_EQ(std::memcmp(out, positions, 36), 0);
    EXPECT_EQ(out[36], kGuard);

    // Position, normal, 8 bytes of texture coordinates, under a translation and a scale of 2.
    const float vertex[8] = {1, 0, 0, 0, 1, 0, 0.25f, 0.75f};
    in = reinterpret_cast<const uint8_t*>(vertex);
    float result[8];
    Matrix4x4f m;
    m.SetTranslate(Vector3f(5, 0, 0));
    TransformVerticesPN<8>(in, in + 32, in + 24, m, reinterpret_cast<uint8_t*>(result), 32, nullptr);
    const float translated[8] = {6, 0, 0, 0, 1, 0, 0.25f, 0.75f};
    EXPECT_EQ(std::memcmp(result, translated, 32), 0);
    m.SetScale(Vector3f(2, 2, 2));
    TransformVerticesPN<8>(in, in + 32, in + 24, m, reinterpret_cast<uint8_t*>(result), 32, nullptr);
    EXPECT_EQ(result[4], 2.0f); // normals are not renormalised

    // A mirroring matrix still copies the tangent's w.
    const float tangent[4] = {1, 0, 0, -1};
    m.SetScale(Vector3f(-1, 1, 1));
    float pnt[10];
    TransformVerticesPNT<0>(in, in + 32, nullptr, m, reinterpret_cast<uint8_t*>(pnt), 32,
                            reinterpret_cast<const uint8_t*>(tangent));
    EXPECT_EQ(pnt[6], -1.0f);
    EXPECT_EQ(pnt[9], -1.0f);
}

TEST(VertexTransformKernels, SelectionRefusesWhatTheTableCannotDo)
{
    EXPECT_EQ(SelectVertexTransformKernel(false, false, 0, false, 0), VertexTransformKernelTable[0]);
    EXPECT_EQ(SelectVertexTransformKernel(true, false, 8, true, 0), VertexTransformKernelTable[8]);
    EXPECT_EQ(SelectVertexTransformKernel(true, true, 20, true, 0), VertexTransformKernelTable[17]);
    EXPECT_EQ(SelectVertexTransformKernel(true, false, 24, true, 0), nullptr);
    EXPECT_EQ(SelectVertexTransformKernel(true, false, 6, true, 0), nullptr);
    EXPECT_EQ(SelectVertexTransformKernel(true, false, 8, false, 0), nullptr);
    EXPECT_EQ(SelectVertexTransformKernel(true, false, 0, true, 1), nullptr);
    EXPECT_EQ(SelectVertexTransformKernel(false, true, 0, true, 0), nullptr);
}

TEST(VertexTransformKernels, SpriteKernels)
{
    const float sprite[10] = {1, 2, 3, 0.5f, 0.25f, -1, 0, 0, 1, 1};
    const uint8_t* in = reinterpret_cast<const uint8_t*>(sprite);
    const uint32_t color = 0x80402010u;
    struct Case
    {
        uint32_t mask;
        int outSize;
    };
    for (Case c : {Case{0, 24}, Case{kSpriteChannelTangentBit, 24}, Case{kSpriteChannelNormalBit, 36},
                   Case{kSpriteChannelNormalBit | kSpriteChannelTangentBit, 52}})
    {
        uint8_t out[2 * 52 + 4];
        std::memset(out, kGuard, sizeof(out));
        SelectSpriteTransformKernel(c.mask)(in, in + 40, Matrix4x4f::identity, out, color);
        for (int v = 0; v < 2; ++v)
        {
            const uint8_t* o = out + v * c.outSize;
            float f[13];
            std::memcpy(f, o, size_t(c.outSize));
            EXPECT_EQ(std::memcmp(f, sprite + v * 5, 12), 0);
            int at = 3;
            if (c.outSize >= 36)
            {
                EXPECT_EQ(f[3], 0.0f);
                EXPECT_EQ(f[4], 0.0f);
                EXPECT_EQ(f[5], -1.0f);
                at = 6;
            }
            uint32_t packed;
            std::memcpy(&packed, o + at * 4, 4);
            EXPECT_EQ(packed, color);
            EXPECT_EQ(std::memcmp(o + at * 4 + 4, sprite + v * 5 + 3, 8), 0);
            if (c.outSize == 52)
            {
                EXPECT_EQ(f[9], 1.0f);
                EXPECT_EQ(f[10], 0.0f);
                EXPECT_EQ(f[11], 0.0f);
                EXPECT_EQ(f[12], -1.0f);
            }
        }
        EXPECT_EQ(out[2 * c.outSize], kGuard);
    }
}
