// The small blocks of one general-purpose allocator: blocks of up to 8,184 bytes, by size class,
// in 64 KiB pages that belong to one heap and one class. Each thread keeps a cache of freed
// blocks per class and takes and gives blocks there without a lock or an atomic
// read-modify-write; a cache that runs empty or overfills moves half its capacity to or from the
// class's pages under the class lock. A block is owned when its page is one of the heap's, the
// pointer is a block start of the page's class and the block's header holds a size; a freed
// block's header holds 1. So the ownership answer is exact without any registry.
//
// The usage counters (live blocks, requested bytes) are kept per thread, in the thread's cache,
// and summed on read; the heap's owner counts its other blocks here too. A thread that ends
// returns its cached blocks and folds its counters into the heap's shared ones.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <sanitizer/asan_interface.h>
#include "Runtime/Foundation/Memory/SmallBlockPages.h"
#include "Runtime/Foundation/Threads/Mutex.h"

class SmallBlockHeap
{
public:
    static constexpr size_t kMaxSize = 8184;
    static constexpr unsigned kClassCount = 35;
    // Heaps that get per-thread caches; later heaps work through their class locks alone.
    static constexpr unsigned kMaxCachedHeaps = 256;
    // Threads with a cache of their own per heap; further threads use the class locks.
    static constexpr unsigned kMaxThreadCaches = 64;

    SmallBlockHeap();
    // Pages that still hold live blocks stay mapped (the blocks are not released) but no
    // longer belong to any heap.
    ~SmallBlockHeap();
    SmallBlockHeap(const SmallBlockHeap&) = delete;
    SmallBlockHeap& operator=(const SmallBlockHeap&) = delete;

    // A block of size bytes (at most kMaxSize), 16-aligned; null when no page can be had.
    void* Allocate(size_t size);
    enum FreeResult { kNotInPages = -1, kNotOwned = 0, kFreed = 1 };
    // Frees ptr when it is a live block of this heap.
    FreeResult TryFree(void* ptr);
    // Whether ptr is a live block of this heap.
    bool Contains(const void* ptr) const;
    // Changes a live block's recorded size when the new size keeps its class; false otherwise.
    bool ResizeInPlace(void* ptr, size_t size);
    // The end of a move of a live block of this heap: min(old, size) bytes go to moved (null
    // when the owner could not get it: the block stays), then the block is freed.
    void* FinishMove(void* ptr, void* moved, size_t size);
    static size_t GetBlockSize(const void* ptr) { return size_t(LoadHeader(ptr) >> 1); }

    // Counts blocks of the heap's owner that do not live in the pages.
    void Count(int64_t blocks, int64_t bytes);
    int64_t GetLiveBlocks() const;
    int64_t GetUsedBytes() const;
    size_t GetPeakUsedBytes() const { return m_PeakUsed.load(std::memory_order_relaxed); }
    size_t GetPageBytes() const { return m_Pages.load(std::memory_order_relaxed) * SmallBlockPages::kPageSize; }

    // Returns the calling thread's cached blocks to the pages (the cache stays usable).
    void FlushCurrentThread();

    // The class of a request, and the slot size of a class (the block plus its 8-byte header).
    static unsigned ClassOf(size_t size) { return s_ClassOfGranule[(size + 8 + 15) >> 4]; }
    static uint32_t SlotSize(unsigned cls) { return s_Classes[cls].slotSize; }

    struct FreeBlock;
    struct ThreadCache;
    struct Page;

private:
    struct ClassInfo
    {
        uint32_t slotSize;
        uint32_t slotCount;     // slots in a page
        uint32_t inverse;       // of the slot size's odd factor, modulo 2^32
        uint32_t shift;         // the slot size's power of two
        uint32_t cacheLimit;    // blocks a thread keeps before returning half
    };
    struct alignas(64) Central
    {
        Mutex mutex;
        Page* partial = nullptr;   // pages with free or never-used slots
        // Whole batches that threads' caches gave back (blocks move between threads this way
        // without their pages being touched); each batch is a chain headed by a block whose
        // second word links the next batch.
        FreeBlock* batches = nullptr;
        uint32_t batchCount = 0;
    };
    // Batches a class keeps before further ones go back to their pages.
    static constexpr uint32_t kMaxBatches = 16;

    static constexpr uint64_t kFreeHeader = 1;
    static constexpr size_t kFirstUser = 80;

    static const ClassInfo s_Classes[kClassCount];
    static const uint8_t s_ClassOfGranule[(kMaxSize + 8 + 15) / 16 + 1];

    // The header and the free-list link live in memory the address sanitizer sees poisoned
    // while the block is not handed out; only these accessors touch them.
    __attribute__((no_sanitize("address"))) static uint64_t LoadHeader(const void* user)
    {
        return __atomic_load_n(reinterpret_cast<const uint64_t*>(user) - 1, __ATOMIC_RELAXED);
    }
    __attribute__((no_sanitize("address"))) static void StoreHeader(void* user, uint64_t header)
    {
        __atomic_store_n(reinterpret_cast<uint64_t*>(user) - 1, header, __ATOMIC_RELAXED);
    }
    __attribute__((no_sanitize("address"))) static FreeBlock* LoadLink(FreeBlock* block) { return *reinterpret_cast<FreeBlock**>(block); }
    __attribute__((no_sanitize("address"))) static void StoreLink(FreeBlock* block, FreeBlock* next) { *reinterpret_cast<FreeBlock**>(block) = next; }
    __attribute__((no_sanitize("address"))) static FreeBlock* LoadBatchLink(FreeBlock* block) { return reinterpret_cast<FreeBlock**>(block)[1]; }
    __attribute__((no_sanitize("address"))) static void StoreBatchLink(FreeBlock* block, FreeBlock* next) { reinterpret_cast<FreeBlock**>(block)[1] = next; }

    // The block's index in its page, or -1 when ptr is not a block start of the page's class.
    static int64_t SlotIndex(const Page* page, unsigned cls, const void* ptr);
    const Page* OwnedPage(const void* ptr, unsigned& cls) const;

    ThreadCache* CurrentCache() const;
    ThreadCache* CreateCache();
    void CountAllocation(ThreadCache* cache, size_t size);
    void CountFree(ThreadCache* cache, size_t size);
    void NoteHighWater();
    void* AllocateSlow(size_t size, unsigned cls);
    void FreeSlow(FreeBlock* block, unsigned cls);
    // Moves up to count blocks of a class from the pages into a chain; returns how many.
    uint32_t Refill(unsigned cls, uint32_t count, FreeBlock*& first, FreeBlock*& last);
    // Returns a chain of blocks of a class to their pages.
    void Drain(unsigned cls, FreeBlock* first);
    void DrainBin(ThreadCache* cache, unsigned cls, uint32_t count);
    // An overfull cache gives half its capacity back as one batch.
    void GiveBatch(ThreadCache* cache, unsigned cls);
    Page* NewPage(unsigned cls);
    void ReleasePage(Central& central, Page* page);
    static void Unlink(Central& central, Page* page);

    friend struct SmallBlockHeapThreadExit;
    void ReturnCache(ThreadCache* cache);

    unsigned m_Id;
    uint64_t m_Token;
    std::atomic<uint64_t> m_CacheSlotsInUse{0};
    std::atomic<ThreadCache*> m_Caches[kMaxThreadCaches];
    Mutex m_CacheMutex;
    // Counts of blocks handled without a thread cache, and of ended threads.
    std::atomic<int64_t> m_SharedLive{0};
    std::atomic<int64_t> m_SharedUsed{0};
    std::atomic<size_t> m_PeakUsed{0};
    std::atomic<size_t> m_Pages{0};
    Central m_Central[kClassCount];
};

struct SmallBlockHeap::FreeBlock
{
    FreeBlock* next;
};

struct SmallBlockHeap::ThreadCache
{
    struct Bin
    {
        FreeBlock* head;
        uint32_t count;
        uint32_t limit;
    };
    // Written only by the owning thread; read by anyone summing the counters.
    std::atomic<int64_t> live;
    std::atomic<int64_t> used;
    int64_t highWater;
    unsigned slot;
    Bin bins[kClassCount];
};

// The first 80 bytes of every page; the blocks follow, each after an 8-byte header.
struct SmallBlockHeap::Page
{
    // Under the class lock (the page pool keeps its own link here while the page is free).
    FreeBlock* freeList;
    // The owning heap's token, set before any block of the page is handed out and cleared
    // when the page goes back; tokens are never reused, so a page left by a destroyed heap
    // is no later heap's.
    std::atomic<uint64_t> owner;
    std::atomic<uint32_t> cls;
    // Slots formatted so far: only they can be blocks.
    std::atomic<uint32_t> carved;
    uint32_t outstanding;      // blocks out of the page: live, or in a thread's cache
    uint32_t inPartial;
    Page* next;
    Page* prev;
};

namespace SmallBlockHeapDetail
{
    // Per thread: its cache of every heap that has an id (the last entry is never set, for
    // heaps without one).
    struct ThreadCaches
    {
        SmallBlockHeap::ThreadCache* byHeap[SmallBlockHeap::kMaxCachedHeaps + 1];
        bool closed;   // the thread is ending: no new caches
    };
    inline constinit thread_local ThreadCaches t_Caches{};
}

inline SmallBlockHeap::ThreadCache* SmallBlockHeap::CurrentCache() const { return SmallBlockHeapDetail::t_Caches.byHeap[m_Id]; }

inline void SmallBlockHeap::CountAllocation(ThreadCache* cache, size_t size)
{
    cache->live.store(cache->live.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    const int64_t used = cache->used.load(std::memory_order_relaxed) + int64_t(size);
    cache->used.store(used, std::memory_order_relaxed);
    if (__builtin_expect(used > cache->highWater, 0))
    {
        // Above anything this thread reached before: the total may be a new peak.
        cache->highWater = used;
        NoteHighWater();
    }
}

inline void SmallBlockHeap::CountFree(ThreadCache* cache, size_t size)
{
    cache->live.store(cache->live.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    cache->used.store(cache->used.load(std::memory_order_relaxed) - int64_t(size), std::memory_order_relaxed);
}

inline void* SmallBlockHeap::Allocate(size_t size)
{
    const unsigned cls = ClassOf(size);
    if (ThreadCache* cache = CurrentCache())
    {
        ThreadCache::Bin& bin = cache->bins[cls];
        if (FreeBlock* block = bin.head)
        {
            bin.head = LoadLink(block);
            --bin.count;
            ASAN_UNPOISON_MEMORY_REGION(block, size);
            StoreHeader(block, uint64_t(size) << 1);
            CountAllocation(cache, size);
            return block;
        }
    }
    return AllocateSlow(size, cls);
}

inline int64_t SmallBlockHeap::SlotIndex(const Page* page, unsigned cls, const void* ptr)
{
    const uint64_t offset = uint64_t(static_cast<const char*>(ptr) - reinterpret_cast<const char*>(page)) - kFirstUser;
    const ClassInfo& info = s_Classes[cls];
    if (offset >= SmallBlockPages::kPageSize || (offset & ((uint64_t(1) << info.shift) - 1)) != 0)
        return -1;
    // Multiplying by the inverse of the odd factor gives the quotient of a multiple exactly, and
    // a value of at least 2^32 / factor for anything else.
    const uint32_t index = uint32_t(offset >> info.shift) * info.inverse;
    return index < page->carved.load(std::memory_order_acquire) ? int64_t(index) : -1;
}

inline const SmallBlockHeap::Page* SmallBlockHeap::OwnedPage(const void* ptr, unsigned& cls) const
{
    const Page* page = static_cast<const Page*>(SmallBlockPages::PageOf(ptr));
    if (page->owner.load(std::memory_order_acquire) != m_Token)
        return nullptr;
    cls = page->cls.load(std::memory_order_relaxed);
    return SlotIndex(page, cls, ptr) >= 0 ? page : nullptr;
}

inline SmallBlockHeap::FreeResult SmallBlockHeap::TryFree(void* ptr)
{
    if (!SmallBlockPages::Contains(ptr))
        return kNotInPages;
    unsigned cls = 0;
    if (OwnedPage(ptr, cls) == nullptr)
        return kNotOwned;
    const uint64_t header = LoadHeader(ptr);
    if ((header & 1) != 0)
        return kNotOwned;
    StoreHeader(ptr, kFreeHeader);
    const size_t size = size_t(header >> 1);
    FreeBlock* block = static_cast<FreeBlock*>(ptr);
    ThreadCache* cache = CurrentCache();
    if (__builtin_expect(cache == nullptr, 0))
    {
        FreeSlow(block, cls);
        m_SharedLive.fetch_sub(1, std::memory_order_relaxed);
        m_SharedUsed.fetch_sub(int64_t(size), std::memory_order_relaxed);
        return kFreed;
    }
    CountFree(cache, size);
    ASAN_POISON_MEMORY_REGION(block, s_Classes[cls].slotSize - 8);
    ThreadCache::Bin& bin = cache->bins[cls];
    StoreLink(block, bin.head);
    bin.head = block;
    if (__builtin_expect(++bin.count > bin.limit, 0))
        GiveBatch(cache, cls);
    return kFreed;
}
