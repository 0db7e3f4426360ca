#include "Runtime/Particles/Modules/ColorModules.h"
#include <algorithm>
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace ColorSteps
{
    constexpr uint32_t kColorOffset = 1494990940u;
    constexpr uint32_t kColorBySpeedOffset = 1089181156u;

    uint8_t RandomByte(uint32_t seed, uint32_t offset)
    {
        ParticleRandom random(seed + offset);
        return ParticleRandom::ToRandomByte(random.Next());
    }

    // colours[i] modulated by the gradient at time(i), one loop per mode with the gradients packed
    // once for the call.
    template<class Time>
    void ModulateByGradient(const MinMaxGradient& gradient, const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end,
                            uint32_t offset, Time&& time)
    {
        PackedGradient packed[2];
        gradient.BuildPackedGradients(packed);
        const uint32_t* seed = particles.randomSeed.data();
        switch (gradient.minMaxState)
        {
            case kMinMaxGradientRandomBetweenTwoGradients:
                for (size_t i = first; i < end; ++i)
                    colors[i] = ModulateColor(colors[i], MinMaxGradient::EvaluateTwoPacked(packed, RandomByte(seed[i], offset), time(i)));
                break;
            case kMinMaxGradientGradient:
                for (size_t i = first; i < end; ++i)
                    colors[i] = ModulateColor(colors[i], EvaluatePackedGradient(packed[0], time(i)));
                break;
            case kMinMaxGradientRandomBetweenTwoColors:
                for (size_t i = first; i < end; ++i)
                    colors[i] = ModulateColor(colors[i], BlendColorsByRandomByte(gradient.minColor, gradient.maxColor, RandomByte(seed[i], offset)));
                break;
            default:
                for (size_t i = first; i < end; ++i)
                    colors[i] = ModulateColor(colors[i], gradient.Evaluate(0, time(i)));
                break;
        }
    }
}
using namespace ColorSteps;

void ColorModule::Update(const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    const float* age = particles.agePercent.data();
    ModulateByGradient(gradient, particles, colors, first, end, kColorOffset, [age](size_t i) { return age[i] * 0.01f; });
}

void ColorBySpeedModule::CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

void ColorBySpeedModule::Update(const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    const std::pair<float, float> mapping = RangeToScaleOffset({range.x, range.y});
    const Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    ModulateByGradient(gradient, particles, colors, first, end, kColorBySpeedOffset, [&](size_t i) {
        const float t = Magnitude(velocity[i] + animated[i]) * mapping.first + mapping.second;
        return std::clamp(t, 0.0f, 1.0f);
    });
}
