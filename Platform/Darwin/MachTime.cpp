#include "Platform/Darwin/MachTime.h"
#include <time.h>

uint64_t mach_absolute_time()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}

int mach_timebase_info(mach_timebase_info_data_t* info)
{
    if (info == nullptr)
        return 4; // KERN_INVALID_ARGUMENT
    info->numer = 1;
    info->denom = 1;
    return 0;
}
