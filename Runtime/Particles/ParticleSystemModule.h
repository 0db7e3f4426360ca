// The base of the particle system's seventeen modules: its enabled flag, stored first by every
// module's transfer. Modules keep no per-particle state; the system owns each of them.
#pragma once

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() {}

    bool enabled;

protected:
    template<class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
    }
};

// A module that stores only its enabled flag, then aligns.
class EnabledOnlyParticleModule : public ParticleSystemModule
{
public:
    using ParticleSystemModule::ParticleSystemModule;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Align();
    }
    void CheckConsistency() {}
};
