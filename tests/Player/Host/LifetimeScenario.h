// The host's "lifetime" scenario, on the "lifetime" data: the unused-asset sweep after a
// single-mode scene load and after an explicit unload keeps the global managers and what the new
// scene, the don't-destroy-on-load objects and scripts reach, and unloads the rest; marked load
// methods run at the first scene's load only; clones and activation wake script components in
// script execution order.
#pragma once
#include <string>
#include "tests/Player/Host/PlayerHostServices.h"

// 1 when the player did not start, else 0; failed checks go through the host's check.
int RunLifetimeScenario(const std::string& data, const PlayerHostServices& steps);
