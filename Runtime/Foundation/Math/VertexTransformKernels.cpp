#include "Runtime/Foundation/Math/VertexTransformKernels.h"
#include <cstring>
#include "Runtime/Foundation/Math/SimdFloat4.h"

namespace
{
struct MatrixColumns
{
    float4 c0, c1, c2, c3;
    explicit MatrixColumns(const Matrix4x4f& m)
        : c0(LoadFloat4(m.m_Data)), c1(LoadFloat4(m.m_Data + 4)), c2(LoadFloat4(m.m_Data + 8)),
          c3(LoadFloat4(m.m_Data + 12))
    {
    }
};

inline void Read3(const uint8_t* p, float v[3]) { std::memcpy(v, p, 12); }

template<bool kNormal, bool kTangent, int E>
void TransformVerticesImpl(const uint8_t* in, const uint8_t* end, const uint8_t* extra, const Matrix4x4f& m,
                           uint8_t* out, int stride, const uint8_t* tangent)
{
    const MatrixColumns c(m);
    while (in < end)
    {
        float p[3];
        Read3(in, p);
        float result[3];
        StoreFloat3(result, TransformPoint4(c.c0, c.c1, c.c2, c.c3, p[0], p[1], p[2]));
        std::memcpy(out, result, 12);
        out += 12;
        if constexpr (kNormal)
        {
            float n[3];
            Read3(in + 12, n);
            StoreFloat3(result, TransformVector4(c.c0, c.c1, c.c2, n[0], n[1], n[2]));
            std::memcpy(out, result, 12);
            out += 12;
        }
        if constexpr (E > 0)
        {
            std::memcpy(out, extra, E);
            out += E;
            extra += stride;
        }
        if constexpr (kTangent)
        {
            float t[4];
            std::memcpy(t, tangent, 16);
            float r[4];
            StoreFloat3(r, TransformVector4(c.c0, c.c1, c.c2, t[0], t[1], t[2]));
            r[3] = t[3];
            std::memcpy(out, r, 16);
            out += 16;
            tangent += stride;
        }
        in += stride;
    }
}

template<int kVariant>
void TransformSpriteImpl(const uint8_t* in, const uint8_t* end, const Matrix4x4f& m, uint8_t* out, uint32_t color)
{
    const MatrixColumns c(m);
    const float normal[3] = {-m.m_Data[8], -m.m_Data[9], -m.m_Data[10]};
    const float tangent[4] = {m.m_Data[0], m.m_Data[1], m.m_Data[2], -1.0f};
    while (in < end)
    {
        float p[3];
        Read3(in, p);
        float result[3];
        StoreFloat3(result, TransformPoint4(c.c0, c.c1, c.c2, c.c3, p[0], p[1], p[2]));
        std::memcpy(out, result, 12);
        out += 12;
        if constexpr (kVariant >= 1)
        {
            std::memcpy(out, normal, 12);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, in + 12, 8);
        out += 12;
        if constexpr (kVariant >= 2)
        {
            std::memcpy(out, tangent, 16);
            out += 16;
        }
        in += 20;
    }
}
} // namespace

template<int E>
void TransformVerticesP(const uint8_t* first, const uint8_t* end, const uint8_t* extra, const Matrix4x4f& m,
                        uint8_t* out, int stride, const uint8_t* tangent)
{
    TransformVerticesImpl<false, false, E>(first, end, extra, m, out, stride, tangent);
}

template<int E>
void TransformVerticesPN(const uint8_t* first, const uint8_t* end, const uint8_t* extra, const Matrix4x4f& m,
                         uint8_t* out, int stride, const uint8_t* tangent)
{
    TransformVerticesImpl<true, false, E>(first, end, extra, m, out, stride, tangent);
}

template<int E>
void TransformVerticesPNT(const uint8_t* first, const uint8_t* end, const uint8_t* extra, const Matrix4x4f& m,
                          uint8_t* out, int stride, const uint8_t* tangent)
{
    TransformVerticesImpl<true, true, E>(first, end, extra, m, out, stride, tangent);
}

#define VEXEL_VERTEX_KERNEL_GROUP(name) name<0>, name<4>, name<8>, name<12>, name<16>, name<20>
const VertexTransformKernel VertexTransformKernelTable[kVertexTransformKernelCount] = {
    VEXEL_VERTEX_KERNEL_GROUP(TransformVerticesP),
    VEXEL_VERTEX_KERNEL_GROUP(TransformVerticesPN),
    VEXEL_VERTEX_KERNEL_GROUP(TransformVerticesPNT),
};
#undef VEXEL_VERTEX_KERNEL_GROUP

VertexTransformKernel SelectVertexTransformKernel(bool hasNormal, bool hasTangent, uint32_t extraBytes,
                                                  bool extraSharesPositionStream, uint32_t optionFlags)
{
    if (extraBytes > 23 || (extraBytes % 4) != 0)
        return nullptr;
    if (extraBytes != 0 && !extraSharesPositionStream)
        return nullptr;
    if (optionFlags != 0 || (hasTangent && !hasNormal))
        return nullptr;
    int group = hasTangent ? 2 : (hasNormal ? 1 : 0);
    return VertexTransformKernelTable[group * kVertexTransformKernelsPerGroup + int(extraBytes / 4)];
}

void TransformSpriteVertices(const uint8_t* first, const uint8_t* end, const Matrix4x4f& m, uint8_t* out, uint32_t color)
{
    TransformSpriteImpl<0>(first, end, m, out, color);
}

void TransformSpriteVerticesN(const uint8_t* first, const uint8_t* end, const Matrix4x4f& m, uint8_t* out, uint32_t color)
{
    TransformSpriteImpl<1>(first, end, m, out, color);
}

void TransformSpriteVerticesNT(const uint8_t* first, const uint8_t* end, const Matrix4x4f& m, uint8_t* out, uint32_t color)
{
    TransformSpriteImpl<2>(first, end, m, out, color);
}

SpriteTransformKernel SelectSpriteTransformKernel(uint32_t channelMask)
{
    bool normal = (channelMask & kSpriteChannelNormalBit) != 0;
    bool tangent = (channelMask & kSpriteChannelTangentBit) != 0;
    if (normal && tangent)
        return TransformSpriteVerticesNT;
    if (normal)
        return TransformSpriteVerticesN;
    return TransformSpriteVertices;
}
