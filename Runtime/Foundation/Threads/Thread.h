// Engine threads: every thread other than the main thread is a Thread entered through ThreadMain,
// which gives it a temporary-memory allocator and its name for its lifetime.
#pragma once
#include <atomic>
#include <cstdint>
#include <pthread.h>

typedef pthread_t ThreadId;

enum ThreadPriority : int32_t
{
    kLowestPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighestPriority = 4
};

class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int32_t processorMask = -1);
    // Bit 0 of flags: request quit before joining.
    void WaitForExit(uint32_t flags = 0);
    void SignalQuit();
    void SetPriority(int32_t priority);
    int32_t GetPriority() const { return m_Priority; }
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    bool IsRunning() const;
    bool IsQuitSignaled() const;

    static void Sleep(double seconds);
    static ThreadId GetCurrentThreadID();
    static bool EqualsCurrentThreadID(ThreadId id);

    friend void* ThreadMain(Thread* thread);

private:
    void ApplyPriority(int32_t priority);

    pthread_t m_Thread = 0;
    bool m_HasThread = false;
    int32_t m_DefaultPriority = 0;
    int32_t m_ProcessorMask = -1;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int32_t m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};

void* ThreadMain(Thread* thread);
