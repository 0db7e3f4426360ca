// Fixed-size blocks carved from large chunks ("bubbles") through a free list, for records that are
// created and destroyed in great numbers. Not locked: a pool is used by one thread at a time.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/MemoryLabels.h"

class PoolAllocator
{
public:
    enum { kMinBlockSize = 8, kBubbleGranularity = 4096 };

    // The name only documents the pool; it is not stored. The block size is raised to at least 8,
    // the bubble size rounded up to a multiple of 4096 and to at least one block.
    PoolAllocator(const char* name, int blockSize, int bubbleSize, MemoryLabel label, int alignment = 16);
    ~PoolAllocator();
    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

    // Null (with an error) when size exceeds the block size, or when the pool may not grow.
    void* Allocate(int size);
    void* AllocateBlock() { return Allocate(m_BlockSize); }
    void Deallocate(void* block);

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }
    void SetAllowGrowth(bool allow) { m_AllowGrowth = allow; }
    MemoryLabel GetLabel() const { return m_Label; }

private:
    struct FreeBlock { FreeBlock* next; };
    bool AddBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    FreeBlock* m_FreeList;
    bool m_AllowGrowth;
    int m_Alignment;
    MemoryLabel m_Label;
};

// Hands a pool to the process-wide pool list, which destroys it at runtime cleanup. The pool must
// have been created with VEXEL_NEW under kMemPoolAlloc.
void RegisterPoolAllocator(PoolAllocator* pool);
