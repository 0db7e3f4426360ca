// The Metal device's render surfaces: their storage (colour with its multisample resolve texture,
// depth with its stencil texture), the records the shell makes for its own textures, resolves,
// read-back of pixels and images, the grab of the current target into a render texture, and names.
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
    enum : uint32_t { kSurfaceSRGB = 0x04, kSurfaceNoStorage = 0x40 };
}

// ---- Storage -----------------------------------------------------------------------------------

void GfxDeviceMetal::ReleaseSurfaceTextures(RenderSurfaceMetal& surface)
{
    MetalRelease(surface.metalTexture);
    MetalRelease(surface.stencilTexture);
    MetalRelease(surface.resolveTexture);
}

MetalTexture* GfxDeviceMetal::NewSurfaceTexture(RenderSurfaceMetal& surface, MetalPixelFormat format,
                                                MetalTextureDescriptor** descriptor)
{
    MetalTextureDescriptor* d = NewDescriptor<MetalTextureDescriptor>();
    if (d == nullptr || m_Context.device == nullptr || surface.width <= 0 || surface.height <= 0)
    {
        MetalRelease(d);
        return nullptr;
    }
    const int32_t samples = std::clamp(surface.samples, 1, 4);
    d->setTextureType(surface.dimension == 4 ? kMetalTextureTypeCube : samples < 2 ? kMetalTextureType2D : kMetalTextureType2DMultisample);
    d->setWidth(uint64_t(surface.width));
    d->setHeight(uint64_t(surface.height));
    d->setDepth(1);
    d->setPixelFormat(format);
    d->setArrayLength(1);
    d->setMipmapLevelCount((surface.flags & kRenderSurfaceMipMapped) != 0 ? uint64_t(CalculateMipMapCount3D(surface.width, surface.height, 1)) : 1);
    d->setSampleCount(uint64_t(samples));
    d->setUsage(kMetalTextureUsageRenderTarget | kMetalTextureUsageShaderRead);
    MetalTexture* texture = m_Context.device->newTextureWithDescriptor(d);
    surface.metalTexture = texture;
    if (texture != nullptr && surface.texture != 0)
        RegisterMetalTexture(surface.texture, texture);
    if (descriptor != nullptr)
        *descriptor = d;
    else
        d->release();
    return texture;
}

bool GfxDeviceMetal::CreateColorSurface(RenderSurface* surface, int32_t format)
{
    if (surface == nullptr || (surface->flags & kSurfaceNoStorage) != 0)
        return true;
    RenderSurfaceMetal& s = *static_cast<RenderSurfaceMetal*>(surface);
    ReleaseSurfaceTextures(s);
    MetalTextureDescriptor* d = nullptr;
    // A failed creation is reported, so the render texture knows it has no storage.
    if (NewSurfaceTexture(s, RenderTextureFormatToMetal(format, (s.flags & kSurfaceSRGB) != 0), &d) == nullptr)
    {
        MetalRelease(d);
        return false;
    }
    if (s.samples >= 2)
    {
        d->setSampleCount(1);
        d->setTextureType(kMetalTextureType2D);
        s.resolveTexture = m_Context.device->newTextureWithDescriptor(d);
    }
    d->release();
    return true;
}

bool GfxDeviceMetal::CreateDepthSurface(RenderSurface* surface, int32_t format)
{
    if (surface == nullptr || (surface->flags & kSurfaceNoStorage) != 0)
        return true;
    RenderSurfaceMetal& s = *static_cast<RenderSurfaceMetal*>(surface);
    ReleaseSurfaceTextures(s);
    // Depth format 0 asks for no depth buffer.
    if (format == 0)
        return true;
    MetalTextureDescriptor* d = nullptr;
    if (NewSurfaceTexture(s, kMetalPixelFormatDepth32Float, &d) == nullptr)
    {
        MetalRelease(d);
        return false;
    }
    if (format == 2)
    {
        d->setPixelFormat(kMetalPixelFormatStencil8);
        s.stencilTexture = m_Context.device->newTextureWithDescriptor(d);
    }
    d->release();
    return format != 2 || s.stencilTexture != nullptr;
}

void GfxDeviceMetal::ReleaseRenderSurface(RenderSurface* surface)
{
    if (surface == nullptr)
        return;
    RenderSurfaceMetal& s = *static_cast<RenderSurfaceMetal*>(surface);
    if (s.texture != 0)
        UnregisterMetalTexture(s.texture);
    ReleaseSurfaceTextures(s);
}

void GfxDeviceMetal::CopyRenderSurfaceDesc(RenderSurface* destination, const RenderSurface* source)
{
    if (destination == nullptr || source == nullptr || destination == source)
        return;
    RenderSurfaceMetal& to = *static_cast<RenderSurfaceMetal*>(destination);
    const RenderSurfaceMetal& from = *static_cast<const RenderSurfaceMetal*>(source);
    static_cast<RenderSurface&>(to) = static_cast<const RenderSurface&>(from);
    MetalAssign(to.metalTexture, from.metalTexture);
    MetalAssign(to.stencilTexture, from.stencilTexture);
    MetalAssign(to.resolveTexture, from.resolveTexture);
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurface* source, RenderSurface* destination)
{
    // The resolve happened when the pass ended: the destination now names the resolved texture.
    if (source == nullptr || destination == nullptr)
        return;
    RenderSurfaceMetal& from = *static_cast<RenderSurfaceMetal*>(source);
    RenderSurfaceMetal& to = *static_cast<RenderSurfaceMetal*>(destination);
    if (from.resolveTexture == nullptr)
        return;
    MetalAssign(to.metalTexture, from.resolveTexture);
    if (to.texture != 0)
        RegisterMetalTexture(to.texture, to.metalTexture);
}

void GfxDeviceMetal::DiscardContents(RenderSurface*& surface)
{
    if (surface != nullptr)
        surface->loadAction = 2;
}

void GfxDeviceMetal::SetRenderSurfaceName(RenderSurface* surface, const char* name)
{
    if (surface == nullptr || (surface->flags & kSurfaceNoStorage) != 0)
        return;
    RenderSurfaceMetal& s = *static_cast<RenderSurfaceMetal*>(surface);
    for (MetalTexture* texture : {s.metalTexture, s.resolveTexture, s.stencilTexture})
        if (texture != nullptr)
            texture->setLabel(name);
}

// ---- Shell surfaces ----------------------------------------------------------------------------

void GfxDeviceMetal::ForgetRenderSurfaceMetal(const RenderSurface* surface)
{
    if (surface == nullptr)
        return;
    const RenderTargetSetup& setup = m_Context.activeSetup;
    bool held = setup.depth == surface;
    for (int32_t i = 0; i < kMaxSupportedRenderTargets; ++i)
        held = held || setup.color[i] == surface;
    if (!held)
        return;
    RenderTargetSetup fallback;
    fallback.colorCount = 1;
    fallback.color[0] = &m_BackColor;
    fallback.depth = &m_BackDepth;
    ApplyRenderTargetsMetal(fallback);
}

RenderSurfaceMetal* GfxDeviceMetal::CreateShellSurfaceMetal(bool color, const ShellSurfaceSizeMetal& size)
{
    return FillShellSurfaceMetal(nullptr, color, 2, 0, kSurfaceNoStorage, size);
}

TextureHandle GfxDeviceMetal::AttachShellTextureMetal(RenderSurfaceMetal* surface, MetalTexture* texture)
{
    TextureHandle handle = surface != nullptr ? surface->texture : 0;
    if (texture != nullptr && handle == 0)
        handle = CreateTextureHandle();
    if (handle != 0)
    {
        if (texture != nullptr)
            RegisterMetalTexture(handle, texture);
        else
            UnregisterMetalTexture(handle);
    }
    return handle;
}

RenderSurfaceMetal* GfxDeviceMetal::FillShellSurfaceMetal(RenderSurfaceMetal* surface, bool color, int32_t dimension,
                                                          TextureHandle handle, uint32_t flags, const ShellSurfaceSizeMetal& size)
{
    if (surface == nullptr)
        surface = static_cast<RenderSurfaceMetal*>(AllocRenderSurface(color));
    if (surface == nullptr)
        return nullptr;
    RenderSurfaceMetal& s = *surface;
    if ((flags & kSurfaceNoStorage) != 0)
    {
        // No storage of its own: the shell's textures fill it each frame.
        s.texture = 0;
        s.depth = 0;
        s.samples = 1;
        s.dimension = 2;
        s.flags = kSurfaceNoStorage;
    }
    else
    {
        s.texture = handle;
        s.flags = flags;
        s.dimension = dimension;
        s.depth = size.depth;
        s.samples = std::clamp(size.samples, 1, 4);
    }
    s.width = size.width;
    s.height = size.height;
    s.loadAction = s.storeAction = 0;
    s.colorSurface = color ? 1 : 0;
    s.backBuffer = size.backBuffer != 0 ? 1 : 0;
    return surface;
}

// ---- Read-back ---------------------------------------------------------------------------------

bool GfxDeviceMetal::ReadbackSurfaceMetal(RenderSurfaceMetal* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                          dynamic_array<uint8_t>& pixels, int32_t& format, int32_t& rowBytes)
{
    // Later passes load what was drawn so far.
    RenderTargetSetup& setup = m_Context.activeSetup;
    if (setup.depth != nullptr)
        setup.depth->loadAction = 0;
    if (setup.colorCount > 0 && setup.color[0] != nullptr)
        setup.color[0]->loadAction = 0;
    setup.depthLoadAction = 0;
    setup.colorLoadAction[0] = 0;
    if (m_Context.renderEncoder != nullptr)
    {
        m_Context.renderEncoder->endEncoding();
        m_Context.renderEncoder = nullptr;
    }
    m_Context.passOpen = false;
    MetalTexture* texture = surface == nullptr ? nullptr : surface->resolveTexture != nullptr ? surface->resolveTexture : surface->metalTexture;
    // The CPU waits for the GPU here, and only here.
    m_Ring->FrameEnd();
    if (m_Context.commandBuffer != nullptr)
    {
        m_Context.commandBuffer->commit();
        m_Context.commandBuffer->waitUntilCompleted();
        MetalRelease(m_Context.commandBuffer);
    }
    if (texture == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || uint64_t(x) + uint64_t(width) > texture->width() ||
        uint64_t(y) + uint64_t(height) > texture->height())
        return false;
    format = MetalReadbackFormat(texture->pixelFormat());
    rowBytes = width * GetBytesFromTextureFormat(format);
    pixels.resize_uninitialized(size_t(rowBytes) * size_t(height));
    // The engine's origin is the bottom left, Metal's the top left.
    const uint64_t top = texture->height() - uint64_t(y) - uint64_t(height);
    return texture->getBytes(pixels.data(), uint64_t(rowBytes), 0, {{uint64_t(x), top, 0}, {uint64_t(width), uint64_t(height), 1}}, 0, 0);
}

void GfxDeviceMetal::FinishReadback()
{
    AcquireCommandBufferMetal();
    m_Context.passOpen = false;
    InvalidateState();
}

bool GfxDeviceMetal::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination)
{
    dynamic_array<uint8_t> pixels(kMemTempAlloc);
    int32_t format = 0, rowBytes = 0;
    bool ok = destination != nullptr && ReadbackSurfaceMetal(&m_BackColor, x, y, width, height, pixels, format, rowBytes);
    if (ok)
    {
        // Rows bottom first, tightly packed RGBA32.
        ImageReference source(width, height, rowBytes, format, pixels.data());
        FlipImageY(source);
        ImageReference target(width, height, width * 4, kTexFormatRGBA32, destination);
        ok = target.BlitImage(source, 0);
    }
    FinishReadback();
    return ok;
}

bool GfxDeviceMetal::ReadbackImage(void* image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX, int32_t destY)
{
    ImageReference* target = static_cast<ImageReference*>(image);
    if (target == nullptr || target->GetImageData() == nullptr || destX < 0 || destY < 0 ||
        int64_t(destX) + width > target->GetWidth() || int64_t(destY) + height > target->GetHeight())
    {
        ErrorString("ReadbackImage: the rectangle does not fit the image");
        return false;
    }
    RenderSurfaceMetal* color = m_Context.activeSetup.colorCount > 0 ? static_cast<RenderSurfaceMetal*>(m_Context.activeSetup.color[0]) : nullptr;
    dynamic_array<uint8_t> pixels(kMemTempAlloc);
    int32_t format = 0, rowBytes = 0;
    bool ok = ReadbackSurfaceMetal(color, x, y, width, height, pixels, format, rowBytes);
    if (ok)
    {
        ImageReference source(width, height, rowBytes, format, pixels.data());
        FlipImageY(source);
        CopyImageAt(*target, source, destX, destY);
    }
    FinishReadback();
    return ok;
}

void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurface* surface, RenderSurface*, int32_t x, int32_t y, int32_t width, int32_t height)
{
    RenderSurfaceMetal* destinationSurface = static_cast<RenderSurfaceMetal*>(surface);
    RenderTargetSetup& setup = m_Context.activeSetup;
    RenderSurfaceMetal* color = setup.colorCount > 0 ? static_cast<RenderSurfaceMetal*>(setup.color[0]) : nullptr;
    MetalTexture* source = color == nullptr ? nullptr : color->resolveTexture != nullptr ? color->resolveTexture : color->metalTexture;
    MetalTexture* destination = destinationSurface != nullptr ? destinationSurface->metalTexture : nullptr;
    if (source == nullptr || destination == nullptr || width <= 0 || height <= 0)
        return;
    // Without an open pass the target is grabbed as it stands (what earlier passes stored), so an
    // effect after a camera that drew nothing reads this frame's contents, not stale ones.
    if (setup.depth != nullptr)
        setup.depth->loadAction = 0;
    color->loadAction = 0;
    setup.depthLoadAction = 0;
    setup.colorLoadAction[0] = 0;
    if (source->pixelFormat() == destination->pixelFormat())
    {
        if (m_Context.renderEncoder != nullptr)
        {
            m_Context.renderEncoder->endEncoding();
            m_Context.renderEncoder = nullptr;
        }
        AcquireCommandBufferMetal();
        // The region is clipped to both textures.
        const int64_t x0 = std::clamp<int64_t>(x, 0, int64_t(source->width())), y0 = std::clamp<int64_t>(y, 0, int64_t(source->height()));
        const uint64_t w = uint64_t(std::min<int64_t>({width, int64_t(source->width()) - x0, int64_t(destination->width())}));
        const uint64_t h = uint64_t(std::min<int64_t>({height, int64_t(source->height()) - y0, int64_t(destination->height())}));
        if (w > 0 && h > 0 && m_Context.commandBuffer != nullptr)
            if (MetalBlitCommandEncoder* blit = m_Context.commandBuffer->blitCommandEncoder())
            {
                blit->copyFromTexture(source, 0, 0, {uint64_t(x0), uint64_t(y0), 0}, {w, h, 1}, destination, 0, 0, {0, 0, 0});
                blit->endEncoding();
            }
        m_Context.passOpen = false;
        InvalidateState();
        return;
    }
    // Formats that differ go through the CPU: the region is read back and converted to the
    // destination's format.
    dynamic_array<uint8_t> pixels(kMemTempAlloc);
    int32_t format = 0, rowBytes = 0;
    const int32_t w = std::min<int32_t>(width, int32_t(destination->width())), h = std::min<int32_t>(height, int32_t(destination->height()));
    if (ReadbackSurfaceMetal(color, x, y, w, h, pixels, format, rowBytes))
    {
        const int32_t destinationFormat = MetalReadbackFormat(destination->pixelFormat());
        const int32_t destinationRow = w * GetBytesFromTextureFormat(destinationFormat);
        dynamic_array<uint8_t> converted(kMemTempAlloc);
        converted.resize_initialized(size_t(destinationRow) * size_t(h), 0);
        ImageReference from(w, h, rowBytes, format, pixels.data());
        ImageReference to(w, h, destinationRow, destinationFormat, converted.data());
        if (to.BlitImage(from, 0))
            destination->replaceRegion({{0, 0, 0}, {uint64_t(w), uint64_t(h), 1}}, 0, 0, converted.data(), uint64_t(destinationRow),
                                       uint64_t(destinationRow) * uint64_t(h));
    }
    FinishReadback();
}
