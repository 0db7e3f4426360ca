// The 3D physics module's entry for the player: its start and stop callbacks publish and withdraw
// the IPhysics interface, through which meshes, audio and the script message dispatch reach the
// physics classes without linking them.
#pragma once
#include "Runtime/Objects/Modules/ModuleInterfaces.h"

struct EngineModuleCallbacks;

void RegisterPhysicsModule(EngineModuleCallbacks& callbacks);

// The script's Collision for the side of the event its side byte names (the managed classes'
// layouts in PhysicsScriptClasses.h); null without the managed Collision class.
ScriptingObjectPtr CreateScriptingCollision(const CollisionEvent& event);
