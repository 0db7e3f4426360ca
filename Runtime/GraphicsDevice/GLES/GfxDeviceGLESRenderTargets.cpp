// The render-target, resolve and context slots of GfxDeviceGLES, over the current context's
// framebuffer state.
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
inline RenderSurfaceGLES* AsGLESSurface(RenderSurface* surface) { return static_cast<RenderSurfaceGLES*>(surface); }

bool NoStorage(const RenderSurface* s) { return s == nullptr || (s->flags & kRenderSurfaceCreationFailed) != 0; }

// The values that decide the framebuffer of a set-up.
bool SameTargets(const RenderTargetSetup& a, const RenderTargetSetup& b)
{
    auto colorCount = [](const RenderTargetSetup& s) {
        return s.colorCount == 1 && NoStorage(s.color[0]) ? 0 : s.colorCount;
    };
    const int32_t count = colorCount(a);
    if (count != colorCount(b) || a.mipLevel != b.mipLevel || a.cubeFace != b.cubeFace)
        return false;
    for (int32_t i = 0; i < count && i < kMaxSupportedRenderTargets; ++i)
    {
        const RenderSurfaceGLES* x = AsGLESSurface(a.color[i]);
        const RenderSurfaceGLES* y = AsGLESSurface(b.color[i]);
        if (x == nullptr || y == nullptr)
        {
            if (x != y)
                return false;
            continue;
        }
        if (x->texture != y->texture || x->renderbuffer != y->renderbuffer)
            return false;
    }
    const RenderSurfaceGLES* x = NoStorage(a.depth) ? nullptr : AsGLESSurface(a.depth);
    const RenderSurfaceGLES* y = NoStorage(b.depth) ? nullptr : AsGLESSurface(b.depth);
    if ((x == nullptr) != (y == nullptr))
        return false;
    return x == nullptr || (x->texture == y->texture && x->renderbuffer == y->renderbuffer &&
                            x->stencilRenderbuffer == y->stencilRenderbuffer);
}
}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    FramebufferState().SetViewport(rect);
}

void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    if (!m_State.scissorEnabled)
    {
        m_Api.Enable(kGLESCapScissorTest);
        m_State.scissorEnabled = 1;
    }
    m_State.scissor = rect;
    FramebufferState().SetScissor(rect);
}

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    GLESFramebufferState& state = FramebufferState();
    // Compared with the set-up last requested: one requested but not yet applied must not be
    // left in place by a request that matches what GL still has.
    const RenderTargetSetup& last = state.IsPendingValid() ? state.GetPendingSetup() : state.GetCurrentSetup();
    if ((state.IsPendingValid() || state.IsCurrentValid()) && SameTargets(setup, last) &&
        !(setup.flags & kRenderTargetForceSet))
        return;
    m_Stats.renderTargetChanges += 1;
    state.SetRenderTargets(setup);
    m_ActiveCubeFace = setup.cubeFace;
    m_Viewport = state.GetViewport();
    if (GetGraphicsCaps().hasSRGBBlitEncode)
    {
        // Render textures without sRGB surfaces take linear values: sRGB writes stay off on them.
        bool anySRGB = false;
        for (int32_t i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
            anySRGB |= setup.color[i] != nullptr && (setup.color[i]->flags & 0x4) != 0;
        const bool backBuffer = setup.colorCount > 0 && setup.color[0] != nullptr && setup.color[0]->backBuffer;
        m_State.targetIsLinear = !anySRGB && !backBuffer ? 1 : 0;
        ApplySRGBWrite();
    }
}

// The active surfaces are those last requested: a caller sizing its viewport right after a
// switch must see the new target, not the one GL has until the next draw.
RenderSurface* GfxDeviceGLES::GetActiveRenderColorSurface(int32_t index)
{
    GLESFramebufferState& state = FramebufferState();
    const RenderTargetSetup& s = state.IsPendingValid() ? state.GetPendingSetup() : state.GetCurrentSetup();
    if (index < 0 || index >= s.colorCount)
        return index == 0 && s.colorCount == 0 ? &state.GetDefaultColor() : nullptr;
    return s.color[index];
}

RenderSurface* GfxDeviceGLES::GetActiveRenderDepthSurface()
{
    GLESFramebufferState& state = FramebufferState();
    return (state.IsPendingValid() ? state.GetPendingSetup() : state.GetCurrentSetup()).depth;
}

int32_t GfxDeviceGLES::GetActiveRenderSurfaceCount()
{
    GLESFramebufferState& state = FramebufferState();
    return (state.IsPendingValid() ? state.GetPendingSetup() : state.GetCurrentSetup()).colorCount;
}

void GfxDeviceGLES::ReleaseRenderSurface(RenderSurface* surface)
{
    RenderSurfaceGLES* s = AsGLESSurface(surface);
    if (s == nullptr || s->backBuffer)
        return;
    FramebufferState().DestroySurface(surface, m_Contexts);
    if (s->texture != 0)
        DeleteTexture(s->texture);
    m_Api.DeleteRenderbuffer(s->renderbuffer);
    m_Api.DeleteRenderbuffer(s->stencilRenderbuffer);
    s->renderbuffer = s->stencilRenderbuffer = 0;
}

void GfxDeviceGLES::DiscardContents(RenderSurface*& surface)
{
    if (surface != nullptr)
        FramebufferState().DiscardContents(surface);
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurface* source, RenderSurface* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    RenderSurfaceGLES* src = AsGLESSurface(source);
    if (!IsGLESObject(GetGLTexture(destination->texture)) ||
        (!IsGLESObject(src->renderbuffer) && !IsGLESObject(GetGLTexture(source->texture))))
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLESFramebufferState& state = FramebufferState();
    state.Prepare();
    if (!caps.hasMultiSample || caps.hasMultiSampleAutoResolve)
        return;
    // The source attachment among the active colour surfaces; a source that is not bound is read
    // from a framebuffer of its own rather than from an attachment the current one lacks.
    const RenderTargetSetup& current = state.GetCurrentSetup();
    int32_t index = -1;
    for (int32_t i = 0; i < current.colorCount && index < 0; ++i)
    {
        const RenderSurfaceGLES* c = AsGLESSurface(current.color[i]);
        if (c == nullptr)
            continue;
        if (IsGLESObject(c->renderbuffer) ? c->renderbuffer == src->renderbuffer
                                          : (c->texture != 0 ? c->texture == src->texture
                                                             : !IsGLESObject(src->renderbuffer) && src->texture == 0))
            index = i;
    }
    uint32_t sourceFramebuffer = state.GetCurrentFramebuffer();
    if (index < 0)
    {
        sourceFramebuffer = state.GetColorFramebuffer(source);
        index = 0;
    }
    const uint32_t destinationFramebuffer = state.GetColorFramebuffer(destination);
    if (m_Api.GetLevel() == kGLContextLevelES2 && source->samples >= 2 && m_Api.gl.glResolveMultisampleFramebuffer != nullptr)
    {
        const uint32_t read = m_Api.GetBoundFramebuffer(1), draw = m_Api.GetBoundFramebuffer(0);
        m_Api.BindFramebuffer(1, sourceFramebuffer);
        m_Api.BindFramebuffer(0, destinationFramebuffer);
        m_Api.gl.glResolveMultisampleFramebuffer();
        m_Api.BindFramebuffer(1, read);
        m_Api.BindFramebuffer(0, draw);
    }
    else if (caps.gles.hasFramebufferBlit)
        BlitFramebufferGLES(m_Api, sourceFramebuffer, kGLESReadBufferColor0 + index, destinationFramebuffer, 0, 0, 0,
                            destination->width, destination->height, 0, 0, destination->width, destination->height,
                            kGLESBlitColor);
    state.Apply(GLESFramebufferState::kCurrent);
}

void GfxDeviceGLES::ResetContextState(const void* nativeContext)
{
    m_Contexts->MakeCurrent(nativeContext);
    InvalidateDeviceState(m_State, m_StateSets);
    FramebufferState().Activate(&m_BackBufferColor, &m_BackBufferDepth);
}

void GfxDeviceGLES::BeforePluginRender() { FramebufferState().Prepare(); }
void GfxDeviceGLES::AfterPluginRender() { InvalidateState(); }

uint32_t GfxDeviceGLES::GetDefaultFramebuffer() { return m_Contexts->CurrentDefaultFramebuffer(); }
uint32_t GfxDeviceGLES::GetFramebuffer(const RenderTargetSetup& setup) { return FramebufferState().GetFramebuffer(setup); }
uint32_t GfxDeviceGLES::GetCurrentFramebuffer() { return FramebufferState().GetCurrentFramebuffer(); }
void GfxDeviceGLES::PrepareFramebuffer() { FramebufferState().Prepare(); }

bool GfxDeviceGLES::SetDefaultSurfacesOwnFramebuffer(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    for (uint32_t& renderbuffer : m_OwnDefaultRenderbuffers)
        m_Api.DeleteRenderbuffer(renderbuffer);
    RenderSurfaceGLES color, depth;
    std::memset(static_cast<void*>(&color), 0, sizeof(color));
    std::memset(static_cast<void*>(&depth), 0, sizeof(depth));
    for (RenderSurfaceGLES* s : {&color, &depth})
    {
        s->width = width;
        s->height = height;
        s->depth = 1;
        s->samples = 1;
        s->dimension = 2;
        s->backBuffer = 1;
    }
    color.colorSurface = 1;
    color.formatRow = 3;
    depth.formatRow = 30;
    color.renderbuffer = m_OwnDefaultRenderbuffers[0] = m_Api.CreateRenderbuffer(1, 3, width, height);
    depth.renderbuffer = m_OwnDefaultRenderbuffers[1] = m_Api.CreateRenderbuffer(1, 30, width, height);
    GLESFramebufferState& state = FramebufferState();
    const uint32_t framebuffer = state.SetDefaultSurfacesOwnFramebuffer(color, depth);
    // The device's back-buffer records are the state's display records (set when the context was activated).
    m_BackBufferColor = &state.GetDefaultColor();
    m_BackBufferDepth = &state.GetDefaultDepth();
    state.SelectSetUp(GLESFramebufferState::kDefault, false);
    return IsGLESObject(framebuffer) && m_Api.CheckFramebuffer(framebuffer, true);
}
