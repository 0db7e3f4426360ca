// Pooled coroutine tasks on the engine's coroutine scheduler, frame by frame: a task's steps, its
// subtasks after it (the last pushed first), pausing and stopping, the Finished event's flag, the
// pool's bound and the clean start of a reused task, and the delay timer stopping its task from the
// timer thread (run under the thread sanitizer too).
#include <gtest/gtest.h>
#include <atomic>
#include "Game/Core/PooledTask.h"
#include "Game/Core/TaskRunner.h"
#include "Platform/ManagedRuntime/ClassLibrary/Threading.h"
#include "tests/Game/GameTestScene.h"

namespace
{
    using Events = std::vector<std::string>;

    PooledTask_Instance* NewTask(const char* label, int32_t yields, bool start = true)
    {
        auto* task = static_cast<PooledTask_Instance*>(NewManagedObject(&PooledTask_Class));
        PooledTask_ctor_AutoStart(task, NewGameTestRoutine(label, yields), start ? 1 : 0, nullptr);
        return task;
    }

    int32_t PoolCount() { return Stack_get_Count(PooledTaskStatics()->pool, nullptr); }

    std::atomic<int64_t> s_TimerNow{0};
    int64_t TimerNow() { return s_TimerNow.load(std::memory_order_acquire); }

    class PooledTaskTest : public GameSceneTest
    {
    protected:
        // Frames until nothing is logged for three frames in a row (at most the limit).
        Events RunUntilQuiet(int limit = 100)
        {
            Events all;
            for (int frame = 0, quiet = 0; frame < limit && quiet < 3; ++frame)
            {
                RunFrame();
                Events events = TakeGameTestEvents();
                quiet = events.empty() ? quiet + 1 : 0;
                all.insert(all.end(), events.begin(), events.end());
            }
            return all;
        }
    };
}

TEST_F(PooledTaskTest, SubtasksRunAfterTheTaskTheLastPushedFirst)
{
    PooledTask_Instance* main = NewTask("main", 2, false);
    PooledTask_add_Finished(main, NewGameTestFinishedHandler("main"), nullptr);
    for (const char* label : {"A", "B", "C"})
    {
        PooledTask_Instance* subtask = PooledTask_CreateSubTask(main, NewGameTestRoutine(label, 1), nullptr);
        PooledTask_add_Finished(subtask, NewGameTestFinishedHandler(label), nullptr);
        EXPECT_EQ(PooledTask_IsRunning(subtask, nullptr), 0) << "a subtask waits for its turn";
    }
    PooledTask_Start(main, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), Events{}) << "a started task first waits a frame";
    EXPECT_EQ(RunUntilQuiet(), (Events{"main 1", "main 2", "C 1", "C finished false", "B 1", "B finished false", "A 1", "A finished false",
                                       "main finished false"}));
    EXPECT_EQ(PooledTask_IsRunning(main, nullptr), 0);
    // Every one went to the pool, the subtasks made for the task too.
    EXPECT_EQ(PoolCount(), 4);
    EXPECT_EQ(Errors(), Events{});
}

TEST_F(PooledTaskTest, RemovingASubtaskReversesTheOthers)
{
    PooledTask_Instance* main = NewTask("main", 0, false);
    PooledTask_Instance* removed = nullptr;
    for (const char* label : {"A", "B", "C", "D"})
    {
        PooledTask_Instance* subtask = PooledTask_CreateSubTask(main, NewGameTestRoutine(label, 1), nullptr);
        if (std::string(label) == "B")
            removed = subtask;
    }
    PooledTask_RemoveSubTask(main, removed, nullptr);
    // A task that is not a subtask changes nothing.
    PooledTask_RemoveSubTask(main, NewTask("other", 0, false), nullptr);
    PooledTask_Start(main, nullptr);
    EXPECT_EQ(RunUntilQuiet(), (Events{"A 1", "C 1", "D 1"}));
}

TEST_F(PooledTaskTest, PauseHoldsTheTaskAndStopEndsItWithTheStoppedFlag)
{
    PooledTask_Instance* task = NewTask("t", -1);
    PooledTask_add_Finished(task, NewGameTestFinishedHandler("t"), nullptr);
    RunFrame();
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), (Events{"t 1", "t 2"}));
    PooledTask_Pause(task, nullptr);
    EXPECT_EQ(PooledTask_IsPaused(task, nullptr), 1);
    RunFrame();
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Events{});
    PooledTask_Unpause(task, nullptr);
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Events{"t 3"});
    // A paused task that is stopped ends at the next frame, its handlers told it was stopped.
    PooledTask_Pause(task, nullptr);
    PooledTask_Stop(task, nullptr);
    EXPECT_EQ(PooledTask_IsRunning(task, nullptr), 0);
    EXPECT_EQ(PooledTask_IsPaused(task, nullptr), 0);
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Events{"t finished true"});
    EXPECT_EQ(RunUntilQuiet(), Events{});
}

TEST_F(PooledTaskTest, ATaskTakenAgainFromThePoolStartsClean)
{
    PooledTask_ReturnToPool(nullptr, NewTask("unused", 0, false), nullptr);
    PooledTask_Instance* first = PooledTask_Create(nullptr, NewGameTestRoutine("first", -1), nullptr);
    PooledTask_add_Finished(first, NewGameTestFinishedHandler("old handler"), nullptr);
    PooledTask_CreateSubTask(first, NewGameTestRoutine("never run", 1), nullptr);
    RunFrame();
    RunFrame();
    PooledTask_Stop(first, nullptr);
    EXPECT_EQ(RunUntilQuiet(), (Events{"first 1", "first 2", "old handler finished true"}));
    ASSERT_EQ(PoolCount(), 1);

    PooledTask_Instance* second = PooledTask_Create(nullptr, NewGameTestRoutine("second", 1), nullptr);
    EXPECT_EQ(second, first) << "the pooled task is used again";
    PooledTask_add_Finished(second, NewGameTestFinishedHandler("new handler"), nullptr);
    // Not stopped, without the old handler or the subtask its last use left behind.
    EXPECT_EQ(RunUntilQuiet(), (Events{"second 1", "new handler finished false"}));
    EXPECT_EQ(Errors(), Events{});
}

TEST_F(PooledTaskTest, ThePoolHoldsItsCapacityAndAnEmptyPoolSaysSo)
{
    PooledTask_Instance* spare = PooledTask_TakeFromPool(nullptr, nullptr);
    ASSERT_NE(spare, nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(kPooledTaskPoolEmptyMessage), std::string::npos) << Errors()[0];
    for (int32_t i = 0; i < kPooledTaskPoolCapacity; ++i)
        PooledTask_ReturnToPool(nullptr, NewTask("pooled", 0, false), nullptr);
    EXPECT_EQ(PoolCount(), kPooledTaskPoolCapacity);
    // A pool at its capacity still takes one more: it can reach 7001.
    PooledTask_ReturnToPool(nullptr, spare, nullptr);
    EXPECT_EQ(PoolCount(), kPooledTaskPoolCapacity + 1);
    EXPECT_EQ(Stack_Peek(PooledTaskStatics()->pool, nullptr), spare);
    // With 7001 tasks in the pool a further returned task is dropped.
    PooledTask_Instance* dropped = NewTask("dropped", 0, false);
    PooledTask_ReturnToPool(nullptr, dropped, nullptr);
    EXPECT_EQ(PoolCount(), kPooledTaskPoolCapacity + 1);
    EXPECT_NE(Stack_Peek(PooledTaskStatics()->pool, nullptr), dropped);
    // Taking from a full pool logs nothing.
    PooledTask_TakeFromPool(nullptr, nullptr);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(PoolCount(), kPooledTaskPoolCapacity);
}

TEST_F(PooledTaskTest, TheRunnerIsMadeOnceAndAgainAfterItIsGone)
{
    VexelEngine::MonoBehaviour_Instance* runner = TaskRunner_GetInstance(nullptr, nullptr);
    ASSERT_TRUE(WidgetKit::Alive(runner));
    EXPECT_EQ(TaskRunner_GetInstance(nullptr, nullptr), runner);
    EXPECT_EQ(ManagedTestText::Utf8(VexelEngine::Object_get_name(WidgetKit::GameObjectOf(runner), nullptr)), kTaskRunnerObjectName);
    VexelEngine::Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(runner), nullptr);
    EXPECT_EQ(TaskRunnerStatics()->instance, nullptr) << "the runner clears its slot when it goes";
    VexelEngine::MonoBehaviour_Instance* again = TaskRunner_GetInstance(nullptr, nullptr);
    EXPECT_TRUE(WidgetKit::Alive(again));
    EXPECT_NE(again, runner);
}

TEST_F(PooledTaskTest, TheDelayTimerStopsItsTaskFromTheTimerThread)
{
    s_TimerNow.store(1000, std::memory_order_release);
    SetTimerClock(&TimerNow);
    PooledTask_Instance* task = NewTask("waiting", -1);
    PooledTask_add_Finished(task, NewGameTestFinishedHandler("waiting"), nullptr);
    PooledTask_StartDelayTimer(task, 0.5f, nullptr);
    int frames = 0;
    Events events;
    for (int64_t now = 1000; now <= 1600 && frames < 100; now += 50, ++frames)
    {
        s_TimerNow.store(now, std::memory_order_release);
        TimerClockAdvanced();
        WaitForDueTimers();
        // Due at 1500: the task runs until then, ends at the next frame after.
        EXPECT_EQ(PooledTask_IsRunning(task, nullptr) != 0, now < 1500) << now;
        RunFrame();
        Events frameEvents = TakeGameTestEvents();
        events.insert(events.end(), frameEvents.begin(), frameEvents.end());
    }
    SetTimerClock(nullptr);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "waiting finished true");
    EXPECT_EQ(events.size(), 11u) << "ten steps before the timer, then the end";
    // A delay the timer cannot hold is refused.
    EXPECT_EQ(DescribeGameException(ManagedTestText::Catch([&] { PooledTask_StartDelayTimer(task, 3.0e9f, nullptr); })).rfind("System.ArgumentOutOfRangeException", 0), 0u);
}
