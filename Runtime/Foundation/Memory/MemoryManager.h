// The process-wide memory manager: every engine allocation goes through it under a memory label.
#pragma once
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <new>
#include "Runtime/Foundation/Memory/MemoryLabels.h"
#include "Runtime/Foundation/Memory/SmallBlockHeap.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Foundation/Threads/Mutex.h"

class BaseAllocator;
template<class T> class TLSAllocator;
template<class T> class DynamicHeapAllocator;
struct LowLevelAllocator;

// Options bit 0: the caller copes with failure (null without the out-of-memory report).
enum AllocationOptions : uint32_t
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1
};

// Always inlined: a call site names its label, and only that label's fast path stays.
__attribute__((always_inline)) inline void* AllocateWithLabel(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line);
void* NewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line);
void* ReallocateWithLabel(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line);
__attribute__((always_inline)) inline void FreeWithLabel(void* ptr, MemoryLabel label);
void DeleteWithLabel(void* ptr, MemoryLabel label) noexcept;

// Maps every label to its allocator, gives each thread a temporary stack, serves requests made
// before initialisation (and after shutdown) from a bootstrap heap, and reports exhaustion.
// Built on first use in a static arena; never destroyed.
class MemoryManager
{
public:
    static constexpr int kMaxRegisteredAllocators = 16;
    static constexpr int kCustomAllocatorSlots = 512;

    MemoryManager();

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line);
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line);
    void Deallocate(void* ptr, MemoryLabel label);
    // Frees a block whose allocator is not known.
    void DeallocateByPointer(void* ptr);
    BaseAllocator* GetAllocatorContainingPtr(const void* ptr);
    // The allocator that serves label (null for an unused custom label).
    BaseAllocator* GetAllocator(MemoryLabel label);

    // Start and end of a thread: its temporary stack (size 0: 1 MiB on the main thread, else
    // 64 KiB). The first call on the main thread creates the allocators; the main thread's
    // cleanup routes every later request to the bootstrap heap (blocks of the other allocators
    // stay freeable).
    void ThreadInitialize(size_t size = 0);
    void ThreadCleanup();
    // Once per frame (cleanup false), and once at shutdown before the final ThreadCleanup.
    void FrameMaintenance(bool cleanup);
    // Frame maintenance of the calling thread's temporary stack only.
    void ThreadFrameMaintenance();
    // Resizes the calling thread's temporary stack, which must hold no block.
    void SetTempAllocatorSize(size_t size);
    void BeforeAssetMarking() {}
    void AfterAssetMarking() {}

    // Places allocator in a free custom slot and returns its label, or -1 when all are taken.
    MemoryLabel AddCustomAllocator(BaseAllocator* allocator);
    void RemoveCustomAllocator(MemoryLabel label);

    bool IsInitialized() const { return m_Initialized.load(std::memory_order_acquire); }
    bool AreMainThreadAllocatorsInitialized() const { return m_MainThreadAllocatorsInitialized.load(std::memory_order_acquire); }
    int GetRegisteredAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetRegisteredAllocator(int index) const { return index >= 0 && index < m_NumAllocators ? m_Allocators[index] : nullptr; }
    BaseAllocator* GetBootstrapAllocator();
    // The small-block heap of a named label's allocator when it has one (the general-purpose
    // heaps and the new/delete allocator) and the manager is initialised; null otherwise.
    SmallBlockHeap* GetSmallBlockHeap(MemoryLabel label) const { return m_SmallHeaps[label].load(std::memory_order_relaxed); }
    TLSAllocator<StackAllocator>* GetThreadTempAllocator() const { return m_ThreadTempAllocator; }
    // TempJobAlloc's allocator while the manager is initialised; null otherwise.
    ThreadsafeLinearAllocator* GetTempJobAllocator() const { return m_TempJobAllocator.load(std::memory_order_relaxed); }

    // Prints and logs the out-of-memory report with the memory overview.
    void ReportOutOfMemory(size_t size, int alignment, MemoryLabel label, int line, const char* file);

private:
    void InitializeAllocators();
    void RegisterAllocator(BaseAllocator* allocator);
    BaseAllocator* AllocatorForRequest(MemoryLabel label);
    BaseAllocator* LabelAllocator(MemoryLabel label) const { return m_Labels[label].load(std::memory_order_acquire); }
    void SetLabelAllocator(MemoryLabel label, BaseAllocator* allocator) { m_Labels[label].store(allocator, std::memory_order_release); }
    void DeallocateTemp(void* ptr);
    bool CheckRequest(size_t size, size_t alignment, uint32_t options);

    int m_NumAllocators;
    BaseAllocator* m_Allocators[kMaxRegisteredAllocators];
    std::atomic<bool> m_MainThreadAllocatorsInitialized;
    std::atomic<bool> m_Initialized;
    TLSAllocator<StackAllocator>* m_ThreadTempAllocator;
    DynamicHeapAllocator<LowLevelAllocator>* m_Bootstrap;
    Mutex m_CustomMutex;
    // A slot holds an allocator pointer, or (1-512) the link of the free list.
    std::atomic<uintptr_t> m_CustomAllocators[kCustomAllocatorSlots];
    uintptr_t m_FirstFreeCustomSlot;
    // Read by every thread's allocations while the main thread's cleanup switches them at exit.
    std::atomic<BaseAllocator*> m_Labels[kMemLabelCount];
    std::atomic<SmallBlockHeap*> m_SmallHeaps[kMemLabelCount];
    std::atomic<ThreadsafeLinearAllocator*> m_TempJobAllocator{nullptr};
};

MemoryManager& CreateMemoryManager();
extern std::atomic<MemoryManager*> g_MemoryManager;

// The manager, built on the first allocation of the process.
inline MemoryManager& GetMemoryManager()
{
    MemoryManager* manager = g_MemoryManager.load(std::memory_order_acquire);
    if (__builtin_expect(manager != nullptr, 1))
        return *manager;
    return CreateMemoryManager();
}

// The common cases are served inline: a small block of a label whose allocator has a small-block
// heap from the calling thread's cache, TempAlloc from the calling thread's stack (a request
// of alignment up to 16 that fits, and freeing the top block), and TempJobAlloc from the current
// block of the calling thread's lane (a request of alignment up to 16 that fits, and freeing a
// block of it). Everything else goes through the
// manager, which gives the same result for those cases too.
// The labels whose allocator never has a small-block heap.
constexpr bool IsLabelOutsideSmallBlockHeaps(MemoryLabel label)
{
    return label == kMemTempAlloc || label == kMemTempJobAlloc || unsigned(label) >= unsigned(kMemLabelCount);
}

inline void* AllocateWithLabel(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (size - 1 < SmallBlockHeap::kMaxSize && alignment <= 16 && !IsLabelOutsideSmallBlockHeaps(label))
        if (SmallBlockHeap* heap = GetMemoryManager().GetSmallBlockHeap(label))
            if (void* ptr = heap->Allocate(size))
                return ptr;
    if (label == kMemTempAlloc && alignment <= 16 && size != 0)
        if (StackAllocator* stack = StackAllocator::t_ThreadStack)
            if (GetMemoryManager().IsInitialized())
                if (void* ptr = stack->AllocateInline(size))
                    return ptr;
    if (label == kMemTempJobAlloc && alignment <= 16)
        if (ThreadsafeLinearAllocator* jobs = GetMemoryManager().GetTempJobAllocator())
            if (void* ptr = jobs->AllocateInline(size))
                return ptr;
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

inline void FreeWithLabel(void* ptr, MemoryLabel label)
{
    if (!IsLabelOutsideSmallBlockHeaps(label))
        if (SmallBlockHeap* heap = GetMemoryManager().GetSmallBlockHeap(label))
            if (heap->TryFree(ptr) == SmallBlockHeap::kFreed)
                return;
    // The top block of the calling thread's own stack is its own, before and after shutdown.
    if (label == kMemTempAlloc)
        if (StackAllocator* stack = StackAllocator::t_ThreadStack)
            if (stack->DeallocateTopInline(ptr))
                return;
    if (label == kMemTempJobAlloc)
        if (ThreadsafeLinearAllocator* jobs = GetMemoryManager().GetTempJobAllocator())
            if (jobs->DeallocateInline(ptr))
                return;
    GetMemoryManager().Deallocate(ptr, label);
}

// Rounds a caller's alignment to the manager's: a multiple of 16 (1-16 give 16, 24 gives 32),
// and a power of two.
size_t RoundAllocationAlignment(int alignment);

#define VEXEL_MALLOC(label, size) AllocateWithLabel((size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VEXEL_MALLOC_ALIGNED(label, size, align) AllocateWithLabel((size), (align), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VEXEL_REALLOC(label, ptr, size) ReallocateWithLabel((ptr), (size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VEXEL_FREE(label, ptr) FreeWithLabel((ptr), (label))

// Labelled construction: the block comes from NewWithLabel; a throwing constructor frees it.
template<class T, class... Args>
T* VexelNewWithLabel(MemoryLabel label, const char* file, int line, Args&&... args)
{
    void* block = NewWithLabel(sizeof(T), label, alignof(T), file, line);
    if (block == nullptr)
        return nullptr;
    try { return new (block) T(static_cast<Args&&>(args)...); }
    catch (...) { DeleteWithLabel(block, label); throw; }
}

template<class T>
void VexelDeleteWithLabel(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(object, label);
}

#define VEXEL_NEW(T, label, ...) VexelNewWithLabel<T>((label), __FILE__, __LINE__, ##__VA_ARGS__)
#define VEXEL_DELETE(ptr, label) VexelDeleteWithLabel((ptr), (label))
