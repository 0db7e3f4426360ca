// The module slots of a particle system that store only their enabled flag, each named and typed
// by its class name in the system's stored form. InitialModule.h, EmissionModule.h and Modules/
// hold the modules with fields.
#pragma once
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/ColorModules.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Modules/SizeModules.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#define VEXEL_ENABLED_ONLY_PARTICLE_MODULE(NAME, ENABLED)                  \
    class NAME : public EnabledOnlyParticleModule                          \
    {                                                                      \
    public:                                                                \
        NAME() : EnabledOnlyParticleModule(ENABLED) {}                     \
        static const char* GetTypeString() { return #NAME; }               \
    };

VEXEL_ENABLED_ONLY_PARTICLE_MODULE(CollisionModule, false)
VEXEL_ENABLED_ONLY_PARTICLE_MODULE(SubModule, false)

#undef VEXEL_ENABLED_ONLY_PARTICLE_MODULE
