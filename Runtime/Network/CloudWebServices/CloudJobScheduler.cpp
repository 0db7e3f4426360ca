#include "Runtime/Network/CloudWebServices/CloudJobScheduler.h"
#include "Runtime/Foundation/Jobs/JobQueue.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace VexelEngine
{
namespace CloudWebService
{
    CloudJobScheduler::~CloudJobScheduler() { Stop(); }

    bool CloudJobScheduler::Start()
    {
        if (m_Started)
            return false;
        m_Queue = VEXEL_NEW(JobQueue, kMemCloudService, 1u, -1, 2u, "CloudJobScheduler", "Worker Thread");
        // Between lowest and normal: the cloud's file work never competes with the frame.
        m_Queue->SetWorkerPriority(1);
        m_Started = true;
        return true;
    }

    bool CloudJobScheduler::Stop()
    {
        if (!m_Started)
            return false;
        JobQueue* queue = m_Queue;
        m_Queue = nullptr;
        queue->Shutdown(JobQueue::kQuitWhenIdle);
        VEXEL_DELETE(queue, kMemCloudService);
        m_Started = false;
        return true;
    }

    bool CloudJobScheduler::ScheduleJob(JobFunction job, void* userData)
    {
        if (!m_Started || job == nullptr)
            return false;
        // Deferred: the group goes through the queue's submit list, which its one worker takes in
        // order.
        m_Queue->ScheduleJob(job, userData, m_Queue->GetRootFence(), kJobSubmitDeferred);
        return true;
    }
}
}
