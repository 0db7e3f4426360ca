// The device's per-frame vertex and index memory: callers take a chunk, write into it, release
// it with the counts they wrote and draw it. A back end supplies the storage.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// The 24-byte handle of one chunk.
struct DynamicVBOChunkHandle
{
    void* vertexData = nullptr;
    uint16_t* indexData = nullptr;
    uint32_t id = 0;
    uint32_t frame = 0;
};
static_assert(sizeof(DynamicVBOChunkHandle) == 24, "24 bytes");

// One draw of part of a chunk: the vertex stride, the byte offset of its first vertex and of its
// first index inside the chunk, and its counts.
struct DynamicVBODrawRange
{
    uint32_t stride;
    uint32_t firstVertexOffset;
    uint32_t vertexCount;
    uint32_t firstIndexOffset;
    uint32_t indexCount;
};

class DynamicVBO
{
public:
    virtual ~DynamicVBO() {}
    // A chunk of room for the vertices and indices; false when none can be given.
    virtual bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, int32_t topology,
                          DynamicVBOChunkHandle& chunk) = 0;
    virtual void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount) = 0;
    virtual void DrawChunk(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                           VertexDeclaration* declaration) = 0;
    // Draws the ranges of a chunk (several strips sharing one chunk, say). A back end without range
    // draws logs an error and draws nothing.
    virtual void DrawChunkRanges(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                                 VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, uint32_t rangeCount)
    {
        (void)chunk, (void)channels, (void)sourceChannels, (void)declaration, (void)ranges;
        if (rangeCount != 0)
            ErrorString("This dynamic vertex buffer cannot draw ranges of a chunk");
    }
    virtual void AdvanceFrame(uint16_t frameIndex) { m_Frame = frameIndex; }
    bool IsChunkFromCurrentFrame(const DynamicVBOChunkHandle& chunk) const { return chunk.frame == m_Frame; }
    uint32_t GetFrame() const { return m_Frame; }

protected:
    uint32_t m_Frame = 0;
};
