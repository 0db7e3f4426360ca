#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include <cstdio>
#include <cstring>
#include "Platform/ASTC/ASTCKit.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
typedef uint8_t Block[16][4];  // 4 x 4 texels, row-major, RGBA

inline uint8_t Clamp255(int32_t v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }
inline uint8_t Expand5(uint32_t v) { return uint8_t((v << 3) | (v >> 2)); }
inline uint8_t Expand6(uint32_t v) { return uint8_t((v << 2) | (v >> 4)); }
inline uint8_t Expand4(uint32_t v) { return uint8_t(v * 17); }
inline uint16_t LoadLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t LoadLE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline uint64_t LoadBE64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int32_t i = 0; i < 8; ++i)
        v = v << 8 | p[i];
    return v;
}

void Set(uint8_t* px, int32_t r, int32_t g, int32_t b, int32_t a)
{
    px[0] = uint8_t(r), px[1] = uint8_t(g), px[2] = uint8_t(b), px[3] = uint8_t(a);
}

// DXT colour block (8 bytes). `fourColours` forces the opaque four-colour mode (DXT3/5).
void DecodeDXTColour(const uint8_t* s, bool fourColours, Block out)
{
    const uint16_t c0 = LoadLE16(s), c1 = LoadLE16(s + 2);
    int32_t pal[4][4];
    const int32_t e[2][3] = {{Expand5(c0 >> 11), Expand6((c0 >> 5) & 63), Expand5(c0 & 31)},
                             {Expand5(c1 >> 11), Expand6((c1 >> 5) & 63), Expand5(c1 & 31)}};
    for (int32_t c = 0; c < 3; ++c)
    {
        pal[0][c] = e[0][c];
        pal[1][c] = e[1][c];
        if (fourColours || c0 > c1)
        {
            pal[2][c] = (2 * e[0][c] + e[1][c]) / 3;
            pal[3][c] = (e[0][c] + 2 * e[1][c]) / 3;
        }
        else
        {
            pal[2][c] = (e[0][c] + e[1][c]) / 2;
            pal[3][c] = 0;
        }
    }
    pal[0][3] = pal[1][3] = pal[2][3] = 255;
    // The engine's DXT1 is the RGB form: the fourth colour of three-colour blocks is opaque black.
    pal[3][3] = 255;
    const uint32_t bits = LoadLE32(s + 4);
    for (int32_t i = 0; i < 16; ++i)
    {
        const int32_t* p = pal[(bits >> (2 * i)) & 3];
        Set(out[i], p[0], p[1], p[2], p[3]);
    }
}

// DXT5-style interpolated alpha block (8 bytes), also ATC's interpolated alpha.
void DecodeInterpolatedAlpha(const uint8_t* s, Block out)
{
    const int32_t a0 = s[0], a1 = s[1];
    int32_t pal[8] = {a0, a1};
    if (a0 > a1)
        for (int32_t k = 2; k < 8; ++k)
            pal[k] = ((8 - k) * a0 + (k - 1) * a1) / 7;
    else
    {
        for (int32_t k = 2; k < 6; ++k)
            pal[k] = ((6 - k) * a0 + (k - 1) * a1) / 5;
        pal[6] = 0;
        pal[7] = 255;
    }
    uint64_t bits = 0;
    for (int32_t i = 0; i < 6; ++i)
        bits |= uint64_t(s[2 + i]) << (8 * i);
    for (int32_t i = 0; i < 16; ++i)
        out[i][3] = uint8_t(pal[(bits >> (3 * i)) & 7]);
}

void DecodeDXT3Alpha(const uint8_t* s, Block out)
{
    for (int32_t i = 0; i < 16; ++i)
        out[i][3] = Expand4((s[i / 2] >> (4 * (i & 1))) & 15);
}

// ATC colour block (8 bytes): colour 0 is 5-5-5 with the method bit on top, colour 1 is 5-6-5.
void DecodeATCColour(const uint8_t* s, Block out)
{
    const uint16_t c0 = LoadLE16(s), c1 = LoadLE16(s + 2);
    const int32_t e0[3] = {Expand5((c0 >> 10) & 31), Expand5((c0 >> 5) & 31), Expand5(c0 & 31)};
    const int32_t e1[3] = {Expand5(c1 >> 11), Expand6((c1 >> 5) & 63), Expand5(c1 & 31)};
    int32_t pal[4][3];
    for (int32_t c = 0; c < 3; ++c)
    {
        if (c0 & 0x8000u)
        {
            pal[0][c] = 0;
            pal[1][c] = e0[c] - e1[c] / 4 > 0 ? e0[c] - e1[c] / 4 : 0;
            pal[2][c] = e0[c];
        }
        else
        {
            pal[0][c] = e0[c];
            pal[1][c] = (2 * e0[c] + e1[c]) / 3;
            pal[2][c] = (e0[c] + 2 * e1[c]) / 3;
        }
        pal[3][c] = e1[c];
    }
    const uint32_t bits = LoadLE32(s + 4);
    for (int32_t i = 0; i < 16; ++i)
    {
        const int32_t* p = pal[(bits >> (2 * i)) & 3];
        Set(out[i], p[0], p[1], p[2], 255);
    }
}

const int32_t kETCModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int32_t kETCDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

// Texel index (row-major in the block) of ETC pixel number p, which runs down the columns.
inline int32_t ETCTexel(int32_t p) { return (p & 3) * 4 + (p >> 2); }
inline int32_t ETCIndex(uint64_t b, int32_t p) { return int32_t(((b >> (16 + p)) & 1) << 1 | ((b >> p) & 1)); }

// ETC1 / ETC2 colour block. `punchThrough` reads the differential bit as the opaque flag (RGBA1).
void DecodeETCColour(uint64_t b, bool etc2, bool punchThrough, Block out)
{
    const bool diff = ((b >> 33) & 1) != 0;
    const bool opaque = !punchThrough || diff;
    if (etc2 && (diff || punchThrough))
    {
        const int32_t r = int32_t((b >> 59) & 31) + (int32_t((b >> 56) & 7) ^ 4) - 4;
        const int32_t g = int32_t((b >> 51) & 31) + (int32_t((b >> 48) & 7) ^ 4) - 4;
        const int32_t bl = int32_t((b >> 43) & 31) + (int32_t((b >> 40) & 7) ^ 4) - 4;
        if (r < 0 || r > 31 || g < 0 || g > 31 || bl < 0 || bl > 31)
        {
            int32_t paint[4][3];
            if (r < 0 || r > 31)
            {
                // T mode.
                const int32_t c1[3] = {Expand4(uint32_t(((b >> 59) & 3) << 2 | ((b >> 56) & 3))),
                                       Expand4(uint32_t((b >> 52) & 15)), Expand4(uint32_t((b >> 48) & 15))};
                const int32_t c2[3] = {Expand4(uint32_t((b >> 44) & 15)), Expand4(uint32_t((b >> 40) & 15)),
                                       Expand4(uint32_t((b >> 36) & 15))};
                const int32_t d = kETCDistances[((b >> 34) & 3) << 1 | ((b >> 32) & 1)];
                for (int32_t c = 0; c < 3; ++c)
                {
                    paint[0][c] = c1[c];
                    paint[1][c] = Clamp255(c2[c] + d);
                    paint[2][c] = c2[c];
                    paint[3][c] = Clamp255(c2[c] - d);
                }
            }
            else if (g < 0 || g > 31)
            {
                // H mode.
                const uint32_t r1 = (b >> 59) & 15, g1 = ((b >> 56) & 7) << 1 | ((b >> 52) & 1);
                const uint32_t b1 = ((b >> 51) & 1) << 3 | ((b >> 47) & 7);
                const uint32_t r2 = (b >> 43) & 15, g2 = (b >> 39) & 15, b2 = (b >> 35) & 15;
                const uint32_t order = ((r1 << 8 | g1 << 4 | b1) >= (r2 << 8 | g2 << 4 | b2)) ? 1u : 0u;
                const int32_t d = kETCDistances[((b >> 34) & 1) << 2 | ((b >> 32) & 1) << 1 | order];
                const int32_t c1[3] = {Expand4(r1), Expand4(g1), Expand4(b1)};
                const int32_t c2[3] = {Expand4(r2), Expand4(g2), Expand4(b2)};
                for (int32_t c = 0; c < 3; ++c)
                {
                    paint[0][c] = Clamp255(c1[c] + d);
                    paint[1][c] = Clamp255(c1[c] - d);
                    paint[2][c] = Clamp255(c2[c] + d);
                    paint[3][c] = Clamp255(c2[c] - d);
                }
            }
            else
            {
                // Planar mode: always opaque.
                auto e6 = [](uint64_t v) { return int32_t(Expand6(uint32_t(v))); };
                auto e7 = [](uint64_t v) { return int32_t((v << 1) | (v >> 6)); };
                const int32_t o[3] = {e6((b >> 57) & 63), e7(((b >> 56) & 1) << 6 | ((b >> 49) & 63)),
                                      e6(((b >> 48) & 1) << 5 | ((b >> 43) & 3) << 3 | ((b >> 39) & 7))};
                const int32_t h[3] = {e6(((b >> 34) & 31) << 1 | ((b >> 32) & 1)), e7((b >> 25) & 127),
                                      e6((b >> 19) & 63)};
                const int32_t v[3] = {e6((b >> 13) & 63), e7((b >> 6) & 127), e6(b & 63)};
                for (int32_t y = 0; y < 4; ++y)
                    for (int32_t x = 0; x < 4; ++x)
                    {
                        uint8_t* px = out[y * 4 + x];
                        for (int32_t c = 0; c < 3; ++c)
                            px[c] = Clamp255((x * (h[c] - o[c]) + y * (v[c] - o[c]) + 4 * o[c] + 2) >> 2);
                        px[3] = 255;
                    }
                return;
            }
            for (int32_t p = 0; p < 16; ++p)
            {
                const int32_t index = ETCIndex(b, p);
                uint8_t* px = out[ETCTexel(p)];
                if (!opaque && index == 2)
                    Set(px, 0, 0, 0, 0);
                else
                    Set(px, paint[index][0], paint[index][1], paint[index][2], 255);
            }
            return;
        }
    }
    int32_t base[2][3];
    if (diff || (etc2 && punchThrough))
    {
        const int32_t r = int32_t((b >> 59) & 31), g = int32_t((b >> 51) & 31), bl = int32_t((b >> 43) & 31);
        const int32_t dr = (int32_t((b >> 56) & 7) ^ 4) - 4, dg = (int32_t((b >> 48) & 7) ^ 4) - 4;
        const int32_t db = (int32_t((b >> 40) & 7) ^ 4) - 4;
        const int32_t five[2][3] = {{r, g, bl}, {(r + dr) & 31, (g + dg) & 31, (bl + db) & 31}};
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t c = 0; c < 3; ++c)
                base[s][c] = Expand5(uint32_t(five[s][c]));
    }
    else
    {
        for (int32_t c = 0; c < 3; ++c)
        {
            base[0][c] = Expand4(uint32_t((b >> (60 - 8 * c)) & 15));
            base[1][c] = Expand4(uint32_t((b >> (56 - 8 * c)) & 15));
        }
    }
    const int32_t table[2] = {int32_t((b >> 37) & 7), int32_t((b >> 34) & 7)};
    const bool flip = ((b >> 32) & 1) != 0;
    for (int32_t p = 0; p < 16; ++p)
    {
        const int32_t x = p >> 2, y = p & 3;
        const int32_t sub = flip ? (y >= 2) : (x >= 2);
        const int32_t index = ETCIndex(b, p);
        uint8_t* px = out[y * 4 + x];
        if (!opaque && index == 2)
        {
            Set(px, 0, 0, 0, 0);
            continue;
        }
        int32_t m = kETCModifiers[table[sub]][index & 1];
        if (index & 2)
            m = -m;
        if (!opaque && index == 0)
            m = 0;
        Set(px, Clamp255(base[sub][0] + m), Clamp255(base[sub][1] + m), Clamp255(base[sub][2] + m), 255);
    }
}

const int32_t kEACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// EAC block (8 bytes) into channel `channel`: kind 0 the 8-bit alpha of ETC2 RGBA8, 1 unsigned
// 11-bit, 2 signed 11-bit (both brought to 8 bits).
void DecodeEAC(const uint8_t* s, int32_t kind, int32_t channel, Block out)
{
    const uint64_t b = LoadBE64(s);
    const int32_t multiplier = int32_t((b >> 52) & 15);
    const int32_t* mods = kEACModifiers[(b >> 48) & 15];
    for (int32_t p = 0; p < 16; ++p)
    {
        const int32_t m = mods[(b >> (45 - 3 * p)) & 7];
        int32_t value;
        if (kind == 0)
            value = Clamp255(int32_t(b >> 56) + m * multiplier);
        else if (kind == 1)
        {
            int32_t v = int32_t(b >> 56) * 8 + 4 + (multiplier != 0 ? m * multiplier * 8 : m);
            v = v < 0 ? 0 : (v > 2047 ? 2047 : v);
            value = (v * 255 + 1023) / 2047;
        }
        else
        {
            int32_t base = int8_t(uint8_t(b >> 56));
            if (base == -128)
                base = -127;
            int32_t v = base * 8 + (multiplier != 0 ? m * multiplier * 8 : m);
            v = v < -1023 ? -1023 : (v > 1023 ? 1023 : v);
            value = ((v + 1023) * 255 + 1023) / 2046;
        }
        out[ETCTexel(p)][channel] = uint8_t(value);
    }
}

// One 4 x 4 block of a block format; false for formats without a block decoder here.
bool DecodeBlock(int32_t format, const uint8_t* s, Block out)
{
    switch (format)
    {
        case kTexFormatDXT1: DecodeDXTColour(s, false, out); return true;
        case kTexFormatDXT3: DecodeDXTColour(s + 8, true, out); DecodeDXT3Alpha(s, out); return true;
        case kTexFormatDXT5: DecodeDXTColour(s + 8, true, out); DecodeInterpolatedAlpha(s, out); return true;
        case kTexFormatATC_RGB4: DecodeATCColour(s, out); return true;
        case kTexFormatATC_RGBA8: DecodeATCColour(s + 8, out); DecodeInterpolatedAlpha(s, out); return true;
        // ETC1 data is ETC2 data without the modes that overflow; decoding it as ETC2 gives blocks
        // outside ETC1 the meaning drivers give them.
        case kTexFormatETC_RGB4: DecodeETCColour(LoadBE64(s), true, false, out); return true;
        case kTexFormatETC2_RGB: DecodeETCColour(LoadBE64(s), true, false, out); return true;
        case kTexFormatETC2_RGBA1: DecodeETCColour(LoadBE64(s), true, true, out); return true;
        case kTexFormatETC2_RGBA8: DecodeETCColour(LoadBE64(s + 8), true, false, out); DecodeEAC(s, 0, 3, out); return true;
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        {
            const int32_t kind = (format == kTexFormatEAC_R || format == kTexFormatEAC_RG) ? 1 : 2;
            for (int32_t i = 0; i < 16; ++i)
                Set(out[i], 0, 0, 0, 255);
            DecodeEAC(s, kind, 0, out);
            if (format == kTexFormatEAC_RG || format == kTexFormatEAC_RG_SIGNED)
                DecodeEAC(s + 8, kind, 1, out);
            return true;
        }
        default: return false;
    }
}

// PVRTC ------------------------------------------------------------------------------------

// Block address in PVRTC's twiddled (Morton) order; the extra bits of the longer side go on top.
uint32_t Twiddle(uint32_t xSize, uint32_t ySize, uint32_t x, uint32_t y)
{
    uint32_t minDimension = xSize, maxValue = y, result = 0, src = 1, dst = 1, shift = 0;
    if (ySize < xSize)
    {
        minDimension = ySize;
        maxValue = x;
    }
    while (src < minDimension)
    {
        if (y & src)
            result |= dst;
        if (x & src)
            result |= dst << 1;
        src <<= 1;
        dst <<= 2;
        ++shift;
    }
    return result | ((maxValue >> shift) << (2 * shift));
}

struct Colour5554
{
    int32_t r, g, b, a;  // 5-bit colour, 4-bit alpha
};

Colour5554 ColourA(uint32_t c)
{
    if (c & 0x8000u)
        return {int32_t((c >> 10) & 31), int32_t((c >> 5) & 31), int32_t((c & 0x1E) | ((c & 0x1E) >> 4)), 15};
    return {int32_t(((c >> 7) & 0x1E) | ((c >> 11) & 1)), int32_t(((c >> 3) & 0x1E) | ((c >> 7) & 1)),
            int32_t(((c << 1) & 0x1C) | ((c >> 2) & 3)), int32_t((c >> 11) & 0xE)};
}

Colour5554 ColourB(uint32_t c)
{
    if (c & 0x80000000u)
        return {int32_t((c >> 26) & 31), int32_t((c >> 21) & 31), int32_t((c >> 16) & 31), 15};
    return {int32_t(((c >> 23) & 0x1E) | ((c >> 27) & 1)), int32_t(((c >> 19) & 0x1E) | ((c >> 23) & 1)),
            int32_t(((c >> 15) & 0x1E) | ((c >> 19) & 1)), int32_t((c >> 27) & 0xE)};
}


// Decodes a whole PVRTC image of w x h (powers of two, at least 2 x 2 blocks) into RGBA rows of w.
void DecodePVRTC(const uint8_t* src, int32_t w, int32_t h, bool twoBit, uint8_t* out, int8_t* mod, uint8_t* punch,
                 uint8_t* modeOf, Colour5554* colours)
{
    const int32_t bw = twoBit ? 8 : 4, bh = 4, bx = w / bw, by = h / bh;
    auto word = [&](int32_t i, int32_t j, int32_t half) {
        const uint32_t index = Twiddle(uint32_t(bx), uint32_t(by), uint32_t((i + bx) % bx), uint32_t((j + by) % by));
        return LoadLE32(src + size_t(index) * 8 + size_t(half) * 4);
    };
    // Modulation values (0 to 8) per pixel; -1 marks a value interpolated from its neighbours.
    for (int32_t j = 0; j < by; ++j)
        for (int32_t i = 0; i < bx; ++i)
        {
            uint32_t bits = word(i, j, 0);
            const bool modeFlag = (word(i, j, 1) & 1) != 0;
            int32_t mode = 0;
            if (twoBit && modeFlag)
            {
                mode = 1;
                if (bits & 1)
                {
                    mode = (bits & (1u << 20)) ? 3 : 2;
                    bits = (bits & (1u << 21)) ? (bits | (1u << 20)) : (bits & ~(1u << 20));
                }
                bits = (bits & 2) ? (bits | 1) : (bits & ~1u);
            }
            for (int32_t y = 0; y < bh; ++y)
                for (int32_t x = 0; x < bw; ++x)
                {
                    const size_t at = size_t(j * bh + y) * size_t(w) + size_t(i * bw + x);
                    punch[at] = 0;
                    modeOf[at] = uint8_t(mode);
                    if (!twoBit)
                    {
                        const uint32_t v = (bits >> (2 * (y * 4 + x))) & 3;
                        static const int8_t kMode0[4] = {0, 3, 5, 8}, kMode1[4] = {0, 4, 4, 8};
                        mod[at] = modeFlag ? kMode1[v] : kMode0[v];
                        punch[at] = modeFlag && v == 2;
                    }
                    else if (mode == 0)
                        mod[at] = ((bits >> (y * 8 + x)) & 1) ? 8 : 0;
                    else if (((x ^ y) & 1) == 0)
                    {
                        static const int8_t kValues[4] = {0, 3, 5, 8};
                        mod[at] = kValues[bits & 3];
                        bits >>= 2;
                    }
                    else
                        mod[at] = -1;
                }
        }
    auto modAt = [&](int32_t x, int32_t y) { return int32_t(mod[size_t((y + h) % h) * size_t(w) + size_t((x + w) % w)]); };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
        {
            int8_t& m = mod[size_t(y) * size_t(w) + size_t(x)];
            if (m >= 0)
                continue;
            const int32_t mode = modeOf[size_t(y) * size_t(w) + size_t(x)];
            const int32_t horizontal = modAt(x - 1, y) + modAt(x + 1, y), vertical = modAt(x, y - 1) + modAt(x, y + 1);
            if (mode == 2)
                m = int8_t((horizontal + 1) / 2);
            else if (mode == 3)
                m = int8_t((vertical + 1) / 2);
            else
                m = int8_t((horizontal + vertical + 2) / 4);
        }
    // Colours A and B of every block, unpacked once: each pixel blends the four blocks around it.
    for (int32_t j = 0; j < by; ++j)
        for (int32_t i = 0; i < bx; ++i)
        {
            const uint32_t c = word(i, j, 1);
            colours[(size_t(j) * size_t(bx) + size_t(i)) * 2] = ColourA(c);
            colours[(size_t(j) * size_t(bx) + size_t(i)) * 2 + 1] = ColourB(c);
        }
    // Colours A and B are upscaled bilinearly between block centres, then blended by modulation.
    const int32_t scale = twoBit ? 2 : 1;  // weights sum to 16 (4-bit) or 32 (2-bit)
    for (int32_t y = 0; y < h; ++y)
    {
        const int32_t py = y - bh / 2;
        const int32_t j0 = (py >= 0 ? py : py - bh + 1) / bh, fy = py - j0 * bh;
        const size_t rowP = size_t((j0 + by) % by) * size_t(bx), rowR = size_t((j0 + 1 + by) % by) * size_t(bx);
        for (int32_t x = 0; x < w; ++x)
        {
            const int32_t px = x - bw / 2;
            const int32_t i0 = (px >= 0 ? px : px - bw + 1) / bw, fx = px - i0 * bw;
            const size_t colP = size_t((i0 + bx) % bx), colQ = size_t((i0 + 1 + bx) % bx);
            const Colour5554* cP = colours + (rowP + colP) * 2;
            const Colour5554* cQ = colours + (rowP + colQ) * 2;
            const Colour5554* cR = colours + (rowR + colP) * 2;
            const Colour5554* cS = colours + (rowR + colQ) * 2;
            const int32_t wP = (bw - fx) * (bh - fy), wQ = fx * (bh - fy), wR = (bw - fx) * fy, wS = fx * fy;
            auto blend = [&](int32_t k, int32_t out4[4]) {
                const Colour5554 &p = cP[k], &q = cQ[k], &r = cR[k], &s = cS[k];
                out4[0] = (p.r * wP + q.r * wQ + r.r * wR + s.r * wS) / scale;
                out4[1] = (p.g * wP + q.g * wQ + r.g * wR + s.g * wS) / scale;
                out4[2] = (p.b * wP + q.b * wQ + r.b * wR + s.b * wS) / scale;
                out4[3] = (p.a * wP + q.a * wQ + r.a * wR + s.a * wS) / scale;
                // From 16 times 5-bit (4-bit alpha) precision to 8 bits.
                for (int32_t c = 0; c < 3; ++c)
                    out4[c] = (out4[c] >> 1) + (out4[c] >> 6);
                out4[3] = out4[3] + (out4[3] >> 4);
            };
            int32_t a[4], b[4];
            blend(0, a);
            blend(1, b);
            const size_t at = size_t(y) * size_t(w) + size_t(x);
            const int32_t m = mod[at];
            uint8_t* o = out + at * 4;
            for (int32_t c = 0; c < 4; ++c)
                o[c] = Clamp255((a[c] * (8 - m) + b[c] * m) / 8);
            if (punch[at])
                o[3] = 0;
        }
    }
}
}

namespace
{
inline bool IsETC(int32_t format) { return format == kTexFormatETC_RGB4 || (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8); }

// The 4 x 4 block walk of the block formats over blocks [firstX, firstX + countX) x [firstY,
// firstY + countY) of a level `blocksPerRow` blocks wide. Blocks are fetched in raster order from the
// level's `levelBytes`: a block that ends past them (bit-sized ETC and EAC levels end inside their
// last blocks) reads zeros for the missing bytes. Each block writes the part of itself inside
// clipWidth x clipHeight (counted from the first block), into rows `pitch` bytes apart.
void DecodeBlocks(int32_t format, const uint8_t* src, int64_t levelBytes, int32_t blocksPerRow, int32_t firstX, int32_t firstY,
                  int32_t countX, int32_t countY, uint8_t* dst, int64_t pitch, int32_t clipWidth, int32_t clipHeight)
{
    const int32_t blockBytes = int32_t(CalculateImageBlockBytes(4, 4, format));
    Block block;
    uint8_t bytes[16];
    for (int32_t j = 0; j < countY && j * 4 < clipHeight; ++j)
        for (int32_t i = 0; i < countX && i * 4 < clipWidth; ++i)
        {
            const int64_t offset = (int64_t(firstY + j) * blocksPerRow + firstX + i) * blockBytes;
            const int64_t present = levelBytes - offset < blockBytes ? levelBytes - offset : blockBytes;
            std::memset(bytes, 0, sizeof(bytes));
            if (present > 0)
                std::memcpy(bytes, src + offset, size_t(present));
            DecodeBlock(format, bytes, block);
            const int32_t rows = clipHeight - j * 4 < 4 ? clipHeight - j * 4 : 4;
            const int32_t columns = clipWidth - i * 4 < 4 ? clipWidth - i * 4 : 4;
            for (int32_t y = 0; y < rows; ++y)
                std::memcpy(dst + (int64_t(j) * 4 + y) * pitch + int64_t(i) * 16, block[y * 4], size_t(columns) * 4);
        }
}

void DecodeLevelBlocks(int32_t format, const uint8_t* src, int64_t levelBytes, int32_t width, int32_t height, uint8_t* dst,
                       int64_t pitch, int32_t clipWidth, int32_t clipHeight)
{
    const int32_t bx = (width + 3) / 4, by = (height + 3) / 4;
    DecodeBlocks(format, src, levelBytes, bx, 0, 0, bx, by, dst, pitch, clipWidth, clipHeight);
}

// A whole PVRTC level decoded, then its overlap with the destination copied.
bool DecodePVRTCLevel(int32_t format, const uint8_t* src, int32_t width, int32_t height, uint8_t* dst, int32_t dstWidth,
                      int32_t copyWidth, int32_t copyHeight)
{
    const bool twoBit = format <= kTexFormatPVRTC_RGBA2;
    const int32_t w = width < (twoBit ? 16 : 8) ? (twoBit ? 16 : 8) : width, h = height < 8 ? 8 : height;
    if (!IsPowerOfTwo(w) || !IsPowerOfTwo(h))
    {
        ErrorString("PVRTC texture size must be a power of two; cannot decompress");
        return false;
    }
    const size_t pixels = size_t(w) * size_t(h), blocks = pixels / (twoBit ? 32 : 16);
    uint8_t* scratch = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTexture, pixels * 7 + blocks * 2 * sizeof(Colour5554)));
    if (scratch == nullptr)
        return false;
    DecodePVRTC(src, w, h, twoBit, scratch, reinterpret_cast<int8_t*>(scratch + pixels * 4), scratch + pixels * 5, scratch + pixels * 6,
                reinterpret_cast<Colour5554*>(scratch + pixels * 7));
    for (int32_t y = 0; y < copyHeight; ++y)
        std::memcpy(dst + size_t(y) * size_t(dstWidth) * 4, scratch + size_t(y) * size_t(w) * 4, size_t(copyWidth) * 4);
    VEXEL_FREE(kMemTexture, scratch);
    return true;
}

// A whole ASTC level decoded by the kit into a level-sized image, then its overlap copied.
bool DecodeASTCLevel(int32_t format, const uint8_t* src, int32_t width, int32_t height, uint8_t* dst, int32_t dstWidth,
                     int32_t copyWidth, int32_t copyHeight)
{
    ASTCKitInitialize(&ASTCKitErrorHook);
    static const int32_t kEdges[6] = {4, 5, 6, 8, 10, 12};
    const int32_t edge = kEdges[(format - kTexFormatASTC_RGB_4x4) % 6];
    const size_t rowBytes = size_t(width) * 4;
    uint8_t* image = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTexture, rowBytes * size_t(height)));
    if (image == nullptr)
        return false;
    const bool decoded =
        ASTCKitDecompressImage(edge, edge, width, height, src, size_t(CalculateImageSize(width, height, format)), image);
    if (decoded)
        for (int32_t y = 0; y < copyHeight; ++y)
            std::memcpy(dst + size_t(y) * size_t(dstWidth) * 4, image + size_t(y) * rowBytes, size_t(copyWidth) * 4);
    VEXEL_FREE(kMemTexture, image);
    return decoded;
}
}

void ASTCKitErrorHook(const char* file, int line) { ConsolePrintf("ASTCenc: Internal error: File=%s Line=%d\n", file, line); }

bool CanDecompressTextureFormat(int32_t format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 41 && format <= 47) || IsASTCFormat(format);
}

bool DecompressNativeTextureFormat(int32_t format, int32_t width, int32_t height, const void* source, int32_t dstWidth,
                                   int32_t dstHeight, void* destination)
{
    if (!(IsPVRTCFormat(format) || IsETC(format) || IsASTCFormat(format)) || source == nullptr || destination == nullptr || width <= 0 ||
        height <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return false;
    const uint8_t* src = static_cast<const uint8_t*>(source);
    uint8_t* dst = static_cast<uint8_t*>(destination);
    const int32_t copyW = width < dstWidth ? width : dstWidth, copyH = height < dstHeight ? height : dstHeight;
    if (IsASTCFormat(format))
        return DecodeASTCLevel(format, src, width, height, dst, dstWidth, copyW, copyH);
    if (IsPVRTCFormat(format))
        return DecodePVRTCLevel(format, src, width, height, dst, dstWidth, copyW, copyH);
    DecodeLevelBlocks(format, src, CalculateImageSize(width, height, format), width, height, dst, int64_t(dstWidth) * 4, dstWidth,
                      dstHeight);
    return true;
}

bool DecompressNativeTextureFormat(int32_t format, int32_t width, int32_t height, int32_t /*level*/, const void* source,
                                   int32_t dstWidth, int32_t dstHeight, void* destination)
{
    return DecompressNativeTextureFormat(format, width, height, source, dstWidth, dstHeight, destination);
}

bool DecompressTextureForUpload(int32_t format, int32_t width, int32_t height, const void* source, int64_t sourceSize,
                                int32_t dstWidth, int32_t dstHeight, void* destination)
{
    if (!CanDecompressTextureFormat(format) || source == nullptr || destination == nullptr || width <= 0 || height <= 0 ||
        dstWidth <= 0 || dstHeight <= 0 || sourceSize < CalculateImageSize(width, height, format))
        return false;
    const uint8_t* src = static_cast<const uint8_t*>(source);
    uint8_t* dst = static_cast<uint8_t*>(destination);
    const int32_t copyW = width < dstWidth ? width : dstWidth, copyH = height < dstHeight ? height : dstHeight;
    if (IsASTCFormat(format) || IsPVRTCFormat(format))
    {
        // Decoded into scratch first: a refusal leaves the destination untouched.
        const size_t bytes = size_t(copyW) * size_t(copyH) * 4;
        uint8_t* overlap = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTexture, bytes));
        if (overlap == nullptr)
            return false;
        const bool decoded = IsASTCFormat(format) ? DecodeASTCLevel(format, src, width, height, overlap, copyW, copyW, copyH)
                                                  : DecodePVRTCLevel(format, src, width, height, overlap, copyW, copyW, copyH);
        if (decoded)
        {
            std::memset(dst, 0, size_t(dstWidth) * size_t(dstHeight) * 4);
            for (int32_t y = 0; y < copyH; ++y)
                std::memcpy(dst + size_t(y) * size_t(dstWidth) * 4, overlap + size_t(y) * size_t(copyW) * 4, size_t(copyW) * 4);
        }
        VEXEL_FREE(kMemTexture, overlap);
        return decoded;
    }
    std::memset(dst, 0, size_t(dstWidth) * size_t(dstHeight) * 4);
    const int64_t blockBytes = CalculateImageBlockBytes(width, height, format);
    DecodeLevelBlocks(format, src, sourceSize < blockBytes ? sourceSize : blockBytes, width, height, dst, int64_t(dstWidth) * 4, copyW,
                      copyH);
    return true;
}

bool DecompressETCRegion(int32_t format, int32_t levelWidth, int32_t levelHeight, const void* source, int32_t x, int32_t y,
                         int32_t width, int32_t height, void* destination)
{
    if (!IsETC(format) || source == nullptr || destination == nullptr || levelWidth <= 0 || levelHeight <= 0 || width <= 0 ||
        height <= 0 || x < 0 || y < 0 || (x | y | width | height) % 4 != 0 || int64_t(x) + width > (int64_t(levelWidth) + 3) / 4 * 4 ||
        int64_t(y) + height > (int64_t(levelHeight) + 3) / 4 * 4)
        return false;
    DecodeBlocks(format, static_cast<const uint8_t*>(source), CalculateImageSize(levelWidth, levelHeight, format), (levelWidth + 3) / 4,
                 x / 4, y / 4, width / 4, height / 4, static_cast<uint8_t*>(destination), int64_t(width) * 4, width, height);
    return true;
}
