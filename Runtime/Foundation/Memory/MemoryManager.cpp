// TEMPORARY malloc-backed routing so that code above the memory manager links while the
// real manager is being written. Replaced wholesale by the memory manager implementation.
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include <cstdlib>
#include <cstring>
#include <malloc.h>

void* AllocateWithLabel(size_t size, int alignment, MemoryLabel, uint32_t, const char*, int)
{
    size_t aligned = ((size_t(alignment < 1 ? 1 : alignment) - 1) | 15) + 1;
    void* p = nullptr;
    if (posix_memalign(&p, aligned, size ? size : 1) != 0)
        return nullptr;
    return p;
}

void* NewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    return AllocateWithLabel(size, alignment, label, 0, file, line);
}

void* ReallocateWithLabel(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr == nullptr)
        return AllocateWithLabel(size, alignment, label, options, file, line);
    if (size == 0) { free(ptr); return nullptr; }
    void* n = AllocateWithLabel(size, alignment, label, options, file, line);
    if (n == nullptr)
        return nullptr;
    size_t old = malloc_usable_size(ptr);
    memcpy(n, ptr, old < size ? old : size);
    free(ptr);
    return n;
}

void FreeWithLabel(void* ptr, MemoryLabel) { free(ptr); }
void DeleteWithLabel(void* ptr, MemoryLabel) noexcept { free(ptr); }
