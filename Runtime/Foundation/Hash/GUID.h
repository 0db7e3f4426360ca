// GUID: 16 random bytes from the system's UUID generator, seen as four little-endian 32-bit
// words; names temporary folders.
#pragma once
#include <cstdint>
#include <string>

struct VexelGUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }
    bool operator==(const VexelGUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] && data[3] == other.data[3];
    }
};

// Builds a GUID from 16 bytes in memory order.
VexelGUID GUIDFromBytes(const uint8_t bytes[16]);
VexelGUID CreateGUID();
// 32 lower-case hex digits: each word from its most significant nibble down.
std::string GUIDToString(const VexelGUID& guid);
