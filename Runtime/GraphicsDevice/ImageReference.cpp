#include "Runtime/GraphicsDevice/ImageReference.h"
#include <cstring>
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

float HalfToFloat(uint16_t h)
{
    const uint32_t sign = uint32_t(h & 0x8000u) << 16;
    uint32_t exponent = (h >> 10) & 0x1Fu, mantissa = h & 0x3FFu, bits;
    if (exponent == 0)
    {
        if (mantissa == 0)
            bits = sign;
        else
        {
            // Subnormal: normalise.
            exponent = 127 - 15 + 1;
            while ((mantissa & 0x400u) == 0)
            {
                mantissa <<= 1;
                --exponent;
            }
            bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
        }
    }
    else if (exponent == 31)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else
        bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

namespace
{
struct Pixel
{
    float r, g, b, a;
};

float Unorm(uint32_t v, uint32_t max) { return float(v) / float(max); }
uint32_t ToUnorm(float v, uint32_t max)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return max;
    return uint32_t(v * float(max) + 0.5f);
}
uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
float LoadF(const uint8_t* p, int32_t i)
{
    float v;
    std::memcpy(&v, p + i * 4, 4);
    return v;
}
void StoreF(uint8_t* p, int32_t i, float v) { std::memcpy(p + i * 4, &v, 4); }

Pixel Read(const uint8_t* p, int32_t format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return {1, 1, 1, Unorm(p[0], 255)};
        case kTexFormatARGB4444:
        {
            const uint16_t v = Load16(p);
            return {Unorm((v >> 8) & 15, 15), Unorm((v >> 4) & 15, 15), Unorm(v & 15, 15), Unorm(v >> 12, 15)};
        }
        case kTexFormatRGBA4444:
        {
            const uint16_t v = Load16(p);
            return {Unorm(v >> 12, 15), Unorm((v >> 8) & 15, 15), Unorm((v >> 4) & 15, 15), Unorm(v & 15, 15)};
        }
        case kTexFormatRGB24: return {Unorm(p[0], 255), Unorm(p[1], 255), Unorm(p[2], 255), 1};
        case kTexFormatBGR24: return {Unorm(p[2], 255), Unorm(p[1], 255), Unorm(p[0], 255), 1};
        case kTexFormatRGBA32: return {Unorm(p[0], 255), Unorm(p[1], 255), Unorm(p[2], 255), Unorm(p[3], 255)};
        case kTexFormatARGB32: return {Unorm(p[1], 255), Unorm(p[2], 255), Unorm(p[3], 255), Unorm(p[0], 255)};
        case kTexFormatBGRA32: return {Unorm(p[2], 255), Unorm(p[1], 255), Unorm(p[0], 255), Unorm(p[3], 255)};
        case kTexFormatRGB565:
        {
            const uint16_t v = Load16(p);
            return {Unorm(v >> 11, 31), Unorm((v >> 5) & 63, 63), Unorm(v & 31, 31), 1};
        }
        case kTexFormatR16: return {Unorm(Load16(p), 65535), 0, 0, 1};
        case kTexFormatRHalf: return {HalfToFloat(Load16(p)), 0, 0, 1};
        case kTexFormatRGHalf: return {HalfToFloat(Load16(p)), HalfToFloat(Load16(p + 2)), 0, 1};
        case kTexFormatRGBAHalf:
            return {HalfToFloat(Load16(p)), HalfToFloat(Load16(p + 2)), HalfToFloat(Load16(p + 4)),
                    HalfToFloat(Load16(p + 6))};
        case kTexFormatRFloat: return {LoadF(p, 0), 0, 0, 1};
        case kTexFormatRGFloat: return {LoadF(p, 0), LoadF(p, 1), 0, 1};
        case kTexFormatRGBAFloat: return {LoadF(p, 0), LoadF(p, 1), LoadF(p, 2), LoadF(p, 3)};
        case kTexFormatARGBFloat: return {LoadF(p, 1), LoadF(p, 2), LoadF(p, 3), LoadF(p, 0)};
        case kTexFormatRGBFloat: return {LoadF(p, 0), LoadF(p, 1), LoadF(p, 2), 1};
        case kTexFormatABGR32: return {Unorm(p[3], 255), Unorm(p[2], 255), Unorm(p[1], 255), Unorm(p[0], 255)};
        default: return {0, 0, 0, 0};
    }
}

void Write(uint8_t* p, int32_t format, const Pixel& c)
{
    switch (format)
    {
        case kTexFormatAlpha8: p[0] = uint8_t(ToUnorm(c.a, 255)); break;
        case kTexFormatARGB4444:
            Store16(p, uint16_t(ToUnorm(c.a, 15) << 12 | ToUnorm(c.r, 15) << 8 | ToUnorm(c.g, 15) << 4 | ToUnorm(c.b, 15)));
            break;
        case kTexFormatRGBA4444:
            Store16(p, uint16_t(ToUnorm(c.r, 15) << 12 | ToUnorm(c.g, 15) << 8 | ToUnorm(c.b, 15) << 4 | ToUnorm(c.a, 15)));
            break;
        case kTexFormatRGB24:
            p[0] = uint8_t(ToUnorm(c.r, 255)), p[1] = uint8_t(ToUnorm(c.g, 255)), p[2] = uint8_t(ToUnorm(c.b, 255));
            break;
        case kTexFormatBGR24:
            p[2] = uint8_t(ToUnorm(c.r, 255)), p[1] = uint8_t(ToUnorm(c.g, 255)), p[0] = uint8_t(ToUnorm(c.b, 255));
            break;
        case kTexFormatRGBA32:
            p[0] = uint8_t(ToUnorm(c.r, 255)), p[1] = uint8_t(ToUnorm(c.g, 255)), p[2] = uint8_t(ToUnorm(c.b, 255));
            p[3] = uint8_t(ToUnorm(c.a, 255));
            break;
        case kTexFormatARGB32:
            p[1] = uint8_t(ToUnorm(c.r, 255)), p[2] = uint8_t(ToUnorm(c.g, 255)), p[3] = uint8_t(ToUnorm(c.b, 255));
            p[0] = uint8_t(ToUnorm(c.a, 255));
            break;
        case kTexFormatBGRA32:
            p[2] = uint8_t(ToUnorm(c.r, 255)), p[1] = uint8_t(ToUnorm(c.g, 255)), p[0] = uint8_t(ToUnorm(c.b, 255));
            p[3] = uint8_t(ToUnorm(c.a, 255));
            break;
        case kTexFormatRGB565:
            Store16(p, uint16_t(ToUnorm(c.r, 31) << 11 | ToUnorm(c.g, 63) << 5 | ToUnorm(c.b, 31)));
            break;
        case kTexFormatR16: Store16(p, uint16_t(ToUnorm(c.r, 65535))); break;
        case kTexFormatRHalf: Store16(p, FloatToHalf(c.r)); break;
        case kTexFormatRGHalf: Store16(p, FloatToHalf(c.r)), Store16(p + 2, FloatToHalf(c.g)); break;
        case kTexFormatRGBAHalf:
            Store16(p, FloatToHalf(c.r)), Store16(p + 2, FloatToHalf(c.g)), Store16(p + 4, FloatToHalf(c.b));
            Store16(p + 6, FloatToHalf(c.a));
            break;
        case kTexFormatRFloat: StoreF(p, 0, c.r); break;
        case kTexFormatRGFloat: StoreF(p, 0, c.r), StoreF(p, 1, c.g); break;
        case kTexFormatRGBAFloat: StoreF(p, 0, c.r), StoreF(p, 1, c.g), StoreF(p, 2, c.b), StoreF(p, 3, c.a); break;
        case kTexFormatARGBFloat: StoreF(p, 1, c.r), StoreF(p, 2, c.g), StoreF(p, 3, c.b), StoreF(p, 0, c.a); break;
        case kTexFormatRGBFloat: StoreF(p, 0, c.r), StoreF(p, 1, c.g), StoreF(p, 2, c.b); break;
        case kTexFormatABGR32:
            p[3] = uint8_t(ToUnorm(c.r, 255)), p[2] = uint8_t(ToUnorm(c.g, 255)), p[1] = uint8_t(ToUnorm(c.b, 255));
            p[0] = uint8_t(ToUnorm(c.a, 255));
            break;
        default: break;
    }
}
}

bool ImageReference::CanConvert(int32_t format)
{
    return (format >= 1 && format <= 20 && format != 10 && format != 11 && format != 12) || format == kTexFormatRGBFloat ||
           format == kTexFormatABGR32;
}

bool ImageReference::IsViewable(int32_t width, int32_t height, int32_t format)
{
    // Compressed formats keep their pointer too: the upload's block views address levels by it.
    return width > 0 && height > 0 && format > 0;
}

bool ScaleImageWithFilter(const ImageReference& destination, const ImageReference& source);

namespace
{
// Byte positions of R, G, B and A in the four-byte 8-bit formats; null for other formats.
const uint8_t* ByteOrder(int32_t format)
{
    static const uint8_t kRGBA[4] = {0, 1, 2, 3}, kARGB[4] = {1, 2, 3, 0}, kBGRA[4] = {2, 1, 0, 3}, kABGR[4] = {3, 2, 1, 0};
    switch (format)
    {
        case kTexFormatRGBA32: return kRGBA;
        case kTexFormatARGB32: return kARGB;
        case kTexFormatBGRA32: return kBGRA;
        case kTexFormatABGR32: return kABGR;
        default: return nullptr;
    }
}

// The same conversion as the per-pixel path for these formats (8-bit channels survive it
// unchanged), as a byte shuffle.
void ShuffleBytes(const ImageReference& to, const ImageReference& from, const uint8_t* toOrder, const uint8_t* fromOrder,
                  int32_t width, int32_t height)
{
    uint8_t map[4];
    for (int c = 0; c < 4; ++c)
        map[toOrder[c]] = fromOrder[c];
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* s = from.GetRowPtr(y);
        uint8_t* d = to.GetRowPtr(y);
        for (int32_t x = 0; x < width; ++x, s += 4, d += 4)
        {
            const uint8_t p0 = s[map[0]], p1 = s[map[1]], p2 = s[map[2]], p3 = s[map[3]];
            d[0] = p0, d[1] = p1, d[2] = p2, d[3] = p3;
        }
    }
}

// A level half the size of its source (or 1 where the source is 1), in a four-byte 8-bit format:
// each byte the rounded average of the 2 x 2 (or 2 x 1) bytes below it.
bool HalveBytes(const ImageReference& to, const ImageReference& from)
{
    const bool halfX = from.GetWidth() == 2 * to.GetWidth() || (from.GetWidth() == 1 && to.GetWidth() == 1);
    const bool halfY = from.GetHeight() == 2 * to.GetHeight() || (from.GetHeight() == 1 && to.GetHeight() == 1);
    if (!halfX || !halfY || to.GetFormat() != from.GetFormat() || ByteOrder(to.GetFormat()) == nullptr)
        return false;
    const int32_t stepX = from.GetWidth() > 1 ? 4 : 0;
    for (int32_t y = 0; y < to.GetHeight(); ++y)
    {
        const uint8_t* a = from.GetRowPtr(from.GetHeight() > 1 ? 2 * y : 0);
        const uint8_t* b = from.GetRowPtr(from.GetHeight() > 1 ? 2 * y + 1 : 0);
        uint8_t* d = to.GetRowPtr(y);
        for (int32_t x = 0; x < to.GetWidth(); ++x, a += 4 + stepX, b += 4 + stepX, d += 4)
            for (int c = 0; c < 4; ++c)
                d[c] = uint8_t((uint32_t(a[c]) + a[c + stepX] + b[c] + b[c + stepX] + 2) >> 2);
    }
    return true;
}
}

bool ImageReference::BlitImage(const ImageReference& source, int32_t mode) const
{
    if (!CanConvert(m_Format) || !CanConvert(source.m_Format) || m_Data == nullptr || source.m_Data == nullptr || mode > 3 ||
        mode < 0)
        return false;
    if (mode == 3)
        return ScaleImageWithFilter(*this, source);
    const int32_t srcBytes = GetBytesFromTextureFormat(source.m_Format), dstBytes = GetBytesFromTextureFormat(m_Format);
    if (mode == 2 && (m_Width != source.m_Width || m_Height != source.m_Height))
    {
        if (HalveBytes(*this, source))
            return true;
        // Each destination pixel is the average of the source pixels that fall on it (at least
        // the nearest one when the destination is the larger).
        for (int32_t y = 0; y < m_Height; ++y)
        {
            const int32_t y0 = int32_t(int64_t(y) * source.m_Height / m_Height);
            int32_t y1 = int32_t(int64_t(y + 1) * source.m_Height / m_Height);
            y1 = y1 > y0 ? y1 : y0 + 1;
            uint8_t* d = GetRowPtr(y);
            for (int32_t x = 0; x < m_Width; ++x)
            {
                const int32_t x0 = int32_t(int64_t(x) * source.m_Width / m_Width);
                int32_t x1 = int32_t(int64_t(x + 1) * source.m_Width / m_Width);
                x1 = x1 > x0 ? x1 : x0 + 1;
                Pixel sum{0, 0, 0, 0};
                for (int32_t sy = y0; sy < y1; ++sy)
                    for (int32_t sx = x0; sx < x1; ++sx)
                    {
                        const Pixel p = Read(source.GetRowPtr(sy) + sx * srcBytes, source.m_Format);
                        sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                    }
                const float n = float((y1 - y0) * (x1 - x0));
                Write(d + x * dstBytes, m_Format, Pixel{sum.r / n, sum.g / n, sum.b / n, sum.a / n});
            }
        }
        return true;
    }
    const int32_t width = m_Width < source.m_Width ? m_Width : source.m_Width;
    const int32_t height = m_Height < source.m_Height ? m_Height : source.m_Height;
    const uint8_t* toOrder = ByteOrder(m_Format);
    const uint8_t* fromOrder = ByteOrder(source.m_Format);
    if (toOrder != nullptr && fromOrder != nullptr && source.m_Format != m_Format)
    {
        ShuffleBytes(*this, source, toOrder, fromOrder, width, height);
        return true;
    }
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* s = source.GetRowPtr(y);
        uint8_t* d = GetRowPtr(y);
        if (source.m_Format == m_Format)
        {
            std::memmove(d, s, size_t(width) * size_t(dstBytes));
            continue;
        }
        for (int32_t x = 0; x < width; ++x)
            Write(d + x * dstBytes, m_Format, Read(s + x * srcBytes, source.m_Format));
    }
    return true;
}

ImageReference ImageReference::ClipImage(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (m_Data == nullptr)
        return ImageReference(0, 0, m_RowBytes, m_Format, nullptr);
    const int32_t cx = x >= 0 ? (x < m_Width ? x : m_Width) : 0;
    const int32_t cy = y >= 0 ? (y < m_Height ? y : m_Height) : 0;
    int32_t w = (int64_t(width) + cx < m_Width ? width + cx : m_Width) - cx;
    int32_t h = (int64_t(height) + cy < m_Height ? height + cy : m_Height) - cy;
    w = w > 0 ? w : 0;
    h = h > 0 ? h : 0;
    return ImageReference(w, h, m_RowBytes, m_Format,
                          m_Data + int64_t(cy) * m_RowBytes + int64_t(cx) * GetBytesFromTextureFormat(m_Format));
}
