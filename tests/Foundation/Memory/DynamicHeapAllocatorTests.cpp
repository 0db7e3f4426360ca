#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "tests/Foundation/Memory/MemoryTestSupport.h"

namespace
{
    const uint32_t kPool = 64 * 1024;
    typedef DynamicHeapAllocator<RefusingLowLevelAllocator> TestHeap;

    // Refuses requests above a limit.
struct HalfOnly
{
    static inline size_t largest = 0;
    static void* Malloc(size_t size) { return size > largest ? nullptr : malloc(size); }
    static void* Calloc(size_t count, size_t size) { return calloc(count, size); }
    static void* Realloc(void* ptr, size_t size, size_t) { return realloc(ptr, size); }
    static void Free(void* ptr, size_t) { free(ptr); }
    static void WaitBeforeRetry(int) {}
};


    struct DynamicHeap : testing::Test
    {
        void SetUp() override { RefusingLowLevelAllocator::Reset(); }
        void TearDown() override { RefusingLowLevelAllocator::Reset(); }
        TestHeap heap{kPool, 0, true, "ALLOC_TEST"};
    };
}

TEST_F(DynamicHeap, SmallRequestsShareOnePoolThatGoesWithItsLastBlock)
{
    void* a = heap.Allocate(100, 16, kMemDefault, 0, __FILE__, __LINE__);
    void* b = heap.Allocate(3000, 32, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 32, 0u);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedMemorySize(), kPool);
    EXPECT_TRUE(heap.Contains(a));
    EXPECT_TRUE(heap.Contains(static_cast<char*>(a) + 8)); // pool membership, as the search needs
    // Used counts TLSF sizes, which the rounding makes at least the request.
    EXPECT_GE(heap.GetAllocatedMemorySize(), 3100u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 2);
    EXPECT_TRUE(heap.CheckIntegrity());
    heap.Deallocate(a);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    heap.Deallocate(b);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
}

TEST_F(DynamicHeap, QuarterPoolOrMoreThatMissesTheFrontPoolIsALargeBlock)
{
    // Fill most of the first pool so that a quarter-pool request cannot fit it.
    void* filler = heap.Allocate(kPool / 2, 16, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_EQ(heap.GetPoolCount(), 0); // half a pool is already a large block
    void* small = heap.Allocate(kPool / 4 - 64, 16, kMemDefault, 0, __FILE__, __LINE__);
    void* more = heap.Allocate(kPool / 4 - 64, 16, kMemDefault, 0, __FILE__, __LINE__);
    void* again = heap.Allocate(kPool / 4 - 64, 16, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_EQ(heap.GetPoolCount(), 1);
    size_t reserved = heap.GetReservedMemorySize();
    void* quarter = heap.Allocate(kPool / 4, 16, kMemDefault, 0, __FILE__, __LINE__);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedMemorySize(), reserved + kPool / 4);
    EXPECT_TRUE(heap.Contains(quarter));
    EXPECT_FALSE(heap.Contains(static_cast<char*>(quarter) + 16)); // a large block is its start only
    EXPECT_EQ(heap.GetPtrSize(quarter), kPool / 4);

    void* whole = heap.Allocate(kPool, 16, kMemDefault, 0, __FILE__, __LINE__);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetPtrSize(whole), kPool);
    for (void* block : {filler, small, more, again, quarter, whole})
        EXPECT_TRUE(heap.TryDeallocate(block));
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetBookKeepingMemorySize(), 0u);
    int stranger = 0;
    EXPECT_FALSE(heap.TryDeallocate(&stranger));
}

TEST_F(DynamicHeap, LargeRequestProbesFiveTimesThenGivesUp)
{
    RefusingLowLevelAllocator::refuse = true;
    CapturedOutput output;
    EXPECT_EQ(heap.Allocate(kPool * 2, 16, kMemDefault, 0, __FILE__, __LINE__), nullptr);
    const std::string& text = output.Take();
    EXPECT_EQ(RefusingLowLevelAllocator::attempts, 5);
    EXPECT_EQ(RefusingLowLevelAllocator::waits, 4);
    EXPECT_EQ(CountOccurrences(text, "DynamicHeapAllocator allocation probe "), 4);
    EXPECT_NE(text.find("DynamicHeapAllocator allocation probe 4 failed - Could not get memory for large allocation 131072.\n"), std::string::npos);
    EXPECT_NE(text.find("DynamicHeapAllocator out of memory - Could not get memory for large allocation 131072!\n"), std::string::npos);
}

TEST_F(DynamicHeap, PoolIsHalvedWhileTheSystemRefusesTheFullSize)
{
    HalfOnly::largest = kPool / 2;
    DynamicHeapAllocator<HalfOnly> halved(kPool, 0, true, "ALLOC_HALF");
    void* block = halved.Allocate(100, 16, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(halved.GetReservedMemorySize(), kPool / 2);
    halved.Deallocate(block);
}

TEST_F(DynamicHeap, ReallocateKeepsTheOldBlockWhenItFails)
{
    char* block = static_cast<char*>(heap.Allocate(200, 16, kMemDefault, 0, __FILE__, __LINE__));
    for (int i = 0; i < 200; ++i)
        block[i] = char(i);
    char* grown = static_cast<char*>(heap.Reallocate(block, 2000, 16, kMemDefault, 0, __FILE__, __LINE__));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(grown[i], char(i));

    // Too big for the pool and the system refuses: null, and the block stays readable and owned.
    RefusingLowLevelAllocator::refuse = true;
    {
        CapturedOutput quiet;
        EXPECT_EQ(heap.Reallocate(grown, kPool * 4, 16, kMemDefault, 0, __FILE__, __LINE__), nullptr);
    }
    RefusingLowLevelAllocator::refuse = false;
    EXPECT_TRUE(heap.Contains(grown));
    EXPECT_EQ(grown[199], char(199));

    // A large block reallocated into a pool block carries its bytes too.
    char* large = static_cast<char*>(heap.Allocate(kPool, 16, kMemDefault, 0, __FILE__, __LINE__));
    memset(large, 0x3C, 64);
    char* small = static_cast<char*>(heap.Reallocate(large, 64, 16, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_EQ(small[63], 0x3C);
    EXPECT_EQ(heap.Reallocate(small, 0, 16, kMemDefault, 0, __FILE__, __LINE__), nullptr);
    heap.Deallocate(grown);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

TEST_F(DynamicHeap, RoundingOverflowIsRefused)
{
    CapturedOutput output;
    EXPECT_EQ(heap.Allocate(SIZE_MAX - 4, 16, kMemDefault, 0, __FILE__, __LINE__), nullptr);
    EXPECT_NE(output.Take().find("Size overflow in allocator."), std::string::npos);
}

TEST_F(DynamicHeap, ConcurrentUseStaysConsistent)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            std::vector<void*> mine;
            for (int i = 0; i < 2000; ++i)
            {
                mine.push_back(heap.Allocate(size_t(16 + (i * 37 + t) % 900), 16, kMemDefault, 0, __FILE__, __LINE__));
                if (i % 3 == 0)
                {
                    heap.Deallocate(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (void* block : mine)
                heap.Deallocate(block);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}
