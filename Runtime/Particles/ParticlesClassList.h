// The particle classes: their part of the player's one class list (Runtime/Player/PlayerClasses.cpp).
// Test environments register from it too. The renderer registers its base, Renderer, when that is
// not registered yet.
#pragma once
#include "Runtime/Particles/ParticleSystemRendererTransfer.h"
#include "Runtime/Particles/ParticleSystemTransfer.h"

#define VEXEL_PARTICLES_CLASS_LIST(CLASS)                                                                  \
    CLASS(ParticleSystem, &ParticleSystem::InitializeClass, nullptr, &ParticleSystem::CleanupClass)       \
    CLASS(ParticleSystemRenderer, &ParticleSystemRenderer::InitializeClass, nullptr, &ParticleSystemRenderer::CleanupClass)
