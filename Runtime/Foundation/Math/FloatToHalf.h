// Float to IEEE half conversion by table lookup and shifts; the mantissa is truncated, never
// rounded up.
#pragma once
#include <cstdint>
#include <cstring>

struct FloatToHalfTable
{
    uint16_t base[256];
    uint8_t shift[256];
    uint8_t built;

    void Build();

    uint16_t Convert(float f) const
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof(bits));
        uint32_t i = (bits >> 23) & 255;
        return static_cast<uint16_t>(base[i] | ((bits >> 16) & 32768) | ((bits & 8388607) >> shift[i]));
    }
};

// The process-wide table, built once on first use (thread-safe).
const FloatToHalfTable& GetFloatToHalfTable();

inline uint16_t FloatToHalf(float f) { return GetFloatToHalfTable().Convert(f); }
