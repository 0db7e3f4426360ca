#include "Runtime/Particles/Modules/RotationModules.h"
#include <algorithm>
#include "Runtime/Particles/Modules/ModuleCurves.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace RotationSteps
{
    constexpr uint32_t kRotationLerpOffset = 1793934638u;
    constexpr uint32_t kRotationBySpeedLerpOffset = uint32_t(-557535583);
    // The initial module's start-rotation sign: both modules turn a particle its way.
    constexpr uint32_t kSignOffset = uint32_t(-13913692);

    float Sign(uint32_t seed, float randomizeRotationDirection)
    {
        return randomizeRotationDirection < ParticleRandomValue(seed, kSignOffset) ? 1.0f : -1.0f;
    }

    // The integral of the curve from age 0 to t (in normalized age) at lerp factor u.
    struct CurveIntegral
    {
        const MinMaxCurve& curve;
        IntegratedCurve integrated;
        bool valid = true;

        explicit CurveIntegral(const MinMaxCurve& c) : curve(c)
        {
            if (c.minMaxState != kMinMaxConstant && c.minMaxState != kMinMaxRandomBetweenTwoConstants)
                valid = integrated.Build(c, c.fastCurvesValid, false);
        }
        float At(float t, float u) const
        {
            // Constants integrate to value × t, whatever curves they keep.
            if (curve.minMaxState == kMinMaxConstant || curve.minMaxState == kMinMaxRandomBetweenTwoConstants)
                return curve.Evaluate(t, u) * t;
            return integrated.Integral(t, u);
        }
    };
}
using namespace RotationSteps;

bool RotationCurvesModule::CanIntegrate() const
{
    return ::CanIntegrate(curve) && (!separateAxes || (::CanIntegrate(x) && ::CanIntegrate(y)));
}

template<class Time>
void RotationCurvesModule::AddAngularVelocity(ParticleBuffer& particles, size_t first, size_t end, float randomizeRotationDirection,
                                              uint32_t lerpOffset, Time&& time) const
{
    if (!particles.UsesRotation())
        return;
    const bool threeAxes = particles.Uses3DRotation();
    const MinMaxCurve& curveX = separateAxes ? x : curve;
    const MinMaxCurve& curveY = separateAxes ? y : curve;
    const uint32_t* seed = particles.randomSeed.data();
    auto value = [&](const MinMaxCurve& c, float t, float u) { return c.minMaxState == kMinMaxConstant ? c.scalar : c.Evaluate(t, u); };
    for (size_t i = first; i < end; ++i)
    {
        const float sign = Sign(seed[i], randomizeRotationDirection);
        const float t = time(i);
        const float u = ParticleRandomValue(seed[i], lerpOffset);
        particles.angularVelocity[i] += sign * value(curve, t, u);
        if (threeAxes)
        {
            particles.angularVelocityX[i] += sign * value(curveX, t, u);
            particles.angularVelocityY[i] += sign * value(curveY, t, u);
        }
    }
}

void RotationModule::Update(ParticleBuffer& particles, size_t first, size_t end, float randomizeRotationDirection) const
{
    const float* age = particles.agePercent.data();
    AddAngularVelocity(particles, first, end, randomizeRotationDirection, kRotationLerpOffset, [age](size_t i) { return age[i] * 0.01f; });
}

void RotationModule::UpdateProcedural(ParticleBuffer& particles, float randomizeRotationDirection) const
{
    const CurveIntegral aboutZ(curve), aboutX(x), aboutY(y);
    if (!aboutZ.valid || (separateAxes && (!aboutX.valid || !aboutY.valid)))
        return;
    const bool threeAxes = separateAxes && particles.Uses3DRotation();
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float t = particles.agePercent[i] * 0.01f;
        const float u = ParticleRandomValue(seed, kRotationLerpOffset);
        const float scale = Sign(seed, randomizeRotationDirection) / particles.invStartLifetime[i];
        particles.rotation[i] += scale * aboutZ.At(t, u);
        if (threeAxes)
        {
            particles.rotationX[i] += scale * aboutX.At(t, u);
            particles.rotationY[i] += scale * aboutY.At(t, u);
        }
    }
}

void RotationBySpeedModule::CheckConsistency() { range.y = std::max(range.y, range.x + 0.001f); }

void RotationBySpeedModule::Update(ParticleBuffer& particles, size_t first, size_t end, float randomizeRotationDirection) const
{
    const std::pair<float, float> mapping = RangeToScaleOffset({range.x, range.y});
    const Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    AddAngularVelocity(particles, first, end, randomizeRotationDirection, kRotationBySpeedLerpOffset, [&](size_t i) {
        return std::clamp(Magnitude(velocity[i] + animated[i]) * mapping.first + mapping.second, 0.0f, 1.0f);
    });
}
