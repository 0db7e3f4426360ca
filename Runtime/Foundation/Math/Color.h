// Colour value types: ColorRGBA (four floats, nominally 0..1) and ColorRGBA32 (four bytes
// r, g, b, a in memory order), and the parser of colour names and hexadecimal codes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Foundation/Strings/EngineString.h"

struct ColorRGBA
{
    float r, g, b, a;

    constexpr ColorRGBA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr ColorRGBA(float ir, float ig, float ib, float ia = 1.0f) : r(ir), g(ig), b(ib), a(ia) {}

    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(TransferFunction::kMetaFlowMappingStyle);
        transfer.Transfer(r, "r", TransferFunction::kMetaHidden);
        transfer.Transfer(g, "g", TransferFunction::kMetaHidden);
        transfer.Transfer(b, "b", TransferFunction::kMetaHidden);
        transfer.Transfer(a, "a", TransferFunction::kMetaHidden);
    }

    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }
    bool operator==(const ColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // Every channel, alpha included, times s.
    ColorRGBA Scaled(float s) const { return ColorRGBA(r * s, g * s, b * s, a * s); }
};


static_assert(sizeof(ColorRGBA) == 16 && offsetof(ColorRGBA, a) == 12, "ColorRGBA layout is shared with scripts");

struct ColorRGBA32
{
    uint8_t r, g, b, a;

    constexpr ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    constexpr ColorRGBA32(uint8_t ir, uint8_t ig, uint8_t ib, uint8_t ia) : r(ir), g(ig), b(ib), a(ia) {}
    // From a packed word whose low byte is r (the little-endian reading of the four bytes).
    static constexpr ColorRGBA32 FromPacked(uint32_t v)
    {
        return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }
    // Channels scaled by 255 and truncated, saturating at 0 and 255; NaN gives 0.
    explicit ColorRGBA32(const ColorRGBA& c);

    // Stored as one 32-bit word holding the four bytes in memory order. A backend of the other
    // byte order reverses the word; reversing it once more keeps the stored bytes r, g, b, a.
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        uint32_t word;
        std::memcpy(&word, this, sizeof(word));
        if (transfer.ConvertEndianess())
            word = __builtin_bswap32(word);
        transfer.Transfer(word, "rgba", TransferFunction::kMetaHidden);
        if constexpr (TransferFunction::IsReading())
        {
            if (transfer.ConvertEndianess())
                word = __builtin_bswap32(word);
            std::memcpy(this, &word, sizeof(word));
        }
    }

    constexpr uint32_t GetPacked() const
    {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }
    ColorRGBA ToColorRGBA() const { return ColorRGBA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    uint8_t& operator[](int i) { return (&r)[i]; }
    const uint8_t& operator[](int i) const { return (&r)[i]; }
    bool operator==(const ColorRGBA32& o) const { return GetPacked() == o.GetPacked(); }
    bool operator!=(const ColorRGBA32& o) const { return !(*this == o); }
};

static_assert(sizeof(ColorRGBA32) == 4 && offsetof(ColorRGBA32, a) == 3, "ColorRGBA32 layout is shared with scripts");

// Parses "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or one of the named colours (ASCII case
// ignored). On failure returns false and leaves out opaque white.
bool ParseColorText(const EngineString& text, ColorRGBA32& out);

// One colour channel from gamma (sRGB-encoded) to linear space and back; values above 1 follow the
// 2.2 power curve both ways.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
// Red, green and blue from gamma to linear space; alpha as it is.
ColorRGBA GammaToLinearSpace(const ColorRGBA& color);
