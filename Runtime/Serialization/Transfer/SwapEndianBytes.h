// Reverses the bytes of a scalar in place (an 8-byte value as a whole).
#pragma once
#include <cstdint>
#include <cstring>

inline void SwapEndianBytes(uint8_t&) {}
inline void SwapEndianBytes(int8_t&) {}
inline void SwapEndianBytes(char&) {}
inline void SwapEndianBytes(bool&) {}
inline void SwapEndianBytes(uint16_t& v) { v = __builtin_bswap16(v); }
inline void SwapEndianBytes(int16_t& v) { v = int16_t(__builtin_bswap16(uint16_t(v))); }
inline void SwapEndianBytes(uint32_t& v) { v = __builtin_bswap32(v); }
inline void SwapEndianBytes(int32_t& v) { v = int32_t(__builtin_bswap32(uint32_t(v))); }
inline void SwapEndianBytes(uint64_t& v) { v = __builtin_bswap64(v); }
inline void SwapEndianBytes(int64_t& v) { v = int64_t(__builtin_bswap64(uint64_t(v))); }
inline void SwapEndianBytes(long long& v) { v = (long long)__builtin_bswap64((unsigned long long)v); }
inline void SwapEndianBytes(unsigned long long& v) { v = __builtin_bswap64(v); }
inline void SwapEndianBytes(float& v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    bits = __builtin_bswap32(bits);
    std::memcpy(&v, &bits, 4);
}
inline void SwapEndianBytes(double& v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    bits = __builtin_bswap64(bits);
    std::memcpy(&v, &bits, 8);
}
