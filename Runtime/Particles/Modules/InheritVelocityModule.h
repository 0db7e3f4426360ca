// InheritVelocityModule: a share of the emitter's velocity over the particle's age, added to the
// animated velocity of world-space particles: the emitter's velocity now, or the velocity it had
// when the particle was born. A constant share of the birth velocity is given once at birth instead.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

class InheritVelocityModule : public ParticleSystemModule
{
public:
    enum Mode { kInitial = 0, kCurrent = 1 };

    InheritVelocityModule() : ParticleSystemModule(false) {}

    void CheckConsistency() {}
    // animated velocity += emitter velocity × share for particles [first, end) of a world-space system.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first,
                size_t end) const;
    // The birth velocity is kept per particle: the initial mode with a curve share.
    bool NeedsBirthVelocity() const;
    // The share is given once at birth: the initial mode with a constant or two-constant share.
    bool InheritsAtBirth() const;
    // The share at birth for a particle of this seed.
    float BirthShare(uint32_t seed) const;

    static const char* GetTypeString() { return "InheritVelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_Mode, "m_Mode");
        transfer.Transfer(m_Curve, "m_Curve");
    }

    int32_t m_Mode = kInitial;
    // Share of the emitter velocity over the particle's normalized age.
    MinMaxCurve m_Curve;
};
