// MurmurHash2A (32-bit, incremental variant) and MurmurHash64A: fast non-cryptographic hashes
// whose values are stored in caches and compared across runs, so their exact variant matters.
#pragma once
#include <cstdint>

uint32_t MurmurHash2A(const void* bytes, uint32_t length, uint32_t seed);
uint64_t MurmurHash64A(const void* bytes, int32_t length, uint64_t seed);

// Seeds in use by the shader property sheets and by the script message caches.
constexpr uint32_t kMurmurSeedShader = 0x9747B28Cu;
constexpr uint32_t kMurmurSeedScriptMessages = 0xD00DD00Du;
