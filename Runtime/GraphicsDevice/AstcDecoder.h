// The ASTC decoder: an adapter over libastcenc for the engine's LDR ASTC formats (square blocks
// of 4, 5, 6, 8, 10 and 12 texels, RGB and RGBA), used when the GPU lacks ASTC.
#pragma once
#include <cstdint>

// True for the engine's ASTC formats.
bool IsASTCTextureFormat(int32_t format);
// Decodes a `width` x `height` ASTC image (CalculateImageSize bytes at `source`, of which
// `sourceSize` are there) into RGBA bytes, rows of `width` * 4 bytes. False, with the destination
// untouched, for another format, too short a source or a codec failure (reported).
bool DecompressASTC(int32_t format, int32_t width, int32_t height, const void* source, int64_t sourceSize,
                    uint8_t* destination);
