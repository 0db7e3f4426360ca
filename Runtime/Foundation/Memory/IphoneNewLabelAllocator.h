// The allocator of the NewDelete label ("IOS new_delete"): blocks from the platform heap,
// recognised by malloc_size, with the small ones (up to 8,184 bytes at alignment 16) served by a
// small-block heap of its own in front of it, as the general-purpose heaps serve theirs. It
// reports no counters.
#pragma once
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/SmallBlockHeap.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name = "IOS new_delete");
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void Deallocate(void* ptr) override;
    // One look at the block's page or header decides and frees.
    bool TryDeallocate(void* ptr) override;
    // Its small blocks, and every block start of the platform heap, count as its own.
    bool Contains(const void* ptr) override;
    size_t GetPtrSize(const void* ptr) override;
    // The ending thread's cached small blocks go back to the pages.
    void ThreadCleanup() override { m_Small.FlushCurrentThread(); }

    // The small blocks, which the memory manager serves inline for NewDelete.
    SmallBlockHeap* GetSmallBlockHeap() { return &m_Small; }

private:
    SmallBlockHeap m_Small;
};
