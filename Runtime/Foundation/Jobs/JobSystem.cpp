#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include <climits>

namespace
{
JobQueue* g_JobQueue = nullptr;

// A holder whose group field points at a fence list carries this version.
constexpr int32_t kSyncPointListVersion = INT32_MIN;

JobSyncPointList* GetList(const JobSyncPoint& holder)
{
    return reinterpret_cast<JobSyncPointList*>(holder.group);
}

JobSyncPoint RootOr(const JobSyncPoint& dependsOn)
{
    return dependsOn.HasGroup() ? dependsOn : JobSyncPoint();
}

void WaitForFenceList(void* userData)
{
    JobSyncPointList* list = static_cast<JobSyncPointList*>(userData);
    for (int32_t i = 0; i < list->count; ++i)
        SyncFence(list->fences[i]);
    VEXEL_FREE(kMemTempJobAlloc, list);
}
}

uint32_t GetDefaultJobWorkerCount()
{
    return ComputeJobWorkerCount(GetProcessorCount());
}

int32_t QueryProcessorCount() { return GetProcessorCount(); }

void CreateJobSystem(const char* queueName, const char* threadName)
{
    if (g_JobQueue != nullptr)
        return;
    g_JobQueue = new JobQueue(GetDefaultJobWorkerCount(), -1, 0, queueName, threadName);
}

void DestroyJobSystem()
{
    delete g_JobQueue;
    g_JobQueue = nullptr;
}

void InitJobSystem() { CreateJobSystem("Vexel Job System", "Worker Thread"); }
void CleanupJobSystem() { DestroyJobSystem(); }
bool JobSystemExists() { return g_JobQueue != nullptr; }
JobQueue* GetJobQueue() { return g_JobQueue; }
uint32_t GetJobWorkerCount() { return g_JobQueue != nullptr ? g_JobQueue->GetWorkerCount() : 0; }

void SyncFence(JobSyncPoint& fence)
{
    if (!fence.HasGroup())
        return;
    if (fence.version == kSyncPointListVersion)
        ScheduleSyncFenceList(fence, kJobSubmitImmediate);
    if (fence.HasGroup() && g_JobQueue != nullptr)
        g_JobQueue->WaitForGroup(fence.group, fence.version);
    fence = JobSyncPoint();
}

bool IsFenceDone(const JobSyncPoint& fence)
{
    if (!fence.HasGroup())
        return true;
    if (fence.version == kSyncPointListVersion)
        return false;
    return JobQueue::IsGroupDone(fence.group, fence.version);
}

void ScheduleJob(JobSyncPoint& fence, JobFunction job, void* userData, JobSubmitType type)
{
    ScheduleJobDepends(fence, job, userData, JobSyncPoint(), type);
}

void ScheduleJobDepends(JobSyncPoint& fence, JobFunction job, void* userData, const JobSyncPoint& dependsOn, JobSubmitType type)
{
    SyncFence(fence);
    fence = g_JobQueue->ScheduleJob(job, userData, RootOr(dependsOn), type);
}

void ScheduleDifferentJobs(JobSyncPoint& fence, const JobDescription* jobs, uint32_t count, JobSubmitType type)
{
    ScheduleDifferentJobsDepends(fence, jobs, count, JobSyncPoint(), type);
}

void ScheduleDifferentJobsDepends(JobSyncPoint& fence, const JobDescription* jobs, uint32_t count,
                                  const JobSyncPoint& dependsOn, JobSubmitType type)
{
    if (count == 0)
        return;
    SyncFence(fence);
    JobGroup* group = g_JobQueue->CreateGroup(count, RootOr(dependsOn));
    uint32_t i = 0;
    for (JobNode* node = JobQueue::GetFirstJob(group); node != nullptr; node = reinterpret_cast<JobNode*>(LoadNodeLink(&node->link)), ++i)
        JobQueue::SetJob(node, jobs[i].job, jobs[i].userData);
    fence = g_JobQueue->SubmitGroup(group, type);
}

void ScheduleJobForEach(JobSyncPoint& fence, JobForEachFunction job, void* userData, uint32_t count,
                        JobCombineFunction combine, JobSubmitType type)
{
    ScheduleJobForEachDepends(fence, job, userData, count, JobSyncPoint(), combine, type);
}

void ScheduleJobForEachDepends(JobSyncPoint& fence, JobForEachFunction job, void* userData, uint32_t count,
                               const JobSyncPoint& dependsOn, JobCombineFunction combine, JobSubmitType type)
{
    SyncFence(fence);
    fence = g_JobQueue->ScheduleForEach(job, userData, count, combine, RootOr(dependsOn), type);
}

bool ExecuteOneJob()
{
    return g_JobQueue != nullptr && g_JobQueue->ExecuteOneJob();
}

bool ExecuteMainThreadJobs()
{
    return g_JobQueue != nullptr && g_JobQueue->ExecuteMainThreadGroup();
}

bool HoldsSyncPointList(const JobSyncPoint& holder)
{
    return holder.HasGroup() && holder.version == kSyncPointListVersion;
}

void JobSyncPointList::Allocate(JobSyncPoint& holder, int32_t capacity)
{
    SyncFence(holder);
    if (capacity <= 0)
        return;
    const size_t size = offsetof(JobSyncPointList, fences) + sizeof(JobSyncPoint) * size_t(capacity + 1);
    JobSyncPointList* list = static_cast<JobSyncPointList*>(VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, size, 16));
    if (list == nullptr)
        return;
    list->capacity = capacity;
    list->count = 0;
    list->scheduled = 0;
    list->spare = 0;
    holder.group = reinterpret_cast<JobGroup*>(list);
    holder.version = kSyncPointListVersion;
}

void JobSyncPointList::ScheduleForEachAndAdd(JobSyncPoint& holder, JobForEachFunction job, void* userData, uint32_t count,
                                             const JobSyncPoint& dependsOn, JobCombineFunction combine, JobSubmitType type)
{
    JobSyncPoint fence;
    ScheduleJobForEachDepends(fence, job, userData, count, dependsOn, combine, type);
    if (!fence.HasGroup())
        return;
    if (!HoldsSyncPointList(holder))
    {
        ErrorString("JobSyncPointList: the holder has no fence list; waiting for the work here");
        SyncFence(fence);
        return;
    }
    JobSyncPointList* list = GetList(holder);
    if (list->count > list->capacity)
    {
        ErrorString("JobSyncPointList: the fence list is full; waiting for the work here");
        SyncFence(fence);
        return;
    }
    list->fences[list->count++] = fence;
}

void ScheduleSyncFenceList(JobSyncPoint& holder, JobSubmitType type)
{
    if (!HoldsSyncPointList(holder))
        return;
    JobSyncPointList* list = GetList(holder);
    holder = JobSyncPoint();
    list->scheduled = 1;
    if (list->count == 0)
    {
        VEXEL_FREE(kMemTempJobAlloc, list);
        return;
    }
    ScheduleJobDepends(holder, WaitForFenceList, list, list->fences[0], type);
}
