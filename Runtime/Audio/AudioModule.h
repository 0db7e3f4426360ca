// The audio module's entry for the player: its start and stop callbacks publish and withdraw the
// IAudio interface through which the player loop reaches the audio manager and sound manager.
#pragma once

struct EngineModuleCallbacks;

void RegisterAudioModule(EngineModuleCallbacks& callbacks);
