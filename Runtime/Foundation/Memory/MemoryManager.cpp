#include "Runtime/Foundation/Memory/MemoryManager.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/MemoryOverview.h"
#include "Runtime/Foundation/Memory/SmallBlockPages.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Foundation/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Foundation/Memory/VexelDefaultAllocator.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

std::atomic<MemoryManager*> g_MemoryManager{nullptr};

// Pulls the replaced global operator new and delete into every program that links the manager.
extern const char g_OperatorNewDeleteReplaced;
__attribute__((used)) static const char* volatile s_OperatorNewDeleteAnchor = &g_OperatorNewDeleteReplaced;

namespace
{
    typedef DynamicHeapAllocator<LowLevelAllocator> BootstrapAllocator;
    typedef VexelDefaultAllocator<LowLevelAllocator> DefaultAllocator;
    typedef TLSAllocator<StackAllocator> ThreadTempAllocator;

    const size_t kMiB = 1024 * 1024;
    const size_t kKiB = 1024;
    const size_t kArenaAlignment = 64;
    // Requests up to this size cannot overflow the alignment rule (Allocate's fast path).
    const size_t kFastPathMaxSize = size_t(1) << 40;

    // The manager and the allocators it creates live here, so that building them never needs
    // the heap. One start-up per process: the arena is not reused after shutdown.
    const size_t kArenaSize = sizeof(MemoryManager) + sizeof(BootstrapAllocator) + 4 * sizeof(DefaultAllocator)
        + sizeof(ThreadsafeLinearAllocator) + sizeof(IphoneNewLabelAllocator) + sizeof(ThreadTempAllocator)
        + 9 * kArenaAlignment + 1024;
    alignas(kArenaAlignment) unsigned char s_Arena[kArenaSize];
    size_t s_ArenaUsed = 0;

    template<class T, class... Args>
    T* ArenaNew(Args&&... args)
    {
        static_assert(alignof(T) <= kArenaAlignment, "arena alignment");
        size_t offset = (s_ArenaUsed + kArenaAlignment - 1) & ~(kArenaAlignment - 1);
        if (offset + sizeof(T) > kArenaSize)
            __builtin_trap();
        s_ArenaUsed = offset + sizeof(T);
        return new (s_Arena + offset) T(static_cast<Args&&>(args)...);
    }
}

MemoryManager& CreateMemoryManager()
{
    static MemoryManager* manager = ArenaNew<MemoryManager>();
    g_MemoryManager.store(manager, std::memory_order_release);
    return *manager;
}

size_t RoundAllocationAlignment(int alignment)
{
    size_t align = ((size_t(alignment < 1 ? 1 : alignment) - 1) | 15) + 1;
    if ((align & (align - 1)) != 0)
        align = size_t(1) << (64 - __builtin_clzll(align));
    return align;
}

MemoryManager::MemoryManager()
    : m_NumAllocators(0), m_MainThreadAllocatorsInitialized(false), m_Initialized(false),
      m_ThreadTempAllocator(nullptr), m_Bootstrap(nullptr), m_FirstFreeCustomSlot(0)
{
    for (BaseAllocator*& allocator : m_Allocators)
        allocator = nullptr;
    for (int i = 0; i < kCustomAllocatorSlots; ++i)
        m_CustomAllocators[i].store(uintptr_t(i + 1), std::memory_order_relaxed);
    m_Bootstrap = ArenaNew<BootstrapAllocator>(uint32_t(kMiB), 0, true, "ALLOC_FALLBACK");
    for (std::atomic<BaseAllocator*>& allocator : m_Labels)
        allocator.store(m_Bootstrap, std::memory_order_relaxed);
    for (std::atomic<SmallBlockHeap*>& heap : m_SmallHeaps)
        heap.store(nullptr, std::memory_order_relaxed);
}

BaseAllocator* MemoryManager::GetBootstrapAllocator() { return m_Bootstrap; }

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label)
{
    if (label >= 0 && label < kMemLabelCount)
        return LabelAllocator(label);
    if (label >= kMemFirstCustomLabel && label < kMemFirstCustomLabel + kCustomAllocatorSlots)
    {
        uintptr_t value = m_CustomAllocators[label - kMemFirstCustomLabel].load(std::memory_order_acquire);
        return value > uintptr_t(kCustomAllocatorSlots) ? reinterpret_cast<BaseAllocator*>(value) : nullptr;
    }
    return nullptr;
}

BaseAllocator* MemoryManager::AllocatorForRequest(MemoryLabel label)
{
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator != nullptr)
        return allocator;
    // A caller with options 0 treats null as impossible: serve it, but say so.
    std::string message = FormatString("Allocation under memory label %d, which has no allocator; the default allocator serves it", int(label));
    EmitLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
    return LabelAllocator(kMemDefault);
}

bool MemoryManager::CheckRequest(size_t size, size_t alignment, uint32_t options)
{
    if (size <= SIZE_MAX - alignment - 65536)
        return true;
    bool copes = (options & kAllocateOptionReturnNullIfOutOfMemory) != 0;
    EmitLogMessage("Overflow in memory allocator.", 0, "", 0, copes ? kLogModeScriptingWarning : (kLogModeError | kLogModeFatal), 0, 0, 0);
    return false;
}

void* MemoryManager::Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    // The common request first: a named label other than TempAlloc, a size that cannot
    // overflow, alignment up to 16, after initialisation. Same routing as below, fewer steps.
    if (__builtin_expect(size - 1 < kFastPathMaxSize && alignment <= 16 && unsigned(label) < unsigned(kMemLabelCount)
                         && label != kMemTempAlloc && IsInitialized(), 1))
    {
        if (void* ptr = LabelAllocator(label)->Allocate(size, 16, label, options, file, line))
            return ptr;
        if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            ReportOutOfMemory(size, 16, label, line, file);
        return nullptr;
    }
    if (size == 0)
        size = 1;
    size_t align = RoundAllocationAlignment(alignment);
    if (!CheckRequest(size, align, options))
        return nullptr;
    if (!IsInitialized())
        return m_Bootstrap->Allocate(size, int(align), label, options, file, line);

    if (label == kMemTempAlloc)
    {
        if (void* ptr = m_ThreadTempAllocator->Allocate(size, int(align), label, options, file, line))
            return ptr;
        label = kMemTempOverflow;
    }
    void* ptr = AllocatorForRequest(label)->Allocate(size, int(align), label, options, file, line);
    if (ptr == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, int(align), label, line, file);
    return ptr;
}

void MemoryManager::Deallocate(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    // The common case first: a regular named label whose allocator owns the block.
    if (__builtin_expect(label > kMemTempOverflow && label < kMemLabelCount && IsInitialized(), 1))
    {
        if (!LabelAllocator(label)->TryDeallocate(ptr))
            DeallocateByPointer(ptr);
        return;
    }
    if (!IsInitialized())
    {
        DeallocateByPointer(ptr);
        return;
    }
    if (label == kMemTempAlloc)
    {
        DeallocateTemp(ptr);
        return;
    }
    if (label == kMemTempJobAlloc)
    {
        // Checks its own header, and logs a pointer that is not a live block of it.
        LabelAllocator(kMemTempJobAlloc)->Deallocate(ptr);
        return;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator != nullptr && allocator->TryDeallocate(ptr))
        return;
    DeallocateByPointer(ptr);
}

void MemoryManager::DeallocateTemp(void* ptr)
{
    if (m_ThreadTempAllocator->IsAssigned())
    {
        // Reports (and keeps) a block of another thread's stack.
        if (m_ThreadTempAllocator->TryDeallocate(ptr))
            return;
    }
    else
    {
        // A thread without a stack allocated its TempAlloc blocks under TempOverflow.
        if (LabelAllocator(kMemTempOverflow)->TryDeallocate(ptr))
            return;
    }
    DeallocateByPointer(ptr);
}

void MemoryManager::DeallocateByPointer(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (BaseAllocator* owner = GetAllocatorContainingPtr(ptr))
    {
        owner->Deallocate(ptr);
        return;
    }
    if (!IsInitialized())
        return;
    // A small-block page holds no system block: what lies there is a freed block (freed twice),
    // or one of an allocator that was destroyed.
    if (SmallBlockPages::Contains(ptr))
    {
        EmitLogMessage("A block that is no longer live was freed; it is left alone", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return;
    }
    if (m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->IsInAnotherThreadsStack(ptr))
    {
        EmitLogMessage("A TempAlloc block was freed on a thread other than the one that allocated it; the block is not released",
                       0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return;
    }
    free(ptr);
}

BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* ptr)
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsAssigned() && allocator->Contains(ptr))
            return allocator;
    }
    if (m_Bootstrap->Contains(ptr))
        return m_Bootstrap;
    {
        Mutex::AutoLock lock(m_CustomMutex);
        for (std::atomic<uintptr_t>& slot : m_CustomAllocators)
        {
            uintptr_t value = slot.load(std::memory_order_acquire);
            if (value > uintptr_t(kCustomAllocatorSlots) && reinterpret_cast<BaseAllocator*>(value)->Contains(ptr))
                return reinterpret_cast<BaseAllocator*>(value);
        }
    }
    if (m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->Contains(ptr))
        return m_ThreadTempAllocator;
    return nullptr;
}

void* MemoryManager::Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(ptr, label);
        return nullptr;
    }
    size_t align = RoundAllocationAlignment(alignment);
    if (!CheckRequest(size, align, options))
        return nullptr;
    if (!IsInitialized())
        return m_Bootstrap->Reallocate(ptr, size, int(align), label, options, file, line);

    bool copes = (options & kAllocateOptionReturnNullIfOutOfMemory) != 0;
    void* result = nullptr;
    if (label == kMemTempAlloc && m_ThreadTempAllocator->IsAssigned())
    {
        result = m_ThreadTempAllocator->Reallocate(ptr, size, int(align), label, options, file, line);
    }
    else if (label == kMemTempJobAlloc)
    {
        result = LabelAllocator(kMemTempJobAlloc)->Reallocate(ptr, size, int(align), label, options, file, line);
    }
    else
    {
        if (label == kMemTempAlloc)
            label = kMemTempOverflow;
        BaseAllocator* allocator = AllocatorForRequest(label);
        if (allocator->Contains(ptr))
        {
            result = allocator->Reallocate(ptr, size, int(align), label, options, file, line);
        }
        else
        {
            // Allocated before initialisation or under another label: move it across.
            BaseAllocator* owner = GetAllocatorContainingPtr(ptr);
            if (owner == nullptr)
            {
                EmitLogMessage("Reallocation of a block that no allocator owns", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
                return nullptr;
            }
            result = allocator->Allocate(size, int(align), label, options, file, line);
            if (result != nullptr)
            {
                size_t oldSize = owner->GetPtrSize(ptr);
                memcpy(result, ptr, oldSize < size ? oldSize : size);
                owner->Deallocate(ptr);
            }
        }
    }
    if (result == nullptr && !copes)
        ReportOutOfMemory(size, int(align), label, line, file);
    return result;
}

void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_NumAllocators >= kMaxRegisteredAllocators)
        __builtin_trap();
    m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryManager::InitializeAllocators()
{
    DefaultAllocator* defaultAllocator = ArenaNew<DefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    for (int label = 0; label < kMemLabelCount; ++label)
        SetLabelAllocator(MemoryLabel(label), defaultAllocator);

    ThreadsafeLinearAllocator* jobAllocator = ArenaNew<ThreadsafeLinearAllocator>(int(256 * kKiB), 64, "ALLOC_TEMP_JOB");
    RegisterAllocator(jobAllocator);
    SetLabelAllocator(kMemTempJobAlloc, jobAllocator);

    IphoneNewLabelAllocator* newDelete = ArenaNew<IphoneNewLabelAllocator>("IOS new_delete");
    RegisterAllocator(newDelete);
    SetLabelAllocator(kMemNewDelete, newDelete);

    DefaultAllocator* gameObjects = ArenaNew<DefaultAllocator>("ALLOC_GAMEOBJECT");
    RegisterAllocator(gameObjects);
    SetLabelAllocator(kMemBaseObject, gameObjects);

    DefaultAllocator* gfx = ArenaNew<DefaultAllocator>("ALLOC_GFX");
    RegisterAllocator(gfx);
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture})
        SetLabelAllocator(label, gfx);

    DefaultAllocator* profiler = ArenaNew<DefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(profiler);
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        SetLabelAllocator(label, profiler);

    ThreadTempAllocator* threadTemp = ArenaNew<ThreadTempAllocator>("ALLOC_TEMP_THREAD");
    m_ThreadTempAllocator = threadTemp;
    SetLabelAllocator(kMemTempAlloc, threadTemp);
    RegisterAllocator(threadTemp);

    // The labels of the general-purpose heaps get their small blocks inline.
    for (int label = 0; label < kMemLabelCount; ++label)
        for (DefaultAllocator* heap : {defaultAllocator, gameObjects, gfx, profiler})
            if (LabelAllocator(MemoryLabel(label)) == heap)
                m_SmallHeaps[label].store(heap->GetSmallBlockHeap(), std::memory_order_relaxed);
    m_SmallHeaps[kMemNewDelete].store(newDelete->GetSmallBlockHeap(), std::memory_order_relaxed);
    m_TempJobAllocator.store(jobAllocator, std::memory_order_relaxed);

    m_MainThreadAllocatorsInitialized.store(true, std::memory_order_release);
    m_Initialized.store(true, std::memory_order_release);
}

void MemoryManager::ThreadInitialize(size_t size)
{
    bool mainThread = CurrentThread::IsMainThread();
    bool first = !IsInitialized();
    if (first)
    {
        if (!mainThread)
        {
            EmitLogMessage("A thread started before the memory manager was initialised gets no temporary allocator",
                           0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
            return;
        }
        InitializeAllocators();
    }
    if (m_ThreadTempAllocator->IsAssigned())
        return;
    if (size == 0)
        size = (mainThread && first) ? kMiB : 64 * kKiB;
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return;
    StackAllocator* stack = new (memory) StackAllocator(size, mainThread ? kMemTempJobAlloc : kMemTempOverflow, "ALLOC_TEMP_THREAD");
    m_ThreadTempAllocator->ThreadInitialize(stack);
}

void MemoryManager::ThreadCleanup()
{
    if (!IsInitialized())
        return;
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (!CurrentThread::IsMainThread())
        return;

    // Back to the bootstrap heap for everything that still happens during process exit. The
    // allocators are not destroyed: static destructors still free blocks of theirs, and the
    // ownership search keeps finding them, so those blocks are released instead of leaking.
    // Other threads may still be allocating: each label switches atomically, and a request that
    // passed the initialised check before the switch is served by the allocator it read, which
    // stays alive (the thread stacks' allocator too, so it is kept rather than cleared).
    for (std::atomic<SmallBlockHeap*>& heap : m_SmallHeaps)
        heap.store(nullptr, std::memory_order_relaxed);
    m_TempJobAllocator.store(nullptr, std::memory_order_relaxed);
    m_Initialized.store(false, std::memory_order_release);
    m_MainThreadAllocatorsInitialized.store(false, std::memory_order_release);
    for (int label = 0; label < kMemLabelCount; ++label)
        SetLabelAllocator(MemoryLabel(label), m_Bootstrap);
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

void MemoryManager::ThreadFrameMaintenance()
{
    if (m_ThreadTempAllocator != nullptr)
        m_ThreadTempAllocator->FrameMaintenance(false);
}

void MemoryManager::SetTempAllocatorSize(size_t size)
{
    if (m_ThreadTempAllocator == nullptr)
        return;
    if (StackAllocator* stack = m_ThreadTempAllocator->GetCurrentAllocator())
        stack->SetBlockSize(size);
}

MemoryLabel MemoryManager::AddCustomAllocator(BaseAllocator* allocator)
{
    if (allocator == nullptr)
        return -1;
    Mutex::AutoLock lock(m_CustomMutex);
    uintptr_t slot = m_FirstFreeCustomSlot;
    if (slot >= uintptr_t(kCustomAllocatorSlots))
    {
        EmitLogMessage("All custom allocator slots are in use", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return -1;
    }
    m_FirstFreeCustomSlot = m_CustomAllocators[slot].load(std::memory_order_relaxed);
    m_CustomAllocators[slot].store(reinterpret_cast<uintptr_t>(allocator), std::memory_order_release);
    return MemoryLabel(kMemFirstCustomLabel + slot);
}

void MemoryManager::RemoveCustomAllocator(MemoryLabel label)
{
    if (label < kMemFirstCustomLabel || label >= kMemFirstCustomLabel + kCustomAllocatorSlots)
        return;
    Mutex::AutoLock lock(m_CustomMutex);
    uintptr_t slot = uintptr_t(label - kMemFirstCustomLabel);
    if (m_CustomAllocators[slot].load(std::memory_order_relaxed) <= uintptr_t(kCustomAllocatorSlots))
        return;
    m_CustomAllocators[slot].store(m_FirstFreeCustomSlot, std::memory_order_release);
    m_FirstFreeCustomSlot = slot;
}

// Free functions used by all code.

void* NewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

void* ReallocateWithLabel(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}

void DeleteWithLabel(void* ptr, MemoryLabel label) noexcept { GetMemoryManager().Deallocate(ptr, label); }
