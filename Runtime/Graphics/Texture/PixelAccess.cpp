#include "Runtime/Graphics/Texture/PixelAccess.h"
#include <cstdio>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

const char* const kUnsupportedSetPixelFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";

namespace
{
const char* const kUnsupportedGetPixelFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of supported "
    "compressed formats.";

// 0 below 0, max above 1, else truncate(c x max + 0.5) (NaN gives 0).
inline uint32_t ToUnorm(float c, uint32_t max)
{
    if (!(c >= 0.0f))
        return 0;
    if (c > 1.0f)
        return max;
    return uint32_t(c * float(max) + 0.5f);
}
inline uint8_t ToUnormByte(float c) { return uint8_t(ToUnorm(c, 255)); }
inline float FromByte(uint8_t b) { return float(b) / 255.0f; }
inline ColorRGBA32 ToBytes(const ColorRGBA& c) { return ColorRGBA32(ToUnormByte(c.r), ToUnormByte(c.g), ToUnormByte(c.b), ToUnormByte(c.a)); }
inline ColorRGBA FromBytes(ColorRGBA32 c) { return ColorRGBA(FromByte(c.r), FromByte(c.g), FromByte(c.b), FromByte(c.a)); }

inline uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline float LoadFloat(const uint8_t* p, int32_t i)
{
    float v;
    std::memcpy(&v, p + 4 * i, 4);
    return v;
}
inline void StoreFloats(uint8_t* p, const float* values, int32_t count) { std::memcpy(p, values, size_t(count) * 4); }
inline void StoreHalves(uint8_t* p, const float* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        Store16(p + 2 * i, FloatToHalf(values[i]));
}

// The formats whose byte colour is their storage: stored byte positions of r, g, b, a (-1 absent).
const int8_t* ByteLayout(int32_t format)
{
    static const int8_t kRGB24[4] = {0, 1, 2, -1}, kBGR24[4] = {2, 1, 0, -1}, kRGBA32[4] = {0, 1, 2, 3},
                        kARGB32[4] = {1, 2, 3, 0}, kBGRA32[4] = {2, 1, 0, 3}, kABGR32[4] = {3, 2, 1, 0};
    switch (format)
    {
        case kTexFormatRGB24: return kRGB24;
        case kTexFormatBGR24: return kBGR24;
        case kTexFormatRGBA32: return kRGBA32;
        case kTexFormatARGB32: return kARGB32;
        case kTexFormatBGRA32: return kBGRA32;
        case kTexFormatABGR32: return kABGR32;
        default: return nullptr;
    }
}

bool IsFloatOrHalfPixelFormat(int32_t format)
{
    return IsHalfFloatFormat(format) || IsFloatFormat(format);
}

inline bool IsETCFormat(int32_t format)
{
    return format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 || format == kTexFormatETC2_RGBA8;
}
}

void SetPixel32(uint8_t* p, ColorRGBA32 c, int32_t format)
{
    if (const int8_t* layout = ByteLayout(format))
    {
        const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
        for (int32_t i = 0; i < 4; ++i)
            if (layout[i] >= 0)
                p[layout[i]] = bytes[i];
        return;
    }
    const float f[4] = {FromByte(c.r), FromByte(c.g), FromByte(c.b), FromByte(c.a)};
    switch (format)
    {
        case kTexFormatAlpha8: p[0] = c.a; return;
        case kTexFormatARGB4444: Store16(p, uint16_t((c.a >> 4) << 12 | (c.r >> 4) << 8 | (c.g >> 4) << 4 | c.b >> 4)); return;
        case kTexFormatRGBA4444: Store16(p, uint16_t((c.r >> 4) << 12 | (c.g >> 4) << 8 | (c.b >> 4) << 4 | c.a >> 4)); return;
        case kTexFormatRGB565: Store16(p, uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3)); return;
        case kTexFormatRHalf: StoreHalves(p, f, 1); return;
        case kTexFormatRGHalf: StoreHalves(p, f, 2); return;
        case kTexFormatRGBAHalf: StoreHalves(p, f, 4); return;
        case kTexFormatRFloat: StoreFloats(p, f, 1); return;
        case kTexFormatRGFloat: StoreFloats(p, f, 2); return;
        case kTexFormatRGBFloat: StoreFloats(p, f, 3); return;
        case kTexFormatRGBAFloat: StoreFloats(p, f, 4); return;
        default: ErrorString(kUnsupportedSetPixelFormatMessage); return;
    }
}

void SetPixelFromColor(uint8_t* p, const ColorRGBA& c, int32_t format)
{
    if (ByteLayout(format) != nullptr || format == kTexFormatAlpha8)
    {
        SetPixel32(p, ToBytes(c), format);
        return;
    }
    const float f[4] = {c.r, c.g, c.b, c.a};
    switch (format)
    {
        case kTexFormatARGB4444:
            Store16(p, uint16_t(ToUnorm(c.a, 15) << 12 | ToUnorm(c.r, 15) << 8 | ToUnorm(c.g, 15) << 4 | ToUnorm(c.b, 15)));
            return;
        case kTexFormatRGBA4444:
            Store16(p, uint16_t(ToUnorm(c.r, 15) << 12 | ToUnorm(c.g, 15) << 8 | ToUnorm(c.b, 15) << 4 | ToUnorm(c.a, 15)));
            return;
        case kTexFormatRGB565: Store16(p, uint16_t(ToUnorm(c.r, 31) << 11 | ToUnorm(c.g, 63) << 5 | ToUnorm(c.b, 31))); return;
        case kTexFormatRHalf: StoreHalves(p, f, 1); return;
        case kTexFormatRGHalf: StoreHalves(p, f, 2); return;
        case kTexFormatRGBAHalf: StoreHalves(p, f, 4); return;
        case kTexFormatRFloat: StoreFloats(p, f, 1); return;
        case kTexFormatRGFloat: StoreFloats(p, f, 2); return;
        case kTexFormatRGBFloat: StoreFloats(p, f, 3); return;
        case kTexFormatRGBAFloat: StoreFloats(p, f, 4); return;
        case kTexFormatARGBFloat:
        {
            const float argb[4] = {c.a, c.r, c.g, c.b};
            StoreFloats(p, argb, 4);
            return;
        }
        default: ErrorString(kUnsupportedSetPixelFormatMessage); return;
    }
}

ColorRGBA32 GetPixel32(const uint8_t* p, int32_t format)
{
    if (format != kTexFormatABGR32)
        if (const int8_t* layout = ByteLayout(format))
            return ColorRGBA32(p[layout[0]], p[layout[1]], p[layout[2]], layout[3] >= 0 ? p[layout[3]] : 255);
    switch (format)
    {
        case kTexFormatAlpha8: return ColorRGBA32(255, 255, 255, p[0]);
        case kTexFormatARGB4444:
        {
            const uint16_t v = Load16(p);
            return ColorRGBA32(uint8_t(((v >> 8) & 15) * 17), uint8_t(((v >> 4) & 15) * 17), uint8_t((v & 15) * 17), uint8_t((v >> 12) * 17));
        }
        case kTexFormatRGBA4444:
        {
            const uint16_t v = Load16(p);
            return ColorRGBA32(uint8_t((v >> 12) * 17), uint8_t(((v >> 8) & 15) * 17), uint8_t(((v >> 4) & 15) * 17), uint8_t((v & 15) * 17));
        }
        case kTexFormatRGB565:
        {
            const uint16_t v = Load16(p);
            const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
            return ColorRGBA32(uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2), 255);
        }
        default:
            if (IsFloatOrHalfPixelFormat(format))
                return ToBytes(GetPixel(p, format));
            ErrorString(kUnsupportedGetPixelFormatMessage);
            return ColorRGBA32();
    }
}

ColorRGBA GetPixel(const uint8_t* p, int32_t format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return FromBytes(ColorRGBA32(255, 255, 255, p[0]));
        case kTexFormatARGB4444:
        {
            const uint16_t v = Load16(p);
            return ColorRGBA(float((v >> 8) & 15) / 15.0f, float((v >> 4) & 15) / 15.0f, float(v & 15) / 15.0f, float(v >> 12) / 15.0f);
        }
        case kTexFormatRGBA4444:
        {
            const uint16_t v = Load16(p);
            return ColorRGBA(float(v >> 12) / 15.0f, float((v >> 8) & 15) / 15.0f, float((v >> 4) & 15) / 15.0f, float(v & 15) / 15.0f);
        }
        case kTexFormatRGB565:
        {
            const uint16_t v = Load16(p);
            return ColorRGBA(float(v >> 11) / 31.0f, float((v >> 5) & 63) / 63.0f, float(v & 31) / 31.0f, 1.0f);
        }
        case kTexFormatRGB24: case kTexFormatBGR24: case kTexFormatRGBA32: case kTexFormatARGB32: case kTexFormatBGRA32:
            return FromBytes(GetPixel32(p, format));
        case kTexFormatRHalf: return ColorRGBA(HalfToFloat(Load16(p)), 1.0f, 1.0f, 1.0f);
        case kTexFormatRGHalf: return ColorRGBA(HalfToFloat(Load16(p)), HalfToFloat(Load16(p + 2)), 1.0f, 1.0f);
        case kTexFormatRGBAHalf:
            return ColorRGBA(HalfToFloat(Load16(p)), HalfToFloat(Load16(p + 2)), HalfToFloat(Load16(p + 4)), HalfToFloat(Load16(p + 6)));
        case kTexFormatRFloat: return ColorRGBA(LoadFloat(p, 0), 1.0f, 1.0f, 1.0f);
        case kTexFormatRGFloat: return ColorRGBA(LoadFloat(p, 0), LoadFloat(p, 1), 1.0f, 1.0f);
        case kTexFormatRGBFloat: return ColorRGBA(LoadFloat(p, 0), LoadFloat(p, 1), LoadFloat(p, 2), 1.0f);
        case kTexFormatRGBAFloat: return ColorRGBA(LoadFloat(p, 0), LoadFloat(p, 1), LoadFloat(p, 2), LoadFloat(p, 3));
        case kTexFormatARGBFloat: return ColorRGBA(LoadFloat(p, 1), LoadFloat(p, 2), LoadFloat(p, 3), LoadFloat(p, 0));
        default: ErrorString(kUnsupportedGetPixelFormatMessage); return ColorRGBA();
    }
}

void SetImagePixel(const ImageReference& image, int32_t x, int32_t y, bool clamp, const ColorRGBA& color)
{
    const int32_t w = image.GetWidth(), h = image.GetHeight();
    if (!image.HasData() || w <= 0 || h <= 0)
        return;
    if (clamp)
    {
        x = x < 0 ? 0 : (x >= w ? w - 1 : x);
        y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    }
    else
    {
        x %= w;
        y %= h;
        x = x < 0 ? x + w : x;
        y = y < 0 ? y + h : y;
    }
    SetPixelFromColor(image.GetRowPtr(y) + int64_t(x) * GetBytesFromTextureFormat(image.GetFormat()), color, image.GetFormat());
}

namespace
{
bool OutOfBounds(int32_t levelWidth, int32_t levelHeight, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int64_t right = int64_t(x) + width, top = int64_t(y) + height;
    return x < 0 || y < 0 || right < 0 || top < 0 || right > levelWidth || top > levelHeight;
}

bool CanSetPixelsRect(int32_t format)
{
    switch (format)
    {
        case kTexFormatAlpha8: case kTexFormatRGB24: case kTexFormatRGBA32: case kTexFormatARGB32: case kTexFormatRGB565:
        case kTexFormatRHalf: case kTexFormatRGHalf: case kTexFormatRGBAHalf: case kTexFormatRFloat: case kTexFormatRGFloat:
        case kTexFormatRGBAFloat:
            return true;
        default: return false;
    }
}

bool CanGetPixelsRect(int32_t format)
{
    switch (format)
    {
        case kTexFormatAlpha8: case kTexFormatRGB24: case kTexFormatRGBA32: case kTexFormatARGB32: case kTexFormatRGB565:
        case kTexFormatBGRA32: case kTexFormatRGBAHalf: case kTexFormatRGBAFloat:
            return true;
        default: return false;
    }
}

// The checks shared by both rectangle readers; the bounds message is that of the last failing test.
bool CheckReadRect(int32_t levelWidth, int32_t levelHeight, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (!OutOfBounds(levelWidth, levelHeight, x, y, width, height))
        return true;
    char message[256] = "Texture rectangle is out of bounds";
    if (x < 0)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
    if (int64_t(x) + width > levelWidth)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, width, levelWidth);
    if (int64_t(y) + height > levelHeight)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, height, levelHeight);
    ErrorString(message);
    return false;
}

// A compressed rectangle decoded into RGBA32 bytes, called with each pixel's bytes in colour order.
// ETC levels decode the whole blocks covering the rectangle, PVRTC only the whole level. False when
// the format or rectangle has no decoder (the caller then fails with the getters' message).
template<class Visit>
bool ReadCompressedRect(const uint8_t* level, int32_t levelWidth, int32_t levelHeight, int32_t format, int32_t x, int32_t y,
                        int32_t width, int32_t height, Visit visit)
{
    const bool etc = IsETCFormat(format);
    if (!etc && !(IsPVRTCFormat(format) && x == 0 && y == 0 && width == levelWidth && height == levelHeight))
        return false;
    const int32_t left = etc ? x & ~3 : 0, bottom = etc ? y & ~3 : 0;
    const int32_t bufferWidth = etc ? ((x + width + 3) & ~3) - left : levelWidth;
    const int32_t bufferHeight = etc ? ((y + height + 3) & ~3) - bottom : levelHeight;
    uint8_t* buffer = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTempAlloc, size_t(bufferWidth) * size_t(bufferHeight) * 4));
    if (buffer == nullptr)
        return false;
    const bool decoded =
        etc ? DecompressETCRegion(format, levelWidth, levelHeight, level, left, bottom, bufferWidth, bufferHeight, buffer)
            : DecompressNativeTextureFormat(format, levelWidth, levelHeight, level, bufferWidth, bufferHeight, buffer);
    if (decoded)
        for (int32_t row = 0; row < height; ++row)
        {
            const uint8_t* p = buffer + (size_t(y - bottom + row) * size_t(bufferWidth) + size_t(x - left)) * 4;
            for (int32_t column = 0; column < width; ++column, p += 4)
                visit(row * width + column, ColorRGBA32(p[0], p[1], p[2], p[3]));
        }
    VEXEL_FREE(kMemTempAlloc, buffer);
    return decoded;
}

template<class Store>
bool ReadRect(const uint8_t* level, int32_t levelWidth, int32_t levelHeight, int32_t format, int32_t x, int32_t y, int32_t width,
              int32_t height, Store store)
{
    if (!CheckReadRect(levelWidth, levelHeight, x, y, width, height))
        return false;
    if ((IsCompressedTextureFormat(format) || IsASTCFormat(format)) &&
        ReadCompressedRect(level, levelWidth, levelHeight, format, x, y, width, height,
                           [&](int32_t index, ColorRGBA32 c) { store.FromBytes(index, c); }))
        return true;
    if (!CanGetPixelsRect(format))
    {
        ErrorString(kUnsupportedGetPixelFormatMessage);
        return false;
    }
    const int32_t pixelBytes = GetBytesFromTextureFormat(format);
    const int64_t rowBytes = int64_t(levelWidth) * pixelBytes;
    for (int32_t row = 0; row < height; ++row)
    {
        const uint8_t* p = level + (int64_t(y) + row) * rowBytes + int64_t(x) * pixelBytes;
        for (int32_t column = 0; column < width; ++column, p += pixelBytes)
            store.FromPixel(row * width + column, p, format);
    }
    return true;
}

struct FloatStore
{
    ColorRGBA* out;
    void FromBytes(int32_t i, ColorRGBA32 c) const { out[i] = ::FromBytes(c); }
    void FromPixel(int32_t i, const uint8_t* p, int32_t format) const { out[i] = GetPixel(p, format); }
};

struct ByteStore
{
    ColorRGBA32* out;
    void FromBytes(int32_t i, ColorRGBA32 c) const { out[i] = c; }
    void FromPixel(int32_t i, const uint8_t* p, int32_t format) const { out[i] = GetPixel32(p, format); }
};
}

bool SetPixelsRect(uint8_t* level, int32_t levelWidth, int32_t levelHeight, int32_t format, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t colorCount, const ColorRGBA* colors)
{
    if (IsCompressedTextureFormat(format) || IsASTCFormat(format))
    {
        ErrorString(kUnsupportedSetPixelFormatMessage);
        return false;
    }
    if (width <= 0 || height <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (int64_t(colorCount) < int64_t(width) * height || colors == nullptr)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (OutOfBounds(levelWidth, levelHeight, x, y, width, height))
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (!CanSetPixelsRect(format))
    {
        ErrorString(kUnsupportedSetPixelFormatMessage);
        return false;
    }
    const int32_t pixelBytes = GetBytesFromTextureFormat(format);
    const int64_t rowBytes = int64_t(levelWidth) * pixelBytes;
    for (int32_t row = 0; row < height; ++row)
    {
        uint8_t* p = level + (int64_t(y) + row) * rowBytes + int64_t(x) * pixelBytes;
        for (int32_t column = 0; column < width; ++column, p += pixelBytes)
            SetPixelFromColor(p, colors[int64_t(row) * width + column], format);
    }
    return true;
}

bool GetPixelsRect(const uint8_t* level, int32_t levelWidth, int32_t levelHeight, int32_t format, int32_t x, int32_t y, int32_t width,
                   int32_t height, ColorRGBA* colors)
{
    return ReadRect(level, levelWidth, levelHeight, format, x, y, width, height, FloatStore{colors});
}

bool GetPixels32Rect(const uint8_t* level, int32_t levelWidth, int32_t levelHeight, int32_t format, int32_t x, int32_t y,
                     int32_t width, int32_t height, ColorRGBA32* colors)
{
    return ReadRect(level, levelWidth, levelHeight, format, x, y, width, height, ByteStore{colors});
}
