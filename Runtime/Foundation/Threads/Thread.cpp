#include "Runtime/Foundation/Threads/Thread.h"
#include <cerrno>
#include <sched.h>
#include "Platform/Darwin/ThreadName.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    // Processor affinity and the per-thread exit hook of the platform: nothing to do on this one.
    void PlatformSetThreadAffinity(int32_t) {}
    void PlatformThreadExit() {}

    void* ThreadStartRoutine(void* thread)
    {
        return ThreadMain(static_cast<Thread*>(thread));
    }
}

Thread::Thread() = default;
Thread::~Thread() = default;

void Thread::Run(EntryFunction entry, void* userData, uint32_t stackSize, int32_t processorMask)
{
    m_QuitRequested.store(false, std::memory_order_seq_cst);
    m_Entry = entry;
    m_UserData = userData;
    m_ProcessorMask = processorMask;
    m_Running.store(true, std::memory_order_seq_cst);
    m_SetUp.store(false, std::memory_order_seq_cst);
    m_Started.store(false, std::memory_order_seq_cst);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    // The handle is written by the platform before the new thread starts, so the thread may read it.
    int result = pthread_create(&m_Thread, &attributes, &ThreadStartRoutine, this);
    pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        // No thread will ever clear the flag; leaving it set would make waiting callers spin forever.
        m_Thread = 0;
        m_Running.store(false, std::memory_order_seq_cst);
        EmitLogMessage(FormatString("Failed to create thread '%s': %d", m_Name ? m_Name : "(null)", result).c_str(),
                       0, "", 0, kLogModeError, 0, 0, 0);
        return;
    }
    while (!m_SetUp.load(std::memory_order_acquire))
        sched_yield();

    int policy;
    sched_param parameter;
    if (pthread_getschedparam(m_Thread, &policy, &parameter) == 0)
        m_DefaultPriority = parameter.sched_priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority(m_Priority);
    PlatformSetThreadAffinity(processorMask);
    m_Started.store(true, std::memory_order_release);
}

void Thread::WaitForExit(uint32_t flags)
{
    if (IsRunning() && (flags & kThreadWaitSignalQuit) != 0)
    {
        m_QuitRequested.store(true, std::memory_order_seq_cst);
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    Join();
    m_Running.store(false, std::memory_order_seq_cst);
}

void Thread::Join()
{
    bool self = m_Thread != 0 && pthread_equal(m_Thread, pthread_self()) != 0;
    if (self)
        EmitLogMessage(FormatString("***Thread '%s' tried to join itself!***", m_Name ? m_Name : "(null)").c_str(),
                       0, "", 0, kLogModeError, 0, 0, 0);
    if (m_Thread == 0)
        return;
    // Joining the calling thread is undefined for the platform; report it as the deadlock it would be.
    int result = self ? EDEADLK : pthread_join(m_Thread, nullptr);
    if (result != 0)
        EmitLogMessage(FormatString("Error joining threads: %d", result).c_str(), 0, "", 0, kLogModeError, 0, 0, 0);
    // A thread that tried to join itself is still to be joined by its owner; forgetting the handle
    // would leave it unreaped and its owner unable to wait for it.
    if (!self)
        m_Thread = 0;
}

void Thread::SignalQuit()
{
    m_QuitRequested.store(true, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void Thread::SetPriority(int32_t priority)
{
    if (priority == m_Priority)
        return;
    m_Priority = priority;
    if (IsRunning())
        ApplyPriority(priority);
}

int Thread::ComputeSchedulingPriority(int32_t priority, int policyMin, int policyMax, int defaultPriority)
{
    switch (priority)
    {
        case kHighestPriority: return policyMax;
        case kNormalPriority: return defaultPriority;
        case kBelowNormalPriority: return policyMin + (defaultPriority - policyMin) / 2;
        default: return policyMin; // lowest, and 3, which has no level of its own
    }
}

void Thread::ApplyPriority(int32_t priority)
{
    if (m_Thread == 0)
        return;
    int policy;
    sched_param parameter;
    if (pthread_getschedparam(m_Thread, &policy, &parameter) != 0)
        return;
    int target = ComputeSchedulingPriority(priority, sched_get_priority_min(policy), sched_get_priority_max(policy), m_DefaultPriority);
    if (target == parameter.sched_priority)
        return;
    parameter.sched_priority = target;
    pthread_setschedparam(m_Thread, policy, &parameter);
}

timespec Thread::ComputeSleepTime(double seconds)
{
    // Whole seconds by truncating the single-precision value; negative values are lowered by almost
    // one first so that they truncate toward minus infinity.
    float value = float(seconds);
    if (value < 0.0f)
        value -= 0.99999f;
    long whole = long(value);
    long microseconds = long((seconds - double(whole)) * 1000000.0);
    timespec time;
    time.tv_sec = whole;
    time.tv_nsec = microseconds * 1000;
    return time;
}

void Thread::Sleep(double seconds)
{
    timespec time = ComputeSleepTime(seconds);
    // A negative time is refused by the platform at once, which is what such a request means.
    nanosleep(&time, nullptr);
}

ThreadId Thread::GetCurrentThreadID()
{
    return pthread_self();
}

bool Thread::EqualsCurrentThreadID(ThreadId id)
{
    return pthread_equal(id, pthread_self()) != 0;
}

void* ThreadMain(Thread* thread)
{
    GetMemoryManager().ThreadInitialize(0);
    PlatformSetThreadAffinity(thread->m_ProcessorMask);
    if (thread->m_Name != nullptr)
    {
        if (DarwinSetThreadNameFunction setName = DarwinLookUpThreadNameFunction())
            setName(thread->m_Name);
    }
    thread->m_SetUp.store(true, std::memory_order_release);
    // The owner still reads and writes the thread's scheduling state; an entry that sets its own
    // priority would race with it.
    while (!thread->m_Started.load(std::memory_order_acquire))
        sched_yield();

    void* result = thread->m_Entry(thread->m_UserData);

    // The owner may destroy the thread object once it sees this; nothing below touches it.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);

    GetMemoryManager().ThreadCleanup();
    PlatformThreadExit();
    return result;
}
