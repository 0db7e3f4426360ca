#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Color.h"

namespace
{
// Bytes per pixel of the uncompressed formats 0 to 23 (21 Packed16, 23 RGB float); 22 is a valid
// number without a size.
const int8_t kPixelBytes[24] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 4, 2, 4, 8, 4, 8, 16, 2, 0, 12};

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
    return (format >= 10 && format <= 12) || (format >= 28 && format <= 36) || (format >= 41 && format <= 47);
}

bool NeedsSoftwareDecompression(int32_t format, const GraphicsCaps& caps)
{
    return (IsCompressedTextureFormat(format) || IsASTCFormat(format)) && !caps.supportsTextureFormat[format];
}

void PrintSoftwareDecompressionWarning(int32_t format)
{
    const char* family = nullptr;
    if (format >= 10 && format <= 12)
        family = "DXT";
    else if (format >= 30 && format <= 33)
        family = "PVRTC";
    else if (format == 34)
        family = "ETC";
    else if (format == 35 || format == 36)
        family = "ATC";
    else if (format >= 41 && format <= 44)
        family = "EAC";
    else if (format >= 45 && format <= 47)
        family = "ETC2";
    else if (format >= 48 && format <= 59)
        family = "ASTC";
    else if (format == 28 || format == 29)
        family = "Crunch";
    if (family != nullptr)
        ConsolePrintf("WARNING: %s texture format is not supported, decompressing texture\n", family);
    else
        ConsolePrintf("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n", format);
}

int32_t GetBytesFromTextureFormat(int32_t format)
{
    if (format == kTexFormatABGR32)
        return 4;
    return (format >= 0 && format < 24 && !IsCompressedTextureFormat(format)) ? kPixelBytes[format] : 0;
}

int32_t GetRowBytesFromWidthAndFormat(int32_t width, int32_t format)
{
    return width > 0 ? width * GetBytesFromTextureFormat(format) : 0;
}

int64_t CalculateImageBlockBytes(int32_t width, int32_t height, int32_t format)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (!IsCompressedTextureFormat(format) && !IsASTCFormat(format))
        return int64_t(width) * height * GetBytesFromTextureFormat(format);
    if (format >= 30 && format <= 33)
    {
        // PVRTC images hold at least 2 x 2 blocks.
        const bool twoBit = format <= 31;
        const int64_t w = width < (twoBit ? 16 : 8) ? (twoBit ? 16 : 8) : width;
        const int64_t h = height < 8 ? 8 : height;
        return (w * h * (twoBit ? 2 : 4) + 7) / 8;
    }
    const BlockShape block = BlockOf(format);
    if (block.bytes == 0)
        return 0;
    const int64_t bx = (int64_t(width) + block.width - 1) / block.width;
    const int64_t by = (int64_t(height) + block.height - 1) / block.height;
    return bx * by * block.bytes;
}

int64_t CalculateImageSize(int32_t width, int32_t height, int32_t format)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t w = width, h = height;
    switch (format)
    {
        // The ETC, EAC and ETC2 families are sized by their bits per pixel, not by whole blocks.
        case 34: case 41: case 42: case 45: case 46:
            return ((h < 4 ? 4 : h) * (w < 4 ? 16 : 4 * w) + 7) / 8;
        case 43: case 44: case 47:
            return ((w < 4 ? 32 : 8 * w) * (h < 4 ? 4 : h) + 7) / 8;
        case 21:
            return w * h * 2;
        default:
            return CalculateImageBlockBytes(width, height, format);
    }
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

int64_t CalculateMipChainReadSlack(int32_t width, int32_t height, int32_t format, int32_t mipCount)
{
    int64_t slack = 0;
    for (int32_t m = 0; m < mipCount && m < 32; ++m)
    {
        const int32_t w = width >> m > 0 ? width >> m : 1;
        const int32_t h = height >> m > 0 ? height >> m : 1;
        const int64_t over = CalculateImageBlockBytes(w, h, format) - CalculateImageSize(w, h, format);
        if (over > slack)
            slack = over;
    }
    return slack;
}

uint32_t CalculateImageMipMapSize(int32_t width, int32_t height, int32_t format, int32_t levelCount)
{
    if (width <= 0 || height <= 0 || levelCount <= 0)
        return 0;
    return uint32_t(CalculateMipChainSize(width, height, format, levelCount));
}

int32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth)
{
    uint32_t largest = uint32_t(width);
    if (uint32_t(height) > largest)
        largest = uint32_t(height);
    if (uint32_t(depth) > largest)
        largest = uint32_t(depth);
    int32_t bits = 0;
    while (largest > 1)
    {
        largest >>= 1;
        ++bits;
    }
    return bits + 1;
}

uint32_t CalculateMipMapSize(int32_t width, int32_t height, int32_t format)
{
    return CalculateImageMipMapSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

int32_t GetTextureFormatExtraSize(int32_t format)
{
    return IsCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format);
}

bool IsValidTextureFormat(int32_t format)
{
    return (format >= 1 && format <= 22) || (format >= 30 && format <= 36) || (format >= 41 && format <= 61);
}

bool IsASTCFormat(int32_t format) { return format >= 48 && format <= 59; }

int32_t GetTextureFormatBlockSize(int32_t format)
{
    return ((format >= 10 && format <= 12) || (format >= 34 && format <= 36) || (format >= 41 && format <= 47)) ? 4 : 1;
}

int32_t GetTextureFormatMinimumLevelSize(int32_t format) { return GetMinimumBlockDimension(format); }

bool HasAlphaTextureFormat(int32_t format)
{
    switch (format)
    {
        case 1: case 2: case 4: case 5: case 6: case 9: case 11: case 12: case 13: case 14: case 17: case 20:
        case 31: case 33: case 36: case 46: case 47:
            return true;
        default:
            return format >= 54 && format <= 59;
    }
}

bool IsHalfFloatFormat(int32_t format) { return format >= 15 && format <= 17; }

bool IsFloatFormat(int32_t format) { return format == 6 || format == 18 || format == 19 || format == 20 || format == 23; }

bool IsImageFormat(int32_t format)
{
    return (format >= 1 && format <= 8) || (format >= 13 && format <= 21) || format == 23 || format == 1000;
}

namespace
{
constexpr TextureFormatLayout Integer(uint32_t bytes, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t r0, uint32_t r1,
                                      uint32_t r2, uint32_t g0, uint32_t g1, uint32_t g2, uint32_t b0, uint32_t b1,
                                      uint32_t b2)
{
    return TextureFormatLayout{1, bytes, {0, 0, 0}, {{a0, a1, a2}, {r0, r1, r2}, {g0, g1, g2}, {b0, b1, b2}}};
}

// Element indices of A, R, G, B in a float or half pixel; -1 for an absent channel.
constexpr TextureFormatLayout Elements(uint32_t kind, uint32_t bytes, int a, int r, int g, int b)
{
    const int e[4] = {a, r, g, b};
    TextureFormatLayout layout{kind, bytes, {0, 0, 0}, {}};
    for (int c = 0; c < 4; ++c)
        if (e[c] >= 0)
        {
            layout.channels[c][0] = 1;
            layout.channels[c][1] = uint32_t(e[c]);
            layout.channels[c][2] = 1u << e[c];
        }
    return layout;
}

const TextureFormatLayout kLayoutRGBA32 = Integer(4, 8, 24, 0xFF000000, 8, 0, 0xFF, 8, 8, 0xFF00, 8, 16, 0xFF0000);
const TextureFormatLayout kLayoutAlpha8 = Integer(1, 8, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0);
const TextureFormatLayout kLayoutRGB565 = Integer(2, 0, 0, 0, 5, 11, 0xF800, 6, 5, 0x7E0, 5, 0, 0x1F);
const TextureFormatLayout kLayoutRGBA4444 = Integer(2, 4, 0, 0xF, 4, 12, 0xF000, 4, 8, 0xF00, 4, 4, 0xF0);
const TextureFormatLayout kLayoutARGB4444 = Integer(2, 4, 12, 0xF000, 4, 8, 0xF00, 4, 4, 0xF0, 4, 0, 0xF);
const TextureFormatLayout kLayoutRGB24 = Integer(3, 0, 0, 0, 8, 0, 0xFF, 8, 8, 0xFF00, 8, 16, 0xFF0000);
const TextureFormatLayout kLayoutBGR24 = Integer(3, 0, 0, 0, 8, 16, 0xFF0000, 8, 8, 0xFF00, 8, 0, 0xFF);
const TextureFormatLayout kLayoutABGR32 = Integer(4, 8, 0, 0xFF, 8, 24, 0xFF000000, 8, 16, 0xFF0000, 8, 8, 0xFF00);
const TextureFormatLayout kLayoutARGB32 = Integer(4, 8, 0, 0xFF, 8, 8, 0xFF00, 8, 16, 0xFF0000, 8, 24, 0xFF000000);
const TextureFormatLayout kLayoutBGRA32 = Integer(4, 8, 24, 0xFF000000, 8, 16, 0xFF0000, 8, 8, 0xFF00, 8, 0, 0xFF);
const TextureFormatLayout kLayoutRHalf = Elements(0x10000, 2, -1, 0, -1, -1);
const TextureFormatLayout kLayoutRGHalf = Elements(0x10000, 4, -1, 0, 1, -1);
const TextureFormatLayout kLayoutRGBAHalf = Elements(0x10000, 8, 3, 0, 1, 2);
const TextureFormatLayout kLayoutRFloat = Elements(0x100, 4, -1, 0, -1, -1);
const TextureFormatLayout kLayoutRGFloat = Elements(0x100, 8, -1, 0, 1, -1);
const TextureFormatLayout kLayoutRGBFloat = Elements(0x100, 12, -1, 0, 1, 2);
const TextureFormatLayout kLayoutRGBAFloat = Elements(0x100, 16, 3, 0, 1, 2);
const TextureFormatLayout kLayoutARGBFloat = Elements(0x100, 16, 0, 1, 2, 3);
}

const TextureFormatLayout& GetTextureFormatLayout(int32_t format)
{
    switch (format)
    {
        case 1: return kLayoutAlpha8;
        case 2: return kLayoutARGB4444;
        case 3: return kLayoutRGB24;
        case 5: return kLayoutARGB32;
        case 6: return kLayoutARGBFloat;
        case 7: return kLayoutRGB565;
        case 8: return kLayoutBGR24;
        case 13: return kLayoutRGBA4444;
        case 14: return kLayoutBGRA32;
        case 15: return kLayoutRHalf;
        case 16: return kLayoutRGHalf;
        case 17: return kLayoutRGBAHalf;
        case 18: return kLayoutRFloat;
        case 19: return kLayoutRGFloat;
        case 20: return kLayoutRGBAFloat;
        case 23: return kLayoutRGBFloat;
        case 1000: return kLayoutABGR32;
        default: return kLayoutRGBA32;
    }
}

bool IsDepthRenderTextureFormat(int32_t format) { return format == 1 || format == 3; }

bool IsHalfOrDepthRenderTextureFormat(int32_t format)
{
    return format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
}

bool IsFloatRenderTextureFormat(int32_t format) { return format == 11 || format == 12 || format == 14; }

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

Vector4f GetTextureDecodeValues(int32_t usageMode, bool linear, float intensity)
{
    switch (usageMode)
    {
        case 0: return Vector4f(linear ? GammaToLinearSpace(intensity) : intensity, 0.01f, 0.0f, 0.0f);
        case 1:
        case 7: return Vector4f(linear ? GammaToLinearSpace(2.0f * intensity) : 2.0f * intensity, 0.01f, 0.0f, 0.0f);
        case 2:
        case 5:
            return linear ? Vector4f(34.493244f * GammaToLinearSpace(intensity), 2.2f, 0.0f, 0.0f)
                          : Vector4f(5.0f * intensity, 1.0f, 0.0f, 0.0f);
        case 4: return Vector4f(2.0f, 0.01f, -1.0f, 0.0f);
        default: return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    }
}

Vector4f GetDefaultTextureDecodeValues(int32_t usageMode, bool linear) { return GetTextureDecodeValues(usageMode, linear, 1.0f); }
