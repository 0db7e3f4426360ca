#include <cmath>
#include <cstring>
#include "tests/Objects/GameObjects/TransferTestSupport.h"
#include "tests/Objects/ObjectTestSupport.h"
#include "tests/Objects/Time/ManualClock.h"

namespace
{
    class TimeManagerTest : public ClockFixture {};
}

TEST_F(TimeManagerTest, FirstFrameOnlyConsumesThenRealTimeAndPauseAdvance)
{
    Frame(0.5);
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetFrameCount(), 1u);

    // After a reset the first real frame is a nominal step of time scale x 0.02.
    Frame(0.1);
    EXPECT_NEAR(time->GetCurTime(), 0.02, 1e-9);
    // From then on the clock follows real time at scale 1.
    Frame(0.05);
    EXPECT_NEAR(time->GetCurTime(), 0.07, 1e-9);
    EXPECT_NEAR(time->GetDeltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(time->GetInvDeltaTime(), 20.0f, 1e-3);
    EXPECT_NEAR(time->GetRealtimeSinceStartup(), 0.65, 1e-9);
    EXPECT_NEAR(time->GetUnscaledDeltaTime(), 0.05, 1e-9);

    time->SetTimeScale(0.5f);
    time->SetPause(false);
    Frame(3.0);
    EXPECT_NEAR(time->GetDeltaTime(), 0.01f, 1e-7);
}

TEST_F(TimeManagerTest, StallIsCappedAndFixedStepsCatchUpInWholeSteps)
{
    Frame(0.0);
    // The reset runs exactly one fixed step at time 0.
    EXPECT_EQ(FixedSteps(), 1);
    EXPECT_EQ(time->GetFixedTime(), 0.0);
    Frame(0.0);
    EXPECT_EQ(FixedSteps(), 1);

    const double before = time->GetCurTime();
    Frame(2.0);
    EXPECT_NEAR(time->GetCurTime() - before, 1.0 / 3.0, 1e-6);
    const int steps = FixedSteps();
    EXPECT_TRUE(steps == 16 || steps == 17) << steps;
    EXPECT_LE(time->GetFixedTime(), time->GetCurTime());
    EXPECT_GT(time->GetFixedTime() + time->GetFixedDeltaTime(), time->GetCurTime());
    EXPECT_FALSE(time->IsInFixedStep());

    // During a step readers see the fixed clock.
    Frame(0.05);
    ASSERT_TRUE(time->StepFixedFrame());
    EXPECT_TRUE(time->IsInFixedStep());
    EXPECT_EQ(time->GetCurTime(), time->GetFixedTime());
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    while (time->StepFixedFrame()) {}
    EXPECT_EQ(time->GetCurTime(), time->GetDynamicTime());
}

TEST_F(TimeManagerTest, TimeScaleZeroFreezesBothClocks)
{
    Frame(0.0);
    Frame(0.0);
    FixedSteps();
    time->SetTimeScale(0.0f);
    const double frozenAt = time->GetCurTime();
    for (int i = 0; i < 5; ++i)
    {
        Frame(0.1);
        EXPECT_EQ(time->GetCurTime(), frozenAt);
        EXPECT_EQ(time->GetDeltaTime(), 0.0f);
        EXPECT_EQ(time->GetInvDeltaTime(), 1.0f);
        EXPECT_EQ(FixedSteps(), 0);
    }
    EXPECT_NEAR(time->GetRealtimeSinceStartup(), 0.5, 1e-9);
}

TEST_F(TimeManagerTest, CaptureFrameRateIgnoresRealTime)
{
    Frame(0.0);
    time->SetCaptureFrameRate(25);
    time->SetTimeScale(2.0f);
    const double stalls[] = {0.0, 5.0, 0.001, 1.0};
    double expected = time->GetCurTime();
    for (double stall : stalls)
    {
        Frame(stall);
        expected += 0.08;
        EXPECT_NEAR(time->GetCurTime(), expected, 1e-9);
        EXPECT_NEAR(time->GetDeltaTime(), 0.08f, 1e-6);
    }
}

TEST_F(TimeManagerTest, TimeScaleRangeAndConsistencyClamps)
{
    LogCapture log;
    time->SetTimeScale(100.0f);
    EXPECT_EQ(time->GetTimeScale(), 100.0f);
    const float refused[] = {100.5f, -0.1f, std::nanf("")};
    for (float scale : refused)
    {
        time->SetTimeScale(scale);
        EXPECT_EQ(time->GetTimeScale(), 100.0f);
    }
    EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), 3);

    time->SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 1e-4f);
    time->SetFixedDeltaTime(50.0f);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 10.0f);
    // The maximum delta never stays below the fixed delta.
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 10.0f);
}

TEST_F(TimeManagerTest, FrozenOnlyCountsAndLevelLoadRestartsTheFrame)
{
    Frame(0.0);
    Frame(0.1);
    Frame(0.1);
    const double now = time->GetCurTime();
    time->SetFrozen(true);
    Frame(1.0);
    EXPECT_EQ(time->GetCurTime(), now);
    EXPECT_EQ(time->GetFrameCount(), 4u);
    time->SetFrozen(false);

    time->DidLoadLevel();
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    Frame(0.3); // consumed
    EXPECT_EQ(time->GetCurTime(), now);
    Frame(0.3); // nominal step after the load
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.02, 1e-9);
}

// Settings read from a file that no clock can run with (a zeroed or foreign object's bytes) are
// refused as the load wakes the manager: each is named once and its default takes its place, so
// the fixed clock always catches up. Usable values keep the ranges a script's setters keep.
TEST_F(TimeManagerTest, SettingsNoClockCanRunWithAreRefusedWhenTheLoadWakesTheManager)
{
    RegisterObjectTransfersOf<TimeManager>();
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case
    {
        const char* what;
        float fixed, maximum, scale;      // as stored
        float wantFixed, wantMaximum, wantScale;
        int refused;
    };
    const Case cases[] = {
        {"zeroed", 0.0f, 0.0f, 0.0f, 0.02f, 1.0f / 3.0f, 1.0f, 3},
        {"not numbers", nan, nan, nan, 0.02f, 1.0f / 3.0f, 1.0f, 3},
        {"infinite", inf, inf, inf, 0.02f, 1.0f / 3.0f, 1.0f, 3},
        {"negative", -0.02f, -1.0f, -1.0f, 0.02f, 1.0f / 3.0f, 1.0f, 3},
        {"time scale beyond the setter's range", 0.02f, 0.25f, 1000.0f, 0.02f, 0.25f, 1.0f, 1},
        // Positive values are clamped as the setters clamp them, without a word.
        {"a tiny step", 1e-7f, 0.25f, 0.5f, 1e-4f, 0.25f, 0.5f, 0},
        {"a maximum below the step", 0.05f, 0.01f, 2.0f, 0.05f, 0.05f, 2.0f, 0},
        {"sound", 0.01f, 0.1f, 1.0f, 0.01f, 0.1f, 1.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TimeManager* read = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemManager, kRegisterLocking));
        dynamic_array<uint8_t> bytes = WriteObject(*read);
        // The three settings are the stream's last twelve bytes.
        ASSERT_GE(bytes.size(), 12u);
        const float stored[] = {c.fixed, c.maximum, c.scale};
        std::memcpy(bytes.data() + bytes.size() - 12, stored, 12);
        ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*read, bytes));
        LogCapture log;
        read->AwakeAfterLoad(3);
        EXPECT_EQ(log.Count("is not a positive number;"), c.refused);
        EXPECT_EQ(log.Count("TimeManager: the fixed step"), c.refused == 3 ? 1 : 0);
        EXPECT_FLOAT_EQ(read->GetFixedDeltaTime(), c.wantFixed);
        EXPECT_FLOAT_EQ(read->GetMaximumDeltaTime(), c.wantMaximum);
        EXPECT_FLOAT_EQ(read->GetTimeScale(), c.wantScale);
        Object::DeleteObject(read);
    }

    // A manager installed with the zeroed settings still steps its fixed clock a bounded number of
    // times a frame.
    dynamic_array<uint8_t> bytes = WriteObject(*time);
    std::memset(bytes.data() + bytes.size() - 12, 0, 12);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*time, bytes));
    time->AwakeAfterLoad(3);
    time->ResetTime(true);
    Frame(0.0);
    Frame(0.1);
    Frame(0.1);
    FixedSteps();
    Frame(0.1);
    EXPECT_NEAR(FixedSteps(), 5, 1);
}
