#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"

// Reports queued from any thread are sent one a call, oldest first; a method the script API
// lacks is skipped without harm.
TEST(GameCenterReportQueue, ThreadsQueueAndEachStepSendsOne)
{
    while (GameCenterReportQueue::GetCount() != 0)
        GameCenterReportQueue::SendOne();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                GameCenterReportQueue::Push("NotAMethodOfTheScriptApi", t * 1000 + i);
        });
    for (std::thread& thread : threads)
        thread.join();
    GameCenterReportQueue::Push("AlsoMissing", GameCenterReportQueue::kNoArgument);
    GameCenterReportQueue::Push(nullptr, 1); // nothing to call: not queued
    ASSERT_EQ(GameCenterReportQueue::GetCount(), 1001u);
    GameCenterReportQueue::SendOne();
    EXPECT_EQ(GameCenterReportQueue::GetCount(), 1000u);
    while (GameCenterReportQueue::GetCount() != 0)
        GameCenterReportQueue::SendOne();
    GameCenterReportQueue::SendOne(); // empty: nothing happens
    EXPECT_EQ(GameCenterReportQueue::GetCount(), 0u);
}
