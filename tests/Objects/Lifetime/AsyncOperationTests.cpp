#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/Lifetime/AsyncOperation.h"

namespace
{
    std::atomic<int> s_Deleted{0};
    std::vector<std::string> s_Events;

    class TestOperation : public AsyncOperation
    {
    public:
        ~TestOperation() override { s_Deleted.fetch_add(1, std::memory_order_relaxed); }
        bool IsDone() override { return true; }
        float GetProgress() override { return 1.0f; }
    };

    void Resume(Object*, void* userData) { s_Events.push_back(std::string("resume:") + static_cast<const char*>(userData)); }
    void CleanupOperation(void* userData) { s_Events.push_back(std::string("cleanup:") + static_cast<const char*>(userData)); }
}

TEST(AsyncOperation, InvokeRunsOnceAndCleanupWithoutCallback)
{
    s_Events.clear();
    Object* behaviour = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kRegisterLocking);
    TestOperation* operation = new TestOperation;
    char first[] = "a";
    operation->SetCoroutineCallback(&Resume, behaviour, first, &CleanupOperation);
    EXPECT_TRUE(operation->HasCoroutineCallback());
    operation->InvokeCoroutine();
    operation->InvokeCoroutine();
    EXPECT_EQ(s_Events, (std::vector<std::string>{"resume:a", "cleanup:a"}));
    EXPECT_FALSE(operation->HasCoroutineCallback());

    // A behaviour gone before completion: only the clean-up runs.
    s_Events.clear();
    char second[] = "b";
    operation->SetCoroutineCallback(&Resume, behaviour, second, &CleanupOperation);
    Object::DeleteObject(behaviour);
    operation->InvokeCoroutine();
    EXPECT_EQ(s_Events, (std::vector<std::string>{"cleanup:b"}));

    s_Events.clear();
    char third[] = "c";
    operation->SetCoroutineCallback(&Resume, nullptr, third, &CleanupOperation);
    operation->CleanupCoroutine();
    operation->SetCoroutineCallback(&Resume, nullptr, third, &CleanupOperation);
    operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    operation->InvokeCoroutine();
    EXPECT_EQ(s_Events, (std::vector<std::string>{"cleanup:c"}));
    operation->Release();
}

TEST(AsyncOperation, LastReleaseOnAnyThreadDeletesOnce)
{
    s_Deleted = 0;
    TestOperation* operation = new TestOperation;
    const int kThreads = 4, kPerThread = 1000;
    for (int i = 0; i < kThreads * kPerThread; ++i)
        operation->Retain();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([operation]() {
            for (int i = 0; i < kPerThread; ++i)
                operation->Release();
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(operation->GetRefCount(), 1);
    EXPECT_EQ(s_Deleted.load(), 0);
    operation->Release();
    EXPECT_EQ(s_Deleted.load(), 1);
}
