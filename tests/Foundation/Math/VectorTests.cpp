#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "tests/Foundation/Math/MathTestHelpers.h"

TEST(Vector3, NormalizeByLargestComponentCases)
{
    struct Case
    {
        Vector3f in;
        Vector3f expected;
        float inverseLength;
    };
    const Case cases[] = {
        {{0.000005f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f},
        {{0.0f, -3.0f, 4.0f}, {0.0f, -0.6f, 0.8f}, 0.2f},
        {{-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.5f},
        {{1e30f, 1e30f, 0.0f}, {0.70710677f, 0.70710677f, 0.0f}, 0.70710677f / 1e30f}, // no overflow
        {{3.0f, 4.0f, 0.000009f}, {0.6f, 0.8f, 0.0f}, 0.2f},                           // tiny z dropped
    };
    for (const Case& c : cases)
    {
        float inverseLength = -1.0f;
        Vector3f r = NormalizeByLargestComponent(c.in, inverseLength);
        EXPECT_TRUE(Vector3Near(r, c.expected, 1e-6f));
        EXPECT_NEAR(inverseLength, c.inverseLength, std::fabs(c.inverseLength) * 1e-6f);
    }
}

TEST(Vector3, NormalizeByLargestComponentReportsScaleAndRatio)
{
    float r = 0.0f, m = 0.0f;
    NormalizeByLargestComponent(Vector3f(0.0f, -3.0f, 4.0f), r, m);
    EXPECT_FLOAT_EQ(m, 4.0f);
    EXPECT_FLOAT_EQ(r, 0.8f);
    NormalizeByLargestComponent(Vector3f(0.0f, 0.0f, 0.0f), r, m);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(m, 1.0f);
}

// Unit vectors follow the slerp formula sin((1-t)w)/sin w a + sin(tw)/sin w b; other lengths blend
// linearly while the direction turns; tiny, parallel and opposite pairs take their fallbacks.
TEST(Vector3, SlerpTurnsTheDirectionAndBlendsTheLength)
{
    struct Case
    {
        Vector3f a, b;
        float t;
    };
    const Case unitCases[] = {{{1, 0, 0}, {0, 1, 0}, 0.75f}, {{1, 0, 0}, {0, 0.6f, 0.8f}, 0.25f}, {{0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}, 0.5f},
                              {{0, 0, 1}, {0.48f, 0.6f, -0.64f}, 0.9f}};
    for (const Case& c : unitCases)
    {
        const double w = std::acos(double(Dot(c.a, c.b)));
        const double ka = std::sin((1.0 - c.t) * w) / std::sin(w), kb = std::sin(c.t * w) / std::sin(w);
        const Vector3f r = Vector3Slerp(c.a, c.b, c.t);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(double(r[i]), ka * c.a[i] + kb * c.b[i], 1e-6) << i;
    }
    // Lengths 2 and 4 at t 0.25: length 2.5, direction a quarter of the way around.
    const Vector3f scaled = Vector3Slerp(Vector3f(2, 0, 0), Vector3f(0, 4, 0), 0.25f);
    EXPECT_NEAR(Magnitude(scaled), 2.5f, 1e-5f);
    EXPECT_NEAR(std::atan2(scaled.y, scaled.x), 0.25f * 1.5707964f, 1e-5f);
    // The ends are the inputs.
    EXPECT_LT(Magnitude(Vector3Slerp(Vector3f(1, 2, 3), Vector3f(-3, 1, 2), 0.0f) - Vector3f(1, 2, 3)), 1e-5f);
    EXPECT_LT(Magnitude(Vector3Slerp(Vector3f(1, 2, 3), Vector3f(-3, 1, 2), 1.0f) - Vector3f(-3, 1, 2)), 1e-5f);
    // A zero vector and parallel vectors blend linearly.
    EXPECT_EQ(Vector3Slerp(Vector3f(0, 0, 0), Vector3f(0, 2, 0), 0.5f), Vector3f(0, 1, 0));
    EXPECT_EQ(Vector3Slerp(Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f), Vector3f(2, 0, 0));
    // Opposite vectors turn through a perpendicular axis: half way is perpendicular to both.
    const Vector3f half = Vector3Slerp(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f);
    EXPECT_NEAR(half.x, 0.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(half), 1.0f, 1e-6f);
}

TEST(Vector3, PerpendicularUnitVectorIsUnitAndPerpendicular)
{
    EXPECT_EQ(PerpendicularUnitVector(Vector3f(0, 0, 1)), Vector3f(0, -1, 0));
    EXPECT_EQ(PerpendicularUnitVector(Vector3f(1, 0, 0)), Vector3f(0, 1, 0));
    const Vector3f dirs[] = {{0, 1, 0}, {0.6f, 0.0f, 0.8f}, {-0.48f, 0.6f, 0.64f}, {0.0f, 0.70710677f, -0.70710677f}};
    for (const Vector3f& d : dirs)
    {
        Vector3f p = PerpendicularUnitVector(d);
        EXPECT_NEAR(Dot(p, d), 0.0f, 1e-6f);
        EXPECT_NEAR(Magnitude(p), 1.0f, 1e-6f);
    }
}

TEST(MathUtility, FloatToIntConversionsSaturateAndMapNaNToZero)
{
    EXPECT_EQ(FloatToInt32Saturate(std::nanf("")), 0);
    EXPECT_EQ(FloatToInt32Saturate(1e20f), 2147483647);
    EXPECT_EQ(FloatToInt32Saturate(-1e20f), -2147483647 - 1);
    EXPECT_EQ(FloatToInt32Saturate(kInfinity), 2147483647);
    EXPECT_EQ(FloatToInt32Saturate(-2.75f), -2);
    EXPECT_EQ(FloorfToInt32Saturate(-2.25f), -3);
    EXPECT_EQ(FloatToUInt8Saturate(300.0f), 255);
    EXPECT_EQ(FloatToUInt8Saturate(-3.0f), 0);
    EXPECT_EQ(FloatToUInt8Saturate(std::nanf("")), 0);
    EXPECT_EQ(FloatToUInt8Saturate(127.9f), 127);
    EXPECT_EQ(FloatToUInt32Saturate(4294967040.0f), 4294967040u);
    EXPECT_EQ(FloatToUInt32Saturate(1e20f), 4294967295u);
    EXPECT_EQ(FloatToUInt32Saturate(kInfinity), 4294967295u);
    EXPECT_EQ(FloatToUInt32Saturate(-kInfinity), 0u);
    EXPECT_EQ(FloatToUInt32Saturate(std::nanf("")), 0u);
    EXPECT_EQ(FloatToUInt32Saturate(33.99f), 33u);
}
