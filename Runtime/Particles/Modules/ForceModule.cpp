#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/ModuleCurves.h"
#include "Runtime/Particles/ParticleBuffer.h"

namespace ForceSteps
{
    constexpr uint32_t kForceOffset = 306581307u;
}
using namespace ForceSteps;

void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first,
                         size_t end, float dt)
{
    const Matrix4x4f* conversion = SelectSpaceConversion(settings, state, inWorldSpace);
    const float* age = particles.agePercent.data();
    const uint32_t* seed = particles.randomSeed.data();
    Vector3f* velocity = particles.velocity.data();
    auto apply = [&](size_t i, Vector3f force) { velocity[i] += (conversion != nullptr ? conversion->MultiplyVector3(force) : force) * dt; };
    if (randomizePerFrame)
    {
        for (size_t i = first; i < end; ++i)
        {
            const float t = age[i] * 0.01f;
            const float rx = m_Random.Next01();
            const float ry = m_Random.Next01();
            const float rz = m_Random.Next01();
            apply(i, Vector3f(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz)));
        }
        return;
    }
    DispatchCurveTripleWay(ChooseCurveTripleWay(x, y, z), [&]<CurveTripleWay Way>() {
        for (size_t i = first; i < end; ++i)
        {
            const Vector3f r = Way == kTripleConstants || Way == kTripleMaxForms ? Vector3f(0.0f, 0.0f, 0.0f) : ParticleRandomFactors(seed[i], kForceOffset);
            apply(i, EvaluateCurveTriple<Way>(x, y, z, age[i] * 0.01f, r));
        }
    });
}

void ForceModule::ApplyAnalytic(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles) const
{
    const bool fast = x.fastCurvesValid && y.fastCurvesValid && z.fastCurvesValid;
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    IntegratedCurve once[3], twice[3];
    for (int axis = 0; axis < 3; ++axis)
        if (!once[axis].Build(*curves[axis], fast, false) || !twice[axis].Build(*curves[axis], fast, true))
            return;
    const Matrix4x4f* conversion = SelectSpaceConversion(settings, state, inWorldSpace);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const float lifetime = 1.0f / particles.invStartLifetime[i];
        const float t = particles.agePercent[i] * 0.01f;
        const Vector3f r = ParticleRandomFactors(particles.randomSeed[i], kForceOffset);
        Vector3f dv(once[0].Integral(t, r.x), once[1].Integral(t, r.y), once[2].Integral(t, r.z));
        Vector3f dp(twice[0].DoubleIntegral(t, r.x), twice[1].DoubleIntegral(t, r.y), twice[2].DoubleIntegral(t, r.z));
        dv = dv * lifetime;
        dp = dp * (lifetime * lifetime);
        if (conversion != nullptr)
        {
            dv = conversion->MultiplyVector3(dv);
            dp = conversion->MultiplyVector3(dp);
        }
        particles.position[i] += dp;
        particles.velocity[i] += dv;
    }
}

void ForceModule::GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& matrix, float duration) const
{
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    const float d2 = duration * duration;
    for (int axis = 0; axis < 3; ++axis)
    {
        const std::pair<float, float> range = curves[axis]->GetDoubleIntegralRange();
        low[axis] = range.first * d2;
        high[axis] = range.second * d2;
    }
    if (inWorldSpace)
        TransformBoxWithoutTranslation(low, high, matrix);
}

bool ForceModule::CanIntegrate() const { return !randomizePerFrame && ::CanIntegrate(x) && ::CanIntegrate(y) && ::CanIntegrate(z); }
