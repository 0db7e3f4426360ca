// JobBatchDispatcher: collects one-job groups and submits them to the job system's submit queue
// in batches, one enqueue per batch.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Jobs/JobSystem.h"

class JobBatchDispatcher
{
public:
    // batchSize -1: kicks only through KickJobs or the destructor; -2: the worker count (at
    // least 1). flags have no effect.
    JobBatchDispatcher(uint32_t flags, int32_t batchSize);
    ~JobBatchDispatcher();
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    void ScheduleJob(JobSyncPoint& fence, JobFunction job, void* userData) { ScheduleJobDepends(fence, job, userData, JobSyncPoint()); }
    void ScheduleJobDepends(JobSyncPoint& fence, JobFunction job, void* userData, const JobSyncPoint& dependsOn);
    void KickJobs();

    int32_t GetPendingCount() const { return m_JobsSinceKick; }

private:
    JobGroup* m_FirstGroup = nullptr;
    JobGroup* m_LastGroup = nullptr;
    JobSyncPoint m_Dependency;
    int32_t m_BatchSize;
    int32_t m_JobsSinceKick = 0;
};
