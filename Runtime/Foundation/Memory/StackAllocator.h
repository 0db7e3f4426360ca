// A bump-pointer stack of temporary blocks in one system block, freed in roughly last-in
// first-out order without any lock. Requests that do not fit go to a fallback label's allocator;
// frame maintenance then grows the block so that the overflow does not recur.
#pragma once
#include <atomic>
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
    // Allocate and TryDeallocate handle everything else and give the same results.
    void* AllocateInline(size_t size)
    {
        char* block = m_Block.load(std::memory_order_relaxed);
        uintptr_t end = reinterpret_cast<uintptr_t>(block) + m_BlockSize.load(std::memory_order_relaxed);
        uintptr_t start = (reinterpret_cast<uintptr_t>(TopEnd()) + 15) & ~uintptr_t(15);
        size_t needed = (size + 15 + kHeaderSize) & ~size_t(15);
        if (block == nullptr || size > kMaxStackBlock || start >= end || end - start < needed)
            return nullptr;
        char* user = reinterpret_cast<char*>(start) + kHeaderSize;
        Header* header = HeaderOf(user);
        header->previous = m_Last;
        header->sizeAndFreed = uint32_t(size) << 1;
        header->threadTag = AllocatorThreadLane::CurrentThreadTag();
        m_Last = user;
        AddLiveBlock(size, kHeaderSize);
        return user;
    }
    bool DeallocateTopInline(void* ptr)
    {
        if (ptr != m_Last || ptr == nullptr)
            return false;
        Header* header = HeaderOf(ptr);
        if (header->threadTag != AllocatorThreadLane::CurrentThreadTag() || (header->sizeAndFreed & 1) != 0)
            return false;
        MarkFreed(header);
        PopFreed();
        return true;
    }

    // The calling thread's own stack, installed by TLSAllocator<StackAllocator>.
    static inline constinit thread_local StackAllocator* t_ThreadStack = nullptr;

private:
    static const size_t kHeaderSize = 16;
    static const size_t kMaxStackBlock = 0x7fffffff;

    // 16 bytes before every user pointer: previous top, size x 2 | freed, allocating thread.
    struct Header
    {
        char* previous;
        uint32_t sizeAndFreed;
        uint32_t threadTag;
    };

    static Header* HeaderOf(const void* user) { return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(user)) - sizeof(Header)); }
    bool InBlock(const void* ptr) const;
    char* TopEnd() const
    {
        if (m_Last == nullptr)
            return m_Block.load(std::memory_order_relaxed);
        return m_Last + (HeaderOf(m_Last)->sizeAndFreed >> 1);
    }
    void MarkFreed(Header* header)
    {
        RemoveLiveBlock(header->sizeAndFreed >> 1, kHeaderSize);
        header->sizeAndFreed |= 1;
    }
    // After the top block was marked freed: the top moves down past every freed block.
    void PopFreed()
    {
        m_Last = HeaderOf(m_Last)->previous;
        while (m_Last != nullptr && (HeaderOf(m_Last)->sizeAndFreed & 1))
            m_Last = HeaderOf(m_Last)->previous;
    }
    BaseAllocator* Fallback() const;

    // The block may be replaced by its owner while other threads look for a pointer's owner.
    std::atomic<char*> m_Block;
    std::atomic<size_t> m_BlockSize;
    MemoryLabel m_FallbackLabel;
    char* m_Last;
    size_t m_OverflowInUse;
    size_t m_OverflowPeak;
};
