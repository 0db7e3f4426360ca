// Feeds a serialized particle system to its readers (ParticleSystemFuzz.h gives the input form) and
// touches what was accepted: its curves' values, forms and ranges, its colours packed and blended,
// and particles added under its limit and aged.
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "tests/fuzz/ObjectReaderFuzz.h"
#include "tests/fuzz/ParticleSystemFuzz.h"

namespace
{
    void TouchCurve(const MinMaxCurve& curve)
    {
        for (float t : {0.0f, 0.5f, 1.0f})
            (void)curve.Evaluate(t, 0.5f);
        (void)curve.GetValueRange();
        (void)curve.GetIntegralRange();
        (void)curve.GetDoubleIntegralRange();
        MinMaxSegmentedForms forms;
        if (curve.BuildSegmentedCurves(forms))
            MinMaxCurve::DoubleIntegrateSegmentedCurves(forms);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    RegisterParticleFuzzClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    ParticleSystem* system = static_cast<ParticleSystem*>(Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kRegisterLocking));
    ReadObjectAsFuzzed(*system, bytes, (mode & kParticleFuzzSwapped) != 0, (mode & kParticleFuzzTypeTree) != 0);

    const InitialModule& initial = system->GetInitialModule();
    const ParticleSystem& stored = *system;
    for (const MinMaxCurve* curve : {&stored.GetSettings().startDelay, &initial.startLifetime, &initial.startSpeed, &initial.startSize,
                                     &initial.startRotation, &stored.GetUVModule().frameOverTime})
        TouchCurve(*curve);
    PackedGradient packed[2];
    initial.startColor.BuildPackedGradients(packed);
    (void)initial.startColor.Evaluate(128, 0.5f);
    (void)MinMaxGradient::EvaluateTwoPacked(packed, 64, 0.25f);
    (void)system->GetTextureTiles();
    ParticleBuffer& particles = system->GetParticles();
    const size_t first = system->AddParticles(particles, 16);
    for (size_t i = first; i < particles.GetParticleCount(); ++i)
    {
        particles.position[i] = particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.agePercent[i] = 0.0f;
        particles.invStartLifetime[i] = 1.0f / initial.startLifetime.scalar;
    }
    particles.Integrate(first, 0.5f);
    Object::DeleteObject(system);
    return 0;
}
