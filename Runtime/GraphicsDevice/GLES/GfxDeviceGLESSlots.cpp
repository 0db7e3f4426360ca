// The device's frame-independent small slots: thread ownership, context loss, resource restore,
// default render-texture formats, stereo, debug labels, and the table saying how every slot of
// the device list is answered (with the once-only report of the unsupported ones).
#include <bitset>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceStorageGLES.h"
#include "Runtime/GraphicsDevice/GLES/TextureUploadGLES.h"
#include "Runtime/GraphicsDevice/GfxResourceReload.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDeviceOperationTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
GLESPlatformContextHooks g_ContextHooks{};

struct SlotEntry
{
    int32_t slot;
    GLESSlotSupport support;
};

#define D(name) {kGfxSlot_##name, kGLESSlotDevice}
#define B(name) {kGfxSlot_##name, kGLESSlotBase}
#define U(name) {kGfxSlot_##name, kGLESSlotUnsupported}
// Written out slot by slot, not generated from the list: a slot added to the list has no answer
// here until someone decides it (the slot-walk test then fails).
const SlotEntry kSlots[] = {
    D(InvalidateState), D(BeforePluginRender), D(AfterPluginRender), D(GetDeviceLevel), B(SetAuxiliaryOption),
    D(Clear), B(SetFlipProjectionY), D(BlendBarrier), D(CreateBlendState), D(CreateDepthState),
    D(CreateStencilState), D(CreateRasterState), D(SetBlendState), D(SetRasterState), D(SetDepthState),
    D(SetStencilState), B(SetStencilReferenceBits), D(SetStencilRefValue), D(SetSRGBWrite), D(GetSRGBWrite), D(SetUserBackfaceMode),
    D(SetCullModeOverride), D(SetWireframe), D(GetWireframe), B(SetWorldMatrixAndType), D(SetWorldMatrix),
    D(SetViewMatrix), D(SetProjectionMatrix), D(GetWorldViewMatrix), D(GetWorldMatrix), D(GetViewMatrix),
    D(GetProjectionMatrix), D(GetDeviceProjectionMatrix), B(CalculateDeviceProjectionMatrix), B(SetFadeValue),
    D(SetNegativeScaleFlip), B(PrepareViewportRect), D(SetViewport), D(GetViewport), D(SetScissorRect), D(DisableScissor),
    D(IsScissorEnabled), D(GetScissorRect), D(SetTextures), D(SetTextureParams), D(ApplyGpuProgramParameters),
    B(ApplyGpuProgramParametersShared), B(CreateGpuProgram), D(SetShadersMainThread) /* refused by the threadable layer */, D(IsShaderActive),
    D(DestroySubProgram), D(DestroyGpuProgram), D(CreateConstantBuffer), D(CreateIndexBuffer),
    D(CreateVertexBuffer), D(UpdateBuffer), D(BeginBufferWrite), D(EndBufferWrite), D(DeleteBuffer),
    D(GetVertexDeclaration), D(DrawBuffers), B(ScheduleGeometryJobs), B(ScheduleDynamicVBOGeometryJobs),
    B(WaitGeometryJob), B(EndGeometryJobFrame), B(AddBatchStats), B(BeginDynamicBatching), B(DynamicBatchMesh),
    B(EndDynamicBatching), B(AddDrawStats), B(IncrementStatCounter), B(ReleaseSharedMeshData),
    B(ReleaseSharedTextureData), B(ReleaseSharedRenderData), D(CreateGPUSkinPoseBuffer),
    D(DeleteGPUSkinPoseBuffer), D(UpdateSkinPoseBuffer), D(SkinOnGPU), D(SetRenderTargets),
    B(CreateRenderColorSurface), B(CreateRenderDepthSurface), B(DestroyRenderSurface), D(ResolveColorSurface),
    D(ResolveDepthIntoTexture), D(DiscardContents), B(ResetActiveRenderTargetFlags), B(ResetRenderSurfaceFlags),
    B(HintRenderSurface),
    D(GetActiveRenderColorSurface), D(GetActiveRenderDepthSurface), D(GetActiveRenderSurfaceCount),
    B(GetActiveRenderTargetWidth), B(GetActiveRenderTargetHeight), B(GetBackBufferColorSurface),
    B(GetBackBufferDepthSurface), B(SetBackBufferColorDepthSurface), D(GetRenderSurfaceStructSize),
    B(AllocRenderSurface), B(DeallocRenderSurface), D(CreateColorSurface), D(CreateDepthSurface),
    D(ReleaseRenderSurface), B(CopyRenderSurfaceDesc), B(CheckRenderTargetSize), D(SetRenderSurfaceFlagBits),
    B(CreateTextureHandle), B(FreeTextureHandle), D(RegisterNativeTexture), D(UnregisterNativeTexture),
    D(UploadTexture2D), D(UploadTextureSubData2D), D(UploadTextureCube), D(UploadTexture3D), D(DeleteTexture),
    D(CreateSparseTexture), D(UploadSparseTextureTile), D(QueryFrameStatsMode), D(BeginFrame), D(EndFrame),
    D(PresentFrame), B(PresentFrameWithStats), B(AdvanceFrame), D(IsValidState), D(HandleInvalidState),
    B(FrameBoundaryHook), D(FlushCommands), B(InsertCPUFence), B(GetNextCPUFence), B(WaitOnCPUFence),
    D(AcquireThreadOwnership), D(ReleaseThreadOwnership), B(DrawImmediateShape), B(ImmediateVertex),
    B(ImmediateNormal), B(ImmediateColor), B(ImmediateTexCoordAll), B(ImmediateTexCoord), B(ImmediateBegin),
    B(ImmediateEnd), D(ReadPixels), D(ReadbackImage), D(GrabIntoRenderTexture), D(BeforeDrawCall),
    B(DrawCallHook), D(ResetContextState), B(ResetFrameStats), B(BeginStats), B(EndStats), B(SaveStats),
    B(RestoreStats), B(SynchronizeStats), B(SetGlobalDepthBias), D(SetTextureName), D(SetRenderSurfaceName),
    D(SetBufferName), D(SetGpuProgramName), D(RestoreDeviceResources), B(DeviceResourceHook),
    D(GetDefaultRenderTextureFormat), D(GetDefaultHDRRenderTextureFormat), B(GetNativeDevicePointer),
    D(GetNativeTexturePointer), B(InvokePluginEvent), B(InvokePluginCallback), B(CreateComputeBufferID),
    B(FreeComputeBufferID), D(SetComputeBufferData), D(GetComputeBufferData), D(CopyComputeBufferCount),
    D(SetRandomWriteTargetTexture), D(SetRandomWriteTargetBuffer), D(ClearRandomWriteTargets),
    D(HasRandomWriteTargets), D(CreateComputeProgram), D(DestroyComputeProgram), D(ResolveComputeProgramResources),
    D(CreateComputeConstantBuffers), D(DestroyComputeConstantBuffers), D(CreateComputeBuffer),
    D(DestroyComputeBuffer), D(SetComputeUniform), D(UpdateComputeConstantBuffers), D(BindComputeResources),
    B(ComputeProgramHook), D(DispatchComputeProgram), D(DrawNullGeometry), D(DrawNullGeometryIndirect),
    D(SetStereoTarget), U(VRHookFirst), U(VRHookSecond), U(VRHookThird), B(QueryDeviceFlag),
    B(GetRenderTextureKeyBits), D(QueryDeviceValue), D(SetActiveDisplay), B(SetAsyncUploadLimits),
    B(WaitForAsyncUpload), B(SetBuiltinParamsBlock), B(ExecuteAsync), D(CreateDynamicVBO),
    D(OnRenderThreadStart), D(SetShadersThreadable), D(Init), D(GetDefaultFramebuffer), D(SetLineSmoothing),
};
#undef D
#undef B
#undef U

// Which unsupported slots have been reported; main thread (the thread owning the context) only.
std::bitset<kGfxSlotCount> g_Reported;
}

int32_t GetGLESSlotSupport(int32_t slot)
{
    for (const SlotEntry& entry : kSlots)
        if (entry.slot == slot)
            return entry.support;
    return -1;
}

void ReportUnsupportedSlotGLES(int32_t slot)
{
    if (slot < 0 || slot >= kGfxSlotCount || g_Reported.test(size_t(slot)))
        return;
    g_Reported.set(size_t(slot));
    const GfxDeviceOperationInfo* info = GetGfxDeviceOperation(slot);
    ErrorString(FormatString("%s is not supported by the OpenGL ES device", info != nullptr ? info->name : "?").c_str());
}

void ResetUnsupportedSlotReportsGLES() { g_Reported.reset(); }

void SetGLESPlatformContextHooks(const GLESPlatformContextHooks* hooks)
{
    g_ContextHooks = hooks != nullptr ? *hooks : GLESPlatformContextHooks{};
}

// Thread ownership and loss -----------------------------------------------------------------------

void GfxDeviceGLES::AcquireThreadOwnership()
{
    if (g_ContextHooks.makeMainContextCurrent != nullptr)
        g_ContextHooks.makeMainContextCurrent();
    else if (m_MainContext != nullptr)
        EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(m_MainContext));
}

void GfxDeviceGLES::ReleaseThreadOwnership()
{
    m_Api.gl.glFlush();
    if (g_ContextHooks.clearCurrentContext != nullptr)
        g_ContextHooks.clearCurrentContext();
    else
        EAGLContext::SetCurrentContext(nullptr);
}

bool GfxDeviceGLES::HandleInvalidState()
{
    bool lost = false;
    if (g_ContextHooks.queryContextLost != nullptr && !g_ContextHooks.queryContextLost(&lost))
        return false;
    if (lost)
        RestoreDeviceResources();
    InvalidateState();
    return true;
}

void GfxDeviceGLES::RestoreDeviceResources()
{
    // The dynamic buffer's GL buffers go with the pool's: both are made again on next use.
    ReleaseDynamicVBO();
    if (BufferPoolGLES* pool = BufferPoolGLES::GetIfExists())
        pool->ReleaseAll();
    GetDynamicVBO();
    // Textures upload again and render textures are released, to be created again on use.
    ReloadGfxResources(kGfxReloadAll);
    // Framebuffer objects of the lost context are forgotten; the master context's state is then
    // selected again, so the device has a current render-target state as before.
    if (m_Contexts != nullptr)
    {
        m_Contexts->ForgetAllFramebuffers();
        ResetContextState(reinterpret_cast<const void*>(GLESContext::kMasterKey));
    }
    InvalidateState();
}

// Formats, displays, lines ------------------------------------------------------------------------

int32_t GfxDeviceGLES::GetDefaultRenderTextureFormat() { return GetGraphicsCaps().gles.backBufferFormat; }

int32_t GfxDeviceGLES::GetDefaultHDRRenderTextureFormat()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.supportsRenderTextureFormat[2] ? 2 : caps.gles.backBufferFormat;
}

void GfxDeviceGLES::SetLineSmoothing(bool on)
{
    if (!IsGLCoreLevel(GetGraphicsCaps().gles.featureLevel))
        return;
    if (on)
        m_Api.Enable(kGLESCapLineSmooth);
    else
        m_Api.Disable(kGLESCapLineSmooth);
}

void GfxDeviceGLES::SetWireframe(bool wire)
{
    // Polygon modes exist on desktop levels only; OpenGL ES has no wireframe fill.
    if (!IsGLCoreLevel(GetGraphicsCaps().gles.featureLevel))
    {
        if (wire)
            ReportUnsupportedSlotGLES(kGfxSlot_SetWireframe);
        return;
    }
    m_Api.SetWireframe(wire);
    m_Wireframe = wire;
}

void GfxDeviceGLES::SetStereoTarget(int32_t eye)
{
    const GLenum buffer = eye == 0 ? 0x0402 /* GL_BACK_LEFT */ : 0x0403 /* GL_BACK_RIGHT */;
    m_Api.BindFramebuffer(0, FramebufferState().GetDefaultFramebuffer());
    if (IsGLCoreLevel(GetGraphicsCaps().gles.featureLevel) && m_Api.gl.glDrawBuffer != nullptr)
        m_Api.gl.glDrawBuffer(buffer);
    else if (m_Api.gl.glDrawBuffers != nullptr)
        m_Api.gl.glDrawBuffers(1, &buffer);
}

// Debug labels -----------------------------------------------------------------------------------

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurface* surface, const char* name)
{
    if (surface == nullptr || name == nullptr || !GetGraphicsCaps().gles.hasDebugLabel)
        return;
    // A surface without storage of its own (no depth buffer wanted, a placeholder) has no GL
    // object to label: labelling name 0 would leave GL_INVALID_OPERATION for the next caller.
    const RenderSurfaceGLES* s = static_cast<const RenderSurfaceGLES*>(surface);
    if (surface->texture == 0)
    {
        if (IsGLESObject(s->renderbuffer))
            SetObjectLabelGLES(m_Api, kGLESLabelRenderbuffer, s->renderbuffer, -1, name);
    }
    else if (const uint32_t texture = GetGLTexture(surface->texture); IsGLESObject(texture))
        SetObjectLabelGLES(m_Api, kGLESLabelTexture, texture, -1, name);
}

void GfxDeviceGLES::SetBufferName(GfxBuffer* buffer, const char* name)
{
    const DrawBufferDataGLES* data = buffer != nullptr ? GetDrawBufferDataGLES(buffer) : nullptr;
    if (data != nullptr && name != nullptr)
        SetObjectLabelGLES(m_Api, kGLESLabelBuffer, data->GetGLBuffer(), -1, name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (program == nullptr || name == nullptr || program->GetKind() != kGLESKindGlslProgram)
        return;
    const uint32_t glProgram = static_cast<GlslGpuProgramGLES*>(program)->GetGLProgram();
    if (glProgram != 0)
        SetObjectLabelGLES(m_Api, kGLESLabelProgram, glProgram, -1, name);
}

// Textures of other shapes -------------------------------------------------------------------------

SparseTextureInfo GfxDeviceGLES::CreateSparseTexture(TextureHandle texture, int32_t width, int32_t height,
                                                     int32_t format, int32_t mipCount, int32_t)
{
    SparseTextureInfo info{};
    if (texture == 0)
        return info;
    GLESTextureRecord* record = GetOrCreateTextureRecord(texture);
    const uint32_t name = EnsureGLTexture(*record, 2);
    SetTextureForDevice(m_State, name, 2, 0, kGLESSamplerStateNone);
    const SparseTileSize tile = ::CreateSparseTexture(m_Api, texture, name, width, height, format, mipCount);
    info.tileWidth = tile.width;
    info.tileHeight = tile.height;
    return info;
}

void GfxDeviceGLES::UploadSparseTextureTile(TextureHandle texture, int32_t tileX, int32_t tileY, int32_t mipLevel,
                                            const void* data, int32_t dataSize, int32_t)
{
    if (const GLESTextureRecord* record = GetTextureRecord(texture); record != nullptr && record->texture != 0)
    {
        SetTextureForDevice(m_State, record->texture, 2, 0, kGLESSamplerStateNone);
        ::UploadSparseTextureTile(m_Api, texture, tileX, tileY, mipLevel, data, dataSize);
    }
}

// Programs and buffers ----------------------------------------------------------------------------

void GfxDeviceGLES::DestroySubProgram(ShaderSubProgram*)
{
    // This device is bound GPU programs (SetShadersThreadable), never sub-program records: it holds
    // nothing of a sub-program the shader layer destroys.
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    if (GetGraphicsCaps().gles.usePersistentDynamicVBO)
        return VEXEL_NEW(GenericDynamicVBO, kMemGfxDevice, *this, 2, 1048576u, 65536u);
    return VEXEL_NEW(GenericDynamicVBO, kMemGfxDevice, *this, 1, 0u, 0u);
}

// Unsupported slots ---------------------------------------------------------------------------------

template<class T> inline T NeutralResult() { return T{}; }
template<> inline void NeutralResult<void>() {}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GLES_DEFINE_UNSUPPORTED(name, ret, params)                                \
    ret GfxDeviceGLES::name params                                                \
    {                                                                             \
        ReportUnsupportedSlotGLES(kGfxSlot_##name);                               \
        return NeutralResult<ret>();                                              \
    }
GLES_UNSUPPORTED_SLOTS(GLES_DEFINE_UNSUPPORTED)
#undef GLES_DEFINE_UNSUPPORTED
#pragma GCC diagnostic pop
