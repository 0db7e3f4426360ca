// ForceModule: an acceleration over the particle's age from three curves, in world or emitter
// axes: per step into the velocity, in closed form as the exact first and second integrals into
// velocity and position, and as the largest displacement for the closed-form bounds.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}

    void CheckConsistency() {}
    // velocity += force × dt for particles [first, end). With randomizePerFrame every particle takes
    // three fresh draws (x, y, z) from the module's generator, else its own fixed factors.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first, size_t end,
                float dt);
    // Every particle: the force's whole effect from its birth to its age into velocity and position.
    void ApplyAnalytic(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles) const;
    // The box of the displacement the force can cause within duration seconds (world-space forces
    // carried by matrix without its translation).
    void GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& matrix, float duration) const;
    // Every curve has an exact integral and the factors are fixed per particle.
    bool CanIntegrate() const;

    static const char* GetTypeString() { return "ForceModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    MinMaxCurve x, y, z;  // units per second squared over normalized age
    bool inWorldSpace = false;
    bool randomizePerFrame = false;

private:
    // Never reseeded: advances only in the per-frame mode.
    ParticleRandom m_Random;
};
