// The scripting runtime's part of the unused-asset sweep: the managed liveness pass that marks every
// engine object scripts still reach (from the statics, from script components' instances and from
// their running coroutines), and the end-of-life calls of script objects the sweep unloads.
#pragma once

// Installs the pass into the sweep (SetManagedLivenessHooks); the player calls it at start-up.
void InstallScriptAssetLiveness();
void UninstallScriptAssetLiveness();
