#include "Runtime/GraphicsDevice/GLES/TextureUploadGLES.h"
#include <cstdio>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{

void SetTextureSwizzle(GLESApi& api, uint32_t target, uint32_t swizzleRow)
{
    static const GLint kSwizzles[9][4] = {
        {GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE}, {GL_RED, GL_ZERO, GL_ZERO, GL_ONE}, {GL_RED, GL_GREEN, GL_ZERO, GL_ONE},
        {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE},
        {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, {GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE}};
    if (swizzleRow > 8)
        return;
    static const GLenum kNames[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                                     GL_TEXTURE_SWIZZLE_A};
    for (int32_t c = 0; c < 4; ++c)
        api.gl.glTexParameteri(target, kNames[c], kSwizzles[swizzleRow][c]);
}

// The upload path of a source format and what it needs; `error` names why it cannot be uploaded.
struct UploadPlan
{
    int32_t uploadFormat = 0, row = 0;
    bool decompress = false, convert = false;
    const char* error = nullptr;
};

UploadPlan PlanUpload(const GLESApi& api, int32_t format, int32_t colorSpace)
{
    UploadPlan plan;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (format <= 0 || format >= kTextureFormatCount || CalculateImageSize(1, 1, format) == 0)
    {
        plan.error = "unknown texture format";
        return plan;
    }
    plan.uploadFormat = GetUploadFormat(caps, format);
    plan.decompress = NeedsSoftwareDecompression(format, caps);
    plan.convert = !plan.decompress && plan.uploadFormat != format;
    plan.row = api.GetFormats().TextureFormatRow(plan.uploadFormat, colorSpace == 1);
    if (plan.row == 0)
        plan.error = "the format has no GL format on this device";
    else if (plan.decompress && !CanDecompressTextureFormat(format))
        plan.error = "the driver lacks this compressed format and it cannot be decompressed";
    else if (plan.convert && (!ImageReference::CanConvert(format) || !ImageReference::CanConvert(plan.uploadFormat)))
        plan.error = "the format cannot be converted for upload";
    return plan;
}

void ReportRefusal(const char* what, int32_t format, const char* reason)
{
    char message[256];
    std::snprintf(message, sizeof(message), "%s: texture format %d refused: %s", what, format, reason);
    ErrorString(message);
}

// Decodes or converts `slices` slices of one level into `dst`.
bool PrepareLevel(const UploadPlan& plan, int32_t format, int32_t w, int32_t h, int32_t slices, const uint8_t* src,
                  int64_t available, uint8_t* dst)
{
    if (plan.convert)
        return ConvertImageSlices(format, plan.uploadFormat, w, h, slices, src, dst);
    const int64_t srcSlice = CalculateImageSize(w, h, format), dstSlice = CalculateImageSize(w, h, plan.uploadFormat);
    for (int32_t s = 0; s < slices; ++s)
        if (!DecompressTextureForUpload(format, w, h, src + srcSlice * s, available - srcSlice * s, w, h,
                                           dst + dstSlice * s))
            return false;
    return true;
}
}

int32_t GetUploadFormat(const GraphicsCaps& caps, int32_t format)
{
    if (NeedsSoftwareDecompression(format, caps))
        return kTexFormatRGBA32;
    if (format == kTexFormatAlpha8 && caps.gles.textureSwizzleMode != 2 && !caps.gles.hasAlphaFormats)
        return kTexFormatRGBA32;
    switch (format)
    {
        case kTexFormatARGB4444: return kTexFormatRGBA4444;
        case kTexFormatARGB32: return kTexFormatRGBA32;
        case kTexFormatBGR24: return kTexFormatRGB24;
        case kTexFormatARGBFloat:
            return caps.supportsTextureFormat[kTexFormatARGBFloat]
                       ? kTexFormatARGBFloat
                       : (caps.supportsTextureFormat[kTexFormatRGBAFloat] ? kTexFormatRGBAFloat : kTexFormatRGBA32);
        case kTexFormatBGRA32: return caps.supportsTextureFormat[kTexFormatBGRA32] ? kTexFormatBGRA32 : kTexFormatRGBA32;
        default: return format;
    }
}

bool ConvertImageSlices(int32_t srcFormat, int32_t dstFormat, int32_t width, int32_t height, int32_t slices,
                        const void* src, void* dst)
{
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    const int64_t srcSize = CalculateImageSize(width, height, srcFormat), dstSize = CalculateImageSize(width, height, dstFormat);
    for (int32_t i = 0; i < slices; ++i)
    {
        ImageReference from(width, height, GetRowBytesFromWidthAndFormat(width, srcFormat), srcFormat,
                            const_cast<uint8_t*>(s));
        ImageReference to(width, height, GetRowBytesFromWidthAndFormat(width, dstFormat), dstFormat, d);
        if (!to.BlitImage(from, 0))
            return false;
        s += srcSize;
        d += dstSize;
    }
    return true;
}

namespace
{
// The checks of a whole-texture upload, before any GL call: false with the reason logged.
bool CheckUpload(const GLESApi& api, const UploadPlan& plan, int32_t dimension, int32_t format, const void* data,
                 int64_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t mipCount, int64_t& needed)
{
    if (plan.error != nullptr)
    {
        ReportRefusal("UploadTexture", format, plan.error);
        return false;
    }
    const int32_t faces = dimension == 4 ? 6 : 1;
    if ((dimension != 2 && dimension != 3 && dimension != 4) || width <= 0 || height <= 0 || depth <= 0 ||
        mipCount < 1 || mipCount > 32 || (dimension == 4 && width != height))
    {
        ReportRefusal("UploadTexture", format, "bad dimension, size or mip count");
        return false;
    }
    // Every level of every face must be in the data before anything reaches GL.
    // Levels follow one another by their stated sizes; the driver and the decoders read each as
    // whole blocks, so the last read may pass the stated end by a block's remainder.
    int64_t stated = 0, furthest = 0;
    for (int32_t m = 0; m < mipCount; ++m)
    {
        const int32_t w = MipLevelSize(width, m), h = MipLevelSize(height, m), d = MipLevelSize(depth, m);
        const int64_t end = stated + CalculateImageBlockBytes(w, h, format) * d;
        furthest = end > furthest ? end : furthest;
        stated += CalculateImageSize(w, h, format) * d;
    }
    needed = stated * (faces - 1) + (furthest > stated ? furthest : stated);
    if (data != nullptr && dataSize < needed)
    {
        char message[256];
        std::snprintf(message, sizeof(message),
                      "UploadTexture: texture data of %lld bytes is too small for %dx%dx%d format %d with %d mips "
                      "(%lld bytes needed)",
                      static_cast<long long>(dataSize), width, height, depth, format, mipCount,
                      static_cast<long long>(needed));
        ErrorString(message);
        return false;
    }
    if (plan.decompress && format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4 &&
        ((width & (width - 1)) != 0 || (height & (height - 1)) != 0))
    {
        ReportRefusal("UploadTexture", format, "PVRTC sizes must be powers of two");
        return false;
    }
    const uint32_t target = api.GetTextureTarget(dimension);
    if (target == kGLESUnsupported || target == kGLESOutOfTable)
    {
        ReportRefusal("UploadTexture", format, "the texture dimension is not supported");
        return false;
    }
    return true;
}
}

bool CanUploadTextureGLES(const GLESApi& api, int32_t dimension, int32_t format, const void* data, int64_t dataSize,
                          int32_t width, int32_t height, int32_t depth, int32_t mipCount, int32_t colorSpace)
{
    int64_t needed = 0;
    return CheckUpload(api, PlanUpload(api, format, colorSpace), dimension, format, data, dataSize, width, height,
                       dimension == 3 ? depth : 1, mipCount, needed);
}

int64_t UploadTextureGLES(GLESApi& api, uint32_t texture, int32_t dimension, int32_t format, const void* data,
                          int64_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t mipCount,
                          int32_t colorSpace)
{
    const UploadPlan plan = PlanUpload(api, format, colorSpace);
    if (dimension != 3)
        depth = 1;
    const int32_t faces = dimension == 4 ? 6 : 1;
    int64_t needed = 0;
    if (!CheckUpload(api, plan, dimension, format, data, dataSize, width, height, depth, mipCount, needed))
        return 0;

    const GraphicsCaps& caps = GetGraphicsCaps();
    const FormatTableGLES& formats = api.GetFormats();
    const FormatRowGLES& row = formats.Row(plan.row);
    const uint32_t target = api.GetTextureTarget(dimension);
    api.BindTexture(texture, dimension);
    if (caps.gles.textureSwizzleMode == 2 &&
        (format == kTexFormatAlpha8 || format == kTexFormatBGR24 || format == kTexFormatR16 || format == kTexFormatBGRA32))
        // The swizzle of the uploaded row: a BGR source is already converted to RGB, so it takes
        // the RGB row's swizzle rather than swapping the channels a second time.
        SetTextureSwizzle(api, target, row.swizzle);

    uint8_t* temp = nullptr;
    if ((plan.decompress || plan.convert) && data != nullptr)
    {
        const int64_t bytes = CalculateImageSize(width, height, plan.uploadFormat) * depth;
        temp = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTexture, size_t(bytes)));
        if (temp == nullptr)
        {
            ReportRefusal("UploadTexture", format, "out of memory for the conversion buffer");
            return 0;
        }
    }
    if (plan.decompress && data != nullptr)
        PrintSoftwareDecompressionWarning(format);

    int32_t levels = mipCount;
    if (row.flags & kGLESFormatImmutable)
        levels = api.AllocateTexture(texture, dimension, plan.row, mipCount, width, height, depth);
    else
        api.SetTextureLevelRange(target, mipCount, mipCount);
    api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const uint8_t* src = static_cast<const uint8_t*>(data);
    const uint8_t* end = src + (data != nullptr ? needed : 0);
    int64_t total = 0;
    for (int32_t face = 0; face < faces; ++face)
        for (int32_t m = 0; m < mipCount; ++m)
        {
            const int32_t w = MipLevelSize(width, m), h = MipLevelSize(height, m), d = MipLevelSize(depth, m);
            const int64_t srcBytes = CalculateImageSize(w, h, format) * d;
            const int64_t uploadBytes = CalculateImageBlockBytes(w, h, plan.uploadFormat) * d;
            if (m < levels)
            {
                const uint8_t* levelData = src;
                if (temp != nullptr)
                {
                    PrepareLevel(plan, format, w, h, d, src, end - src, temp);
                    levelData = temp;
                }
                api.UploadTextureLevel(texture, dimension, dimension == 4 ? face : -1, plan.row, m, w, h, d,
                                       int32_t(uploadBytes), levelData);
                total += uploadBytes;
            }
            if (src != nullptr)
                src += srcBytes;
        }
    if (temp != nullptr)
        VEXEL_FREE(kMemTexture, temp);
    return total;
}

bool UploadTextureSubDataGLES(GLESApi& api, uint32_t texture, int32_t format, const void* data, int64_t dataSize,
                              int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorSpace)
{
    const UploadPlan plan = PlanUpload(api, format, colorSpace);
    if (plan.error != nullptr)
    {
        ReportRefusal("UploadTextureSubData", format, plan.error);
        return false;
    }
    if (data == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || mip < 0)
    {
        ReportRefusal("UploadTextureSubData", format, "no data or a bad rectangle");
        return false;
    }
    const int64_t needed = CalculateImageBlockBytes(width, height, format);
    if (dataSize < needed)
    {
        char message[200];
        std::snprintf(message, sizeof(message),
                      "UploadTextureSubData: %lld bytes are too few for a %dx%d rectangle of format %d (%lld needed)",
                      static_cast<long long>(dataSize), width, height, format, static_cast<long long>(needed));
        ErrorString(message);
        return false;
    }
    const FormatRowGLES& row = api.GetFormats().Row(plan.row);
    api.BindTexture(texture, 2);
    api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (plan.uploadFormat == format)
    {
        if (row.flags & kGLESFormatCompressed)
            api.gl.glCompressedTexSubImage2D(GL_TEXTURE_2D, mip, x, y, width, height, row.internalFormat,
                                             GLsizei(needed), data);
        else
            api.gl.glTexSubImage2D(GL_TEXTURE_2D, mip, x, y, width, height, row.format, row.type, data);
        return true;
    }
    // Decoders work on whole blocks: the buffer covers at least one block of the source format.
    const int32_t edge = GetMinimumBlockDimension(format);
    const int32_t bufferW = width > edge ? width : edge, bufferH = height > edge ? height : edge;
    uint8_t* temp = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTexture, size_t(CalculateImageSize(bufferW, bufferH, plan.uploadFormat))));
    if (temp == nullptr)
        return false;
    bool ok;
    if (plan.decompress)
    {
        PrintSoftwareDecompressionWarning(format);
        ok = DecompressTextureForUpload(format, width, height, data, dataSize, width, height, temp);
    }
    else
        ok = ConvertImageSlices(format, plan.uploadFormat, width, height, 1, data, temp);
    if (ok)
        api.gl.glTexSubImage2D(GL_TEXTURE_2D, mip, x, y, width, height, row.format, row.type, temp);
    else
        ReportRefusal("UploadTextureSubData", format, "the data could not be decoded");
    VEXEL_FREE(kMemTexture, temp);
    return ok;
}
