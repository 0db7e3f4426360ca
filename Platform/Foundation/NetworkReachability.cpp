#include "Platform/Foundation/NetworkReachability.h"
#include <atomic>
#include <netinet/in.h>

namespace
{
    // A local network by default, as on a device on Wi-Fi.
    std::atomic<uint32_t> gFlags{kSCNetworkReachabilityFlagsReachable};
    std::atomic<bool> gReadable{true};
}

bool SCNetworkReachabilityGetFlagsForAddress(const void* address, uint32_t& flags)
{
    if (address == nullptr || static_cast<const sockaddr*>(address)->sa_family != AF_INET)
        return false;
    if (!gReadable.load(std::memory_order_acquire))
        return false;
    flags = gFlags.load(std::memory_order_acquire);
    return true;
}

void SCNetworkReachabilitySetFlags(uint32_t flags, bool readable)
{
    gFlags.store(flags, std::memory_order_release);
    gReadable.store(readable, std::memory_order_release);
}
