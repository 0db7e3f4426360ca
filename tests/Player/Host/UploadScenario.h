// The host's "upload" scenario: the started player has the asynchronous upload manager; a texture
// upload queued from a loading thread is read by the read thread and uploaded in the next frame,
// with the ring no larger than the quality level's buffer and freed once idle; the manager goes
// with the engine's graphics.
#pragma once
#include <string>

#include "tests/Player/Host/PlayerHostServices.h"

// 1 when the start-up failed (as the shell's), else 0; failed checks go through services.check.
int UploadScenario(const std::string& data, const PlayerHostServices& services);
