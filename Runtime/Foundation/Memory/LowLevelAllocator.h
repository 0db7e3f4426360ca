// The system-heap layer that every allocator template draws its memory from. Tests substitute
// their own policy with the same static functions to control addresses and failures.
#pragma once
#include <cstddef>

struct LowLevelAllocator
{
    static void* Malloc(size_t size);
    // Zeroed memory; an overflowing count x size is logged and gives null.
    static void* Calloc(size_t count, size_t size);
    // oldSize and size are informational beyond what the system call needs.
    static void* Realloc(void* ptr, size_t newSize, size_t oldSize);
    static void Free(void* ptr, size_t size);
    // Pause before retrying a failed large request, so that other threads can release memory.
    static void WaitBeforeRetry(int attempt);
};
