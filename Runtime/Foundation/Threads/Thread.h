// Engine threads: every thread other than the main thread is a Thread entered through ThreadMain,
// which gives it a temporary-memory allocator and its name for its lifetime.
#pragma once
#include <atomic>
#include <cstdint>
#include <ctime>
#include <pthread.h>

typedef pthread_t ThreadId;

enum ThreadPriority : int32_t
{
    kLowestPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighestPriority = 4
};

enum ThreadWaitFlags : uint32_t
{
    // WaitForExit requests quit before it joins.
    kThreadWaitSignalQuit = 1
};

class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    Thread();
    // Does not join: call WaitForExit before destroying a thread object whose thread runs.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // A stack size of 0 means the platform default. The processor mask (-1: any) has no effect here.
    // Returns once the new thread is set up, so that a process exit right after it (a failed
    // start-up) never overlaps the thread's own set-up.
    void Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int32_t processorMask = -1);
    // Bit 0 of flags: request quit before joining.
    void WaitForExit(uint32_t flags = 0);
    void SignalQuit();
    void SetPriority(int32_t priority);
    int32_t GetPriority() const { return m_Priority; }
    // The name is not copied; it must outlive the thread. Set it before Run.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    int32_t GetProcessorMask() const { return m_ProcessorMask; }

    bool IsRunning() const { return m_Running.load(std::memory_order_seq_cst); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_seq_cst); }

    static void Sleep(double seconds);
    static ThreadId GetCurrentThreadID();
    static bool EqualsCurrentThreadID(ThreadId id);

    // The scheduling priority that an engine priority maps to, given the policy's range and the
    // priority the thread had at creation.
    static int ComputeSchedulingPriority(int32_t priority, int policyMin, int policyMax, int defaultPriority);
    // The time Sleep asks of the platform for the given seconds.
    static timespec ComputeSleepTime(double seconds);

    friend void* ThreadMain(Thread* thread);

private:
    void ApplyPriority(int32_t priority);
    void Join();

    // Zero while not started or after it was joined.
    pthread_t m_Thread = 0;
    int32_t m_DefaultPriority = 0;
    int32_t m_ProcessorMask = -1;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{false};
    // Set by the new thread once it is set up (temporary allocator, name); Run waits for it.
    std::atomic<bool> m_SetUp{false};
    // Set by Run once it has read the thread's default priority and applied the stored one; the new
    // thread waits for it before its entry, which may set its own priority.
    std::atomic<bool> m_Started{false};
    std::atomic<bool> m_QuitRequested{false};
    int32_t m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};

// The start routine of every engine thread.
void* ThreadMain(Thread* thread);
