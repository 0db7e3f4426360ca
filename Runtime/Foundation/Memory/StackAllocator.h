// A bump-pointer stack of temporary blocks in one system block, freed in roughly last-in
// first-out order without any lock. Requests that do not fit go to a fallback label's allocator;
// frame maintenance then grows the block so that the overflow does not recur.
#pragma once
#include <atomic>
#include <cstddef>
#include "Runtime/Foundation/Memory/AllocatorThreadLane.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, MemoryLabel fallbackLabel, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void Deallocate(void* ptr) override { TryDeallocate(ptr); }
    // False for a pointer that is neither in the stack block nor a live overflow block.
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    size_t GetPtrSize(const void* ptr) override;
    // 16 bytes per live stack block.
    size_t GetBookKeepingMemorySize() const override { return size_t(GetNumberOfAllocations()) * kHeaderSize; }
    size_t GetAllocatedMemorySize() const override { return size_t(m_Live.load(std::memory_order_relaxed) & (kCountUnit - 1)); }
    size_t GetPeakAllocatedMemorySize() const override { return m_PeakUsed.load(std::memory_order_relaxed); }
    int32_t GetNumberOfAllocations() const override { return int32_t(m_Live.load(std::memory_order_relaxed) >> kCountShift); }
    // Grows the block after a frame that overflowed, once nothing is outstanding.
    void FrameMaintenance(bool cleanup) override;

    // Replaces the block by one of the given size; only while the stack holds no block.
    bool SetBlockSize(size_t size);

    // Whether ptr lies in the stack block; safe to ask from any thread.
    bool BlockContains(const void* ptr) const;
    size_t GetBlockSize() const { return m_BlockSize.load(std::memory_order_relaxed); }
    MemoryLabel GetFallbackLabel() const { return m_FallbackLabel; }
    size_t GetOverflowInUse() const { return m_OverflowInUse; }
    size_t GetOverflowPeak() const { return m_OverflowPeak; }
    // The user pointer of the topmost block, live or freed; null when empty.
    void* GetTop() const { return m_Last; }

    // The common cases without a call, for the memory manager's inline TempAlloc path: a
    // request of alignment 16 that fits the block (null otherwise, with nothing changed), and
    // freeing the live top block of the calling thread (false otherwise, with nothing changed).
    // Allocate and TryDeallocate handle everything else and give the same results. The top end
    // and block end are kept in fields, so that an allocation reads no header and a free of the
    // top needs nothing loaded from memory to find the new top end.
    void* AllocateInline(size_t size)
    {
        const uintptr_t end = reinterpret_cast<uintptr_t>(m_BlockEnd);
        const uintptr_t start = (reinterpret_cast<uintptr_t>(m_TopEnd) + 15) & ~uintptr_t(15);
        const size_t needed = (size + 15 + kHeaderSize) & ~size_t(15);
        if (size > kMaxStackBlock || start >= end || end - start < needed)
            return nullptr;
        char* user = reinterpret_cast<char*>(start) + kHeaderSize;
        WriteHeader(user, m_Last, size);
        m_Last = user;
        m_TopEnd = user + size;
        AddLive(size);
        return user;
    }
    // Only for the calling thread's own stack: its top block is then its own and live (frees
    // below the top never move it, and a freed top is popped at once).
    bool DeallocateTopInline(void* ptr)
    {
        if (ptr != m_Last || ptr == nullptr)
            return false;
        Header* header = HeaderOf(ptr);
        const uint32_t word = header->sizeAndFreed;
        header->sizeAndFreed = word | 1;
        RemoveLive(word >> 1);
        char* below = header->previous;
        m_Last = below;
        if (below == nullptr)
        {
            m_TopEnd = m_Block.load(std::memory_order_relaxed);
            m_TopEndFromBelow = false;
        }
        else if ((HeaderOf(below)->sizeAndFreed & 1) != 0 || m_TopEndFromBelow)
            PopFreedBelowTop();
        else
            m_TopEnd = reinterpret_cast<char*>(header); // the top end below, rounded up to 16
        return true;
    }

    // The calling thread's own stack, installed by TLSAllocator<StackAllocator>.
    static inline constinit thread_local StackAllocator* t_ThreadStack = nullptr;

private:
    static const size_t kHeaderSize = 16;
    static const size_t kMaxStackBlock = 0x7fffffff;
    // The live block count and the requested bytes share one word (count above bit 40), so that
    // an allocation and its free each update one counter. Only the owning thread writes it.
    static const int kCountShift = 40;
    static const uint64_t kCountUnit = uint64_t(1) << kCountShift;

    void AddLive(size_t size)
    {
        const uint64_t live = m_Live.load(std::memory_order_relaxed) + kCountUnit + size;
        m_Live.store(live, std::memory_order_relaxed);
        if (size_t(live & (kCountUnit - 1)) > m_PeakUsed.load(std::memory_order_relaxed))
            m_PeakUsed.store(size_t(live & (kCountUnit - 1)), std::memory_order_relaxed);
    }
    void RemoveLive(size_t size) { m_Live.store(m_Live.load(std::memory_order_relaxed) - kCountUnit - size, std::memory_order_relaxed); }
    // A block resized in place.
    void ResizeLive(size_t oldSize, size_t newSize)
    {
        RemoveLive(oldSize);
        AddLive(newSize);
    }

    // 16 bytes before every user pointer: previous top, size x 2 | freed, allocating thread.
    struct Header
    {
        char* previous;
        uint32_t sizeAndFreed;
        uint32_t threadTag;
    };

    static Header* HeaderOf(const void* user) { return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(user)) - sizeof(Header)); }
    bool InBlock(const void* ptr) const;
    char* TopEnd() const { return m_TopEnd; }
    static void WriteHeader(char* user, char* previous, size_t size)
    {
        Header* header = HeaderOf(user);
        header->previous = previous;
        // Size and thread tag in one store, so that the free's loads of either are forwarded.
        const uint64_t word = (uint64_t(AllocatorThreadLane::CurrentThreadTag()) << 32) | (uint64_t(uint32_t(size)) << 1);
        static_assert(offsetof(Header, threadTag) == offsetof(Header, sizeAndFreed) + 4, "size word, then thread tag");
        __builtin_memcpy(&header->sizeAndFreed, &word, sizeof(word));
    }
    void MarkFreed(Header* header)
    {
        RemoveLive(header->sizeAndFreed >> 1);
        header->sizeAndFreed |= 1;
    }
    // After the top block was marked freed: the top moves down past every freed block.
    void PopFreed()
    {
        m_Last = HeaderOf(m_Last)->previous;
        PopFreedBelowTop();
    }
    // The top moves down past every freed block from m_Last on, and the top end follows.
    void PopFreedBelowTop();
    // The block, its end and the top end for an empty stack.
    void SetBlock(char* block, size_t size);
    BaseAllocator* Fallback() const;

    // The block may be replaced by its owner while other threads look for a pointer's owner.
    std::atomic<char*> m_Block;
    std::atomic<size_t> m_BlockSize;
    MemoryLabel m_FallbackLabel;
    char* m_Last;
    // The end of the top block (last + its size), or that rounded up to 16, which every use
    // rounds up to the alignment anyway; the block start when empty. A block's header starts at
    // the top end below it rounded up to 16 unless it was aligned beyond 16 or the block below
    // shrank in place: after either, until the stack empties, a free of the top computes the
    // new top end from the header below.
    char* m_TopEnd;
    char* m_BlockEnd;
    bool m_TopEndFromBelow;
    size_t m_OverflowInUse;
    size_t m_OverflowPeak;
    std::atomic<uint64_t> m_Live{0};
    std::atomic<size_t> m_PeakUsed{0};
};
