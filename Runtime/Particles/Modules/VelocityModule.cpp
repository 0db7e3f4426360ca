#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/Modules/ModuleCurves.h"
#include "Runtime/Particles/ParticleBuffer.h"

namespace VelocitySteps
{
    // seed − 520366028 with 32-bit wrap.
    constexpr uint32_t kVelocityOffset = 0u - 520366028u;
}
using namespace VelocitySteps;

void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first,
                            size_t end) const
{
    const Matrix4x4f* conversion = SelectSpaceConversion(settings, state, inWorldSpace);
    const float* age = particles.agePercent.data();
    const uint32_t* seed = particles.randomSeed.data();
    Vector3f* animated = particles.animatedVelocity.data();
    DispatchCurveTripleWay(ChooseCurveTripleWay(x, y, z), [&]<CurveTripleWay Way>() {
        for (size_t i = first; i < end; ++i)
        {
            const Vector3f r = Way == kTripleConstants || Way == kTripleMaxForms ? Vector3f(0.0f, 0.0f, 0.0f) : ParticleRandomFactors(seed[i], kVelocityOffset);
            const Vector3f v = EvaluateCurveTriple<Way>(x, y, z, age[i] * 0.01f, r);
            animated[i] += conversion != nullptr ? conversion->MultiplyVector3(v) : v;
        }
    });
}

void VelocityModule::UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles) const
{
    const bool fast = x.fastCurvesValid && y.fastCurvesValid && z.fastCurvesValid;
    IntegratedCurve integrals[3];
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis)
        if (!integrals[axis].Build(*curves[axis], fast, false))
            return;
    const Matrix4x4f* conversion = SelectSpaceConversion(settings, state, inWorldSpace);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const float t = particles.agePercent[i] * 0.01f;
        const Vector3f r = ParticleRandomFactors(particles.randomSeed[i], kVelocityOffset);
        const float lifetime = 1.0f / particles.invStartLifetime[i];
        Vector3f displacement(integrals[0].Integral(t, r.x), integrals[1].Integral(t, r.y), integrals[2].Integral(t, r.z));
        displacement = displacement * lifetime;
        // Each axis by its own mode, the two constants blended too.
        Vector3f velocity(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        if (conversion != nullptr)
        {
            displacement = conversion->MultiplyVector3(displacement);
            velocity = conversion->MultiplyVector3(velocity);
        }
        particles.position[i] += displacement;
        particles.animatedVelocity[i] += velocity;
    }
}

void VelocityModule::GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& worldToLocal, float lifetime) const
{
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis)
    {
        const std::pair<float, float> range = curves[axis]->GetIntegralRange();
        low[axis] = range.first * lifetime;
        high[axis] = range.second * lifetime;
    }
    if (inWorldSpace)
        TransformBoxWithoutTranslation(low, high, worldToLocal);
}

bool VelocityModule::CanIntegrate() const { return ::CanIntegrate(x) && ::CanIntegrate(y) && ::CanIntegrate(z); }
