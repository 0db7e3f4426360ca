// The small blocks of the general-purpose heap: exact ownership answers from the page headers,
// counters kept per thread, caches returned by ending threads, blocks freed on other threads.
#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/SmallBlockHeap.h"
#include "Runtime/Foundation/Memory/VexelDefaultAllocator.h"
#include "tests/Foundation/Memory/MemoryTestSupport.h"

namespace
{
    typedef VexelDefaultAllocator<LowLevelAllocator> DefaultHeap;
}

TEST(SmallBlockHeap, ClassesHoldTheirRequestsWithTheHeader)
{
    for (size_t size : {size_t(0), size_t(1), size_t(24), size_t(25), size_t(248), size_t(249), size_t(1000), SmallBlockHeap::kMaxSize})
    {
        const unsigned cls = SmallBlockHeap::ClassOf(size);
        ASSERT_LT(cls, SmallBlockHeap::kClassCount) << size;
        EXPECT_GE(SmallBlockHeap::SlotSize(cls), size + 8) << size;
        EXPECT_EQ(SmallBlockHeap::SlotSize(cls) % 16, 0u) << size;
        if (cls > 0)
        {
            EXPECT_LT(SmallBlockHeap::SlotSize(cls - 1), size + 8) << size;
        }
    }
}

TEST(SmallBlockHeap, OwnsOnlyItsLiveBlockStarts)
{
    DefaultHeap first("FIRST");
    DefaultHeap second("SECOND");
    // One block of every class: each is 16-aligned, answers its size, and only its start counts.
    std::vector<char*> blocks;
    for (unsigned cls = 0; cls < SmallBlockHeap::kClassCount; ++cls)
    {
        const size_t size = SmallBlockHeap::SlotSize(cls) - 8;
        char* block = static_cast<char*>(first.Allocate(size, 16, kMemDefault, 0, __FILE__, __LINE__));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        memset(block, 0x5A, size);
        EXPECT_TRUE(first.Contains(block)) << size;
        EXPECT_EQ(first.GetPtrSize(block), size);
        EXPECT_FALSE(first.Contains(block + 16)) << size;
        EXPECT_FALSE(first.Contains(block + 8)) << size;
        EXPECT_FALSE(second.Contains(block)) << size;
        EXPECT_FALSE(second.TryDeallocate(block)) << size;
        blocks.push_back(block);
    }
    // A block slot that was never handed out, in a page that exists, is not a block.
    EXPECT_FALSE(first.Contains(blocks[0] + SmallBlockHeap::SlotSize(0) * 5));
    EXPECT_EQ(first.GetNumberOfAllocations(), int32_t(SmallBlockHeap::kClassCount));
    for (char* block : blocks)
    {
        EXPECT_TRUE(first.TryDeallocate(block));
        // Freed (and sitting in this thread's cache): no longer owned, not freed twice.
        EXPECT_FALSE(first.Contains(block));
        EXPECT_FALSE(first.TryDeallocate(block));
    }
    EXPECT_EQ(first.GetNumberOfAllocations(), 0);
    EXPECT_EQ(first.GetAllocatedMemorySize(), 0u);
}

TEST(SmallBlockHeap, CountsAndPeakFollowTheRequestedSizes)
{
    DefaultHeap heap("ALLOC_TEST");
    void* a = heap.Allocate(40, 16, kMemDefault, 0, __FILE__, __LINE__);
    void* b = heap.Allocate(100, 16, kMemDefault, 0, __FILE__, __LINE__);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 2);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 140u);
    EXPECT_EQ(heap.GetPeakAllocatedMemorySize(), 140u);
    EXPECT_GE(heap.GetReservedMemorySize(), SmallBlockPages::kPageSize);
    // Resized within its class the block stays; beyond it, it moves with its bytes.
    memcpy(a, "forty bytes", 12);
    EXPECT_EQ(heap.Reallocate(a, 36, 16, kMemDefault, 0, __FILE__, __LINE__), a);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 136u);
    char* moved = static_cast<char*>(heap.Reallocate(a, 3000, 16, kMemDefault, 0, __FILE__, __LINE__));
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(moved, "forty bytes");
    EXPECT_FALSE(heap.Contains(a));
    EXPECT_TRUE(heap.Contains(moved));
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 3100u);
    // The moved block was made while the old one still lived.
    EXPECT_EQ(heap.GetPeakAllocatedMemorySize(), 3136u);
    heap.Deallocate(moved);
    heap.Deallocate(b);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetPeakAllocatedMemorySize(), 3136u);
}

TEST(SmallBlockHeap, BlocksFreedOnOtherThreadsAndEndedThreadsKeepTheCountsRight)
{
    DefaultHeap heap("ALLOC_TEST");
    const int kBlocks = 5000;
    std::vector<void*> blocks(kBlocks);
    // Made on one thread that then ends (its cache goes back), freed on another.
    std::thread maker([&] {
        for (int i = 0; i < kBlocks; ++i)
            blocks[i] = heap.Allocate(16 + size_t(i % 300), 16, kMemDefault, 0, __FILE__, __LINE__);
    });
    maker.join();
    EXPECT_EQ(heap.GetNumberOfAllocations(), kBlocks);
    std::thread freer([&] {
        for (void* block : blocks)
            EXPECT_TRUE(heap.TryDeallocate(block));
    });
    freer.join();
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    // Every block went back to its page when the freeing thread ended: the pages emptied, and
    // all but one page per class went back to the pool.
    EXPECT_LE(heap.GetReservedMemorySize(), SmallBlockHeap::kClassCount * SmallBlockPages::kPageSize);
    for (void* block : blocks)
        EXPECT_FALSE(heap.Contains(block));
}

TEST(SmallBlockHeap, AFreedBlockFreedAgainIsReportedNotReleased)
{
    void* block = AllocateWithLabel(48, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    BaseAllocator* defaults = GetMemoryManager().GetAllocator(kMemDefault);
    const int32_t live = defaults->GetNumberOfAllocations();
    FreeWithLabel(block, kMemDefault);
    EXPECT_EQ(defaults->GetNumberOfAllocations(), live - 1);
    {
        CapturedOutput output;
        FreeWithLabel(block, kMemDefault);
        EXPECT_NE(output.Take().find("A block that is no longer live was freed; it is left alone"), std::string::npos);
    }
    EXPECT_EQ(defaults->GetNumberOfAllocations(), live - 1);
    // The block is handed out again only once.
    void* a = AllocateWithLabel(48, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    void* b = AllocateWithLabel(48, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    EXPECT_NE(a, b);
    FreeWithLabel(a, kMemDefault);
    FreeWithLabel(b, kMemDefault);
}

TEST(SmallBlockHeap, BlocksOfADestroyedHeapBelongToNoLaterOne)
{
    void* storage = LowLevelAllocator::Malloc(sizeof(DefaultHeap));
    DefaultHeap* old = new (storage) DefaultHeap("OLD");
    void* kept = old->Allocate(64, 16, kMemDefault, 0, __FILE__, __LINE__);
    old->~DefaultHeap();
    // A new heap in the same place does not take the old one's pages for its own.
    DefaultHeap* fresh = new (storage) DefaultHeap("NEW");
    EXPECT_FALSE(fresh->Contains(kept));
    EXPECT_FALSE(fresh->TryDeallocate(kept));
    fresh->~DefaultHeap();
    LowLevelAllocator::Free(storage, sizeof(DefaultHeap));
}
