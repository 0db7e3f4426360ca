#include "Runtime/GraphicsDevice/GfxTime.h"
#include <chrono>

int64_t GetGfxTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double GfxTicksToSeconds(int64_t ticks)
{
    return double(ticks) * 1e-9;
}

double GetGfxSecondsSinceStart()
{
    static const int64_t start = GetGfxTicks();
    return GfxTicksToSeconds(GetGfxTicks() - start);
}
