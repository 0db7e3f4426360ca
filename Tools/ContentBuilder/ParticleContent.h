// Particle systems as the content builder leaves them. A system added to a game object brings its
// renderer (the system's Reset adds one); systems that are not to be drawn lose it again, and drawn
// ones get the builder's "Particle Material": the built-in "Sprites/Default" shader, whose texture
// is the white default, so each particle shows its own colour.
#pragma once
#include <cstdint>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class ContentIdentifiers;
class GameObject;
class ParticleSystemRenderer;
namespace Vexel
{
class Material;
}

constexpr const char* kParticleMaterialName = "Particle Material";

// A registered "Particle Material"; the caller deletes it once it is written.
Vexel::Material* MakeParticleMaterial(ContentIdentifiers& identifiers);
// Removes the renderer the system brought; nothing when there is none.
void DropParticleRenderer(GameObject& gameObject);
// The game object's renderer drawing View billboards with the material, casting and receiving no
// shadows; null when it has none.
ParticleSystemRenderer* SetUpParticleRenderer(GameObject& gameObject, InstanceID material);
