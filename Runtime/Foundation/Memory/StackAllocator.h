// A bump-pointer stack of temporary blocks in one system block, freed in roughly last-in
// first-out order without any lock. Requests that do not fit go to a fallback label's allocator;
// frame maintenance then grows the block so that the overflow does not recur.
#pragma once
#include <atomic>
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

private:
    // 16 bytes before every user pointer: previous top, size x 2 | freed, allocating thread.
    struct Header
    {
        char* previous;
        uint32_t sizeAndFreed;
        uint32_t threadTag;
    };

    static Header* HeaderOf(const void* user) { return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(user)) - sizeof(Header)); }
    bool InBlock(const void* ptr) const;
    char* TopEnd() const;
    void MarkFreed(Header* header);
    BaseAllocator* Fallback() const;

    // The block may be replaced by its owner while other threads look for a pointer's owner.
    std::atomic<char*> m_Block;
    std::atomic<size_t> m_BlockSize;
    MemoryLabel m_FallbackLabel;
    char* m_Last;
    size_t m_OverflowInUse;
    size_t m_OverflowPeak;
};
