#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::ResetSeed(const ParticleSystemSettings& settings)
{
    m_Random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextAutoRandomSeed());
}

void InitialModule::CheckConsistency()
{
    startLifetime.scalar = ClampSetting(startLifetime.scalar, 0.05f, 100000.0f);
    startLifetime.BuildFastCurves();
    startSize.scalar = AtLeast(startSize.scalar, 0.0f);
    startSize.BuildFastCurves();
    if (maxNumParticles < 0)
        maxNumParticles = 0;
    randomizeRotationDirection = ClampSetting(randomizeRotationDirection, 0.0f, 1.0f);
}
