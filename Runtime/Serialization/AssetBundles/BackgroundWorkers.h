// The "Background Workers" job queue (one lowest-priority "BackgroundWorker" thread per
// processor) and the callbacks it hands to the main thread, which the player loop runs once per
// step. Made on first use; the engine clean-up stops it.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Threads/Mutex.h"

class JobQueue;

class BackgroundWorkers
{
public:
    typedef void (*MainThreadCallback)(void* userData);

    BackgroundWorkers();
    ~BackgroundWorkers();
    BackgroundWorkers(const BackgroundWorkers&) = delete;
    BackgroundWorkers& operator=(const BackgroundWorkers&) = delete;

    // False when already started.
    bool Start();
    void Stop();
    bool IsStarted() const { return m_Started; }
    JobQueue* GetJobQueue() const { return m_Queue; }

    // Any thread.
    void QueueMainThreadCallback(MainThreadCallback callback, void* userData);
    // Main thread: runs the callbacks queued so far, in order; ones they queue wait a step.
    void RunMainThreadCallbacks();

private:
    struct Queued
    {
        MainThreadCallback callback;
        void* userData;
    };

    JobQueue* m_Queue = nullptr;
    dynamic_array<Queued> m_Callbacks;
    Mutex m_Lock;
    bool m_Started = false;
};

BackgroundWorkers& GetBackgroundWorkers();
// The player loop's step and the engine clean-up's stop; neither makes the object when it is not there.
void RunBackgroundWorkerCallbacks();
void StopBackgroundWorkers();
