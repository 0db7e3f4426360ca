// GenericDynamicVBO: the dynamic vertex and index memory over ordinary device buffers. Mode 1
// gives every chunk a buffer of its own, sized exactly; mode 2 packs chunks one after another into
// large buffers (at least the minimum sizes), stride-aligned so base vertices stay whole numbers.
// Buffers are kept and reused from frame to frame; chunk records are kept per frame parity.
#pragma once
#include <atomic>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"

class GfxDevice;

class GenericDynamicVBO : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t minVertexBytes, uint32_t minIndexBytes);
    ~GenericDynamicVBO() override;

    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, int32_t topology,
                  DynamicVBOChunkHandle& chunk) override;
    void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                   VertexDeclaration* declaration) override;
    void DrawChunkRanges(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                         VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, uint32_t rangeCount) override;
    void AdvanceFrame(uint16_t frameIndex) override;

    // Where a chunk lives: its buffers and byte offsets, the counts written and the topology drawn.
    struct Chunk
    {
        bool hasIndices = false;
        bool quadsAsTriangles = false;
        uint32_t stride = 0, vertexCount = 0, indexCount = 0;
        int32_t topology = -1;
        VertexBuffer* vertexBuffer = nullptr;
        IndexBuffer* indexBuffer = nullptr;
        uint32_t vertexOffset = 0, indexOffset = 0;
    };
    const Chunk* GetChunkInfo(const DynamicVBOChunkHandle& chunk) const;
    size_t GetVertexBufferCount() const { return m_VertexBuffers.size(); }
    size_t GetIndexBufferCount() const { return m_IndexBuffers.size(); }
    // Running totals since construction: buffers given new storage, and writes begun (maps). The
    // thread that drives the device changes the reallocation count; any thread may read it.
    uint64_t GetBufferReallocationCount() const { return m_Reallocated.load(std::memory_order_acquire); }
    uint64_t GetBufferMapCount() const { return m_Maps; }
    // Every generic dynamic buffer's reallocations so far, and how many frames (AdvanceFrame calls)
    // the reallocating buffer had advanced at the last one: statistics that any thread reads
    // without reaching the render thread's buffer.
    struct ReallocationFigures
    {
        uint64_t count = 0;
        uint64_t framesAdvancedAtLast = 0;
    };
    static ReallocationFigures GetProcessReallocationFigures();

private:
    Chunk* FindChunk(const DynamicVBOChunkHandle& chunk);
    // Room for `bytes` in the next vertex (or index) buffer; null when the buffer cannot hold them.
    void* AllocateVertices(Chunk& chunk, uint32_t bytes);
    void* AllocateIndices(Chunk& chunk, uint32_t bytes);
    bool EnsureBufferSize(GfxBuffer* buffer, dynamic_array<uint32_t>& sizes, size_t index, uint32_t bytes,
                          uint32_t minimum);
    void CommitChunk(Chunk& chunk);

    GfxDevice& m_Device;
    int32_t m_Mode;
    uint32_t m_MinVertexBytes, m_MinIndexBytes;
    dynamic_array<VertexBuffer*> m_VertexBuffers{kMemGfxDevice};
    dynamic_array<IndexBuffer*> m_IndexBuffers{kMemGfxDevice};
    dynamic_array<uint32_t> m_VertexBufferSizes{kMemGfxDevice};
    dynamic_array<uint32_t> m_IndexBufferSizes{kMemGfxDevice};
    int32_t m_CurrentVertexBuffer = -1, m_CurrentIndexBuffer = -1;
    uint32_t m_VertexOffset = 0, m_IndexOffset = 0;
    dynamic_array<Chunk> m_Chunks[2] = {dynamic_array<Chunk>(kMemGfxDevice), dynamic_array<Chunk>(kMemGfxDevice)};
    dynamic_array<uint16_t> m_QuadIndices{kMemTempAlloc};
    std::atomic<uint64_t> m_Reallocated{0};
    uint64_t m_FramesAdvanced = 0;
    uint64_t m_Maps = 0;
};
