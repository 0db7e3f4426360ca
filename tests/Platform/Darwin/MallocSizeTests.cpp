#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "Platform/Darwin/MallocSize.h"

TEST(MallocSize, KnowsOnlyTheStartsOfItsOwnBlocks)
{
    char* block = static_cast<char*>(DarwinHeap::Malloc(100));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(malloc_size(block), 100u);
    EXPECT_EQ(malloc_size(block + 16), 0u);
    EXPECT_EQ(malloc_size(block + 1), 0u);
    EXPECT_EQ(malloc_size(nullptr), 0u);

    // A copy of the block's header elsewhere does not make that place a block start.
    char* copy = static_cast<char*>(DarwinHeap::Malloc(256));
    memcpy(copy + 64, block - 16, 16);
    EXPECT_EQ(malloc_size(copy + 80), 0u);

    // Memory from the system heap directly is not one of the tracked blocks.
    void* foreign = malloc(64);
    EXPECT_EQ(malloc_size(foreign), 0u);
    free(foreign);

    void* empty = DarwinHeap::Malloc(0);
    EXPECT_NE(malloc_size(empty), 0u);
    DarwinHeap::Free(empty);
    DarwinHeap::Free(copy);
    DarwinHeap::Free(block);
    DarwinHeap::Free(nullptr);
}

TEST(MallocSize, AlignedBlocksAndReallocation)
{
    for (size_t alignment : {16u, 32u, 64u, 4096u})
    {
        void* block = nullptr;
        ASSERT_EQ(DarwinHeap::PosixMemalign(&block, alignment, 40), 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << alignment;
        EXPECT_EQ(malloc_size(block), 40u);
        memcpy(block, "aligned bytes", 14);
        char* grown = static_cast<char*>(DarwinHeap::Realloc(block, 10000));
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % alignment, 0u) << alignment;
        EXPECT_STREQ(grown, "aligned bytes");
        EXPECT_EQ(malloc_size(grown), 10000u);
        DarwinHeap::Free(grown);
    }
    void* bad = nullptr;
    EXPECT_NE(DarwinHeap::PosixMemalign(&bad, 24, 40), 0);
    EXPECT_EQ(bad, nullptr);
}
