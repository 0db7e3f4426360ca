#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

TEST(IphoneNewLabelAllocator, OwnsEveryPlatformHeapBlockStartAndKeepsNoCounters)
{
    IphoneNewLabelAllocator allocator;
    EXPECT_STREQ(allocator.GetName(), "IOS new_delete");
    char* aligned = static_cast<char*>(allocator.Allocate(100, 64, kMemNewDelete, 0, __FILE__, __LINE__));
    char* plain = static_cast<char*>(allocator.Allocate(10, 8, kMemNewDelete, 0, __FILE__, __LINE__));
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EXPECT_TRUE(allocator.Contains(aligned));
    EXPECT_TRUE(allocator.Contains(plain));
    EXPECT_FALSE(allocator.Contains(aligned + 16));
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_EQ(allocator.GetPtrSize(aligned), 100u);

    // Blocks of the engine's other heaps are not its own.
    void* other = AllocateWithLabel(64, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    void* early = GetMemoryManager().GetBootstrapAllocator()->Allocate(64, 16, kMemDefault, 0, __FILE__, __LINE__);
    EXPECT_FALSE(allocator.Contains(other));
    EXPECT_FALSE(allocator.Contains(early));
    FreeWithLabel(other, kMemDefault);
    GetMemoryManager().GetBootstrapAllocator()->Deallocate(early);

    memcpy(aligned, "keep these bytes", 17);
    char* moved = static_cast<char*>(allocator.Reallocate(aligned, 5000, 32, kMemNewDelete, 0, __FILE__, __LINE__));
    EXPECT_STREQ(moved, "keep these bytes");
    EXPECT_EQ(allocator.GetPtrSize(moved), 5000u);

    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    allocator.Deallocate(moved);
    allocator.Deallocate(plain);
}
