#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include <cstring>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceStorageGLES.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NativePluginEvents.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

namespace
{
int32_t g_SelectedRenderingAPI = 3;
GLESFramePresentedHandler g_FramePresentedHandler = nullptr;

int32_t RendererFromLevel(int32_t level, int32_t fallback)
{
    if (level == kGLContextLevelES2)
        return kGfxRendererOpenGLES20;
    if (IsGLES3Level(level))
        return kGfxRendererOpenGLES3x;
    if (IsGLCoreLevel(level))
        return kGfxRendererOpenGLCore;
    return fallback;
}
}

void SetGLESSelectedRenderingAPI(int32_t api) { g_SelectedRenderingAPI = api; }
void SetGLESFramePresentedHandler(GLESFramePresentedHandler handler) { g_FramePresentedHandler = handler; }

GfxDeviceGLES::GfxDeviceGLES()
{
    m_Renderer = kGfxRendererOpenGLES3x;
    m_IsThreadable = true;
    m_State.api = &m_Api;
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    // Plugins hear of the shutdown while the device and its GL objects still exist; only a device
    // whose Init succeeded (it became the current API) told them it started.
    if (GetCurrentGLESApi() == &m_Api)
        NotifyGfxDeviceEvent(nullptr, m_Renderer, kGfxDeviceEventShutdown);
    const bool live = m_Api.gl.glDeleteFramebuffers != nullptr && EAGLContext::CurrentContext() != nullptr;
    // The skinning programs while the context that made them is current (only forgotten otherwise).
    if (live)
        ReleaseSkinningResources();
    else if (m_Skinning != nullptr)
    {
        VEXEL_DELETE(m_Skinning, kMemGfxDevice);
        m_Skinning = nullptr;
    }
    // The dynamic buffer's device buffers go first, through this class's DeleteBuffer; the compute
    // buffers while the pool still takes their storage back.
    ReleaseDynamicVBO();
    DestroyComputeBuffers();
    DestroyBuffersAndDeclarations();
    // The pool's buffers go with the device; without a live context their GL names are only forgotten.
    m_ConstantBuffers.ReleaseAll();
    if (BufferPoolGLES* pool = BufferPoolGLES::GetIfExists(); pool != nullptr && !live)
        pool->ReleaseAll();
    BufferPoolGLES::Destroy();
    if (live && m_Contexts != nullptr && m_Contexts->HasCurrent())
    {
        GLESFramebufferState& state = FramebufferState();
        state.GetBlitProgram().Destroy(*this);
        state.DeleteAllFramebuffers();
        for (auto& entry : m_TextureRecords)
            m_Api.DeleteTexture(entry.second->texture);
        DeleteDeviceSamplers(m_State);
        for (uint32_t& renderbuffer : m_OwnDefaultRenderbuffers)
            m_Api.DeleteRenderbuffer(renderbuffer);
    }
    TextureIdMap* map = GetTextureIdMap();
    for (auto& entry : m_TextureRecords)
    {
        if (map != nullptr && map->Get(entry.first) == intptr_t(entry.second))
            map->Remove(entry.first);
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    }
    m_TextureRecords.clear();
    if (GetCurrentGLESDeviceState() == &m_State)
        SetCurrentGLESDeviceState(nullptr);
    // The back-buffer records are the framebuffer state's own; the base must not free them.
    m_BackBufferColor = m_BackBufferDepth = nullptr;
    if (m_Contexts != nullptr)
    {
        if (!live)
            m_Contexts->ForgetAllFramebuffers();
        VEXEL_DELETE(m_Contexts, kMemGfxDevice);
        m_Contexts = nullptr;
    }
    if (GetCurrentGLESApi() == &m_Api)
        SetCurrentGLESApi(nullptr);
}

bool GfxDeviceGLES::Init(int32_t level)
{
    if (EAGLContext::CurrentContext() == nullptr)
    {
        ErrorString("OpenGL ES device: no GL context is current");
        return false;
    }
    m_MainContext = EAGLContext::CurrentContext();
    GraphicsCaps& caps = GetGraphicsCaps();
    if (m_Contexts == nullptr)
        m_Contexts = VEXEL_NEW(GLESContext, kMemGfxDevice, m_Api, *this);
    m_Api.Init(caps, level);
    if (level == kGLContextLevelNone)
    {
        // The driver answered no strings: a lost or failed context. Starting anyway would render nothing.
        ErrorString("OpenGL ES device: the GL context reports no driver; OpenGL ES is not supported here");
        return false;
    }
    SetCurrentGLESApi(&m_Api);
    SetGLESGpuProgramCreator(&CreateGlslGpuProgramGLES);
    m_Renderer = GfxDeviceRenderer(RendererFromLevel(level, m_Renderer));
    ResetContextState(reinterpret_cast<const void*>(GLESContext::kMasterKey));
    InsertDebugMessageGLES(m_Api.GetDebugRecord(), "OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n");
    ConsolePrintf("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", IsGLESLevel(level) ? " ES " : " ",
                  caps.gles.majorVersion, caps.gles.minorVersion);
    InitDeviceState();
    InvalidateState();
    m_GlobalDepthBias = m_GlobalSlopeDepthBias = 0.0f;
    NotifyGfxDeviceEvent(nullptr, m_Renderer, kGfxDeviceEventInitialize);
    return true;
}

int32_t GfxDeviceGLES::GetDeviceLevel() { return GetGraphicsCaps().gles.featureLevel; }

void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    // Resets GL and the call layer's caches, and makes the default state objects current.
    InvalidateDeviceState(m_State, m_StateSets);
    if (m_Api.gl.glFrontFace != nullptr)
        m_Api.gl.glFrontFace(m_State.negativeScaleFlip == uint8_t(m_UserBackfaceMode) ? GL_CW : GL_CCW);
    if (m_Contexts != nullptr && m_Contexts->HasCurrent())
        FramebufferState().OnInvalidateState();
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    // The display's contents are never loaded at the start of a frame.
    FramebufferState().SelectSetUp(GLESFramebufferState::kDefault, true);
}

void GfxDeviceGLES::EndFrame()
{
    FramebufferState().EndFrame();
    if (BufferPoolGLES* pool = BufferPoolGLES::Get())
        pool->AdvanceFrame();
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentFrame()
{
    if (g_FramePresentedHandler != nullptr)
        g_FramePresentedHandler();
    else
        m_Api.gl.glFlush();
}
void GfxDeviceGLES::FlushCommands() { m_Api.gl.glFinish(); }

void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    // The write masks a clear needs are set through state objects, so the device's record of the
    // current objects stays true to GL; the objects chosen stay current afterwards.
    if ((clearFlags & kGfxClearColor) && m_State.blend != nullptr)
    {
        GfxBlendStateDesc desc = m_State.blend->desc;
        desc.renderTargetWriteMask = 15;
        SetBlendState(m_StateSets.Blend(desc));
    }
    if ((clearFlags & kGfxClearDepth) && m_State.depth != nullptr)
    {
        GfxDepthStateDesc desc = m_State.depth->desc;
        desc.depthWrite = 1;
        if (const GfxDepthStateGLES* writing = m_StateSets.Depth(desc))
            ApplyDepthState(writing);
    }
    if ((clearFlags & kGfxClearStencil) && m_State.stencil != nullptr)
    {
        GfxStencilStateDesc desc = m_State.stencil->desc;
        desc.writeMask = 255;
        SetStencilState(m_StateSets.Stencil(desc), m_State.stencilReference < 0 ? 0 : m_State.stencilReference);
    }
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    FramebufferState().ClearForDevice(clearFlags, rgba, depth, stencil);
    // The clear covers the whole target; a scissor the caller set applies again to what follows.
    if (m_State.scissorEnabled)
        m_Api.Enable(kGLESCapScissorTest);
}

bool GfxDeviceGLES::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination)
{
    if (destination == nullptr || width <= 0 || height <= 0)
        return false;
    GLESFramebufferState& state = FramebufferState();
    state.Prepare();
    m_Api.BindFramebuffer(1, state.GetCurrentFramebuffer());
    m_Api.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_Api.gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, destination);
    return m_Api.gl.glGetError() == GL_NO_ERROR;
}

int32_t GfxDeviceGLES::GetRenderSurfaceStructSize() { return int32_t(sizeof(RenderSurfaceGLES)); }

bool GfxDeviceGLES::CreateColorSurface(RenderSurface* surface, int32_t format)
{
    auto* s = static_cast<RenderSurfaceGLES*>(surface);
    const int32_t row = m_Api.GetFormats().RenderTextureFormatRow(format, (surface->flags & kRenderSurfaceSRGB) != 0);
    GLESTextureRecord* record = surface->texture != 0 ? GetOrCreateTextureRecord(surface->texture) : nullptr;
    if (surface->texture != 0 && record == nullptr)
        return false;
    if (!CreateColorSurfaceGLES(m_Api, *s, row, record != nullptr ? &record->texture : nullptr,
                                record != nullptr ? &record->kind : nullptr))
        return false;
    if (record != nullptr)
        record->renderTextureFormat = format;
    return true;
}

bool GfxDeviceGLES::CreateDepthSurface(RenderSurface* surface, int32_t format)
{
    auto* s = static_cast<RenderSurfaceGLES*>(surface);
    const int32_t row = m_Api.GetFormats().DepthFormatRow(format);
    if (row == 0)
        return format == 0;  // format 0: no depth buffer is wanted
    GLESTextureRecord* record = surface->texture != 0 ? GetOrCreateTextureRecord(surface->texture) : nullptr;
    if (surface->texture != 0 && record == nullptr)
        return false;
    return CreateDepthSurfaceGLES(m_Api, *s, row, record != nullptr ? &record->texture : nullptr,
                                  record != nullptr ? &record->kind : nullptr);
}

GfxDevice* CreateGfxDeviceGLES(int32_t renderer)
{
    int32_t level = kGLContextLevelNone;
    if (renderer == kGfxRendererOpenGLES20)
        level = kGLContextLevelES2;
    else if (renderer == kGfxRendererOpenGLCore)
        level = kGLContextLevelCore45;
    else if (renderer == kGfxRendererOpenGLES3x)
        level = (g_SelectedRenderingAPI >= 2 && g_SelectedRenderingAPI <= 5) ? g_SelectedRenderingAPI - 1 : kGLContextLevelES31AEP;
    GfxDeviceGLES* device = VEXEL_NEW(GfxDeviceGLES, kMemGfxDevice);
    if (!device->Init(level))
    {
        VEXEL_DELETE(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}
