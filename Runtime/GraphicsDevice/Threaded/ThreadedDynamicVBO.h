// The threaded client's dynamic vertex buffer. Threaded, a chunk is memory of its own that the
// release ships through the stream (command 10102) into the real device's dynamic buffer, and a
// draw is a command (10103); otherwise every call goes to the real device's own dynamic buffer.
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

    // A new chunk handle of this buffer, without memory (the dynamic geometry jobs' chunk).
    DynamicVBOChunkHandle NewChunkHandle();
    bool GetLastRequestResult() const { return m_LastRequestResult; }

private:
    bool IsThreaded() const;
    void FreeStaging();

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
