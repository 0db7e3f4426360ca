// Asynchronous loading on the one "VexelPreload" thread: queued operations are performed one at
// a time, highest priority first, and integrated on the main thread in the order the thread took
// them, within a per-frame budget that follows the thread's priority.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Serialization/Preload/PreloadManagerOperation.h"

// The monotonic clock of integration budgets, in nanoseconds; tests install a clock they drive.
typedef uint64_t (*PreloadClockFunction)();
void SetPreloadClock(PreloadClockFunction clock); // null: the device clock (mach_absolute_time), virtual or not
uint64_t PreloadClockNanoseconds();

// What the preload thread needs from layers above this one, installed by them: the managed
// runtime's attach and detach around the thread's whole life (script instances and their
// constructors are made while it reads), and the graphics device's upload limits, handed over
// before each integration step.
struct PreloadManagerHooks
{
    void* (*getCurrentDomain)() = nullptr;         // main thread, when the thread is started
    void* (*attachThread)(void* domain) = nullptr; // the preload thread, first
    void (*detachThread)(void* thread) = nullptr;  // the preload thread, last
    void (*applyAsyncUploadLimits)() = nullptr;    // main thread
};
// Main thread, while the preload thread is not running (a running thread keeps the attach and
// detach it was started with).
void SetPreloadManagerHooks(const PreloadManagerHooks& hooks);
const PreloadManagerHooks& GetPreloadManagerHooks();

class PreloadManager
{
public:
    enum StepFlags { kStepStopping = 1, kStepWaitingForAll = 2 };

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Any thread: takes a reference for the queue.
    void AddToQueue(PreloadManagerOperation* operation);
    // Main thread, once per frame.
    void UpdatePreloading();
    bool UpdatePreloadingSingleStep(int flags, int budgetMs);
    void WaitForAllOperations();
    bool IsLoadingOrIntegrating();
    void Stop();

    // Milliseconds per frame for a thread priority.
    static int BudgetForPriority(int priority);
    int GetThreadPriority() const { return m_Thread.GetPriority(); }

private:
    static void* ThreadEntry(void* manager);
    void ProcessSingleOperation();
    PreloadManagerOperation* TakeNextOperation();
    void DropPerformedIntegrationOperations();

    // Set by the main thread before the thread starts; the thread forgets the domain once attached.
    void* m_ThreadDomain = nullptr;
    void* (*m_AttachThread)(void* domain) = nullptr;
    void (*m_DetachThread)(void* thread) = nullptr;
    Thread m_Thread;
    Semaphore m_QueueSemaphore;
    Semaphore m_IntegrationSemaphore;
    Mutex m_QueueMutex;
    std::vector<PreloadManagerOperation*> m_QueuedOperations;
    std::vector<PreloadManagerOperation*> m_IntegrationOperations;
};

PreloadManager& GetPreloadManager();
void StopPreloadManager();
void DestroyPreloadManager();
