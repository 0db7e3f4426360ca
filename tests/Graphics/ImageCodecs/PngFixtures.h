// PNG files made in the tests with libpng's own writer, for the chunks and layouts the engine's
// writer never produces: palettes with transparency, 16-bit grey, gamma chunks and interlacing.
#pragma once
#include <png.h>
#include <cstdint>
#include <vector>

namespace pngfixtures
{
struct PngSpec
{
    int32_t width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlace = false;
    double gamma = 0.0;                  // written as a gAMA chunk when positive
    std::vector<png_color> palette;      // colour type palette
    std::vector<png_byte> transparency;  // tRNS alphas of the palette entries
    std::vector<uint8_t> rows;           // top row first, packed as the colour type and depth say
};

inline void AppendBytes(png_structp png, png_bytep bytes, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}
inline void Flush(png_structp) {}

inline std::vector<uint8_t> MakePng(const PngSpec& spec)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &AppendBytes, &Flush);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colorType,
                 spec.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    if (spec.gamma > 0.0)
        png_set_gAMA(png, info, spec.gamma);
    png_write_info(png, info);
    if (spec.bitDepth == 16)
        png_set_swap(png);  // rows are given in host (little-endian) order
    const size_t rowBytes = spec.rows.size() / size_t(spec.height);
    std::vector<png_bytep> rows;
    for (int32_t y = 0; y < spec.height; ++y)
        rows.push_back(const_cast<png_bytep>(spec.rows.data() + size_t(y) * rowBytes));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
}
