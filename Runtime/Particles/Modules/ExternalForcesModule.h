// ExternalForcesModule: the engine's wind sources push particles, directional sources everywhere
// and spherical ones toward their centre within their radius. The sources are gathered into the
// play state's wind table on the main thread before the update job, so the job reads no transform.
#pragma once
#include <cstddef>
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}

    void CheckConsistency() {}
    // Main thread, in the system's pre-update: a table entry per wind source of the global list.
    static void PrepareWindTable(ParticleSystemPlayState& state);
    // Main thread, right after PrepareWindTable: each source's place, forward axis, mode, radius and
    // strength with its pulse at the time manager's current time.
    static void GatherWindSources(ParticleSystemPlayState& state);
    // Main thread, in the system's end of update: frees the table.
    static void ReleaseWindTable(ParticleSystemPlayState& state);
    // velocity += every source's push × dt for particles [first, end).
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, size_t first, size_t end,
                float dt) const;

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(multiplier, "multiplier");
        transfer.Align();
    }

    // Scale of every wind source's strength.
    float multiplier = 1.0f;
};
