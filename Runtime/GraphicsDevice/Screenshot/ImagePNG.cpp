#include "Runtime/GraphicsDevice/Screenshot/ImagePNG.h"
#include <png.h>
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Foundation/Utilities/FolderUtilities.h"

namespace
{
void AppendPNGBytes(png_structp png, png_bytep bytes, png_size_t length)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

void FlushPNG(png_structp) {}
}

bool EncodeImagePNG(const ImageReference& image, std::vector<uint8_t>& out)
{
    out.clear();
    const int32_t format = image.GetFormat();
    if (!image.HasData() || (format != kTexFormatRGBA32 && format != kTexFormatRGB24))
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
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8,
                 format == kTexFormatRGBA32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are stored bottom-up; PNG starts at the top.
    for (int32_t y = image.GetHeight() - 1; y >= 0; --y)
        png_write_row(png, image.GetRowPtr(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteImagePNG(const ImageReference& image, const std::string& path, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!EncodeImagePNG(image, bytes))
    {
        if (error != nullptr)
            *error = "the image could not be encoded as PNG";
        return false;
    }
    return WriteFileReplacing(path, bytes.data(), bytes.size(), error);
}
