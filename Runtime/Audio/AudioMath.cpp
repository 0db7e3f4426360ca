#include "Runtime/Audio/AudioMath.h"
#include <cmath>
#include <cstdint>
#include <cstring>

float FastExp2(float x)
{
    if (!(x >= -127.0f))
        x = -127.0f;
    const float whole = std::floor(x);
    const float f = x - whole;
    const float mantissa = (0.31772992f * f + 0.6822701f) * f + 1.0f;
    return std::ldexp(mantissa, int(whole));
}

float FastLog2(float y)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &y, sizeof(bits));
    const int exponent = int((bits >> 23) & 0xFF) - 127;
    const uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float mantissa = 0;
    std::memcpy(&mantissa, &mantissaBits, sizeof(mantissa));
    const float m = mantissa - 1.0f;
    return float(exponent) + 1.4379071f * m + m * m * (0.19438113f * m - 0.6322882f);
}

float SmoothingFactor(float a, float b)
{
    if (b <= 0)
        return 1.0f;
    return 1.0f - FastExp2(FastLog2(1.0f - a) / b);
}
