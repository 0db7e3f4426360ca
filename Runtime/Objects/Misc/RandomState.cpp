#include "Runtime/Objects/Misc/RandomState.h"
#include <ctime>
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"

namespace
{
    RandomState s_RandomState = {0, 0, 0, 0};

    void SeedFromClock(void*) { s_RandomState.Seed(uint32_t(std::time(nullptr))); }
    StaticCallbackRegistrar s_SeedRegistrar(&SeedFromClock, nullptr, 0);
}

void RandomState::Seed(uint32_t seed)
{
    x = seed;
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
}

RandomState& GetRandomState() { return s_RandomState; }
