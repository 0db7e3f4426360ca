#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

namespace InheritVelocitySteps
{
    // The per-step share's factor, and the factor of the share given at birth.
    constexpr uint32_t kShareOffset = 3401255u;
    constexpr uint32_t kBirthShareOffset = 0x33E627u;
}
using namespace InheritVelocitySteps;

bool InheritVelocityModule::NeedsBirthVelocity() const
{
    return enabled && m_Mode == kInitial && (m_Curve.minMaxState == kMinMaxCurve || m_Curve.minMaxState == kMinMaxRandomBetweenTwoCurves);
}

bool InheritVelocityModule::InheritsAtBirth() const
{
    return enabled && m_Mode == kInitial && (m_Curve.minMaxState == kMinMaxConstant || m_Curve.minMaxState == kMinMaxRandomBetweenTwoConstants);
}

float InheritVelocityModule::BirthShare(uint32_t seed) const { return m_Curve.Evaluate(0.0f, ParticleRandomValue(seed, kBirthShareOffset)); }

void InheritVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles,
                                   size_t first, size_t end) const
{
    if (settings.moveWithTransform)
        return;
    const bool current = m_Mode == kCurrent;
    if (!current && (!particles.UsesBirthVelocity() || particles.birthVelocity.size() < end))
        return;
    const int16_t mode = m_Curve.minMaxState;
    // A constant share of the birth velocity was given once at birth.
    if (!current && (mode == kMinMaxConstant || mode == kMinMaxRandomBetweenTwoConstants))
        return;
    const float* age = particles.agePercent.data();
    const uint32_t* seed = particles.randomSeed.data();
    Vector3f* animated = particles.animatedVelocity.data();
    const Vector3f* birth = current ? nullptr : particles.birthVelocity.data();
    auto add = [&](auto share) {
        for (size_t i = first; i < end; ++i)
            animated[i] += (current ? state.emitterVelocity : birth[i]) * share(i);
    };
    auto factor = [&](size_t i) { return ParticleRandomValue(seed[i], kShareOffset); };
    if (mode == kMinMaxConstant)
        add([&](size_t) { return m_Curve.scalar; });
    else if (m_Curve.fastCurvesValid && m_Curve.UsesMinCurve())
        add([&](size_t i) {
            const float t = age[i] * 0.01f, r = factor(i);
            return (1.0f - r) * m_Curve.minForm.Evaluate(t) + r * m_Curve.maxForm.Evaluate(t);
        });
    else if (m_Curve.fastCurvesValid)
        add([&](size_t i) { return m_Curve.maxForm.Evaluate(age[i] * 0.01f); });
    else if (mode == kMinMaxRandomBetweenTwoCurves)
        add([&](size_t i) {
            const float t = age[i] * 0.01f, r = factor(i);
            return r * m_Curve.scalar * m_Curve.maxCurve.Evaluate(t) + (1.0f - r) * m_Curve.scalar * m_Curve.minCurve.Evaluate(t);
        });
    else
        add([&](size_t i) { return m_Curve.scalar * m_Curve.maxCurve.Evaluate(age[i] * 0.01f); });
}
