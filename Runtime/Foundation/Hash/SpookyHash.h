// SpookyHash V2, 128-bit form: the content hash behind Hash128 for caches and lighting data.
#pragma once
#include <cstddef>
#include <cstdint>

// The two seeds are replaced by the two result words, so calls can be chained.
void SpookyHashV2Hash128(const void* bytes, size_t length, uint64_t* seed1, uint64_t* seed2);
