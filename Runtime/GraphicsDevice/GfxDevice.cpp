#include "Runtime/GraphicsDevice/GfxDevice.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"
#include "Runtime/GraphicsDevice/NativePluginEvents.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

namespace
{
// Process-wide identifier counters; the first texture handle is 11, the first buffer id 1.
std::atomic<int32_t> g_TextureHandleCounter{10};
std::atomic<int32_t> g_ComputeBufferCounter{0};

// A list sentinel: a bare buffer record linked to itself.
class LiveListSentinel : public GfxBuffer
{
public:
    explicit LiveListSentinel(Kind kind) : GfxBuffer(kind) {}
};
}

GfxDevice::GfxDevice()
    : m_InsideFrame(false), m_RecordingDisplayList(false), m_IsThreadable(false), m_ActiveCubeFace(-1),
      m_DefaultVertexBuffers{nullptr, nullptr}, m_DefaultVertexBufferBytes{0, 0}, m_GlobalDepthBias(0.0f), m_GlobalSlopeDepthBias(0.0f),
      m_StencilReferenceBits(0), m_FlipProjectionY(false), m_UserBackfaceMode(false), m_CullModeOverride(-1),
      m_Renderer(kGfxRendererNone), m_AuxiliaryOption(0), m_BackBufferColor(nullptr), m_BackBufferDepth(nullptr),
      m_Immediate(nullptr), m_PerDrawScratch(kMemDynamicArray), m_DynamicVBO(nullptr)
{
    InitBuiltinParamsBlock(m_BuiltinParamValues);
    for (int i = 0; i < kShaderStageCount; ++i)
        m_InstanceMatrixBindings[i] = m_DefaultInstanceMatrixBindings;
    m_Immediate = VEXEL_NEW(ImmediateModeBuffer, kMemGfxDevice, *this);
    for (int kind = 0; kind < 2; ++kind)
    {
        GfxBuffer* sentinel = VEXEL_NEW(LiveListSentinel, kMemGfxDevice, GfxBuffer::Kind(kind));
        sentinel->m_Prev = sentinel->m_Next = sentinel;
        m_LiveBuffers[kind] = sentinel;
    }
    std::memset(static_cast<void*>(&m_Batching), 0, sizeof(m_Batching));
}

GfxDevice::~GfxDevice()
{
    m_GeometryJobs.EndFrame(*this);
    if (m_DynamicVBO != nullptr)
    {
        VEXEL_DELETE(m_DynamicVBO, kMemGfxDevice);
        m_DynamicVBO = nullptr;
    }
    for (GfxBuffer*& sentinel : m_LiveBuffers)
    {
        VEXEL_DELETE(sentinel, kMemGfxDevice);
        sentinel = nullptr;
    }
    VEXEL_DELETE(m_Immediate, kMemGfxDevice);
}

void GfxDevice::InvalidateState()
{
    m_UserBackfaceMode = false;
    m_CullModeOverride = -1;
    m_Immediate->ResetState();
}

void GfxDevice::BeforePluginRender() { InvalidateState(); }
void GfxDevice::AfterPluginRender() { InvalidateState(); }
int32_t GfxDevice::GetDeviceLevel() { return 0; }
void GfxDevice::SetAuxiliaryOption(int32_t value) { m_AuxiliaryOption = value; }

void GfxDevice::SetFlipProjectionY(bool flip)
{
    if (m_FlipProjectionY == flip)
        return;
    m_FlipProjectionY = flip;
    m_BuiltinParamValues.vectors[kShaderVecProjectionParams][0] = flip ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.matrices[kShaderMatProj];
    projection.Get(1, 1) = -projection.Get(1, 1);
    projection.Get(1, 3) = -projection.Get(1, 3);
}

void GfxDevice::BlendBarrier() {}
void GfxDevice::SetStencilReferenceBits(int32_t value) { m_StencilReferenceBits = value; }
// Back ends apply the reference to their current stencil state; the base keeps the value.
void GfxDevice::SetStencilRefValue(int32_t value) { m_StencilRefValue = value; }
// A hook before a viewport, scissor or grab rectangle is used: no device here needs it.
void GfxDevice::PrepareViewportRect(const RectInt&) {}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int32_t transformType)
{
    SetWorldMatrix(matrix);
    SetNegativeScaleFlip((transformType & 4) != 0);
}

void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& m, bool openGLClipSpace, bool invertY)
{
    if (openGLClipSpace)
        return;
    if (invertY)
        for (int column = 0; column < 4; ++column)
            m.Get(1, column) = -m.Get(1, column);
    for (int column = 0; column < 4; ++column)
        m.Get(2, column) = m.Get(2, column) * 0.5f + m.Get(3, column) * 0.5f;
}

void GfxDevice::SetFadeValue(float fade)
{
    float* lodFade = m_BuiltinParamValues.vectors[kShaderVecLODFade];
    float steps = std::floor(fade * 16.0f);
    if (steps > 15.0f)
        steps = 15.0f;
    lodFade[0] = fade;
    lodFade[1] = steps / 16.0f;
    lodFade[2] = 0.0f;
    lodFade[3] = 0.0f;
}

void GfxDevice::ApplyGpuProgramParametersShared(const uint8_t* parameters) { ApplyGpuProgramParameters(parameters); }

GpuProgram* GfxDevice::CreateGpuProgram(int32_t programType, const char* source, CreateGpuProgramOutput& output)
{
    return ::CreateGpuProgram(programType, source, output);
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    if (program != nullptr)
        VEXEL_DELETE(program, kMemGfxDevice);
}

void GfxDevice::CreateConstantBuffer(int32_t, int32_t) {}
IndexBuffer* GfxDevice::CreateIndexBuffer() { return nullptr; }
VertexBuffer* GfxDevice::CreateVertexBuffer() { return nullptr; }
void GfxDevice::UpdateBuffer(GfxBuffer*, int32_t, int32_t, size_t, const void*, uint32_t) {}
void* GfxDevice::BeginBufferWrite(GfxBuffer*, size_t, size_t) { return nullptr; }
void GfxDevice::EndBufferWrite(GfxBuffer*, size_t) {}
void GfxDevice::DeleteBuffer(GfxBuffer*) {}
VertexDeclaration* GfxDevice::GetVertexDeclaration(const VertexChannelLayout&) { return nullptr; }
void GfxDevice::DrawBuffers(IndexBuffer*, const VertexStream*, int32_t, const DrawRange*, int32_t, VertexDeclaration*,
                            const ChannelAssigns&) {}

void GfxDevice::ScheduleGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count)
{
    m_GeometryJobs.Schedule(*this, job, jobs, count);
}

void GfxDevice::ScheduleDynamicVBOGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count,
                                               int32_t topology, DynamicVBOChunkHandle* chunk)
{
    m_GeometryJobs.ScheduleDynamicVBO(*this, job, jobs, count, topology, chunk);
}

void GfxDevice::WaitGeometryJob(uint32_t handle) { m_GeometryJobs.Wait(*this, handle); }
void GfxDevice::EndGeometryJobFrame() { m_GeometryJobs.EndFrame(*this); }
void GfxDevice::AddBatchStats(int32_t primitives, int32_t vertices, int32_t drawCalls) { m_Stats.AddBatch(primitives, vertices, drawCalls); }
void GfxDevice::AddDrawStats(int32_t primitives, int32_t vertices, int32_t drawCalls) { m_Stats.AddDrawCall(primitives, vertices, drawCalls); }
void GfxDevice::IncrementStatCounter() { m_Stats.counter += 1; }

void GfxDevice::ReleaseSharedMeshData(GfxSharedData* data) { if (data) data->Release(); }
void GfxDevice::ReleaseSharedTextureData(GfxSharedData* data) { if (data) data->Release(); }
void GfxDevice::ReleaseSharedRenderData(GfxSharedData* data) { if (data) data->Release(); }

GPUSkinPoseBuffer* GfxDevice::CreateGPUSkinPoseBuffer() { return nullptr; }
void GfxDevice::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer*) {}
void GfxDevice::UpdateSkinPoseBuffer(GPUSkinPoseBuffer*, const Matrix4x4f*, int32_t) {}
void GfxDevice::SkinOnGPU(const VertexStream&, VertexBuffer*, GPUSkinPoseBuffer*, VertexBuffer*, int32_t, int32_t, uint32_t, bool) {}

RenderSurface* GfxDevice::CreateRenderColorSurface(TextureHandle texture, int32_t width, int32_t height, int32_t samples,
                                                   int32_t depth, int32_t dimension, int32_t format, uint32_t createFlags)
{
    RenderSurface* surface = AllocRenderSurface(true);
    if (surface == nullptr)
        return nullptr;
    surface->texture = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->depth = depth;
    surface->dimension = dimension;
    surface->flags = createFlags;
    surface->backBuffer = 0;
    if (!CreateColorSurface(surface, format))
        surface->flags |= kRenderSurfaceCreationFailed;
    return surface;
}

RenderSurface* GfxDevice::CreateRenderDepthSurface(TextureHandle texture, int32_t width, int32_t height, int32_t samples,
                                                   int32_t dimension, int32_t depthFormat, uint32_t createFlags)
{
    RenderSurface* surface = AllocRenderSurface(false);
    if (surface == nullptr)
        return nullptr;
    surface->texture = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->depth = 1;
    surface->dimension = dimension;
    surface->flags = createFlags;
    surface->backBuffer = 0;
    if (!CreateDepthSurface(surface, depthFormat))
        surface->flags |= kRenderSurfaceCreationFailed;
    return surface;
}

void GfxDevice::DestroyRenderSurface(RenderSurface*& surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    ReleaseRenderSurface(surface);
    DeallocRenderSurface(surface);
    surface = nullptr;
}

void GfxDevice::ResolveDepthIntoTexture(RenderSurface*, RenderSurface*) {}
void GfxDevice::ResetActiveRenderTargetFlags() {}
void GfxDevice::ResetRenderSurfaceFlags(RenderSurface*) {}
// A hint about how a script-owned surface is used; no back end of this platform acts on it.
void GfxDevice::HintRenderSurface(RenderSurface*, int32_t, int32_t) {}

int32_t GfxDevice::GetActiveRenderTargetWidth()
{
    RenderSurface* surface = GetActiveRenderColorSurface(0);
    return surface ? surface->width : 0;
}

int32_t GfxDevice::GetActiveRenderTargetHeight()
{
    RenderSurface* surface = GetActiveRenderColorSurface(0);
    return surface ? surface->height : 0;
}

RenderSurface* GfxDevice::GetBackBufferColorSurface() { return m_BackBufferColor; }
RenderSurface* GfxDevice::GetBackBufferDepthSurface() { return m_BackBufferDepth; }

void GfxDevice::SetBackBufferColorDepthSurface(RenderSurface* color, RenderSurface* depth)
{
    if (color != nullptr)
    {
        if (m_BackBufferColor == nullptr)
            m_BackBufferColor = AllocRenderSurface(true);
        if (m_BackBufferColor != nullptr)
            CopyRenderSurfaceDesc(m_BackBufferColor, color);
    }
    if (depth != nullptr)
    {
        if (m_BackBufferDepth == nullptr)
            m_BackBufferDepth = AllocRenderSurface(false);
        if (m_BackBufferDepth != nullptr)
            CopyRenderSurfaceDesc(m_BackBufferDepth, depth);
    }
    if (m_BackBufferColor != nullptr)
        m_BackBufferColor->backBuffer = 1;
    if (m_BackBufferDepth != nullptr)
        m_BackBufferDepth->backBuffer = 1;
}

RenderSurface* GfxDevice::AllocRenderSurface(bool color)
{
    int32_t size = GetRenderSurfaceStructSize();
    if (size < int32_t(sizeof(RenderSurface)))
        size = int32_t(sizeof(RenderSurface));
    RenderSurface* surface = static_cast<RenderSurface*>(VEXEL_MALLOC_ALIGNED(kMemGfxDevice, size_t(size), 16));
    if (surface == nullptr)
        return nullptr;
    std::memset(static_cast<void*>(surface), 0, size_t(size));
    surface->samples = 1;
    surface->colorSurface = color ? 1 : 0;
    return surface;
}

void GfxDevice::DeallocRenderSurface(RenderSurface* surface)
{
    if (surface != nullptr)
        VEXEL_FREE(kMemGfxDevice, surface);
}

void GfxDevice::CopyRenderSurfaceDesc(RenderSurface* destination, const RenderSurface* source)
{
    if (destination != nullptr && source != nullptr && destination != source)
        std::memcpy(static_cast<void*>(destination), source, size_t(GetRenderSurfaceStructSize()));
}

bool GfxDevice::CheckRenderTargetSize(int32_t width, int32_t height, int32_t, int32_t)
{
    const int32_t maxSize = GetGraphicsCaps().maxRenderTextureSize;
    return width <= maxSize && height <= maxSize;
}

TextureHandle GfxDevice::CreateTextureHandle()
{
    return g_TextureHandleCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::FreeTextureHandle(TextureHandle) {}

void GfxDevice::RegisterNativeTexture(TextureHandle texture, intptr_t nativeTexture, int32_t)
{
    if (TextureIdMap* map = GetTextureIdMap())
        map->Set(texture, nativeTexture);
}

void GfxDevice::UnregisterNativeTexture(TextureHandle texture)
{
    if (TextureIdMap* map = GetTextureIdMap())
        map->Remove(texture);
}

SparseTextureInfo GfxDevice::CreateSparseTexture(TextureHandle, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return SparseTextureInfo();
}

void GfxDevice::UploadSparseTextureTile(TextureHandle, int32_t, int32_t, int32_t, const void*, int32_t, int32_t) {}
void GfxDevice::PresentFrameWithStats(const void*) { PresentFrame(); }
void GfxDevice::AdvanceFrame(uint16_t frameIndex) { GetDynamicVBO().AdvanceFrame(frameIndex); }
bool GfxDevice::HandleInvalidState() { return true; }
void GfxDevice::FrameBoundaryHook() {}
uint32_t GfxDevice::InsertCPUFence() { return 0; }
uint32_t GfxDevice::GetNextCPUFence() { return 0; }
void GfxDevice::WaitOnCPUFence(uint32_t) {}
void GfxDevice::AcquireThreadOwnership() {}
void GfxDevice::ReleaseThreadOwnership() {}

void GfxDevice::DrawImmediateShape(int32_t shape, float x, float y, float z, float size) { m_Immediate->DrawShape(shape, x, y, z, size); }
void GfxDevice::ImmediateVertex(float x, float y, float z) { m_Immediate->Vertex(x, y, z); }
void GfxDevice::ImmediateNormal(float x, float y, float z) { m_Immediate->Normal(x, y, z); }
void GfxDevice::ImmediateColor(float r, float g, float b, float a) { m_Immediate->Color(r, g, b, a); }
void GfxDevice::ImmediateTexCoordAll(float x, float y, float z) { m_Immediate->TexCoordAll(x, y, z); }
void GfxDevice::ImmediateTexCoord(int32_t unit, float x, float y, float z) { m_Immediate->TexCoord(unit, x, y, z); }
void GfxDevice::ImmediateBegin(int32_t primitive, const ChannelAssigns* channels) { m_Immediate->Begin(primitive, channels); }
void GfxDevice::ImmediateEnd() { m_Immediate->End(); }

void GfxDevice::DrawCallHook() {}
void GfxDevice::ResetContextState(const void*) {}
void GfxDevice::ResetFrameStats() { m_Stats.ResetFrame(); }
void GfxDevice::BeginStats() { m_Stats.BeginTiming(); }
void GfxDevice::EndStats() { m_Stats.EndTiming(); }

void GfxDevice::SaveStats()
{
    m_SavedStats.CopyRenderCounters(m_Stats);
    m_SavedStats.CopyMainThreadCounters(m_Stats);
}

void GfxDevice::RestoreStats()
{
    m_Stats.CopyRenderCounters(m_SavedStats);
    m_Stats.CopyMainThreadCounters(m_SavedStats);
}

void GfxDevice::SynchronizeStats() {}

void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

void GfxDevice::SetTextureName(TextureHandle, const char*) {}
void GfxDevice::SetRenderSurfaceName(RenderSurface*, const char*) {}
void GfxDevice::SetBufferName(GfxBuffer*, const char*) {}
void GfxDevice::SetGpuProgramName(GpuProgram*, const char*) {}
void GfxDevice::DeviceResourceHook() {}
int32_t GfxDevice::GetDefaultRenderTextureFormat() { return 0; }
int32_t GfxDevice::GetDefaultHDRRenderTextureFormat() { return 2; }
void* GfxDevice::GetNativeDevicePointer() { return nullptr; }
void* GfxDevice::GetNativeTexturePointer(TextureHandle) { return nullptr; }

void GfxDevice::InvokePluginEvent(int32_t eventId)
{
    IssuePluginRenderEvent(eventId);
}

void GfxDevice::InvokePluginCallback(GfxPluginCallback callback, int32_t eventId)
{
    BeforePluginRender();
    if (callback != nullptr)
        callback(eventId);
    AfterPluginRender();
}

ComputeBufferID GfxDevice::CreateComputeBufferID()
{
    return g_ComputeBufferCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::FreeComputeBufferID(ComputeBufferID) {}
void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
void GfxDevice::GetComputeBufferData(ComputeBufferID, void*, size_t) {}
void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
void GfxDevice::SetRandomWriteTargetTexture(int32_t, TextureHandle) {}
void GfxDevice::SetRandomWriteTargetBuffer(int32_t, ComputeBufferID) {}
void GfxDevice::ClearRandomWriteTargets() {}
bool GfxDevice::HasRandomWriteTargets() { return false; }
ComputeProgramHandle GfxDevice::CreateComputeProgram(const uint8_t*, size_t) { return nullptr; }
void GfxDevice::DestroyComputeProgram(ComputeProgramHandle&) {}
void GfxDevice::ResolveComputeProgramResources(ComputeProgramHandle, void*, void*, void*, bool) {}
void GfxDevice::CreateComputeConstantBuffers(int32_t, const uint32_t*, ComputeBufferID*) {}
void GfxDevice::DestroyComputeConstantBuffers(int32_t, ComputeBufferID*) {}
void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
void GfxDevice::DestroyComputeBuffer(ComputeBufferID) {}
void GfxDevice::SetComputeUniform(ComputeProgramHandle, const void*, size_t, const void*) {}
void GfxDevice::UpdateComputeConstantBuffers(int32_t, const ComputeBufferID*, uint32_t, const uint8_t*, const uint32_t*,
                                             const uint32_t*, const int32_t*) {}
void GfxDevice::BindComputeResources(const ComputeResourceBindings&) {}
void GfxDevice::ComputeProgramHook(ComputeProgramHandle&) {}
void GfxDevice::DispatchComputeProgram(ComputeProgramHandle&, int32_t, int32_t, int32_t) {}
void GfxDevice::DrawNullGeometry(int32_t, int32_t, int32_t) {}
void GfxDevice::DrawNullGeometryIndirect(int32_t, ComputeBufferID, uint32_t) {}
void GfxDevice::SetStereoTarget(int32_t) {}

// No VR device interface exists on this platform, so the hooks have nothing to forward to.
void GfxDevice::VRHookFirst(int32_t) {}
void GfxDevice::VRHookSecond(int32_t) {}
void GfxDevice::VRHookThird(int32_t) {}
bool GfxDevice::QueryDeviceFlag() { return true; }
int64_t GfxDevice::GetRenderTextureKeyBits(const void*) { return 0; }
int32_t GfxDevice::QueryDeviceValue() { return 0; }
bool GfxDevice::SetActiveDisplay(int32_t) { return false; }

void GfxDevice::SetAsyncUploadLimits(int32_t timeSliceMs, int32_t bufferSizeMB)
{
    if (AsyncUploadManager* manager = GetAsyncUploadManager())
        manager->Update(this, timeSliceMs, bufferSizeMB);
}

bool GfxDevice::WaitForAsyncUpload(TextureHandle, AsyncUploadRecord* record, int32_t fence, int32_t bufferSizeMB)
{
    AsyncUploadManager* manager = GetAsyncUploadManager();
    if (manager == nullptr || record == nullptr)
        return false;
    while (!manager->IsUploadDone(record, fence))
        manager->Update(this, 2, bufferSizeMB);
    return true;
}

void GfxDevice::SetBuiltinParamsBlock(const BuiltinShaderParams* block)
{
    if (block != nullptr)
        std::memcpy(static_cast<void*>(&m_BuiltinParamValues), block, sizeof(BuiltinShaderParams));
}

void GfxDevice::ExecuteAsync(GfxAsyncCallback callback, void* userData, JobFence& fence)
{
    if (fence.HasGroup())
        SyncFence(fence);
    if (callback != nullptr)
        callback(userData);
}

DynamicVBO& GfxDevice::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return *m_DynamicVBO;
}

VertexBuffer* GfxDevice::GetDefaultVertexBuffer(int32_t index, uint32_t vertexCount, int32_t& stride)
{
    stride = 8;
    if (index < 0 || index > 1)
        return nullptr;
    VertexBuffer*& buffer = m_DefaultVertexBuffers[index];
    if (buffer == nullptr)
        buffer = CreateVertexBuffer();
    if (buffer == nullptr)
        return nullptr;
    uint32_t n = std::max<uint32_t>(vertexCount, 1);
    uint32_t& held = m_DefaultVertexBufferBytes[index];
    if (held < n * 8)
    {
        uint32_t rounded = 1;
        while (rounded < n)
            rounded <<= 1;
        dynamic_array<uint32_t> data(kMemTempAlloc);
        data.resize_uninitialized(size_t(rounded) * 2);
        for (uint32_t i = 0; i < rounded; ++i)
        {
            data[i * 2] = index == 0 ? 0xFFFFFFFFu : 0x00FF0000u;
            data[i * 2 + 1] = index == 0 ? 0u : 0x000000FFu;
        }
        UpdateBuffer(buffer, 0, 1, size_t(rounded) * 8, data.data(), 0);
        held = rounded * 8;
    }
    return buffer;
}

void GfxDevice::RegisterBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnregisterBuffer(buffer);
    GfxBuffer* sentinel = m_LiveBuffers[buffer->m_Kind];
    buffer->m_Prev = sentinel;
    buffer->m_Next = sentinel->m_Next;
    sentinel->m_Next->m_Prev = buffer;
    sentinel->m_Next = buffer;
}

void GfxDevice::UnregisterBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr || buffer->m_Next == nullptr)
        return;
    buffer->m_Prev->m_Next = buffer->m_Next;
    buffer->m_Next->m_Prev = buffer->m_Prev;
    buffer->m_Prev = buffer->m_Next = nullptr;
}

GfxBuffer* GfxDevice::GetFirstLiveBuffer(GfxBuffer::Kind kind) const
{
    GfxBuffer* sentinel = m_LiveBuffers[kind];
    return sentinel->m_Next == sentinel ? nullptr : sentinel->m_Next;
}

void GfxDevice::ReleaseDeviceResources()
{
    m_Immediate->Release();
    for (int i = 0; i < 2; ++i)
    {
        if (m_DefaultVertexBuffers[i] != nullptr)
            DeleteBuffer(m_DefaultVertexBuffers[i]);
        m_DefaultVertexBuffers[i] = nullptr;
        m_DefaultVertexBufferBytes[i] = 0;
    }
}

GfxThreadableDevice::GfxThreadableDevice() {}

void GfxThreadableDevice::OnRenderThreadStart(bool) {}
void GfxThreadableDevice::SetLineSmoothing(bool) {}

void GfxThreadableDevice::SetShadersMainThread(ShaderSubProgram* const*, const void*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::ReleaseDynamicVBO()
{
    if (m_DynamicVBO != nullptr)
    {
        VEXEL_DELETE(m_DynamicVBO, kMemGfxDevice);
        m_DynamicVBO = nullptr;
    }
}

void FlipRectVertically(RectInt& rect, int32_t surfaceHeight)
{
    int32_t newY = std::max(0, surfaceHeight - rect.y - rect.height);
    int32_t newHeight = std::max(0, surfaceHeight - rect.y - newY);
    rect.y = newY;
    rect.height = newHeight;
}

RenderTargetSetup MakeRenderTargetSetup(int32_t colorCount, RenderSurface** colors, RenderSurface* depth,
                                        int32_t mipLevel, int32_t cubeFace, uint32_t flags)
{
    RenderTargetSetup setup;
    colorCount = std::clamp<int32_t>(colorCount, 0, kMaxSupportedRenderTargets);
    setup.colorCount = colorCount;
    for (int32_t i = 0; i < colorCount; ++i)
    {
        RenderSurface* surface = colors[i];
        setup.color[i] = surface;
        if (surface != nullptr)
        {
            setup.colorLoadAction[i] = surface->loadAction;
            setup.colorStoreAction[i] = surface->storeAction;
            surface->loadAction = 0;
            surface->storeAction = 0;
        }
    }
    setup.depth = depth;
    if (depth != nullptr)
    {
        setup.depthLoadAction = depth->loadAction;
        setup.depthStoreAction = depth->storeAction;
        depth->loadAction = 0;
        depth->storeAction = 0;
    }
    setup.mipLevel = mipLevel;
    setup.cubeFace = cubeFace;
    setup.flags = flags;
    return setup;
}
