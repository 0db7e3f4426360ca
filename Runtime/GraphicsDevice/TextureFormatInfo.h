// Sizes and block shapes of the engine's texture formats (TextureFormat numbers 0 to 61), as the
// device needs them to bound uploads and size conversion buffers.
#pragma once
#include <cstdint>

enum TextureFormatNumber : int32_t
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatDXT1Crunched = 28,
    kTexFormatDXT5Crunched = 29,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGBA_12x12 = 59
};

// True for the block-compressed formats (DXT, crunched, PVRTC, ETC, ATC, EAC, ETC2, ASTC, BC4-7).
bool IsCompressedTextureFormat(int32_t format);
// Bytes per pixel of an uncompressed format; 0 for compressed and unknown formats.
int32_t GetBytesFromTextureFormat(int32_t format);
// Row bytes of an uncompressed format; 0 for compressed and unknown formats.
int32_t GetRowBytesFromWidthAndFormat(int32_t width, int32_t format);
// Bytes of one image level (block formats by whole blocks, PVRTC padded to its minimum size);
// 0 for a format whose size is unknown (crunched, unassigned numbers) or non-positive sizes.
int64_t CalculateImageSize(int32_t width, int32_t height, int32_t format);
// Bytes of levels 0..mipCount-1 (each level's size halved, at least 1).
int64_t CalculateMipChainSize(int32_t width, int32_t height, int32_t format, int32_t mipCount);
// The smallest rectangle edge a decoder works on: 16 for 2-bit PVRTC, 8 for 4-bit PVRTC, 4 for
// DXT, ETC, ATC, EAC and ETC2, 1 for ASTC and all others.
int32_t GetMinimumBlockDimension(int32_t format);
