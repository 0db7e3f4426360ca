// The interface of every allocator behind the memory manager, with the usage counters that the
// memory overview prints. Alignments arrive already rounded to a multiple of 16 by the manager.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Memory/MemoryLabels.h"

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) = 0;
    virtual void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) = 0;
    virtual void Deallocate(void* ptr) = 0;
    // Frees the block when this allocator owns it; false (and nothing freed) otherwise.
    virtual bool TryDeallocate(void* ptr);
    // Whether ptr is a block of this allocator.
    virtual bool Contains(const void* ptr) = 0;
    // The requested size of an owned block.
    virtual size_t GetPtrSize(const void* ptr) = 0;
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_UsedBytes.load(std::memory_order_relaxed); }
    virtual size_t GetReservedMemorySize() const { return m_ReservedBytes.load(std::memory_order_relaxed); }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakUsedBytes.load(std::memory_order_relaxed); }
    virtual size_t GetBookKeepingMemorySize() const { return m_BookKeepingBytes.load(std::memory_order_relaxed); }
    virtual int32_t GetNumberOfAllocations() const { return m_NumAllocations.load(std::memory_order_relaxed); }

    // A thread starts (with the allocator it should use) or ends.
    virtual void ThreadInitialize(BaseAllocator* allocator) { (void)allocator; }
    virtual void ThreadCleanup() {}
    // Once per frame; once more at shutdown with cleanup set.
    virtual void FrameMaintenance(bool cleanup) { (void)cleanup; }

    const char* GetName() const { return m_Name; }

protected:
    // Counter updates. Each allocator serialises its own writers (a lock, or a single owning
    // thread); the counters are atomic only so that the overview can read them from anywhere.
    void AddLiveBlock(size_t used, size_t bookKeeping)
    {
        AddLiveBlockWithoutBookKeeping(used);
        Add(m_BookKeepingBytes, ptrdiff_t(bookKeeping));
    }
    void RemoveLiveBlock(size_t used, size_t bookKeeping)
    {
        RemoveLiveBlockWithoutBookKeeping(used);
        Add(m_BookKeepingBytes, -ptrdiff_t(bookKeeping));
    }
    // The same for allocators whose bookkeeping follows from the live block count.
    void AddLiveBlockWithoutBookKeeping(size_t used)
    {
        m_NumAllocations.store(m_NumAllocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        AddUsed(ptrdiff_t(used));
    }
    void RemoveLiveBlockWithoutBookKeeping(size_t used)
    {
        m_NumAllocations.store(m_NumAllocations.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        // Used only falls here, so the peak stays.
        m_UsedBytes.store(m_UsedBytes.load(std::memory_order_relaxed) - used, std::memory_order_relaxed);
    }
    void AddUsed(ptrdiff_t delta)
    {
        const size_t used = m_UsedBytes.load(std::memory_order_relaxed) + size_t(delta);
        m_UsedBytes.store(used, std::memory_order_relaxed);
        if (used > m_PeakUsedBytes.load(std::memory_order_relaxed))
            m_PeakUsedBytes.store(used, std::memory_order_relaxed);
    }
    void AddReserved(ptrdiff_t delta) { Add(m_ReservedBytes, delta); }
    void AddBookKeeping(ptrdiff_t delta) { Add(m_BookKeepingBytes, delta); }
    void SetReserved(size_t value) { m_ReservedBytes.store(value, std::memory_order_relaxed); }

private:
    static void Add(std::atomic<size_t>& counter, ptrdiff_t delta)
    {
        counter.store(counter.load(std::memory_order_relaxed) + size_t(delta), std::memory_order_relaxed);
    }

    const char* m_Name;
    std::atomic<int32_t> m_NumAllocations{0};
    std::atomic<size_t> m_UsedBytes{0};
    std::atomic<size_t> m_ReservedBytes{0};
    std::atomic<size_t> m_PeakUsedBytes{0};
    std::atomic<size_t> m_BookKeepingBytes{0};
};
