// Pixel access of texture levels: single pixels converted between float colours (ColorRGBA) or
// byte colours (ColorRGBA32) and every format with a pixel layout, and the rectangle reads and
// writes of raw level data with their argument checks. The texture classes pick the level and
// check readability; these see only a pointer to the level, its size and format. Every refusal is
// logged as an error and changes nothing.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"

class ImageReference;

// Single pixels. An unsupported format logs the setters' or getters' format message; setters then
// write nothing and getters return the zero colour.
void SetPixelFromColor(uint8_t* pixel, const ColorRGBA& color, int32_t format);
void SetPixel32(uint8_t* pixel, ColorRGBA32 color, int32_t format);
ColorRGBA GetPixel(const uint8_t* pixel, int32_t format);
ColorRGBA32 GetPixel32(const uint8_t* pixel, int32_t format);

// Writes one float colour at (x, y) of the view; a coordinate outside it is clamped to the nearest
// edge with clamp, otherwise wrapped around (negative coordinates from the far edge).
void SetImagePixel(const ImageReference& image, int32_t x, int32_t y, bool clamp, const ColorRGBA& color);

// Rectangles of a level (rows levelWidth x bytes per pixel apart; colours row-major, width per
// row, starting with row y). SetPixelsRect writes the uncompressed formats with a float layout
// (Alpha8, RGB24, RGBA32, ARGB32, RGB565 and the half and float formats but RGBFloat and
// ARGBFloat); the readers read Alpha8, RGB24, RGBA32, ARGB32, RGB565, BGRA32, RGBAHalf and
// RGBAFloat, ETC_RGB4 and ETC2 levels in any rectangle and PVRTC levels as a whole.
bool SetPixelsRect(uint8_t* level, int32_t levelWidth, int32_t levelHeight, int32_t format, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t colorCount, const ColorRGBA* colors);
bool GetPixelsRect(const uint8_t* level, int32_t levelWidth, int32_t levelHeight, int32_t format, int32_t x, int32_t y, int32_t width,
                   int32_t height, ColorRGBA* colors);
bool GetPixels32Rect(const uint8_t* level, int32_t levelWidth, int32_t levelHeight, int32_t format, int32_t x, int32_t y,
                     int32_t width, int32_t height, ColorRGBA32* colors);

// The setters' format message (also used by the texture classes for compressed formats).
extern const char* const kUnsupportedSetPixelFormatMessage;
