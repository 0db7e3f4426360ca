// The input layout of the type-tree fuzzer, shared with the seed writer: one byte choosing the
// stored form, then the tree's bytes.
#pragma once
#include <cstdint>

namespace fuzz
{
    // File versions of each stored form: the blob, and the recursive layouts of versions 2, 3
    // and 4 to 9.
    constexpr int kTypeTreeVersions[] = {17, 2, 3, 9};
    constexpr uint8_t kTypeTreeVersionCount = sizeof(kTypeTreeVersions) / sizeof(kTypeTreeVersions[0]);
    // Set in the first byte: the tree is stored with the other byte order.
    constexpr uint8_t kTypeTreeSwapBit = 0x80;
}
