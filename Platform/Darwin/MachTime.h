// Stand-in for Darwin's tick counter: CLOCK_MONOTONIC in nanoseconds, timebase 1/1.
#pragma once
#include <cstdint>

struct mach_timebase_info_data_t
{
    uint32_t numer;
    uint32_t denom;
};

uint64_t mach_absolute_time();
int mach_timebase_info(mach_timebase_info_data_t* info);
