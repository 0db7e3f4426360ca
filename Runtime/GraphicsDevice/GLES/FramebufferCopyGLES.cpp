#include "Runtime/GraphicsDevice/GLES/FramebufferCopyGLES.h"
#include <cstdio>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/FramebuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceStorageGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
RenderSurfaceGLES* AsSurface(RenderSurface* s) { return static_cast<RenderSurfaceGLES*>(s); }

bool IsFloatOrHalfType(uint32_t type) { return type == GL_FLOAT || type == GL_HALF_FLOAT || type == GL_HALF_FLOAT_OES; }

// The render-texture format whose row is `row` (or its sRGB twin); 0 when none is.
int32_t RenderTextureFormatOfRow(const GLESApi& api, int32_t row)
{
    for (int32_t f = 0; f < kRenderTextureFormatCount; ++f)
        if (api.GetFormats().RenderTextureFormatRow(f, false) == row || api.GetFormats().RenderTextureFormatRow(f, true) == row)
            return f;
    return 0;
}

// A single-sample colour surface of `source`'s size in `row`, resolved from `source` and bound
// for reading; null when it cannot be made.
RenderSurfaceGLES* CreateResolvedCopy(GfxDeviceGLES& device, RenderSurfaceGLES* source, int32_t row)
{
    const TextureHandle texture = device.CreateTextureHandle();
    RenderSurface* copy = device.CreateRenderColorSurface(texture, source->width, source->height, 1, 1, 2,
                                                          RenderTextureFormatOfRow(device.GetApi(), row), 0);
    if (copy == nullptr)
        return nullptr;
    if (copy->flags & kRenderSurfaceCreationFailed)
    {
        device.DestroyRenderSurface(copy);
        return nullptr;
    }
    device.ResolveColorSurface(source, copy);
    device.GetApi().BindFramebuffer(1, device.FramebufferState().GetColorFramebuffer(copy));
    return AsSurface(copy);
}

void ReleaseResolvedCopy(GfxDeviceGLES& device, RenderSurfaceGLES*& copy)
{
    if (copy == nullptr)
        return;
    RenderSurface* surface = copy;
    device.DestroyRenderSurface(surface);
    copy = nullptr;
}

// Whether the channels of `source` cover those of `destination`.
bool ChannelsCover(const GLESApi& api, int32_t source, int32_t destination, bool rejectEmpty)
{
    int32_t srcChannels = 0, dstChannels = 0;
    bool srcAlpha = false, dstAlpha = false;
    if (!GetFormatChannels(api, source, srcChannels, srcAlpha) || !GetFormatChannels(api, destination, dstChannels, dstAlpha))
        return false;
    if (rejectEmpty && ((srcChannels == 0 && !srcAlpha) || (dstChannels == 0 && !dstAlpha)))
        return false;
    return dstChannels <= srcChannels && (!dstAlpha || srcAlpha);
}
}

bool NeedsResolveGLES(GLESApi& api, const RenderSurfaceGLES* source, const RenderSurfaceGLES* destination)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (source == nullptr || !caps.hasMultiSample || caps.hasMultiSampleAutoResolve)
        return false;
    if (destination != nullptr && caps.gles.hasFramebufferBlit &&
        RowIsFloatGLES(api, GetSurfaceFormat(api, *source)) != RowIsFloatGLES(api, GetSurfaceFormat(api, *destination)))
        return true;
    if (source->backBuffer)
        return api.GetInteger(GL_SAMPLES) > 0;
    return source->samples > 1;
}

void GrabIntoRenderTextureGLES(GfxDeviceGLES& device, RenderSurface* destination, int32_t x, int32_t y, int32_t width,
                               int32_t height)
{
    GLESApi& api = device.GetApi();
    GLESFramebufferState& state = device.FramebufferState();
    RenderSurfaceGLES* dst = AsSurface(destination);
    const uint32_t dstTexture = dst != nullptr ? device.GetGLTexture(dst->texture) : 0;
    if (dst == nullptr || !IsGLESObject(dstTexture) || width <= 0 || height <= 0)
    {
        ErrorString("GrabIntoRenderTexture: the destination has no texture or the rectangle is empty");
        return;
    }
    state.Prepare();
    RenderSurfaceGLES* src = AsSurface(state.GetCurrentSetup().color[0]);
    if (src == nullptr)
        return;
    const uint32_t savedDraw = GetBoundFramebufferGLES(api, 0), savedRead = GetBoundFramebufferGLES(api, 1);
    const uint32_t current = state.GetCurrentFramebuffer();
    BindFramebufferGLES(api, 1, current);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t dstRow = GetSurfaceFormat(api, *dst);
    int32_t srcRow = GetSurfaceFormat(api, *src);

    RenderSurfaceGLES* resolved = nullptr;
    if (NeedsResolveGLES(api, src, dst))
    {
        if (x == 0 && y == 0 && width == src->width && height == src->height &&
            (srcRow == dstRow || ChannelsCover(api, srcRow, dstRow, false)))
        {
            device.ResolveColorSurface(src, dst);
            BindFramebufferGLES(api, 0, savedDraw);
            BindFramebufferGLES(api, 1, savedRead);
            return;
        }
        resolved = CreateResolvedCopy(device, src, dstRow);
        if (resolved != nullptr)
        {
            src = resolved;
            srcRow = dstRow;
        }
    }
    api.BindTextureOnUnit(0, dstTexture, 2);
    const bool srcInteger = RowIsIntegerGLES(api, srcRow), dstInteger = RowIsIntegerGLES(api, dstRow);
    const uint32_t srcTexture = device.GetGLTexture(src->texture);
    if (!IsGLESObject(srcTexture) || srcInteger)
    {
        const bool compatible = !RowIsFloatGLES(api, srcRow) && !RowIsFloatGLES(api, dstRow) &&
                                ChannelsCover(api, srcRow, dstRow, true);
        if (srcRow == dstRow || (srcInteger == dstInteger && (IsGLCoreLevel(api.GetLevel()) || compatible)))
            api.gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        else if (caps.gles.hasFramebufferBlit && srcInteger == dstInteger)
            BlitFramebufferGLES(api, resolved != nullptr ? state.GetColorFramebuffer(resolved) : current,
                                kGLESReadBufferColor0, state.GetColorFramebuffer(dst), 0, x, y, width, height, 0, 0,
                                width, height, kGLESBlitColor);
        else if (dstRow == api.GetFormats().RenderTextureFormatRow(0, false))
        {
            uint8_t* pixels = static_cast<uint8_t*>(VEXEL_MALLOC(kMemGfxDevice, size_t(width) * size_t(height) * 4));
            if (pixels != nullptr)
            {
                api.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
                api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                api.gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
                api.gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
                VEXEL_FREE(kMemGfxDevice, pixels);
            }
        }
        else
        {
            char message[64];
            std::snprintf(message, sizeof(message), "Unsupported render texture format :%d", dstRow);
            ErrorString(message);
        }
    }
    else
    {
        // A texture-backed colour source: draw its rectangle into the destination.
        const uint32_t target = state.GetColorFramebuffer(dst);
        BindFramebufferGLES(api, 0, target);
        BindFramebufferGLES(api, 1, target);
        state.GetBlitProgram().Create(device, 1, false);
        state.GetBlitProgram().DrawRegion(device, src->width, src->height, src->texture, x, y, width, height,
                                          RectInt{0, 0, width, height});
        BindFramebufferGLES(api, 0, savedDraw);
    }
    BindFramebufferGLES(api, 1, savedRead);
    BindFramebufferGLES(api, 0, savedDraw);
    ReleaseResolvedCopy(device, resolved);
}

bool ReadbackImageGLES(GfxDeviceGLES& device, ImageReference& image, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t dstX, int32_t dstY)
{
    const int32_t format = image.GetFormat();
    int32_t pixelBytes = 0;
    switch (format)
    {
        case 1: pixelBytes = 1; break;
        case 3: pixelBytes = 3; break;
        case 4: case 5: pixelBytes = 4; break;
        case 6: case 20: pixelBytes = 16; break;
        case 7: pixelBytes = 2; break;
        case 17: pixelBytes = 8; break;
        default: return false;
    }
    if (width <= 0 || height <= 0 || dstX < 0 || dstY < 0 || image.GetImageData() == nullptr ||
        int64_t(dstX) + width > image.GetWidth() || int64_t(dstY) + height > image.GetHeight() ||
        image.GetRowBytes() < image.GetWidth() * pixelBytes)
    {
        ErrorString("ReadbackImage: the rectangle does not fit the image");
        return false;
    }
    GLESApi& api = device.GetApi();
    GLESFramebufferState& state = device.FramebufferState();
    state.Prepare();
    const uint32_t savedDraw = GetBoundFramebufferGLES(api, 0), savedRead = GetBoundFramebufferGLES(api, 1);
    BindFramebufferGLES(api, 1, state.GetCurrentFramebuffer());
    RenderSurfaceGLES* first = AsSurface(state.GetCurrentSetup().color[0]);
    if (first != nullptr && first->formatRow == 0 && !first->backBuffer)
        first->formatRow = uint32_t(api.GetFormats().RenderTextureFormatRow(0, false));
    RenderSurfaceGLES* resolved = nullptr;
    if (first != nullptr && NeedsResolveGLES(api, first, nullptr))
        resolved = CreateResolvedCopy(device, first, GetSurfaceFormat(api, *first));

    const bool es2 = api.GetLevel() == kGLContextLevelES2;
    const uint32_t expected = (format == 6 || format == 17 || format == 20) ? (es2 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT)
                                                                            : GL_UNSIGNED_BYTE;
    uint32_t readFormat = GL_RGBA, readType = expected;
    if (GetGraphicsCaps().gles.hasReadFormatQuery)
    {
        readFormat = uint32_t(api.GetInteger(GL_IMPLEMENTATION_COLOR_READ_FORMAT));
        readType = uint32_t(api.GetInteger(GL_IMPLEMENTATION_COLOR_READ_TYPE));
    }
    const FormatRowGLES& row = api.GetFormats().Row(api.GetFormats().TextureFormatRow(format, false));
    uint8_t* target = image.GetRowPtr(dstY) + int64_t(dstX) * pixelBytes;
    api.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    bool ok = true;
    // Straight into the image only when GL writes exactly the image's layout; formats whose
    // channel order GL cannot give always convert.
    if (format != 5 && format != 6 && format != 7 && row.type == readType && row.format == readFormat &&
        image.GetWidth() == width)
        api.gl.glReadPixels(x, y, width, height, GLenum(readFormat), GLenum(readType), target);
    else
    {
        int32_t tempFormat = kTexFormatRGBA32;
        uint32_t tempType = GL_UNSIGNED_BYTE;
        if (IsFloatOrHalfType(readType) && (format == 6 || format == 17 || format == 20) && readFormat == GL_RGBA)
        {
            tempFormat = readType == GL_FLOAT ? kTexFormatRGBAFloat : kTexFormatRGBAHalf;
            tempType = readType;
        }
        const int32_t tempBytes = GetBytesFromTextureFormat(tempFormat);
        uint8_t* temp = static_cast<uint8_t*>(VEXEL_MALLOC(kMemGfxDevice, size_t(width) * size_t(height) * size_t(tempBytes)));
        ok = temp != nullptr;
        if (ok)
        {
            api.gl.glReadPixels(x, y, width, height, GL_RGBA, GLenum(tempType), temp);
            ImageReference from(width, height, width * tempBytes, tempFormat, temp);
            ImageReference to(width, height, image.GetRowBytes(), format, target);
            ok = to.BlitImage(from, 0);
            VEXEL_FREE(kMemGfxDevice, temp);
        }
    }
    ReleaseResolvedCopy(device, resolved);
    BindFramebufferGLES(api, 1, savedRead);
    BindFramebufferGLES(api, 0, savedDraw);
    return ok && api.gl.glGetError() == GL_NO_ERROR;
}

void ResolveDepthIntoTextureGLES(GfxDeviceGLES& device, RenderSurface* destination)
{
    if (destination == nullptr || !GetGraphicsCaps().gles.hasFramebufferBlit)
        return;
    GLESApi& api = device.GetApi();
    GLESFramebufferState& state = device.FramebufferState();
    state.Prepare();
    BlitFramebufferGLES(api, state.GetCurrentFramebuffer(), kGLESReadBufferNone, state.GetDepthFramebuffer(destination), 0,
                        0, 0, destination->width, destination->height, 0, 0, destination->width, destination->height,
                        kGLESBlitDepth);
    state.OnInvalidateState();
}

// The device's slots.

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurface*, RenderSurface* depth) { ResolveDepthIntoTextureGLES(*this, depth); }

// The back end makes its own single-sample copy when the source needs one; the caller's resolve
// surface is not needed.
void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurface* surface, RenderSurface*, int32_t x, int32_t y, int32_t width,
                                          int32_t height)
{
    GrabIntoRenderTextureGLES(*this, surface, x, y, width, height);
}

bool GfxDeviceGLES::ReadbackImage(void* image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                                  int32_t destY)
{
    return image != nullptr &&
           ReadbackImageGLES(*this, *static_cast<ImageReference*>(image), x, y, width, height, destX, destY);
}
