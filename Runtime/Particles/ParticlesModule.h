// The particle module's entry for the player: it publishes ParticlesModule as the registry's
// IParticleSystem from start-up to shutdown.
#pragma once

struct EngineModuleCallbacks;

void RegisterParticleSystemModule(EngineModuleCallbacks& callbacks);
