#include "Runtime/GraphicsDevice/ImageBlitter.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
// ---------------------------------------------------------------------------------------------
// Half-float tables, built once on first use.
struct HalfTables
{
    float halfToFloat[65536];
    uint16_t floatToHalf[512];

    HalfTables()
    {
        for (uint32_t h = 0; h < 65536; ++h)
        {
            const uint32_t sign = (h & 0x8000u) << 16;
            uint32_t exponent = (h >> 10) & 0x1Fu, mantissa = h & 0x3FFu, bits;
            if (exponent == 0 && mantissa == 0)
                bits = sign;
            else if (exponent == 0)
            {
                // Denormal half: normalise into the float's wider exponent range.
                exponent = 127 - 15 + 1;
                while ((mantissa & 0x400u) == 0)
                {
                    mantissa <<= 1;
                    --exponent;
                }
                bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
            }
            else if (exponent == 31)
                bits = sign | 0x7F800000u | (mantissa << 13);
            else
                bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
            std::memcpy(&halfToFloat[h], &bits, 4);
        }
        // Float exponents 113 to 141 map to half exponents 1 to 29, leaving room for the carry of
        // the rounding add; the rest goes through FloatToHalfExact.
        for (uint32_t i = 0; i < 512; ++i)
        {
            const uint32_t exponent = i & 0xFFu, sign = (i & 0x100u) << 7;
            floatToHalf[i] = exponent >= 113 && exponent <= 141 ? uint16_t(sign | ((exponent - 112) << 10)) : 0;
        }
    }
};

const HalfTables& GetHalfTables()
{
    static const HalfTables* tables = new HalfTables();
    return *tables;
}
}

float HalfToFloat(uint16_t half) { return GetHalfTables().halfToFloat[half]; }

uint16_t FloatToHalfExact(uint32_t f)
{
    const uint32_t sign = (f >> 16) & 0x8000u;
    uint32_t exponent = (f >> 23) & 0xFFu, mantissa = f & 0x7FFFFFu;
    if (exponent < 102)
        return 0;
    if (exponent <= 112)
    {
        const uint32_t m = (mantissa | 0x800000u) >> (113 - exponent);
        return uint16_t(sign | (((m >> 12) & 1u) + ((m >> 13) & 0x7FFu)));
    }
    if (exponent == 255)
        return uint16_t(mantissa == 0 ? sign | 0x7C00u : sign | 0x7C00u | (mantissa >> 13));
    if (mantissa & 0x1000u)
    {
        if (mantissa >= 0x7FE000u)
        {
            mantissa = 0;
            ++exponent;
        }
        else
            mantissa += 0x2000u;
    }
    const uint32_t halfExponent = exponent - 112;
    if (halfExponent >= 31)
        return uint16_t(sign | 0x7C00u);
    return uint16_t(sign | (halfExponent << 10) | (mantissa >> 13));
}

uint16_t FloatToHalfRounded(float value)
{
    uint32_t f;
    std::memcpy(&f, &value, 4);
    if ((f & 0x7FFFFFFFu) == 0)
        return 0;
    const uint16_t entry = GetHalfTables().floatToHalf[f >> 23];
    if (entry != 0)
        return uint16_t(entry + (((f & 0x7FFFFFu) + 0x1000u) >> 13));
    return FloatToHalfExact(f);
}

namespace
{
// ---------------------------------------------------------------------------------------------
// Integer formats: where each channel sits in the little-endian pixel word.
struct Channel
{
    int bits, shift;
};
struct IntegerLayout
{
    int bytes;
    Channel a, r, g, b;
};

constexpr IntegerLayout GetIntegerLayout(int32_t format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return {1, {8, 0}, {0, 0}, {0, 0}, {0, 0}};
        case kTexFormatARGB4444: return {2, {4, 12}, {4, 8}, {4, 4}, {4, 0}};
        case kTexFormatRGB24: return {3, {0, 0}, {8, 0}, {8, 8}, {8, 16}};
        case kTexFormatRGBA32: return {4, {8, 24}, {8, 0}, {8, 8}, {8, 16}};
        case kTexFormatARGB32: return {4, {8, 0}, {8, 8}, {8, 16}, {8, 24}};
        case kTexFormatRGB565: return {2, {0, 0}, {5, 11}, {6, 5}, {5, 0}};
        case kTexFormatBGR24: return {3, {0, 0}, {8, 16}, {8, 8}, {8, 0}};
        case kTexFormatRGBA4444: return {2, {4, 0}, {4, 12}, {4, 8}, {4, 4}};
        case kTexFormatBGRA32: return {4, {8, 24}, {8, 16}, {8, 8}, {8, 0}};
        case kTexFormatABGR32: return {4, {8, 0}, {8, 24}, {8, 16}, {8, 8}};
        default: return {0, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    }
}

bool IsIntegerRowFormat(int32_t format) { return GetIntegerLayout(format).bytes != 0; }
bool IsFloatOrHalf(int32_t format) { return IsFloatFormat(format) || IsHalfFloatFormat(format); }

template <int Bytes>
inline uint32_t LoadPixel(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, Bytes);
    return v;
}
template <int Bytes>
inline void StorePixel(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, Bytes);
}

// A channel of `from` bits as `to` bits: truncated when narrower, its bits repeated from the top
// when wider (4 to 8 bits is x * 17, 5 to 8 bits (x << 3) | (x >> 2)).
constexpr uint32_t Rebits(uint32_t x, int from, int to)
{
    if (from >= to)
        return x >> (from - to);
    int shift = to - from;
    uint32_t r = x << shift;
    while (shift > 0)
    {
        shift -= from;
        r |= shift >= 0 ? x << shift : x >> -shift;
    }
    return r;
}

template <int32_t From, int32_t To>
void ConvertIntegerRow(const ImageRow& row)
{
    constexpr IntegerLayout s = GetIntegerLayout(From), d = GetIntegerLayout(To);
    const uint8_t* src = row.source;
    uint8_t* dst = row.destination;
    for (int32_t i = 0; i < row.count; ++i, src += s.bytes, dst += d.bytes)
    {
        const uint32_t p = LoadPixel<s.bytes>(src);
        uint32_t out = 0;
        // Alpha the source lacks is full; colour it lacks (Alpha8) is 0.
        if constexpr (d.a.bits != 0)
        {
            if constexpr (s.a.bits != 0)
                out |= Rebits((p >> s.a.shift) & ((1u << s.a.bits) - 1u), s.a.bits, d.a.bits) << d.a.shift;
            else
                out |= ((1u << d.a.bits) - 1u) << d.a.shift;
        }
        if constexpr (d.r.bits != 0 && s.r.bits != 0)
            out |= Rebits((p >> s.r.shift) & ((1u << s.r.bits) - 1u), s.r.bits, d.r.bits) << d.r.shift;
        if constexpr (d.g.bits != 0 && s.g.bits != 0)
            out |= Rebits((p >> s.g.shift) & ((1u << s.g.bits) - 1u), s.g.bits, d.g.bits) << d.g.shift;
        if constexpr (d.b.bits != 0 && s.b.bits != 0)
            out |= Rebits((p >> s.b.shift) & ((1u << s.b.bits) - 1u), s.b.bits, d.b.bits) << d.b.shift;
        StorePixel<d.bytes>(dst, out);
    }
}

struct IntegerConverter
{
    int32_t from, to;
    ImageRowFunction function;
};
#define VEXEL_INT_PAIR(a, b) {a, b, &ConvertIntegerRow<a, b>}
// The direct pairs; every other pair of integer formats goes through ARGB32.
const IntegerConverter kIntegerConverters[] = {
    VEXEL_INT_PAIR(1, 5),
    VEXEL_INT_PAIR(2, 3), VEXEL_INT_PAIR(2, 5), VEXEL_INT_PAIR(2, 7), VEXEL_INT_PAIR(2, 1000),
    VEXEL_INT_PAIR(3, 2), VEXEL_INT_PAIR(3, 5), VEXEL_INT_PAIR(3, 7),
    VEXEL_INT_PAIR(4, 5), VEXEL_INT_PAIR(4, 1000), VEXEL_INT_PAIR(13, 5), VEXEL_INT_PAIR(13, 1000),
    VEXEL_INT_PAIR(14, 5), VEXEL_INT_PAIR(14, 1000),
    VEXEL_INT_PAIR(5, 1), VEXEL_INT_PAIR(5, 2), VEXEL_INT_PAIR(5, 3), VEXEL_INT_PAIR(5, 4), VEXEL_INT_PAIR(5, 7),
    VEXEL_INT_PAIR(5, 8), VEXEL_INT_PAIR(5, 13), VEXEL_INT_PAIR(5, 14), VEXEL_INT_PAIR(5, 1000),
    VEXEL_INT_PAIR(7, 2), VEXEL_INT_PAIR(7, 3), VEXEL_INT_PAIR(7, 5), VEXEL_INT_PAIR(7, 8),
    VEXEL_INT_PAIR(8, 5), VEXEL_INT_PAIR(1000, 5),
};
#undef VEXEL_INT_PAIR

// ---------------------------------------------------------------------------------------------
// Float and half formats: element index of each channel, -1 when absent.
struct FloatLayout
{
    bool half;
    int bytes;
    int a, r, g, b;
};

constexpr FloatLayout GetFloatLayout(int32_t format)
{
    switch (format)
    {
        case kTexFormatARGBFloat: return {false, 16, 0, 1, 2, 3};
        case kTexFormatRHalf: return {true, 2, -1, 0, -1, -1};
        case kTexFormatRGHalf: return {true, 4, -1, 0, 1, -1};
        case kTexFormatRGBAHalf: return {true, 8, 3, 0, 1, 2};
        case kTexFormatRFloat: return {false, 4, -1, 0, -1, -1};
        case kTexFormatRGFloat: return {false, 8, -1, 0, 1, -1};
        case kTexFormatRGBAFloat: return {false, 16, 3, 0, 1, 2};
        case kTexFormatRGBFloat: return {false, 12, -1, 0, 1, 2};
        default: return {false, 0, -1, -1, -1, -1};
    }
}

const uint32_t kByteToFloatBits = 0x3B808081u;  // the float nearest to 1/255
inline float ByteToFloat(uint8_t v)
{
    float scale;
    std::memcpy(&scale, &kByteToFloatBits, 4);
    return float(v) * scale;
}
inline uint8_t FloatToByte(float c)
{
    if (!(c >= 0.0f))
        return 0;  // negative or NaN
    if (c > 1.0f)
        return 255;
    return uint8_t(int32_t(c * 255.0f + 0.5f));
}

template <bool Half>
inline float LoadElement(const uint8_t* p, int element)
{
    if constexpr (Half)
    {
        uint16_t h;
        std::memcpy(&h, p + element * 2, 2);
        return HalfToFloat(h);
    }
    else
    {
        float f;
        std::memcpy(&f, p + element * 4, 4);
        return f;
    }
}
template <bool Half>
inline void StoreElement(uint8_t* p, int element, float v)
{
    if constexpr (Half)
    {
        const uint16_t h = FloatToHalfRounded(v);
        std::memcpy(p + element * 2, &h, 2);
    }
    else
        std::memcpy(p + element * 4, &v, 4);
}

// One channel between two float or half layouts: half to half and float to float move the bits
// unchanged; a channel the source lacks becomes 1.0.
template <FloatLayout S, FloatLayout D, int SE, int DE>
inline void MoveFloatChannel(const uint8_t* src, uint8_t* dst)
{
    if constexpr (DE < 0)
        return;
    else if constexpr (SE < 0)
    {
        if constexpr (D.half)
        {
            const uint16_t one = 0x3C00;
            std::memcpy(dst + DE * 2, &one, 2);
        }
        else
        {
            const uint32_t one = 0x3F800000u;
            std::memcpy(dst + DE * 4, &one, 4);
        }
    }
    else if constexpr (S.half == D.half)
        std::memcpy(dst + DE * (D.half ? 2 : 4), src + SE * (S.half ? 2 : 4), D.half ? 2 : 4);
    else
        StoreElement<D.half>(dst, DE, LoadElement<S.half>(src, SE));
}

template <int32_t From, int32_t To>
void ConvertFloatRow(const ImageRow& row)
{
    constexpr FloatLayout s = GetFloatLayout(From), d = GetFloatLayout(To);
    const uint8_t* src = row.source;
    uint8_t* dst = row.destination;
    for (int32_t i = 0; i < row.count; ++i, src += s.bytes, dst += d.bytes)
    {
        MoveFloatChannel<s, d, s.a, d.a>(src, dst);
        MoveFloatChannel<s, d, s.r, d.r>(src, dst);
        MoveFloatChannel<s, d, s.g, d.g>(src, dst);
        MoveFloatChannel<s, d, s.b, d.b>(src, dst);
    }
}

template <FloatLayout D, int DE>
inline void StoreByteChannel(uint8_t* dst, uint8_t v)
{
    if constexpr (DE >= 0)
        StoreElement<D.half>(dst, DE, ByteToFloat(v));
}

// ARGB32 (bytes a, r, g, b) to a float or half format.
template <int32_t To>
void ConvertARGB32ToFloatRow(const ImageRow& row)
{
    constexpr FloatLayout d = GetFloatLayout(To);
    const uint8_t* src = row.source;
    uint8_t* dst = row.destination;
    for (int32_t i = 0; i < row.count; ++i, src += 4, dst += d.bytes)
    {
        StoreByteChannel<d, d.a>(dst, src[0]);
        StoreByteChannel<d, d.r>(dst, src[1]);
        StoreByteChannel<d, d.g>(dst, src[2]);
        StoreByteChannel<d, d.b>(dst, src[3]);
    }
}

template <FloatLayout S, int SE>
inline uint8_t LoadByteChannel(const uint8_t* src)
{
    if constexpr (SE < 0)
        return 255;
    else
        return FloatToByte(LoadElement<S.half>(src, SE));
}

template <int32_t From>
void ConvertFloatToARGB32Row(const ImageRow& row)
{
    constexpr FloatLayout s = GetFloatLayout(From);
    const uint8_t* src = row.source;
    uint8_t* dst = row.destination;
    for (int32_t i = 0; i < row.count; ++i, src += s.bytes, dst += 4)
    {
        dst[0] = LoadByteChannel<s, s.a>(src);
        dst[1] = LoadByteChannel<s, s.r>(src);
        dst[2] = LoadByteChannel<s, s.g>(src);
        dst[3] = LoadByteChannel<s, s.b>(src);
    }
}

// The nine formats of the float converter table: ARGB32 first, then the float and half formats.
constexpr int32_t kFloatTableFormats[9] = {5, 18, 19, 23, 20, 6, 15, 16, 17};
int FloatTableIndex(int32_t format)
{
    for (int i = 0; i < 9; ++i)
        if (kFloatTableFormats[i] == format)
            return i;
    return -1;
}

template <int I, int J>
constexpr ImageRowFunction FloatTableEntry()
{
    constexpr int32_t from = kFloatTableFormats[I], to = kFloatTableFormats[J];
    if constexpr (I == J)
        return nullptr;
    else if constexpr (I == 0)
        return &ConvertARGB32ToFloatRow<to>;
    else if constexpr (J == 0)
        return &ConvertFloatToARGB32Row<from>;
    else
        return &ConvertFloatRow<from, to>;
}

template <int I, int... J>
constexpr void FillFloatTableRow(ImageRowFunction (&table)[9][9], std::integer_sequence<int, J...>)
{
    ((table[I][J] = FloatTableEntry<I, J>()), ...);
}
template <int... I>
constexpr void FillFloatTable(ImageRowFunction (&table)[9][9], std::integer_sequence<int, I...>)
{
    (FillFloatTableRow<I>(table, std::make_integer_sequence<int, 9>()), ...);
}

struct FloatConverterTable
{
    ImageRowFunction functions[9][9] = {};
    FloatConverterTable() { FillFloatTable(functions, std::make_integer_sequence<int, 9>()); }
};

// The converter between ARGB32 and a float or half format, or between two float or half formats.
ImageRowFunction GetFloatRowConverter(int32_t from, int32_t to)
{
    static const FloatConverterTable table;
    const int i = FloatTableIndex(from), j = FloatTableIndex(to);
    return i < 0 || j < 0 ? nullptr : table.functions[i][j];
}

// ---------------------------------------------------------------------------------------------
// Point scalers by pixel size.
template <int Bytes>
void ScalePointRow(const ImageRow& row)
{
    uint8_t* dst = row.destination;
    uint32_t x = row.xStart;
    for (int32_t j = 0; j < row.count; ++j, x += row.xStep, dst += Bytes)
        std::memcpy(dst, row.source + size_t(x >> 16) * Bytes, Bytes);
}

// Bilinear scalers with 8-bit channels (one, three or four bytes a pixel). A sample whose weight
// fraction is 0 reads only its left pixel, so the last column is never passed.
template <int Bytes>
void ScaleBilinearBytesRow(const ImageRow& row)
{
    uint8_t* dst = row.destination;
    const uint32_t fy = (row.yFraction >> 8) & 0xFFu;
    uint32_t x = row.xStart;
    for (int32_t j = 0; j < row.count; ++j, x += row.xStep, dst += Bytes)
    {
        const uint32_t fx = (x >> 8) & 0xFFu;
        const size_t left = size_t(x >> 16) * Bytes, right = fx != 0 ? left + Bytes : left;
        for (int c = 0; c < Bytes; ++c)
        {
            const uint32_t row0 = (row.source[left + c] * (256u - fx) + row.source[right + c] * fx) >> 8;
            const uint32_t row1 = (row.source2[left + c] * (256u - fx) + row.source2[right + c] * fx) >> 8;
            dst[c] = uint8_t((row0 * (256u - fy) + row1 * fy) >> 8);
        }
    }
}

// Bilinear scalers of the 16-bit packed formats: every channel weighted with W = 2^WeightBits.
template <int WeightBits, uint32_t... Masks>
void ScaleBilinearPackedRow(const ImageRow& row)
{
    constexpr uint32_t W = 1u << WeightBits;
    uint8_t* dst = row.destination;
    const uint32_t fy = (row.yFraction >> (16 - WeightBits)) & (W - 1u);
    uint32_t x = row.xStart;
    for (int32_t j = 0; j < row.count; ++j, x += row.xStep, dst += 2)
    {
        const uint32_t fx = (x >> (16 - WeightBits)) & (W - 1u);
        const size_t left = size_t(x >> 16) * 2, right = fx != 0 ? left + 2 : left;
        const uint32_t l0 = LoadPixel<2>(row.source + left), r0 = LoadPixel<2>(row.source + right);
        const uint32_t l1 = LoadPixel<2>(row.source2 + left), r1 = LoadPixel<2>(row.source2 + right);
        uint32_t out = 0;
        // Each channel in place: its masked value keeps its shift through the weighting.
        ((out |= ((((((l0 & Masks) * (W - fx) + (r0 & Masks) * fx) / W) & Masks) * (W - fy) +
                   (((((l1 & Masks) * (W - fx) + (r1 & Masks) * fx) / W) & Masks) * fy)) / W) & Masks),
         ...);
        StorePixel<2>(dst, out);
    }
}
}

ImageRowFunction GetRowFunction(int32_t mode, int32_t sourceFormat, int32_t destinationFormat)
{
    switch (mode)
    {
        case 0:
            for (const IntegerConverter& c : kIntegerConverters)
                if (c.from == sourceFormat && c.to == destinationFormat)
                    return c.function;
            return GetFloatRowConverter(sourceFormat, destinationFormat);
        case 1:
            if (!IsIntegerRowFormat(sourceFormat) && sourceFormat != kTexFormatR16 && sourceFormat != kTexFormatPacked16)
                return nullptr;
            switch (GetBytesFromTextureFormat(sourceFormat))
            {
                case 1: return &ScalePointRow<1>;
                case 2: return &ScalePointRow<2>;
                case 3: return &ScalePointRow<3>;
                case 4: return &ScalePointRow<4>;
                default: return nullptr;
            }
        case 2:
            switch (sourceFormat)
            {
                case kTexFormatAlpha8: return &ScaleBilinearBytesRow<1>;
                case kTexFormatRGB24:
                case kTexFormatBGR24: return &ScaleBilinearBytesRow<3>;
                case kTexFormatRGBA32:
                case kTexFormatARGB32:
                case kTexFormatBGRA32:
                case kTexFormatABGR32: return &ScaleBilinearBytesRow<4>;
                case kTexFormatRGB565: return &ScaleBilinearPackedRow<5, 0xF800u, 0x7E0u, 0x1Fu>;
                case kTexFormatARGB4444:
                case kTexFormatRGBA4444: return &ScaleBilinearPackedRow<4, 0xF000u, 0xF00u, 0xF0u, 0xFu>;
                default: return nullptr;
            }
        default: return nullptr;
    }
}

RowConversion::~RowConversion()
{
    if (m_Buffer != nullptr)
        VEXEL_FREE(kMemTempAlloc, m_Buffer);
}

void RowConversion::EnsureRowBuffer(int32_t count)
{
    if (count <= m_Capacity)
        return;
    if (m_Buffer != nullptr)
        VEXEL_FREE(kMemTempAlloc, m_Buffer);
    m_Buffer = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTempAlloc, (size_t(count) + 1) * size_t(m_MiddleBytes)));
    m_Capacity = m_Buffer != nullptr ? count : 0;
}

void RowConversion::Run(const ImageRow& row)
{
    if (!m_TwoStep)
    {
        m_First(row);
        return;
    }
    EnsureRowBuffer(row.count);
    if (m_Buffer == nullptr)
        return;
    ImageRow step = row;
    step.destination = m_Buffer;
    m_First(step);
    step.source = m_Buffer;
    step.destination = row.destination;
    m_Second(step);
}

bool MakeRowConversion(int32_t sourceFormat, int32_t destinationFormat, RowConversion& conversion)
{
    conversion.m_TwoStep = false;
    conversion.m_First = conversion.m_Second = nullptr;
    if (ImageRowFunction direct = GetRowFunction(0, sourceFormat, destinationFormat))
    {
        conversion.m_First = direct;
        return true;
    }
    ImageRowFunction first = GetRowFunction(0, sourceFormat, kTexFormatARGB32);
    ImageRowFunction second = GetRowFunction(0, kTexFormatARGB32, destinationFormat);
    if (first == nullptr || second == nullptr)
        return false;
    conversion.m_TwoStep = true;
    conversion.m_First = first;
    conversion.m_Second = second;
    conversion.m_MiddleBytes = 4;
    return true;
}

namespace
{
void CopyRows(const ImageReference& source, const ImageReference& destination)
{
    const int32_t width = std::min(source.GetWidth(), destination.GetWidth());
    const int32_t height = std::min(source.GetHeight(), destination.GetHeight());
    const size_t bytes = size_t(width) * size_t(GetBytesFromTextureFormat(source.GetFormat()));
    for (int32_t y = 0; y < height; ++y)
        std::memmove(destination.GetRowPtr(y), source.GetRowPtr(y), bytes);
}

// The conversion over the overlap of the two top-left corners.
bool ConvertImageRows(const ImageReference& source, const ImageReference& destination)
{
    RowConversion conversion;
    if (!MakeRowConversion(source.GetFormat(), destination.GetFormat(), conversion))
        return false;
    const int32_t width = std::min(source.GetWidth(), destination.GetWidth());
    const int32_t height = std::min(source.GetHeight(), destination.GetHeight());
    for (int32_t y = 0; y < height; ++y)
        conversion.Run(ImageRow{destination.GetRowPtr(y), source.GetRowPtr(y), nullptr, width, 0, 0, 0});
    return true;
}

struct Steps
{
    uint32_t start, step;
};
Steps PointSteps(int32_t s, int32_t d)
{
    const uint32_t step = uint32_t((uint64_t(s) << 16) / uint64_t(d));
    return {step / 2, step};
}
// Pixel centres when shrinking, corners aligned when growing (or keeping the size).
Steps BilinearSteps(int32_t s, int32_t d)
{
    if (d < s)
    {
        const uint32_t step = uint32_t((uint64_t(s) << 16) / uint64_t(d));
        return {step / 2 - 32768u, step};
    }
    const uint64_t span = uint64_t(d > 1 ? d - 1 : 1);
    return {0, uint32_t((uint64_t(s - 1) << 16) / span)};
}

// A scratch row of the working format, freed with the scope.
struct ScratchRow
{
    uint8_t* data = nullptr;
    explicit ScratchRow(size_t bytes) : data(bytes != 0 ? static_cast<uint8_t*>(VEXEL_MALLOC(kMemTempAlloc, bytes)) : nullptr) {}
    ~ScratchRow()
    {
        if (data != nullptr)
            VEXEL_FREE(kMemTempAlloc, data);
    }
    ScratchRow(const ScratchRow&) = delete;
    ScratchRow& operator=(const ScratchRow&) = delete;
};

int32_t WorkingFormat(int32_t mode, const ImageReference& source, const ImageReference& destination)
{
    const int32_t s = source.GetFormat(), d = destination.GetFormat();
    int32_t e = 0;
    if (s == d)
        e = s;
    else if (mode == 1)
        e = source.GetWidth() > destination.GetWidth() ? s : d;
    else
    {
        static const int32_t kPreferred[] = {5, 1000, 14, 4, 3, 8, 7, 2, 13, 1};
        for (int32_t f : kPreferred)
            if (f == s || f == d)
            {
                e = f;
                break;
            }
    }
    return GetRowFunction(mode, e, e) != nullptr ? e : kTexFormatARGB32;
}

bool ScaleIntegerImage(const ImageReference& source, const ImageReference& destination, int32_t mode)
{
    const int32_t e = WorkingFormat(mode, source, destination);
    const ImageRowFunction scaler = GetRowFunction(mode, e, e);
    const bool convertIn = e != source.GetFormat(), convertOut = e != destination.GetFormat();
    RowConversion in, out;
    if ((convertIn && !MakeRowConversion(source.GetFormat(), e, in)) ||
        (convertOut && !MakeRowConversion(e, destination.GetFormat(), out)))
        return false;
    const size_t eBytes = size_t(GetBytesFromTextureFormat(e));
    const int32_t sw = source.GetWidth(), sh = source.GetHeight(), dw = destination.GetWidth(), dh = destination.GetHeight();
    // Two converted source rows (reused while consecutive output rows read the same ones) and one
    // output row of the working format.
    ScratchRow converted0(convertIn ? (size_t(sw) + 1) * eBytes : 0), converted1(convertIn ? (size_t(sw) + 1) * eBytes : 0);
    ScratchRow output(convertOut ? (size_t(dw) + 1) * eBytes : 0);
    if ((convertIn && (converted0.data == nullptr || converted1.data == nullptr)) || (convertOut && output.data == nullptr))
        return false;
    uint8_t* slots[2] = {converted0.data, converted1.data};
    int32_t slotRows[2] = {-1, -1};
    auto sourceRow = [&](int32_t y) -> const uint8_t*
    {
        if (!convertIn)
            return source.GetRowPtr(y);
        for (int i = 0; i < 2; ++i)
            if (slotRows[i] == y)
                return slots[i];
        // Replace the slot that does not hold the other row in use (the lower row number).
        const int i = slotRows[0] < slotRows[1] ? 0 : 1;
        in.Run(ImageRow{slots[i], source.GetRowPtr(y), nullptr, sw, 0, 0, 0});
        slotRows[i] = y;
        return slots[i];
    };
    const Steps sx = mode == 1 ? PointSteps(sw, dw) : BilinearSteps(sw, dw);
    const Steps sy = mode == 1 ? PointSteps(sh, dh) : BilinearSteps(sh, dh);
    uint32_t y = sy.start;
    for (int32_t i = 0; i < dh; ++i, y += sy.step)
    {
        const int32_t r = int32_t(y >> 16);
        const int32_t r2 = r + 1 < sh ? r + 1 : r;
        const uint8_t* row0 = sourceRow(r);
        const uint8_t* row1 = mode == 2 ? sourceRow(r2) : row0;
        uint8_t* target = convertOut ? output.data : destination.GetRowPtr(i);
        scaler(ImageRow{target, row0, row1, dw, sx.start, sx.step, y & 0xFFFFu});
        if (convertOut)
            out.Run(ImageRow{destination.GetRowPtr(i), output.data, nullptr, dw, 0, 0, 0});
    }
    return true;
}

void ReportFloatBlitError(const char* message) { ErrorString(message); }

const char kFloatBlitFormatsError[] = "Bilinear floating-point blitter is only supported for RGBA float formats";
const char kFloatBlitDifferentError[] = "Bilinear floating-point blitter is not supported for different pixel formats";
}

bool BlitFloatBilinear(const ImageReference& source, const ImageReference& destination)
{
    const int32_t format = source.GetFormat();
    if (format != destination.GetFormat())
    {
        ReportFloatBlitError(kFloatBlitDifferentError);
        return false;
    }
    if (format != kTexFormatRGBAFloat && format != kTexFormatARGBFloat)
    {
        ReportFloatBlitError(kFloatBlitFormatsError);
        return false;
    }
    if (!source.HasData() || !destination.HasData())
        return true;
    const int32_t sw = source.GetWidth(), sh = source.GetHeight(), dw = destination.GetWidth(), dh = destination.GetHeight();
    const Steps sx = BilinearSteps(sw, dw), sy = BilinearSteps(sh, dh);
    uint32_t y = sy.start;
    for (int32_t i = 0; i < dh; ++i, y += sy.step)
    {
        const int32_t r = int32_t(y >> 16), s = r + 1 < sh ? r + 1 : r;
        const float* row0 = reinterpret_cast<const float*>(source.GetRowPtr(r));
        const float* row1 = reinterpret_cast<const float*>(source.GetRowPtr(s));
        const float fy = float(y & 0xFFFFu) / 65536.0f;
        float* out = reinterpret_cast<float*>(destination.GetRowPtr(i));
        uint32_t x = sx.start;
        for (int32_t j = 0; j < dw; ++j, x += sx.step, out += 4)
        {
            const int32_t h = int32_t(x >> 16), h1 = h + 1 < sw ? h + 1 : h;
            const float fx = float(x & 0xFFFFu) / 65536.0f;
            for (int c = 0; c < 4; ++c)
                out[c] = (row0[h * 4 + c] * (1.0f - fx) + row0[h1 * 4 + c] * fx) * (1.0f - fy) +
                         (row1[h * 4 + c] * (1.0f - fx) + row1[h1 * 4 + c] * fx) * fy;
        }
    }
    return true;
}

bool BlitImageFloat(const ImageReference& source, const ImageReference& destination, int32_t mode)
{
    const int32_t s = source.GetFormat(), d = destination.GetFormat();
    const bool scale = (mode == 1 || mode == 2) && (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight());
    if (!scale)
        return ConvertImageRows(source, destination);
    const bool sourceFloat = IsFloatFormat(s), destinationFloat = IsFloatFormat(d);
    const bool sourceInteger = !IsFloatOrHalf(s), destinationInteger = !IsFloatOrHalf(d);
    if (sourceFloat && destinationFloat)
        return BlitFloatBilinear(source, destination);
    if (!sourceInteger && destinationInteger)
    {
        Image temporary(destination.GetWidth(), destination.GetHeight(), s);
        bool ok = false;
        if (sourceFloat)
            ok = BlitFloatBilinear(source, temporary);
        else
            ReportFloatBlitError(kFloatBlitFormatsError);
        return ConvertImageRows(temporary, destination) && ok;
    }
    if (sourceInteger && !destinationInteger)
    {
        Image temporary(source.GetWidth(), source.GetHeight(), d);
        const bool converted = ConvertImageRows(source, temporary);
        if (!destinationFloat)
        {
            ReportFloatBlitError(kFloatBlitFormatsError);
            return false;
        }
        return BlitFloatBilinear(temporary, destination) && converted;
    }
    ReportFloatBlitError(s == d ? kFloatBlitFormatsError : kFloatBlitDifferentError);
    return false;
}

bool BlitImagePixels(const ImageReference& source, const ImageReference& destination, int32_t mode)
{
    if (!source.HasData() || !destination.HasData())
        return true;
    const bool scale = (mode == 1 || mode == 2) &&
                       (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight());
    const bool differ = source.GetFormat() != destination.GetFormat();
    if (!scale && !differ)
    {
        CopyRows(source, destination);
        return true;
    }
    if (IsFloatOrHalf(source.GetFormat()) || IsFloatOrHalf(destination.GetFormat()))
        return BlitImageFloat(source, destination, mode);
    if (!scale)
        return ConvertImageRows(source, destination);
    return ScaleIntegerImage(source, destination, mode);
}

void BlitImageAt(const ImageReference& source, const ImageReference& destination, int32_t x, int32_t y)
{
    if (!source.HasData() || !destination.HasData())
        return;
    // IntersectRectInt of the destination's rectangle and the source placed at (x, y).
    const int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
    const int64_t right = std::min<int64_t>(destination.GetWidth(), int64_t(x) + source.GetWidth());
    const int64_t bottom = std::min<int64_t>(destination.GetHeight(), int64_t(y) + source.GetHeight());
    const int64_t width = std::max<int64_t>(0, right - left), height = std::max<int64_t>(0, bottom - top);
    if (width == 0 || height == 0)
        return;
    const ImageReference to(int32_t(width), int32_t(height), destination.GetRowBytes(), destination.GetFormat(),
                            destination.GetRowPtr(int32_t(top)) + left * GetBytesFromTextureFormat(destination.GetFormat()));
    const ImageReference from(int32_t(width), int32_t(height), source.GetRowBytes(), source.GetFormat(),
                              source.GetRowPtr(int32_t(top - y)) + (left - x) * GetBytesFromTextureFormat(source.GetFormat()));
    BlitImagePixels(from, to, 0);
}

void ClearImage(const ImageReference& image, ColorRGBA32 color, int32_t flags)
{
    if (!image.HasData())
        return;
    const int32_t format = image.GetFormat();
    if (IsFloatOrHalf(format))
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    const IntegerLayout layout = GetIntegerLayout(format);
    if (layout.bytes == 0)
        return;  // R16 and Packed16 have no channel layout to clear by
    auto mask = [](Channel c) { return c.bits == 0 ? 0u : ((1u << c.bits) - 1u) << c.shift; };
    auto fill = [](Channel c, uint8_t byte) { return c.bits == 0 ? 0u : uint32_t(byte >> (8 - c.bits)) << c.shift; };
    uint32_t m = 0;
    if (flags & 1)
        m |= mask(layout.r) | mask(layout.g) | mask(layout.b);
    if (flags & 2)
        m |= mask(layout.a);
    const uint32_t v = (fill(layout.r, color.r) | fill(layout.g, color.g) | fill(layout.b, color.b) | fill(layout.a, color.a)) & m;
    if (m == 0)
        return;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* p = image.GetRowPtr(y);
        for (int32_t x = 0; x < image.GetWidth(); ++x, p += layout.bytes)
        {
            uint32_t pixel = 0;
            std::memcpy(&pixel, p, size_t(layout.bytes));
            pixel = v | (pixel & ~m);
            std::memcpy(p, &pixel, size_t(layout.bytes));
        }
    }
}

void FlipImageVertically(const ImageReference& image)
{
    if (!image.HasData())
        return;
    const size_t n = size_t(GetRowBytesFromWidthAndFormat(image.GetWidth(), image.GetFormat()));
    for (int32_t top = 0, bottom = image.GetHeight() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.GetRowPtr(top), image.GetRowPtr(top) + n, image.GetRowPtr(bottom));
}
