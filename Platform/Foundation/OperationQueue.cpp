#include "Platform/Foundation/OperationQueue.h"
#include <thread>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/ThreadName.h"

namespace
{
thread_local OperationQueue* t_CurrentQueue = nullptr;
}

int ProcessInfoActiveProcessorCount()
{
    return int(GetProcessorCount());
}

OperationQueue::OperationQueue(const std::string& name, int maxConcurrentOperationCount)
    : m_Name(name), m_Max(maxConcurrentOperationCount > 0 ? maxConcurrentOperationCount : 1)
{
}

OperationQueue* OperationQueue::CurrentQueue() { return t_CurrentQueue; }

void OperationQueue::AddOperationWithBlock(std::function<void()> block)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Blocks.push_back(std::move(block));
    if (m_IdleWorkers > 0)
        m_WorkReady.notify_one();
    else if (m_Workers < m_Max)
    {
        ++m_Workers;
        // Workers wait for work for the life of the process, as the queue does.
        std::thread([this] { WorkerMain(); }).detach();
    }
}

void OperationQueue::WorkerMain()
{
    t_CurrentQueue = this;
    if (DarwinSetThreadNameFunction setName = DarwinLookUpThreadNameFunction())
        setName(m_Name.c_str());
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        while (m_Blocks.empty())
        {
            ++m_IdleWorkers;
            m_WorkReady.wait(lock);
            --m_IdleWorkers;
        }
        std::function<void()> block = std::move(m_Blocks.front());
        m_Blocks.pop_front();
        ++m_Running;
        if (m_Running > m_Peak)
            m_Peak = m_Running;
        lock.unlock();
        block();
        block = nullptr;
        lock.lock();
        --m_Running;
        if (m_Running == 0 && m_Blocks.empty())
            m_Idle.notify_all();
    }
}

int OperationQueue::OperationCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return int(m_Blocks.size()) + m_Running;
}

int OperationQueue::PeakRunningCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Peak;
}

void OperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Running == 0 && m_Blocks.empty(); });
}
