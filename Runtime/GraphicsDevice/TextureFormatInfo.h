// The one table of the engine's texture formats (TextureFormat numbers 0 to 61 and ABGR32): which
// numbers are valid, compressed or carry alpha, their pixel and block sizes, the byte sizes of one
// level and of a mip chain, and the channel layouts the pixel converters read.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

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
    kTexFormatPacked16 = 21,
    kTexFormatRGBFloat = 23,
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
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatABGR32 = 1000
};

// True for the compressed formats 10-12 (DXT), 28-29 (Crunch), 30-36 (PVRTC, ETC, ATC) and 41-47
// (EAC, ETC2); ASTC (48-59) is tested beside it with IsASTCFormat.
bool IsCompressedTextureFormat(int32_t format);
// True for a compressed or ASTC format that the capability record does not mark supported: its
// uploads are decoded on the CPU.
bool NeedsSoftwareDecompression(int32_t format, const GraphicsCaps& caps = GetGraphicsCaps());
// Prints the family's console line, e.g. "WARNING: DXT texture format is not supported,
// decompressing texture\n" (the number for formats of no family).
void PrintSoftwareDecompressionWarning(int32_t format);
// Bytes per pixel of an uncompressed format; 0 for compressed and unknown formats.
int32_t GetBytesFromTextureFormat(int32_t format);
// Row bytes of an uncompressed format; 0 for compressed and unknown formats.
int32_t GetRowBytesFromWidthAndFormat(int32_t width, int32_t format);
// The stated bytes of one image level: DXT, ATC and ASTC by whole blocks; PVRTC, ETC, EAC and ETC2
// from their bits per pixel over the clamped size (6 x 4 ETC_RGB4 is 12 bytes, not two 8-byte
// blocks); 0 for a format without a size (crunched, unassigned numbers) or non-positive sizes.
// Texture data lays its levels out by these sizes.
int64_t CalculateImageSize(int32_t width, int32_t height, int32_t format);
// The bytes a driver or decoder reads for one level: whole blocks of every block format (6 x 4
// ETC_RGB4 is 16). Equal to CalculateImageSize except for bit-sized levels that end inside a block.
int64_t CalculateImageBlockBytes(int32_t width, int32_t height, int32_t format);
// Stated bytes of levels 0..mipCount-1 (each level's size halved, at least 1); the byte offset of
// level mipCount within an image.
int64_t CalculateMipChainSize(int32_t width, int32_t height, int32_t format, int32_t mipCount);
// How far a whole-block read of any of those levels can pass the end of their stated bytes: the
// zero-filled slack a buffer of the chain keeps behind it.
int64_t CalculateMipChainReadSlack(int32_t width, int32_t height, int32_t format, int32_t mipCount);
// The same chain size as a 32-bit value (0 for non-positive sizes or level counts).
uint32_t CalculateImageMipMapSize(int32_t width, int32_t height, int32_t format, int32_t levelCount);
// floor(log2(max(width, height, depth))) + 1.
int32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth);
// The full chain's size (CalculateMipMapCount3D of width, height, 1 levels).
uint32_t CalculateMipMapSize(int32_t width, int32_t height, int32_t format);
// The spare bytes a buffer of the format keeps behind its images: one pixel of an uncompressed
// format, none for a compressed one.
int32_t GetTextureFormatExtraSize(int32_t format);

// Formats texture creation accepts: 1-22, 30-36 and 41-61.
bool IsValidTextureFormat(int32_t format);
// 48-59.
bool IsASTCFormat(int32_t format);
// The width and height of one block for the texture's whole-block tests: 4 for DXT, ETC, ATC, EAC
// and ETC2; 1 for every other format (PVRTC and ASTC included).
int32_t GetTextureFormatBlockSize(int32_t format);
// The smallest width and height one level occupies when sized: 16 for 2-bit PVRTC, 8 for 4-bit
// PVRTC, 4 for the 4 x 4 block families, 1 otherwise.
int32_t GetTextureFormatMinimumLevelSize(int32_t format);
// The width, height or depth of mip level `level` of a texture of `size` texels: halved per level,
// never below 1.
inline int32_t MipLevelSize(int32_t size, int32_t level) { return size >> level > 0 ? size >> level : 1; }
inline bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }
// The four PVRTC formats (2 and 4 bits per pixel, with and without alpha).
inline bool IsPVRTCFormat(int32_t format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }
bool HasAlphaTextureFormat(int32_t format);
bool IsHalfFloatFormat(int32_t format);
bool IsFloatFormat(int32_t format);
// The formats image views accept: 1-8, 13-21, 23 and 1000.
bool IsImageFormat(int32_t format);

// How the pixel converters read an uncompressed format: the kind (1 integer channels in a word,
// 0x100 float, 0x10000 half float), the bytes per pixel, three zero words, then (bits, shift, mask)
// for A, R, G and B; for the float kinds (1, element, 1 << element).
struct TextureFormatLayout
{
    uint32_t kind;
    uint32_t bytesPerPixel;
    uint32_t reserved[3];
    uint32_t channels[4][3];
};
const TextureFormatLayout& GetTextureFormatLayout(int32_t format);

// The four floats shaders decode an encoded texture with, by its usage mode (the lightmap-format
// field): linear is the texture's colour-space flag when rendering in linear space, else false;
// intensity scales the brightness before the colour-space conversion.
Vector4f GetTextureDecodeValues(int32_t usageMode, bool linear, float intensity);
// The same with intensity 1.
Vector4f GetDefaultTextureDecodeValues(int32_t usageMode, bool linear);

// Render-texture format classes.
bool IsDepthRenderTextureFormat(int32_t format);
bool IsHalfOrDepthRenderTextureFormat(int32_t format);
bool IsFloatRenderTextureFormat(int32_t format);
// The smallest rectangle edge a decoder works on: 16 for 2-bit PVRTC, 8 for 4-bit PVRTC, 4 for
// DXT, ETC, ATC, EAC and ETC2, 1 for ASTC and all others.
int32_t GetMinimumBlockDimension(int32_t format);
