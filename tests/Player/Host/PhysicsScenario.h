// The host's "physics" scenario, on the "physics" data: the loaded character-controller test scene
// has its controller with the stored size and a kit controller; moves against the loaded floor,
// wall and pickup trigger answer their flags; the rigid-body corner's crate falls onto the loaded
// concave mesh floor, rests and sleeps there, and its script hears one collision with the floor;
// the player's start-up registered the physics internal calls with their row types.
#pragma once
#include <string>

#include "tests/Player/Host/PlayerHostServices.h"

// 1 when the start-up failed (as the shell's), else 0; failed checks go through services.check.
int PhysicsScenario(const std::string& data, const PlayerHostServices& services);
