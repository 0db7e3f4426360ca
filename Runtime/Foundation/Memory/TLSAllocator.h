// The allocator of TempAlloc ("ALLOC_TEMP_THREAD"): forwards to the calling thread's own
// allocator (a StackAllocator), registered per thread by ThreadInitialize. One instance only.
#pragma once
#include <new>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Mutex.h"

template<class UnderlyingAllocator>
class TLSAllocator : public BaseAllocator
{
public:
    enum { kMaxThreads = 128 };

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override
    {
        UnderlyingAllocator* stack = Slot();
        return stack != nullptr ? stack->Allocate(size, alignment, label, options, file, line) : nullptr;
    }
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override
    {
        UnderlyingAllocator* stack = Slot();
        return stack != nullptr ? stack->Reallocate(ptr, size, alignment, label, options, file, line) : nullptr;
    }
    void Deallocate(void* ptr) override { TryDeallocate(ptr); }
    // A block in another thread's stack is reported as an error and left alone (true).
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) override
    {
        UnderlyingAllocator* stack = Slot();
        return stack != nullptr && stack->Contains(ptr);
    }
    size_t GetPtrSize(const void* ptr) override
    {
        UnderlyingAllocator* stack = Slot();
        return stack != nullptr ? stack->GetPtrSize(ptr) : 0;
    }
    bool IsAssigned() const override { return Slot() != nullptr; }

    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;

    // Installs allocator as the calling thread's own.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Destroys the calling thread's allocator and frees it under the label Manager.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override
    {
        if (UnderlyingAllocator* stack = Slot())
            stack->FrameMaintenance(cleanup);
    }

    UnderlyingAllocator* GetCurrentAllocator() const { return Slot(); }
    // Whether ptr lies in the stack of a thread other than the calling one.
    bool IsInAnotherThreadsStack(const void* ptr);

private:
    // Never destroyed: a thread starting while the process exits (a worker, the finalizer)
    // registers its stack under this lock after static destructors have begun.
    static Mutex& TableMutex()
    {
        alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
        static Mutex* mutex = new (storage) Mutex;
        return *mutex;
    }

    template<class Getter>
    size_t Sum(Getter getter) const
    {
        Mutex::AutoLock lock(TableMutex());
        size_t total = 0;
        for (UnderlyingAllocator* stack : m_Table)
            if (stack != nullptr)
                total += (stack->*getter)();
        return total;
    }

    // The calling thread's allocator lives in the underlying class, where the memory manager's
    // inline TempAlloc path reads it.
    static UnderlyingAllocator*& Slot() { return UnderlyingAllocator::t_ThreadStack; }
    static inline int s_Instances = 0;
    UnderlyingAllocator* m_Table[kMaxThreads];
};

template<class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    for (UnderlyingAllocator*& entry : m_Table)
        entry = nullptr;
    Mutex::AutoLock lock(TableMutex());
    if (s_Instances++ > 0)
        EmitLogMessage("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
}

template<class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::~TLSAllocator()
{
    Mutex::AutoLock lock(TableMutex());
    --s_Instances;
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::TryDeallocate(void* ptr)
{
    UnderlyingAllocator* stack = Slot();
    if (stack != nullptr && stack->TryDeallocate(ptr))
        return true;
    if (!IsInAnotherThreadsStack(ptr))
        return false;
    EmitLogMessage("A TempAlloc block was freed on a thread other than the one that allocated it; the block is not released",
                   0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
    return true;
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::IsInAnotherThreadsStack(const void* ptr)
{
    UnderlyingAllocator* own = Slot();
    Mutex::AutoLock lock(TableMutex());
    for (UnderlyingAllocator* stack : m_Table)
        if (stack != nullptr && stack != own && stack->BlockContains(ptr))
            return true;
    return false;
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetAllocatedMemorySize() const { return Sum(&UnderlyingAllocator::GetAllocatedMemorySize); }

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetReservedMemorySize() const { return Sum(&UnderlyingAllocator::GetReservedMemorySize); }

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetBookKeepingMemorySize() const { return Sum(&UnderlyingAllocator::GetBookKeepingMemorySize); }

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadInitialize(BaseAllocator* allocator)
{
    UnderlyingAllocator* stack = static_cast<UnderlyingAllocator*>(allocator);
    Slot() = stack;
    Mutex::AutoLock lock(TableMutex());
    for (UnderlyingAllocator*& entry : m_Table)
        if (entry == nullptr)
        {
            entry = stack;
            return;
        }
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadCleanup()
{
    UnderlyingAllocator* stack = Slot();
    if (stack == nullptr)
        return;
    Slot() = nullptr;
    {
        Mutex::AutoLock lock(TableMutex());
        for (UnderlyingAllocator*& entry : m_Table)
            if (entry == stack)
                entry = nullptr;
    }
    stack->~UnderlyingAllocator();
    GetMemoryManager().Deallocate(stack, kMemManager);
}
