#include "Runtime/Foundation/Hash/MurmurHash.h"
#include <cstring>

namespace
{
// Blocks are read little-endian whatever the alignment of the input.
inline uint32_t Load32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline uint64_t Load64(const uint8_t* p)
{
    return uint64_t(Load32(p)) | (uint64_t(Load32(p + 4)) << 32);
}

constexpr uint32_t kM32 = 0x5BD1E995u;

inline void Mix(uint32_t& h, uint32_t k)
{
    k *= kM32;
    k ^= k >> 24;
    k *= kM32;
    h *= kM32;
    h ^= k;
}
}

uint32_t MurmurHash2A(const void* bytes, uint32_t length, uint32_t seed)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    uint32_t h = seed;
    uint32_t remaining = length;
    while (remaining >= 4)
    {
        Mix(h, Load32(data));
        data += 4;
        remaining -= 4;
    }
    uint32_t tail = 0;
    switch (remaining)
    {
        case 3: tail ^= uint32_t(data[2]) << 16; [[fallthrough]];
        case 2: tail ^= uint32_t(data[1]) << 8; [[fallthrough]];
        case 1: tail ^= uint32_t(data[0]);
    }
    Mix(h, tail);
    Mix(h, length);
    h ^= h >> 13;
    h *= kM32;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* bytes, int32_t length, uint64_t seed)
{
    const uint64_t m = 0xC6A4A7935BD1E995ull;
    const int r = 47;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    if (length < 0)
        length = 0;
    uint64_t h = seed ^ (uint64_t(uint32_t(length)) * m);
    const uint8_t* end = data + (length / 8) * 8;
    for (; data != end; data += 8)
    {
        uint64_t k = Load64(data);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    switch (length & 7)
    {
        case 7: h ^= uint64_t(data[6]) << 48; [[fallthrough]];
        case 6: h ^= uint64_t(data[5]) << 40; [[fallthrough]];
        case 5: h ^= uint64_t(data[4]) << 32; [[fallthrough]];
        case 4: h ^= uint64_t(data[3]) << 24; [[fallthrough]];
        case 3: h ^= uint64_t(data[2]) << 16; [[fallthrough]];
        case 2: h ^= uint64_t(data[1]) << 8; [[fallthrough]];
        case 1: h ^= uint64_t(data[0]); h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
