#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Math/FloatToHalf.h"

// The exhaustive sweeps' own loop and reference are test code, built without the sanitizer
// tree's checks and coverage hooks so that its time goes to the conversion under test: that keeps
// every check, since clang never inlines a function built with the address checks into one built
// without them.
#if defined(__clang__)
#define FLOAT_TO_HALF_SWEEP_UNCHECKED __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define FLOAT_TO_HALF_SWEEP_UNCHECKED
#endif

namespace
{
float HalfToFloat(uint16_t h)
{
    uint32_t sign = uint32_t(h & 0x8000) << 16;
    int exponent = (h >> 10) & 31;
    uint32_t mantissa = h & 1023;
    float magnitude;
    if (exponent == 0)
        magnitude = std::ldexp(float(mantissa), -24);
    else if (exponent == 31)
        magnitude = mantissa ? std::nanf("") : INFINITY;
    else
        magnitude = std::ldexp(float(mantissa | 1024), exponent - 25);
    uint32_t bits;
    std::memcpy(&bits, &magnitude, 4);
    bits |= sign;
    if (exponent == 31 && mantissa)
        bits = sign | 0x7f800000u | (mantissa << 13); // keep the payload
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

FLOAT_TO_HALF_SWEEP_UNCHECKED float FromBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Independent truncating conversion, written from the half format itself.
FLOAT_TO_HALF_SWEEP_UNCHECKED uint16_t ReferenceTruncate(uint32_t bits)
{
    uint16_t sign = uint16_t((bits >> 16) & 0x8000);
    int e = int((bits >> 23) & 255) - 127;
    uint32_t mantissa = bits & 0x7fffff;
    if (e == 128)
        return uint16_t(sign | 0x7c00 | (mantissa >> 13));
    if (e > 15)
        return uint16_t(sign | 0x7c00);
    if (e >= -14)
        return uint16_t(sign | ((e + 15) << 10) | (mantissa >> 13));
    if (e >= -24)
        return uint16_t(sign | ((mantissa | 0x800000) >> (-e - 1)));
    return sign;
}
} // namespace

TEST(FloatToHalf, DocumentedValues)
{
    const FloatToHalfTable& t = GetFloatToHalfTable();
    EXPECT_EQ(t.built, 1);
    struct Case
    {
        float f;
        uint16_t half;
    };
    const Case cases[] = {
        {1.0f, 15360},   {-2.0f, 49152},         {65504.0f, 31743}, {65535.0f, 31743}, {65536.0f, 31744},
        {1e-8f, 0},      {-1e-8f, 32768},        {std::ldexp(1.0f, -15), 512},     {std::ldexp(1.0f, -24), 1},
        {INFINITY, 31744}, {std::nanf(""), 32256}, {FromBits(0x7f800001u), 31744},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.f), c.half) << c.f;
}

TEST(FloatToHalf, EveryHalfRoundTrips)
{
    const FloatToHalfTable& t = GetFloatToHalfTable();
    for (uint32_t h = 0; h < 65536; ++h)
    {
        uint16_t back = t.Convert(HalfToFloat(uint16_t(h)));
        if (back != h)
        {
            ADD_FAILURE() << "half " << h << " came back as " << back;
            return;
        }
    }
}

namespace
{
// Compares every float with the given sign bit against the reference conversion.
FLOAT_TO_HALF_SWEEP_UNCHECKED uint64_t CountMismatches(uint32_t signBit, uint32_t& firstMismatch)
{
    const FloatToHalfTable& t = GetFloatToHalfTable();
    uint64_t mismatches = 0;
    for (uint32_t magnitude = 0; magnitude <= 0x7fffffffu; ++magnitude)
    {
        uint32_t bits = signBit | magnitude;
        if (t.Convert(FromBits(bits)) != ReferenceTruncate(bits) && mismatches++ == 0)
            firstMismatch = bits;
    }
    return mismatches;
}
} // namespace

// Split by sign so that the two halves of the exhaustive check run in parallel.
TEST(FloatToHalf, EveryPositiveFloatMapsAsTheFormatSays)
{
    uint32_t first = 0;
    EXPECT_EQ(CountMismatches(0, first), 0u) << "first mismatch at float bits " << std::hex << first;
}

TEST(FloatToHalf, EveryNegativeFloatMapsAsTheFormatSays)
{
    uint32_t first = 0;
    EXPECT_EQ(CountMismatches(0x80000000u, first), 0u) << "first mismatch at float bits " << std::hex << first;
}

TEST(FloatToHalf, BuildFillsACallerOwnedTable)
{
    FloatToHalfTable t = {};
    t.Build();
    EXPECT_EQ(t.built, 1);
    EXPECT_EQ(std::memcmp(t.base, GetFloatToHalfTable().base, sizeof(t.base)), 0);
    EXPECT_EQ(std::memcmp(t.shift, GetFloatToHalfTable().shift, sizeof(t.shift)), 0);
}
