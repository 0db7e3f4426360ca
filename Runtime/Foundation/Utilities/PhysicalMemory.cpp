#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include <atomic>
#include <cstdint>
#include "Platform/Darwin/DeviceProfile.h"

namespace
{
std::atomic<int> s_PhysicalMemoryMB{0};
}

int GetPhysicalMemoryMB()
{
    const int cached = s_PhysicalMemoryMB.load(std::memory_order_relaxed);
    if (cached != 0)
        return cached;
    uint64_t bytes = 0;
    size_t length = sizeof(bytes);
    HostVMStatistics vm{};
    int megabytes = 0;
    if (sysctlbyname("hw.memsize", &bytes, &length, nullptr, 0) == 0)
        megabytes = int(bytes / 1048576u);
    else if (GetHostVMStatistics(vm))
        megabytes = int((vm.pageSize * (vm.freeCount + vm.activeCount + vm.inactiveCount + vm.wireCount)) >> 20);
    s_PhysicalMemoryMB.store(megabytes, std::memory_order_relaxed);
    return megabytes;
}

void ResetPhysicalMemoryCache() { s_PhysicalMemoryMB.store(0, std::memory_order_relaxed); }
