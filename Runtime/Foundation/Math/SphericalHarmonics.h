// Second-order spherical harmonics of RGB light (27 floats, channel-major), in which light
// probes and ambient lighting are stored and accumulated.
#pragma once
#include "Runtime/Foundation/Math/Vector3.h"

class SphericalHarmonicsL2
{
public:
    enum
    {
        kCoefficientsPerChannel = 9,
        kChannelCount = 3,
        kCoefficientCount = 27
    };

    // Coefficient k of channel c is sh[c·9 + k].
    float sh[kCoefficientCount];

    SphericalHarmonicsL2() { SetZero(); }

    // Stored as 27 floats "sh[ 0]" … "sh[26]".
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        char name[8] = "sh[  ]";
        for (int i = 0; i < kCoefficientCount; ++i)
        {
            name[3] = i < 10 ? ' ' : char('0' + i / 10);
            name[4] = char('0' + i % 10);
            transfer.Transfer(sh[i], name);
        }
    }

    float& GetCoefficient(int channel, int k) { return sh[channel * kCoefficientsPerChannel + k]; }
    float GetCoefficient(int channel, int k) const { return sh[channel * kCoefficientsPerChannel + k]; }

    void SetZero();
    void Accumulate(const SphericalHarmonicsL2& other);
    void AccumulateScaled(const SphericalHarmonicsL2& other, float weight);
    // Adds a constant colour to the DC coefficient of each channel.
    void AccumulateAmbient(const float color[3]);
    // Adds a directional light arriving along the unit direction.
    void AccumulateDirectional(const Vector3f& direction, const float color[3]);

    bool operator==(const SphericalHarmonicsL2& o) const;
};

static_assert(sizeof(SphericalHarmonicsL2) == 27 * sizeof(float), "SphericalHarmonicsL2 is 27 floats");

// The nine basis functions Y_0 … Y_8 at a direction, in coefficient order.
void EvaluateSHBasis(const Vector3f& direction, float outBasis[9]);
