// The cloud scheduler's one worker: start and stop answer whether they changed anything, a
// second start keeps the running queue, and queued jobs run one at a time, in queue order, on
// one thread that is not the caller's.
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>
#include "Runtime/Network/CloudWebServices/CloudJobScheduler.h"

using namespace VexelEngine::CloudWebService;

namespace
{
    struct Journal
    {
        std::mutex mutex;
        std::vector<int> order;
        std::vector<std::thread::id> threads;
        std::atomic<int> running{0};
        std::atomic<int> overlaps{0};
    };

    struct Job
    {
        Journal* journal;
        int index;
    };

    void RunJob(void* data)
    {
        Job& job = *static_cast<Job*>(data);
        if (job.journal->running.fetch_add(1) != 0)
            ++job.journal->overlaps;
        {
            std::lock_guard<std::mutex> lock(job.journal->mutex);
            job.journal->order.push_back(job.index);
            job.journal->threads.push_back(std::this_thread::get_id());
        }
        job.journal->running.fetch_sub(1);
    }
}

TEST(CloudJobScheduler, StartAndStopAnswerWhetherTheyChangedAnythingAndJobsRunInQueueOrder)
{
    Journal journal;
    std::vector<Job> jobs;
    for (int i = 0; i < 300; ++i)
        jobs.push_back({&journal, i});

    CloudJobScheduler scheduler;
    EXPECT_FALSE(scheduler.ScheduleJob(&RunJob, &jobs[0])) << "nothing runs before the start";
    EXPECT_FALSE(scheduler.Stop());
    struct Step
    {
        const char* name;
        bool start;
        bool answer;
        bool startedAfter;
        int firstJob, jobCount;
    };
    // The second start is refused while jobs queued before it are still to run: they run on.
    const Step kSteps[] = {
        {"first start", true, true, true, 0, 100},
        {"start while started", true, false, true, 100, 100},
        {"stop", false, true, false, 0, 0},
        {"stop while stopped", false, false, false, 0, 0},
        {"start again", true, true, true, 200, 100},
        {"final stop", false, true, false, 0, 0},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.start ? scheduler.Start() : scheduler.Stop(), step.answer);
        EXPECT_EQ(scheduler.IsStarted(), step.startedAfter);
        for (int i = step.firstJob; i < step.firstJob + step.jobCount; ++i)
            EXPECT_TRUE(scheduler.ScheduleJob(&RunJob, &jobs[size_t(i)]));
    }
    EXPECT_FALSE(scheduler.IsStarted());
    // Stopping let the worker finish what was queued.
    ASSERT_EQ(journal.order.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i)
        EXPECT_EQ(journal.order[i], int(i));
    EXPECT_EQ(journal.overlaps.load(), 0);
    // One worker per start, never the caller: the first two hundred jobs share one thread.
    for (size_t i = 0; i < 200; ++i)
    {
        EXPECT_NE(journal.threads[i], std::this_thread::get_id());
        EXPECT_EQ(journal.threads[i], journal.threads[0]);
    }
}

TEST(CloudJobScheduler, TheDestructorStopsAndFinishesTheQueue)
{
    Journal journal;
    std::vector<Job> jobs;
    for (int i = 0; i < 20; ++i)
        jobs.push_back({&journal, i});
    {
        CloudJobScheduler scheduler;
        ASSERT_TRUE(scheduler.Start());
        for (Job& job : jobs)
            scheduler.ScheduleJob(&RunJob, &job);
    }
    EXPECT_EQ(journal.order.size(), jobs.size());
}
