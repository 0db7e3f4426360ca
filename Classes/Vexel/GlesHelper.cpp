#include "Classes/Vexel/GlesHelper.h"
#include <cstdio>
#include "Classes/RenderPluginDelegate.h"
#include "Classes/VexelAppController.h"
#include "Classes/Vexel/CVTextureCache.h"
#include "Classes/Vexel/DisplayTargetCache.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/EAGLDrawable.h"
#include "Platform/QuartzCore/EAGLLayer.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

#define GLES_CHECK() CheckGLESError(__FILE__, __LINE__)

namespace
{
    constexpr DisplayFramebufferKind kDrawFramebuffer = kDisplayDrawFramebuffer, kReadFramebuffer = kDisplayReadFramebuffer;

    // Main thread only.
    bool s_DiscardSupported = false;
    bool s_PackedDepthStencilSupported = false;

    // The engine's GL operations; null before the device exists (then no step touches GL).
    DisplaySurfaceGL* GL() { return EngineGetDisplaySurfaceGL(); }

    bool AboveAPI2(const VexelDisplaySurfaceGLES* surface)
    {
        return surface->context != nullptr && surface->context->GetAPI() > kEAGLRenderingAPIOpenGLES2;
    }

    bool Multisampled(const VexelDisplaySurfaceGLES* surface) { return gShellState.msaaSupported && surface->sampleCount > 1; }

    void BindFramebuffer(DisplayFramebufferKind kind, uint32_t framebuffer) { EngineGLESBindFramebuffer(kind, framebuffer); }

    void RenderbufferStorageMultisample(DisplaySurfaceGL& gl, const VexelDisplaySurfaceGLES* surface, uint32_t format)
    {
        // Only ES 3 offers a core multisampled storage; the APPLE entry point of ES 2 is not among
        // the engine's entry points, and the driver does not offer that extension, so ES 2 never
        // gets here.
        if (!AboveAPI2(surface) || !gl.RenderbufferStorageMultisample(surface->sampleCount, format, int32_t(surface->targetWidth),
                                                                      int32_t(surface->targetHeight)))
            std::printf("OpenGLES: no multisampled renderbuffer storage on this context\n");
        GLES_CHECK();
    }

    // Drops attachments that need not be kept: invalidate above ES 2, else the discard extension
    // (not among the engine's entry points, so nothing is dropped there).
    void DropAttachments(DisplaySurfaceGL& gl, const VexelDisplaySurfaceGLES* surface, DisplayFramebufferKind kind, int count,
                         const DisplayAttachment* attachments)
    {
        if (AboveAPI2(surface) && gl.InvalidateFramebuffer(kind, count, attachments))
            GLES_CHECK();
    }

    void DeleteRenderbuffer(DisplaySurfaceGL& gl, uint32_t& name)
    {
        if (name == 0)
            return;
        gl.DeleteRenderbuffer(name);
        GLES_CHECK();
        name = 0;
    }

    void DeleteFramebuffer(DisplaySurfaceGL& gl, uint32_t& name)
    {
        if (name == 0)
            return;
        gl.DeleteFramebuffer(name);
        GLES_CHECK();
        name = 0;
    }

    RenderSurfaceCreationDesc TargetDesc(const VexelDisplaySurfaceGLES* s)
    {
        return RenderSurfaceCreationDesc{int32_t(s->targetWidth), int32_t(s->targetHeight), 1, s->sampleCount, 1};
    }

    RenderSurfaceCreationDesc SystemDesc(const VexelDisplaySurfaceGLES* s)
    {
        return RenderSurfaceCreationDesc{int32_t(s->systemWidth), int32_t(s->systemHeight), 1, 1, 1};
    }

    void DestroyEngineSurface(RenderSurfaceBase*& surface)
    {
        if (surface != nullptr)
            EngineDestroyRenderSurface(surface);
        surface = nullptr;
    }
}

GLContextScope::GLContextScope(EAGLContext* context) { Enter(context); }

GLContextScope::GLContextScope(const VexelDisplaySurfaceBase* surface)
{
    if (surface != nullptr && surface->api != apiMetal)
        Enter(static_cast<const VexelDisplaySurfaceGLES*>(surface)->context);
}

void GLContextScope::Enter(EAGLContext* context)
{
    m_Previous = EAGLContext::CurrentContext();
    if (context != nullptr && context != m_Previous)
    {
        EAGLContext::SetCurrentContext(context);
        EngineGLESContextChanged();
        m_Switched = true;
    }
}

GLContextScope::~GLContextScope()
{
    if (!m_Switched)
        return;
    EAGLContext::SetCurrentContext(m_Previous);
    EngineGLESContextChanged();
}

bool GLESDiscardSupported() { return s_DiscardSupported; }
bool GLESPackedDepthStencilSupported() { return s_PackedDepthStencilSupported; }

void InitRenderingGLES()
{
    const RenderingAPI api = VexelSelectedRenderingAPI();
    if (api != apiOpenGLES2 && api != apiOpenGLES3)
        ShellReportProgrammingError("api == apiOpenGLES2 || api == apiOpenGLES3");
    if (api == apiOpenGLES3)
    {
        s_DiscardSupported = s_PackedDepthStencilSupported = gShellState.msaaSupported = true;
        return;
    }
    s_DiscardSupported = EngineGLESHasExtension("GL_EXT_discard_framebuffer");
    gShellState.msaaSupported = EngineGLESHasExtension("GL_APPLE_framebuffer_multisample");
    s_PackedDepthStencilSupported = EngineGLESHasExtension("GL_OES_packed_depth_stencil");
}

void ResetRenderingGLESForTests()
{
    s_DiscardSupported = s_PackedDepthStencilSupported = false;
    gShellState.msaaSupported = false;
}

EAGLContext* CreateSharedGLContext(EAGLContext* context)
{
    if (context == nullptr)
        return nullptr;
    return EAGLContext::Create(context->GetAPI(), context->GetSharegroup());
}

bool AttachLayerStorageGLES(EAGLContext* context, CAEAGLLayer* layer)
{
    return EAGLRenderbufferStorageFromDrawable(context, kEAGLRenderbufferTarget, layer);
}

void DetachLayerStorageGLES(EAGLContext* context) { EAGLRenderbufferStorageFromDrawable(context, kEAGLRenderbufferTarget, nullptr); }

void CheckGLESError(const char* file, int line)
{
    DisplaySurfaceGL* gl = GL();
    if (gl == nullptr)
        return;
    const uint32_t error = gl->GetError();
    if (error != 0)
        std::printf("OpenGLES error 0x%04X in %s:%i\n", unsigned(error), file, line);
}

void ReleaseSystemFramebufferGLES(VexelDisplaySurfaceGLES* surface)
{
    DisplaySurfaceGL* gl = GL();
    if (surface == nullptr || gl == nullptr)
        return;
    GLContextScope scope(surface);
    gl->BindRenderbuffer(0);
    GLES_CHECK();
    BindFramebuffer(kDrawFramebuffer, 0);
    if (surface->systemColorRenderbuffer != 0)
    {
        gl->BindRenderbuffer(surface->systemColorRenderbuffer);
        GLES_CHECK();
        DetachLayerStorageGLES(surface->context);
        gl->BindRenderbuffer(0);
        GLES_CHECK();
        DeleteRenderbuffer(*gl, surface->systemColorRenderbuffer);
    }
    // Without a target or multisampled framebuffer the depth buffer sits on the system framebuffer.
    if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0)
        DeleteRenderbuffer(*gl, surface->depthRenderbuffer);
    DeleteFramebuffer(*gl, surface->systemFramebuffer);
}

void SetupSystemFramebufferGLES(VexelDisplaySurfaceGLES* surface)
{
    DisplaySurfaceGL* gl = GL();
    if (surface == nullptr || gl == nullptr)
        return;
    ReleaseSystemFramebufferGLES(surface);
    GLContextScope scope(surface);
    if (surface->layer != nullptr)
    {
        surface->layer->SetOpaque(true);
        surface->layer->SetDrawableProperties(false, kEAGLColorFormatRGBA8);
    }
    surface->colorFormat = kGLESDisplayColorFormat;
    surface->systemColorRenderbuffer = gl->GenRenderbuffer();
    GLES_CHECK();
    gl->BindRenderbuffer(surface->systemColorRenderbuffer);
    GLES_CHECK();
    AttachLayerStorageGLES(surface->context, surface->layer);
    surface->systemFramebuffer = gl->GenFramebuffer();
    GLES_CHECK();
    BindFramebuffer(kDrawFramebuffer, surface->systemFramebuffer);
    gl->AttachRenderbuffer(DisplayAttachment::kColor, surface->systemColorRenderbuffer);
    GLES_CHECK();
}

void ReleaseTargetFramebufferGLES(VexelDisplaySurfaceGLES* surface)
{
    DisplaySurfaceGL* gl = GL();
    if (surface == nullptr || gl == nullptr)
        return;
    GLContextScope scope(surface);
    // A texture of the texture cache belongs to the cache.
    if (surface->targetTexture != 0 && surface->cacheTexture == nullptr)
    {
        gl->DeleteTexture(surface->targetTexture);
        GLES_CHECK();
    }
    surface->targetTexture = 0;
    BindFramebuffer(kDrawFramebuffer, 0);
    BindFramebuffer(kReadFramebuffer, 0);
    ReleaseCachedDisplayTarget(surface);
    DeleteFramebuffer(*gl, surface->targetFramebuffer);
    DeleteRenderbuffer(*gl, surface->msaaColorRenderbuffer);
    DeleteFramebuffer(*gl, surface->msaaFramebuffer);
}

void SetupTargetFramebufferGLES(VexelDisplaySurfaceGLES* surface)
{
    DisplaySurfaceGL* gl = GL();
    if (surface == nullptr || gl == nullptr)
        return;
    ReleaseTargetFramebufferGLES(surface);
    GLContextScope scope(surface);
    const int32_t width = int32_t(surface->targetWidth), height = int32_t(surface->targetHeight);
    if (surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight ||
        surface->useTextureCache)
    {
        // A pixel buffer of the texture cache backs the target when one was asked for and could be
        // made; otherwise the target is a texture of our own.
        CreateCachedDisplayTarget(surface);
        const bool cached = surface->cacheTexture != nullptr;
        surface->targetTexture = cached ? GetGLTextureFromCVTextureCache(static_cast<CVObject*>(surface->cacheTexture)) : gl->GenTexture();
        GLES_CHECK();
        const uint32_t previous = gl->GetBoundTexture();
        GLES_CHECK();
        gl->BindTexture(surface->targetTexture);
        GLES_CHECK();
        gl->SetLinearClampSampling();
        GLES_CHECK();
        if (!cached)
        {
            gl->AllocateTexture(width, height);
            GLES_CHECK();
        }
        surface->targetFramebuffer = gl->GenFramebuffer();
        GLES_CHECK();
        BindFramebuffer(kDrawFramebuffer, surface->targetFramebuffer);
        gl->AttachTexture(surface->targetTexture);
        GLES_CHECK();
        gl->BindTexture(previous);
        GLES_CHECK();
    }
    if (Multisampled(surface))
    {
        surface->msaaColorRenderbuffer = gl->GenRenderbuffer();
        GLES_CHECK();
        gl->BindRenderbuffer(surface->msaaColorRenderbuffer);
        GLES_CHECK();
        surface->msaaFramebuffer = gl->GenFramebuffer();
        GLES_CHECK();
        BindFramebuffer(kDrawFramebuffer, surface->msaaFramebuffer);
        RenderbufferStorageMultisample(*gl, surface, surface->colorFormat);
        gl->AttachRenderbuffer(DisplayAttachment::kColor, surface->msaaColorRenderbuffer);
        GLES_CHECK();
    }
}

void ReleaseDepthBufferGLES(VexelDisplaySurfaceGLES* surface)
{
    DisplaySurfaceGL* gl = GL();
    if (surface == nullptr || gl == nullptr)
        return;
    GLContextScope scope(surface);
    DeleteRenderbuffer(*gl, surface->depthRenderbuffer);
}

void SetupDepthBufferGLES(VexelDisplaySurfaceGLES* surface)
{
    DisplaySurfaceGL* gl = GL();
    if (surface == nullptr || gl == nullptr)
        return;
    ReleaseDepthBufferGLES(surface);
    if (surface->noDepthStencil)
        return;
    GLContextScope scope(surface);
    surface->depthFormat = s_PackedDepthStencilSupported ? kGLESDisplayDepthStencilFormat : kGLESDisplayDepthFormat;
    surface->depthRenderbuffer = gl->GenRenderbuffer();
    GLES_CHECK();
    gl->BindRenderbuffer(surface->depthRenderbuffer);
    GLES_CHECK();
    if (Multisampled(surface))
        RenderbufferStorageMultisample(*gl, surface, surface->depthFormat);
    else
    {
        gl->RenderbufferStorage(surface->depthFormat, int32_t(surface->targetWidth), int32_t(surface->targetHeight));
        GLES_CHECK();
    }
    const uint32_t innermost = surface->msaaFramebuffer != 0     ? surface->msaaFramebuffer
                               : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                                                 : surface->systemFramebuffer;
    BindFramebuffer(kDrawFramebuffer, innermost);
    gl->AttachRenderbuffer(DisplayAttachment::kDepth, surface->depthRenderbuffer);
    GLES_CHECK();
    if (s_PackedDepthStencilSupported)
    {
        gl->AttachRenderbuffer(DisplayAttachment::kStencil, surface->depthRenderbuffer);
        GLES_CHECK();
    }
}

void RegisterEngineSurfacesGLES(VexelDisplaySurfaceGLES* surface)
{
    if (surface == nullptr)
        return;
    GLContextScope scope(surface);
    uint32_t framebuffer = surface->systemFramebuffer, texture = 0, renderbuffer = surface->systemColorRenderbuffer;
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        renderbuffer = surface->msaaColorRenderbuffer;
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        texture = surface->targetTexture;
        renderbuffer = 0;
    }
    const RenderSurfaceCreationDesc target = TargetDesc(surface);
    surface->renderColorBuffer =
        EngineRegisterGLESSurface(surface->renderColorBuffer, true, texture, renderbuffer, surface->colorFormat, &target);
    if (surface->depthRenderbuffer != 0)
        surface->renderDepthBuffer = EngineRegisterGLESSurface(surface->renderDepthBuffer, false, 0, surface->depthRenderbuffer,
                                                               surface->depthFormat, &target);
    else
        surface->renderDepthBuffer = EngineCreateRenderSurface(surface->renderDepthBuffer, false, &target);
    EngineGLESRegisterFramebuffer(surface->renderColorBuffer, surface->renderDepthBuffer, framebuffer);

    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        const RenderSurfaceCreationDesc system = SystemDesc(surface);
        surface->systemColorBuffer = EngineRegisterGLESSurface(surface->systemColorBuffer, true, 0,
                                                               surface->systemColorRenderbuffer, surface->colorFormat, &system);
        surface->systemDepthBuffer = EngineCreateRenderSurface(surface->systemDepthBuffer, false, &system);
        EngineGLESRegisterFramebuffer(surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFramebuffer);
    }
    else
    {
        DestroyEngineSurface(surface->systemColorBuffer);
        DestroyEngineSurface(surface->systemDepthBuffer);
    }
    if (surface->msaaFramebuffer != 0 && surface->targetFramebuffer != 0)
    {
        surface->resolvedColorBuffer = EngineRegisterGLESSurface(surface->resolvedColorBuffer, true, surface->targetTexture, 0,
                                                                 surface->colorFormat, &target);
        // The resolved target is what a screenshot reads back.
        EngineGLESRegisterFramebuffer(surface->resolvedColorBuffer, nullptr, surface->targetFramebuffer);
    }
    else
        DestroyEngineSurface(surface->resolvedColorBuffer);
}

void UnregisterEngineSurfacesGLES(VexelDisplaySurfaceGLES* surface)
{
    if (surface == nullptr)
        return;
    DestroyEngineSurface(surface->renderColorBuffer);
    DestroyEngineSurface(surface->renderDepthBuffer);
    DestroyEngineSurface(surface->systemColorBuffer);
    DestroyEngineSurface(surface->systemDepthBuffer);
    DestroyEngineSurface(surface->resolvedColorBuffer);
}

void PreparePresentGLES(VexelDisplaySurfaceGLES* surface)
{
    DisplaySurfaceGL* gl = GL();
    if (surface == nullptr || gl == nullptr)
        return;
    {
        GLContextScope scope(surface);
        if (Multisampled(surface) && surface->msaaFramebuffer != 0)
        {
            BindFramebuffer(kReadFramebuffer, surface->msaaFramebuffer);
            BindFramebuffer(kDrawFramebuffer, surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer);
            const DisplayAttachment depthStencil[] = {DisplayAttachment::kDepth, DisplayAttachment::kStencil};
            DropAttachments(*gl, surface, kReadFramebuffer, 2, depthStencil);
            if (AboveAPI2(surface) && gl->BlitColor(int32_t(surface->targetWidth), int32_t(surface->targetHeight)))
                GLES_CHECK();
            else if (gl->ResolveMultisample())
                GLES_CHECK();
        }
        if (surface->screenshotEnabled && EngineIsScreenshotPending())
        {
            BindFramebuffer(kReadFramebuffer, surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer);
            EngineCaptureScreenshot();
        }
    }
    ShellNotifyRenderDelegate(kPluginOnFrameResolved);
    if (surface->targetTexture != 0)
    {
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
            ShellReportProgrammingError("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        GLContextScope scope(static_cast<EAGLContext*>(ShellGetMainScreenGLContext()));
        EnginePreparePresent(surface->resolvedColorBuffer != nullptr ? surface->resolvedColorBuffer : surface->renderColorBuffer,
                             surface->systemColorBuffer, surface->systemDepthBuffer);
    }
    if (s_DiscardSupported)
    {
        GLContextScope scope(surface);
        const DisplayAttachment all[] = {DisplayAttachment::kColor, DisplayAttachment::kDepth, DisplayAttachment::kStencil};
        if (surface->msaaFramebuffer != 0)
        {
            BindFramebuffer(kReadFramebuffer, surface->msaaFramebuffer);
            DropAttachments(*gl, surface, kReadFramebuffer, 3, all);
        }
        if (surface->targetFramebuffer != 0)
        {
            BindFramebuffer(kDrawFramebuffer, surface->targetFramebuffer);
            DropAttachments(*gl, surface, kDrawFramebuffer, 3, all);
        }
        BindFramebuffer(kDrawFramebuffer, surface->systemFramebuffer);
        DropAttachments(*gl, surface, kDrawFramebuffer, 2, all + 1);
    }
}

void PresentSurfaceGLES(VexelDisplaySurfaceGLES* surface)
{
    DisplaySurfaceGL* gl = GL();
    if (surface == nullptr || gl == nullptr || surface->context == nullptr || surface->systemColorRenderbuffer == 0)
        return;
    GLContextScope scope(surface);
    gl->BindRenderbuffer(surface->systemColorRenderbuffer);
    GLES_CHECK();
    EAGLPresentRenderbuffer(surface->context, kEAGLRenderbufferTarget);
}
