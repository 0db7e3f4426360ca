#include "Runtime/Foundation/Memory/SmallBlockHeap.h"
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
    constexpr std::array<uint32_t, SmallBlockHeap::kClassCount> kSlotSizes = {
        32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 256,
        320, 384, 448, 512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048,
        2560, 3072, 3584, 4096, 5120, 6144, 7168, 8192};

    // Blocks a thread keeps per class: about 16 KiB of them, at least 8 and at most 128.
    constexpr uint32_t CacheLimit(uint32_t slotSize)
    {
        const uint32_t count = 16384 / slotSize;
        return count < 8 ? 8 : (count > 128 ? 128 : count);
    }

    constexpr uint32_t OddInverse(uint32_t odd)
    {
        // Newton's iteration doubles the correct low bits each step: 3, 6, 12, 24, 48.
        uint32_t x = odd;
        for (int i = 0; i < 5; ++i)
            x *= 2 - odd * x;
        return x;
    }

    constexpr uint32_t TrailingZeros(uint32_t value)
    {
        uint32_t count = 0;
        while ((value & 1) == 0)
        {
            value >>= 1;
            ++count;
        }
        return count;
    }

    // Caches of every thread for every heap with an id; guarded by the registry lock, which
    // is never destroyed (threads end while static destructors run).
    std::atomic<SmallBlockHeap*> s_Heaps[SmallBlockHeap::kMaxCachedHeaps];
    std::atomic<unsigned> s_NextHeapId{0};
    std::atomic<uint64_t> s_NextToken{1};

    Mutex& RegistryMutex()
    {
        alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
        static Mutex* mutex = new (storage) Mutex;
        return *mutex;
    }

    void PoisonPage(SmallBlockHeap::Page* page)
    {
        (void)page;
        ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(page) + 72, SmallBlockPages::kPageSize - 72);
    }
}

#define VEXEL_SMALL_BLOCK_CLASS(i) \
    {kSlotSizes[i], uint32_t((SmallBlockPages::kPageSize - 80) / kSlotSizes[i] ) , OddInverse(kSlotSizes[i] >> TrailingZeros(kSlotSizes[i])), TrailingZeros(kSlotSizes[i]), CacheLimit(kSlotSizes[i])}

// The last slot of a page must end inside it: slots start 8 bytes before each block, at 72.
constinit const SmallBlockHeap::ClassInfo SmallBlockHeap::s_Classes[kClassCount] = {
    VEXEL_SMALL_BLOCK_CLASS(0), VEXEL_SMALL_BLOCK_CLASS(1), VEXEL_SMALL_BLOCK_CLASS(2), VEXEL_SMALL_BLOCK_CLASS(3),
    VEXEL_SMALL_BLOCK_CLASS(4), VEXEL_SMALL_BLOCK_CLASS(5), VEXEL_SMALL_BLOCK_CLASS(6), VEXEL_SMALL_BLOCK_CLASS(7),
    VEXEL_SMALL_BLOCK_CLASS(8), VEXEL_SMALL_BLOCK_CLASS(9), VEXEL_SMALL_BLOCK_CLASS(10), VEXEL_SMALL_BLOCK_CLASS(11),
    VEXEL_SMALL_BLOCK_CLASS(12), VEXEL_SMALL_BLOCK_CLASS(13), VEXEL_SMALL_BLOCK_CLASS(14), VEXEL_SMALL_BLOCK_CLASS(15),
    VEXEL_SMALL_BLOCK_CLASS(16), VEXEL_SMALL_BLOCK_CLASS(17), VEXEL_SMALL_BLOCK_CLASS(18), VEXEL_SMALL_BLOCK_CLASS(19),
    VEXEL_SMALL_BLOCK_CLASS(20), VEXEL_SMALL_BLOCK_CLASS(21), VEXEL_SMALL_BLOCK_CLASS(22), VEXEL_SMALL_BLOCK_CLASS(23),
    VEXEL_SMALL_BLOCK_CLASS(24), VEXEL_SMALL_BLOCK_CLASS(25), VEXEL_SMALL_BLOCK_CLASS(26), VEXEL_SMALL_BLOCK_CLASS(27),
    VEXEL_SMALL_BLOCK_CLASS(28), VEXEL_SMALL_BLOCK_CLASS(29), VEXEL_SMALL_BLOCK_CLASS(30), VEXEL_SMALL_BLOCK_CLASS(31),
    VEXEL_SMALL_BLOCK_CLASS(32), VEXEL_SMALL_BLOCK_CLASS(33), VEXEL_SMALL_BLOCK_CLASS(34)};
#undef VEXEL_SMALL_BLOCK_CLASS

namespace
{
    constexpr std::array<uint8_t, (SmallBlockHeap::kMaxSize + 8 + 15) / 16 + 1> BuildClassOfGranule()
    {
        std::array<uint8_t, (SmallBlockHeap::kMaxSize + 8 + 15) / 16 + 1> table{};
        uint8_t cls = 0;
        for (size_t granule = 0; granule < table.size(); ++granule)
        {
            while (kSlotSizes[cls] < granule * 16)
                ++cls;
            table[granule] = cls;
        }
        return table;
    }
    constexpr std::array<uint8_t, (SmallBlockHeap::kMaxSize + 8 + 15) / 16 + 1> kClassOfGranule = BuildClassOfGranule();
    static_assert(sizeof(SmallBlockHeap::Page) <= 72, "the page header ends before the first slot");
    static_assert(kSlotSizes[SmallBlockHeap::kClassCount - 1] == SmallBlockHeap::kMaxSize + 8, "the largest block fills the last class");
}

constinit const uint8_t SmallBlockHeap::s_ClassOfGranule[(kMaxSize + 8 + 15) / 16 + 1] = {
#define VEXEL_G(i) kClassOfGranule[i]
#define VEXEL_G8(i) VEXEL_G(i), VEXEL_G(i + 1), VEXEL_G(i + 2), VEXEL_G(i + 3), VEXEL_G(i + 4), VEXEL_G(i + 5), VEXEL_G(i + 6), VEXEL_G(i + 7)
#define VEXEL_G64(i) VEXEL_G8(i), VEXEL_G8(i + 8), VEXEL_G8(i + 16), VEXEL_G8(i + 24), VEXEL_G8(i + 32), VEXEL_G8(i + 40), VEXEL_G8(i + 48), VEXEL_G8(i + 56)
    VEXEL_G64(0), VEXEL_G64(64), VEXEL_G64(128), VEXEL_G64(192), VEXEL_G64(256), VEXEL_G64(320), VEXEL_G64(384), VEXEL_G64(448), VEXEL_G(512)
#undef VEXEL_G64
#undef VEXEL_G8
#undef VEXEL_G
};

// Ends a thread's caches: every heap it cached for gets its blocks back and its counts.
struct SmallBlockHeapThreadExit
{
    ~SmallBlockHeapThreadExit()
    {
        SmallBlockHeapDetail::ThreadCaches& caches = SmallBlockHeapDetail::t_Caches;
        Mutex::AutoLock lock(RegistryMutex());
        caches.closed = true;
        for (unsigned id = 0; id < SmallBlockHeap::kMaxCachedHeaps; ++id)
        {
            SmallBlockHeap::ThreadCache* cache = caches.byHeap[id];
            if (cache == nullptr)
                continue;
            caches.byHeap[id] = nullptr;
            // A heap destroyed before the thread ended took its caches with it.
            if (SmallBlockHeap* heap = s_Heaps[id].load(std::memory_order_acquire))
                heap->ReturnCache(cache);
        }
    }
};

SmallBlockHeap::SmallBlockHeap()
{
    for (std::atomic<ThreadCache*>& cache : m_Caches)
        cache.store(nullptr, std::memory_order_relaxed);
    m_Token = s_NextToken.fetch_add(1, std::memory_order_relaxed);
    const unsigned id = s_NextHeapId.fetch_add(1, std::memory_order_relaxed);
    m_Id = id < kMaxCachedHeaps ? id : kMaxCachedHeaps;
    if (m_Id < kMaxCachedHeaps)
    {
        Mutex::AutoLock lock(RegistryMutex());
        s_Heaps[m_Id].store(this, std::memory_order_release);
    }
}

SmallBlockHeap::~SmallBlockHeap()
{
    // The destroying thread's cached blocks go back first, so that pages it alone used empty.
    FlushCurrentThread();
    if (m_Id < kMaxCachedHeaps)
    {
        Mutex::AutoLock lock(RegistryMutex());
        s_Heaps[m_Id].store(nullptr, std::memory_order_release);
        SmallBlockHeapDetail::t_Caches.byHeap[m_Id] = nullptr;
    }
    for (std::atomic<ThreadCache*>& slot : m_Caches)
        free(slot.load(std::memory_order_relaxed));
    for (unsigned cls = 0; cls < kClassCount; ++cls)
    {
        Central& central = m_Central[cls];
        Mutex::AutoLock lock(central.mutex);
        while (FreeBlock* batch = central.batches)
        {
            central.batches = LoadBatchLink(batch);
            Drain(cls, batch);
        }
        central.batchCount = 0;
        for (Page* page = central.partial; page != nullptr;)
        {
            Page* next = page->next;
            page->owner.store(0, std::memory_order_release);
            if (page->outstanding == 0)
            {
                ASAN_UNPOISON_MEMORY_REGION(page, SmallBlockPages::kPageSize);
                SmallBlockPages::Give(page);
            }
            page = next;
        }
        central.partial = nullptr;
    }
}

SmallBlockHeap::ThreadCache* SmallBlockHeap::CreateCache()
{
    SmallBlockHeapDetail::ThreadCaches& caches = SmallBlockHeapDetail::t_Caches;
    if (m_Id >= kMaxCachedHeaps || caches.closed)
        return nullptr;
    // The thread's caches are returned when it ends.
    static thread_local SmallBlockHeapThreadExit t_Exit;
    (void)&t_Exit;
    Mutex::AutoLock lock(m_CacheMutex);
    const uint64_t used = m_CacheSlotsInUse.load(std::memory_order_relaxed);
    if (used == ~uint64_t(0))
        return nullptr;
    const unsigned slot = unsigned(__builtin_ctzll(~used));
    ThreadCache* cache = m_Caches[slot].load(std::memory_order_relaxed);
    if (cache == nullptr)
    {
        void* memory = nullptr;
        if (posix_memalign(&memory, 64, sizeof(ThreadCache)) != 0)
            return nullptr;
        cache = static_cast<ThreadCache*>(memory);
        cache->live.store(0, std::memory_order_relaxed);
        cache->used.store(0, std::memory_order_relaxed);
        cache->slot = slot;
        for (unsigned cls = 0; cls < kClassCount; ++cls)
            cache->bins[cls] = ThreadCache::Bin{nullptr, 0, s_Classes[cls].cacheLimit};
        m_Caches[slot].store(cache, std::memory_order_release);
    }
    cache->highWater = 0;
    m_CacheSlotsInUse.store(used | (uint64_t(1) << slot), std::memory_order_release);
    caches.byHeap[m_Id] = cache;
    return cache;
}

void SmallBlockHeap::ReturnCache(ThreadCache* cache)
{
    for (unsigned cls = 0; cls < kClassCount; ++cls)
        DrainBin(cache, cls, cache->bins[cls].count);
    Mutex::AutoLock lock(m_CacheMutex);
    m_SharedLive.fetch_add(cache->live.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_SharedUsed.fetch_add(cache->used.load(std::memory_order_relaxed), std::memory_order_relaxed);
    cache->live.store(0, std::memory_order_relaxed);
    cache->used.store(0, std::memory_order_relaxed);
    m_CacheSlotsInUse.fetch_and(~(uint64_t(1) << cache->slot), std::memory_order_release);
}

void SmallBlockHeap::FlushCurrentThread()
{
    if (ThreadCache* cache = CurrentCache())
        for (unsigned cls = 0; cls < kClassCount; ++cls)
            DrainBin(cache, cls, cache->bins[cls].count);
}

void SmallBlockHeap::Count(int64_t blocks, int64_t bytes)
{
    ThreadCache* cache = CurrentCache();
    if (cache == nullptr)
        cache = CreateCache();
    if (cache == nullptr)
    {
        m_SharedLive.fetch_add(blocks, std::memory_order_relaxed);
        const int64_t used = m_SharedUsed.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        if (bytes > 0 && used > 0)
            NoteHighWater();
        return;
    }
    if (blocks > 0)
        CountAllocation(cache, size_t(bytes));
    else
        CountFree(cache, size_t(-bytes));
}

int64_t SmallBlockHeap::GetLiveBlocks() const
{
    int64_t live = m_SharedLive.load(std::memory_order_relaxed);
    for (uint64_t slots = m_CacheSlotsInUse.load(std::memory_order_acquire); slots != 0; slots &= slots - 1)
        live += m_Caches[__builtin_ctzll(slots)].load(std::memory_order_acquire)->live.load(std::memory_order_relaxed);
    return live;
}

int64_t SmallBlockHeap::GetUsedBytes() const
{
    int64_t used = m_SharedUsed.load(std::memory_order_relaxed);
    for (uint64_t slots = m_CacheSlotsInUse.load(std::memory_order_acquire); slots != 0; slots &= slots - 1)
        used += m_Caches[__builtin_ctzll(slots)].load(std::memory_order_acquire)->used.load(std::memory_order_relaxed);
    return used;
}

void SmallBlockHeap::NoteHighWater()
{
    const int64_t total = GetUsedBytes();
    if (total <= 0)
        return;
    size_t peak = m_PeakUsed.load(std::memory_order_relaxed);
    while (size_t(total) > peak && !m_PeakUsed.compare_exchange_weak(peak, size_t(total), std::memory_order_relaxed))
    {
    }
}

bool SmallBlockHeap::Contains(const void* ptr) const
{
    if (!SmallBlockPages::Contains(ptr))
        return false;
    unsigned cls = 0;
    return OwnedPage(ptr, cls) != nullptr && (LoadHeader(ptr) & 1) == 0;
}

bool SmallBlockHeap::ResizeInPlace(void* ptr, size_t size)
{
    unsigned cls = 0;
    if (size > kMaxSize || !SmallBlockPages::Contains(ptr) || OwnedPage(ptr, cls) == nullptr || ClassOf(size) != cls)
        return false;
    const uint64_t header = LoadHeader(ptr);
    if ((header & 1) != 0)
        return false;
    const size_t old = size_t(header >> 1);
    ASAN_POISON_MEMORY_REGION(ptr, s_Classes[cls].slotSize - 8);
    ASAN_UNPOISON_MEMORY_REGION(ptr, size);
    StoreHeader(ptr, uint64_t(size) << 1);
    Count(1, int64_t(size));
    Count(-1, -int64_t(old));
    return true;
}

void* SmallBlockHeap::FinishMove(void* ptr, void* moved, size_t size)
{
    if (moved == nullptr)
        return nullptr;
    const size_t old = GetBlockSize(ptr);
    memcpy(moved, ptr, old < size ? old : size);
    TryFree(ptr);
    return moved;
}

void* SmallBlockHeap::AllocateSlow(size_t size, unsigned cls)
{
    ThreadCache* cache = CurrentCache();
    if (cache == nullptr)
        cache = CreateCache();
    FreeBlock* first = nullptr;
    FreeBlock* last = nullptr;
    if (cache == nullptr)
    {
        // No cache for this thread: one block straight from the pages.
        if (Refill(cls, 1, first, last) == 0)
            return nullptr;
        ASAN_UNPOISON_MEMORY_REGION(first, size);
        StoreHeader(first, uint64_t(size) << 1);
        m_SharedLive.fetch_add(1, std::memory_order_relaxed);
        if (m_SharedUsed.fetch_add(int64_t(size), std::memory_order_relaxed) + int64_t(size) > 0)
            NoteHighWater();
        return first;
    }
    ThreadCache::Bin& bin = cache->bins[cls];
    if (bin.head == nullptr)
    {
        // A batch another thread gave back, when there is one.
        Central& central = m_Central[cls];
        Mutex::AutoLock lock(central.mutex);
        if (FreeBlock* batch = central.batches)
        {
            central.batches = LoadBatchLink(batch);
            --central.batchCount;
            bin.head = batch;
            bin.count = bin.limit / 2;
        }
    }
    if (bin.head == nullptr)
    {
        const uint32_t got = Refill(cls, bin.limit / 2, first, last);
        if (got == 0)
            return nullptr;
        StoreLink(last, nullptr);
        bin.head = first;
        bin.count = got;
    }
    FreeBlock* block = bin.head;
    bin.head = LoadLink(block);
    --bin.count;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    StoreHeader(block, uint64_t(size) << 1);
    CountAllocation(cache, size);
    return block;
}

void SmallBlockHeap::FreeSlow(FreeBlock* block, unsigned cls)
{
    ASAN_POISON_MEMORY_REGION(block, s_Classes[cls].slotSize - 8);
    StoreLink(block, nullptr);
    Drain(cls, block);
}

void SmallBlockHeap::DrainBin(ThreadCache* cache, unsigned cls, uint32_t count)
{
    ThreadCache::Bin& bin = cache->bins[cls];
    if (count == 0 || bin.head == nullptr)
        return;
    FreeBlock* first = bin.head;
    FreeBlock* last = first;
    uint32_t taken = 1;
    for (; taken < count && LoadLink(last) != nullptr; ++taken)
        last = LoadLink(last);
    bin.head = LoadLink(last);
    bin.count -= taken;
    StoreLink(last, nullptr);
    Drain(cls, first);
}

void SmallBlockHeap::GiveBatch(ThreadCache* cache, unsigned cls)
{
    ThreadCache::Bin& bin = cache->bins[cls];
    const uint32_t count = bin.limit / 2;
    FreeBlock* first = bin.head;
    FreeBlock* last = first;
    for (uint32_t i = 1; i < count; ++i)
        last = LoadLink(last);
    bin.head = LoadLink(last);
    bin.count -= count;
    StoreLink(last, nullptr);
    Central& central = m_Central[cls];
    Mutex::AutoLock lock(central.mutex);
    if (central.batchCount < kMaxBatches)
    {
        StoreBatchLink(first, central.batches);
        central.batches = first;
        ++central.batchCount;
        return;
    }
    Drain(cls, first);
}

SmallBlockHeap::Page* SmallBlockHeap::NewPage(unsigned cls)
{
    Page* page = static_cast<Page*>(SmallBlockPages::Take());
    if (page == nullptr)
        return nullptr;
    ASAN_UNPOISON_MEMORY_REGION(page, 72);
    page->freeList = nullptr;
    page->outstanding = 0;
    page->inPartial = 0;
    page->next = nullptr;
    page->prev = nullptr;
    page->carved.store(0, std::memory_order_relaxed);
    page->cls.store(cls, std::memory_order_relaxed);
    PoisonPage(page);
    page->owner.store(m_Token, std::memory_order_release);
    m_Pages.fetch_add(1, std::memory_order_relaxed);
    return page;
}

void SmallBlockHeap::Unlink(Central& central, Page* page)
{
    if (page->prev != nullptr)
        page->prev->next = page->next;
    else
        central.partial = page->next;
    if (page->next != nullptr)
        page->next->prev = page->prev;
    page->next = page->prev = nullptr;
    page->inPartial = 0;
}

void SmallBlockHeap::ReleasePage(Central& central, Page* page)
{
    Unlink(central, page);
    page->owner.store(0, std::memory_order_release);
    m_Pages.fetch_sub(1, std::memory_order_relaxed);
    ASAN_UNPOISON_MEMORY_REGION(page, SmallBlockPages::kPageSize);
    SmallBlockPages::Give(page);
}

uint32_t SmallBlockHeap::Refill(unsigned cls, uint32_t count, FreeBlock*& first, FreeBlock*& last)
{
    const ClassInfo& info = s_Classes[cls];
    Central& central = m_Central[cls];
    Mutex::AutoLock lock(central.mutex);
    uint32_t got = 0;
    first = last = nullptr;
    auto append = [&](FreeBlock* block) {
        if (last != nullptr)
            StoreLink(last, block);
        else
            first = block;
        last = block;
        ++got;
    };
    while (got < count)
    {
        Page* page = central.partial;
        if (page == nullptr)
        {
            page = NewPage(cls);
            if (page == nullptr)
                break;
            page->inPartial = 1;
            central.partial = page;
        }
        const uint32_t before = got;
        while (got < count && page->freeList != nullptr)
        {
            FreeBlock* block = page->freeList;
            page->freeList = LoadLink(block);
            append(block);
        }
        uint32_t carved = page->carved.load(std::memory_order_relaxed);
        if (got < count && carved < info.slotCount)
        {
            char* base = reinterpret_cast<char*>(page) + kFirstUser;
            while (got < count && carved < info.slotCount)
            {
                FreeBlock* block = reinterpret_cast<FreeBlock*>(base + size_t(carved) * info.slotSize);
                StoreHeader(block, kFreeHeader);
                append(block);
                ++carved;
            }
            page->carved.store(carved, std::memory_order_release);
        }
        page->outstanding += got - before;
        if (page->freeList == nullptr && carved == info.slotCount)
            Unlink(central, page);
    }
    return got;
}

void SmallBlockHeap::Drain(unsigned cls, FreeBlock* first)
{
    Central& central = m_Central[cls];
    Mutex::AutoLock lock(central.mutex);
    for (FreeBlock* block = first; block != nullptr;)
    {
        FreeBlock* next = LoadLink(block);
        Page* page = static_cast<Page*>(SmallBlockPages::PageOf(block));
        StoreLink(block, page->freeList);
        page->freeList = block;
        --page->outstanding;
        if (page->inPartial == 0)
        {
            page->inPartial = 1;
            page->prev = nullptr;
            page->next = central.partial;
            if (central.partial != nullptr)
                central.partial->prev = page;
            central.partial = page;
        }
        // An empty page goes back for any class, unless it is the class's only one.
        if (page->outstanding == 0 && (page->next != nullptr || page->prev != nullptr))
            ReleasePage(central, page);
        block = next;
    }
}
