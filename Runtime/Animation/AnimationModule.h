// The animation module's entry for the player: from engine start to shutdown it keeps the binding
// cache and publishes KinetraAnimation as the registry's IAnimation, through which the classes with
// special animated properties register their bindings.
#pragma once

struct EngineModuleCallbacks;

void RegisterAnimationModule(EngineModuleCallbacks& callbacks);
// The module's start and stop callbacks.
void CreateAnimationInterface();
void DestroyAnimationInterface();
