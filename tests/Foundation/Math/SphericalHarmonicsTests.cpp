#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/SphericalHarmonics.h"

namespace
{
// The shading-side evaluation: the stored coefficients already carry the basis constants and
// the cosine-lobe convolution, so irradiance/π is a plain polynomial in the normal.
float EvaluateChannel(const SphericalHarmonicsL2& sh, int channel, const Vector3f& n)
{
    const float poly[9] = {1.0f, n.y, n.z, n.x, n.x * n.y, n.y * n.z, 3.0f * n.z * n.z - 1.0f, n.x * n.z,
                           n.x * n.x - n.y * n.y};
    float sum = 0.0f;
    for (int k = 0; k < 9; ++k)
        sum += sh.GetCoefficient(channel, k) * poly[k];
    return sum;
}
} // namespace

TEST(SphericalHarmonics, DirectionalLightAlongZ)
{
    SphericalHarmonicsL2 sh;
    const float white[3] = {1, 1, 1};
    sh.AccumulateDirectional(Vector3f(0, 0, 1), white);
    EXPECT_NEAR(EvaluateChannel(sh, 0, Vector3f(0, 0, 1)), 1.0f, 1e-6f);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 9; ++k)
        {
            float expected = k == 0 ? 0.2352941f : k == 2 ? 0.4705882f : k == 6 ? 0.1470588f : 0.0f;
            EXPECT_NEAR(sh.GetCoefficient(c, k), expected, 1e-6f) << c << " " << k;
        }
}

TEST(SphericalHarmonics, ProjectionEvaluatesBrightestTowardsTheLight)
{
    SphericalHarmonicsL2 sh;
    const float color[3] = {1.0f, 0.5f, 0.0f};
    Vector3f light = Normalize(Vector3f(1, 2, -2));
    sh.AccumulateDirectional(light, color);
    // The clamped-cosine lobe: brightest along the light, dimmest opposite, red twice green.
    float toward = EvaluateChannel(sh, 0, light);
    float side = EvaluateChannel(sh, 0, Normalize(Cross(light, Vector3f(0, 0, 1))));
    float away = EvaluateChannel(sh, 0, -light);
    EXPECT_GT(toward, side);
    EXPECT_GT(side, away);
    EXPECT_NEAR(toward, 1.0f, 1e-5f); // irradiance/π of a unit light facing the normal
    EXPECT_NEAR(EvaluateChannel(sh, 1, light), toward * 0.5f, 1e-6f);
    EXPECT_EQ(EvaluateChannel(sh, 2, light), 0.0f);
}

TEST(SphericalHarmonics, AmbientAndAccumulation)
{
    SphericalHarmonicsL2 sh;
    const float ambient[3] = {0.2f, 0.3f, 0.4f};
    sh.AccumulateAmbient(ambient);
    for (int i = 0; i < 27; ++i)
    {
        float expected = i == 0 ? 0.2f : i == 9 ? 0.3f : i == 18 ? 0.4f : 0.0f;
        EXPECT_EQ(sh.sh[i], expected) << i;
    }
    SphericalHarmonicsL2 sum;
    sum.Accumulate(sh);
    sum.AccumulateScaled(sh, 2.0f);
    EXPECT_FLOAT_EQ(sum.sh[9], 0.9f);
    sum.SetZero();
    EXPECT_EQ(sum, SphericalHarmonicsL2());
}
