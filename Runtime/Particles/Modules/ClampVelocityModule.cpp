#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Particles/Modules/ModuleCurves.h"
#include "Runtime/Particles/ParticleBuffer.h"

namespace ClampVelocitySteps
{
    constexpr uint32_t kClampVelocityOffset = 322376503u;

    // A value beyond its limit moves to k · limit + (1 − k) · |value|, keeping its sign.
    inline float LimitComponent(float value, float limit, float k)
    {
        const float size = std::fabs(value);
        if (size <= limit)
            return value;
        return std::copysign(k * limit + (1.0f - k) * size, value);
    }

    // The whole velocity against the limit that limitAt gives for a particle.
    template<class LimitAt>
    void ClampMagnitude(ParticleBuffer& particles, size_t first, size_t end, float k, LimitAt&& limitAt)
    {
        for (size_t i = first; i < end; ++i)
        {
            const Vector3f animated = particles.animatedVelocity[i];
            const Vector3f total = particles.velocity[i] + animated;
            const float speed = Magnitude(total);
            // A particle at rest keeps a zero total.
            const Vector3f direction = speed > 1e-5f ? total / speed : Vector3f(0.0f, 0.0f, 0.0f);
            const float limit = limitAt(i);
            const float limited = speed <= limit ? speed : k * limit + (1.0f - k) * speed;
            particles.velocity[i] = direction * limited - animated;
        }
    }
}
using namespace ClampVelocitySteps;

void ClampVelocityModule::CheckConsistency()
{
    dampen = std::clamp(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
    {
        curve->scalar = std::max(curve->scalar, 0.0f);
        curve->BuildFastCurves();
    }
}

void ClampVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles,
                                 size_t first, size_t end, float dt) const
{
    // The share removed is defined per thirtieth of a second and made independent of the step.
    const float k = 1.0f - powf(1.0f - dampen, dt * 30.0f);
    const float* age = particles.agePercent.data();
    const uint32_t* seed = particles.randomSeed.data();
    if (!separateAxis)
    {
        const MinMaxCurve& m = magnitude;
        const float scalar = m.scalar;
        if (m.minMaxState == kMinMaxConstant)
            ClampMagnitude(particles, first, end, k, [&](size_t) { return scalar; });
        else if (m.fastCurvesValid && m.UsesMinCurve())
            ClampMagnitude(particles, first, end, k, [&](size_t i) {
                return BlendForms(m, age[i] * 0.01f, ParticleRandomValue(seed[i], kClampVelocityOffset));
            });
        else if (m.fastCurvesValid)
            ClampMagnitude(particles, first, end, k, [&](size_t i) { return m.maxForm.Evaluate(age[i] * 0.01f); });
        else
            ClampMagnitude(particles, first, end, k, [&](size_t i) {
                return EvaluateByCurves(m, age[i] * 0.01f, ParticleRandomValue(seed[i], kClampVelocityOffset));
            });
        return;
    }
    const Matrix4x4f* toLimitSpace = SelectSpaceConversion(settings, state, inWorldSpace);
    const Matrix4x4f* back = toLimitSpace == nullptr ? nullptr : (toLimitSpace == &state.localToWorld ? &state.worldToLocal : &state.localToWorld);
    for (size_t i = first; i < end; ++i)
    {
        const float t = age[i] * 0.01f;
        const Vector3f r = ParticleRandomFactors(seed[i], kClampVelocityOffset);
        const Vector3f animated = particles.animatedVelocity[i];
        Vector3f total = particles.velocity[i] + animated;
        if (toLimitSpace != nullptr)
            total = toLimitSpace->MultiplyVector3(total);
        const Vector3f limited(LimitComponent(total.x, x.Evaluate(t, r.x), k), LimitComponent(total.y, y.Evaluate(t, r.y), k), LimitComponent(total.z, z.Evaluate(t, r.z), k));
        // The limited total goes back to the simulation's space before the animated velocity,
        // which is stored there, comes off it.
        particles.velocity[i] = (back != nullptr ? back->MultiplyVector3(limited) : limited) - animated;
    }
}
