// The monotonic clock the device services measure with: ticks and seconds since first use.
#pragma once
#include <cstdint>

int64_t GetGfxTicks();
double GfxTicksToSeconds(int64_t ticks);
double GetGfxSecondsSinceStart();
