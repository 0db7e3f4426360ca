// Operation queues (NSOperationQueue with block operations): blocks run in the order added on
// worker threads of the queue, at most the queue's maximum at once. Workers are started as work
// needs them and then wait for more; a queue lives for the process.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

// The processor count the system reports as active (NSProcessInfo), from the device profile.
int ProcessInfoActiveProcessorCount();

class OperationQueue
{
public:
    OperationQueue(const std::string& name, int maxConcurrentOperationCount);
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    const std::string& Name() const { return m_Name; }
    int MaxConcurrentOperationCount() const { return m_Max; }
    void AddOperationWithBlock(std::function<void()> block);

    // Blocks waiting or running (tests).
    int OperationCount();
    // The most blocks that ran at the same time so far (tests).
    int PeakRunningCount();
    // Waits until every block added so far has finished (waitUntilAllOperationsAreFinished).
    void WaitUntilAllOperationsAreFinished();
    // The queue whose worker runs the calling thread, or null.
    static OperationQueue* CurrentQueue();

private:
    void WorkerMain();

    std::string m_Name;
    int m_Max;
    std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Blocks;
    int m_Workers = 0;
    int m_IdleWorkers = 0;
    int m_Running = 0;
    int m_Peak = 0;
};
