// The allocator of the NewDelete label ("IOS new_delete"): blocks straight from the platform
// heap, recognised by malloc_size. It keeps no counters.
#pragma once
#include "Runtime/Foundation/Memory/BaseAllocator.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name = "IOS new_delete");
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void Deallocate(void* ptr) override;
    // One look at the block's header decides and frees.
    bool TryDeallocate(void* ptr) override;
    // Every block start of the platform heap counts as this allocator's own.
    bool Contains(const void* ptr) override;
    size_t GetPtrSize(const void* ptr) override;
};
