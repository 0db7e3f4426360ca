// InitialModule: the start values of new particles (lifetime, speed, colour, size, rotation), the
// gravity modifier, the system's particle limit and the 3D-rotation switch, with its own random
// generator for the per-emission draws. Enabled by default and always used.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;
struct ProceduralEmissionBatch;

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

    // The start state of particles [first, count) emitted at cycle time emissionTime from the
    // emitter matrix (the emitter's local-to-world in world simulation, the identity in local):
    // colour, size, lifetime, position and direction, rotation, seed. Five draws a particle, in
    // that order: colour byte, size, lifetime, rotation, seed. The start speed comes later.
    void Start(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, const Matrix4x4f& emitter,
               size_t first, float emissionTime);
    // Appends the particles of one closed-form batch that are still alive, and each one's age to
    // ages. A particle past its life takes its four draws and is skipped.
    void StartProcedural(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles,
                         const ProceduralEmissionBatch& batch, dynamic_array<float>& ages);
    // The world gravity times the modifier, in the simulation's space; without a physics module
    // the default (0, -9.81, 0), with a warning once a process.
    Vector3f GetGravity(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state) const;
    // The first module of every step: gravity into the velocities of [first, end), the animated
    // velocities cleared, and the angular velocities too when a rotation module fills them.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first, size_t end,
                bool rotationModulesEnabled, float dt) const;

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
        // Version 1 kept the inherit velocity here.
        if (transfer.IsVersionSmallerOrEqual(1))
            transfer.Transfer(legacyInheritVelocity, "inheritVelocity");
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
    // Read from version 1 data only, never written.
    float legacyInheritVelocity = 0.0f;

private:
    ParticleRandom m_Random;
};
