// Loading PNG or JPEG bytes into a Texture2D: the texture takes the decoded size in ARGB32 (PNG)
// or RGB24 (JPEG); bytes that decode as neither give an 8 x 8 question-mark picture.
#pragma once
#include <cstddef>
#include <cstdint>

class Texture2D;

// JPEG is tried for a first byte 0xFF, PNG for 137. True also when the placeholder was used; false
// only when the texture refuses even the placeholder. No compressor exists, so a compress request
// keeps the uncompressed format. With markNonReadable the CPU copy is dropped after the upload.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, bool compress, bool markNonReadable);

// The placeholder picture: 8 x 8 RGB24, bottom row first (a red question mark on white).
extern const uint8_t kImagePlaceholderRGB24[8 * 8 * 3];
