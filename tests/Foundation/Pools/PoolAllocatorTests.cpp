#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Pools/PoolAllocator.h"

TEST(PoolAllocator, SizesAreRoundedUp)
{
    struct Case { int block; int bubble; int expectedBlock; int expectedBubble; };
    const Case cases[] = {{5, 5000, 8, 8192}, {24, 4096, 24, 4096}, {0, 1, 8, 4096}, {5000, 4096, 5000, 8192}};
    for (const Case& c : cases)
    {
        PoolAllocator pool("test", c.block, c.bubble, kMemPoolAlloc);
        EXPECT_EQ(pool.GetBlockSize(), c.expectedBlock);
        EXPECT_EQ(pool.GetBubbleSize(), c.expectedBubble);
        EXPECT_EQ(pool.GetBlocksPerBubble(), c.expectedBubble / c.expectedBlock);
    }
}

TEST(PoolAllocator, LargerRequestThanBlockIsRefused)
{
    PoolAllocator pool("EventManager", 24, 4096, kMemPoolAlloc);
    EXPECT_EQ(pool.Allocate(25), nullptr);
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    EXPECT_NE(pool.Allocate(24), nullptr);
}

TEST(PoolAllocator, LastFreedIsFirstReused)
{
    PoolAllocator pool("test", 16, 4096, kMemPoolAlloc);
    void* a = pool.AllocateBlock();
    void* b = pool.AllocateBlock();
    pool.Deallocate(a);
    pool.Deallocate(b);
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.AllocateBlock(), b);
    EXPECT_EQ(pool.AllocateBlock(), a);
}

TEST(PoolAllocator, GrowsByBubblesOfDistinctAlignedBlocks)
{
    PoolAllocator pool("test", 64, 4096, kMemPoolAlloc, 16);
    std::set<void*> blocks;
    for (int i = 0; i < 64 * 3; ++i)
    {
        void* block = pool.AllocateBlock();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        blocks.insert(block);
    }
    EXPECT_EQ(blocks.size(), size_t(64 * 3));
    EXPECT_EQ(pool.GetBubbleCount(), 3u);
}

TEST(PoolAllocator, NoGrowthGivesNullWhenEmpty)
{
    PoolAllocator pool("test", 2048, 4096, kMemPoolAlloc);
    pool.SetAllowGrowth(false);
    EXPECT_EQ(pool.AllocateBlock(), nullptr);
    pool.SetAllowGrowth(true);
    EXPECT_NE(pool.AllocateBlock(), nullptr);
    EXPECT_NE(pool.AllocateBlock(), nullptr);
    pool.SetAllowGrowth(false);
    EXPECT_EQ(pool.AllocateBlock(), nullptr);
}

TEST(PoolAllocator, SharedUnderItsOwnersLockAcrossThreads)
{
    // Blocks allocated on one thread are written and freed on others, the pool guarded by its owner.
    PoolAllocator pool("test", 32, 4096, kMemPoolAlloc);
    std::mutex lock;
    const int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    std::vector<void*> handOver;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i)
            {
                int* block;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    block = static_cast<int*>(pool.AllocateBlock());
                }
                ASSERT_NE(block, nullptr);
                block[0] = t;
                block[7] = i;
                std::lock_guard<std::mutex> guard(lock);
                handOver.push_back(block);
                if (handOver.size() > 8)
                {
                    pool.Deallocate(handOver.front());
                    handOver.erase(handOver.begin());
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (void* block : handOver)
        pool.Deallocate(block);
    EXPECT_LE(pool.GetBubbleCount(), 2u);
}

TEST(PoolAllocator, RegisteredPoolsAreOwnedByThePoolList)
{
    PoolAllocator* pool = VEXEL_NEW(PoolAllocator, kMemPoolAlloc, "mempoolalloc", 40, 32768, kMemPoolAlloc, 16);
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(pool->AllocateBlock(), nullptr);
    RegisterPoolAllocator(pool); // destroyed by the runtime cleanup
}
