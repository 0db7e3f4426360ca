#include "Classes/Vexel/MetalHelper.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/VexelAppController.h"
#include "Classes/Vexel/CVTextureCache.h"
#include "Classes/Vexel/DisplayTargetCache.h"
#include "Platform/Metal/MetalApi.h"
#include "Platform/QuartzCore/MetalLayer.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    RenderSurfaceCreationDesc TargetDesc(const VexelDisplaySurfaceMTL* s)
    {
        return RenderSurfaceCreationDesc{int32_t(s->targetWidth), int32_t(s->targetHeight), 1, s->sampleCount, 1};
    }

    RenderSurfaceCreationDesc SystemDesc(const VexelDisplaySurfaceMTL* s)
    {
        return RenderSurfaceCreationDesc{int32_t(s->systemWidth), int32_t(s->systemHeight), 1, 1, 1};
    }

    void DestroyMetalEngineSurface(RenderSurfaceBase*& surface)
    {
        if (surface != nullptr)
            EngineDestroyRenderSurface(surface);
        surface = nullptr;
    }

    // The texture descriptor class, looked up once in the Metal framework the shell loaded.
    MetalTextureDescriptor* NewTextureDescriptor()
    {
        static const MetalClass* s_Class = nullptr;
        static const void* s_Bundle = nullptr;
        const MetalBundle* bundle = static_cast<const MetalBundle*>(ShellGetMetalBundle());
        if (bundle != s_Bundle)
        {
            s_Bundle = bundle;
            s_Class = bundle != nullptr ? bundle->classNamed("MTLTextureDescriptor") : nullptr;
        }
        return s_Class != nullptr ? s_Class->newAs<MetalTextureDescriptor>() : nullptr;
    }

    // A 2D (or, with samples, multisampled) texture of the target size.
    MetalTexture* NewTargetTexture(VexelDisplaySurfaceMTL* s, MetalPixelFormat format, int32_t samples, const char* label)
    {
        if (s->device == nullptr || s->targetWidth == 0 || s->targetHeight == 0)
            return nullptr;
        MetalTextureDescriptor* d = NewTextureDescriptor();
        if (d == nullptr)
            return nullptr;
        d->setTextureType(samples > 1 ? kMetalTextureType2DMultisample : kMetalTextureType2D);
        d->setWidth(s->targetWidth);
        d->setHeight(s->targetHeight);
        d->setDepth(1);
        d->setPixelFormat(format);
        d->setArrayLength(1);
        d->setMipmapLevelCount(1);
        d->setSampleCount(uint64_t(samples > 1 ? samples : 1));
        d->setUsage(kMetalTextureUsageRenderTarget | kMetalTextureUsageShaderRead);
        MetalTexture* texture = s->device->newTextureWithDescriptor(d);
        d->release();
        if (texture != nullptr && label != nullptr)
            texture->setLabel(label);
        return texture;
    }

    void DropDrawable(VexelDisplaySurfaceMTL* s)
    {
        MetalRelease(s->drawableTexture);
        if (s->drawable != nullptr)
            s->drawable->release();
        s->drawable = nullptr;
    }
}

void InitRenderingMTL() { gShellState.msaaSupported = true; }

void SetupSystemLayerMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    MetalRelease(surface->drawableTexture);
    surface->colorFormat = surface->sRGB ? kMetalPixelFormatBGRA8Unorm_sRGB : kMetalPixelFormatBGRA8Unorm;
    CAMetalLayer* layer = surface->layer;
    if (layer == nullptr)
        return;
    layer->setPresentsWithTransaction(false);
    layer->setDrawsAsynchronously(true);
    layer->setBackgroundColor(0.0, 0.0, 0.0, 1.0);
    layer->setDevice(surface->device);
    layer->setPixelFormat(MetalPixelFormat(surface->colorFormat));
    // Drawables are read back (screenshots, pixel reads): they must not be framebuffer-only.
    layer->setFramebufferOnly(false);
}

void ReleaseSystemLayerMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface != nullptr)
        MetalRelease(surface->drawableTexture);
}

void SetupTargetTexturesMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    ReleaseTargetTexturesMTL(surface);
    const MetalPixelFormat format = surface->colorFormat != 0 ? MetalPixelFormat(surface->colorFormat) : kMetalPixelFormatBGRA8Unorm;
    if (surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight || surface->useTextureCache)
    {
        // A pixel buffer of the texture cache backs the target when one was asked for and could be
        // made; otherwise the target is a texture of our own.
        CreateCachedDisplayTarget(surface);
        if (surface->cacheTexture != nullptr)
            MetalAssign(surface->targetColorTexture,
                        static_cast<MetalTexture*>(GetMetalTextureFromCVTextureCache(static_cast<CVObject*>(surface->cacheTexture))));
        else
            surface->targetColorTexture = NewTargetTexture(surface, format, 1, "targetColorRT");
    }
    if (surface->sampleCount > 1)
        surface->targetAAColorTexture = NewTargetTexture(surface, format, surface->sampleCount, "targetAAColorRT");
}

void ReleaseTargetTexturesMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    MetalRelease(surface->targetColorTexture);
    MetalRelease(surface->targetAAColorTexture);
    ReleaseCachedDisplayTarget(surface);
}

void SetupDepthTexturesMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    // Metal displays always get depth and stencil; noDepthStencil is not consulted.
    ReleaseDepthTexturesMTL(surface);
    surface->depthTexture = NewTargetTexture(surface, kMetalPixelFormatDepth32Float, surface->sampleCount, nullptr);
    surface->stencilTexture = NewTargetTexture(surface, kMetalPixelFormatStencil8, surface->sampleCount, nullptr);
}

void ReleaseDepthTexturesMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    MetalRelease(surface->depthTexture);
    MetalRelease(surface->stencilTexture);
}

void RegisterEngineSurfacesMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    const RenderSurfaceCreationDesc target = TargetDesc(surface), system = SystemDesc(surface);
    if (surface->targetAAColorTexture != nullptr)
        surface->renderColorBuffer =
            EngineRegisterMetalSurface(surface->renderColorBuffer, surface->targetAAColorTexture, surface->targetColorTexture, &target);
    else if (surface->targetColorTexture != nullptr)
        surface->renderColorBuffer = EngineRegisterMetalSurface(surface->renderColorBuffer, surface->targetColorTexture, nullptr, &target);
    else
        // The drawable's texture fills it each frame.
        surface->renderColorBuffer = EngineCreateRenderSurface(surface->renderColorBuffer, true, &system);
    surface->renderDepthBuffer =
        EngineRegisterMetalDepthSurface(surface->renderDepthBuffer, surface->depthTexture, surface->stencilTexture, &target);
    if (surface->targetColorTexture != nullptr)
    {
        surface->systemColorBuffer = EngineCreateRenderSurface(surface->systemColorBuffer, true, &system);
        surface->systemDepthBuffer = EngineCreateRenderSurface(surface->systemDepthBuffer, false, &system);
    }
    else
    {
        DestroyMetalEngineSurface(surface->systemColorBuffer);
        DestroyMetalEngineSurface(surface->systemDepthBuffer);
    }
}

void UnregisterEngineSurfacesMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    DestroyMetalEngineSurface(surface->renderColorBuffer);
    DestroyMetalEngineSurface(surface->renderDepthBuffer);
    DestroyMetalEngineSurface(surface->systemColorBuffer);
    DestroyMetalEngineSurface(surface->systemDepthBuffer);
}

void BeginDisplayFrameMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    DropDrawable(surface);
    // Without a drawable the display shows nothing this frame.
    surface->drawable = surface->layer != nullptr ? surface->layer->nextDrawable() : nullptr;
    if (surface->drawable == nullptr)
        return;
    MetalAssign(surface->drawableTexture, surface->drawable->texture());
    if (surface->drawableTexture == nullptr)
    {
        // Nothing can be shown: the cameras of the display let go of it, and nothing is presented.
        EngineOnRenderSurfaceDestroyed(surface->renderColorBuffer, surface->renderDepthBuffer);
        DropDrawable(surface);
        return;
    }
    if (surface->targetColorTexture != nullptr)
    {
        const RenderSurfaceCreationDesc system = SystemDesc(surface);
        surface->systemColorBuffer = EngineRegisterMetalSurface(surface->systemColorBuffer, surface->drawableTexture, nullptr, &system);
        return;
    }
    const RenderSurfaceCreationDesc target = TargetDesc(surface);
    if (surface->targetAAColorTexture != nullptr)
        surface->renderColorBuffer =
            EngineRegisterMetalSurface(surface->renderColorBuffer, surface->targetAAColorTexture, surface->drawableTexture, &target);
    else
        surface->renderColorBuffer = EngineRegisterMetalSurface(surface->renderColorBuffer, surface->drawableTexture, nullptr, &target);
}

void EndDisplayFrameMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface != nullptr)
        DropDrawable(surface);
}

void PreparePresentMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    if (surface->screenshotEnabled && EngineIsScreenshotPending())
    {
        EngineMetalPreparePresent(surface->renderColorBuffer, surface->renderDepthBuffer);
        EngineCaptureScreenshot();
    }
    if (surface->targetColorTexture != nullptr && surface->drawableTexture != nullptr)
    {
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
            ShellReportProgrammingError("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        EnginePreparePresent(surface->renderColorBuffer, surface->systemColorBuffer, surface->systemDepthBuffer);
    }
    ShellNotifyRenderDelegate(kPluginOnFrameResolved);
}

void PresentSurfaceMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr || surface->drawable == nullptr)
        return;
    MetalCommandBuffer* buffer = static_cast<MetalCommandBuffer*>(EngineGetMetalCommandBuffer());
    if (buffer == nullptr)
        return;
    // The command buffer keeps the drawable until it is shown; the surface lets it go, so a second
    // present in the frame presents nothing.
    buffer->presentDrawable(surface->drawable);
    surface->drawable->release();
    surface->drawable = nullptr;
}

void ReleaseSurfaceMTL(VexelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return;
    ReleaseSystemLayerMTL(surface);
    ReleaseTargetTexturesMTL(surface);
    ReleaseDepthTexturesMTL(surface);
    UnregisterEngineSurfacesMTL(surface);
    DropDrawable(surface);
    MetalRelease(surface->commandQueue);
    MetalRelease(surface->device);
    surface->layer = nullptr;
}
