#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Pools/WeakPtrSharedData.h"

namespace
{
    std::atomic<int> s_SharedDataDestroyed{0};

    class CountedData : public WeakPtrSharedData
    {
    public:
        explicit CountedData(void* object) : WeakPtrSharedData(kMemAudio, object) {}
        int payload = 0;
    protected:
        ~CountedData() override { s_SharedDataDestroyed.fetch_add(1, std::memory_order_relaxed); }
    };
}

TEST(WeakPtrSharedData, LastReleaseOnAnyThreadDestroysOnce)
{
    int owner = 0;
    s_SharedDataDestroyed = 0;
    CountedData* data = VEXEL_NEW(CountedData, kMemAudio, &owner);
    ASSERT_NE(data, nullptr);
    const int kThreads = 4;
    for (int i = 0; i < kThreads; ++i)
        data->Retain();
    EXPECT_EQ(data->GetRefCount(), kThreads + 1);

    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([data] {
            if (data->GetObject() != nullptr)
                data->Release();
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(s_SharedDataDestroyed.load(), 0);
    EXPECT_EQ(data->GetRefCount(), 1);
    data->SetObject(nullptr); // the owner went away
    EXPECT_EQ(data->GetObject(), nullptr);
    data->Release();
    EXPECT_EQ(s_SharedDataDestroyed.load(), 1);
}
