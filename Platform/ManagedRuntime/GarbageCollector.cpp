#include "Platform/ManagedRuntime/GarbageCollector.h"
#define GC_THREADS 1
#define GC_NO_THREAD_REDIRECTS 1
#include <gc/gc.h>
#include <pthread.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/MonitorRecord.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Threads/Thread.h"

struct ManagedThread
{
    pthread_t id;
    bool unregisterOnDetach;
};

namespace
{
    std::atomic<bool> s_Initialized{false};
    pthread_t s_CollectorMainThread;
    thread_local ManagedThread* t_CurrentThread = nullptr;

    // Finalizer client data bits.
    constexpr uintptr_t kFinalizeManaged = 1;
    constexpr uintptr_t kReleaseMonitor = 2;

    void WarnProc(char* message, GC_word argument)
    {
        // Large allocations and similar notices are expected with 100 MB heaps; keep them quiet.
        (void)message;
        (void)argument;
    }

    // ---- Finalizer thread ----
    struct FinalizerThreadState
    {
        Thread thread;
        Semaphore work;
        Semaphore drained;
        Mutex drainLock;
        std::atomic<bool> quit{false};
        std::atomic<bool> drainRequested{false};
    };
    FinalizerThreadState* s_Finalizer;
    std::atomic<uintptr_t> s_FinalizerThreadId{0};

    void NotifyFinalizers()
    {
        if (FinalizerThreadState* state = s_Finalizer)
            state->work.Signal();
    }

    void* FinalizerThreadMain(void* data)
    {
        FinalizerThreadState* state = static_cast<FinalizerThreadState*>(data);
        ManagedThread* attached = ManagedThreadAttach();
        s_FinalizerThreadId.store(reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(pthread_self())), std::memory_order_release);
        for (;;)
        {
            state->work.WaitForSignal();
            while (GC_should_invoke_finalizers())
                GC_invoke_finalizers();
            if (state->drainRequested.exchange(false, std::memory_order_acq_rel))
                state->drained.Signal();
            if (state->quit.load(std::memory_order_acquire))
                break;
        }
        s_FinalizerThreadId.store(0, std::memory_order_release);
        ManagedThreadDetach(attached);
        return nullptr;
    }

    void FinalizeManagedObject(void* memory, void* clientData)
    {
        ManagedObjectHeader* object = static_cast<ManagedObjectHeader*>(memory);
        uintptr_t what = reinterpret_cast<uintptr_t>(clientData);
        if ((what & kFinalizeManaged) != 0)
        {
            try
            {
                const VirtualSlot& slot = object->klass->vtable[1];
                void* code = slot.code != nullptr ? slot.code : GetMethodCode(slot.method);
                reinterpret_cast<void (*)(ManagedObjectHeader*, const MethodRecord*)>(code)(object, slot.method);
            }
            catch (const KavrelExceptionWrapper& wrapper)
            {
                char* text = StringToUtf8(wrapper.exception->message);
                std::string fallback = FormatString("Exception in finalizer of '%s': %s", object->klass->name, text != nullptr ? text : "");
                FreeNative(text);
                ManagedRuntimeInternal::ReportUnhandledException(wrapper.exception, fallback.c_str());
            }
        }
        if ((what & kReleaseMonitor) != 0)
        {
            void* monitor = object->monitor.exchange(nullptr, std::memory_order_acq_rel);
            if (monitor != nullptr)
                VexelDeleteWithLabel(static_cast<MonitorRecord*>(monitor), kMemMono);
        }
    }

    // ---- Handles ----
    constexpr uint32_t kChunkBits = 12;
    constexpr uint32_t kChunkSize = 1u << kChunkBits;
    constexpr uint32_t kMaxChunks = 16384;

    struct HandleEntry
    {
        // Strong: the object. Weak: the hidden pointer, cleared by the collector.
        std::atomic<GC_word> value;
        uint8_t type;
        bool used;
    };
    struct HandleChunk
    {
        HandleEntry entries[kChunkSize];
    };

    std::atomic<HandleChunk*> s_Chunks[kMaxChunks];
    uint32_t s_NextUnused;
    uint32_t* s_FreeList;
    int32_t s_FreeCount;

    Mutex& HandleLock()
    {
        static Mutex* lock = new (VEXEL_MALLOC(kMemGarbageCollector, sizeof(Mutex))) Mutex();
        return *lock;
    }

    HandleEntry* EntryOf(uint32_t handle)
    {
        if (handle == 0)
            return nullptr;
        uint32_t index = handle - 1;
        if ((index >> kChunkBits) >= kMaxChunks)
            return nullptr;
        HandleChunk* chunk = s_Chunks[index >> kChunkBits].load(std::memory_order_acquire);
        return chunk != nullptr ? &chunk->entries[index & (kChunkSize - 1)] : nullptr;
    }

    uint32_t NewHandle(ManagedObjectHeader* object, GCHandleType type)
    {
        Mutex::AutoLock lock(HandleLock());
        uint32_t index;
        if (s_FreeCount > 0)
            index = s_FreeList[--s_FreeCount];
        else
        {
            index = s_NextUnused;
            if ((index >> kChunkBits) >= kMaxChunks)
            {
                ErrorString("Out of collector handles");
                return 0;
            }
            if (s_Chunks[index >> kChunkBits].load(std::memory_order_relaxed) == nullptr)
            {
                HandleChunk* chunk = static_cast<HandleChunk*>(GC_MALLOC_UNCOLLECTABLE(sizeof(HandleChunk)));
                std::memset(static_cast<void*>(chunk), 0, sizeof(HandleChunk));
                s_Chunks[index >> kChunkBits].store(chunk, std::memory_order_release);
            }
            ++s_NextUnused;
        }
        HandleEntry* entry = EntryOf(index + 1);
        entry->type = static_cast<uint8_t>(type);
        entry->used = true;
        if (type == kGCHandleWeak || type == kGCHandleWeakTrackResurrection)
        {
            entry->value.store(object != nullptr ? GC_HIDE_POINTER(object) : 0, std::memory_order_release);
            if (object != nullptr)
            {
                if (type == kGCHandleWeak)
                    GC_general_register_disappearing_link(reinterpret_cast<void**>(&entry->value), object);
                else
                    GC_register_long_link(reinterpret_cast<void**>(&entry->value), object);
            }
        }
        else
            entry->value.store(reinterpret_cast<GC_word>(object), std::memory_order_release);
        return index + 1;
    }

    void* RevealWeak(void* data)
    {
        GC_word hidden = static_cast<HandleEntry*>(data)->value.load(std::memory_order_acquire);
        return hidden != 0 ? GC_REVEAL_POINTER(hidden) : nullptr;
    }

    // ---- Liveness ----
    struct PointerSet
    {
        uintptr_t* slots = nullptr;
        size_t capacity = 0;
        size_t count = 0;

        bool Insert(uintptr_t value)
        {
            if ((count + 1) * 2 > capacity)
                Grow();
            size_t mask = capacity - 1;
            size_t i = (value >> 4) * 0x9E3779B97F4A7C15ull & mask;
            while (slots[i] != 0)
            {
                if (slots[i] == value)
                    return false;
                i = (i + 1) & mask;
            }
            slots[i] = value;
            ++count;
            return true;
        }
        void Grow()
        {
            size_t newCapacity = capacity == 0 ? 1024 : capacity * 2;
            uintptr_t* old = slots;
            size_t oldCapacity = capacity;
            slots = static_cast<uintptr_t*>(VEXEL_MALLOC(kMemGarbageCollector, newCapacity * sizeof(uintptr_t)));
            std::memset(slots, 0, newCapacity * sizeof(uintptr_t));
            capacity = newCapacity;
            count = 0;
            for (size_t i = 0; i < oldCapacity; ++i)
                if (old[i] != 0)
                    Insert(old[i]);
            if (old != nullptr)
                VEXEL_FREE(kMemGarbageCollector, old);
        }
    };
}

// Collection is disabled for the whole walk, so the walk's own tables may hold references.
struct LivenessState
{
    ManagedClassRecord* filter;
    int32_t batchSize;
    LivenessReportCallback report;
    void* userData;
    LivenessWorldCallback onWorldStart;
    PointerSet visited;
    ManagedObjectHeader** batch;
    int32_t batchCount;
    ManagedObjectHeader** stack;
    int32_t stackCount;
    int32_t stackCapacity;
};

namespace
{
    void Push(LivenessState* state, ManagedObjectHeader* object)
    {
        if (object == nullptr || GC_base(object) != object || !state->visited.Insert(reinterpret_cast<uintptr_t>(object)))
            return;
        if (state->stackCount == state->stackCapacity)
        {
            state->stackCapacity = state->stackCapacity == 0 ? 256 : state->stackCapacity * 2;
            state->stack = static_cast<ManagedObjectHeader**>(
                VEXEL_REALLOC(kMemGarbageCollector, state->stack, sizeof(ManagedObjectHeader*) * state->stackCapacity));
        }
        state->stack[state->stackCount++] = object;
    }

    void Flush(LivenessState* state)
    {
        if (state->batchCount > 0 && state->report != nullptr)
            state->report(state->batch, state->batchCount, state->userData);
        state->batchCount = 0;
    }

    void PushReferencesAt(LivenessState* state, char* base, const uint32_t* offsets, int32_t count, uint32_t bias)
    {
        for (int32_t i = 0; i < count; ++i)
            Push(state, *reinterpret_cast<ManagedObjectHeader**>(base + offsets[i] - bias));
    }

    void Drain(LivenessState* state)
    {
        while (state->stackCount > 0)
        {
            ManagedObjectHeader* object = state->stack[--state->stackCount];
            ManagedClassRecord* klass = object->klass;
            if (state->filter == nullptr || ClassIsSubclassOf(klass, state->filter))
            {
                state->batch[state->batchCount++] = object;
                if (state->batchCount == state->batchSize)
                    Flush(state);
            }
            if (!klass->HasFlag(kClassHasReferences))
                continue;
            if (klass->HasFlag(kClassArray))
            {
                ManagedArray* array = static_cast<ManagedArray*>(object);
                ManagedClassRecord* element = klass->elementClass;
                char* data = static_cast<char*>(array->Elements());
                uint32_t length = static_cast<uint32_t>(array->length);
                for (uint32_t i = 0; i < length; ++i)
                {
                    if (!element->IsValueType())
                        Push(state, reinterpret_cast<ManagedObjectHeader**>(data)[i]);
                    else
                        PushReferencesAt(state, data + static_cast<size_t>(i) * klass->elementSize, element->referenceOffsets,
                                         element->referenceOffsetCount, sizeof(ManagedObjectHeader));
                }
                continue;
            }
            if (klass->IsValueType())
                PushReferencesAt(state, reinterpret_cast<char*>(object), klass->referenceOffsets, klass->referenceOffsetCount, 0);
            else
                PushReferencesAt(state, reinterpret_cast<char*>(object), klass->referenceOffsets, klass->referenceOffsetCount, 0);
        }
    }

    void WalkStatics(LivenessState* state, ManagedClassRecord* klass)
    {
        if (klass->HasFlag(kClassLayoutDone) && klass->staticFields != nullptr)
            PushReferencesAt(state, static_cast<char*>(klass->staticFields), klass->staticReferenceOffsets,
                             klass->staticReferenceOffsetCount, 0);
        for (ManagedClassRecord* instance = klass->firstGenericInstance.load(std::memory_order_acquire); instance != nullptr;
             instance = instance->nextGenericInstance)
            WalkStatics(state, instance);
    }
}

void GCInitialize()
{
    if (s_Initialized.load(std::memory_order_acquire))
        return;
    GC_set_finalize_on_demand(1);
    GC_set_finalizer_notifier(&NotifyFinalizers);
    GC_set_warn_proc(&WarnProc);
    GC_INIT();
    GC_allow_register_threads();
    s_CollectorMainThread = pthread_self();
    s_Initialized.store(true, std::memory_order_release);
}

bool GCIsInitialized()
{
    return s_Initialized.load(std::memory_order_acquire);
}

void* GCAllocate(size_t size, bool scanned)
{
    void* memory = scanned ? GC_MALLOC(size) : GC_MALLOC_ATOMIC(size);
    if (memory == nullptr)
    {
        ErrorString(FormatString("Out of managed memory allocating %zu bytes", size).c_str());
        RaiseManagedException(GetOutOfMemoryException());
    }
    // Atomic memory comes back uncleared.
    if (!scanned)
        std::memset(memory, 0, size);
    return memory;
}

void* GCAllocateUncollectable(size_t size)
{
    void* memory = GC_MALLOC_UNCOLLECTABLE(size);
    if (memory != nullptr)
        std::memset(memory, 0, size);
    return memory;
}

void GCFreeUncollectable(void* memory)
{
    if (memory != nullptr)
        GC_FREE(memory);
}

void GCRegisterFinalizer(ManagedObjectHeader* object)
{
    GC_register_finalizer_no_order(object, &FinalizeManagedObject, reinterpret_cast<void*>(kFinalizeManaged), nullptr, nullptr);
}

void GCRegisterMonitorRelease(ManagedObjectHeader* object)
{
    GC_finalization_proc oldProc = nullptr;
    void* oldData = nullptr;
    GC_register_finalizer_no_order(object, &FinalizeManagedObject, reinterpret_cast<void*>(kReleaseMonitor), &oldProc, &oldData);
    if (oldProc == &FinalizeManagedObject)
        GC_register_finalizer_no_order(object, &FinalizeManagedObject,
                                       reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(oldData) | kReleaseMonitor), nullptr, nullptr);
}

void GCCollect()
{
    GC_gcollect();
}

void GCWaitForPendingFinalizers()
{
    FinalizerThreadState* state = s_Finalizer;
    if (state == nullptr)
    {
        while (GC_should_invoke_finalizers())
            GC_invoke_finalizers();
        return;
    }
    Mutex::AutoLock lock(state->drainLock);
    state->drainRequested.store(true, std::memory_order_release);
    state->work.Signal();
    state->drained.WaitForSignal();
}

size_t GCGetHeapSize()
{
    return GC_get_heap_size();
}

size_t GCGetUsedSize()
{
    return GC_get_heap_size() - GC_get_free_bytes();
}

size_t GCGetTotalAllocatedBytes() { return GC_get_total_bytes(); }

void GCDisable()
{
    GC_disable();
}

void GCEnable()
{
    GC_enable();
}

uint32_t GCHandleNew(ManagedObjectHeader* object, bool pinned)
{
    return NewHandle(object, pinned ? kGCHandlePinned : kGCHandleNormal);
}

uint32_t GCHandleNewWeak(ManagedObjectHeader* object, bool trackResurrection)
{
    return NewHandle(object, trackResurrection ? kGCHandleWeakTrackResurrection : kGCHandleWeak);
}

ManagedObjectHeader* GCHandleGetTarget(uint32_t handle)
{
    HandleEntry* entry = EntryOf(handle);
    if (entry == nullptr)
        return nullptr;
    if (entry->type == kGCHandleWeak || entry->type == kGCHandleWeakTrackResurrection)
        return static_cast<ManagedObjectHeader*>(GC_call_with_alloc_lock(&RevealWeak, entry));
    return reinterpret_cast<ManagedObjectHeader*>(entry->value.load(std::memory_order_acquire));
}

GCHandleType GCHandleGetType(uint32_t handle)
{
    HandleEntry* entry = EntryOf(handle);
    return entry != nullptr ? static_cast<GCHandleType>(entry->type) : kGCHandleNormal;
}

void GCHandleFree(uint32_t handle)
{
    HandleEntry* entry = EntryOf(handle);
    if (entry == nullptr)
        return;
    Mutex::AutoLock lock(HandleLock());
    if (!entry->used)
        return;
    if (entry->type == kGCHandleWeak)
        GC_unregister_disappearing_link(reinterpret_cast<void**>(&entry->value));
    else if (entry->type == kGCHandleWeakTrackResurrection)
        GC_unregister_long_link(reinterpret_cast<void**>(&entry->value));
    entry->value.store(0, std::memory_order_release);
    entry->used = false;
    AppendToRecordArray(s_FreeList, s_FreeCount, handle - 1);
}

bool GCRegisterCurrentThread()
{
    GC_stack_base base;
    if (GC_get_stack_base(&base) != GC_SUCCESS)
        return false;
    return GC_register_my_thread(&base) == GC_SUCCESS;
}

void GCUnregisterCurrentThread()
{
    GC_unregister_my_thread();
}

ManagedThread* ManagedThreadAttach()
{
    if (t_CurrentThread != nullptr)
        return t_CurrentThread;
    GCInitialize();
    bool registered = GCRegisterCurrentThread();
    ManagedThread* thread = VexelNewWithLabel<ManagedThread>(kMemMono, __FILE__, __LINE__);
    thread->id = pthread_self();
    // The thread that started the collector stays registered with it for the process.
    thread->unregisterOnDetach = registered && !pthread_equal(thread->id, s_CollectorMainThread);
    t_CurrentThread = thread;
    return thread;
}

void ManagedThreadDetach(ManagedThread* thread)
{
    if (thread == nullptr || thread != t_CurrentThread)
        return;
    if (thread->unregisterOnDetach)
        GCUnregisterCurrentThread();
    t_CurrentThread = nullptr;
    VexelDeleteWithLabel(thread, kMemMono);
}

ManagedThread* ManagedThreadCurrent()
{
    return t_CurrentThread;
}

void ManagedRuntimeInternal::StartFinalizerThread()
{
    if (s_Finalizer != nullptr)
        return;
    FinalizerThreadState* state = VexelNewWithLabel<FinalizerThreadState>(kMemGarbageCollector, __FILE__, __LINE__);
    state->thread.SetName("Finalizer");
    s_Finalizer = state;
    state->thread.Run(&FinalizerThreadMain, state);
}

void ManagedRuntimeInternal::StopFinalizerThread()
{
    FinalizerThreadState* state = s_Finalizer;
    if (state == nullptr)
        return;
    GCWaitForPendingFinalizers();
    state->quit.store(true, std::memory_order_release);
    state->work.Signal();
    state->thread.WaitForExit();
    s_Finalizer = nullptr;
    VexelDeleteWithLabel(state, kMemGarbageCollector);
}

bool GCIsFinalizerThread()
{
    return s_FinalizerThreadId.load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(pthread_self()));
}

LivenessState* LivenessBegin(ManagedClassRecord* filter, int32_t batchSize, LivenessReportCallback report, void* userData,
                             LivenessWorldCallback onWorldStop, LivenessWorldCallback onWorldStart)
{
    GC_disable();
    if (onWorldStop != nullptr)
        onWorldStop();
    LivenessState* state = VexelNewWithLabel<LivenessState>(kMemGarbageCollector, __FILE__, __LINE__);
    state->filter = filter;
    state->batchSize = batchSize > 0 ? batchSize : 1;
    state->report = report;
    state->userData = userData;
    state->onWorldStart = onWorldStart;
    state->batch = static_cast<ManagedObjectHeader**>(VEXEL_MALLOC(kMemGarbageCollector, sizeof(ManagedObjectHeader*) * state->batchSize));
    state->batchCount = 0;
    state->stack = nullptr;
    state->stackCount = 0;
    state->stackCapacity = 0;
    return state;
}

void LivenessFromStatics(LivenessState* state)
{
    for (ManagedImage* image = ManagedRuntimeInternal::FirstImage(); image != nullptr; image = image->next)
        for (ManagedClassRecord* klass = image->firstClass; klass != nullptr; klass = klass->nextInImage)
            WalkStatics(state, klass);
    Drain(state);
    Flush(state);
}

void LivenessFromRoot(ManagedObjectHeader* root, LivenessState* state)
{
    Push(state, root);
    Drain(state);
    Flush(state);
}

void LivenessEnd(LivenessState* state)
{
    Flush(state);
    LivenessWorldCallback onWorldStart = state->onWorldStart;
    if (state->visited.slots != nullptr)
        VEXEL_FREE(kMemGarbageCollector, state->visited.slots);
    VEXEL_FREE(kMemGarbageCollector, state->stack);
    VEXEL_FREE(kMemGarbageCollector, state->batch);
    VexelDeleteWithLabel(state, kMemGarbageCollector);
    if (onWorldStart != nullptr)
        onWorldStart();
    GC_enable();
}
