#include "Runtime/GraphicsDevice/Screenshot/Image.h"
#include <cstdio>
#include <cstring>
#include <limits>
#include <png.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Utilities/FolderUtilities.h"

namespace
{
uint8_t* AllocatePixels(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    return static_cast<uint8_t*>(AllocateWithLabel(bytes, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

void AppendPNGBytes(png_structp png, png_bytep bytes, png_size_t length)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

void FlushPNG(png_structp) {}
}

size_t Image::ComputeByteSize(int64_t width, int64_t height, ImageFormat format)
{
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int32_t>::max() || height > std::numeric_limits<int32_t>::max())
        return 0;
    const unsigned __int128 bytes = (unsigned __int128)width * (unsigned __int128)height * (format == kImageFormatRGBA32 ? 4u : 3u);
    if (bytes > std::numeric_limits<size_t>::max() / 2)
        return 0;
    return size_t(bytes);
}

Image::Image(int32_t width, int32_t height, ImageFormat format)
    : m_Width(width), m_Height(height), m_Format(format), m_Data(nullptr)
{
    const size_t bytes = ComputeByteSize(width, height, format);
    m_Data = AllocatePixels(bytes);
    if (m_Data != nullptr)
        memset(m_Data, 0, bytes);
    else
        m_Width = m_Height = 0;
}

Image::~Image()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemTexture);
}

bool Image::Reformat(ImageFormat format)
{
    if (format == m_Format || m_Data == nullptr)
    {
        m_Format = format;
        return m_Data != nullptr;
    }
    uint8_t* converted = AllocatePixels(ComputeByteSize(m_Width, m_Height, format));
    if (converted == nullptr)
        return false;
    const size_t pixels = size_t(m_Width) * size_t(m_Height);
    const uint8_t* from = m_Data;
    uint8_t* to = converted;
    for (size_t i = 0; i < pixels; ++i)
    {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        if (format == kImageFormatRGBA32)
        {
            to[3] = 255;
            from += 3;
            to += 4;
        }
        else
        {
            from += 4;
            to += 3;
        }
    }
    FreeWithLabel(m_Data, kMemTexture);
    m_Data = converted;
    m_Format = format;
    return true;
}

bool Image::EncodePNG(std::vector<uint8_t>& out) const
{
    out.clear();
    if (m_Data == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by longjmp; nothing here owns resources across it but libpng's own.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, &AppendPNGBytes, &FlushPNG);
    png_set_IHDR(png, info, png_uint_32(m_Width), png_uint_32(m_Height), 8,
                 m_Format == kImageFormatRGBA32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are stored bottom-up; PNG starts at the top.
    for (int32_t y = m_Height - 1; y >= 0; --y)
        png_write_row(png, m_Data + size_t(y) * GetRowBytes());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Image::WritePNG(const std::string& path, std::string* error) const
{
    std::vector<uint8_t> bytes;
    if (!EncodePNG(bytes))
    {
        if (error != nullptr)
            *error = "the image could not be encoded as PNG";
        return false;
    }
    return WriteFileReplacing(path, bytes.data(), bytes.size(), error);
}
