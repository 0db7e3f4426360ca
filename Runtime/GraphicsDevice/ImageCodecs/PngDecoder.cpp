#include "Runtime/GraphicsDevice/ImageCodecs/PngDecoder.h"
#include <png.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
const double kScreenGamma = 2.0;
}

PngDecoder::~PngDecoder() { Destroy(); }

void PngDecoder::Destroy()
{
    if (m_Png != nullptr)
        png_destroy_read_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr, nullptr);
    m_Png = nullptr;
    m_Info = nullptr;
}

void PngDecoder::ReadPngBytes(png_structp png, png_bytep buffer, size_t count)
{
    PngDecoder& decoder = *static_cast<PngDecoder*>(png_get_io_ptr(png));
    if (decoder.Read(buffer, count) < count)
        png_error(png, "Read Error");
}

void PngDecoder::ReadHeader()
{
    Destroy();
    if (m_Failed)
        return;
    m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (m_Png != nullptr)
        m_Info = png_create_info_struct(m_Png);
    if (m_Png == nullptr || m_Info == nullptr)
    {
        Destroy();
        SetFailed();
        return;
    }
    png_set_read_fn(m_Png, this, &PngDecoder::ReadPngBytes);
    // libpng reports errors by long jump; nothing between here and the jump owns resources.
    if (setjmp(png_jmpbuf(m_Png)))
    {
        Destroy();
        SetFailed();
        return;
    }
    png_read_info(m_Png, m_Info);
    m_Width = png_get_image_width(m_Png, m_Info);
    m_Height = png_get_image_height(m_Png, m_Info);
}

void PngDecoder::Decode(void* destination, int32_t rowBytes, bool flipVertically, int32_t format)
{
    if (m_Failed || m_Png == nullptr)
        return;
    if ((format != kTexFormatRGBA32 && format != kTexFormatARGB32 && format != kTexFormatBGRA32) || destination == nullptr ||
        rowBytes <= 0)
    {
        Destroy();
        SetFailed();
        return;
    }
    // Allocated before the jump scope, freed after it on both ways out.
    png_bytep* volatile rows = static_cast<png_bytep*>(VEXEL_MALLOC(kMemTexture, sizeof(png_bytep) * (m_Height > 0 ? m_Height : 1)));
    if (rows == nullptr || setjmp(png_jmpbuf(m_Png)))
    {
        VEXEL_FREE(kMemTexture, rows);
        Destroy();
        SetFailed();
        return;
    }
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(m_Png, m_Info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(m_Png, m_Info, PNG_INFO_tRNS) != 0;
    if (format == kTexFormatBGRA32)
    {
        png_set_bgr(m_Png);
        if (!hasAlpha)
            png_set_filler(m_Png, 0xFF, PNG_FILLER_AFTER);
    }
    else if (format == kTexFormatARGB32)
    {
        if (!hasAlpha)
            png_set_filler(m_Png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(m_Png);
    }
    else if (!hasAlpha)
        png_set_filler(m_Png, 0xFF, PNG_FILLER_AFTER);
    png_set_strip_16(m_Png);
    png_set_packing(m_Png);
    if (!m_StrictCRC)
        png_set_crc_action(m_Png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(m_Png);
    if (png_get_valid(m_Png, m_Info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(m_Png);
    double fileGamma = 0.0;
    if (png_get_gAMA(m_Png, m_Info, &fileGamma))
        png_set_gamma(m_Png, kScreenGamma, fileGamma);
    const int passes = png_set_interlace_handling(m_Png);
    png_read_update_info(m_Png, m_Info);
    // The destination holds rowBytes per row: a row that would not fit is refused, not written.
    if (png_get_rowbytes(m_Png, m_Info) > size_t(rowBytes))
        png_error(m_Png, "destination rows too short");
    uint8_t* base = static_cast<uint8_t*>(destination);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = base + size_t(flipVertically ? height - 1 - y : y) * size_t(rowBytes);
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(m_Png, rows, nullptr, height);
    png_read_end(m_Png, nullptr);
    VEXEL_FREE(kMemTexture, rows);
}
