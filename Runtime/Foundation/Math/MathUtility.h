// Scalar helpers shared by the math value types: constants, clamping and float-to-integer
// conversions that saturate instead of relying on undefined casts.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

constexpr float kPI = 3.14159265358979323846f;
constexpr float kTwoPI = 6.2831855f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline float Sqr(float v) { return v * v; }

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline uint32_t FloatAsBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

inline float BitsAsFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof(f));
    return f;
}

// True when the exponent bits are all ones (infinity or NaN).
inline bool IsNonFinite(float f) { return (FloatAsBits(f) & 0x7f800000u) == 0x7f800000u; }

// Truncates toward zero, saturating at the int32 range; NaN gives 0.
inline int32_t FloatToInt32Saturate(float f)
{
    if (!(f == f))
        return 0;
    if (f >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

// Rounds down, saturating at the int32 range; NaN gives 0.
inline int32_t FloorfToInt32Saturate(float f) { return FloatToInt32Saturate(std::floor(f)); }

// Truncates toward zero into [0, 255]; NaN gives 0.
inline uint8_t FloatToUInt8Saturate(float f)
{
    if (!(f > 0.0f))
        return 0;
    if (f >= 255.0f)
        return 255;
    return static_cast<uint8_t>(f);
}

// Truncates toward zero into [0, 2^32 - 1]; NaN gives 0.
inline uint32_t FloatToUInt32Saturate(float f)
{
    if (!(f > 0.0f))
        return 0;
    if (f >= 4294967296.0f)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(f);
}
