// VelocityModule: a velocity over the particle's age from three curves, in world or emitter axes,
// added to the animated velocity of the step (cleared every step, so it never accumulates). In
// closed form it adds its curves' integral to the positions; it widens the closed-form bounds.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}

    void CheckConsistency() {}
    // Adds the curves' value at each particle's age to the animated velocity of [first, end).
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first,
                size_t end) const;
    // Every particle: the integral of the curves over its life so far into its position, their value
    // at its age into its animated velocity.
    void UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles) const;
    // The reach of the curves over a life of lifetime seconds, as a box (world-space curves carried by
    // worldToLocal without its translation).
    void GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& worldToLocal, float lifetime) const;
    // Every curve has an exact integral.
    bool CanIntegrate() const;

    static const char* GetTypeString() { return "VelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};
