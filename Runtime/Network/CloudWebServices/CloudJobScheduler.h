// The cloud services' background thread: a job queue with exactly one worker ("Worker Thread" of
// the queue "CloudJobScheduler"), so the jobs of one service handler run one at a time, in the
// order they were queued.
#pragma once
#include "Runtime/Foundation/Jobs/JobTypes.h"

class JobQueue;

namespace VexelEngine
{
namespace CloudWebService
{
    class ICloudJobScheduler
    {
    public:
        virtual bool Start() = 0;
        virtual bool Stop() = 0;
        virtual bool ScheduleJob(JobFunction job, void* userData) = 0;
        virtual ~ICloudJobScheduler() {}
    };

    class CloudJobScheduler : public ICloudJobScheduler
    {
    public:
        CloudJobScheduler() = default;
        ~CloudJobScheduler() override;
        CloudJobScheduler(const CloudJobScheduler&) = delete;
        CloudJobScheduler& operator=(const CloudJobScheduler&) = delete;

        // False when already started (the running queue stays).
        bool Start() override;
        // False when not started; otherwise lets the worker finish the queued jobs and joins it.
        bool Stop() override;
        // Any thread, while started; false otherwise (nothing queued).
        bool ScheduleJob(JobFunction job, void* userData) override;

        bool IsStarted() const { return m_Started; }

    private:
        bool m_Started = false;
        JobQueue* m_Queue = nullptr;
    };
}
}
