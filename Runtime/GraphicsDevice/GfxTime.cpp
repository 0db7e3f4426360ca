#include "Runtime/GraphicsDevice/GfxTime.h"
#include "Platform/Darwin/MachTime.h"

// The device clock: the host's monotonic clock, or the virtual one that stands still within a
// frame, so that a time slice measured here cannot cut a frame's work by how busy the host is.
int64_t GetGfxTicks()
{
    return int64_t(mach_absolute_time());
}

double GfxTicksToSeconds(int64_t ticks)
{
    return MachTimeTicksToSeconds(uint64_t(ticks));
}

double GetGfxSecondsSinceStart()
{
    static const int64_t start = GetGfxTicks();
    return GfxTicksToSeconds(GetGfxTicks() - start);
}
