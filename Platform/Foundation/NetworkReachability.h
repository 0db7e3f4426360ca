// Network reachability (SystemConfiguration) of an address: the flags the system reports for the
// current network, which tests set.
#pragma once
#include <cstdint>

enum
{
    kSCNetworkReachabilityFlagsReachable = 1u << 1,
    kSCNetworkReachabilityFlagsConnectionRequired = 1u << 2,
    kSCNetworkReachabilityFlagsIsWWAN = 1u << 18,
};

// The flags for the zero address (length 16, family 2); false when they cannot be read, which is
// also the answer for any other address form.
bool SCNetworkReachabilityGetFlagsForAddress(const void* address, uint32_t& flags);
// Test control: the current flags, or `readable` false for a network stack that does not answer.
void SCNetworkReachabilitySetFlags(uint32_t flags, bool readable);
