#include "Runtime/Foundation/Memory/SmallBlockPages.h"
#include <sys/mman.h>
#include <new>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXEL_LEAK_CHECKED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VEXEL_LEAK_CHECKED_BUILD 1
#endif
#if VEXEL_LEAK_CHECKED_BUILD
#include <sanitizer/lsan_interface.h>
#endif
#include "Runtime/Foundation/Threads/Mutex.h"

namespace SmallBlockPages
{
    std::atomic<uint64_t*> g_Leaves[kRootEntries];

    namespace
    {
        // Pages mapped at once: the first request of a heap class costs one system call for
        // this many pages, untouched ones cost no memory.
        const size_t kRunPages = 64;
        // Free pages beyond this many give their memory back to the system when handed back.
        const size_t kWarmFreePages = 32;
        // The first bytes of a free page hold the link of the free list and stay resident.
        const size_t kLinkRoom = 4096;

        struct FreePage
        {
            FreePage* next;
        };

        // Never destroyed: heaps hand pages back while static destructors run.
        Mutex& PoolMutex()
        {
            alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
            static Mutex* mutex = new (storage) Mutex;
            return *mutex;
        }

        FreePage* s_FreePages = nullptr;
        size_t s_FreeCount = 0;
        std::atomic<size_t> s_Mapped{0};
        std::atomic<size_t> s_InUse{0};

        void* MapAnonymous(size_t bytes)
        {
            void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            return memory == MAP_FAILED ? nullptr : memory;
        }

        // Marks the granules of [start, start + pages x 64 KiB) as pages; false when a leaf of
        // the map cannot be had.
        bool MarkPages(uintptr_t start, size_t pages)
        {
            for (size_t i = 0; i < pages; ++i)
            {
                const uint64_t granule = uint64_t(start) / kPageSize + i;
                const uint64_t root = granule >> kLeafBits;
                if (root >= kRootEntries)
                    return false;
                uint64_t* leaf = g_Leaves[root].load(std::memory_order_acquire);
                if (leaf == nullptr)
                {
                    uint64_t* fresh = static_cast<uint64_t*>(MapAnonymous((size_t(1) << kLeafBits) / 8));
                    if (fresh == nullptr)
                        return false;
                    if (g_Leaves[root].compare_exchange_strong(leaf, fresh, std::memory_order_acq_rel))
                        leaf = fresh;
                    else
                        munmap(fresh, (size_t(1) << kLeafBits) / 8);
                }
                const uint64_t bit = granule & ((uint64_t(1) << kLeafBits) - 1);
                __atomic_fetch_or(&leaf[bit >> 6], uint64_t(1) << (bit & 63), __ATOMIC_RELEASE);
            }
            return true;
        }

        // Maps a run of pages aligned to the page size and puts all but the first on the free
        // list (under the pool lock); returns the first, or null.
        void* MapRun(size_t pages)
        {
            const size_t bytes = pages * kPageSize;
            char* raw = static_cast<char*>(MapAnonymous(bytes + kPageSize));
            if (raw == nullptr)
                return nullptr;
            const uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + kPageSize - 1) & ~(kPageSize - 1);
            const size_t head = start - reinterpret_cast<uintptr_t>(raw);
            if (head > 0)
                munmap(raw, head);
            if (kPageSize - head > 0)
                munmap(reinterpret_cast<char*>(start) + bytes, kPageSize - head);
            if (!MarkPages(start, pages))
            {
                munmap(reinterpret_cast<void*>(start), bytes);
                return nullptr;
            }
            s_Mapped.fetch_add(pages, std::memory_order_relaxed);
#if VEXEL_LEAK_CHECKED_BUILD
            // The leak checker looks for pointers in the system heap's blocks, not in mapped
            // memory: blocks of the pages that point at system-heap blocks would look leaked.
            __lsan_register_root_region(reinterpret_cast<void*>(start), bytes);
#endif
            for (size_t i = pages - 1; i >= 1; --i)
            {
                FreePage* page = reinterpret_cast<FreePage*>(start + i * kPageSize);
                page->next = s_FreePages;
                s_FreePages = page;
                ++s_FreeCount;
            }
            return reinterpret_cast<void*>(start);
        }
    }

    void* Take()
    {
        Mutex::AutoLock lock(PoolMutex());
        void* page = s_FreePages;
        if (page != nullptr)
        {
            s_FreePages = s_FreePages->next;
            --s_FreeCount;
        }
        else
        {
            page = MapRun(kRunPages);
            if (page == nullptr)
                page = MapRun(1);
        }
        if (page != nullptr)
            s_InUse.fetch_add(1, std::memory_order_relaxed);
        return page;
    }

    void Give(void* page)
    {
        if (page == nullptr)
            return;
        Mutex::AutoLock lock(PoolMutex());
        if (s_FreeCount >= kWarmFreePages)
            madvise(static_cast<char*>(page) + kLinkRoom, kPageSize - kLinkRoom, MADV_DONTNEED);
        FreePage* free = static_cast<FreePage*>(page);
        free->next = s_FreePages;
        s_FreePages = free;
        ++s_FreeCount;
        s_InUse.fetch_sub(1, std::memory_order_relaxed);
    }

    size_t GetMappedPageCount() { return s_Mapped.load(std::memory_order_relaxed); }
    size_t GetPagesInUse() { return s_InUse.load(std::memory_order_relaxed); }
}
