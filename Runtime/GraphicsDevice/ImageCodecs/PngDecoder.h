// PngDecoder: PNG through libpng into 8-bit RGBA32, ARGB32 or BGRA32 rows: 16-bit channels
// stripped, palettes, low bit depths and transparency chunks expanded, grey made RGB, images
// without alpha given an opaque alpha, a file gamma corrected to screen gamma 2.0, interlacing
// handled. CRC errors are ignored unless the strict-CRC flag is set.
#pragma once
#include "Runtime/GraphicsDevice/ImageCodecs/ImageDecoder.h"

struct png_struct_def;
struct png_info_def;

class PngDecoder : public ImageDecoder
{
public:
    PngDecoder() = default;
    ~PngDecoder() override;
    void ReadHeader() override;
    void Decode(void* destination, int32_t rowBytes, bool flipVertically, int32_t format) override;
    // Set before the reader: CRC errors then stop the read.
    void SetStrictCRC(bool strict) { m_StrictCRC = strict; }

private:
    void Destroy();
    // libpng's read callback: raises "Read Error" when fewer bytes come than asked.
    static void ReadPngBytes(png_struct_def* png, unsigned char* buffer, size_t count);
    png_struct_def* m_Png = nullptr;
    png_info_def* m_Info = nullptr;
    bool m_StrictCRC = false;
};
