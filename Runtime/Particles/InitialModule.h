// InitialModule: the start values of new particles (lifetime, speed, colour, size, rotation), the
// gravity modifier, the system's particle limit and the 3D-rotation switch, with its own random
// generator for the per-emission draws. Enabled by default and always used.
#pragma once
#include <cstdint>
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

struct ParticleSystemSettings;

class InitialModule : public ParticleSystemModule
{
public:
    enum { kClassVersion = 2 };

    InitialModule();

    // Seeds the generator with the settings' randomSeed, or with NextAutoRandomSeed when it is 0.
    void ResetSeed(const ParticleSystemSettings& settings);
    ParticleRandom& GetRandom() { return m_Random; }

    // The lifetime constant in 0.05 .. 100000 and the size constant at least 0 (both forms
    // rebuilt), the particle limit at least 0, the rotation-direction share in 0 .. 1.
    void CheckConsistency();

    static const char* GetTypeString() { return "InitialModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kClassVersion);
        TransferEnabled(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotationX, "startRotationX");
        transfer.Transfer(startRotationY, "startRotationY");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
        transfer.Transfer(rotation3D, "rotation3D");
        transfer.Align();
    }

    MinMaxCurve startLifetime;  // seconds, over the system's cycle
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotationX;  // 3D rotation only
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;   // about z
    float randomizeRotationDirection = 0.0f;
    float gravityModifier = 0.0f;
    // The system never holds more live particles.
    int32_t maxNumParticles = 1000;
    bool rotation3D = false;

private:
    ParticleRandom m_Random;
};
