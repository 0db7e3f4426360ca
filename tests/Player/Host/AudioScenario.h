// The host's "audio" scenario on the audio scene's data: the kit mixes into the capture output;
// the first scene's play-on-awake source plays through the player loop at source volume times
// listener volume, ignores the listener volume when told to, and Stop silences it at once; a
// one-shot outlives a Stop that spares the one-shots.
#pragma once
#include <string>

#include "tests/Player/Host/PlayerHostServices.h"

// 1 when the start-up failed (as the shell's), else 0; failed checks go through services.check.
int AudioScenario(const std::string& data, const PlayerHostServices& services);
