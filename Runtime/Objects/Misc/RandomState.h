// The process-wide state of the script-facing random number generator (the generator itself
// belongs to the script bindings). Main thread only.
#pragma once
#include <cstdint>

struct RandomState
{
    uint32_t x, y, z, w;

    // state[0] = seed, state[i] = state[i-1] * 1812433253 + 1.
    void Seed(uint32_t seed);
};

// Seeded from the wall-clock time in seconds when the runtime starts (vexel-player's virtual clock
// seeds it again from its own start).
RandomState& GetRandomState();
