// The pages that the small-block heaps carve their blocks from: 64 KiB each, aligned to their
// size, mapped from the system in runs and never unmapped, so that a page's header, at its start,
// can always be read. A process-wide map of the address space (one bit per 64 KiB) says which
// addresses lie in such a page: asking it about any pointer is safe and costs two loads.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace SmallBlockPages
{
    constexpr size_t kPageSize = size_t(1) << 16;
    constexpr unsigned kPageShift = 16;

    // The map: the granule index (address >> 16) of a 48-bit address splits into a root index
    // (bits 20-31) and a bit in a leaf of 2^20 bits, mapped on first use.
    constexpr unsigned kLeafBits = 20;
    constexpr unsigned kRootEntries = 1u << 12;
    extern std::atomic<uint64_t*> g_Leaves[kRootEntries];

    // Whether ptr lies in one of the pages (in use by a heap or free).
    inline bool Contains(const void* ptr)
    {
        const uint64_t granule = uint64_t(reinterpret_cast<uintptr_t>(ptr)) >> kPageShift;
        const uint64_t root = granule >> kLeafBits;
        if (root >= kRootEntries)
            return false;
        const uint64_t* leaf = g_Leaves[root].load(std::memory_order_acquire);
        if (leaf == nullptr)
            return false;
        const uint64_t bit = granule & ((uint64_t(1) << kLeafBits) - 1);
        return (__atomic_load_n(&leaf[bit >> 6], __ATOMIC_ACQUIRE) >> (bit & 63)) & 1;
    }

    inline void* PageOf(const void* ptr) { return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(ptr) & ~(kPageSize - 1)); }

    // A page for a heap, its bytes as the previous user left them (zero when fresh); null when
    // the system has no memory left.
    void* Take();
    // Hands a page back for any heap to reuse; its memory is returned to the system's free pool
    // but the address range stays reserved.
    void Give(void* page);
    // Pages obtained from the system so far, and those currently handed out.
    size_t GetMappedPageCount();
    size_t GetPagesInUse();
}
