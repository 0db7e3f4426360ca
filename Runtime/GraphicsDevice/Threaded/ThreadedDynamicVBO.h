// The threaded client's dynamic vertex buffer. Threaded, a chunk is memory of its own that the
// release ships through the stream (command 10102) into the real device's dynamic buffer, and a
// draw is a command (10103) naming the chunk, with its ranges; the chunk of geometry jobs is
// reserved on the render thread, which knows it by this buffer's handle. Otherwise every call goes
// to the real device's own dynamic buffer.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"

class GfxDeviceClient;

class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);

    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, int32_t topology,
                  DynamicVBOChunkHandle& chunk) override;
    void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                   VertexDeclaration* declaration) override;
    // Threaded, the ranges travel with the draw (10103) and the render thread draws them from the
    // real chunk; nothing is sent when the first range has no vertices.
    void DrawChunkRanges(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                         VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, uint32_t rangeCount) override;

    // A new chunk handle of this buffer, without memory (the dynamic geometry jobs' chunk).
    DynamicVBOChunkHandle NewChunkHandle();
    bool GetLastRequestResult() const { return m_LastRequestResult; }

private:
    bool IsThreaded() const;
    void FreeStaging();
    void WriteDraw(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                   VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, uint32_t rangeCount);

    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_Vertices{kMemTempAlloc};
    dynamic_array<uint16_t> m_Indices{kMemTempAlloc};
    uint32_t m_ReleasedVertices = 0;
    uint32_t m_ReleasedIndices = 0;
    uint32_t m_Stride = 0;
    int32_t m_Topology = 0;
    uint32_t m_NextChunkId = 1;
    bool m_LastRequestResult = false;
};
