#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
    struct Shared
    {
        Thread* thread = nullptr;
        Semaphore go;
        std::atomic<bool> sawQuit{false};
        std::atomic<bool> wasMainThread{true};
        char name[32] = {};
    };

    void* ReturnsItsData(void* data) { return data; }

    void* WaitsForGoThenReadsQuit(void* data)
    {
        Shared* shared = static_cast<Shared*>(data);
        shared->go.WaitForSignal();
        shared->sawQuit.store(shared->thread->IsQuitSignaled());
        return nullptr;
    }

    // Sets its own priority the moment it starts, as the GI workers do, while Run may still be
    // reading the thread's scheduling state on the owner's side.
    void* SetsItsOwnPriority(void* data)
    {
        Shared* shared = static_cast<Shared*>(data);
        shared->thread->SetPriority(kBelowNormalPriority);
        return nullptr;
    }

    void* LoopsUntilQuit(void* data)
    {
        Shared* shared = static_cast<Shared*>(data);
        while (!shared->thread->IsQuitSignaled())
            Thread::Sleep(0);
        shared->sawQuit.store(true);
        return nullptr;
    }

    void* RecordsIdentity(void* data)
    {
        Shared* shared = static_cast<Shared*>(data);
        shared->wasMainThread.store(CurrentThread::IsMainThread());
        pthread_getname_np(pthread_self(), shared->name, sizeof(shared->name));
        return nullptr;
    }

    void* JoinsItself(void* data)
    {
        static_cast<Shared*>(data)->thread->WaitForExit(0);
        return nullptr;
    }
}

TEST(Thread, RunsTheEntryAndWaitForExitJoinsIt)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
    int value = 3;
    thread.Run(&ReturnsItsData, &value);
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());

    // A joined thread object can run again.
    thread.Run(&ReturnsItsData, &value);
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, WaitForExitRequestsQuitOnlyWithFlagBitZero)
{
    {
        Shared shared;
        Thread thread;
        shared.thread = &thread;
        thread.Run(&WaitsForGoThenReadsQuit, &shared);
        shared.go.Signal();
        thread.WaitForExit(0);
        EXPECT_FALSE(shared.sawQuit.load());
        EXPECT_FALSE(thread.IsQuitSignaled());
    }
    {
        Shared shared;
        Thread thread;
        shared.thread = &thread;
        thread.Run(&LoopsUntilQuit, &shared);
        thread.WaitForExit(kThreadWaitSignalQuit);
        EXPECT_TRUE(shared.sawQuit.load());
        EXPECT_TRUE(thread.IsQuitSignaled());
        // Run clears the request again.
        shared.sawQuit.store(false);
        thread.Run(&WaitsForGoThenReadsQuit, &shared);
        shared.go.Signal();
        thread.WaitForExit(0);
        EXPECT_FALSE(shared.sawQuit.load());
    }
}

TEST(Thread, SignalQuitEndsAPollingLoop)
{
    Shared shared;
    Thread thread;
    shared.thread = &thread;
    thread.Run(&LoopsUntilQuit, &shared);
    thread.SignalQuit();
    EXPECT_TRUE(thread.IsQuitSignaled());
    thread.WaitForExit(0);
    EXPECT_TRUE(shared.sawQuit.load());
}

TEST(Thread, WaitForExitOfANeverRunThreadDoesNothing)
{
    LogCapture capture;
    Thread thread;
    thread.WaitForExit(kThreadWaitSignalQuit);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(Thread, NameIsGivenToThePlatformThreadAndItIsNotTheMainThread)
{
    Shared shared;
    Thread thread;
    thread.SetName("VexelLoadingThread");
    thread.Run(&RecordsIdentity, &shared);
    thread.WaitForExit();
    EXPECT_FALSE(shared.wasMainThread.load());
    EXPECT_STREQ(shared.name, "VexelLoadingThr"); // the platform keeps 15 characters
    EXPECT_TRUE(CurrentThread::IsMainThread());
    EXPECT_TRUE(Thread::EqualsCurrentThreadID(CurrentThread::GetMainThreadID()));
}

TEST(Thread, JoiningItselfIsReportedTwiceAndTheOwnerCanStillJoin)
{
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"SelfJoiner", "***Thread 'SelfJoiner' tried to join itself!***"},
        {nullptr, "***Thread '(null)' tried to join itself!***"},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        Shared shared;
        Thread thread;
        shared.thread = &thread;
        thread.SetName(c.name);
        thread.Run(&JoinsItself, &shared);
        thread.WaitForExit(0);
        auto messages = capture.Messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].message, c.expected);
        EXPECT_EQ(messages[0].type, kLogTypeError);
        EXPECT_FALSE(messages[0].isMainThread);
        EXPECT_EQ(messages[1].message, "Error joining threads: " + std::to_string(EDEADLK));
        EXPECT_FALSE(thread.IsRunning());
    }
}

TEST(Thread, PriorityMapsOntoThePolicyRange)
{
    struct Case
    {
        int32_t priority;
        int expected;
    };
    // Policy range 10..50, priority at creation 30.
    const Case cases[] = {
        {kHighestPriority, 50},
        {kNormalPriority, 30},
        {kBelowNormalPriority, 20},
        {kLowestPriority, 10},
        {3, 10},
        {7, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thread::ComputeSchedulingPriority(c.priority, 10, 50, 30), c.expected) << c.priority;
    // Half the distance is rounded toward zero.
    EXPECT_EQ(Thread::ComputeSchedulingPriority(kBelowNormalPriority, 1, 99, 4), 2);
}

TEST(Thread, PrioritySetBeforeRunIsKeptAndAppliedWithoutDisturbingTheThread)
{
    Shared shared;
    Thread thread;
    shared.thread = &thread;
    thread.SetPriority(kBelowNormalPriority);
    EXPECT_EQ(thread.GetPriority(), kBelowNormalPriority);
    thread.Run(&WaitsForGoThenReadsQuit, &shared);
    thread.SetPriority(kHighestPriority);
    thread.SetPriority(3);
    thread.SetPriority(kNormalPriority);
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
    shared.go.Signal();
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
}

// Run finishes with the thread's scheduling state before the entry runs: the priority the entry
// sets is the one kept (and the thread sanitizer sees no race between the two sides).
TEST(Thread, AnEntrySettingItsOwnPriorityKeepsIt)
{
    for (int run = 0; run < 8; ++run)
    {
        Shared shared;
        Thread thread;
        shared.thread = &thread;
        thread.Run(&SetsItsOwnPriority, &shared);
        thread.WaitForExit();
        EXPECT_EQ(thread.GetPriority(), kBelowNormalPriority);
    }
}

TEST(Thread, SleepTimeConversion)
{
    struct Case
    {
        double seconds;
        time_t wholeSeconds;
        long nanoseconds;
    };
    const Case cases[] = {
        {1.5, 1, 500000000},
        {0.0, 0, 0},
        {2.25, 2, 250000000},
        {0.000001, 0, 1000},
        {-0.5, -1, 500000000}, // negative: toward minus infinity, which the platform refuses at once
        {-1.0, -1, 0},
    };
    for (const Case& c : cases)
    {
        timespec time = Thread::ComputeSleepTime(c.seconds);
        EXPECT_EQ(time.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(time.tv_nsec, c.nanoseconds) << c.seconds;
    }
    // Both return at once: a yield and a refused negative time.
    Thread::Sleep(0);
    Thread::Sleep(-0.5);
}
