#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include <cstring>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
int32_t g_SelectedRenderingAPI = 3;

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

GfxDeviceGLES::GfxDeviceGLES() : GfxDeviceNull(kGfxRendererOpenGLES3x) {}

GfxDeviceGLES::~GfxDeviceGLES()
{
    const bool live = m_Api.gl.glDeleteFramebuffers != nullptr && EAGLContext::CurrentContext() != nullptr;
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
        for (auto& entry : m_Textures)
            m_Api.DeleteTexture(entry.second);
        for (uint32_t& renderbuffer : m_OwnDefaultRenderbuffers)
            m_Api.DeleteRenderbuffer(renderbuffer);
    }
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
    m_Renderer = GfxDeviceRenderer(RendererFromLevel(level, m_Renderer));
    ResetContextState(reinterpret_cast<const void*>(GLESContext::kMasterKey));
    InsertDebugMessageGLES(m_Api.GetDebugRecord(), "OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n");
    ConsolePrintf("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", IsGLESLevel(level) ? " ES " : " ",
                  caps.gles.majorVersion, caps.gles.minorVersion);
    InvalidateState();
    m_GlobalDepthBias = m_GlobalSlopeDepthBias = 0.0f;
    return true;
}

int32_t GfxDeviceGLES::GetDeviceLevel() { return GetGraphicsCaps().gles.featureLevel; }

void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_Api.ResetContextState();
    m_Api.gl.glFrontFace(m_NegativeScale == m_UserBackfaceMode ? GL_CW : GL_CCW);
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

void GfxDeviceGLES::PresentFrame() { m_Api.gl.glFlush(); }
void GfxDeviceGLES::FlushCommands() { m_Api.gl.glFinish(); }

void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    FramebufferState().ClearForDevice(clearFlags, rgba, depth, stencil);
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
    const int32_t row = m_Api.GetFormats().RenderTextureFormatRow(format, false);
    if (row == 0 || surface->width <= 0 || surface->height <= 0)
        return false;
    s->formatRow = uint32_t(row);
    if (surface->texture != 0)
    {
        uint32_t& name = m_Textures[surface->texture];
        if (name == 0)
            name = m_Api.CreateTexture(surface->dimension, row, 1, surface->width, surface->height, surface->depth);
        RegisterNativeTexture(surface->texture, intptr_t(name), surface->dimension);
    }
    else
        s->renderbuffer = m_Api.CreateRenderbuffer(surface->samples, row, surface->width, surface->height);
    return true;
}

bool GfxDeviceGLES::CreateDepthSurface(RenderSurface* surface, int32_t format)
{
    auto* s = static_cast<RenderSurfaceGLES*>(surface);
    const int32_t row = m_Api.GetFormats().DepthFormatRow(format);
    if (row == 0 || surface->width <= 0 || surface->height <= 0)
        return row == 0 && format == 0;  // format 0: no depth buffer is wanted
    s->formatRow = uint32_t(row);
    s->renderbuffer = m_Api.CreateRenderbuffer(surface->samples, row, surface->width, surface->height);
    return true;
}

uint32_t GfxDeviceGLES::GetGLTexture(TextureHandle texture) const
{
    auto found = m_Textures.find(texture);
    return found != m_Textures.end() ? found->second : 0;
}

bool GfxDeviceGLES::UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize,
                                    int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t,
                                    int32_t, int32_t colorSpace)
{
    const FormatTableGLES& formats = m_Api.GetFormats();
    const int32_t row = formats.TextureFormatRow(format, colorSpace == 1);
    const FormatRowGLES& r = formats.Row(row);
    if (texture == 0 || dimension != 2 || row == 0 || width <= 0 || height <= 0 || mipCount < 1 ||
        (r.flags & kGLESFormatCompressed) || format < 0 || format >= kTextureFormatCount ||
        !GetGraphicsCaps().supportsTextureFormat[format])
        return false;
    // The data must hold every level it claims. The check comes before any storage is
    // (re)allocated, so a refused upload leaves an existing texture's contents untouched.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (bytes != nullptr)
    {
        int64_t needed = 0;
        for (int32_t level = 0; level < mipCount; ++level)
        {
            const int64_t w = width >> level > 0 ? width >> level : 1;
            const int64_t h = height >> level > 0 ? height >> level : 1;
            needed += w * h * int64_t(r.bytes);
        }
        if (needed > dataSize)
            return false;
    }
    uint32_t& name = m_Textures[texture];
    if (name == 0)
        name = m_Api.GenTexture();
    RegisterNativeTexture(texture, intptr_t(name), dimension);
    const int32_t levels = m_Api.AllocateTexture(name, dimension, row, mipCount, width, height, 1);
    m_Api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int32_t offset = 0;
    for (int32_t level = 0; level < levels && level < mipCount && bytes != nullptr; ++level)
    {
        const int32_t w = width >> level > 0 ? width >> level : 1;
        const int32_t h = height >> level > 0 ? height >> level : 1;
        const int32_t size = w * h * int32_t(r.bytes);
        m_Api.UploadTextureLevel(name, dimension, -1, row, level, w, h, 1, size, bytes + offset);
        offset += size;
    }
    return m_Api.gl.glGetError() == GL_NO_ERROR;
}

void GfxDeviceGLES::DeleteTexture(TextureHandle texture)
{
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
        return;
    m_Api.DeleteTexture(found->second);
    m_Textures.erase(found);
    UnregisterNativeTexture(texture);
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
