// The owning Image and the image operations over ImageReference views; scaling goes through
// stb_image_resize with its scratch memory from the per-frame temporary allocator.
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

#define STBIR_MALLOC(size, context) ((void)(context), VEXEL_MALLOC(kMemTempAlloc, (size)))
#define STBIR_FREE(pointer, context) ((void)(context), VEXEL_FREE(kMemTempAlloc, (pointer)))
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

namespace
{
int64_t BufferBytes(int32_t width, int32_t height, int32_t format) { return Image::ComputeByteSize(width, height, format); }

// The working formats of the scaled blit, in the order they are preferred.
int32_t ScaleWorkingFormat(int32_t a, int32_t b)
{
    static const int32_t kWorking[] = {kTexFormatAlpha8, kTexFormatRGB24,    kTexFormatBGR24,     kTexFormatRGBA32,   kTexFormatBGRA32,
                                       kTexFormatARGB32, kTexFormatRGBFloat, kTexFormatARGBFloat, kTexFormatRGBAFloat};
    for (int32_t f : kWorking)
        if (f == a || f == b)
            return f;
    if (a == kTexFormatARGB4444 || b == kTexFormatARGB4444)
        return kTexFormatARGB32;
    if (a == kTexFormatRGBA4444 || b == kTexFormatRGBA4444)
        return kTexFormatRGBA32;
    if (a == kTexFormatRGB565 || b == kTexFormatRGB565)
        return kTexFormatRGB24;
    return 0;
}

bool Resize(const ImageReference& destination, const ImageReference& source)
{
    const int32_t f = source.GetFormat();
    const bool isFloat = f == kTexFormatRGBFloat || f == kTexFormatARGBFloat || f == kTexFormatRGBAFloat;
    int channels = 4, alpha = 3;
    if (f == kTexFormatAlpha8)
        channels = 1, alpha = 0;
    else if (f == kTexFormatRGB24 || f == kTexFormatBGR24 || f == kTexFormatRGBFloat)
        channels = 3, alpha = STBIR_ALPHA_CHANNEL_NONE;
    else if (f == kTexFormatARGB32 || f == kTexFormatARGBFloat)
        alpha = 0;
    const stbir_filter horizontal = destination.GetWidth() < source.GetWidth() ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
    const stbir_filter vertical = destination.GetHeight() < source.GetHeight() ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
    return stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(),
                        destination.GetImageData(), destination.GetWidth(), destination.GetHeight(), destination.GetRowBytes(),
                        isFloat ? STBIR_TYPE_FLOAT : STBIR_TYPE_UINT8, channels, alpha, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                        horizontal, vertical, STBIR_COLORSPACE_LINEAR, nullptr) != 0;
}
}

bool ScaleImageWithFilter(const ImageReference& destination, const ImageReference& source)
{
    const int32_t c = ScaleWorkingFormat(source.GetFormat(), destination.GetFormat());
    if (c == 0)
        return false;
    const bool sourceIn = source.GetFormat() == c, destinationIn = destination.GetFormat() == c;
    if (sourceIn && destinationIn)
        return Resize(destination, source);
    if (sourceIn)
    {
        Image temporary(destination.GetWidth(), destination.GetHeight(), c);
        return Resize(temporary, source) && destination.BlitImage(temporary, 0);
    }
    if (destinationIn)
    {
        Image temporary(source.GetWidth(), source.GetHeight(), c);
        return temporary.BlitImage(source, 0) && Resize(destination, temporary);
    }
    Image from(source.GetWidth(), source.GetHeight(), c), to(destination.GetWidth(), destination.GetHeight(), c);
    return from.BlitImage(source, 0) && Resize(to, from) && destination.BlitImage(to, 0);
}

int64_t Image::ComputeByteSize(int64_t width, int64_t height, int32_t format)
{
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX || !IsImageFormat(format))
        return 0;
    const unsigned __int128 bytes = (unsigned __int128)width * (unsigned __int128)height * unsigned(GetBytesFromTextureFormat(format));
    return bytes > (unsigned __int128)(INT64_MAX / 4) ? 0 : int64_t(bytes);
}

uint8_t* Image::Allocate(int32_t width, int32_t height, int32_t format)
{
    const int64_t bytes = BufferBytes(width, height, format);
    if (bytes <= 0)
        return nullptr;
    uint8_t* buffer = static_cast<uint8_t*>(AllocateWithLabel(size_t(bytes + 16), 16, kMemNewDelete,
                                                              kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (buffer != nullptr)
        std::memset(buffer, 0, size_t(bytes + 16));
    return buffer;
}

void Image::TakeShape(int32_t width, int32_t height, int32_t format)
{
    // Without a buffer the image is empty, so nothing walks rows it does not have.
    m_Width = m_Owned != nullptr ? width : 0;
    m_Height = m_Owned != nullptr ? height : 0;
    m_Format = format;
    m_RowBytes = GetRowBytesFromWidthAndFormat(m_Width, format);
    m_Data = m_Owned;
}

Image::Image(int32_t width, int32_t height, int32_t format)
{
    ReformatImage(width, height, format, true);
}

Image::~Image()
{
    if (m_Owned != nullptr)
        VEXEL_FREE(kMemNewDelete, m_Owned);
}

void Image::ReformatImage(int32_t width, int32_t height, int32_t format, bool shrinkAllowed)
{
    const int64_t needed = BufferBytes(width, height, format);
    const int64_t newSize = needed > 0 ? needed + GetBytesFromTextureFormat(format) : 0;
    const bool keep = m_Owned != nullptr && needed > 0 &&
                      (shrinkAllowed ? m_Capacity == newSize : m_Capacity >= newSize);
    if (!keep)
    {
        if (m_Owned != nullptr)
            VEXEL_FREE(kMemNewDelete, m_Owned);
        m_Owned = Allocate(width, height, format);
        m_Capacity = m_Owned != nullptr ? newSize : 0;
    }
    TakeShape(width, height, format);
}

void Image::SetImage(const ImageReference& source, bool shrinkAllowed)
{
    if (source.GetImageData() != nullptr && source.GetImageData() == m_Data)
        return;
    ReformatImage(source.GetWidth(), source.GetHeight(), source.GetFormat(), shrinkAllowed);
    BlitImage(source, 0);
}

void Image::ResizeImage(int32_t width, int32_t height, int32_t format, int32_t blitMode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    uint8_t* buffer = Allocate(width, height, format);
    ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format, buffer).BlitImage(*this, blitMode);
    if (m_Owned != nullptr)
        VEXEL_FREE(kMemNewDelete, m_Owned);
    m_Owned = buffer;
    const int64_t bytes = BufferBytes(width, height, format);
    m_Capacity = buffer != nullptr ? bytes + GetBytesFromTextureFormat(format) : 0;
    TakeShape(width, height, format);
}

void FlipImageY(const ImageReference& image) { FlipImageVertically(image); }

void CopyImageAt(const ImageReference& destination, const ImageReference& source, int32_t x, int32_t y)
{
    BlitImageAt(source, destination, x, y);
}

void PadImageEdges(const ImageReference& image, int32_t contentWidth, int32_t contentHeight)
{
    if (!image.HasData() || contentWidth <= 0 || contentHeight <= 0)
        return;
    const int32_t bytes = GetBytesFromTextureFormat(image.GetFormat());
    const int32_t cw = contentWidth < image.GetWidth() ? contentWidth : image.GetWidth();
    const int32_t ch = contentHeight < image.GetHeight() ? contentHeight : image.GetHeight();
    for (int32_t y = 0; y < ch; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int32_t x = cw; x < image.GetWidth(); ++x)
            std::memcpy(row + int64_t(x) * bytes, row + int64_t(cw - 1) * bytes, size_t(bytes));
    }
    const size_t rowBytes = size_t(image.GetWidth()) * size_t(bytes);
    for (int32_t y = ch; y < image.GetHeight(); ++y)
        std::memcpy(image.GetRowPtr(y), image.GetRowPtr(ch - 1), rowBytes);
}

void CreateMipMaps(uint8_t* data, int32_t width, int32_t height, int32_t depth, int32_t format)
{
    const int32_t bytes = GetBytesFromTextureFormat(format);
    if (data == nullptr || bytes == 0 || width <= 0 || height <= 0 || depth <= 0)
        return;
    const int32_t levels = CalculateMipMapCount3D(width, height, depth);
    uint8_t* level = data;
    int32_t w = width, h = height, d = depth;
    for (int32_t m = 1; m < levels; ++m)
    {
        uint8_t* next = level + int64_t(w) * h * d * bytes;
        const int32_t nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1, nd = d > 1 ? d / 2 : 1;
        const int64_t oldSlice = int64_t(w) * h * bytes, newSlice = int64_t(nw) * nh * bytes;
        if (depth < 2)
            ImageReference(nw, nh, nw * bytes, format, next).BlitImage(ImageReference(w, h, w * bytes, format, level), 2);
        else
        {
            uint8_t* temporary = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTempAlloc, size_t(newSlice)));
            for (int32_t u = 0; u < nd; ++u)
            {
                uint8_t* slice = next + u * newSlice;
                const int32_t a = 2 * u, b = 2 * u + 1 < d ? 2 * u + 1 : 2 * u;
                ImageReference(nw, nh, nw * bytes, format, slice).BlitImage(ImageReference(w, h, w * bytes, format, level + a * oldSlice), 2);
                ImageReference(nw, nh, nw * bytes, format, temporary).BlitImage(ImageReference(w, h, w * bytes, format, level + b * oldSlice), 2);
                for (int64_t i = 0; i < newSlice; ++i)
                    slice[i] = uint8_t((slice[i] + temporary[i]) >> 1);
            }
            VEXEL_FREE(kMemTempAlloc, temporary);
        }
        level = next;
        w = nw, h = nh, d = nd;
    }
}

void CopyBlockImage(int32_t format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* destination,
                    int32_t destinationWidth, int32_t destinationHeight, bool pad)
{
    if (source == nullptr || destination == nullptr || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const bool eightBytes = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 || format == kTexFormatATC_RGB4 ||
                            format == 41 || format == 42 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1;
    const int64_t blockBytes = eightBytes ? 8 : 16;
    static const int32_t kEdges[6] = {4, 5, 6, 8, 10, 12};
    const int32_t edge = IsASTCFormat(format) ? kEdges[(format - 48) % 6] : 4;
    const int64_t sourceRow = (sourceWidth + edge - 1) / edge * blockBytes;
    const int64_t destinationRow = (destinationWidth + edge - 1) / edge * blockBytes;
    const int32_t sourceRows = (sourceHeight + edge - 1) / edge, destinationRows = (destinationHeight + edge - 1) / edge;
    const int64_t copied = sourceRow < destinationRow ? sourceRow : destinationRow;
    for (int32_t row = 0; row < sourceRows && row < destinationRows; ++row)
    {
        std::memcpy(destination + row * destinationRow, source + row * sourceRow, size_t(copied));
        if (pad)
            std::memset(destination + row * destinationRow + copied, 0, size_t(destinationRow - copied));
    }
    if (pad)
        for (int32_t row = sourceRows; row < destinationRows; ++row)
            std::memset(destination + row * destinationRow, 0, size_t(destinationRow));
}

void ConvertNormalMapToRGBA(const ImageReference& image)
{
    if (!image.HasData() || GetBytesFromTextureFormat(image.GetFormat()) != 4)
        return;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x)
        {
            uint8_t* p = image.GetRowPtr(y) + x * 4;
            const float nx = p[3] / 255.0f * 2.0f - 1.0f, ny = p[1] / 255.0f * 2.0f - 1.0f;
            const float z2 = 1.0f - nx * nx - ny * ny;
            const float z = z2 < 0.0f ? 0.0f : std::sqrt(z2) * 255.0f;
            p[0] = p[3];
            p[2] = uint8_t(z > 255.0f ? 255 : int32_t(z));
            p[3] = 255;
        }
}
