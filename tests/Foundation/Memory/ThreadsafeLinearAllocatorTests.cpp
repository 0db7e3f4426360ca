#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/ThreadsafeLinearAllocator.h"
#include "tests/Foundation/Memory/MemoryTestSupport.h"

namespace
{
    const int kBlock = 256 * 1024;

    void* Take(ThreadsafeLinearAllocator& allocator, size_t size, int alignment = 16)
    {
        return allocator.Allocate(size, alignment, kMemTempJobAlloc, 0, __FILE__, __LINE__);
    }
}

TEST(ThreadsafeLinearAllocator, BlockSizeLimitsWhatFits)
{
    ThreadsafeLinearAllocator allocator(kBlock, 64, "ALLOC_TEST");
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    EXPECT_EQ(allocator.GetReservedMemorySize(), size_t(kBlock));

    void* whole = Take(allocator, kBlock);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    EXPECT_TRUE(allocator.Contains(whole));
    EXPECT_EQ(allocator.GetPtrSize(whole), size_t(kBlock));
    allocator.Deallocate(whole);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);

    void* almost = Take(allocator, kBlock - 100);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_TRUE(allocator.Contains(almost));
    memset(almost, 0x11, kBlock - 100);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), size_t(kBlock - 100 + 16 + 15));
    allocator.Deallocate(almost);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);

    char* wide = static_cast<char*>(Take(allocator, 100, 64));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    // Shrinking keeps the block; growing moves it with its bytes.
    strcpy(wide, "job data");
    EXPECT_EQ(allocator.Reallocate(wide, 50, 64, kMemTempJobAlloc, 0, __FILE__, __LINE__), wide);
    char* grown = static_cast<char*>(allocator.Reallocate(wide, 5000, 16, kMemTempJobAlloc, 0, __FILE__, __LINE__));
    EXPECT_STREQ(grown, "job data");
    allocator.Deallocate(grown);
}

TEST(ThreadsafeLinearAllocator, AllBlocksBusyOverflowsUntilOneEmpties)
{
    ThreadsafeLinearAllocator allocator(4096, 4, "ALLOC_TEST");
    std::vector<void*> blocks[4];
    // Each 1000-byte request needs 1031 bytes: three fit in a 4096-byte block.
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 3; ++i)
        {
            blocks[b].push_back(Take(allocator, 1000));
            EXPECT_EQ(allocator.GetOverflowCount(), 0);
        }
    EXPECT_EQ(allocator.GetBlockCount(), 4);
    void* spilled = Take(allocator, 1000);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    EXPECT_EQ(allocator.GetCurrentBlock(), -1);
    void* spilledToo = Take(allocator, 10);
    EXPECT_EQ(allocator.GetOverflowCount(), 2);

    // The thread that frees the last allocation of a block makes it current again.
    for (void* block : blocks[2])
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetCurrentBlock(), 2);
    void* back = Take(allocator, 1000);
    EXPECT_EQ(allocator.GetOverflowCount(), 2);
    EXPECT_EQ(back, blocks[2][0]);
    allocator.Deallocate(back);
    allocator.Deallocate(spilled);
    allocator.Deallocate(spilledToo);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    for (int b : {0, 1, 3})
        for (void* block : blocks[b])
            allocator.Deallocate(block);
}

TEST(ThreadsafeLinearAllocator, DoubleFreeAndStrangersAreReported)
{
    ThreadsafeLinearAllocator allocator(kBlock, 4, "ALLOC_TEST");
    void* block = Take(allocator, 64);
    allocator.Deallocate(block);
    CapturedOutput output;
    allocator.Deallocate(block);
    EXPECT_EQ(CountOccurrences(output.Take(), "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!"), 1);
}

TEST(ThreadsafeLinearAllocator, FramesAndLeakReport)
{
    ThreadsafeLinearAllocator allocator(kBlock, 4, "ALLOC_TEST");
    void* leaked = Take(allocator, 64);
    EXPECT_EQ(allocator.GetFrameLiveAllocations(0), 1);
    allocator.FrameMaintenance(false);
    EXPECT_EQ(allocator.GetFrameSlot(), 1);
    void* next = Take(allocator, 64);
    EXPECT_EQ(allocator.GetFrameLiveAllocations(1), 1);
    allocator.Deallocate(next);
    EXPECT_EQ(allocator.GetFrameLiveAllocations(1), 0);
    {
        CapturedOutput output;
        allocator.FrameMaintenance(true);
        EXPECT_EQ(CountOccurrences(output.Take(), "There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance"), 1);
    }
    allocator.Deallocate(leaked);
    CapturedOutput output;
    allocator.FrameMaintenance(true);
    EXPECT_EQ(output.Take(), "");
}

TEST(ThreadsafeLinearAllocator, BlocksHandedBetweenThreadsAreAccountedOnce)
{
    ThreadsafeLinearAllocator allocator(8192, 8, "ALLOC_TEST");
    const int kPerThread = 3000;
    std::vector<void*> produced[4];
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                size_t size = size_t(8 + (i * 13 + t) % 700);
                unsigned char* block = static_cast<unsigned char*>(Take(allocator, size));
                memset(block, t + 1, size);
                produced[t].push_back(block);
                if (i % 4 == 3)
                {
                    // Keep the live set small so that blocks recycle while others allocate.
                    allocator.Deallocate(produced[t][produced[t].size() - 2]);
                    produced[t].erase(produced[t].end() - 2);
                }
            }
        });
    for (std::thread& thread : producers)
        thread.join();
    // Freed on other threads than their producers, and checked for overlap on the way.
    std::atomic<int> damaged{0};
    std::vector<std::thread> consumers;
    for (int t = 0; t < 4; ++t)
        consumers.emplace_back([&, t] {
            for (void* block : produced[(t + 1) % 4])
            {
                unsigned char* bytes = static_cast<unsigned char*>(block);
                size_t size = allocator.GetPtrSize(block);
                for (size_t i = 0; i < size; ++i)
                    if (bytes[i] != unsigned((t + 1) % 4 + 1))
                    {
                        damaged.fetch_add(1);
                        break;
                    }
                allocator.Deallocate(block);
            }
        });
    for (std::thread& thread : consumers)
        thread.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    int live = 0;
    for (int slot = 0; slot < 4; ++slot)
        live += allocator.GetFrameLiveAllocations(slot);
    EXPECT_EQ(live, 0);
}

// A current block whose allocations are all freed starts over in place, whichever thread freed
// them, and its counts end at zero; one still holding an allocation keeps filling.
TEST(ThreadsafeLinearAllocator, EmptiedCurrentBlockStartsOverInPlace)
{
    ThreadsafeLinearAllocator allocator(kBlock, 4, "ALLOC_TEST");
    const int block = allocator.GetCurrentBlock();
    struct Case
    {
        const char* name;
        bool freeFirstOnAnotherThread;
    };
    for (const Case& c : {Case{"freed here", false}, Case{"one freed on another thread", true}})
    {
        SCOPED_TRACE(c.name);
        void* first = Take(allocator, 100);
        void* second = Take(allocator, 200);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), size_t(100 + 31 + 200 + 31));
        if (c.freeFirstOnAnotherThread)
            std::thread([&] { allocator.Deallocate(first); }).join();
        else
            allocator.Deallocate(first);
        // One allocation left: the block goes on from where it was.
        void* third = Take(allocator, 100);
        EXPECT_GT(third, second);
        allocator.Deallocate(second);
        allocator.Deallocate(third);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(allocator.GetCurrentBlock(), block);
        void* again = Take(allocator, 100);
        EXPECT_EQ(again, first);
        allocator.Deallocate(again);
    }
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    CapturedOutput output;
    allocator.FrameMaintenance(true);
    EXPECT_EQ(output.Take(), "");
}

namespace
{
    // What a caller can see of the allocator.
    struct Observed
    {
        int blocks, current, overflows;
        size_t allocated;
        int frames[4];
        bool operator==(const Observed& o) const
        {
            return blocks == o.blocks && current == o.current && overflows == o.overflows && allocated == o.allocated
                && std::equal(frames, frames + 4, o.frames);
        }
    };
    Observed Observe(const ThreadsafeLinearAllocator& allocator)
    {
        Observed seen{allocator.GetBlockCount(), allocator.GetCurrentBlock(), allocator.GetOverflowCount(), allocator.GetAllocatedMemorySize(), {}};
        for (int slot = 0; slot < 4; ++slot)
            seen.frames[slot] = allocator.GetFrameLiveAllocations(slot);
        return seen;
    }

    // The memory manager's order: the inline call, then the out-of-line one where it declines.
    void* TakeInline(ThreadsafeLinearAllocator& allocator, size_t size, bool& inlined)
    {
        void* ptr = allocator.AllocateInline(size);
        inlined = ptr != nullptr;
        return ptr != nullptr ? ptr : Take(allocator, size);
    }
    void FreeInline(ThreadsafeLinearAllocator& allocator, void* ptr)
    {
        if (!allocator.DeallocateInline(ptr))
            allocator.Deallocate(ptr);
    }
}

// The inline calls, with the out-of-line ones where they decline, leave the allocator as the
// out-of-line calls alone do: the same offsets, blocks, overflows, counts and frame counts, for
// sizes up to the block's, frees in any order, a frame change and frees on another thread.
TEST(ThreadsafeLinearAllocator, InlineCallsMatchTheOutOfLineOnes)
{
    ThreadsafeLinearAllocator plain(kBlock, 3, "ALLOC_TEST");
    ThreadsafeLinearAllocator inlined(kBlock, 3, "ALLOC_TEST");
    const size_t sizes[] = {1, 16, 271, 4000, kBlock / 2, kBlock - 33, kBlock - 32, kBlock - 31, kBlock - 1, kBlock, 0, 100, 8};
    std::vector<void*> plainBlocks, inlineBlocks;
    int inlinedCount = 0;
    for (size_t size : sizes)
    {
        SCOPED_TRACE(size);
        bool wasInlined = false;
        plainBlocks.push_back(Take(plain, size));
        inlineBlocks.push_back(TakeInline(inlined, size, wasInlined));
        inlinedCount += wasInlined ? 1 : 0;
        EXPECT_EQ(plain.GetPtrSize(plainBlocks.back()), inlined.GetPtrSize(inlineBlocks.back()));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(inlineBlocks.back()) % 16, 0u);
        EXPECT_TRUE(inlined.Contains(inlineBlocks.back()));
        EXPECT_TRUE(Observe(plain) == Observe(inlined));
        if (size == kBlock / 2)
        {
            plain.FrameMaintenance(false);
            inlined.FrameMaintenance(false);
        }
    }
    EXPECT_GE(inlinedCount, 5);
    // Where two blocks sit in one block of the allocator, both sides place them alike.
    EXPECT_EQ(static_cast<char*>(plainBlocks[2]) - static_cast<char*>(plainBlocks[1]),
              static_cast<char*>(inlineBlocks[2]) - static_cast<char*>(inlineBlocks[1]));

    // Every other one freed on another thread, the rest here, last first.
    std::thread([&] {
        for (size_t i = 0; i < plainBlocks.size(); i += 2)
        {
            plain.Deallocate(plainBlocks[i]);
            FreeInline(inlined, inlineBlocks[i]);
        }
    }).join();
    EXPECT_TRUE(Observe(plain) == Observe(inlined));
    for (int i = int(plainBlocks.size()) - 1; i >= 0; --i)
    {
        if (i % 2 == 0)
            continue;
        plain.Deallocate(plainBlocks[i]);
        FreeInline(inlined, inlineBlocks[i]);
        EXPECT_TRUE(Observe(plain) == Observe(inlined)) << i;
    }
    EXPECT_EQ(inlined.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(inlined.GetOverflowCount(), 0);

    // A freed block and a stranger are left to the out-of-line call, which reports them.
    bool wasInlined = false;
    void* again = TakeInline(inlined, 64, wasInlined);
    EXPECT_TRUE(wasInlined);
    EXPECT_TRUE(inlined.DeallocateInline(again));
    EXPECT_FALSE(inlined.DeallocateInline(again));
    alignas(16) uint64_t stranger[4] = {0, 0, 0, 0};
    EXPECT_FALSE(inlined.DeallocateInline(&stranger[2]));
    EXPECT_FALSE(inlined.DeallocateInline(nullptr));
}
