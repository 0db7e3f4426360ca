// What the game's benchmarks share: the engine's classes and the script runtime with the kit's
// and the game's images, started once for the binary.
#pragma once

// True once the runtime runs; false when it could not start.
bool StartGameBenchEngine();
