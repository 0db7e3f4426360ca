#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "tests/Foundation/Memory/MemoryTestSupport.h"

namespace
{
    const size_t kKiB = 1024;

    void* Take(StackAllocator& stack, size_t size, int alignment = 16)
    {
        return stack.Allocate(size, alignment, kMemTempAlloc, 0, __FILE__, __LINE__);
    }
}

TEST(StackAllocator, BlocksFreedInAllocationOrderAreReclaimedWhenTheTopGoes)
{
    StackAllocator stack(4 * kKiB, kMemTempOverflow, "ALLOC_TEST");
    EXPECT_EQ(stack.GetReservedMemorySize(), 4 * kKiB);
    void* first = Take(stack, 100);
    void* second = Take(stack, 200);
    EXPECT_TRUE(stack.BlockContains(first));
    EXPECT_EQ(stack.GetTop(), second);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 300u);
    EXPECT_EQ(stack.GetBookKeepingMemorySize(), 32u);

    stack.Deallocate(first);
    EXPECT_EQ(stack.GetTop(), second);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 1);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 200u);
    stack.Deallocate(second);
    EXPECT_EQ(stack.GetTop(), nullptr);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 0);
    EXPECT_EQ(stack.GetBookKeepingMemorySize(), 0u);
    EXPECT_EQ(stack.GetPeakAllocatedMemorySize(), 300u);

    // Space is reused from the block start once the stack is empty.
    void* again = Take(stack, 100);
    EXPECT_EQ(again, first);
    stack.Deallocate(again);
}

TEST(StackAllocator, HeaderRoomFollowsTheAlignment)
{
    StackAllocator stack(4 * kKiB, kMemTempOverflow, "ALLOC_TEST");
    char* a = static_cast<char*>(Take(stack, 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    char* b = static_cast<char*>(Take(stack, 8, 32));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 32, 0u);
    // a's end rounded up to 32, then 32 bytes of header room.
    uintptr_t top = (reinterpret_cast<uintptr_t>(a) + 1 + 31) & ~uintptr_t(31);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b), top + 32);
    stack.Deallocate(b);
    stack.Deallocate(a);
}

TEST(StackAllocator, OneByteTooManyOverflowsAndTheNextFrameGrowsTheBlock)
{
    StackAllocator stack(1 * kKiB, kMemTempOverflow, "ALLOC_TEST");
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    void* fits = Take(stack, 1024 - 16);
    EXPECT_TRUE(stack.BlockContains(fits));
    stack.Deallocate(fits);
    void* spills = Take(stack, 1024 - 15);
    EXPECT_FALSE(stack.BlockContains(spills));
    EXPECT_TRUE(overflow->Contains(spills));
    EXPECT_TRUE(stack.Contains(spills)); // overflow blocks count as the stack's own
    EXPECT_EQ(stack.GetPtrSize(spills), 1024u - 15);
    EXPECT_EQ(stack.GetOverflowInUse(), 1024u - 15);
    EXPECT_EQ(stack.GetOverflowPeak(), 1024u - 15);

    // No growth while an overflow block lives.
    stack.FrameMaintenance(false);
    EXPECT_EQ(stack.GetBlockSize(), 1 * kKiB);
    EXPECT_TRUE(stack.TryDeallocate(spills));
    EXPECT_EQ(stack.GetOverflowInUse(), 0u);
    stack.FrameMaintenance(false);
    EXPECT_EQ(stack.GetBlockSize(), 2 * kKiB);
    EXPECT_EQ(stack.GetReservedMemorySize(), 2 * kKiB);
    EXPECT_EQ(stack.GetOverflowPeak(), 0u);
    stack.FrameMaintenance(false);
    EXPECT_EQ(stack.GetBlockSize(), 2 * kKiB);
}

TEST(StackAllocator, GrowthDoublesUpToOneMebibyteThenAddsMebibytes)
{
    struct Case { size_t block; size_t overflow; size_t grown; };
    const Case cases[] = {
        {64 * kKiB, 300 * kKiB, 512 * kKiB},
        {512 * kKiB, 600 * kKiB, 2048 * kKiB},
        {1024 * kKiB, 2100 * kKiB, 4096 * kKiB},
    };
    for (const Case& c : cases)
    {
        StackAllocator stack(c.block, kMemTempOverflow, "ALLOC_TEST");
        void* big = Take(stack, c.overflow);
        stack.Deallocate(big);
        stack.FrameMaintenance(false);
        EXPECT_EQ(stack.GetBlockSize(), c.grown) << c.block << " + " << c.overflow;
    }
}

TEST(StackAllocator, OnlyTheTopBlockGrowsInPlace)
{
    StackAllocator stack(1 * kKiB, kMemTempOverflow, "ALLOC_TEST");
    char* lower = static_cast<char*>(Take(stack, 64));
    char* top = static_cast<char*>(Take(stack, 64));
    char* blockEnd = lower - 16 + 1024;
    size_t freeAbove = size_t(blockEnd - (top + 64));
    strcpy(top, "top");
    strcpy(lower, "lower");

    // A lower block shrinks in place but never grows there.
    EXPECT_EQ(stack.Reallocate(lower, 32, 16, kMemTempAlloc, 0, __FILE__, __LINE__), lower);
    char* lowerMoved = static_cast<char*>(stack.Reallocate(lower, 48, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    EXPECT_NE(lowerMoved, lower);
    EXPECT_STREQ(lowerMoved, "lower");
    EXPECT_EQ(stack.GetTop(), lowerMoved);
    stack.Deallocate(lowerMoved);
    EXPECT_EQ(stack.GetTop(), top);

    // The top grows in place while it stays strictly below the free space plus its old size.
    EXPECT_EQ(stack.Reallocate(top, 64 + freeAbove - 1, 16, kMemTempAlloc, 0, __FILE__, __LINE__), top);
    EXPECT_EQ(stack.GetPtrSize(top), 64 + freeAbove - 1);
    EXPECT_EQ(stack.Reallocate(top, 64, 16, kMemTempAlloc, 0, __FILE__, __LINE__), top);
    // Exactly the free space plus the old size: moved (here to the fallback).
    char* moved = static_cast<char*>(stack.Reallocate(top, 64 + freeAbove, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    EXPECT_NE(moved, top);
    EXPECT_STREQ(moved, "top");
    EXPECT_FALSE(stack.BlockContains(moved));
    EXPECT_EQ(stack.GetTop(), nullptr);
    stack.Deallocate(moved);
    EXPECT_EQ(stack.GetOverflowInUse(), 0u);
}

TEST(StackAllocator, StandAloneStackThroughPlainNew)
{
    // As a parser uses one for the temporary strings of one run.
    std::unique_ptr<StackAllocator> strings(new StackAllocator(32 * kKiB, kMemTempOverflow, "ALLOC_TEMP_STRINGS"));
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemNewDelete)->Contains(strings.get()));
    void* parts[10];
    for (void*& part : parts)
        part = Take(*strings, 4000);
    EXPECT_TRUE(strings->BlockContains(parts[0]));
    EXPECT_FALSE(strings->BlockContains(parts[9]));
    EXPECT_GT(strings->GetOverflowInUse(), 0u);
    for (int i = 9; i >= 0; --i)
        strings->Deallocate(parts[i]);
    EXPECT_EQ(strings->GetTop(), nullptr);
    EXPECT_EQ(strings->GetOverflowInUse(), 0u);
}

TEST(StackAllocator, ForeignAndRepeatedFreesAreRefused)
{
    StackAllocator stack(4 * kKiB, kMemTempOverflow, "ALLOC_TEST");
    void* keep = Take(stack, 32);
    void* block = Take(stack, 32);
    void* top = Take(stack, 32);
    int local = 0;
    EXPECT_FALSE(stack.TryDeallocate(&local));
    stack.Deallocate(block);
    {
        CapturedOutput output;
        EXPECT_TRUE(stack.TryDeallocate(block));
        EXPECT_NE(output.Take().find("freed twice"), std::string::npos);
    }
    EXPECT_EQ(stack.GetNumberOfAllocations(), 2);

    std::string printed;
    std::thread other([&] {
        CapturedOutput output;
        stack.Deallocate(keep);
        printed = output.Take();
    });
    other.join();
    EXPECT_NE(printed.find("freed on a thread other than the one that allocated it"), std::string::npos);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 2);
    stack.Deallocate(top);
    stack.Deallocate(keep);
    EXPECT_EQ(stack.GetTop(), nullptr);
}

TEST(StackAllocator, ResizeOnlyWhileEmpty)
{
    StackAllocator stack(4 * kKiB, kMemTempOverflow, "ALLOC_TEST");
    void* block = Take(stack, 10);
    {
        CapturedOutput output;
        EXPECT_FALSE(stack.SetBlockSize(256 * kKiB));
    }
    EXPECT_EQ(stack.GetBlockSize(), 4 * kKiB);
    stack.Deallocate(block);
    EXPECT_TRUE(stack.SetBlockSize(256 * kKiB));
    EXPECT_EQ(stack.GetBlockSize(), 256 * kKiB);
    EXPECT_EQ(stack.GetReservedMemorySize(), 256 * kKiB);
    void* large = Take(stack, 200 * kKiB);
    EXPECT_TRUE(stack.BlockContains(large));
    stack.Deallocate(large);
}

// The manager serves a thread's common TempAlloc cases inline; a stand-alone stack used only
// through Allocate, Reallocate and TryDeallocate must place every block at the same offset
// and keep the same counters, across out-of-order frees, in-place shrinks of a lower block
// (after which the top end falls once the blocks above it go) and larger alignments.
TEST(StackAllocator, InlineTempAllocGivesTheSameResultsAsTheGeneralPath)
{
    enum Op { kTake, kFree, kShrink };
    struct Step { Op op; int slot; size_t size; int alignment; };
    const Step steps[] = {
        {kTake, 0, 100, 16}, {kTake, 1, 7, 16}, {kTake, 2, 300, 16},
        {kFree, 2, 0, 0}, {kTake, 2, 33, 16},              // the top goes and its space returns
        {kFree, 1, 0, 0}, {kFree, 2, 0, 0},                // out of order: both go with the top
        {kTake, 1, 64, 16}, {kTake, 2, 16, 16},
        {kShrink, 1, 20, 16}, {kFree, 2, 0, 0},            // the top end falls to the shrunk block
        {kTake, 2, 50, 16}, {kTake, 3, 8, 32}, {kTake, 4, 1, 16},
        {kFree, 4, 0, 0}, {kTake, 4, 200, 16},             // above a block of alignment 32
        {kFree, 4, 0, 0}, {kFree, 3, 0, 0}, {kTake, 3, 10, 16}, // and after it went
        {kFree, 3, 0, 0}, {kFree, 2, 0, 0}, {kFree, 1, 0, 0},
        {kTake, 1, 4000, 16}, {kFree, 1, 0, 0},            // overflows to the fallback
        {kFree, 0, 0, 0}, {kTake, 0, 10, 16}, {kFree, 0, 0, 0},
    };
    struct Seen { ptrdiff_t offset; size_t used; int32_t live; size_t bookKeeping; size_t peak; };
    std::vector<Seen> inlinePath, generalPath;
    std::thread worker([&] {
        MemoryManager& manager = GetMemoryManager();
        manager.ThreadInitialize(4 * kKiB);
        StackAllocator* own = manager.GetThreadTempAllocator()->GetCurrentAllocator();
        auto run = [&](StackAllocator& stack, bool throughManager, std::vector<Seen>& seen) {
            void* slots[5] = {};
            char* base = nullptr;
            for (const Step& step : steps)
            {
                void*& slot = slots[step.slot];
                if (step.op == kTake)
                    slot = throughManager ? AllocateWithLabel(step.size, step.alignment, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__)
                                          : stack.Allocate(step.size, step.alignment, kMemTempAlloc, 0, __FILE__, __LINE__);
                else if (step.op == kShrink)
                    slot = throughManager ? ReallocateWithLabel(slot, step.size, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__)
                                          : stack.Reallocate(slot, step.size, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
                else if (throughManager)
                    FreeWithLabel(slot, kMemTempAlloc);
                else
                    EXPECT_TRUE(stack.TryDeallocate(slot));
                if (base == nullptr)
                    base = static_cast<char*>(slot);
                const bool onStack = step.op != kFree && stack.BlockContains(slot);
                seen.push_back({onStack ? static_cast<char*>(slot) - base : -1, stack.GetAllocatedMemorySize(), stack.GetNumberOfAllocations(),
                                stack.GetBookKeepingMemorySize(), stack.GetPeakAllocatedMemorySize()});
            }
            EXPECT_EQ(stack.GetTop(), nullptr);
        };
        // Blocks aligned beyond 16 land where the block's address puts them: the reference
        // stack's block must sit like the thread stack's, modulo 64.
        auto placement = [](StackAllocator& stack) {
            void* probe = stack.Allocate(1, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
            stack.Deallocate(probe);
            return reinterpret_cast<uintptr_t>(probe) % 64;
        };
        std::vector<std::unique_ptr<StackAllocator>> candidates;
        StackAllocator* reference = nullptr;
        for (int i = 0; own != nullptr && reference == nullptr && i < 64; ++i)
        {
            candidates.emplace_back(new StackAllocator(4 * kKiB, kMemTempOverflow, "ALLOC_TEST"));
            if (placement(*candidates.back()) == placement(*own))
                reference = candidates.back().get();
        }
        if (reference != nullptr)
        {
            run(*own, true, inlinePath);
            run(*reference, false, generalPath);
        }
        manager.ThreadCleanup();
    });
    worker.join();
    ASSERT_EQ(inlinePath.size(), std::size(steps));
    ASSERT_EQ(generalPath.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        EXPECT_EQ(inlinePath[i].offset, generalPath[i].offset) << "step " << i;
        EXPECT_EQ(inlinePath[i].used, generalPath[i].used) << "step " << i;
        EXPECT_EQ(inlinePath[i].live, generalPath[i].live) << "step " << i;
        EXPECT_EQ(inlinePath[i].bookKeeping, generalPath[i].bookKeeping) << "step " << i;
        EXPECT_EQ(inlinePath[i].peak, generalPath[i].peak) << "step " << i;
    }
}

TEST(TLSAllocator, ThreadWithoutStackGetsNothing)
{
    TLSAllocator<StackAllocator>* temp = GetMemoryManager().GetThreadTempAllocator();
    void* got = reinterpret_cast<void*>(1);
    bool assigned = true;
    bool freed = true;
    std::thread bare([&] {
        got = temp->Allocate(10, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        assigned = temp->IsAssigned();
        int local;
        freed = temp->TryDeallocate(&local);
    });
    bare.join();
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(assigned);
    EXPECT_FALSE(freed);
}

TEST(TLSAllocator, SecondInstanceIsReported)
{
    CapturedOutput output;
    {
        TLSAllocator<StackAllocator> second("ALLOC_TEMP_THREAD_2");
    }
    EXPECT_NE(output.Take().find("Only one instance of the TLS allocator is allowed because of TLS implementation"), std::string::npos);
}
