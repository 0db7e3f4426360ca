// The 2D physics module's entry for the player: its start and stop callbacks make the module
// object and publish it as IPhysics2D, and withdraw and destroy it.
#pragma once

struct EngineModuleCallbacks;

void RegisterPhysics2DModule(EngineModuleCallbacks& callbacks);
