#include "Runtime/Foundation/Math/SphericalHarmonics.h"

namespace
{
// Per-coefficient scales applied when a directional light is projected.
const float kDirectionalScale[9] = {0.282094777f, -0.325734973f, 0.325734973f, -0.325734973f, 0.273137093f,
                                    -0.273137093f, 0.0788478926f, -0.273137093f, 0.136568546f};
// 16π/17: normalisation of the directional light's projection.
const float kDirectionalNormalization = 2.95679307f;
} // namespace

void EvaluateSHBasis(const Vector3f& d, float out[9])
{
    out[0] = 0.282094806f;
    out[1] = -0.488602519f * d.y;
    out[2] = 0.488602519f * d.z;
    out[3] = -0.488602519f * d.x;
    out[4] = 1.09254849f * d.x * d.y;
    out[5] = -1.09254849f * d.y * d.z;
    out[6] = 0.946174681f * (d.z * d.z - 0.333333343f);
    out[7] = -1.09254849f * d.x * d.z;
    out[8] = 0.546274245f * (d.x * d.x - d.y * d.y);
}

void SphericalHarmonicsL2::SetZero()
{
    for (float& f : sh)
        f = 0.0f;
}

void SphericalHarmonicsL2::Accumulate(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kCoefficientCount; ++i)
        sh[i] += other.sh[i];
}

void SphericalHarmonicsL2::AccumulateScaled(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kCoefficientCount; ++i)
        sh[i] += other.sh[i] * weight;
}

void SphericalHarmonicsL2::AccumulateAmbient(const float color[3])
{
    for (int c = 0; c < kChannelCount; ++c)
        GetCoefficient(c, 0) += color[c];
}

void SphericalHarmonicsL2::AccumulateDirectional(const Vector3f& direction, const float color[3])
{
    float basis[9];
    EvaluateSHBasis(direction, basis);
    for (int c = 0; c < kChannelCount; ++c)
    {
        float s = color[c] * kDirectionalNormalization;
        for (int k = 0; k < kCoefficientsPerChannel; ++k)
            GetCoefficient(c, k) += (s * basis[k]) * kDirectionalScale[k];
    }
}

bool SphericalHarmonicsL2::operator==(const SphericalHarmonicsL2& o) const
{
    for (int i = 0; i < kCoefficientCount; ++i)
        if (sh[i] != o.sh[i])
            return false;
    return true;
}
