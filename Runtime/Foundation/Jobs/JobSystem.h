// The global job system: one JobQueue ("Vexel Job System", workers "Worker Thread") with
// processors - 1 workers (at most 128), and the scheduling calls engine code uses on it.
// Every call that is given a fence first waits for and clears the fence it still holds.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Jobs/JobQueue.h"

void CreateJobSystem(const char* queueName, const char* threadName);
void DestroyJobSystem();
void InitJobSystem();
void CleanupJobSystem();
bool JobSystemExists();
JobQueue* GetJobQueue();
uint32_t GetJobWorkerCount();
// The worker count the global queue is created with, from the device's processor count.
uint32_t GetDefaultJobWorkerCount();
// The device's processor count, as the platform answers it.
int32_t QueryProcessorCount();

struct JobDescription
{
    JobFunction job;
    void* userData;
};

void ScheduleJob(JobSyncPoint& fence, JobFunction job, void* userData, JobSubmitType type = kJobSubmitDeferred);
void ScheduleJobDepends(JobSyncPoint& fence, JobFunction job, void* userData, const JobSyncPoint& dependsOn,
                        JobSubmitType type = kJobSubmitDeferred);
// One group whose job i is jobs[i]; with count 0 nothing happens.
void ScheduleDifferentJobs(JobSyncPoint& fence, const JobDescription* jobs, uint32_t count, JobSubmitType type = kJobSubmitDeferred);
void ScheduleDifferentJobsDepends(JobSyncPoint& fence, const JobDescription* jobs, uint32_t count,
                                  const JobSyncPoint& dependsOn, JobSubmitType type = kJobSubmitDeferred);
// job(userData, i) for i in [0, count), then combine(userData) once; with count 0 nothing runs.
void ScheduleJobForEach(JobSyncPoint& fence, JobForEachFunction job, void* userData, uint32_t count,
                        JobCombineFunction combine, JobSubmitType type = kJobSubmitDeferred);
void ScheduleJobForEachDepends(JobSyncPoint& fence, JobForEachFunction job, void* userData, uint32_t count,
                               const JobSyncPoint& dependsOn, JobCombineFunction combine,
                               JobSubmitType type = kJobSubmitDeferred);

// Waits until the fence's work is complete and clears it.
void SyncFence(JobSyncPoint& fence);
bool IsFenceDone(const JobSyncPoint& fence);

// One ready job, or else one submitted group started; false with nothing to do or no system.
bool ExecuteOneJob();
// Main thread, once per frame: runs one queued main-thread group.
bool ExecuteMainThreadJobs();

// A list of fences collected while scheduling and then waited for by one job. It lives in a
// JobSyncPoint (the holder) until scheduled; the holder then holds that job's fence.
struct JobSyncPointList
{
    int32_t capacity;
    int32_t count;
    int32_t scheduled;
    int32_t spare;
    JobSyncPoint fences[1];  // room for capacity + 1

    static void Allocate(JobSyncPoint& holder, int32_t capacity);
    static void ScheduleForEachAndAdd(JobSyncPoint& holder, JobForEachFunction job, void* userData, uint32_t count,
                                      const JobSyncPoint& dependsOn, JobCombineFunction combine,
                                      JobSubmitType type = kJobSubmitDeferred);
};
bool HoldsSyncPointList(const JobSyncPoint& holder);
void ScheduleSyncFenceList(JobSyncPoint& holder, JobSubmitType type = kJobSubmitDeferred);
