// CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320), as stored by archives and bundles.
#pragma once
#include <cstddef>
#include <cstdint>

inline uint32_t CRC32Init() { return 0xFFFFFFFFu; }
uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t length);
inline uint32_t CRC32Finalize(uint32_t crc) { return ~crc; }
