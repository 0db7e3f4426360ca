#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"

namespace
{
class NullBufferStorage
{
public:
    dynamic_array<uint8_t> bytes{kMemGfxDevice};
};

class NullVertexBuffer : public VertexBuffer
{
public:
    NullBufferStorage storage;
};

class NullIndexBuffer : public IndexBuffer
{
public:
    NullBufferStorage storage;
};

NullBufferStorage* StorageOf(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    return buffer->GetKind() == GfxBuffer::kVertexBuffer ? &static_cast<NullVertexBuffer*>(buffer)->storage
                                                         : &static_cast<NullIndexBuffer*>(buffer)->storage;
}

template<class State, class Desc>
const State* FindOrAdd(dynamic_array<State*>& states, const Desc& desc)
{
    for (State* state : states)
        if (state->desc == desc)
            return state;
    State* state = VEXEL_NEW(State, kMemGfxDevice);
    state->desc = desc;
    states.push_back(state);
    return state;
}

template<class State>
void DeleteAll(dynamic_array<State*>& states)
{
    for (State* state : states)
        VEXEL_DELETE(state, kMemGfxDevice);
    states.clear();
}
}

GfxDeviceNull::GfxDeviceNull(GfxDeviceRenderer renderer)
    : m_BlendStates(kMemGfxDevice), m_DepthStates(kMemGfxDevice), m_StencilStates(kMemGfxDevice), m_RasterStates(kMemGfxDevice)
{
    m_Renderer = renderer;
    m_IsThreadable = true;
}

GfxDeviceNull::~GfxDeviceNull()
{
    ReleaseDeviceResources();
    ReleaseDynamicVBO();
    DeleteAll(m_BlendStates);
    DeleteAll(m_DepthStates);
    DeleteAll(m_StencilStates);
    DeleteAll(m_RasterStates);
    if (m_BackBufferColor != nullptr)
        DeallocRenderSurface(m_BackBufferColor);
    if (m_BackBufferDepth != nullptr)
        DeallocRenderSurface(m_BackBufferDepth);
}

const GfxBlendState* GfxDeviceNull::CreateBlendState(const GfxBlendStateDesc& desc) { return FindOrAdd(m_BlendStates, desc); }
const GfxDepthState* GfxDeviceNull::CreateDepthState(GfxDepthStateDesc desc) { return FindOrAdd(m_DepthStates, desc); }
const GfxStencilState* GfxDeviceNull::CreateStencilState(const GfxStencilStateDesc& desc) { return FindOrAdd(m_StencilStates, desc); }
const GfxRasterState* GfxDeviceNull::CreateRasterState(const GfxRasterStateDesc& desc) { return FindOrAdd(m_RasterStates, desc); }
void GfxDeviceNull::SetSRGBWrite(bool enable) { m_SRGBWrite = enable; }
bool GfxDeviceNull::GetSRGBWrite() { return m_SRGBWrite; }
void GfxDeviceNull::SetUserBackfaceMode(bool enable) { m_UserBackfaceMode = enable; }
void GfxDeviceNull::SetCullModeOverride(int32_t cullMode) { m_CullModeOverride = cullMode; }
void GfxDeviceNull::SetWireframe(bool wire) { m_Wireframe = wire; }
bool GfxDeviceNull::GetWireframe() { return m_Wireframe; }
void GfxDeviceNull::SetWorldMatrix(const Matrix4x4f& matrix) { m_World = matrix; m_ViewDirty = true; }

void GfxDeviceNull::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    m_BuiltinParamValues.matrices[kShaderMatView] = matrix;
    m_ViewDirty = true;
}

void GfxDeviceNull::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_BuiltinParamValues.matrices[kShaderMatProj] = matrix;
}

const Matrix4x4f& GfxDeviceNull::GetWorldViewMatrix()
{
    if (m_ViewDirty)
    {
        m_WorldView = m_View;
        m_WorldView *= m_World;
        m_ViewDirty = false;
    }
    return m_WorldView;
}

const Matrix4x4f& GfxDeviceNull::GetWorldMatrix() { return m_World; }
const Matrix4x4f& GfxDeviceNull::GetViewMatrix() { return m_View; }
const Matrix4x4f& GfxDeviceNull::GetProjectionMatrix() { return m_Projection; }
const Matrix4x4f& GfxDeviceNull::GetDeviceProjectionMatrix() { return m_Projection; }
void GfxDeviceNull::SetNegativeScaleFlip(bool flip) { m_NegativeScale = flip; }
void GfxDeviceNull::SetViewport(const RectInt& rect) { m_Viewport = rect; }
RectInt GfxDeviceNull::GetViewport() { return m_Viewport; }
void GfxDeviceNull::SetScissorRect(const RectInt& rect) { m_Scissor = rect; m_ScissorEnabled = true; }
void GfxDeviceNull::DisableScissor() { m_ScissorEnabled = false; }
bool GfxDeviceNull::IsScissorEnabled() { return m_ScissorEnabled; }
RectInt GfxDeviceNull::GetScissorRect() { return m_Scissor; }

void GfxDeviceNull::SetRenderTargets(const RenderTargetSetup& setup)
{
    m_Targets = setup;
    m_ActiveCubeFace = setup.cubeFace;
}

RenderSurface* GfxDeviceNull::GetActiveRenderColorSurface(int32_t index)
{
    if (index < 0 || index >= kMaxSupportedRenderTargets)
        return nullptr;
    if (index == 0 && m_Targets.colorCount == 0)
        return m_BackBufferColor;
    return index < m_Targets.colorCount ? m_Targets.color[index] : nullptr;
}

RenderSurface* GfxDeviceNull::GetActiveRenderDepthSurface()
{
    return m_Targets.colorCount == 0 && m_Targets.depth == nullptr ? m_BackBufferDepth : m_Targets.depth;
}

int32_t GfxDeviceNull::GetActiveRenderSurfaceCount() { return m_Targets.colorCount > 0 ? m_Targets.colorCount : 1; }
int32_t GfxDeviceNull::GetRenderSurfaceStructSize() { return int32_t(sizeof(RenderSurface)); }
bool GfxDeviceNull::CreateColorSurface(RenderSurface*, int32_t) { return true; }
bool GfxDeviceNull::CreateDepthSurface(RenderSurface*, int32_t) { return true; }
void GfxDeviceNull::ReleaseRenderSurface(RenderSurface*) {}
bool GfxDeviceNull::UploadTexture2D(TextureHandle, int32_t, const void*, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t, int32_t) { return true; }
bool GfxDeviceNull::UploadTextureCube(TextureHandle, const void*, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t) { return true; }
bool GfxDeviceNull::QueryFrameStatsMode() { return true; }
void GfxDeviceNull::BeginFrame() { m_InsideFrame = true; }
void GfxDeviceNull::EndFrame() { m_InsideFrame = false; }
bool GfxDeviceNull::IsValidState() { return true; }
DynamicVBO* GfxDeviceNull::CreateDynamicVBO() { return VEXEL_NEW(MemoryDynamicVBO, kMemGfxDevice, *this); }

IndexBuffer* GfxDeviceNull::CreateIndexBuffer()
{
    IndexBuffer* buffer = VEXEL_NEW(NullIndexBuffer, kMemGfxDevice);
    RegisterBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceNull::CreateVertexBuffer()
{
    VertexBuffer* buffer = VEXEL_NEW(NullVertexBuffer, kMemGfxDevice);
    RegisterBuffer(buffer);
    return buffer;
}

void GfxDeviceNull::UpdateBuffer(GfxBuffer* buffer, int32_t, int32_t, size_t size, const void* data, uint32_t)
{
    NullBufferStorage* storage = StorageOf(buffer);
    if (storage == nullptr)
        return;
    storage->bytes.resize_initialized(size, 0);
    if (data != nullptr && size != 0)
        std::memcpy(storage->bytes.data(), data, size);
}

void* GfxDeviceNull::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    NullBufferStorage* storage = StorageOf(buffer);
    if (storage == nullptr || offset + size > storage->bytes.size() || offset + size < offset)
        return nullptr;
    return storage->bytes.data() + offset;
}

void GfxDeviceNull::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnregisterBuffer(buffer);
    if (buffer->GetKind() == GfxBuffer::kVertexBuffer)
        VEXEL_DELETE(static_cast<NullVertexBuffer*>(buffer), kMemGfxDevice);
    else
        VEXEL_DELETE(static_cast<NullIndexBuffer*>(buffer), kMemGfxDevice);
}

void GfxDeviceNull::DrawBuffers(IndexBuffer*, const VertexStream*, int32_t, const DrawRange* ranges, int32_t rangeCount,
                                VertexDeclaration*, const ChannelAssigns&)
{
    BeforeDrawCall();
    m_Stats.drawBufferCalls += 1;
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        const DrawRange& range = ranges[i];
        const uint32_t count = range.indexCount != 0 ? range.indexCount : range.vertexCount;
        const int32_t primitives = GetPrimitiveCount(int32_t(range.topology), int32_t(count));
        m_Stats.drawRanges += 1;
        m_Stats.rangePrimitives += primitives;
        m_Stats.rangePrimitives2 += primitives;
        m_Stats.rangeVertices += int32_t(range.vertexCount);
    }
}

size_t GfxDeviceNull::GetBufferSize(const GfxBuffer* buffer)
{
    NullBufferStorage* storage = StorageOf(const_cast<GfxBuffer*>(buffer));
    return storage ? storage->bytes.size() : 0;
}

const uint8_t* GfxDeviceNull::GetBufferData(const GfxBuffer* buffer)
{
    NullBufferStorage* storage = StorageOf(const_cast<GfxBuffer*>(buffer));
    return storage ? storage->bytes.data() : nullptr;
}

MemoryDynamicVBO::~MemoryDynamicVBO() {}

bool MemoryDynamicVBO::GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, int32_t topology,
                                DynamicVBOChunkHandle& chunk)
{
    if (m_Refuse || stride == 0)
        return false;
    m_Vertices.resize_uninitialized(size_t(stride) * maxVertices);
    m_Indices.resize_uninitialized(maxIndices);
    m_Stride = stride;
    m_Topology = topology;
    chunk.vertexData = m_Vertices.data();
    chunk.indexData = maxIndices != 0 ? m_Indices.data() : nullptr;
    chunk.id = m_NextId++;
    chunk.frame = m_Frame;
    return true;
}

void MemoryDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle&, uint32_t vertexCount, uint32_t indexCount)
{
    m_VertexCount = vertexCount;
    m_IndexCount = indexCount;
}

void MemoryDynamicVBO::DrawChunk(const DynamicVBOChunkHandle&, const ChannelAssigns&, uint32_t, VertexDeclaration*)
{
    m_Draws.push_back(DrawRecord{m_Topology, m_VertexCount, m_IndexCount, m_Stride});
    m_LastIndices.assign(m_Indices.data(), m_Indices.data() + m_IndexCount);
    m_LastVertices.assign(m_Vertices.data(), m_Vertices.data() + size_t(m_VertexCount) * m_Stride);
    m_Device.GetFrameStats().drawBufferCalls += 1;
}

void MemoryDynamicVBO::DrawChunkRanges(const DynamicVBOChunkHandle& chunk, const ChannelAssigns& channels,
                                       uint32_t sourceChannels, VertexDeclaration* declaration,
                                       const DynamicVBODrawRange* ranges, uint32_t rangeCount)
{
    if (ranges == nullptr || rangeCount == 0)
    {
        DrawChunk(chunk, channels, sourceChannels, declaration);
        return;
    }
    const size_t held = size_t(m_VertexCount) * m_Stride;
    bool drew = false;
    for (uint32_t i = 0; i < rangeCount; ++i)
    {
        const DynamicVBODrawRange& r = ranges[i];
        const size_t bytes = size_t(r.vertexCount) * r.stride;
        const size_t firstIndex = r.firstIndexByte / sizeof(uint16_t);
        if (bytes == 0 || r.firstVertexByte + bytes > held || firstIndex + r.indexCount > m_IndexCount)
            continue;
        m_Draws.push_back(DrawRecord{m_Topology, r.vertexCount, r.indexCount, r.stride});
        m_LastVertices.assign(m_Vertices.data() + r.firstVertexByte, m_Vertices.data() + r.firstVertexByte + bytes);
        m_LastIndices.assign(m_Indices.data() + firstIndex, m_Indices.data() + firstIndex + r.indexCount);
        drew = true;
    }
    if (drew)
        m_Device.GetFrameStats().drawBufferCalls += 1;
}
