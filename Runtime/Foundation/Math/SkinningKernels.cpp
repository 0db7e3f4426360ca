#include "Runtime/Foundation/Math/SkinningKernels.h"
#include <cstring>
#include "Runtime/Foundation/Math/SimdFloat4.h"

namespace
{
struct BlendedMatrix
{
    float4 c0, c1, c2, c3;
};

inline BlendedMatrix LoadBone(const Matrix4x4f& m)
{
    const float* d = m.m_Data;
    return BlendedMatrix{LoadFloat4(d), LoadFloat4(d + 4), LoadFloat4(d + 8), LoadFloat4(d + 12)};
}

template<int kBones>
struct InfluenceTraits;

template<>
struct InfluenceTraits<1>
{
    typedef int32_t Type;
    static BlendedMatrix Blend(const Matrix4x4f* bones, const Type& i) { return LoadBone(bones[i]); }
};

template<>
struct InfluenceTraits<2>
{
    typedef BoneInfluence2 Type;
    static BlendedMatrix Blend(const Matrix4x4f* bones, const Type& i)
    {
        BlendedMatrix a = LoadBone(bones[i.boneIndex[0]]);
        BlendedMatrix b = LoadBone(bones[i.boneIndex[1]]);
        float4 w0 = Splat(i.weight[0]), w1 = Splat(i.weight[1]);
        return BlendedMatrix{a.c0 * w0 + b.c0 * w1, a.c1 * w0 + b.c1 * w1, a.c2 * w0 + b.c2 * w1, a.c3 * w0 + b.c3 * w1};
    }
};

template<>
struct InfluenceTraits<4>
{
    typedef BoneInfluence Type;
    static BlendedMatrix Blend(const Matrix4x4f* bones, const Type& i)
    {
        BlendedMatrix a = LoadBone(bones[i.boneIndex[0]]);
        BlendedMatrix b = LoadBone(bones[i.boneIndex[1]]);
        BlendedMatrix c = LoadBone(bones[i.boneIndex[2]]);
        BlendedMatrix d = LoadBone(bones[i.boneIndex[3]]);
        float4 w0 = Splat(i.weight[0]), w1 = Splat(i.weight[1]), w2 = Splat(i.weight[2]), w3 = Splat(i.weight[3]);
        return BlendedMatrix{a.c0 * w0 + b.c0 * w1 + c.c0 * w2 + d.c0 * w3, a.c1 * w0 + b.c1 * w1 + c.c1 * w2 + d.c1 * w3,
                             a.c2 * w0 + b.c2 * w1 + c.c2 * w2 + d.c2 * w3, a.c3 * w0 + b.c3 * w1 + c.c3 * w2 + d.c3 * w3};
    }
};

template<int kBones, bool kNormal, bool kTangent>
void SkinImpl(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out)
{
    typedef InfluenceTraits<kBones> Traits;
    constexpr size_t kStride = 12 + (kNormal ? 12 : 0) + (kTangent ? 16 : 0);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    while (in < end)
    {
        typename Traits::Type inf;
        std::memcpy(&inf, influence, sizeof(inf));
        influence += sizeof(inf);
        BlendedMatrix m = Traits::Blend(bones, inf);

        float v[10];
        std::memcpy(v, in, kStride);
        float r[10];
        StoreFloat3(r, TransformPoint4(m.c0, m.c1, m.c2, m.c3, v[0], v[1], v[2]));
        if constexpr (kNormal)
            StoreFloat3(r + 3, TransformVector4(m.c0, m.c1, m.c2, v[3], v[4], v[5]));
        if constexpr (kTangent)
        {
            StoreFloat3(r + 6, TransformVector4(m.c0, m.c1, m.c2, v[6], v[7], v[8]));
            r[9] = v[9];
        }
        std::memcpy(out, r, kStride);
        in += kStride;
        out += kStride;
    }
}
} // namespace

#define VEXEL_SKIN_KERNEL(name, bones, normal, tangent)                                                               \
    void name(const Matrix4x4f* b, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out)        \
    {                                                                                                                  \
        SkinImpl<bones, normal, tangent>(b, in, end, influences, out);                                                 \
    }
VEXEL_SKIN_KERNEL(SkinVertices1BoneP, 1, false, false)
VEXEL_SKIN_KERNEL(SkinVertices1BonePN, 1, true, false)
VEXEL_SKIN_KERNEL(SkinVertices1BonePNT, 1, true, true)
VEXEL_SKIN_KERNEL(SkinVertices2BonesP, 2, false, false)
VEXEL_SKIN_KERNEL(SkinVertices2BonesPN, 2, true, false)
VEXEL_SKIN_KERNEL(SkinVertices2BonesPNT, 2, true, true)
VEXEL_SKIN_KERNEL(SkinVertices4BonesP, 4, false, false)
VEXEL_SKIN_KERNEL(SkinVertices4BonesPN, 4, true, false)
VEXEL_SKIN_KERNEL(SkinVertices4BonesPNT, 4, true, true)
#undef VEXEL_SKIN_KERNEL

SkinningKernel SelectSkinningKernel(int bonesPerVertex, bool hasNormals, bool hasTangents)
{
    if (hasTangents && !hasNormals)
        return nullptr;
    int channels = hasTangents ? 2 : (hasNormals ? 1 : 0);
    static const SkinningKernel kKernels[3][3] = {
        {SkinVertices1BoneP, SkinVertices1BonePN, SkinVertices1BonePNT},
        {SkinVertices2BonesP, SkinVertices2BonesPN, SkinVertices2BonesPNT},
        {SkinVertices4BonesP, SkinVertices4BonesPN, SkinVertices4BonesPNT},
    };
    switch (bonesPerVertex)
    {
    case 1: return kKernels[0][channels];
    case 2: return kKernels[1][channels];
    case 4: return kKernels[2][channels];
    default: return nullptr;
    }
}

bool SkinVertices(int bonesPerVertex, bool hasNormals, bool hasTangents, const Matrix4x4f* bones, const void* in,
                  const void* end, const void* influences, void* out)
{
    SkinningKernel kernel = SelectSkinningKernel(bonesPerVertex, hasNormals, hasTangents);
    if (kernel == nullptr)
        return false;
    kernel(bones, static_cast<const uint8_t*>(in), static_cast<const uint8_t*>(end), influences, static_cast<uint8_t*>(out));
    return true;
}
