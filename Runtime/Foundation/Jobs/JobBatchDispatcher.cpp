#include "Runtime/Foundation/Jobs/JobBatchDispatcher.h"
#include <algorithm>

JobBatchDispatcher::JobBatchDispatcher(uint32_t, int32_t batchSize)
    : m_Dependency(GetJobQueue()->GetRootFence()), m_BatchSize(batchSize)
{
    if (m_BatchSize == -2)
        m_BatchSize = std::max<int32_t>(int32_t(GetJobWorkerCount()), 1);
}

JobBatchDispatcher::~JobBatchDispatcher()
{
    KickJobs();
}

void JobBatchDispatcher::ScheduleJobDepends(JobSyncPoint& fence, JobFunction job, void* userData, const JobSyncPoint& dependsOn)
{
    SyncFence(fence);
    JobQueue* queue = GetJobQueue();
    JobGroup* group = queue->CreateGroup(1, dependsOn.HasGroup() ? dependsOn : m_Dependency);
    JobQueue::SetJob(JobQueue::GetFirstJob(group), job, userData);
    fence = queue->PrepareBatchedGroup(group);
    if (m_LastGroup != nullptr)
        StoreNodeLink(&m_LastGroup->holder.load(std::memory_order_relaxed)->link, &group->holder.load(std::memory_order_relaxed)->link);
    if (m_FirstGroup == nullptr)
        m_FirstGroup = group;
    m_LastGroup = group;
    ++m_JobsSinceKick;
    if (m_BatchSize != -1 && m_JobsSinceKick >= m_BatchSize)
        KickJobs();
}

void JobBatchDispatcher::KickJobs()
{
    if (m_JobsSinceKick == 0)
        return;
    GetJobQueue()->SubmitBatch(m_FirstGroup->holder.load(std::memory_order_relaxed),
                               m_LastGroup->holder.load(std::memory_order_relaxed), uint32_t(m_JobsSinceKick));
    m_FirstGroup = nullptr;
    m_LastGroup = nullptr;
    m_JobsSinceKick = 0;
}
