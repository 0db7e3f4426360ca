#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include <cstring>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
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
    if (m_Api.gl.glDeleteFramebuffers != nullptr && EAGLContext::CurrentContext() != nullptr)
    {
        for (auto& entry : m_Framebuffers)
            m_Api.DeleteFramebuffer(entry.second, 0);
        for (auto& entry : m_Textures)
            m_Api.DeleteTexture(entry.second);
        m_Api.DeleteRenderbuffer(m_DefaultColor.renderbuffer);
        m_Api.DeleteRenderbuffer(m_DefaultDepth.renderbuffer);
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
    m_Api.Init(caps, level);
    if (level == kGLContextLevelNone)
    {
        // The driver answered no strings: a lost or failed context. Starting anyway would render nothing.
        ErrorString("OpenGL ES device: the GL context reports no driver; OpenGL ES is not supported here");
        return false;
    }
    SetCurrentGLESApi(&m_Api);
    m_Renderer = GfxDeviceRenderer(RendererFromLevel(level, m_Renderer));
    ConsolePrintf("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", IsGLESLevel(level) ? " ES " : " ",
                  caps.gles.majorVersion, caps.gles.minorVersion);
    InvalidateState();
    m_GlobalDepthBias = m_GlobalSlopeDepthBias = 0.0f;
    return true;
}

bool GfxDeviceGLES::SetDefaultSurfacesOwnFramebuffer(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    m_Api.DeleteRenderbuffer(m_DefaultColor.renderbuffer);
    m_Api.DeleteRenderbuffer(m_DefaultDepth.renderbuffer);
    std::memset(static_cast<void*>(&m_DefaultColor), 0, sizeof(m_DefaultColor));
    std::memset(static_cast<void*>(&m_DefaultDepth), 0, sizeof(m_DefaultDepth));
    for (RenderSurfaceGLES* s : {&m_DefaultColor, &m_DefaultDepth})
    {
        s->width = width;
        s->height = height;
        s->depth = 1;
        s->samples = 1;
        s->dimension = 2;
        s->backBuffer = 1;
    }
    m_DefaultColor.colorSurface = 1;
    m_DefaultColor.formatRow = 3;
    m_DefaultDepth.formatRow = 30;
    m_DefaultColor.renderbuffer = m_Api.CreateRenderbuffer(1, 3, width, height);
    m_DefaultDepth.renderbuffer = m_Api.CreateRenderbuffer(1, 30, width, height);
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = &m_DefaultColor;
    setup.depth = &m_DefaultDepth;
    m_DefaultFramebuffer = GetFramebuffer(setup);
    SetBackBufferColorDepthSurface(&m_DefaultColor, &m_DefaultDepth);
    return m_DefaultFramebuffer != 0 && m_Api.CheckFramebuffer(m_DefaultFramebuffer, true);
}

int32_t GfxDeviceGLES::GetDeviceLevel() { return GetGraphicsCaps().gles.featureLevel; }

void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_Api.ResetContextState();
    m_Api.gl.glFrontFace(m_NegativeScale == m_UserBackfaceMode ? GL_CW : GL_CCW);
    m_TargetsApplied = false;
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    // The display's contents are never loaded at the start of a frame.
    m_DefaultColor.loadAction = 2;
    m_DefaultDepth.loadAction = 2;
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = &m_DefaultColor;
    setup.depth = &m_DefaultDepth;
    setup.colorLoadAction[0] = 2;
    setup.depthLoadAction = 2;
    SetRenderTargets(setup);
}

void GfxDeviceGLES::EndFrame()
{
    if (GetGraphicsCaps().gles.hasInvalidateFramebuffer && m_CurrentFramebuffer == m_DefaultFramebuffer &&
        m_DefaultFramebuffer != 0 && m_Api.gl.glInvalidateFramebuffer != nullptr)
    {
        const GLenum attachments[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        m_Api.BindFramebuffer(0, m_DefaultFramebuffer);
        m_Api.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
    }
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentFrame() { m_Api.gl.glFlush(); }
void GfxDeviceGLES::FlushCommands() { m_Api.gl.glFinish(); }

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    if (m_TargetsApplied)
        m_Api.SetViewport(rect.x, rect.y, rect.width, rect.height);
}

GfxDeviceGLES::FramebufferKey GfxDeviceGLES::MakeKey(const RenderTargetSetup& setup) const
{
    auto* color = static_cast<const RenderSurfaceGLES*>(setup.colorCount > 0 ? setup.color[0] : nullptr);
    auto* depth = static_cast<const RenderSurfaceGLES*>(setup.depth);
    return FramebufferKey(setup.colorCount, color ? color->textureName : 0, color ? color->renderbuffer : 0,
                          depth ? 1u : 0u, depth ? depth->renderbuffer : 0, depth ? depth->textureName : 0,
                          setup.mipLevel, setup.cubeFace);
}

uint32_t GfxDeviceGLES::GetFramebuffer(const RenderTargetSetup& setup)
{
    // The cache key covers the first colour attachment; set-ups of several colour surfaces are made afresh.
    const bool cacheable = setup.colorCount <= 1;
    const FramebufferKey key = MakeKey(setup);
    if (cacheable)
    {
        auto found = m_Framebuffers.find(key);
        if (found != m_Framebuffers.end())
            return found->second;
    }
    const uint32_t previous = m_Api.GetBoundFramebuffer(0);
    const uint32_t framebuffer = m_Api.GenFramebuffer();
    m_Api.BindFramebuffer(0, framebuffer);
    GLenum drawBuffers[kMaxSupportedRenderTargets];
    for (int32_t i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        auto* surface = static_cast<RenderSurfaceGLES*>(setup.color[i]);
        const GLenum attachment = GLenum(GL_COLOR_ATTACHMENT0 + i);
        drawBuffers[i] = attachment;
        if (surface == nullptr || (surface->flags & kRenderSurfaceCreationFailed))
        {
            drawBuffers[i] = GL_NONE;
            continue;
        }
        if (surface->textureName != 0)
        {
            const GLenum target = surface->dimension == 4
                                      ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + (setup.cubeFace < 0 ? 0 : setup.cubeFace > 5 ? 5 : setup.cubeFace))
                                      : GL_TEXTURE_2D;
            m_Api.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, surface->textureName, setup.mipLevel);
        }
        else
            m_Api.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, surface->renderbuffer);
    }
    if (auto* depth = static_cast<RenderSurfaceGLES*>(setup.depth))
    {
        const FormatRowGLES& row = m_Api.GetFormats().Row(int32_t(depth->formatRow));
        const bool stencil = GetGraphicsCaps().hasStencil && (row.flags & kGLESFormatDepth) && (row.flags & kGLESFormatStencil);
        if (depth->textureName != 0)
        {
            m_Api.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth->textureName, 0);
            m_Api.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                            stencil && GetGraphicsCaps().hasRenderTargetStencil ? depth->textureName : 0, 0);
        }
        else if (depth->renderbuffer != 0)
        {
            m_Api.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            const uint32_t stencilBuffer = depth->stencilRenderbuffer != 0 ? depth->stencilRenderbuffer : depth->renderbuffer;
            m_Api.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil ? stencilBuffer : 0);
        }
    }
    if (setup.colorCount > 0 && GetGraphicsCaps().gles.hasDrawBuffers && m_Api.gl.glDrawBuffers != nullptr)
        m_Api.gl.glDrawBuffers(setup.colorCount, drawBuffers);
    m_Api.BindFramebuffer(0, previous);
    if (cacheable)
        m_Framebuffers[key] = framebuffer;
    return framebuffer;
}

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    GfxDeviceNull::SetRenderTargets(setup);
    RenderSurface* first = setup.colorCount > 0 ? setup.color[0] : setup.depth;
    m_CurrentFramebuffer = (first != nullptr && first->backBuffer) ? m_DefaultFramebuffer : GetFramebuffer(setup);
    m_Viewport = RectInt{0, 0, first ? first->width : 0, first ? first->height : 0};
    m_TargetsApplied = false;
}

void GfxDeviceGLES::Prepare()
{
    if (m_TargetsApplied)
        return;
    m_Api.BindFramebuffer(0, m_CurrentFramebuffer);
    m_Api.SetViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
    m_TargetsApplied = true;
}

void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    Prepare();
    GLbitfield mask = 0;
    if (clearFlags & kGfxClearColor)
    {
        m_Api.gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_Api.gl.glClearColor(color.r, color.g, color.b, color.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((clearFlags & kGfxClearDepth) && m_Targets.depth != nullptr)
    {
        m_Api.gl.glDepthMask(GL_TRUE);
        m_Api.gl.glClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((clearFlags & kGfxClearStencil) && m_Targets.depth != nullptr)
    {
        m_Api.gl.glStencilMask(0xFF);
        m_Api.gl.glClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // A clear covers the whole target, not only the scissor rectangle.
    m_Api.Disable(kGLESCapScissorTest);
    if (mask != 0)
        m_Api.gl.glClear(mask);
}

bool GfxDeviceGLES::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination)
{
    if (destination == nullptr || width <= 0 || height <= 0)
        return false;
    Prepare();
    m_Api.BindFramebuffer(1, m_CurrentFramebuffer);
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
        s->textureName = name;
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

void GfxDeviceGLES::ReleaseRenderSurface(RenderSurface* surface)
{
    auto* s = static_cast<RenderSurfaceGLES*>(surface);
    if (s == nullptr || s->backBuffer)
        return;
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        const FramebufferKey& k = it->first;
        const bool uses = (s->textureName != 0 && (std::get<1>(k) == s->textureName || std::get<5>(k) == s->textureName)) ||
                          (s->renderbuffer != 0 && (std::get<2>(k) == s->renderbuffer || std::get<4>(k) == s->renderbuffer));
        if (uses)
        {
            if (m_CurrentFramebuffer == it->second)
            {
                ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
                m_CurrentFramebuffer = m_DefaultFramebuffer;
                m_TargetsApplied = false;
            }
            m_Api.DeleteFramebuffer(it->second, m_DefaultFramebuffer);
            it = m_Framebuffers.erase(it);
        }
        else
            ++it;
    }
    m_Api.DeleteRenderbuffer(s->renderbuffer);
    s->renderbuffer = 0;
    if (s->texture != 0)
        DeleteTexture(s->texture);
    s->textureName = 0;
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
