// A real-time source the tests move by hand, and a fixture that installs a fresh time manager and
// delayed call manager in their manager-table slots.
#pragma once
#include <gtest/gtest.h>
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Time/TimeManager.h"

struct ManualClock
{
    static double& Now()
    {
        static double s_Now = 1000.0;
        return s_Now;
    }
    static double Read() { return Now(); }
};

class ClockFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        SetRealTimeSource(&ManualClock::Read);
        ManualClock::Now() = 1000.0;
        time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemManager, kRegisterLocking));
        time->SetDefaultValues();
        time->ResetTime(true);
        SetManagerInContext(kTimeManager, time);
        calls = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemManager, kRegisterLocking));
        SetManagerInContext(kDelayedCallManager, calls);
    }
    void TearDown() override
    {
        Object::DeleteObject(calls);
        Object::DeleteObject(time);
        SetRealTimeSource(nullptr);
    }
    // Moves real time on and runs one frame of the clock.
    void Frame(double seconds)
    {
        ManualClock::Now() += seconds;
        time->Update();
    }
    int FixedSteps()
    {
        int steps = 0;
        while (time->StepFixedFrame())
            ++steps;
        return steps;
    }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
};
