// The module slots of a particle system that store only their enabled flag, each named and typed
// by its class name in the system's stored form. InitialModule.h, EmissionModule.h, UVModule.h
// and Modules/ hold the modules with fields.
#pragma once
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#define VEXEL_ENABLED_ONLY_PARTICLE_MODULE(NAME, ENABLED)                  \
    class NAME : public EnabledOnlyParticleModule                          \
    {                                                                      \
    public:                                                                \
        NAME() : EnabledOnlyParticleModule(ENABLED) {}                     \
        static const char* GetTypeString() { return #NAME; }               \
    };

VEXEL_ENABLED_ONLY_PARTICLE_MODULE(SizeModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(RotationModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ColorModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(InheritVelocityModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ExternalForcesModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(SizeBySpeedModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(RotationBySpeedModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(ColorBySpeedModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(CollisionModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(SubModule, false)

#undef VEXEL_ENABLED_ONLY_PARTICLE_MODULE
