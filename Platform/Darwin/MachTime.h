// Stand-in for Darwin's tick counter: nanoseconds, timebase 1/1. It is the device's one monotonic
// clock: the run loop, the display links and the engine's time read it. It runs on the host's
// CLOCK_MONOTONIC unless it is made virtual (tests, and vexel-player's -virtual-clock): a virtual
// clock stands still at the value last set and never moves with wall time; the main run loop sets
// it to each timer it runs (RunLoop::UseVirtualClock). Any thread may read it.
#pragma once
#include <cstdint>

struct mach_timebase_info_data_t
{
    uint32_t numer;
    uint32_t denom;
};

uint64_t mach_absolute_time();
int mach_timebase_info(mach_timebase_info_data_t* info);
// Ticks of mach_absolute_time in seconds, through the timebase.
double MachTimeTicksToSeconds(uint64_t ticks);

// Turning the virtual clock on leaves it at the host clock's current reading; turning it off gives
// the host clock back.
void MachTimeUseVirtualClock(bool useVirtual);
bool MachTimeIsVirtualClock();
// The virtual clock's reading; ignored while the clock is the host's.
void MachTimeSetVirtualNanoseconds(uint64_t nanoseconds);
// The host clock's reading, whichever clock mach_absolute_time answers with.
uint64_t MachTimeHostNanoseconds();
