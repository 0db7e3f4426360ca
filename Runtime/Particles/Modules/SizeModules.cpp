#include "Runtime/Particles/Modules/SizeModules.h"
#include <algorithm>
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace SizeSteps
{
    constexpr uint32_t kSizeOffset = uint32_t(-1926462415);
    constexpr uint32_t kSizeBySpeedOffset = uint32_t(-209354897);

    // sizes[i] ×= max(curve(time(i)), 0); a constant needs neither time nor factor.
    template<class Time>
    void ScaleByCurve(const MinMaxCurve& curve, const ParticleBuffer& particles, float* sizes, size_t first, size_t end, uint32_t offset, Time&& time)
    {
        if (curve.minMaxState == kMinMaxConstant)
        {
            const float value = std::max(curve.scalar, 0.0f);
            for (size_t i = first; i < end; ++i)
                sizes[i] *= value;
            return;
        }
        const uint32_t* seed = particles.randomSeed.data();
        // Only the random modes blend by the particle's factor.
        if (!curve.UsesMinCurve())
        {
            for (size_t i = first; i < end; ++i)
                sizes[i] *= std::max(curve.Evaluate(time(i), 1.0f), 0.0f);
            return;
        }
        for (size_t i = first; i < end; ++i)
            sizes[i] *= std::max(curve.Evaluate(time(i), ParticleRandomValue(seed[i], offset)), 0.0f);
    }
}
using namespace SizeSteps;

void SizeModule::Update(const ParticleBuffer& particles, float* sizes, size_t first, size_t end) const
{
    const float* age = particles.agePercent.data();
    ScaleByCurve(curve, particles, sizes, first, end, kSizeOffset, [age](size_t i) { return age[i] * 0.01f; });
}

void SizeBySpeedModule::CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

void SizeBySpeedModule::Update(const ParticleBuffer& particles, float* sizes, size_t first, size_t end) const
{
    const std::pair<float, float> mapping = RangeToScaleOffset({range.x, range.y});
    const Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    ScaleByCurve(curve, particles, sizes, first, end, kSizeBySpeedOffset, [&](size_t i) {
        return std::clamp(Magnitude(velocity[i] + animated[i]) * mapping.first + mapping.second, 0.0f, 1.0f);
    });
}
