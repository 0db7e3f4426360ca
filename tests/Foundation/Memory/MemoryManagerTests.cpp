#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/MemoryOverview.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Foundation/Memory/VexelDefaultAllocator.h"
#include "tests/Foundation/Memory/MemoryTestSupport.h"

namespace
{
    MemoryManager& Manager() { return GetMemoryManager(); }

    // Refuses every request: drives the manager's failure path without exhausting the machine.
    class RefusingAllocator : public BaseAllocator
    {
    public:
        RefusingAllocator() : BaseAllocator("REFUSING") {}
        void* Allocate(size_t, int, MemoryLabel, uint32_t, const char*, int) override { ++requests; return nullptr; }
        void* Reallocate(void*, size_t, int, MemoryLabel, uint32_t, const char*, int) override { ++requests; return nullptr; }
        void Deallocate(void*) override {}
        bool Contains(const void*) override { return false; }
        size_t GetPtrSize(const void*) override { return 0; }
        int requests = 0;
    };

    struct CustomLabel
    {
        explicit CustomLabel(BaseAllocator* allocator) : label(Manager().AddCustomAllocator(allocator)) {}
        ~CustomLabel() { Manager().RemoveCustomAllocator(label); }
        MemoryLabel label;
    };
}

TEST(MemoryManager, RuntimeStartBuildsTheAllocatorsInRegistrationOrder)
{
    ASSERT_TRUE(Manager().IsInitialized());
    const char* expected[] = {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER", "ALLOC_TEMP_THREAD"};
    ASSERT_EQ(Manager().GetRegisteredAllocatorCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(Manager().GetRegisteredAllocator(i)->GetName(), expected[i]);
    EXPECT_STREQ(Manager().GetBootstrapAllocator()->GetName(), "ALLOC_FALLBACK");
}

TEST(MemoryManager, LabelsRouteToTheirAllocators)
{
    struct Case { MemoryLabel label; const char* allocator; };
    const Case cases[] = {
        {kMemTempLabels, "ALLOC_DEFAULT"}, {kMemTempAlloc, "ALLOC_TEMP_THREAD"}, {kMemTempJobAlloc, "ALLOC_TEMP_JOB"},
        {kMemTempOverflow, "ALLOC_DEFAULT"}, {kMemDefault, "ALLOC_DEFAULT"}, {kMemNewDelete, "IOS new_delete"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"}, {kMemTexture, "ALLOC_GFX"}, {kMemVertexData, "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX"}, {kMemMemoryProfilerString, "ALLOC_PROFILER"}, {kMemString, "ALLOC_DEFAULT"},
        {kMemManager, "ALLOC_DEFAULT"}, {kMemEditorMetric, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(Manager().GetAllocator(c.label)->GetName(), c.allocator) << GetMemoryLabelName(c.label);
        if (c.label == kMemTempLabels)
            continue;
        void* block = AllocateWithLabel(40, 16, c.label, kAllocateOptionNone, __FILE__, __LINE__);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Manager().GetAllocator(c.label)->Contains(block)) << GetMemoryLabelName(c.label);
        memset(block, 0x5A, 40);
        FreeWithLabel(block, c.label);
    }
    EXPECT_EQ(Manager().GetAllocator(kMemFirstCustomLabel + 500), nullptr);
}

TEST(MemoryManager, SizeAndAlignmentRules)
{
    EXPECT_EQ(RoundAllocationAlignment(1), 16u);
    EXPECT_EQ(RoundAllocationAlignment(16), 16u);
    EXPECT_EQ(RoundAllocationAlignment(17), 32u);
    EXPECT_EQ(RoundAllocationAlignment(24), 32u);
    EXPECT_EQ(RoundAllocationAlignment(48), 64u);
    EXPECT_EQ(RoundAllocationAlignment(0), 16u);

    void* empty = AllocateWithLabel(0, 1, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Manager().GetAllocator(kMemDefault)->GetPtrSize(empty), 1u);
    FreeWithLabel(empty, kMemDefault);

    for (int alignment : {1, 8, 16, 24, 64, 256})
    {
        void* block = AllocateWithLabel(10, alignment, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % RoundAllocationAlignment(alignment), 0u) << alignment;
        FreeWithLabel(block, kMemDefault);
    }
}

TEST(MemoryManager, OverflowingRequestIsRefusedBeforeAnyAllocator)
{
    RefusingAllocator refusing;
    CustomLabel custom(&refusing);
    {
        CapturedOutput output;
        EXPECT_EQ(AllocateWithLabel(SIZE_MAX - 10, 16, custom.label, kAllocateOptionNone, __FILE__, __LINE__), nullptr);
        EXPECT_NE(output.Take().find("Overflow in memory allocator."), std::string::npos);
    }
    {
        CapturedOutput output;
        EXPECT_EQ(AllocateWithLabel(SIZE_MAX - 10, 16, custom.label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__), nullptr);
        EXPECT_NE(output.Take().find("Overflow in memory allocator."), std::string::npos);
    }
    void* block = AllocateWithLabel(16, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    EXPECT_EQ(ReallocateWithLabel(block, SIZE_MAX - 10, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__), nullptr);
    FreeWithLabel(block, kMemDefault);
    EXPECT_EQ(refusing.requests, 0);
}

TEST(MemoryManager, CustomLabelsUseTheirSlotAllocator)
{
    VexelDefaultAllocator<LowLevelAllocator> mine("ALLOC_CUSTOM");
    MemoryLabel label = Manager().AddCustomAllocator(&mine);
    ASSERT_GE(label, kMemFirstCustomLabel);
    EXPECT_EQ(Manager().GetAllocator(label), &mine);
    EXPECT_STREQ(GetMemoryLabelName(label), "Custom");

    void* block = AllocateWithLabel(100, 16, label, kAllocateOptionNone, __FILE__, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(mine.Contains(block));
    EXPECT_EQ(Manager().GetAllocatorContainingPtr(block), &mine);
    block = ReallocateWithLabel(block, 5000, 16, label, kAllocateOptionNone, __FILE__, __LINE__);
    EXPECT_TRUE(mine.Contains(block));
    // A block of the custom allocator freed under another label is still found.
    FreeWithLabel(block, kMemDefault);
    EXPECT_EQ(mine.GetNumberOfAllocations(), 0);

    // The freed slot is reused first.
    Manager().RemoveCustomAllocator(label);
    EXPECT_EQ(Manager().GetAllocator(label), nullptr);
    MemoryLabel again = Manager().AddCustomAllocator(&mine);
    EXPECT_EQ(again, label);
    Manager().RemoveCustomAllocator(again);
}

TEST(MemoryManager, UnusedCustomLabelIsServedByTheDefaultAllocatorWithAnError)
{
    MemoryLabel unused = kMemFirstCustomLabel + 511;
    ASSERT_EQ(Manager().GetAllocator(unused), nullptr);
    CapturedOutput output;
    void* block = AllocateWithLabel(32, 16, unused, kAllocateOptionNone, __FILE__, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Manager().GetAllocator(kMemDefault)->Contains(block));
    FreeWithLabel(block, unused);
    EXPECT_NE(output.Take().find("has no allocator"), std::string::npos);
}

TEST(MemoryManager, BlockFreedUnderAnotherLabelIsReleasedByItsOwner)
{
    BaseAllocator* defaults = Manager().GetAllocator(kMemDefault);
    BaseAllocator* gfx = Manager().GetAllocator(kMemTexture);
    int defaultsBefore = defaults->GetNumberOfAllocations();
    void* block = AllocateWithLabel(64, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    EXPECT_EQ(defaults->GetNumberOfAllocations(), defaultsBefore + 1);
    EXPECT_FALSE(gfx->Contains(block));
    FreeWithLabel(block, kMemTexture);
    EXPECT_EQ(defaults->GetNumberOfAllocations(), defaultsBefore);

    // And a new/delete block freed under a general label.
    void* plain = AllocateWithLabel(24, 16, kMemNewDelete, kAllocateOptionNone, __FILE__, __LINE__);
    EXPECT_EQ(Manager().GetAllocatorContainingPtr(plain), Manager().GetAllocator(kMemNewDelete));
    FreeWithLabel(plain, kMemGfxDevice);
}

TEST(MemoryManager, ReallocateAcrossLabelsKeepsTheBytes)
{
    char* block = static_cast<char*>(AllocateWithLabel(100, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__));
    for (int i = 0; i < 100; ++i)
        block[i] = char(i);
    char* moved = static_cast<char*>(ReallocateWithLabel(block, 300, 16, kMemTexture, kAllocateOptionNone, __FILE__, __LINE__));
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(Manager().GetAllocator(kMemTexture)->Contains(moved));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(moved[i], char(i));
    EXPECT_EQ(ReallocateWithLabel(moved, 0, 16, kMemTexture, kAllocateOptionNone, __FILE__, __LINE__), nullptr);

    void* fresh = ReallocateWithLabel(nullptr, 50, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    ASSERT_NE(fresh, nullptr);
    FreeWithLabel(fresh, kMemDefault);
}

TEST(MemoryManager, BootstrapBlocksStayFreeableAfterInitialisation)
{
    // What a static initialiser got before the runtime started: a block of the bootstrap heap.
    BaseAllocator* bootstrap = Manager().GetBootstrapAllocator();
    int before = bootstrap->GetNumberOfAllocations();
    char* early = static_cast<char*>(bootstrap->Allocate(48, 16, kMemDefault, 0, __FILE__, __LINE__));
    ASSERT_NE(early, nullptr);
    strcpy(early, "allocated before initialisation");
    EXPECT_EQ(Manager().GetAllocatorContainingPtr(early), bootstrap);

    // Reallocated under a regular label it moves to that label's allocator with its bytes.
    char* moved = static_cast<char*>(ReallocateWithLabel(early, 64, 16, kMemString, kAllocateOptionNone, __FILE__, __LINE__));
    EXPECT_STREQ(moved, "allocated before initialisation");
    EXPECT_EQ(bootstrap->GetNumberOfAllocations(), before);
    FreeWithLabel(moved, kMemString);

    for (MemoryLabel label : {kMemNewDelete, kMemDefault, kMemTexture})
    {
        void* block = bootstrap->Allocate(32, 16, label, 0, __FILE__, __LINE__);
        FreeWithLabel(block, label);
        EXPECT_EQ(bootstrap->GetNumberOfAllocations(), before) << GetMemoryLabelName(label);
    }
}

TEST(MemoryManager, FailedRequestPrintsTheReportUnlessTheCallerCopes)
{
    RefusingAllocator refusing;
    CustomLabel custom(&refusing);
    {
        CapturedOutput output;
        EXPECT_EQ(AllocateWithLabel(1234, 24, custom.label, kAllocateOptionNone, "Here.cpp", 77), nullptr);
        const std::string& text = output.Take();
        EXPECT_NE(text.find("Could not allocate memory: System out of memory!\n"
                            "Trying to allocate: 1234B with 32 alignment. MemoryLabel: Custom\n"
                            "Allocation happend at: Line:77 in Here.cpp\n"
                            "Memory overview\n\n"
                            "[ ALLOC_DEFAULT ] used: "), std::string::npos) << text;
        EXPECT_NE(text.find("[ ALLOC_TEMP_THREAD ] used: "), std::string::npos);
    }
    {
        CapturedOutput output;
        EXPECT_EQ(AllocateWithLabel(1234, 16, custom.label, kAllocateOptionReturnNullIfOutOfMemory, "Here.cpp", 78), nullptr);
        EXPECT_EQ(ReallocateWithLabel(nullptr, 10, 16, custom.label, kAllocateOptionReturnNullIfOutOfMemory, "Here.cpp", 79), nullptr);
        EXPECT_EQ(output.Take(), "");
    }
    EXPECT_EQ(refusing.requests, 3);
}

TEST(MemoryManager, ReportListsEveryRegisteredAllocatorWithItsCounters)
{
    TempString text;
    BuildOutOfMemoryReport(text, 99, 16, kMemTexture, 5, "File.cpp");
    EXPECT_EQ(text.find("Could not allocate memory: System out of memory!\nTrying to allocate: 99B with 16 alignment. MemoryLabel: Texture\n"
                        "Allocation happend at: Line:5 in File.cpp\nMemory overview\n\n"), 0u);
    for (int i = 0; i < Manager().GetRegisteredAllocatorCount(); ++i)
        EXPECT_NE(text.find(std::string("[ ") + Manager().GetRegisteredAllocator(i)->GetName() + " ] used: "), std::string::npos);
    // The new/delete allocator keeps no counters.
    EXPECT_NE(text.find("[ IOS new_delete ] used: 0B | peak: 0B | reserved: 0B \n"), std::string::npos);

    TempString overview;
    PrintMemoryOverview(overview);
    EXPECT_EQ(overview.find("Memory overview\n\n[ ALLOC_DEFAULT ] used: "), 0u);
    EXPECT_EQ(CountOccurrences(std::string(overview.c_str()), " ] used: "), 7);
}

TEST(MemoryManager, TempAllocUsesTheThreadStackAndOverflowsToTempOverflow)
{
    TLSAllocator<StackAllocator>* temp = Manager().GetThreadTempAllocator();
    StackAllocator* stack = temp->GetCurrentAllocator();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetFallbackLabel(), kMemTempJobAlloc);

    void* small = AllocateWithLabel(256, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    EXPECT_TRUE(stack->BlockContains(small));
    // Larger than the stack: the stack's fallback on the main thread, TempJobAlloc, serves it
    // (from TempOverflow, since it is also too big for a job block).
    size_t big = stack->GetBlockSize() + 1;
    void* large = AllocateWithLabel(big, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(stack->BlockContains(large));
    EXPECT_TRUE(Manager().GetAllocator(kMemTempJobAlloc)->Contains(large));
    EXPECT_EQ(Manager().GetAllocatorContainingPtr(large), Manager().GetAllocator(kMemTempJobAlloc));
    EXPECT_EQ(stack->GetOverflowInUse(), big);
    memset(large, 1, big);
    FreeWithLabel(large, kMemTempAlloc);
    FreeWithLabel(small, kMemTempAlloc);
    EXPECT_EQ(stack->GetTop(), nullptr);
}

TEST(MemoryManager, TempAllocOnAThreadWithoutStackLivesUnderTempOverflow)
{
    BaseAllocator* overflow = Manager().GetAllocator(kMemTempOverflow);
    int before = overflow->GetNumberOfAllocations();
    bool owned = false;
    void* block = nullptr;
    std::thread worker([&] {
        block = AllocateWithLabel(128, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        owned = overflow->Contains(block);
        block = ReallocateWithLabel(block, 256, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        owned = owned && overflow->Contains(block);
        FreeWithLabel(block, kMemTempAlloc);
    });
    worker.join();
    EXPECT_TRUE(owned);
    EXPECT_EQ(overflow->GetNumberOfAllocations(), before);
}

TEST(MemoryManager, EveryThreadGetsItsOwnTemporaryStack)
{
    TLSAllocator<StackAllocator>* temp = Manager().GetThreadTempAllocator();
    size_t reservedBefore = temp->GetReservedMemorySize();
    struct Seen { size_t blockSize = 0; MemoryLabel fallback = -1; bool onStack = false; size_t reservedInside = 0; bool goneAfter = false; };
    Seen seen[3];
    std::thread workers[3];
    for (int t = 0; t < 3; ++t)
    {
        workers[t] = std::thread([&, t] {
            Manager().ThreadInitialize(t == 2 ? 256 * 1024 : 0);
            Manager().ThreadInitialize(0); // a second call keeps the stack
            StackAllocator* stack = temp->GetCurrentAllocator();
            seen[t].blockSize = stack->GetBlockSize();
            seen[t].fallback = stack->GetFallbackLabel();
            void* block = AllocateWithLabel(100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            seen[t].onStack = stack->BlockContains(block);
            seen[t].reservedInside = temp->GetReservedMemorySize();
            FreeWithLabel(block, kMemTempAlloc);
            Manager().ThreadCleanup();
            seen[t].goneAfter = temp->GetCurrentAllocator() == nullptr && !temp->IsAssigned();
        });
        workers[t].join();
    }
    for (int t = 0; t < 3; ++t)
    {
        EXPECT_EQ(seen[t].blockSize, t == 2 ? 256u * 1024 : 64u * 1024) << t;
        EXPECT_EQ(seen[t].fallback, kMemTempOverflow);
        EXPECT_TRUE(seen[t].onStack);
        EXPECT_EQ(seen[t].reservedInside, reservedBefore + seen[t].blockSize);
        EXPECT_TRUE(seen[t].goneAfter);
    }
    EXPECT_EQ(temp->GetReservedMemorySize(), reservedBefore);
    EXPECT_TRUE(Manager().IsInitialized());
}

TEST(MemoryManager, TempAllocFreedOnAnotherThreadIsReportedNotReleased)
{
    StackAllocator* mainStack = Manager().GetThreadTempAllocator()->GetCurrentAllocator();
    void* block = AllocateWithLabel(64, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    ASSERT_TRUE(mainStack->BlockContains(block));
    int liveBefore = mainStack->GetNumberOfAllocations();

    std::string printed;
    std::thread worker([&] {
        Manager().ThreadInitialize(0);
        {
            CapturedOutput output;
            FreeWithLabel(block, kMemTempAlloc);
            FreeWithLabel(block, kMemDefault);
            printed = output.Take();
        }
        Manager().ThreadCleanup();
    });
    worker.join();
    EXPECT_EQ(CountOccurrences(printed, "freed on a thread other than the one that allocated it"), 2) << printed;
    EXPECT_EQ(mainStack->GetNumberOfAllocations(), liveBefore);
    FreeWithLabel(block, kMemTempAlloc);
    EXPECT_EQ(mainStack->GetNumberOfAllocations(), liveBefore - 1);
}

TEST(MemoryManager, ThreadFrameMaintenanceGrowsOnlyTheCallingThreadsStack)
{
    size_t grownTo = 0;
    std::thread worker([&] {
        Manager().ThreadInitialize(0);
        StackAllocator* stack = Manager().GetThreadTempAllocator()->GetCurrentAllocator();
        void* big = AllocateWithLabel(300 * 1024, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        FreeWithLabel(big, kMemTempAlloc);
        Manager().ThreadFrameMaintenance();
        grownTo = stack->GetBlockSize();
        Manager().SetTempAllocatorSize(256 * 1024);
        if (stack->GetBlockSize() != 256 * 1024)
            grownTo = 0;
        Manager().ThreadCleanup();
    });
    worker.join();
    EXPECT_EQ(grownTo, 512u * 1024);
}

TEST(MemoryManager, AfterShutdownTheBootstrapHeapServesAndOldBlocksStayFreeable)
{
    // The shutdown happens once per process: it runs in a forked child.
    EXPECT_EXIT(
        {
            BaseAllocator* defaults = Manager().GetAllocator(kMemDefault);
            void* before = AllocateWithLabel(64, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
            Manager().FrameMaintenance(true);
            Manager().ThreadCleanup();
            int live = defaults->GetNumberOfAllocations();
            bool ok = !Manager().IsInitialized();
            int* late = new int(3);
            ok = ok && Manager().GetBootstrapAllocator()->Contains(late);
            void* temp = AllocateWithLabel(100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            ok = ok && Manager().GetBootstrapAllocator()->Contains(temp);
            FreeWithLabel(temp, kMemTempAlloc);
            delete late;
            FreeWithLabel(before, kMemDefault);
            ok = ok && defaults->GetNumberOfAllocations() == live - 1;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
