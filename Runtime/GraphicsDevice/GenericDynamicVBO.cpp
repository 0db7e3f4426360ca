#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// Process-wide: the frames advanced is stored before the count is raised, so a reader that loads
// the count first finds the stamp of that reallocation or a later one.
std::atomic<uint64_t> s_Reallocations{0};
std::atomic<uint64_t> s_AdvancesAtLastReallocation{0};

uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value && result != 0x80000000u)
        result <<= 1;
    return result < value ? value : result;
}
}

GenericDynamicVBO::ReallocationFigures GenericDynamicVBO::GetProcessReallocationFigures()
{
    ReallocationFigures figures;
    figures.count = s_Reallocations.load(std::memory_order_acquire);
    figures.framesAdvancedAtLast = s_AdvancesAtLastReallocation.load(std::memory_order_acquire);
    return figures;
}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t minVertexBytes, uint32_t minIndexBytes)
    : m_Device(device), m_Mode(mode), m_MinVertexBytes(minVertexBytes), m_MinIndexBytes(minIndexBytes)
{
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    for (VertexBuffer* buffer : m_VertexBuffers)
        m_Device.DeleteBuffer(buffer);
    for (IndexBuffer* buffer : m_IndexBuffers)
        m_Device.DeleteBuffer(buffer);
}

GenericDynamicVBO::Chunk* GenericDynamicVBO::FindChunk(const DynamicVBOChunkHandle& handle)
{
    dynamic_array<Chunk>& pool = m_Chunks[handle.frame & 1];
    return handle.id != 0 && handle.id <= pool.size() ? &pool[handle.id - 1] : nullptr;
}

const GenericDynamicVBO::Chunk* GenericDynamicVBO::GetChunkInfo(const DynamicVBOChunkHandle& handle) const
{
    return const_cast<GenericDynamicVBO*>(this)->FindChunk(handle);
}

bool GenericDynamicVBO::EnsureBufferSize(GfxBuffer* buffer, dynamic_array<uint32_t>& sizes, size_t index, uint32_t bytes,
                                         uint32_t minimum)
{
    const uint32_t needed = std::max(bytes, minimum);
    uint32_t& held = sizes[index];
    uint32_t wanted = held;
    if (m_Mode == 1)
        wanted = needed;  // exactly the chunk's size, larger or smaller
    else if (held < needed)
        wanted = NextPowerOfTwo(needed);
    if (wanted != held)
    {
        m_Device.UpdateBuffer(buffer, m_Mode, 1, wanted, nullptr, 0);
        held = wanted;
        m_Reallocated.fetch_add(1, std::memory_order_release);
        s_AdvancesAtLastReallocation.store(m_FramesAdvanced, std::memory_order_relaxed);
        s_Reallocations.fetch_add(1, std::memory_order_release);
    }
    return held >= bytes;
}

void* GenericDynamicVBO::AllocateVertices(Chunk& chunk, uint32_t bytes)
{
    if (m_Mode != 2 || m_CurrentVertexBuffer < 0)
    {
        m_CurrentVertexBuffer += 1;
        m_VertexOffset = 0;
    }
    else
    {
        // Stride-aligned, so that the chunk's first vertex is a whole vertex number.
        if (chunk.stride != 0)
            m_VertexOffset = (m_VertexOffset + chunk.stride - 1) / chunk.stride * chunk.stride;
        if (uint64_t(m_VertexOffset) + bytes >= m_VertexBufferSizes[size_t(m_CurrentVertexBuffer)])
        {
            m_CurrentVertexBuffer += 1;
            m_VertexOffset = 0;
        }
    }
    while (m_VertexBuffers.size() <= size_t(m_CurrentVertexBuffer))
    {
        VertexBuffer* buffer = m_Device.CreateVertexBuffer();
        if (buffer == nullptr)
            return nullptr;
        m_VertexBuffers.push_back(buffer);
        m_VertexBufferSizes.push_back(0);
    }
    const size_t index = size_t(m_CurrentVertexBuffer);
    VertexBuffer* buffer = m_VertexBuffers[index];
    if (!EnsureBufferSize(buffer, m_VertexBufferSizes, index, m_VertexOffset + bytes, m_MinVertexBytes))
        return nullptr;
    chunk.vertexBuffer = buffer;
    m_Maps += 1;
    return m_Device.BeginBufferWrite(buffer, m_VertexOffset, bytes);
}

void* GenericDynamicVBO::AllocateIndices(Chunk& chunk, uint32_t bytes)
{
    if (m_Mode != 2 || m_CurrentIndexBuffer < 0)
    {
        m_CurrentIndexBuffer += 1;
        m_IndexOffset = 0;
    }
    else if (uint64_t(m_IndexOffset) + bytes >= m_IndexBufferSizes[size_t(m_CurrentIndexBuffer)])
    {
        m_CurrentIndexBuffer += 1;
        m_IndexOffset = 0;
    }
    while (m_IndexBuffers.size() <= size_t(m_CurrentIndexBuffer))
    {
        IndexBuffer* buffer = m_Device.CreateIndexBuffer();
        if (buffer == nullptr)
            return nullptr;
        m_IndexBuffers.push_back(buffer);
        m_IndexBufferSizes.push_back(0);
    }
    const size_t index = size_t(m_CurrentIndexBuffer);
    IndexBuffer* buffer = m_IndexBuffers[index];
    if (!EnsureBufferSize(buffer, m_IndexBufferSizes, index, m_IndexOffset + bytes, m_MinIndexBytes))
        return nullptr;
    chunk.indexBuffer = buffer;
    m_Maps += 1;
    return m_Device.BeginBufferWrite(buffer, m_IndexOffset, bytes);
}

void GenericDynamicVBO::CommitChunk(Chunk& chunk)
{
    const uint32_t vertexBytes = chunk.stride * chunk.vertexCount, indexBytes = 2 * chunk.indexCount;
    chunk.vertexOffset = m_VertexOffset;
    chunk.indexOffset = m_IndexOffset;
    if (chunk.vertexBuffer != nullptr)
    {
        m_VertexOffset += vertexBytes;
        m_Device.EndBufferWrite(chunk.vertexBuffer, vertexBytes);
    }
    if (chunk.indexBuffer != nullptr)
    {
        m_IndexOffset += indexBytes;
        m_Device.EndBufferWrite(chunk.indexBuffer, indexBytes);
    }
}

bool GenericDynamicVBO::GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, int32_t topology,
                                 DynamicVBOChunkHandle& handle)
{
    // A new chunk of the current frame; records of the other parity belong to the frame before.
    dynamic_array<Chunk>& pool = m_Chunks[m_Frame & 1];
    pool.push_back(Chunk());
    handle.id = uint32_t(pool.size());
    handle.frame = m_Frame;
    handle.vertexData = nullptr;
    handle.indexData = nullptr;
    Chunk& chunk = pool.back();
    chunk.hasIndices = maxIndices != 0;
    chunk.stride = stride;
    chunk.vertexCount = maxVertices;
    chunk.indexCount = maxIndices;
    chunk.topology = topology;
    const uint64_t vertexBytes = uint64_t(stride) * maxVertices;
    bool ok = vertexBytes <= 0x7FFFFFFFu && maxIndices <= 0x3FFFFFFFu;
    chunk.quadsAsTriangles = topology == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads;
    if (ok && chunk.quadsAsTriangles)
    {
        // The caller's quad indices go to scratch memory; device indices are written at release.
        m_QuadIndices.resize_uninitialized(maxIndices);
        handle.indexData = maxIndices != 0 ? m_QuadIndices.data() : nullptr;
    }
    if (ok && vertexBytes != 0)
        ok = (handle.vertexData = AllocateVertices(chunk, uint32_t(vertexBytes))) != nullptr;
    if (ok && maxIndices != 0 && !chunk.quadsAsTriangles)
        ok = (handle.indexData = static_cast<uint16_t*>(AllocateIndices(chunk, 2 * maxIndices))) != nullptr;
    if (!ok)
    {
        chunk.vertexCount = chunk.indexCount = 0;
        CommitChunk(chunk);
        chunk.vertexBuffer = nullptr;
        chunk.indexBuffer = nullptr;
        handle.vertexData = nullptr;
        handle.indexData = nullptr;
    }
    return ok;
}

void GenericDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    Chunk* chunk = FindChunk(handle);
    if (chunk == nullptr || !IsChunkFromCurrentFrame(handle))
        return;
    // Never more than the chunk was opened with: the rest of the buffer is another chunk's.
    chunk->vertexCount = std::min(vertexCount, chunk->vertexCount);
    chunk->indexCount = std::min(indexCount, chunk->indexCount);
    if (chunk->quadsAsTriangles)
    {
        const uint32_t corners = chunk->hasIndices ? chunk->indexCount : chunk->vertexCount;
        const uint32_t quads = corners / 4;
        chunk->topology = kPrimitiveTriangles;
        chunk->indexCount = 0;
        if (quads != 0)
        {
            uint16_t* out = static_cast<uint16_t*>(AllocateIndices(*chunk, quads * 12));
            if (out != nullptr)
            {
                for (uint32_t q = 0; q < quads; ++q)
                {
                    uint16_t c[4];
                    for (uint32_t k = 0; k < 4; ++k)
                        c[k] = chunk->hasIndices ? m_QuadIndices[q * 4 + k] : uint16_t(q * 4 + k);
                    const uint16_t triangles[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
                    std::memcpy(out + q * 6, triangles, sizeof(triangles));
                }
                chunk->indexCount = quads * 6;
            }
            else
                chunk->vertexCount = 0;
        }
        chunk->hasIndices = true;
        m_QuadIndices = dynamic_array<uint16_t>(kMemTempAlloc);
    }
    CommitChunk(*chunk);
}

void GenericDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels,
                                  uint32_t sourceChannels, VertexDeclaration* declaration)
{
    DrawChunkRanges(handle, channels, sourceChannels, declaration, nullptr, 0);
}

void GenericDynamicVBO::DrawChunkRanges(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels,
                                        uint32_t, VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, uint32_t rangeCount)
{
    const Chunk* chunk = FindChunk(handle);
    if (chunk == nullptr || !IsChunkValid(handle) || chunk->vertexCount == 0 ||
        (chunk->hasIndices && chunk->indexCount == 0) || chunk->vertexBuffer == nullptr)
        return;
    const DynamicVBODrawRange whole{chunk->stride, 0, chunk->vertexCount, 0, chunk->indexCount};
    if (ranges == nullptr || rangeCount == 0)
    {
        ranges = &whole;
        rangeCount = 1;
    }
    // Ranges live on the stack up to 70 of them (under 2000 bytes), else in temporary memory.
    enum { kStackRanges = 70 };
    DrawRange stackRanges[kStackRanges];
    dynamic_array<DrawRange> heapRanges(kMemTempAlloc);
    DrawRange* converted = stackRanges;
    if (rangeCount > kStackRanges)
    {
        heapRanges.resize_uninitialized(rangeCount);
        converted = heapRanges.data();
    }
    const uint32_t stride = ranges[0].stride;
    const uint64_t chunkBytes = uint64_t(chunk->stride) * chunk->vertexCount;
    uint32_t drawn = 0;
    for (uint32_t i = 0; i < rangeCount; ++i)
    {
        const DynamicVBODrawRange& in = ranges[i];
        // A range reaching past what the chunk holds would draw another chunk's vertices.
        if (in.vertexCount == 0 || uint64_t(in.firstVertexByte) + uint64_t(in.vertexCount) * stride > chunkBytes)
            continue;
        DrawRange& out = converted[drawn++];
        out = DrawRange();
        out.topology = uint32_t(chunk->topology);
        out.vertexCount = in.vertexCount;
        // The range's first vertex in whole vertices of its buffer: chunks start stride-aligned.
        const uint64_t firstByte = uint64_t(chunk->vertexOffset) + in.firstVertexByte;
        const uint32_t first = stride != 0 ? uint32_t((firstByte + stride - 1) / stride) : 0;
        if (chunk->hasIndices)
        {
            out.firstIndexByte = chunk->indexOffset + in.firstIndexByte;
            out.indexCount = in.indexCount;
            out.baseVertex = first;
        }
        else
            out.firstVertex = first;
    }
    // One stream: callers write every channel their declaration names (the mesh layer's default
    // streams sit above the device).
    if (drawn == 0)
        return;
    const VertexStream stream{chunk->vertexBuffer, stride};
    m_Device.DrawBuffers(chunk->hasIndices ? chunk->indexBuffer : nullptr, &stream, 1, converted, drawn, declaration,
                         channels);
}

void GenericDynamicVBO::AdvanceFrame(uint16_t frameIndex)
{
    DynamicVBO::AdvanceFrame(frameIndex);
    ++m_FramesAdvanced;
    // The records of the parity the new frame takes are two frames old; buffers are reused from
    // the start (mode 1 moves on to buffer 1 with the first chunk, mode 2 writes buffer 0 again).
    m_Chunks[m_Frame & 1].clear();
    if (m_CurrentVertexBuffer != -1)
        m_CurrentVertexBuffer = 0;
    if (m_CurrentIndexBuffer != -1)
        m_CurrentIndexBuffer = 0;
    m_VertexOffset = m_IndexOffset = 0;
}
