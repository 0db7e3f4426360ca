#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
// Bytes per pixel of the uncompressed formats 0 to 23 (21 YUY2, 22 RGB9e5, 23 RGB float).
const int8_t kPixelBytes[24] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 4, 2, 4, 8, 4, 8, 16, 2, 4, 12};

struct BlockShape
{
    int8_t width, height, bytes;
};

// Block shape of a compressed format; zero bytes when the format has no fixed block size.
BlockShape BlockOf(int32_t format)
{
    switch (format)
    {
        case 10: case 26: case 34: case 35: case 41: case 42: case 45: case 46: return {4, 4, 8};
        case 11: case 12: case 24: case 25: case 27: case 36: case 43: case 44: case 47: return {4, 4, 16};
        case 30: case 31: return {8, 4, 8};
        case 32: case 33: return {4, 4, 8};
        default: break;
    }
    if (format >= 48 && format <= 59)
    {
        static const int8_t kEdges[6] = {4, 5, 6, 8, 10, 12};
        const int8_t edge = kEdges[(format - 48) % 6];
        return {edge, edge, 16};
    }
    return {0, 0, 0};
}
}

bool IsCompressedTextureFormat(int32_t format)
{
    return (format >= 10 && format <= 12) || (format >= 24 && format <= 36) || (format >= 41 && format <= 59);
}

int32_t GetBytesFromTextureFormat(int32_t format)
{
    return (format >= 0 && format < 24 && !IsCompressedTextureFormat(format)) ? kPixelBytes[format] : 0;
}

int32_t GetRowBytesFromWidthAndFormat(int32_t width, int32_t format)
{
    return width > 0 ? width * GetBytesFromTextureFormat(format) : 0;
}

int64_t CalculateImageSize(int32_t width, int32_t height, int32_t format)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (!IsCompressedTextureFormat(format))
        return int64_t(width) * height * GetBytesFromTextureFormat(format);
    if (format >= 30 && format <= 33)
    {
        // PVRTC images hold at least 2 x 2 blocks.
        const bool twoBit = format <= 31;
        const int64_t w = width < (twoBit ? 16 : 8) ? (twoBit ? 16 : 8) : width;
        const int64_t h = height < 8 ? 8 : height;
        return w * h * (twoBit ? 2 : 4) / 8;
    }
    const BlockShape block = BlockOf(format);
    if (block.bytes == 0)
        return 0;
    const int64_t bx = (int64_t(width) + block.width - 1) / block.width;
    const int64_t by = (int64_t(height) + block.height - 1) / block.height;
    return bx * by * block.bytes;
}

int64_t CalculateMipChainSize(int32_t width, int32_t height, int32_t format, int32_t mipCount)
{
    int64_t total = 0;
    for (int32_t m = 0; m < mipCount && m < 32; ++m)
    {
        const int32_t w = width >> m > 0 ? width >> m : 1;
        const int32_t h = height >> m > 0 ? height >> m : 1;
        total += CalculateImageSize(w, h, format);
    }
    return total;
}

int32_t GetMinimumBlockDimension(int32_t format)
{
    if (format == 30 || format == 31)
        return 16;
    if (format == 32 || format == 33)
        return 8;
    if ((format >= 10 && format <= 12) || format == 34 || format == 35 || format == 36 ||
        (format >= 41 && format <= 47))
        return 4;
    return 1;
}
