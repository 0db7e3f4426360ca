// The engine's side of Metal display surfaces: the shell's textures (targets, depth and stencil,
// each frame's drawable) registered as render surfaces of the Metal back end, surfaces without
// storage of their own, the frame's command buffer for the shell's present, and the copy of a
// separately sized target onto the drawable through the final blit.
#include "Runtime/Platform/iOS/EngineDisplaySurfacesMetal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/DisplaySurfaceGL.h"

namespace
{
    // Main thread only: the handle the final blit reads its source through, per device.
    const GfxDevice* s_BlitDevice = nullptr;
    TextureHandle s_BlitTexture = 0;

    RenderSurfaceMetal* AsMetal(RenderSurfaceBase* surface) { return reinterpret_cast<RenderSurfaceMetal*>(surface); }
    RenderSurfaceBase* AsMetalSurfaceBase(RenderSurface* surface) { return reinterpret_cast<RenderSurfaceBase*>(surface); }

    ShellSurfaceSizeMetal SizeOf(const RenderSurfaceCreationDesc& desc)
    {
        return ShellSurfaceSizeMetal{desc.width, desc.height, desc.depth, desc.samples, desc.backBuffer};
    }

    bool ValidMetalDesc(const RenderSurfaceCreationDesc* desc)
    {
        if (desc != nullptr && desc->width > 0 && desc->height > 0)
            return true;
        ErrorString("Display surface registration refused: no size");
        return false;
    }

    // A surface's textures go; its handle leaves the texture map (the textures are the shell's).
    void DetachTextures(GfxDeviceMetal& device, RenderSurfaceMetal& surface)
    {
        if (surface.texture != 0)
            device.UnregisterMetalTexture(surface.texture);
        MetalRelease(surface.metalTexture);
        MetalRelease(surface.resolveTexture);
        MetalRelease(surface.stencilTexture);
    }
}

RenderSurfaceBase* EngineSetMetalSurfaceTexture(RenderSurfaceBase* surface, bool color, void* texture, const RenderSurfaceCreationDesc* desc)
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    if (device == nullptr || !ValidMetalDesc(desc))
        return surface;
    MetalTexture* metal = static_cast<MetalTexture*>(texture);
    RenderSurfaceMetal* s = AsMetal(surface);
    const TextureHandle handle = device->AttachShellTextureMetal(s, metal);
    s = device->FillShellSurfaceMetal(s, color, 2, handle, 0, SizeOf(*desc));
    if (s == nullptr)
        return nullptr;
    MetalAssign(s->metalTexture, metal);
    return AsMetalSurfaceBase(s);
}

RenderSurfaceBase* EngineRegisterMetalSurface(RenderSurfaceBase* surface, void* texture, void* resolveTexture, const RenderSurfaceCreationDesc* desc)
{
    RenderSurfaceBase* result = EngineSetMetalSurfaceTexture(surface, true, texture, desc);
    if (RenderSurfaceMetal* s = GetGfxDeviceMetal() != nullptr ? AsMetal(result) : nullptr)
        MetalAssign(s->resolveTexture, static_cast<MetalTexture*>(resolveTexture));
    return result;
}

RenderSurfaceBase* EngineRegisterMetalDepthSurface(RenderSurfaceBase* surface, void* depthTexture, void* stencilTexture,
                                                   const RenderSurfaceCreationDesc* desc)
{
    RenderSurfaceBase* result = EngineSetMetalSurfaceTexture(surface, false, depthTexture, desc);
    if (RenderSurfaceMetal* s = GetGfxDeviceMetal() != nullptr ? AsMetal(result) : nullptr)
        MetalAssign(s->stencilTexture, static_cast<MetalTexture*>(stencilTexture));
    return result;
}

void* EngineGetMetalCommandBuffer() { return GetGfxDeviceMetal() != nullptr ? GetMetalFrameCommandBuffer() : nullptr; }

RenderSurfaceBase* CreateRenderSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceBase* surface, bool color,
                                            const RenderSurfaceCreationDesc* desc)
{
    if (!ValidMetalDesc(desc))
        return surface;
    RenderSurfaceMetal* s = AsMetal(surface);
    if (s != nullptr)
        DetachTextures(device, *s);
    return AsMetalSurfaceBase(device.FillShellSurfaceMetal(s, color, 2, 0, 0x40, SizeOf(*desc)));
}

void DestroyRenderSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceBase* surface)
{
    RenderSurfaceMetal* s = AsMetal(surface);
    if (s == nullptr)
        return;
    // The device's targets must not keep the record that goes.
    device.ForgetRenderSurfaceMetal(s);
    DetachTextures(device, *s);
    device.DeallocRenderSurface(s);
}

void PreparePresentMetal(GfxDeviceMetal& device, RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth)
{
    RenderSurfaceMetal* src = AsMetal(source);
    if (src == nullptr || systemColor == nullptr)
        return;
    MetalTexture* texture = src->resolveTexture != nullptr ? src->resolveTexture : src->metalTexture;
    if (texture == nullptr)
    {
        ErrorString("Present: the display's target has no texture");
        return;
    }
    if (s_BlitDevice != &device || s_BlitTexture == 0)
    {
        s_BlitDevice = &device;
        s_BlitTexture = device.CreateTextureHandle();
    }
    device.RegisterMetalTexture(s_BlitTexture, texture);
    // The drawable's old contents are not needed: the blit covers all of it.
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = reinterpret_cast<RenderSurface*>(systemColor);
    setup.depth = reinterpret_cast<RenderSurface*>(systemDepth);
    setup.cubeFace = -1;
    setup.colorLoadAction[0] = 2;
    setup.depthLoadAction = 2;
    device.SetRenderTargets(setup);
    FinalBlitMetal& blit = device.GetFinalBlitMetal();
    if (blit.Prepare(device, AsMetal(systemColor)))
        blit.Draw(device, s_BlitTexture);
    // The encoder keeps the source for the blit; the handle lets go of the shell's texture.
    device.UnregisterMetalTexture(s_BlitTexture);
}
