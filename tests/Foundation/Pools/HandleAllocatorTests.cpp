#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Pools/HandleAllocator.h"

TEST(HandleAllocator, GenerationsTellStaleHandlesFromLiveOnes)
{
    HandleAllocator handles;
    uint32_t first = handles.Allocate();
    EXPECT_EQ(first, 0x01000001u);
    EXPECT_TRUE(handles.IsValid(first));
    handles.Free(first);
    EXPECT_FALSE(handles.IsValid(first));
    uint32_t second = handles.Allocate();
    EXPECT_EQ(second, 0x02000001u);
    EXPECT_FALSE(handles.IsValid(first));
    EXPECT_TRUE(handles.IsValid(second));
    EXPECT_FALSE(handles.IsValid(0));
    EXPECT_FALSE(handles.IsValid(0x01000099u));
}

TEST(HandleAllocator, TheGenerationWrapsAfter256Allocations)
{
    HandleAllocator handles;
    uint32_t handle = 0;
    for (int i = 0; i < 256; ++i)
    {
        handle = handles.Allocate();
        if (i < 255)
            handles.Free(handle);
    }
    EXPECT_EQ(handle, 1u); // generation 0: the bare index
    EXPECT_TRUE(handles.IsValid(handle));
    EXPECT_EQ(handles.GetSlotCount(), 2u);
}

TEST(HandleAllocator, FreedSlotsAreReusedLastFirst)
{
    HandleAllocator handles;
    uint32_t a = handles.Allocate(), b = handles.Allocate(), c = handles.Allocate();
    EXPECT_EQ(HandleAllocator::GetIndex(c), 3u);
    handles.Free(a);
    handles.Free(b);
    EXPECT_EQ(HandleAllocator::GetIndex(handles.Allocate()), 2u);
    EXPECT_EQ(HandleAllocator::GetIndex(handles.Allocate()), 1u);
    EXPECT_EQ(HandleAllocator::GetIndex(handles.Allocate()), 4u);
}

TEST(HandleAllocator, FreeingWhatIsNotLiveLeavesTheFreeListIntact)
{
    HandleAllocator handles;
    uint32_t a = handles.Allocate();
    handles.Free(a);
    handles.Free(a);            // twice
    handles.Free(0x05000007u);  // out of range
    handles.FreeIndex(0);       // the reserved slot
    std::set<uint32_t> indices;
    for (int i = 0; i < 3; ++i)
        indices.insert(HandleAllocator::GetIndex(handles.Allocate()));
    EXPECT_EQ(indices.size(), 3u);
}

TEST(HandleAllocator, FreeAllInvalidatesEveryHandle)
{
    HandleAllocator handles;
    std::vector<uint32_t> live;
    for (int i = 0; i < 10; ++i)
        live.push_back(handles.Allocate());
    handles.Free(live[3]);
    handles.FreeAll();
    for (uint32_t handle : live)
        EXPECT_FALSE(handles.IsValid(handle));
    std::set<uint32_t> indices;
    for (int i = 0; i < 10; ++i)
        indices.insert(HandleAllocator::GetIndex(handles.Allocate()));
    EXPECT_EQ(indices.size(), 10u);
    EXPECT_EQ(handles.GetSlotCount(), 11u);
}

TEST(HandleAllocator, ConcurrentUseUnderTheOwnersLock)
{
    HandleAllocator handles;
    std::mutex lock;
    std::vector<std::thread> threads;
    std::vector<std::vector<uint32_t>> kept(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
            {
                std::lock_guard<std::mutex> guard(lock);
                uint32_t handle = handles.Allocate();
                if (i % 3 == 0)
                    handles.Free(handle);
                else
                    kept[size_t(t)].push_back(handle);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<uint32_t> indices;
    for (const std::vector<uint32_t>& list : kept)
        for (uint32_t handle : list)
        {
            EXPECT_TRUE(handles.IsValid(handle));
            indices.insert(HandleAllocator::GetIndex(handle));
        }
    size_t total = kept[0].size() + kept[1].size() + kept[2].size() + kept[3].size();
    EXPECT_EQ(indices.size(), total);
}
