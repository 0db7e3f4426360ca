// The engine's side of display surfaces: the shell's framebuffers registered as render surfaces of
// the OpenGL ES back end, the frame's default surfaces and their re-creation, the copy of a separately sized target onto
// the system framebuffer, screenshots from the presented target and the back end following the
// shell's context switches. The entries serving both back ends hand the Metal device's cases to
// EngineDisplaySurfacesMetal.
#include <map>
#include <utility>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/FramebuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Platform/iOS/DisplaySurfaceGLES.h"
#include "Runtime/Platform/iOS/EngineDisplaySurfacesMetal.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/DisplaySurfaceGL.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    // Main thread only.
    GfxDevice* s_SeenDevice = nullptr;
    const void* s_DeviceContext = nullptr;
    TextureHandle s_PresentBlitTexture = 0;
    // Framebuffers the shell registered, by name, for reading a presented target back.
    std::map<uint32_t, std::pair<RenderSurfaceGLES*, RenderSurfaceGLES*>> s_ShellFramebuffers;

    GfxDeviceGLES* DeviceGLES()
    {
        GfxDevice* device = GetGfxDevice();
        if (device != s_SeenDevice)
        {
            // A new device starts on the context that was current at its creation, and owns no
            // handle of the previous one.
            s_SeenDevice = device;
            s_DeviceContext = EAGLContext::CurrentContext();
            s_PresentBlitTexture = 0;
            s_ShellFramebuffers.clear();
        }
        return dynamic_cast<GfxDeviceGLES*>(device);
    }

    // The shell's name for the back end's render surface record.
    RenderSurfaceGLES* AsGLES(RenderSurfaceBase* surface) { return reinterpret_cast<RenderSurfaceGLES*>(surface); }
    RenderSurfaceBase* AsBase(RenderSurface* surface) { return reinterpret_cast<RenderSurfaceBase*>(surface); }

    // The format table row whose internal format is the given GL format, 0 when none.
    int32_t RowOfGLFormat(const GLESApi& api, uint32_t format, bool color)
    {
        for (int32_t row = 1; row < kGLESFormatRowCount; ++row)
            if (api.GetFormats().Row(row).internalFormat == format)
                return row;
        // The sized names of the display's formats; the table may hold their unsized twins.
        if (color && format == kGLESDisplayColorFormat)
            return api.GetFormats().RenderTextureFormatRow(0 /* ARGB32 */, false);
        return 0;
    }

    RenderTargetSetup PairSetup(RenderSurface* color, RenderSurface* depth)
    {
        RenderTargetSetup setup;
        setup.colorCount = color != nullptr ? 1 : 0;
        setup.color[0] = color;
        setup.depth = depth;
        setup.mipLevel = 0;
        setup.cubeFace = -1;
        return setup;
    }

    bool ValidDesc(const RenderSurfaceCreationDesc* desc)
    {
        if (desc != nullptr && desc->width > 0 && desc->height > 0)
            return true;
        ErrorString("Display surface registration refused: no size");
        return false;
    }
}

DisplaySurfaceGL* EngineGetDisplaySurfaceGL()
{
    return DeviceGLES() != nullptr && GetCurrentGLESApi() != nullptr ? &GetDisplaySurfaceGLES() : nullptr;
}

void EngineGLESContextChanged()
{
    GfxDeviceGLES* device = DeviceGLES();
    const void* current = EAGLContext::CurrentContext();
    if (device == nullptr || current == nullptr)
        return;
    // The device's first context is its master record; every other context has its own record
    // (framebuffers are not shared between contexts) and the call layer's caches start over.
    device->ResetContextState(current == s_DeviceContext ? reinterpret_cast<const void*>(GLESContext::kMasterKey) : current);
}

RenderSurfaceBase* EngineRegisterGLESSurface(RenderSurfaceBase* surface, bool color, uint32_t texture, uint32_t renderbuffer,
                                             uint32_t format, const RenderSurfaceCreationDesc* desc)
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr || !ValidDesc(desc))
        return surface;
    RenderSurfaceGLES* s = AsGLES(surface);
    if (s == nullptr)
        s = static_cast<RenderSurfaceGLES*>(device->AllocRenderSurface(color));
    if (s == nullptr)
        return nullptr;
    TextureHandle handle = s->texture;
    if (texture != 0)
    {
        if (handle == 0)
            handle = device->CreateTextureHandle();
        // The GL texture is the shell's: the record only names it.
        device->RegisterNativeTexture(handle, intptr_t(texture), 2);
    }
    else if (handle != 0)
    {
        device->UnregisterNativeTexture(handle);
        handle = 0;
    }
    int32_t samples = desc->samples < 1 ? 1 : desc->samples;
    const int32_t maxSamples = GetGraphicsCaps().gles.maxSamples;
    if (maxSamples > 0 && samples > maxSamples)
        samples = maxSamples;
    s->texture = handle;
    s->width = desc->width;
    s->height = desc->height;
    s->depth = 1;
    s->samples = samples;
    s->dimension = 2;
    s->flags = 0;
    s->colorSurface = color ? 1 : 0;
    s->backBuffer = uint8_t(desc->backBuffer != 0 ? 1 : 0);
    s->renderbuffer = renderbuffer;
    s->stencilRenderbuffer = 0;
    s->formatRow = uint32_t(RowOfGLFormat(device->GetApi(), format, color));
    return AsBase(s);
}

RenderSurfaceBase* EngineCreateRenderSurface(RenderSurfaceBase* surface, bool color, const RenderSurfaceCreationDesc* desc)
{
    if (GfxDeviceMetal* metal = GetGfxDeviceMetal())
        return CreateRenderSurfaceMetal(*metal, surface, color, desc);
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr || !ValidDesc(desc))
        return surface;
    RenderSurfaceGLES* s = AsGLES(surface);
    if (s == nullptr)
        s = static_cast<RenderSurfaceGLES*>(device->AllocRenderSurface(color));
    else if (s->texture != 0)
        device->UnregisterNativeTexture(s->texture);  // the shell's texture must survive
    if (s == nullptr)
        return nullptr;
    s->texture = 0;
    s->width = desc->width;
    s->height = desc->height;
    s->depth = 1;
    s->samples = 1;
    s->dimension = 2;
    s->colorSurface = color ? 1 : 0;
    s->backBuffer = uint8_t(desc->backBuffer != 0 ? 1 : 0);
    s->flags = 0x40;  // no storage of its own
    s->renderbuffer = s->stencilRenderbuffer = 0;
    return AsBase(s);
}

void EngineDestroyRenderSurface(RenderSurfaceBase* surface)
{
    if (GfxDeviceMetal* metal = GetGfxDeviceMetal())
    {
        DestroyRenderSurfaceMetal(*metal, surface);
        return;
    }
    GfxDeviceGLES* device = DeviceGLES();
    RenderSurfaceGLES* s = AsGLES(surface);
    if (device == nullptr || s == nullptr)
        return;
    for (auto it = s_ShellFramebuffers.begin(); it != s_ShellFramebuffers.end();)
        it = it->second.first == s || it->second.second == s ? s_ShellFramebuffers.erase(it) : std::next(it);
    // The storage is the shell's: only the engine's records go. The framebuffer cache forgets the
    // surface in every context without deleting the shell's framebuffers.
    if (s->texture != 0)
        device->UnregisterNativeTexture(s->texture);
    device->Contexts().ForgetSurface(s);
    GLESFramebufferState& state = device->FramebufferState();
    state.ForgetSurface(s);
    device->DeallocRenderSurface(s);
}

void EngineGLESRegisterFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr || (color == nullptr && depth == nullptr))
        return;
    device->FramebufferState().RegisterFramebuffer(PairSetup(AsGLES(color), AsGLES(depth)), framebuffer);
    s_ShellFramebuffers[framebuffer] = {AsGLES(color), AsGLES(depth)};
}

namespace
{
    // The pair becomes the back end's default surfaces, drawn through the framebuffer registered
    // for it (or a new one); null without a device or without both surfaces.
    GfxDeviceGLES* InstallDefaultSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        GfxDeviceGLES* device = DeviceGLES();
        if (device == nullptr || color == nullptr || depth == nullptr)
            return nullptr;
        GLESFramebufferState& state = device->FramebufferState();
        const uint32_t framebuffer = state.GetFramebuffer(PairSetup(AsGLES(color), AsGLES(depth)));
        state.SetDefaultSurfaces(*AsGLES(color), *AsGLES(depth), framebuffer);
        return device;
    }
}

void EngineBeginFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GetGfxDeviceMetal() != nullptr)
    {
        BeginFrameMetal(reinterpret_cast<RenderSurface*>(color), reinterpret_cast<RenderSurface*>(depth));
        return;
    }
    // Without display surfaces the device renders into the display buffers it made itself.
    GfxDeviceGLES* device = InstallDefaultSurfaces(color, depth);
    if (device == nullptr)
        return;
    GLESFramebufferState& state = device->FramebufferState();
    device->SetRenderTargets(PairSetup(&state.GetDefaultColor(), &state.GetDefaultDepth()));
    ShellStartFrameRendering();
}

void EngineResizeRenderSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GetGfxDeviceMetal() != nullptr)
    {
        ResizeBackBufferMetal(reinterpret_cast<RenderSurface*>(color), reinterpret_cast<RenderSurface*>(depth));
        return;
    }
    // The OpenGL ES device's surfaces; without a device nothing renders yet.
    GfxDeviceGLES* device = InstallDefaultSurfaces(color, depth);
    if (device == nullptr)
        return;
    SetScreenSizeFromSurface(int(AsGLES(color)->width), int(AsGLES(color)->height));
    device->SetRenderTargets(PairSetup(AsGLES(color), AsGLES(depth)));
}

void EngineEndFrame()
{
    // The Metal frame's command buffer is committed here, after the shell scheduled its present.
    if (MetalCommandBuffer* buffer = EndFrameMetal())
    {
        buffer->commit();
        buffer->release();
    }
}

bool EngineIsScreenshotPending() { return IsScreenshotPending(); }

void EngineCaptureScreenshot()
{
    // The shell bound the presented target for reading; the capture reads the device's target.
    GfxDeviceGLES* device = DeviceGLES();
    if (device != nullptr)
    {
        auto found = s_ShellFramebuffers.find(device->GetApi().GetBoundFramebuffer(1));
        if (found != s_ShellFramebuffers.end())
            device->SetRenderTargets(PairSetup(found->second.first, found->second.second));
    }
    CaptureScreenshot();
}

void EngineMetalPreparePresent(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GetGfxDeviceMetal() != nullptr && color != nullptr)
    {
        // Straight to the surfaces: no change test and no state invalidation.
        RenderTargetSetup setup;
        setup.colorCount = 1;
        setup.color[0] = reinterpret_cast<RenderSurface*>(color);
        setup.depth = reinterpret_cast<RenderSurface*>(depth);
        ApplyRenderTargetsMetal(setup);
        return;
    }
    if (GfxDeviceGLES* device = DeviceGLES(); device != nullptr && color != nullptr)
        device->SetRenderTargets(PairSetup(AsGLES(color), AsGLES(depth)));
}

void EnginePreparePresent(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth)
{
    if (GfxDeviceMetal* metal = GetGfxDeviceMetal())
    {
        PreparePresentMetal(*metal, source, systemColor, systemDepth);
        return;
    }
    GfxDeviceGLES* device = DeviceGLES();
    RenderSurfaceGLES* src = AsGLES(source);
    if (device == nullptr || src == nullptr || systemColor == nullptr)
        return;
    const uint32_t name = device->GetGLTexture(src->texture);
    if (name == 0)
    {
        ErrorString("Present: the display's target has no texture");
        return;
    }
    // The blit texture names the source's GL texture; the shell owns that texture.
    if (s_PresentBlitTexture == 0)
        s_PresentBlitTexture = device->CreateTextureHandle();
    device->RegisterNativeTexture(s_PresentBlitTexture, intptr_t(name), 2);
    device->SetRenderTargets(PairSetup(AsGLES(systemColor), AsGLES(systemDepth)));
    GLESFramebufferState& state = device->FramebufferState();
    state.Prepare();
    GLESApi& api = device->GetApi();
    api.Disable(kGLESCapScissorTest);
    api.gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    api.gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    api.gl.glClear(GL_COLOR_BUFFER_BIT);
    BlitProgramGLES& blit = state.GetBlitProgram();
    if (blit.Create(*device, 0, false))
        blit.Draw(*device, s_PresentBlitTexture);
    else
        ErrorString("Present: the blit program is not available");
}

void EngineOnRenderSurfaceDestroyed(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GLESApi* api = DeviceGLES() != nullptr ? GetCurrentGLESApi() : nullptr)
        api->gl.glFinish();
    // Cameras rendering into the destroyed surfaces fall back to no target.
    RenderSurface* colorSurface = color != nullptr ? AsGLES(color) : nullptr;
    RenderSurface* depthSurface = depth != nullptr ? AsGLES(depth) : nullptr;
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindAllDerivedObjects(Camera::kClassID, cameras, false);
    for (Object* object : cameras)
    {
        Camera& camera = *static_cast<Camera*>(object);
        const bool colorTarget = colorSurface != nullptr && camera.GetTargetColorBuffer(0) == colorSurface;
        const bool depthTarget = depthSurface != nullptr && camera.GetTargetDepthBuffer() == depthSurface;
        if (colorTarget || depthTarget)
            camera.SetTargetTexture(nullptr, nullptr, nullptr);
    }
}
