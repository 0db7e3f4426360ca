// The host's "text-cache" scenario, on the "levels" data: a text laid out before a level change
// leaves the text module's generator cache with one generator, and the change (a single-mode load)
// empties it; an additive load keeps it.
#pragma once
#include <string>

#include "tests/Player/Host/PlayerHostServices.h"

// 1 when the start-up failed (as the shell's), else 0; failed checks go through services.check.
int TextCacheScenario(const std::string& data, const PlayerHostServices& services);
