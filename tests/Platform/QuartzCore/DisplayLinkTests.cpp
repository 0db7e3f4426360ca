#include <gtest/gtest.h>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/QuartzCore/DisplayLink.h"

namespace
{
    class DisplayLinkTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RunLoop::Main().UseVirtualClock(true);
            RunLoop::Main().Reset();
        }
        void TearDown() override
        {
            RunLoop::Main().Reset();
            SetDeviceProfile(GetDefaultDeviceProfile());
        }
    };
}

TEST_F(DisplayLinkTest, FiresAtTheDisplayRateDividedByTheFrameInterval)
{
    struct Case { int rate; int interval; int expectedPerSecond; };
    const Case cases[] = {{60, 1, 60}, {60, 2, 30}, {60, 3, 20}, {60, 4, 15}, {120, 1, 120}, {120, 4, 30}, {30, 1, 30}};
    for (const Case& c : cases)
    {
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.screens[0].maximumFramesPerSecond = c.rate;
        SetDeviceProfile(profile);
        RunLoop::Main().Reset();
        std::vector<double> stamps;
        DisplayLink link([&](DisplayLink& self) { stamps.push_back(self.Timestamp()); });
        link.SetFrameInterval(c.interval);
        link.AddToRunLoop(RunLoop::Main());
        RunLoop::Main().AdvanceBy(1.0);
        EXPECT_EQ(int(stamps.size()), c.expectedPerSecond) << c.rate << "/" << c.interval;
        ASSERT_GE(stamps.size(), 2u);
        EXPECT_NEAR(stamps[1] - stamps[0], double(c.interval) / c.rate, 1e-6);
        EXPECT_NEAR(link.Duration(), 1.0 / c.rate, 1e-9);
    }
}

TEST_F(DisplayLinkTest, PausedLinkDoesNotFireAndInvalidatedLinkNeverAgain)
{
    int frames = 0;
    DisplayLink link([&](DisplayLink&) { ++frames; });
    link.AddToRunLoop(RunLoop::Main());
    RunLoop::Main().AdvanceBy(0.5);
    EXPECT_EQ(frames, 30);
    link.SetPaused(true);
    RunLoop::Main().AdvanceBy(0.5);
    EXPECT_EQ(frames, 30);
    link.SetPaused(false);
    link.SetFrameInterval(0); // refused, stays 1
    EXPECT_EQ(link.FrameInterval(), 1);
    RunLoop::Main().AdvanceBy(0.5);
    EXPECT_EQ(frames, 60);
    link.Invalidate();
    RunLoop::Main().AdvanceBy(0.5);
    EXPECT_EQ(frames, 60);
}

TEST_F(DisplayLinkTest, TargetMayInvalidateTheLinkFromItsOwnCallback)
{
    int frames = 0;
    DisplayLink link([&](DisplayLink& self) {
        if (++frames == 3)
            self.Invalidate();
    });
    link.AddToRunLoop(RunLoop::Main());
    RunLoop::Main().AdvanceBy(1.0);
    EXPECT_EQ(frames, 3);
}

// On the frame clock a link fires once per 1/rate seconds of the run loop's clock, whatever the
// screen's rate and the link's frame interval; a link added before the rate is set keeps its own.
TEST_F(DisplayLinkTest, OnTheFrameClockEveryLinkFiresOncePerFrameWhateverItsInterval)
{
    struct Case { int frameRate; int interval; };
    const Case cases[] = {{30, 1}, {30, 2}, {60, 2}, {24, 3}, {7, 1}};
    for (const Case& c : cases)
    {
        RunLoop::Main().Reset();
        DisplayLink::SetFrameClockRate(c.frameRate);
        std::vector<int64_t> fired;
        DisplayLink link([&](DisplayLink&) { fired.push_back(RunLoop::Main().NowNanoseconds()); });
        link.SetFrameInterval(c.interval);
        link.AddToRunLoop(RunLoop::Main());
        DisplayLink::SetFrameClockRate(0);
        RunLoop::Main().AdvanceBy(1.0);
        SCOPED_TRACE(std::to_string(c.frameRate) + "/" + std::to_string(c.interval));
        ASSERT_EQ(int(fired.size()), c.frameRate);
        EXPECT_EQ(link.RefreshRate(), c.frameRate);
        // Frame k at k / rate seconds, to the nanosecond: the clock depends on frame numbers only.
        for (size_t k = 0; k < fired.size(); ++k)
            EXPECT_EQ(fired[k], int64_t(k + 1) * 1000000000 / c.frameRate);
    }
    int frames = 0;
    DisplayLink screenRate([&](DisplayLink&) { ++frames; });
    screenRate.SetFrameInterval(2);
    screenRate.AddToRunLoop(RunLoop::Main());
    RunLoop::Main().AdvanceBy(1.0);
    EXPECT_EQ(frames, 30);
}

// A link added at the very time of a refresh (as one added by the target of a timer on the refresh
// grid) first fires at the next one: the refresh it is added at has passed.
TEST_F(DisplayLinkTest, ALinkAddedAtARefreshTimeFirstFiresAtTheNextRefresh)
{
    struct Case { int frameRate; int64_t refresh; };
    const Case cases[] = {{30, 1}, {30, 29}, {60, 1}, {60, 7}, {7, 3}, {1000, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.frameRate) + " at " + std::to_string(c.refresh));
        RunLoop::Main().Reset();
        DisplayLink::SetFrameClockRate(c.frameRate);
        const int64_t addedAt = c.refresh * 1000000000 / c.frameRate;
        std::vector<int64_t> fired;
        DisplayLink link([&](DisplayLink&) { fired.push_back(RunLoop::Main().NowNanoseconds()); });
        RunLoop::Main().AddTimerAtNanoseconds(addedAt, [&] { link.AddToRunLoop(RunLoop::Main()); });
        RunLoop::Main().AdvanceBy(double(c.refresh + 2) / c.frameRate + 0.5 / c.frameRate);
        DisplayLink::SetFrameClockRate(0);
        link.Invalidate();
        ASSERT_EQ(2u, fired.size());
        EXPECT_EQ((c.refresh + 1) * 1000000000 / c.frameRate, fired[0]);
        EXPECT_EQ((c.refresh + 2) * 1000000000 / c.frameRate, fired[1]);
    }
}
