// The device's dynamic batching: small meshes transformed into one chunk of the dynamic
// vertex buffer and drawn with one call.
#include <cstring>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/VertexTransformKernels.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxTime.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"

namespace
{
enum : uint32_t
{
    kBatchNormalBit = 1u << 1,
    kBatchTangentBit = 1u << 7
};

void TransformDirection(const Matrix4x4f& matrix, const uint8_t* in, uint8_t* out)
{
    float d[3];
    std::memcpy(d, in, sizeof(d));
    const Vector3f t = matrix.MultiplyVector3(Vector3f(d[0], d[1], d[2]));
    const float r[3] = {t.x, t.y, t.z};
    std::memcpy(out, r, sizeof(r));
}

// Writes the vertices into the chunk: positions are transformed as points, normals (right after
// the position) and tangents (the last 16 bytes, w kept) as directions, everything else copied.
// A normal or tangent is transformed only when both the mesh and the pass carry it and the
// vertex is large enough to hold it.
void TransformBatchVertices(const Matrix4x4f& matrix, const BatchVertexData& vertices, uint32_t firstVertex,
                            uint32_t vertexCount, uint32_t sourceChannels, uint8_t* out, uint32_t outStride)
{
    const uint32_t channels = vertices.channelMask & sourceChannels;
    const bool normal = (channels & kBatchNormalBit) != 0 && vertices.stride >= 24 && outStride >= 24;
    const uint32_t tangentEnd = normal ? 40 : 28;
    const bool tangent =
        (channels & kBatchTangentBit) != 0 && vertices.stride >= tangentEnd && outStride >= tangentEnd;
    const uint8_t* in = vertices.data + size_t(firstVertex) * vertices.stride;
    if (vertices.stride == outStride)
    {
        const uint32_t extra = outStride - 12 - (normal ? 12 : 0) - (tangent ? 16 : 0);
        const uint32_t extraOffset = normal ? 24 : 12;
        if (VertexTransformKernel kernel = SelectVertexTransformKernel(normal, tangent, extra, true, 0))
        {
            kernel(in, in + size_t(vertexCount) * outStride, in + extraOffset, matrix, out, int(outStride),
                   in + outStride - 16);
            return;
        }
    }
    const uint32_t copyStride = vertices.stride < outStride ? vertices.stride : outStride;
    for (uint32_t v = 0; v < vertexCount; ++v, in += vertices.stride, out += outStride)
    {
        std::memcpy(out, in, copyStride);
        float p[3];
        std::memcpy(p, in, sizeof(p));
        const Vector3f t = matrix.MultiplyPoint3(Vector3f(p[0], p[1], p[2]));
        const float q[3] = {t.x, t.y, t.z};
        std::memcpy(out, q, sizeof(q));
        if (normal)
            TransformDirection(matrix, in + 12, out + 12);
        if (tangent)
        {
            TransformDirection(matrix, in + vertices.stride - 16, out + outStride - 16);
            std::memcpy(out + outStride - 4, in + vertices.stride - 4, 4);
        }
    }
}
} // namespace

uint32_t CopyIndicesWithOffset(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t firstVertex,
                               uint32_t baseVertex, bool strip, bool firstInBatch)
{
    const int32_t delta = int32_t(baseVertex) - int32_t(firstVertex);
    uint16_t* out = destination;
    if (strip && !firstInBatch && count != 0)
    {
        *out = out[-1];
        ++out;
        *out = uint16_t(source[0] + delta);
        ++out;
    }
    uint32_t i = 0;
    for (; i + 1 < count; i += 2)
    {
        out[0] = uint16_t(source[i] + delta);
        out[1] = uint16_t(source[i + 1] + delta);
        out += 2;
    }
    if (i < count)
        *out++ = uint16_t(source[i] + delta);
    if (strip && (count & 1) != 0)
    {
        *out = out[-1];
        ++out;
    }
    return uint32_t(out - destination);
}

void GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t sourceChannels, uint32_t stride,
                                     VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices,
                                     int32_t topology)
{
    DynamicBatchingState& b = m_Batching;
    b.startTicks = GetGfxTicks();
    if (topology == kPrimitiveQuads)
        maxIndices = maxIndices / 4 * 6;
    b.channels = channels;
    b.sourceChannels = sourceChannels;
    b.stride = stride;
    b.declaration = declaration;
    b.maxVertices = maxVertices;
    b.maxIndices = maxIndices;
    b.verticesWritten = b.indicesWritten = b.meshCount = 0;
    b.topology = topology;
    b.chunk = DynamicVBOChunkHandle();
    const int32_t chunkTopology = topology == kPrimitiveQuads ? int32_t(kPrimitiveTriangles) : topology;
    b.active = GetDynamicVBO().GetChunk(stride, maxVertices, maxIndices, chunkTopology, b.chunk);
    b.vertexWrite = b.active ? static_cast<uint8_t*>(b.chunk.vertexData) : nullptr;
    b.indexWrite = b.active ? b.chunk.indexData : nullptr;
}

void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int32_t)
{
    DynamicBatchingState& b = m_Batching;
    if (!b.active)
        return;
    // A mesh that does not fit the chunk that was granted is refused instead of overrunning it.
    const uint32_t stitch = b.topology == kPrimitiveTriangleStrip ? 3 : 0;
    const uint32_t expanded = b.topology == kPrimitiveQuads ? indexCount / 4 * 6 : indexCount;
    if (b.verticesWritten + vertexCount > b.maxVertices || b.indicesWritten + expanded + stitch > b.maxIndices ||
        vertices.data == nullptr || vertices.stride < 12 || b.stride < 12 || firstVertex + vertexCount > vertices.vertexCount)
        return;

    const uint16_t* source = indices;
    dynamic_array<uint16_t> quadIndices(kMemTempAlloc);
    if (b.topology == kPrimitiveQuads)
    {
        quadIndices.resize_uninitialized(expanded);
        for (uint32_t q = 0; q < indexCount / 4; ++q)
        {
            const uint16_t* s = indices + q * 4;
            uint16_t* d = quadIndices.data() + q * 6;
            d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = s[0]; d[4] = s[2]; d[5] = s[3];
        }
        source = quadIndices.data();
    }
    const uint32_t written = CopyIndicesWithOffset(b.indexWrite, source, expanded, firstVertex, b.verticesWritten,
                                                   b.topology == kPrimitiveTriangleStrip, b.indicesWritten == 0);
    b.indexWrite += written;
    b.indicesWritten += written;

    TransformBatchVertices(matrix, vertices, firstVertex, vertexCount, b.sourceChannels, b.vertexWrite, b.stride);
    b.vertexWrite += size_t(vertexCount) * b.stride;
    b.verticesWritten += vertexCount;
    b.meshCount += 1;
}

void GfxDevice::EndDynamicBatching(int32_t transformType)
{
    DynamicBatchingState& b = m_Batching;
    if (!b.active)
        return;
    DynamicVBO& vbo = GetDynamicVBO();
    vbo.ReleaseChunk(b.chunk, b.verticesWritten, b.indicesWritten);
    SetWorldMatrixAndType(Matrix4x4f(), transformType);
    vbo.DrawChunk(b.chunk, b.channels, b.sourceChannels, b.declaration);
    const int32_t topology = b.topology == kPrimitiveQuads ? int32_t(kPrimitiveTriangles) : b.topology;
    AddDrawStats(GetPrimitiveCount(topology, int32_t(b.indicesWritten)), int32_t(b.verticesWritten), int32_t(b.meshCount));
    m_Stats.dynamicBatchingTicks += GetGfxTicks() - b.startTicks;
    b.active = false;
}

void AppendSpriteGeometry(uint8_t*& vertexWrite, uint16_t*& indexWrite, uint32_t flags, const uint8_t* spriteVertices,
                          const Matrix4x4f& transform, uint32_t vertexCount, const uint16_t* indices,
                          uint32_t indexCount, ColorRGBA32 color, uint32_t indexOffset)
{
    const SpriteTransformKernel kernel = SelectSpriteTransformKernel(flags);
    const uint32_t stride = (flags & kSpriteChannelNormalBit) == 0 ? 24 : ((flags & kSpriteChannelTangentBit) != 0 ? 52 : 36);
    uint32_t packed;
    std::memcpy(&packed, &color, sizeof(packed));
    kernel(spriteVertices, spriteVertices + size_t(vertexCount) * 20, transform, vertexWrite, packed);
    vertexWrite += size_t(vertexCount) * stride;
    if (indexOffset == 0)
        std::memcpy(indexWrite, indices, size_t(indexCount) * sizeof(uint16_t));
    else
        for (uint32_t i = 0; i < indexCount; ++i)
            indexWrite[i] = uint16_t(indices[i] + indexOffset);
    indexWrite += indexCount;
}
