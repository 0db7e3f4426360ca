// The general-purpose heap ("ALLOC_DEFAULT" and friends). Blocks of up to 8,184 bytes at
// alignment 16 come from the allocator's own small-block heap: per-thread caches by size class in
// front of pages whose headers answer ownership. Larger or more aligned blocks are system blocks
// with a size header and an ownership bitmap over the address space, changed with atomic bit
// operations and read without a lock: nodes are created with a compare-and-swap and kept, once
// created, for the allocator's life, so a reader never meets a node that is being freed. Both
// kinds count in the small-block heap's per-thread counters.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Foundation/Memory/SmallBlockHeap.h"
#include "Runtime/Foundation/Threads/Mutex.h"

template<class LLAlloc>
class VexelDefaultAllocator : public BaseAllocator
{
public:
    explicit VexelDefaultAllocator(const char* name);
    // Releases the bitmap and the emptied pages; blocks still live are not released.
    ~VexelDefaultAllocator() override;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    // A pointer that is not a block of this allocator is reported and left alone.
    void Deallocate(void* ptr) override;
    // Clearing the block's bit is the ownership test: no separate Contains.
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    size_t GetPtrSize(const void* ptr) override
    {
        return SmallBlockPages::Contains(ptr) ? SmallBlockHeap::GetBlockSize(ptr) : HeapBlockHeader::GetSize(ptr);
    }

    size_t GetAllocatedMemorySize() const override;
    // The pages of the small blocks, and every system block's size and bookkeeping.
    size_t GetReservedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override { return m_Small.GetPeakUsedBytes(); }
    size_t GetBookKeepingMemorySize() const override;
    int32_t GetNumberOfAllocations() const override;
    // The ending thread's cached small blocks go back to the pages.
    void ThreadCleanup() override { m_Small.FlushCurrentThread(); }

    // The small blocks, which the memory manager serves inline for the labels of this allocator.
    SmallBlockHeap* GetSmallBlockHeap() { return &m_Small; }

    // Number of 4 GiB address regions that the bitmap covers (a region is kept once used).
    int GetRegionCount();

private:
    // The bitmap: per 4 GiB region a tree of 128 / 128 / 32 entries over the low 32 bits of
    // the address, ending in leaves of 512 bits (one bit per 16-byte granule, in 64-bit words).
    // Every node keeps one spare slot after its entries, as in the documented node sizes that
    // the bookkeeping counter accounts.
    enum { kRootEntries = 128, kSecondEntries = 128, kThirdEntries = 32, kLeafSlots = 17 };
    // Regions are found by hashing the high 32 bits of the address into this open table.
    enum { kRegionSlots = 64 };
    struct Region
    {
        std::atomic<uint64_t> key;       // high word + 1; 0 = free slot
        std::atomic<uintptr_t> root;
    };
    // A block that the bitmap could not mark (no memory for a node, or every region slot
    // taken): kept in a list under the mutex so that it is still found and freed.
    struct Unmarked
    {
        Unmarked* next;
        const void* user;
    };

    static const size_t kBlockBookKeeping = 23;

    void Register(void* user, size_t size);
    // Clears the block's mark; false when the block is not one of this allocator's.
    bool Unregister(const void* user);
    void CountBlock(int64_t blocks, int64_t bytes);
    static bool IsSmallRequest(size_t size, size_t align) { return align == 16 && size <= SmallBlockHeap::kMaxSize; }
    void* ReallocateSmall(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line);
    uintptr_t* RegionRoot(uint32_t high, bool create);
    uintptr_t* Child(uintptr_t* node, unsigned index, size_t childSlots, bool create);
    // The word and bit of an address; null word when the path does not exist (or cannot be made).
    uint64_t* BitFor(uintptr_t address, uint64_t& bit, bool create);
    uintptr_t* NewNode(size_t slots);
    void FreeNode(uintptr_t* node, size_t slots);
    bool FindUnmarked(const void* user, bool remove);

    Region m_Regions[kRegionSlots];
    SmallBlockHeap m_Small;
    std::atomic<size_t> m_NodeBytes;
    // System blocks: how many are live and the bytes they reserve.
    std::atomic<int64_t> m_SystemBlocks;
    std::atomic<size_t> m_SystemBytes;
    std::atomic<int> m_UnmarkedCount;
    Unmarked* m_Unmarked;
    Mutex m_Mutex;
};

template<class LLAlloc>
VexelDefaultAllocator<LLAlloc>::VexelDefaultAllocator(const char* name)
    : BaseAllocator(name), m_NodeBytes(0), m_SystemBlocks(0), m_SystemBytes(0), m_UnmarkedCount(0), m_Unmarked(nullptr)
{
    for (Region& region : m_Regions)
    {
        region.key.store(0, std::memory_order_relaxed);
        region.root.store(0, std::memory_order_relaxed);
    }
}

template<class LLAlloc>
VexelDefaultAllocator<LLAlloc>::~VexelDefaultAllocator()
{
    for (Region& region : m_Regions)
    {
        uintptr_t* root = reinterpret_cast<uintptr_t*>(region.root.load(std::memory_order_acquire));
        if (root == nullptr)
            continue;
        for (int i = 0; i < kRootEntries; ++i)
        {
            uintptr_t* second = reinterpret_cast<uintptr_t*>(root[i]);
            if (second == nullptr)
                continue;
            for (int j = 0; j < kSecondEntries; ++j)
            {
                uintptr_t* third = reinterpret_cast<uintptr_t*>(second[j]);
                if (third == nullptr)
                    continue;
                for (int k = 0; k < kThirdEntries; ++k)
                    if (third[k] != 0)
                        FreeNode(reinterpret_cast<uintptr_t*>(third[k]), kLeafSlots);
                FreeNode(third, kThirdEntries + 1);
            }
            FreeNode(second, kSecondEntries + 1);
        }
        FreeNode(root, kRootEntries + 1);
    }
    Mutex::AutoLock lock(m_Mutex);
    while (Unmarked* record = m_Unmarked)
    {
        m_Unmarked = record->next;
        LLAlloc::Free(record, sizeof(Unmarked));
    }
}

template<class LLAlloc>
void* VexelDefaultAllocator<LLAlloc>::Allocate(size_t size, int alignment, MemoryLabel, uint32_t, const char*, int)
{
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);
    if (IsSmallRequest(size, align))
        return m_Small.Allocate(size);
    size_t systemSize = 0;
    if (!HeapBlockHeader::SystemSize(size, align, systemSize))
        return nullptr;
    void* system = LLAlloc::Malloc(systemSize);
    if (system == nullptr)
        return nullptr;
    void* user = HeapBlockHeader::Write(system, size, align);
    Register(user, size);
    return user;
}

template<class LLAlloc>
void* VexelDefaultAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (SmallBlockPages::Contains(ptr))
        return ReallocateSmall(ptr, size, alignment, label, options, file, line);
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);
    size_t systemSize = 0;
    if (!HeapBlockHeader::SystemSize(size, align, systemSize))
        return nullptr;
    size_t oldSize = HeapBlockHeader::GetSize(ptr);
    size_t oldPadding = HeapBlockHeader::GetPadding(ptr);
    void* oldSystem = HeapBlockHeader::GetSystemBlock(ptr);
    Unregister(ptr);
    CountBlock(-1, -int64_t(oldSize));
    char* system = static_cast<char*>(LLAlloc::Realloc(oldSystem, systemSize, oldSize + oldPadding + 8));
    if (system == nullptr)
    {
        Register(ptr, oldSize);
        return nullptr;
    }
    size_t newPadding = HeapBlockHeader::PaddingFor(system, align);
    if (newPadding != oldPadding)
        memmove(system + newPadding + 8, system + oldPadding + 8, oldSize < size ? oldSize : size);
    void* user = HeapBlockHeader::Write(system, size, align);
    Register(user, size);
    return user;
}

// A small block moves unless its class stays; the old block is kept when the new one cannot be had.
template<class LLAlloc>
void* VexelDefaultAllocator<LLAlloc>::ReallocateSmall(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (!m_Small.Contains(ptr))
        return nullptr;
    if (IsSmallRequest(size, HeapBlockHeader::NormalizeAlignment(alignment)) && m_Small.ResizeInPlace(ptr, size))
        return ptr;
    return m_Small.FinishMove(ptr, Allocate(size, alignment, label, options, file, line), size);
}

template<class LLAlloc>
bool VexelDefaultAllocator<LLAlloc>::TryDeallocate(void* ptr)
{
    const SmallBlockHeap::FreeResult small = m_Small.TryFree(ptr);
    if (small != SmallBlockHeap::kNotInPages)
        return small == SmallBlockHeap::kFreed;
    if (ptr == nullptr || !Unregister(ptr))
        return false;
    size_t size = HeapBlockHeader::GetSize(ptr);
    size_t padding = HeapBlockHeader::GetPadding(ptr);
    CountBlock(-1, -int64_t(size));
    LLAlloc::Free(HeapBlockHeader::GetSystemBlock(ptr), size + padding + 8);
    return true;
}

template<class LLAlloc>
void VexelDefaultAllocator<LLAlloc>::Deallocate(void* ptr)
{
    if (ptr == nullptr || TryDeallocate(ptr))
        return;
    EmitLogMessage("A pointer that is not a block of this allocator was freed; it is left alone", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
}

template<class LLAlloc>
bool VexelDefaultAllocator<LLAlloc>::Contains(const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (ptr == nullptr || (address & 15) != 0)
        return false;
    if (SmallBlockPages::Contains(ptr))
        return m_Small.Contains(ptr);
    uint64_t bit = 0;
    uint64_t* word = BitFor(address, bit, false);
    if (word != nullptr && (__atomic_load_n(word, __ATOMIC_ACQUIRE) & bit) != 0)
        return true;
    return m_UnmarkedCount.load(std::memory_order_acquire) > 0 && FindUnmarked(ptr, false);
}

template<class LLAlloc>
size_t VexelDefaultAllocator<LLAlloc>::GetAllocatedMemorySize() const
{
    const int64_t used = m_Small.GetUsedBytes();
    return used > 0 ? size_t(used) : 0;
}

template<class LLAlloc>
int32_t VexelDefaultAllocator<LLAlloc>::GetNumberOfAllocations() const
{
    const int64_t live = m_Small.GetLiveBlocks();
    return live > 0 ? int32_t(live) : 0;
}

// A system block reserves its size plus its bookkeeping; small blocks reserve their pages.
template<class LLAlloc>
size_t VexelDefaultAllocator<LLAlloc>::GetReservedMemorySize() const
{
    return m_Small.GetPageBytes() + m_SystemBytes.load(std::memory_order_relaxed);
}

// The system blocks' share and the bitmap's nodes, and the small blocks' headers.
template<class LLAlloc>
size_t VexelDefaultAllocator<LLAlloc>::GetBookKeepingMemorySize() const
{
    const int64_t system = m_SystemBlocks.load(std::memory_order_relaxed);
    const int64_t small = int64_t(GetNumberOfAllocations()) - system;
    return m_NodeBytes.load(std::memory_order_relaxed) + size_t(system > 0 ? system : 0) * kBlockBookKeeping
        + size_t(small > 0 ? small : 0) * 8;
}

template<class LLAlloc>
int VexelDefaultAllocator<LLAlloc>::GetRegionCount()
{
    int count = 0;
    for (Region& region : m_Regions)
        count += region.root.load(std::memory_order_acquire) != 0;
    return count;
}

// A system block: counted with the small blocks, and its reservation on its own.
template<class LLAlloc>
void VexelDefaultAllocator<LLAlloc>::CountBlock(int64_t blocks, int64_t bytes)
{
    m_Small.Count(blocks, bytes);
    m_SystemBlocks.fetch_add(blocks, std::memory_order_relaxed);
    m_SystemBytes.fetch_add(size_t(bytes + blocks * int64_t(kBlockBookKeeping)), std::memory_order_relaxed);
}

template<class LLAlloc>
uintptr_t* VexelDefaultAllocator<LLAlloc>::NewNode(size_t slots)
{
    uintptr_t* node = static_cast<uintptr_t*>(LLAlloc::Calloc(slots, sizeof(uintptr_t)));
    if (node != nullptr)
        m_NodeBytes.fetch_add(slots * sizeof(uintptr_t), std::memory_order_relaxed);
    return node;
}

template<class LLAlloc>
void VexelDefaultAllocator<LLAlloc>::FreeNode(uintptr_t* node, size_t slots)
{
    LLAlloc::Free(node, slots * sizeof(uintptr_t));
    m_NodeBytes.fetch_sub(slots * sizeof(uintptr_t), std::memory_order_relaxed);
}

template<class LLAlloc>
uintptr_t* VexelDefaultAllocator<LLAlloc>::RegionRoot(uint32_t high, bool create)
{
    uint64_t key = uint64_t(high) + 1;
    unsigned start = (high * 0x9E3779B1u) >> (32 - 6);
    static_assert(kRegionSlots == 64, "the hash above picks one of 64 slots");
    for (unsigned probe = 0; probe < kRegionSlots; ++probe)
    {
        Region& region = m_Regions[(start + probe) & (kRegionSlots - 1)];
        uint64_t found = region.key.load(std::memory_order_acquire);
        if (found == 0)
        {
            if (!create)
                return nullptr;
            if (!region.key.compare_exchange_strong(found, key, std::memory_order_acq_rel))
                if (found != key)
                    continue;
        }
        else if (found != key)
        {
            continue;
        }
        uintptr_t root = region.root.load(std::memory_order_acquire);
        if (root != 0 || !create)
            return reinterpret_cast<uintptr_t*>(root);
        uintptr_t* fresh = NewNode(kRootEntries + 1);
        if (fresh == nullptr)
            return nullptr;
        if (region.root.compare_exchange_strong(root, reinterpret_cast<uintptr_t>(fresh), std::memory_order_acq_rel))
            return fresh;
        FreeNode(fresh, kRootEntries + 1);
        return reinterpret_cast<uintptr_t*>(root);
    }
    return nullptr;
}

template<class LLAlloc>
uintptr_t* VexelDefaultAllocator<LLAlloc>::Child(uintptr_t* node, unsigned index, size_t childSlots, bool create)
{
    uintptr_t child = __atomic_load_n(&node[index], __ATOMIC_ACQUIRE);
    if (child != 0 || !create)
        return reinterpret_cast<uintptr_t*>(child);
    uintptr_t* fresh = NewNode(childSlots);
    if (fresh == nullptr)
        return nullptr;
    if (__atomic_compare_exchange_n(&node[index], &child, reinterpret_cast<uintptr_t>(fresh), false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return fresh;
    FreeNode(fresh, childSlots);
    return reinterpret_cast<uintptr_t*>(child);
}

template<class LLAlloc>
uint64_t* VexelDefaultAllocator<LLAlloc>::BitFor(uintptr_t address, uint64_t& bit, bool create)
{
    uintptr_t* root = RegionRoot(uint32_t(uint64_t(address) >> 32), create);
    if (root == nullptr)
        return nullptr;
    uint32_t low = uint32_t(address);
    uintptr_t* second = Child(root, low >> 25, kSecondEntries + 1, create);
    if (second == nullptr)
        return nullptr;
    uintptr_t* third = Child(second, (low >> 18) & 127, kThirdEntries + 1, create);
    if (third == nullptr)
        return nullptr;
    uintptr_t* leaf = Child(third, (low >> 13) & 31, kLeafSlots, create);
    if (leaf == nullptr)
        return nullptr;
    bit = uint64_t(1) << ((low >> 4) & 63);
    return reinterpret_cast<uint64_t*>(leaf) + ((low >> 10) & 7);
}

template<class LLAlloc>
void VexelDefaultAllocator<LLAlloc>::Register(void* user, size_t size)
{
    CountBlock(1, int64_t(size));
    uint64_t bit = 0;
    if (uint64_t* word = BitFor(reinterpret_cast<uintptr_t>(user), bit, true))
    {
        __atomic_fetch_or(word, bit, __ATOMIC_ACQ_REL);
        return;
    }
    // Only when the system cannot give a few hundred bytes of bitmap, or the block lies in a
    // 65th address region: the block is listed instead, so that it is still found and freed.
    EmitLogMessage("Could not extend the memory ownership map", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
    Unmarked* record = static_cast<Unmarked*>(LLAlloc::Malloc(sizeof(Unmarked)));
    if (record == nullptr)
        return;
    Mutex::AutoLock lock(m_Mutex);
    record->user = user;
    record->next = m_Unmarked;
    m_Unmarked = record;
    m_UnmarkedCount.fetch_add(1, std::memory_order_release);
}

template<class LLAlloc>
bool VexelDefaultAllocator<LLAlloc>::Unregister(const void* user)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(user);
    if ((address & 15) != 0)
        return false;
    uint64_t bit = 0;
    uint64_t* word = BitFor(address, bit, false);
    // Only the thread whose bit operation clears a set bit owns the block from here on.
    if (word != nullptr && (__atomic_fetch_and(word, ~bit, __ATOMIC_ACQ_REL) & bit) != 0)
        return true;
    return m_UnmarkedCount.load(std::memory_order_acquire) > 0 && FindUnmarked(user, true);
}

template<class LLAlloc>
bool VexelDefaultAllocator<LLAlloc>::FindUnmarked(const void* user, bool remove)
{
    Unmarked* found = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        for (Unmarked** link = &m_Unmarked; *link != nullptr; link = &(*link)->next)
        {
            if ((*link)->user != user)
                continue;
            found = *link;
            if (remove)
            {
                *link = found->next;
                m_UnmarkedCount.fetch_sub(1, std::memory_order_release);
            }
            break;
        }
    }
    if (found != nullptr && remove)
        LLAlloc::Free(found, sizeof(Unmarked));
    return found != nullptr;
}
