#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Messaging/MainThreadCallbackQueue.h"

namespace
{
    std::vector<std::string> s_Events;
    int s_Destroyed = 0;

    class RecordingCallback : public MainThreadCallback
    {
    public:
        explicit RecordingCallback(std::string n, MainThreadCallbackQueue* again = nullptr) : name(std::move(n)), repost(again) {}
        ~RecordingCallback() override { ++s_Destroyed; }
        void Invoke() override
        {
            s_Events.push_back(name);
            if (repost != nullptr)
                repost->Post(VEXEL_NEW(RecordingCallback, kMemMessageLoop, name + "+"));
        }
        std::string name;
        MainThreadCallbackQueue* repost;
    };

    class MainThreadCallbackQueueTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Events.clear();
            s_Destroyed = 0;
        }
        MainThreadCallbackQueue queue;
    };
}

// More callbacks than the pool's first nodes run in queue order, each once, and are freed; one
// queued while draining runs in the same drain.
TEST_F(MainThreadCallbackQueueTest, RunsInOrderOnceAndFreesEach)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(queue.Post(VEXEL_NEW(RecordingCallback, kMemMessageLoop, std::to_string(i), i == 3 ? &queue : nullptr)));
        expected.push_back(std::to_string(i));
    }
    expected.push_back("3+");
    queue.ExecuteAll();
    EXPECT_EQ(s_Events, expected);
    EXPECT_EQ(s_Destroyed, 21);
    queue.ExecuteAll();
    EXPECT_EQ(s_Events.size(), expected.size());
    EXPECT_FALSE(queue.Post(nullptr));
}

TEST_F(MainThreadCallbackQueueTest, DestroyingTheQueueFreesPendingCallbacksWithoutRunningThem)
{
    {
        MainThreadCallbackQueue local;
        for (int i = 0; i < 12; ++i)
            local.Post(VEXEL_NEW(RecordingCallback, kMemMessageLoop, "pending"));
    }
    EXPECT_TRUE(s_Events.empty());
    EXPECT_EQ(s_Destroyed, 12);
}

// A callback that raises is still freed, and the callbacks behind it run in the next drain.
TEST_F(MainThreadCallbackQueueTest, RaisingCallbackIsFreed)
{
    struct Raising : MainThreadCallback
    {
        ~Raising() override { ++s_Destroyed; }
        void Invoke() override { throw 1; }
    };
    queue.Post(VEXEL_NEW(Raising, kMemMessageLoop));
    queue.Post(VEXEL_NEW(RecordingCallback, kMemMessageLoop, "after"));
    EXPECT_THROW(queue.ExecuteAll(), int);
    EXPECT_EQ(s_Destroyed, 1);
    queue.ExecuteAll();
    EXPECT_EQ(s_Events, std::vector<std::string>{"after"});
}

// Producers on several threads while the main thread drains: every callback runs exactly once and
// each producer's callbacks keep their order.
TEST_F(MainThreadCallbackQueueTest, ManyProducersOneConsumer)
{
    const int kThreads = 4;
    const int kCallbacks = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> finished{0};
    struct Numbered : MainThreadCallback
    {
        Numbered(std::vector<int>& s, int v) : sink(s), value(v) {}
        void Invoke() override { sink.push_back(value); }
        std::vector<int>& sink;
        int value;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCallbacks; ++i)
                queue.Post(VEXEL_NEW(Numbered, kMemMessageLoop, seen[t], i));
            finished.fetch_add(1, std::memory_order_release);
        });
    while (finished.load(std::memory_order_acquire) < kThreads)
        queue.ExecuteAll();
    for (std::thread& thread : threads)
        thread.join();
    queue.ExecuteAll();
    for (int t = 0; t < kThreads; ++t)
    {
        ASSERT_EQ(seen[t].size(), size_t(kCallbacks));
        for (int i = 0; i < kCallbacks; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadCallbackQueueProcess, ExistsAfterInitialisationAndRunsPostedFunctions)
{
    ASSERT_NE(MainThreadCallbackQueue::Get(), nullptr);
    int calls = 0;
    EXPECT_TRUE(PostMainThreadCallback([&calls] { ++calls; }));
    EXPECT_TRUE(PostMainThreadCallback([&calls] { calls += 10; }));
    MainThreadCallbackQueue::Get()->ExecuteAll();
    EXPECT_EQ(calls, 11);
}
