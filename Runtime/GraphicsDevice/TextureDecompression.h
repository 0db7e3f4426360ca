// CPU decoders for the compressed texture formats a GPU may lack (DXT1/3/5, PVRTC 2 and 4 bit,
// ETC1, ETC2 RGB/RGBA1/RGBA8, EAC R11/RG11, ATC RGB/RGBA, and ASTC through AstcDecoder), with the test for formats the current
// device cannot take and the warning printed when an upload is decompressed.
#pragma once
#include <cstdint>

struct GraphicsCaps;

// True for a compressed format (10 to 12, 28 to 36, 41 to 59) whose support flag in `caps` is false.
bool IsUnsupportedCompressedFormat(const GraphicsCaps& caps, int32_t format);
// Prints the family's console warning, e.g. "WARNING: DXT texture format is not supported,
// decompressing texture\n".
void PrintDecompressionWarning(int32_t format);
// True when DecompressNativeTextureFormat can decode the format.
bool CanDecompressTextureFormat(int32_t format);

// Decodes one `width` x `height` image of `format` from `source` (which must hold its whole
// blocks, CalculateImageBlockBytes; `sourceSize` is what it does hold) into 32-bit RGBA pixels (bytes R, G,
// B, A) at `destination`, an image of `dstWidth` x `dstHeight` with rows of dstWidth * 4 bytes. The
// overlap of the two sizes is written, the rest of the destination is cleared. Signed EAC channels
// are mapped from [-1, 1] to [0, 255]. False, with the destination untouched, for a format it
// cannot decode, a source that is too short, or a PVRTC image whose size is not a power of two.
bool DecompressNativeTextureFormat(int32_t format, int32_t width, int32_t height, const void* source,
                                   int64_t sourceSize, int32_t dstWidth, int32_t dstHeight, void* destination);
