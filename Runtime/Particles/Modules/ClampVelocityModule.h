// ClampVelocityModule: limits particle speed over the particle's life, the whole velocity against
// one limit or each axis against its own (in world or emitter axes). A particle above the limit is
// pulled toward it by dampen, the share of the excess removed per thirtieth of a second.
#pragma once
#include <cstddef>
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}

    // dampen in 0 .. 1, every limit's scalar at least 0 (forms rebuilt).
    void CheckConsistency();
    // Limits the total (velocity + animated velocity) of particles [first, end) over a step of dt;
    // only the velocity is written, so the animated velocity still applies on top.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first, size_t end,
                float dt) const;

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    MinMaxCurve x, y, z;  // per-axis limits over normalized age
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};
