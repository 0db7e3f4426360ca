#include "Runtime/Foundation/Memory/IphoneNewLabelAllocator.h"
#include <cstring>
#include "Platform/Darwin/MallocSize.h"

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator() {}

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment, MemoryLabel, uint32_t, const char*, int)
{
    if (alignment > 8)
    {
        void* block = nullptr;
        if (DarwinHeap::PosixMemalign(&block, size_t(alignment), size) != 0)
            return nullptr;
        return block;
    }
    return DarwinHeap::Malloc(size);
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, int alignment, MemoryLabel, uint32_t, const char*, int)
{
    if (size != 0 && alignment > 8)
    {
        void* block = nullptr;
        if (DarwinHeap::PosixMemalign(&block, size_t(alignment), size) != 0)
            return nullptr;
        size_t old = ptr != nullptr ? malloc_size(ptr) : 0;
        if (old != 0)
        {
            memcpy(block, ptr, old < size ? old : size);
            DarwinHeap::Free(ptr);
        }
        return block;
    }
    if (size == 0)
    {
        DarwinHeap::Free(ptr);
        return nullptr;
    }
    return DarwinHeap::Realloc(ptr, size);
}

void IphoneNewLabelAllocator::Deallocate(void* ptr) { DarwinHeap::Free(ptr); }

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr) { return DarwinHeap::FreeIfBlock(ptr); }

bool IphoneNewLabelAllocator::Contains(const void* ptr) { return ptr != nullptr && malloc_size(ptr) != 0; }

size_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr) { return malloc_size(ptr); }
