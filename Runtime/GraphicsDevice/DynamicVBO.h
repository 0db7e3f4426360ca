// The device's per-frame vertex and index memory: callers take a chunk, write into it, release
// it with the counts they wrote and draw it, any number of times, within the same frame. A back
// end supplies the storage.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// The 24-byte handle of one chunk; id 0 names no chunk.
struct DynamicVBOChunkHandle
{
    void* vertexData = nullptr;
    uint16_t* indexData = nullptr;
    uint32_t id = 0;
    uint32_t frame = 0;  // the frame count (31 bits) the chunk was made in
};
static_assert(sizeof(DynamicVBOChunkHandle) == 24, "24 bytes");

// A part of a chunk to draw, as byte offsets inside the chunk and counts.
struct DynamicVBODrawRange
{
    uint32_t stride;
    uint32_t firstVertexByte;
    uint32_t vertexCount;
    uint32_t firstIndexByte;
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
    // Draws the whole chunk.
    virtual void DrawChunk(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                           VertexDeclaration* declaration) = 0;
    // Draws ranges of the chunk (null or none: the whole chunk). Storage that keeps no byte offsets
    // of its chunks cannot address their parts: the base draws the whole chunk when asked for all
    // of it, and otherwise logs an error and draws nothing.
    virtual void DrawChunkRanges(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                                 VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, uint32_t rangeCount)
    {
        if (ranges == nullptr || rangeCount == 0)
            DrawChunk(chunk, channels, sourceChannels, declaration);
        else
            ErrorString("This dynamic vertex buffer cannot draw ranges of a chunk");
    }
    // Moves to the frame the index names. The device passes the low 16 bits of the player's frame
    // index; the buffer counts on past their wrap (31 bits), so a handle kept 65,536 frames never
    // passes for one of the current frame.
    virtual void AdvanceFrame(uint16_t frameIndex)
    {
        const uint32_t step = uint16_t(frameIndex - uint16_t(m_Frame));
        m_Frame = (m_Frame + step) & 0x7FFFFFFFu;
    }
    bool IsChunkFromCurrentFrame(const DynamicVBOChunkHandle& chunk) const { return chunk.frame == m_Frame; }
    // A handle that names a chunk of the current frame; handles of earlier frames are stale.
    bool IsChunkValid(const DynamicVBOChunkHandle& chunk) const { return chunk.id != 0 && IsChunkFromCurrentFrame(chunk); }
    uint32_t GetFrame() const { return m_Frame; }

protected:
    uint32_t m_Frame = 0;
};
