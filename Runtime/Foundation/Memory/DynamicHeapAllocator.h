// Thread-safe pooled heap: TLSF pools carved from large system blocks, most recently used pool
// first, and requests too big for a pool sent straight to the system. The memory manager's
// bootstrap heap ("ALLOC_FALLBACK") is one of these.
#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Foundation/Memory/TLSF.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Foundation/Threads/Mutex.h"

template<class LLAlloc>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    DynamicHeapAllocator(uint32_t poolSize, size_t splitSize, bool threadSafe, const char* name);
    // Returns every pool to the system; large blocks still live are not released.
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void Deallocate(void* ptr) override { TryDeallocate(ptr); }
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    size_t GetPtrSize(const void* ptr) override;
    bool CheckIntegrity() override;

    // Number of pools alive in both lists.
    int GetPoolCount();

private:
    struct Pool
    {
        Pool* prev;
        Pool* next;
        tlsf_t tlsf;
        char* memory;
        uint32_t size;
        uint32_t liveBlocks;
    };
    struct LargeBlock
    {
        LargeBlock* next;
        void* system;
        void* user;
        size_t systemSize;
        size_t size;
    };
    static_assert(sizeof(Pool) == 40 && sizeof(LargeBlock) == 40, "bookkeeping records");

    class OptionalLock
    {
    public:
        OptionalLock(Mutex& mutex, bool take) : m_Mutex(take ? &mutex : nullptr) { if (m_Mutex) m_Mutex->Lock(); }
        ~OptionalLock() { if (m_Mutex) m_Mutex->Unlock(); }
    private:
        Mutex* m_Mutex;
    };

    void* AllocateLocked(size_t size, size_t align);
    void* AllocateLarge(size_t size, size_t align);
    void* AllocateFromPool(Pool* pool, size_t rounded, size_t align);
    Pool* CreatePool(Pool*& list, size_t request);
    Pool* FindPool(const void* ptr, int* listIndex = nullptr);
    LargeBlock* FindLarge(const void* ptr, LargeBlock** previous);
    static void PushFront(Pool*& list, Pool* pool);
    static void Unlink(Pool*& list, Pool* pool);
    void DestroyPool(Pool*& list, Pool* pool);

    size_t m_SplitSize;
    Pool* m_Lists[2];
    Mutex m_Mutex;
    bool m_ThreadSafe;
    uint32_t m_PoolSize;
    LargeBlock* m_LargeBlocks;
};

template<class LLAlloc>
DynamicHeapAllocator<LLAlloc>::DynamicHeapAllocator(uint32_t poolSize, size_t splitSize, bool threadSafe, const char* name)
    : BaseAllocator(name), m_SplitSize(splitSize), m_Lists{nullptr, nullptr}, m_ThreadSafe(threadSafe),
      m_PoolSize(poolSize), m_LargeBlocks(nullptr)
{
}

template<class LLAlloc>
DynamicHeapAllocator<LLAlloc>::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    for (Pool*& list : m_Lists)
        while (list != nullptr)
            DestroyPool(list, list);
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::PushFront(Pool*& list, Pool* pool)
{
    if (list == nullptr)
    {
        pool->prev = pool->next = pool;
    }
    else
    {
        pool->next = list;
        pool->prev = list->prev;
        list->prev->next = pool;
        list->prev = pool;
    }
    list = pool;
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Unlink(Pool*& list, Pool* pool)
{
    if (pool->next == pool)
    {
        list = nullptr;
        return;
    }
    pool->prev->next = pool->next;
    pool->next->prev = pool->prev;
    if (list == pool)
        list = pool->next;
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::DestroyPool(Pool*& list, Pool* pool)
{
    Unlink(list, pool);
    tlsf_destroy(pool->tlsf);
    AddReserved(-ptrdiff_t(pool->size));
    AddBookKeeping(-ptrdiff_t(sizeof(Pool)));
    LLAlloc::Free(pool->memory, pool->size);
    LLAlloc::Free(pool, sizeof(Pool));
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Allocate(size_t size, int alignment, MemoryLabel, uint32_t, const char*, int)
{
    OptionalLock lock(m_Mutex, m_ThreadSafe);
    return AllocateLocked(size, HeapBlockHeader::NormalizeAlignment(alignment));
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateFromPool(Pool* pool, size_t rounded, size_t align)
{
    void* ptr = tlsf_memalign(pool->tlsf, align, rounded);
    if (ptr != nullptr)
    {
        pool->liveBlocks += 1;
        AddLiveBlock(tlsf_block_size(ptr), 0);
    }
    return ptr;
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateLocked(size_t size, size_t align)
{
    // Rounding to the TLSF list granularity makes the first list searched an exact fit.
    size_t rounded = 0;
    bool overflow = __builtin_add_overflow(size, align - 1, &rounded);
    rounded &= ~(align - 1);
    if (!overflow && rounded > 32)
    {
        int high = 63 - __builtin_clzll(rounded);
        size_t granule = size_t(1) << (high - 5);
        overflow = __builtin_add_overflow(rounded, granule - 1, &rounded);
        rounded &= ~(granule - 1);
    }
    if (overflow)
    {
        EmitLogMessage("Size overflow in allocator.", 0, __FILE__, __LINE__, kLogModeError | kLogModeFatal, 0, 0, 0);
        return nullptr;
    }

    Pool*& list = m_Lists[rounded < m_SplitSize ? 0 : 1];
    if (size < m_PoolSize && list != nullptr)
    {
        if (void* ptr = AllocateFromPool(list, rounded, align))
            return ptr;
    }
    if (size < m_PoolSize / 4)
    {
        if (list != nullptr)
        {
            for (Pool* pool = list->prev; pool != list; pool = pool->prev)
            {
                if (void* ptr = AllocateFromPool(pool, rounded, align))
                {
                    Unlink(list, pool);
                    PushFront(list, pool);
                    return ptr;
                }
            }
        }
        if (Pool* pool = CreatePool(list, size))
            if (void* ptr = AllocateFromPool(pool, rounded, align))
                return ptr;
    }
    return AllocateLarge(size, align);
}

template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::Pool* DynamicHeapAllocator<LLAlloc>::CreatePool(Pool*& list, size_t request)
{
    size_t poolBytes = m_PoolSize;
    char* memory = static_cast<char*>(LLAlloc::Malloc(poolBytes));
    while (memory == nullptr && poolBytes > 2 * request)
    {
        poolBytes /= 2;
        memory = static_cast<char*>(LLAlloc::Malloc(poolBytes));
    }
    if (memory == nullptr)
        return nullptr;
    Pool* pool = static_cast<Pool*>(LLAlloc::Malloc(sizeof(Pool)));
    tlsf_t tlsf = pool != nullptr ? tlsf_create(memory, poolBytes) : nullptr;
    if (tlsf == nullptr)
    {
        if (pool != nullptr)
            LLAlloc::Free(pool, sizeof(Pool));
        LLAlloc::Free(memory, poolBytes);
        return nullptr;
    }
    pool->tlsf = tlsf;
    pool->memory = memory;
    pool->size = uint32_t(poolBytes);
    pool->liveBlocks = 0;
    AddReserved(ptrdiff_t(poolBytes));
    AddBookKeeping(ptrdiff_t(sizeof(Pool)));
    PushFront(list, pool);
    return pool;
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateLarge(size_t size, size_t align)
{
    size_t systemSize = 0;
    if (!HeapBlockHeader::SystemSize(size, align, systemSize))
        return nullptr;
    void* system = nullptr;
    for (int attempt = 1; attempt <= 5; ++attempt)
    {
        system = LLAlloc::Malloc(systemSize);
        if (system != nullptr)
            break;
        if (attempt == 5)
        {
            ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n", (unsigned long long)size);
            return nullptr;
        }
        ConsolePrintf("DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n", attempt, (unsigned long long)size);
        LLAlloc::WaitBeforeRetry(attempt);
    }
    LargeBlock* record = static_cast<LargeBlock*>(LLAlloc::Malloc(sizeof(LargeBlock)));
    if (record == nullptr)
    {
        LLAlloc::Free(system, systemSize);
        return nullptr;
    }
    void* user = HeapBlockHeader::Write(system, size, align);
    record->system = system;
    record->user = user;
    record->systemSize = systemSize;
    record->size = size;
    record->next = m_LargeBlocks;
    m_LargeBlocks = record;
    AddReserved(ptrdiff_t(size));
    AddLiveBlock(size, systemSize - size);
    return user;
}

template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::Pool* DynamicHeapAllocator<LLAlloc>::FindPool(const void* ptr, int* listIndex)
{
    const char* p = static_cast<const char*>(ptr);
    for (int index = 0; index < 2; ++index)
    {
        Pool* list = m_Lists[index];
        if (list == nullptr)
            continue;
        Pool* pool = list;
        do
        {
            if (p >= pool->memory && p < pool->memory + pool->size)
            {
                if (listIndex != nullptr)
                    *listIndex = index;
                return pool;
            }
            pool = pool->next;
        } while (pool != list);
    }
    return nullptr;
}

template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::LargeBlock* DynamicHeapAllocator<LLAlloc>::FindLarge(const void* ptr, LargeBlock** previous)
{
    LargeBlock* prev = nullptr;
    for (LargeBlock* block = m_LargeBlocks; block != nullptr; prev = block, block = block->next)
    {
        if (block->user == ptr)
        {
            if (previous != nullptr)
                *previous = prev;
            return block;
        }
    }
    return nullptr;
}

template<class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return true;
    OptionalLock lock(m_Mutex, m_ThreadSafe);
    int listIndex = 0;
    if (Pool* pool = FindPool(ptr, &listIndex))
    {
        RemoveLiveBlock(tlsf_block_size(ptr), 0);
        pool->liveBlocks -= 1;
        tlsf_free(pool->tlsf, ptr);
        if (pool->liveBlocks == 0)
        {
            Pool*& list = m_Lists[listIndex];
            DestroyPool(list, pool);
        }
        return true;
    }
    LargeBlock* previous = nullptr;
    LargeBlock* block = FindLarge(ptr, &previous);
    if (block == nullptr)
        return false;
    RemoveLiveBlock(block->size, block->systemSize - block->size);
    AddReserved(-ptrdiff_t(block->size));
    if (previous != nullptr)
        previous->next = block->next;
    else
        m_LargeBlocks = block->next;
    LLAlloc::Free(block->system, block->systemSize);
    LLAlloc::Free(block, sizeof(LargeBlock));
    return true;
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(ptr);
        return nullptr;
    }
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);
    OptionalLock lock(m_Mutex, m_ThreadSafe);
    size_t oldSize = 0;
    if (Pool* pool = FindPool(ptr))
    {
        size_t rounded = 0;
        if (!__builtin_add_overflow(size, align - 1, &rounded))
        {
            rounded &= ~(align - 1);
            size_t oldTlsf = tlsf_block_size(ptr);
            if (void* moved = tlsf_realloc(pool->tlsf, ptr, align, rounded))
            {
                AddUsed(ptrdiff_t(tlsf_block_size(moved)));
                AddUsed(-ptrdiff_t(oldTlsf));
                return moved;
            }
        }
        oldSize = tlsf_block_size(ptr);
    }
    else
    {
        if (FindLarge(ptr, nullptr) == nullptr)
            return nullptr;
        oldSize = HeapBlockHeader::GetSize(ptr);
    }
    void* moved = AllocateLocked(size, align);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, ptr, oldSize < size ? oldSize : size);
    TryDeallocate(ptr);
    return moved;
}

template<class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::Contains(const void* ptr)
{
    OptionalLock lock(m_Mutex, m_ThreadSafe || !CurrentThread::IsMainThread());
    return FindPool(ptr) != nullptr || FindLarge(ptr, nullptr) != nullptr;
}

template<class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::GetPtrSize(const void* ptr)
{
    OptionalLock lock(m_Mutex, m_ThreadSafe || !CurrentThread::IsMainThread());
    if (FindPool(ptr) != nullptr)
        return tlsf_block_size(ptr);
    return HeapBlockHeader::GetSize(ptr);
}

template<class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::CheckIntegrity()
{
    Mutex::AutoLock lock(m_Mutex);
    bool consistent = true;
    for (Pool* list : m_Lists)
    {
        if (list == nullptr)
            continue;
        Pool* pool = list;
        do
        {
            consistent &= tlsf_check(pool->tlsf) == 0;
            tlsf_walk_heap(pool->tlsf, [](void*, size_t, int, void*) {}, nullptr);
            pool = pool->next;
        } while (pool != list);
    }
    return consistent;
}

template<class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetPoolCount()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (Pool* list : m_Lists)
    {
        if (list == nullptr)
            continue;
        Pool* pool = list;
        do
        {
            ++count;
            pool = pool->next;
        } while (pool != list);
    }
    return count;
}
