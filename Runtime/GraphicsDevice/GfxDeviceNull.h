// A device that draws nothing: it keeps the state a caller can read back (matrices, viewport,
// render targets, state objects) and answers every other operation with a neutral value.
// Used before a real back end exists and in tests.
#pragma once
#include "Runtime/GraphicsDevice/GfxDevice.h"

// The neutral answer of an operation the null device does not implement.
template<class T> inline T GfxNullResult() { return T{}; }
template<> inline void GfxNullResult<void>() {}

class GfxDeviceNull : public GfxThreadableDevice
{
public:
    explicit GfxDeviceNull(GfxDeviceRenderer renderer = kGfxRendererOpenGLES3x);
    ~GfxDeviceNull() override;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GFX_NULL_BackEnd(name, ret, params) ret name params override { return GfxNullResult<ret>(); }
#define GFX_NULL_BackEndState(name, ret, params) ret name params override;
#define GFX_NULL_Base(name, ret, params)
#define GFX_NULL_OPERATION(name, ret, params, args, kind, cmd) GFX_NULL_##kind(name, ret, params)
    GFX_DEVICE_OPERATIONS(GFX_NULL_OPERATION)
    GFX_THREADABLE_DEVICE_OPERATIONS(GFX_NULL_OPERATION)
#undef GFX_NULL_OPERATION
#undef GFX_NULL_Base
#undef GFX_NULL_BackEndState
#undef GFX_NULL_BackEnd
#pragma GCC diagnostic pop

    // Buffers of the null device are plain memory, so mapped writes and uploads can be inspected.
    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges,
                     int32_t rangeCount, VertexDeclaration* declaration, const ChannelAssigns& channels) override;

    static size_t GetBufferSize(const GfxBuffer* buffer);
    static const uint8_t* GetBufferData(const GfxBuffer* buffer);

protected:
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    bool m_NegativeScale = false;
    bool m_ScissorEnabled = false;
    bool m_ViewDirty = true;
    Matrix4x4f m_World, m_View, m_Projection, m_WorldView;
    RectInt m_Viewport, m_Scissor;
    RenderTargetSetup m_Targets;
    dynamic_array<GfxBlendState*> m_BlendStates;
    dynamic_array<GfxDepthState*> m_DepthStates;
    dynamic_array<GfxStencilState*> m_StencilStates;
    dynamic_array<GfxRasterState*> m_RasterStates;
};

// A dynamic vertex buffer in plain memory that draws through the device's DrawBuffers path
// accounting only (it records what was drawn for inspection).
class MemoryDynamicVBO : public DynamicVBO
{
public:
    explicit MemoryDynamicVBO(GfxDevice& device) : m_Device(device) {}
    ~MemoryDynamicVBO() override;
    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, int32_t topology,
                  DynamicVBOChunkHandle& chunk) override;
    void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                   VertexDeclaration* declaration) override;
    // Each range is recorded as a draw of its own, with its vertices.
    void DrawChunkRanges(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels, uint32_t sourceChannels,
                         VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, uint32_t rangeCount) override;

    struct DrawRecord { int32_t topology; uint32_t vertexCount; uint32_t indexCount; uint32_t stride; };
    const dynamic_array<DrawRecord>& GetDraws() const { return m_Draws; }
    const dynamic_array<uint16_t>& GetLastIndices() const { return m_LastIndices; }
    const dynamic_array<uint8_t>& GetLastVertices() const { return m_LastVertices; }
    // Refuses every chunk request while set (a device out of dynamic memory).
    void SetRefuseChunks(bool refuse) { m_Refuse = refuse; }

private:
    GfxDevice& m_Device;
    dynamic_array<uint8_t> m_Vertices{kMemGfxDevice};
    dynamic_array<uint16_t> m_Indices{kMemGfxDevice};
    dynamic_array<DrawRecord> m_Draws{kMemGfxDevice};
    dynamic_array<uint16_t> m_LastIndices{kMemGfxDevice};
    dynamic_array<uint8_t> m_LastVertices{kMemGfxDevice};
    uint32_t m_Stride = 0;
    int32_t m_Topology = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_NextId = 1;
    bool m_Refuse = false;
};
