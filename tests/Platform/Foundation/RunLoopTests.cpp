#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Darwin/MachTime.h"
#include "Platform/Foundation/RunLoop.h"

namespace
{
    class RunLoopTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            loop.UseVirtualClock(true);
            loop.Reset();
        }
        void TearDown() override { loop.Reset(); }
        RunLoop& loop = RunLoop::Main();
        std::vector<std::string> order;
    };
}

TEST_F(RunLoopTest, TurnRunsInputThenMainQueueThenDueTimersAndDeferredWorkWaits)
{
    loop.AddTimer(0.0, 0.0, [this] { order.push_back("timer"); });
    loop.DispatchAsync([this] {
        order.push_back("block");
        loop.PerformAfterDelay(0.0, [this] { order.push_back("after-delay-0"); });
        loop.DispatchAsync([this] { order.push_back("nested block"); });
    });
    loop.PostInput([this] { order.push_back("input"); });
    loop.RunOnce(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "block", "timer"}));
    loop.RunOnce(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "block", "timer", "nested block", "after-delay-0"}));
}

TEST_F(RunLoopTest, TimersFireInFireDateOrderOnTheVirtualClock)
{
    loop.AddTimer(0.3, 0.0, [this] { order.push_back("c@" + std::to_string(int(loop.Now() * 10 + 0.5))); });
    loop.AddTimer(0.1, 0.0, [this] { order.push_back("a@" + std::to_string(int(loop.Now() * 10 + 0.5))); });
    loop.AddTimer(0.1, 0.0, [this] { order.push_back("b@" + std::to_string(int(loop.Now() * 10 + 0.5))); });
    loop.AdvanceBy(0.05);
    EXPECT_TRUE(order.empty());
    loop.AdvanceBy(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"a@1", "b@1", "c@3"}));
    EXPECT_NEAR(loop.Now(), 0.55, 1e-9);
}

TEST_F(RunLoopTest, RepeatingTimerInvalidationAndSkippedFirings)
{
    int fired = 0;
    RunLoopTimerId timer = loop.AddTimer(0.25, 0.25, [&] { ++fired; });
    loop.AdvanceBy(1.0);
    EXPECT_EQ(fired, 4);
    loop.InvalidateTimer(timer);
    EXPECT_FALSE(loop.IsTimerValid(timer));
    loop.AdvanceBy(1.0);
    EXPECT_EQ(fired, 4);
}

TEST_F(RunLoopTest, RunStopsFromATaskAndAnIdleVirtualLoopReturns)
{
    loop.AddTimer(2.0, 0.0, [this] {
        order.push_back("stop");
        loop.Stop();
    });
    loop.AddTimer(3.0, 0.0, [this] { order.push_back("never"); });
    loop.Run();
    EXPECT_EQ(order, (std::vector<std::string>{"stop"}));
    EXPECT_NEAR(loop.Now(), 2.0, 1e-9);
    EXPECT_FALSE(loop.IsRunning());
    loop.Reset();
    loop.Run(); // nothing can ever happen: logs and returns instead of hanging
    EXPECT_FALSE(loop.IsRunning());
}

TEST_F(RunLoopTest, TaskThatRequeuesItselfDoesNotHangAdvance)
{
    std::function<void()> again;
    int count = 0;
    again = [&] {
        ++count;
        loop.PerformAfterDelay(0.0, again);
    };
    loop.PerformAfterDelay(0.0, again);
    loop.AdvanceBy(1.0);
    EXPECT_GT(count, 1000);
}

// The loop's virtual clock is the device clock: after a reset both read 0, a timer the loop runs
// moves both, and the host clock coming back continues the loop's time.
TEST_F(RunLoopTest, VirtualClockIsTheDeviceClockAndTheLoopTimeGoesOnWhenItEnds)
{
    EXPECT_TRUE(MachTimeIsVirtualClock());
    EXPECT_EQ(mach_absolute_time(), 0u);
    double firedAt = -1.0;
    loop.AddTimer(0.25, 0.0, [&] { firedAt = MachTimeTicksToSeconds(mach_absolute_time()); });
    loop.AdvanceBy(0.5);
    EXPECT_DOUBLE_EQ(firedAt, 0.25);
    EXPECT_EQ(mach_absolute_time(), 500000000u);

    loop.UseVirtualClock(false);
    EXPECT_FALSE(MachTimeIsVirtualClock());
    EXPECT_GE(loop.Now(), 0.5);
    EXPECT_LT(loop.Now(), 60.0);
    loop.UseVirtualClock(true);
    EXPECT_GE(loop.Now(), 0.5);
}
