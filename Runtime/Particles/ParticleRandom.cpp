#include "Runtime/Particles/ParticleRandom.h"

namespace
{
    uint32_t s_AutoRandomSeed = 0x1337;  // main thread only
}

uint32_t NextAutoRandomSeed() { return ++s_AutoRandomSeed; }
