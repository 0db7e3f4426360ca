// The device clock (mach_absolute_time) the device services measure with: ticks and seconds since
// first use. Under a virtual clock it moves only from frame to frame: a time slice on it holds a
// frame's whole work.
#pragma once
#include <cstdint>

int64_t GetGfxTicks();
double GfxTicksToSeconds(int64_t ticks);
double GetGfxSecondsSinceStart();
