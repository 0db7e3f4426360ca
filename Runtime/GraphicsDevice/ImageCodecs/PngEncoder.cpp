#include <png.h>
#include <cstring>
#include "Platform/Darwin/FileReplacing.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
void AppendPNGBytes(png_structp png, png_bytep bytes, size_t length)
{
    dynamic_array<uint8_t>& out = *static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
    const size_t size = out.size();
    if (size + length > out.capacity())
    {
        const size_t grown = out.capacity() + out.capacity() / 2;
        if (!out.reserve(size + length > grown ? size + length : grown))
            png_error(png, "out of memory");
    }
    out.resize_uninitialized(size + length);
    std::memcpy(out.data() + size, bytes, length);
}

void FlushPNG(png_structp) {}

// libpng's part, in a function of its own: nothing in it owns resources across the long jump.
bool WritePNG(const ImageReference& image, dynamic_array<uint8_t>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, &AppendPNGBytes, &FlushPNG);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8,
                 image.GetFormat() == kTexFormatRGBA32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = image.GetHeight() - 1; y >= 0; --y)
        png_write_row(png, image.GetRowPtr(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}

bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& output)
{
    output.clear();
    if (!image.HasData())
        return false;
    const int32_t format = HasAlphaTextureFormat(image.GetFormat()) ? kTexFormatRGBA32 : kTexFormatRGB24;
    Image converted;
    const ImageReference* source = &image;
    if (image.GetFormat() != format)
    {
        converted.ReformatImage(image.GetWidth(), image.GetHeight(), format, true);
        if (!converted.HasData() || !converted.BlitImage(image, 0))
            return false;
        source = &converted;
    }
    output.reserve(4096);
    if (!WritePNG(*source, output))
    {
        output.clear();
        return false;
    }
    return !output.empty();
}

bool WriteImageToPNGFile(const ImageReference& image, const std::string& path, std::string* error)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    if (!EncodeImageToPNG(image, bytes))
    {
        if (error != nullptr)
            *error = "the image could not be encoded as PNG";
        return false;
    }
    return WriteFileReplacing(path, bytes.data(), bytes.size(), error);
}
