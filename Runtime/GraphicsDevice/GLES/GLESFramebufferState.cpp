#include "Runtime/GraphicsDevice/GLES/FramebuffersGLES.h"
#include <cstring>
#include <string>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/ContextGLES.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
inline RenderSurfaceGLES* AsGLES(RenderSurface* surface) { return static_cast<RenderSurfaceGLES*>(surface); }

inline bool Skipped(const RenderSurface* surface)
{
    return surface == nullptr || (surface->flags & kRenderSurfaceCreationFailed) != 0;
}

bool RowHasDepthStencil(const GLESApi& api, const RenderSurfaceGLES* surface)
{
    const uint32_t flags = api.GetFormats().Row(int32_t(surface->formatRow)).flags;
    return (flags & kGLESFormatDepth) && (flags & kGLESFormatStencil);
}

constexpr int32_t kKeyDepthIndex = 17;
}

GLESFramebufferState::GLESFramebufferState(GLESApi& api, GfxDeviceGLES& device) : m_Api(api), m_Device(device)
{
    InitDefault(0);
}

GLESFramebufferState::~GLESFramebufferState() = default;

GLESFramebufferState::Key GLESFramebufferState::MakeKey(const RenderTargetSetup& setup) const
{
    Key key{};
    const int32_t count = setup.colorCount < 0 ? 0 : setup.colorCount > 8 ? 8 : setup.colorCount;
    key[0] = uint32_t(count);
    for (int32_t i = 0; i < count; ++i)
        if (RenderSurfaceGLES* s = AsGLES(setup.color[i]))
        {
            key[size_t(1 + 2 * i)] = uint32_t(s->texture);
            key[size_t(2 + 2 * i)] = s->renderbuffer;
        }
    if (RenderSurfaceGLES* d = AsGLES(setup.depth))
    {
        key[kKeyDepthIndex] = 1;
        key[kKeyDepthIndex + 1] = d->renderbuffer;
        key[kKeyDepthIndex + 2] = uint32_t(d->texture);
        key[kKeyDepthIndex + 3] = d->stencilRenderbuffer;
    }
    key[21] = uint32_t(setup.mipLevel);
    key[22] = uint32_t(setup.cubeFace);
    return key;
}

bool GLESFramebufferState::KeyUsesTexture(const Key& key, TextureHandle texture)
{
    if (texture == 0)
        return false;
    for (uint32_t i = 0; i < key[0]; ++i)
        if (key[1 + 2 * i] == uint32_t(texture))
            return true;
    return key[kKeyDepthIndex] != 0 && key[kKeyDepthIndex + 2] == uint32_t(texture);
}

bool GLESFramebufferState::KeyUsesRenderbuffer(const Key& key, uint32_t renderbuffer)
{
    if (!IsGLESObject(renderbuffer))
        return false;
    for (uint32_t i = 0; i < key[0]; ++i)
        if (key[2 + 2 * i] == renderbuffer)
            return true;
    return key[kKeyDepthIndex] != 0 && (key[kKeyDepthIndex + 1] == renderbuffer || key[kKeyDepthIndex + 3] == renderbuffer);
}

uint32_t GLESFramebufferState::GetFramebuffer(const RenderTargetSetup& setup)
{
    const Key key = MakeKey(setup);
    auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
        return found->second;

    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum target = caps.gles.drawFramebufferTarget != 0 ? GLenum(caps.gles.drawFramebufferTarget) : GL_FRAMEBUFFER;
    const uint32_t previous = m_Api.GetBoundFramebuffer(0);
    const uint32_t framebuffer = m_Api.GenFramebuffer();
    m_Api.BindFramebuffer(0, framebuffer);

    const int32_t count = int32_t(key[0]);
    uint32_t drawBuffers[kMaxSupportedRenderTargets];
    for (int32_t i = 0; i < count; ++i)
    {
        RenderSurfaceGLES* s = AsGLES(setup.color[i]);
        const GLenum attachment = GLenum(GL_COLOR_ATTACHMENT0 + i);
        drawBuffers[i] = Skipped(s) ? GL_NONE : attachment;
        if (Skipped(s))
            continue;
        const uint32_t texture = m_Device.GetGLTexture(s->texture);
        if (IsGLESObject(texture) && s->formatRow != 0)
        {
            int32_t level = setup.mipLevel;
            if (level > 0 && !caps.gles.hasRenderToMipLevels)
            {
                WarningString("Warning: Rendering to mipmap levels other than zero is not supported on this device");
                level = 0;
            }
            GLenum textureTarget = GL_TEXTURE_2D;
            if (s->dimension == 4)
            {
                const int32_t face = setup.cubeFace < 0 ? 0 : setup.cubeFace > 5 ? 5 : setup.cubeFace;
                textureTarget = GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
            }
            if (s->samples >= 2 && caps.hasMultiSampleAutoResolve && m_Api.gl.glFramebufferTexture2DMultisample != nullptr)
                m_Api.gl.glFramebufferTexture2DMultisample(target, attachment, textureTarget, texture, level, s->samples);
            else
                m_Api.gl.glFramebufferTexture2D(target, attachment, textureTarget, texture, level);
        }
        else
            m_Api.gl.glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, IsGLESObject(s->renderbuffer) ? s->renderbuffer : 0);
    }

    RenderSurfaceGLES* depth = AsGLES(setup.depth);
    if (!Skipped(depth))
    {
        const bool stencil = caps.hasStencil && RowHasDepthStencil(m_Api, depth);
        const uint32_t texture = m_Device.GetGLTexture(depth->texture);
        if (IsGLESObject(texture))
        {
            m_Api.gl.glFramebufferTexture2D(target, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            if (stencil && caps.hasRenderTargetStencil)
            {
                if (IsGLESObject(depth->stencilRenderbuffer))
                    m_Api.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->stencilRenderbuffer);
                else
                    m_Api.gl.glFramebufferTexture2D(target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            }
            else
                m_Api.gl.glFramebufferTexture2D(target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        }
        else
        {
            const uint32_t renderbuffer = IsGLESObject(depth->renderbuffer) ? depth->renderbuffer : 0;
            m_Api.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
            const uint32_t stencilBuffer = IsGLESObject(depth->stencilRenderbuffer) ? depth->stencilRenderbuffer : renderbuffer;
            m_Api.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil ? stencilBuffer : 0);
        }
    }

    if (count > 0 && caps.gles.hasDrawBuffers)
        DrawBuffersGLES(m_Api, framebuffer, count, drawBuffers);
    else if (count == 0 && caps.gles.setDrawBuffersOnBind)
    {
        const uint32_t none = GL_NONE;
        DrawBuffersGLES(m_Api, framebuffer, 1, &none);
    }

    if (caps.gles.hasDebugLabel)
    {
        // The framebuffer takes the label its attachments share, when they all agree.
        char first[129] = {}, label[129] = {};
        bool any = false, equal = true;
        auto compare = [&](RenderSurfaceGLES* s) {
            label[0] = 0;
            const uint32_t texture = m_Device.GetGLTexture(s->texture);
            if (IsGLESObject(texture))
                GetObjectLabelGLES(m_Api, kGLESLabelTexture, texture, 128, nullptr, label);
            else if (IsGLESObject(s->renderbuffer))
                GetObjectLabelGLES(m_Api, kGLESLabelRenderbuffer, s->renderbuffer, 128, nullptr, label);
            if (!any)
                std::memcpy(first, label, sizeof(first));
            else if (std::strncmp(first, label, 128) != 0)
                equal = false;
            any = true;
        };
        for (int32_t i = 0; i < count; ++i)
            if (!Skipped(setup.color[i]))
                compare(AsGLES(setup.color[i]));
        if (!Skipped(depth))
            compare(depth);
        if (any && equal)
            SetObjectLabelGLES(m_Api, kGLESLabelFramebuffer, framebuffer, -1, first);
    }

    m_Api.BindFramebuffer(0, previous);
    m_Framebuffers[key] = framebuffer;
    return framebuffer;
}

uint32_t GLESFramebufferState::GetColorFramebuffer(RenderSurface* surface)
{
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = surface;
    return GetFramebuffer(setup);
}

uint32_t GLESFramebufferState::GetDepthFramebuffer(RenderSurface* surface)
{
    RenderTargetSetup setup;
    setup.depth = surface;
    return GetFramebuffer(setup);
}

void GLESFramebufferState::InitDefault(int64_t framebuffer, RenderSurfaceGLES** color, RenderSurfaceGLES** depth)
{
    // Records the display installed keep their size and storage: re-activating a context must not
    // turn the display into a 0 x 0 target until the next frame installs it again.
    if (!m_DefaultInstalled)
    {
        std::memset(static_cast<void*>(&m_DefaultColor), 0, sizeof(m_DefaultColor));
        std::memset(static_cast<void*>(&m_DefaultDepth), 0, sizeof(m_DefaultDepth));
        m_DefaultColor.samples = 1;
        m_DefaultColor.dimension = 2;
        m_DefaultColor.colorSurface = 1;
        m_DefaultColor.backBuffer = 1;
        m_DefaultDepth.samples = 1;
        m_DefaultDepth.dimension = 2;
        m_DefaultDepth.backBuffer = 1;
    }
    m_Default = RenderTargetSetup();
    m_Default.colorCount = 1;
    m_Default.color[0] = &m_DefaultColor;
    m_Default.depth = &m_DefaultDepth;
    m_Default.mipLevel = 0;
    m_Default.cubeFace = -1;
    const uint32_t name = framebuffer == -1 ? GetFramebuffer(m_Default) : uint32_t(framebuffer);
    m_Framebuffers[MakeKey(m_Default)] = name;
    m_DefaultFramebuffer = name;
    if (color != nullptr)
        *color = &m_DefaultColor;
    if (depth != nullptr)
        *depth = &m_DefaultDepth;
}

void GLESFramebufferState::SetDefaultSurfaces(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth,
                                              uint32_t framebuffer)
{
    m_Framebuffers.erase(MakeKey(m_Default));
    m_DefaultColor = color;
    m_DefaultDepth = depth;
    m_DefaultColor.backBuffer = m_DefaultDepth.backBuffer = 1;
    m_DefaultInstalled = true;
    InitDefault(int64_t(framebuffer));
}

uint32_t GLESFramebufferState::SetDefaultSurfacesOwnFramebuffer(const RenderSurfaceGLES& color,
                                                               const RenderSurfaceGLES& depth)
{
    m_Framebuffers.erase(MakeKey(m_Default));
    m_DefaultColor = color;
    m_DefaultDepth = depth;
    m_DefaultColor.backBuffer = m_DefaultDepth.backBuffer = 1;
    m_DefaultInstalled = true;
    InitDefault(-1);
    return m_DefaultFramebuffer;
}

void GLESFramebufferState::RegisterFramebuffer(const RenderTargetSetup& setup, uint32_t name)
{
    m_Framebuffers[MakeKey(setup)] = name;
}

bool GLESFramebufferState::SetupHolds(const RenderTargetSetup& setup, const RenderSurface* surface)
{
    for (int32_t i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
        if (setup.color[i] == surface)
            return true;
    return setup.depth == surface;
}

void GLESFramebufferState::SetRenderTargets(const RenderTargetSetup& setup)
{
    if (m_CurrentValid)
    {
        bool colorFlags[kMaxSupportedRenderTargets] = {};
        bool depthFlag = false, any = false;
        for (int32_t i = 0; i < m_Current.colorCount && i < kMaxSupportedRenderTargets; ++i)
            if (RenderSurface* s = m_Current.color[i]; s != nullptr && s->storeAction == 1)
            {
                s->storeAction = 0;
                colorFlags[i] = any = true;
            }
        if (RenderSurface* d = m_Current.depth; d != nullptr && d->storeAction == 1)
        {
            d->storeAction = 0;
            depthFlag = any = true;
        }
        if (any)
            InvalidateAttachments(colorFlags, depthFlag);
    }
    m_Pending = setup;
    if (m_Pending.colorCount < 0)
        m_Pending.colorCount = 0;
    if (m_Pending.colorCount > kMaxSupportedRenderTargets)
        m_Pending.colorCount = kMaxSupportedRenderTargets;
    m_PendingValid = true;
    m_PendingNotApplied = true;
    for (int32_t i = 0; i < m_Pending.colorCount; ++i)
        if (m_Pending.color[i] == nullptr || m_Pending.color[i]->width == 0 || m_Pending.color[i]->height == 0)
            m_Pending.color[i] = &m_DefaultColor;
    if (m_Pending.depth != nullptr && (m_Pending.depth->width == 0 || m_Pending.depth->height == 0))
        m_Pending.depth = &m_DefaultDepth;
    const RenderSurface* first = m_Pending.colorCount > 0 ? m_Pending.color[0] : m_Pending.depth;
    m_Viewport = RectInt{0, 0, first != nullptr ? first->width : 0, first != nullptr ? first->height : 0};
    m_Scissor = m_Viewport;
    const bool isDefault = m_Pending.colorCount == 1 && m_Pending.color[0] == &m_DefaultColor &&
                           (m_Pending.depth == nullptr || m_Pending.depth == &m_DefaultDepth);
    m_PendingFramebuffer = isDefault ? m_DefaultFramebuffer : GetFramebuffer(m_Pending);
}

void GLESFramebufferState::SelectSetUp(SetUp which, bool markNotNeeded)
{
    RenderTargetSetup setup = which == kDefault ? m_Default : which == kPending ? m_Pending : m_Current;
    if (markNotNeeded)
    {
        setup.colorLoadAction[0] = kGLESLoadActionDontCare;
        setup.depthLoadAction = kGLESLoadActionDontCare;
        if (setup.colorCount > 0 && setup.color[0] != nullptr)
            setup.color[0]->loadAction = kGLESLoadActionDontCare;
        if (setup.depth != nullptr)
            setup.depth->loadAction = kGLESLoadActionDontCare;
    }
    SetRenderTargets(setup);
}

void GLESFramebufferState::Apply(SetUp which)
{
    if (which == kDefault)
    {
        m_Current = m_Default;
        m_CurrentFramebuffer = m_DefaultFramebuffer;
    }
    else if (which == kPending)
    {
        m_Current = m_Pending;
        m_CurrentFramebuffer = m_PendingFramebuffer;
    }
    m_CurrentValid = true;
    m_Api.BindFramebuffer(0, m_CurrentFramebuffer);
    if (!(m_AppliedViewport == m_Viewport))
    {
        m_Api.SetViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
        m_AppliedViewport = m_Viewport;
    }
    if (!(m_AppliedScissor == m_Scissor))
    {
        m_Api.gl.glScissor(m_Scissor.x, m_Scissor.y, m_Scissor.width, m_Scissor.height);
        m_AppliedScissor = m_Scissor;
    }
}

void GLESFramebufferState::ClearMarked(const bool* colorFlags, bool depthFlag)
{
    // First-use clear of the attachments whose contents are not needed. Draw buffers limit the
    // colour clear to the marked attachments when only some of them are marked.
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t count = m_Current.colorCount;
    int32_t marked = 0;
    for (int32_t i = 0; i < count; ++i)
        marked += colorFlags[i] ? 1 : 0;
    GLbitfield mask = 0;
    if (marked > 0)
    {
        m_Api.gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_Api.gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depthFlag && !Skipped(m_Current.depth))
    {
        m_Api.gl.glDepthMask(GL_TRUE);
        m_Api.gl.glClearDepthf(1.0f);
        m_Api.gl.glStencilMask(0xFF);
        m_Api.gl.glClearStencil(0);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (mask == 0)
        return;
    const bool partial = marked > 0 && marked < count && caps.gles.hasDrawBuffers;
    uint32_t buffers[kMaxSupportedRenderTargets];
    if (partial)
    {
        for (int32_t i = 0; i < count; ++i)
            buffers[i] = colorFlags[i] && !Skipped(m_Current.color[i]) ? GLenum(GL_COLOR_ATTACHMENT0 + i) : GL_NONE;
        DrawBuffersGLES(m_Api, m_CurrentFramebuffer, count, buffers);
    }
    else if (marked == 0)
        mask &= ~GLbitfield(GL_COLOR_BUFFER_BIT);
    m_Api.Disable(kGLESCapScissorTest);
    m_Api.gl.glClear(mask);
    if (partial)
    {
        for (int32_t i = 0; i < count; ++i)
            buffers[i] = Skipped(m_Current.color[i]) ? GL_NONE : GLenum(GL_COLOR_ATTACHMENT0 + i);
        DrawBuffersGLES(m_Api, m_CurrentFramebuffer, count, buffers);
    }
}

void GLESFramebufferState::ApplyPending()
{
    Apply(kPending);
    bool colorFlags[kMaxSupportedRenderTargets] = {};
    bool depthFlag = false, any = false;
    for (int32_t i = 0; i < m_Current.colorCount; ++i)
    {
        RenderSurface* s = m_Current.color[i];
        if (m_Current.colorLoadAction[i] == kGLESLoadActionDontCare ||
            (s != nullptr && s->loadAction == kGLESLoadActionDontCare))
            colorFlags[i] = any = true;
        m_Current.colorLoadAction[i] = m_Pending.colorLoadAction[i] = 0;
        if (s != nullptr)
            s->loadAction = 0;
    }
    if (m_Current.depthLoadAction == kGLESLoadActionDontCare ||
        (m_Current.depth != nullptr && m_Current.depth->loadAction == kGLESLoadActionDontCare))
        depthFlag = any = true;
    m_Current.depthLoadAction = m_Pending.depthLoadAction = 0;
    if (m_Current.depth != nullptr)
        m_Current.depth->loadAction = 0;
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    if (any && g.discardOnRenderTargetBind)
        InvalidateAttachments(colorFlags, depthFlag);
    if (any && g.clearOnRenderTargetBind)
        ClearMarked(colorFlags, depthFlag);
    m_PendingNotApplied = false;
}

void GLESFramebufferState::Sync()
{
    if (!m_CurrentValid && m_PendingValid)
        Apply(kPending);
    else if (!m_CurrentValid && !m_PendingValid)
    {
        Apply(kDefault);
        SetRenderTargets(m_Default);
    }
    else if (m_CurrentValid && !m_PendingValid)
        SetRenderTargets(m_Default);
}

void GLESFramebufferState::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    if (!m_PendingNotApplied && !(m_AppliedViewport == rect))
    {
        m_Api.SetViewport(rect.x, rect.y, rect.width, rect.height);
        m_AppliedViewport = rect;
    }
}

void GLESFramebufferState::SetScissor(const RectInt& rect)
{
    m_Scissor = rect;
    if (!m_PendingNotApplied && !(m_AppliedScissor == rect))
    {
        m_Api.gl.glScissor(rect.x, rect.y, rect.width, rect.height);
        m_AppliedScissor = rect;
    }
}

void GLESFramebufferState::OnInvalidateState()
{
    m_PendingNotApplied = true;
    m_CurrentFramebuffer = m_Api.GetBoundFramebuffer(0);
    m_AppliedViewport = RectInt();
    m_AppliedScissor = RectInt();
}

void GLESFramebufferState::DiscardContents(RenderSurface* surface)
{
    if (surface == nullptr)
        return;
    const bool invalidate = GetGraphicsCaps().gles.hasInvalidateFramebuffer;
    bool inPending = false;
    if (surface->colorSurface)
    {
        for (int32_t i = 0; i < m_Pending.colorCount; ++i)
            inPending = inPending || m_Pending.color[i] == surface;
    }
    else
        inPending = m_Pending.depth == surface;
    surface->storeAction = inPending && invalidate ? 1 : 0;
    surface->loadAction = GetGraphicsCaps().hasTiledGPU ? kGLESLoadActionDontCare : 0;
}

void GLESFramebufferState::InvalidateAttachments(const bool* colorFlags, bool depthFlag)
{
    if (!GetGraphicsCaps().gles.hasInvalidateFramebuffer || m_Api.gl.glInvalidateFramebuffer == nullptr)
        return;
    GLenum list[kMaxSupportedRenderTargets + 2];
    GLsizei count = 0;
    const bool display = m_CurrentFramebuffer == 0;
    for (int32_t i = 0; i < m_Current.colorCount && i < kMaxSupportedRenderTargets; ++i)
        if (colorFlags != nullptr && colorFlags[i])
            list[count++] = display ? GL_COLOR : GLenum(GL_COLOR_ATTACHMENT0 + i);
    if (depthFlag)
    {
        if (display)
        {
            const RenderSurfaceGLES* d = AsGLES(m_Current.depth);
            if (d != nullptr && (m_Api.GetFormats().Row(int32_t(d->formatRow)).flags & kGLESFormatDepth))
            {
                list[count++] = GL_DEPTH;
                list[count++] = GL_STENCIL;
            }
        }
        else
        {
            list[count++] = GL_DEPTH_ATTACHMENT;
            list[count++] = GL_STENCIL_ATTACHMENT;
        }
    }
    if (count == 0)
        return;
    // The attachments belong to the current framebuffer, so it is the one bound.
    m_Api.BindFramebuffer(0, m_CurrentFramebuffer);
    m_Api.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, list);
}

void GLESFramebufferState::EndFrame()
{
    if (!GetGraphicsCaps().gles.hasInvalidateFramebuffer || m_CurrentFramebuffer != m_DefaultFramebuffer)
        return;
    if (m_CurrentFramebuffer == 0)
    {
        InvalidateAttachments(nullptr, true);
        return;
    }
    if (m_Api.gl.glInvalidateFramebuffer == nullptr)
        return;
    const GLenum list[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    m_Api.BindFramebuffer(0, m_CurrentFramebuffer);
    m_Api.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, list);
}

template<class Pred> void GLESFramebufferState::DeleteFramebuffersWhere(Pred uses)
{
    const GLenum target = GL_FRAMEBUFFER;
    uint32_t previous = m_Api.GetBoundFramebuffer(0);
    bool previousDeleted = false;
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (!uses(it->first) || it->second == m_DefaultFramebuffer)
        {
            ++it;
            continue;
        }
        uint32_t name = it->second;
        if (IsGLESObject(name))
        {
            m_Api.BindFramebuffer(0, name);
            for (uint32_t i = 0; i < it->first[0]; ++i)
                m_Api.gl.glFramebufferTexture2D(target, GLenum(GL_COLOR_ATTACHMENT0 + i), GL_TEXTURE_2D, 0, 0);
            if (it->first[kKeyDepthIndex] != 0)
            {
                m_Api.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
                m_Api.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            }
            previousDeleted = previousDeleted || name == previous;
            m_Api.DeleteFramebuffer(name, m_DefaultFramebuffer);
        }
        it = m_Framebuffers.erase(it);
    }
    m_Api.BindFramebuffer(0, previousDeleted ? m_DefaultFramebuffer : previous);
}

void GLESFramebufferState::DestroySurface(RenderSurface* surface, GLESContext* contexts)
{
    RenderSurfaceGLES* s = AsGLES(surface);
    if (s == nullptr)
        return;
    if (contexts != nullptr)
        contexts->ForgetSurface(surface);
    DeleteFramebuffersWhere([&](const Key& key) {
        return KeyUsesTexture(key, s->texture) || KeyUsesRenderbuffer(key, s->renderbuffer) ||
               KeyUsesRenderbuffer(key, s->stencilRenderbuffer);
    });
    m_CurrentFramebuffer = m_Api.GetBoundFramebuffer(0);
    if (m_PendingValid && SetupHolds(m_Pending, surface))
    {
        m_PendingValid = false;
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
    }
    if (m_CurrentValid && SetupHolds(m_Current, surface))
        m_CurrentValid = false;
    Sync();
}

void GLESFramebufferState::ForgetSurface(RenderSurface* surface)
{
    RenderSurfaceGLES* s = AsGLES(surface);
    if (s == nullptr)
        return;
    if (SetupHolds(m_Pending, surface))
        m_PendingValid = false;
    if (SetupHolds(m_Current, surface))
        m_CurrentValid = false;
    if (s->texture != 0)
        m_DeferredTextures.push_back(s->texture);
    if (IsGLESObject(s->renderbuffer))
        m_DeferredRenderbuffers.push_back(s->renderbuffer);
    if (IsGLESObject(s->stencilRenderbuffer))
        m_DeferredRenderbuffers.push_back(s->stencilRenderbuffer);
}

void GLESFramebufferState::Activate(RenderSurface** colorOut, RenderSurface** depthOut)
{
    RenderSurfaceGLES* color = nullptr;
    RenderSurfaceGLES* depth = nullptr;
    InitDefault(int64_t(m_DefaultFramebuffer), &color, &depth);
    if (colorOut != nullptr)
        *colorOut = color;
    if (depthOut != nullptr)
        *depthOut = depth;
    m_PendingValid = true;
    m_CurrentFramebuffer = m_Api.GetBoundFramebuffer(0);
    m_AppliedViewport = RectInt();
    m_AppliedScissor = RectInt();
    Sync();
    for (TextureHandle texture : m_DeferredTextures)
        DeleteFramebuffersWhere([&](const Key& key) { return KeyUsesTexture(key, texture); });
    for (uint32_t renderbuffer : m_DeferredRenderbuffers)
        DeleteFramebuffersWhere([&](const Key& key) { return KeyUsesRenderbuffer(key, renderbuffer); });
    dynamic_array<TextureHandle>(kMemGfxDevice).swap(m_DeferredTextures);
    dynamic_array<uint32_t>(kMemGfxDevice).swap(m_DeferredRenderbuffers);
    m_CurrentFramebuffer = m_Api.GetBoundFramebuffer(0);
}

void GLESFramebufferState::ForgetAllFramebuffers()
{
    m_Framebuffers.clear();
    m_Blit = BlitProgramGLES();
    m_DeferredTextures.clear();
    m_DeferredRenderbuffers.clear();
    m_CurrentValid = m_PendingValid = false;
}

void GLESFramebufferState::DeleteAllFramebuffers()
{
    m_Api.BindFramebuffer(0, 0);
    m_Api.BindFramebuffer(1, 0);
    for (auto& entry : m_Framebuffers)
        m_Api.DeleteFramebuffer(entry.second, 0);
    m_Framebuffers.clear();
    m_CurrentValid = m_PendingValid = false;
}

void GLESFramebufferState::ClearForDevice(uint32_t flags, const float color[4], float depth, int32_t stencil)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.gles.clearOnRenderTargetBind && m_Viewport.x == 0 && m_Viewport.y == 0 && m_Pending.colorCount > 0 &&
        m_Pending.color[0] != nullptr && m_Viewport.width == m_Pending.color[0]->width &&
        m_Viewport.height == m_Pending.color[0]->height)
    {
        // A full-target clear replaces the first-use clear.
        m_Pending.colorLoadAction[0] = 0;
        m_Pending.color[0]->loadAction = 0;
        m_Pending.depthLoadAction = 0;
        if (m_Pending.depth != nullptr)
            m_Pending.depth->loadAction = 0;
    }
    Prepare();
    const RenderSurfaceGLES* c = m_Current.colorCount > 0 ? AsGLES(m_Current.color[0]) : nullptr;
    const RenderSurfaceGLES* d = AsGLES(m_Current.depth);
    GLbitfield mask = 0;
    if ((flags & kGfxClearColor) && c != nullptr && !Skipped(c))
    {
        m_Api.gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_Api.gl.glClearColor(color[0], color[1], color[2], color[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & kGfxClearDepth) && d != nullptr && !Skipped(d))
    {
        m_Api.gl.glDepthMask(GL_TRUE);
        m_Api.gl.glClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & kGfxClearStencil) && d != nullptr && !Skipped(d) && (d == &m_DefaultDepth || RowHasDepthStencil(m_Api, d)))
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
