// The allocator of TempJobAlloc ("ALLOC_TEMP_JOB"): temporary memory that may be freed on any
// thread, carved linearly from a few fixed-size blocks with atomic additions; a block is reused
// once all of its allocations are freed. Requests that do not fit go to TempOverflow.
// Threads are spread over lanes (AllocatorThreadLane.h), each with its own current block and
// frame counters, so that threads allocating at once do not share a block's counters.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Memory/AllocatorThreadLane.h"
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

    // The common cases without a call, for the memory manager's inline TempJobAlloc path: a
    // request of alignment up to 16 from the current block of the calling thread's own lane (null
    // otherwise, with nothing changed), and freeing a live block of that current block (false
    // otherwise, with nothing changed). Allocate and Deallocate handle everything else and give
    // the same results.
    void* AllocateInline(size_t size)
    {
        const int lane = AllocatorThreadLane::t_Lane;
        // Sizes 1 to the block size less 32, so that the padded request is below the block size.
        if (lane <= int(AllocatorThreadLane::kSharedLane) || size - 1 >= size_t(m_BlockSize) - 32)
            return nullptr;
        Lane& own = m_Lanes[lane];
        const int32_t index = own.current.load(std::memory_order_relaxed);
        if (index < 0)
            return nullptr;
        Block& block = m_Blocks[index];
        // Alignment 16 with the header before the user pointer, as Allocate computes it.
        const int32_t needed = int32_t(size) + 31;
        const int32_t used = block.used.load(std::memory_order_relaxed) + needed;
        if (used > m_BlockSize)
            return nullptr;
        block.used.store(used, std::memory_order_relaxed);
        block.pending.store(block.pending.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        char* region = block.memory.load(std::memory_order_relaxed) + (used - needed);
        char* user = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(region) + 31) & ~uintptr_t(15));
        const int slot = m_FrameSlot.load(std::memory_order_relaxed);
        AllocationHeader* header = HeaderOf(user);
        header->size = size;
        header->word = uint64_t(index) | (uint64_t(user - region) << 9) | (kLiveMagic << 32) | (uint64_t(slot) << 60);
        std::atomic<int32_t>& frame = own.frameLive[slot];
        frame.store(frame.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return user;
    }
    bool DeallocateInline(void* ptr)
    {
        const int lane = AllocatorThreadLane::t_Lane;
        if (ptr == nullptr || lane <= int(AllocatorThreadLane::kSharedLane))
            return false;
        AllocationHeader* header = HeaderOf(ptr);
        const uint64_t word = header->word;
        if (((word >> 32) & 0xFFFFFFF) != kLiveMagic || (word & kOverflowBit) != 0)
            return false;
        Block& block = m_Blocks[word & 0xFF];
        if (block.currentLane.load(std::memory_order_relaxed) != lane)
            return false;
        header->word = (word & ~(uint64_t(0xFFFFFFF) << 32)) | (kFreedMagic << 32);
        std::atomic<int32_t>& frame = m_Lanes[lane].frameLive[(word >> 60) & 3];
        frame.store(frame.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        // As in Deallocate: the lane's own current block counts its allocations in pending.
        const int32_t pending = block.pending.load(std::memory_order_relaxed) - 1;
        block.pending.store(pending, std::memory_order_relaxed);
        if (pending + block.live.load() == 0)
            StartOver(int(word & 0xFF), lane);
        return true;
    }

    int GetBlockCount() const { return m_BlockCount.load(); }
    // The calling thread's current block; -1 when it has none.
    int GetCurrentBlock() const;
    int GetOverflowCount() const { return m_OverflowCount.load(); }
    int GetFrameSlot() const { return m_FrameSlot.load(); }
    // Live allocations made in a frame slot (summed over the lanes).
    int GetFrameLiveAllocations(int slot) const;

private:
    static constexpr uint64_t kLiveMagic = 0xD06F00D;
    static constexpr uint64_t kFreedMagic = 0xDCDCDCD;
    static constexpr uint64_t kOverflowBit = uint64_t(1) << 8;
    // 16 bytes before every user pointer: the requested size, then the block index (bits 0-7),
    // the overflow bit (8), the user pointer's offset in its region (9-31), the magic (32-59)
    // and the frame slot (60-61).
    struct AllocationHeader
    {
        uint64_t size;
        uint64_t word;
    };
    static AllocationHeader* HeaderOf(const void* ptr)
    {
        return reinterpret_cast<AllocationHeader*>(const_cast<char*>(static_cast<const char*>(ptr))) - 1;
    }

    // The lane's own current block emptied: it starts over in place.
    void StartOver(int index, int lane);

    // One cache line each, so that threads filling different blocks do not share one.
    struct alignas(64) Block
    {
        std::atomic<char*> memory;
        std::atomic<int32_t> used;
        std::atomic<int32_t> live;
        // Allocations of the lane whose own current block this is, not yet added to live: the
        // lane counts them without an atomic read-modify-write and adds them when it leaves the
        // block. Live blocks are live + pending; frees, on any thread, only subtract from live.
        std::atomic<int32_t> pending;
        // The lane whose current block this is, or -1 (changed with the lane's current index).
        std::atomic<int32_t> currentLane;
        int32_t Outstanding() const { return live.load() + pending.load(std::memory_order_relaxed); }
        // By the lane that owns the block as its current one.
        void Publish()
        {
            const int32_t count = pending.load(std::memory_order_relaxed);
            if (count != 0)
            {
                pending.store(0, std::memory_order_relaxed);
                live.fetch_add(count);
            }
        }
    };

    // A lane's current block index, or one of these.
    enum { kNoBlock = -1, kNotYetAssigned = -2 };
    struct alignas(64) Lane
    {
        std::atomic<int32_t> current;
        // Frame-slot counters: allocations add to the allocating thread's lane and frees
        // subtract from the freeing thread's, so only the sum over lanes is meaningful.
        std::atomic<int32_t> frameLive[4];
    };

    Lane& CurrentLane() { return m_Lanes[AllocatorThreadLane::CurrentLane()]; }
    // With the mutex held: gives the lane an idle block (or a new one).
    bool SelectBlock(Lane& lane);
    bool IsCurrentInAnyLane(int index) const;
    void SetCurrent(Lane& lane, int32_t index);
    // Resets an idle block's fill and makes it the lane's current block; refuses when an
    // allocation got into it meanwhile.
    bool TryRecycle(int index, Lane& lane);

    Block* m_Blocks;
    void* m_BlockTable;
    Lane m_Lanes[AllocatorThreadLane::kLaneCount];
    // Lanes that have no current block: a block that empties is handed to one of them.
    std::atomic<int32_t> m_LanesWithoutBlock;
    std::atomic<int32_t> m_BlockCount;
    std::atomic<int32_t> m_OverflowCount;
    int32_t m_BlockSize;
    int32_t m_MaxBlocks;
    // A line of its own: threads changing blocks take it while every allocation reads the
    // fields around it.
    alignas(64) Mutex m_Mutex;
    // Read by every allocation: a line of its own, away from the mutex.
    alignas(64) std::atomic<int32_t> m_FrameSlot;
    // What the lanes' sum of a slot counted when frame maintenance cleared that slot; only the
    // lanes' owners write the lanes.
    std::atomic<int32_t> m_FrameBase[4];
};
