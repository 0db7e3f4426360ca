// The host's "messages" and "level-loaded" scenarios: on the scripted data, the second scene's
// listener script hears the engine's messages at their moments, a message it does not handle is
// never invoked, and its constructor runs on the loading thread attached to the managed runtime.
#pragma once
#include <string>

#include "tests/Player/Host/PlayerHostServices.h"

// 1 when the start-up failed (as the shell's), else 0; failed checks go through services.check.
int MessageScenario(const std::string& data, const PlayerHostServices& services);
// The second scene loaded in single mode: the listener hears OnLevelWasLoaded with its build index.
int LevelLoadedScenario(const std::string& data, const PlayerHostServices& services);
