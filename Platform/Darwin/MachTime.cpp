#include "Platform/Darwin/MachTime.h"
#include <time.h>
#include <atomic>

namespace
{
    std::atomic<bool> s_Virtual{false};
    std::atomic<uint64_t> s_VirtualNow{0};
}

uint64_t MachTimeHostNanoseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}

uint64_t mach_absolute_time()
{
    return s_Virtual.load(std::memory_order_acquire) ? s_VirtualNow.load(std::memory_order_acquire) : MachTimeHostNanoseconds();
}

int mach_timebase_info(mach_timebase_info_data_t* info)
{
    if (info == nullptr)
        return 4; // KERN_INVALID_ARGUMENT
    info->numer = 1;
    info->denom = 1;
    return 0;
}

double MachTimeTicksToSeconds(uint64_t ticks)
{
    mach_timebase_info_data_t timebase;
    mach_timebase_info(&timebase);
    return double(ticks) * double(timebase.numer) / double(timebase.denom) / 1e9;
}

void MachTimeUseVirtualClock(bool useVirtual)
{
    if (useVirtual && !s_Virtual.load(std::memory_order_acquire))
        s_VirtualNow.store(MachTimeHostNanoseconds(), std::memory_order_release);
    s_Virtual.store(useVirtual, std::memory_order_release);
}

bool MachTimeIsVirtualClock() { return s_Virtual.load(std::memory_order_acquire); }

void MachTimeSetVirtualNanoseconds(uint64_t nanoseconds)
{
    if (s_Virtual.load(std::memory_order_acquire))
        s_VirtualNow.store(nanoseconds, std::memory_order_release);
}
