// The allocator of TempJobAlloc ("ALLOC_TEMP_JOB"): temporary memory that may be freed on any
// thread, carved linearly from a few fixed-size blocks with atomic additions; a block is reused
// once all of its allocations are freed. Requests that do not fit go to TempOverflow.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Threads/Mutex.h"

class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override
    {
        Deallocate(ptr);
        return true;
    }
    bool Contains(const void* ptr) override;
    size_t GetPtrSize(const void* ptr) override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    // Advances the frame slot; with cleanup set reports blocks that still hold allocations.
    void FrameMaintenance(bool cleanup) override;

    int GetBlockCount() const { return m_BlockCount.load(); }
    int GetCurrentBlock() const { return m_Current.load(); }
    int GetOverflowCount() const { return m_OverflowCount.load(); }
    int GetFrameSlot() const { return m_FrameSlot.load(); }
    int GetFrameLiveAllocations(int slot) const { return m_FrameLive[slot & 3].load(); }

private:
    struct Block
    {
        std::atomic<char*> memory;
        std::atomic<int32_t> used;
        std::atomic<int32_t> live;
    };

    bool SelectBlock();
    // Resets an idle block's fill; refuses when an allocation got into it meanwhile.
    bool TryRecycle(int index);

    Block* m_Blocks;
    std::atomic<int32_t> m_Current;
    std::atomic<int32_t> m_BlockCount;
    std::atomic<int32_t> m_OverflowCount;
    int32_t m_BlockSize;
    int32_t m_MaxBlocks;
    Mutex m_Mutex;
    std::atomic<int32_t> m_FrameSlot;
    std::atomic<int32_t> m_FrameLive[4];
};
