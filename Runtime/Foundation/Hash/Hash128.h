// Hash128: a 128-bit content hash (two 64-bit words) used as a cache and data key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct Hash128
{
    uint64_t u64[2] = {0, 0};

    bool IsValid() const { return u64[0] != 0 || u64[1] != 0; }
    bool operator==(const Hash128& other) const { return u64[0] == other.u64[0] && u64[1] == other.u64[1]; }
    bool operator!=(const Hash128& other) const { return !(*this == other); }
    bool operator<(const Hash128& other) const
    {
        return u64[0] != other.u64[0] ? u64[0] < other.u64[0] : u64[1] < other.u64[1];
    }
};

// Hashes bytes into the hash, chaining from its current words (SpookyHash V2).
void HashBytesInto(const void* bytes, size_t length, Hash128& hash);

// 32 lower-case hex digits: the 16 bytes in memory order.
std::string Hash128ToString(const Hash128& hash);
