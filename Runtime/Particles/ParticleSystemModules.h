// The module slots of a particle system that store only their enabled flag, each named and typed
// by its class name in the system's stored form. Only the shape module starts enabled.
// InitialModule.h, EmissionModule.h and UVModule.h hold the modules with fields.
#pragma once
#include "Runtime/Particles/ParticleSystemModule.h"

#define VEXEL_ENABLED_ONLY_PARTICLE_MODULE(NAME, ENABLED)                  \
    class NAME : public EnabledOnlyParticleModule                          \
    {                                                                      \
    public:                                                                \
        NAME() : EnabledOnlyParticleModule(ENABLED) {}                     \
        static const char* GetTypeString() { return #NAME; }               \
    };

VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ShapeModule, true)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(SizeModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(RotationModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ColorModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(VelocityModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(InheritVelocityModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ForceModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ExternalForcesModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ClampVelocityModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(SizeBySpeedModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(RotationBySpeedModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ColorBySpeedModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(CollisionModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(SubModule, false)

#undef VEXEL_ENABLED_ONLY_PARTICLE_MODULE
