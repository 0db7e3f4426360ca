// The host's "shaders" scenario on the player's own data: a shader loaded before the graphics start
// waits for the device and is parsed once it exists; the graphics start loads the built-in error
// and clear shaders; the script mapper, loaded with the global managers, finds the built-in shaders
// by name; a shader queued for reset while a camera draws is reset at the end of that camera, one
// queued outside rendering by the frame's own step.
#pragma once
#include <string>

#include "tests/Player/Host/PlayerHostServices.h"

// 1 when the start-up failed (as the shell's), else 0; failed checks go through services.check.
int ShaderScenario(const std::string& data, const PlayerHostServices& services);
