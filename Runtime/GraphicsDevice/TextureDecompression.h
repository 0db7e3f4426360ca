// CPU decoders for compressed texture levels. Two entry points share one set of decoders:
// DecompressNativeTextureFormat, for the texture classes and pixel readers (PVRTC, ETC1, ETC2 and
// ASTC), and DecompressTextureForUpload, the device's conversion of uploads it cannot take (those
// and DXT, ATC and EAC). ASTC goes through the ASTC kit (Platform/ASTC). Which formats need them,
// and the warning an upload prints, are NeedsSoftwareDecompression and
// PrintSoftwareDecompressionWarning of TextureFormatInfo.h.
#pragma once
#include <cstdint>

struct GraphicsCaps;

// True when DecompressTextureForUpload can decode the format.
bool CanDecompressTextureFormat(int32_t format);

// Decodes one width x height level of `format` (CalculateImageSize bytes at `source`; nothing
// beyond them is read) into 4-byte RGBA32 pixels (bytes R, G, B, A) at `destination`, rows
// dstWidth x 4 bytes apart. True for PVRTC (30-33), ETC_RGB4 (34), ETC2 (45-47) and ASTC (48-59);
// false, with nothing written, for every other format, a PVRTC level whose size is not a power of
// two or an ASTC codec failure.
// - ETC and ETC2 write whole 4 x 4 blocks, each cut to the destination: a destination rounded up
//   to whole blocks receives the blocks' padding pixels too.
// - PVRTC and ASTC write the overlap of the level and the destination.
bool DecompressNativeTextureFormat(int32_t format, int32_t width, int32_t height, const void* source, int32_t dstWidth,
                                   int32_t dstHeight, void* destination);
// The same for callers that walk a mip chain: `level`, the caller's level index, plays no part.
bool DecompressNativeTextureFormat(int32_t format, int32_t width, int32_t height, int32_t level, const void* source,
                                   int32_t dstWidth, int32_t dstHeight, void* destination);

// The blocks of an ETC_RGB4 or ETC2 level of levelWidth x levelHeight (CalculateImageSize bytes at
// `source`) that cover the rectangle (x, y, width, height), all multiples of 4 inside the level's
// whole blocks, decoded into RGBA32 rows of width x 4 bytes. False, with nothing written, for
// another format or a rectangle that is not such.
bool DecompressETCRegion(int32_t format, int32_t levelWidth, int32_t levelHeight, const void* source, int32_t x, int32_t y,
                         int32_t width, int32_t height, void* destination);

// The device's conversion: decodes one width x height image of `format` from `source`, of which
// `sourceSize` bytes are there (at least CalculateImageSize), into RGBA32 at `destination`, an
// image of dstWidth x dstHeight. The overlap of the two sizes is written, the rest of the
// destination is cleared. Signed EAC channels are mapped from [-1, 1] to [0, 255]. False, with the
// destination untouched, for a format CanDecompressTextureFormat refuses, a source that is too
// short, a PVRTC image whose size is not a power of two or an ASTC failure.
bool DecompressTextureForUpload(int32_t format, int32_t width, int32_t height, const void* source, int64_t sourceSize,
                                int32_t dstWidth, int32_t dstHeight, void* destination);

// The ASTC kit's error callback: prints "ASTCenc: Internal error: File=%s Line=%d\n".
void ASTCKitErrorHook(const char* file, int line);
