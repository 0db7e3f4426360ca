#include <gtest/gtest.h>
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
}
