// Stand-in for Darwin's malloc_size: the size of a system-heap block, 0 for any address that
// does not start one. glibc cannot answer that safely for arbitrary pointers, so the blocks that
// must be recognised are obtained through the tracked entry points below, which put a small
// address-keyed header in front of each block.
#pragma once
#include <cstddef>

// Size requested for a block that starts at ptr and came from the tracked entry points;
// 0 for null, interior pointers, freed blocks and memory from anywhere else.
size_t malloc_size(const void* ptr);

namespace DarwinHeap
{
    void* Malloc(size_t size);
    // Same contract as posix_memalign: 0 on success, EINVAL for a bad alignment, ENOMEM.
    int PosixMemalign(void** result, size_t alignment, size_t size);
    // Keeps the block's alignment; on failure the old block is untouched.
    void* Realloc(void* ptr, size_t size);
    // Accepts only null or blocks of these entry points.
    void Free(void* ptr);
    // Frees ptr when it starts a live block of these entry points (what malloc_size recognises);
    // false, with nothing done, for anything else.
    bool FreeIfBlock(void* ptr);
}
