#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Memory/TLSF.h"
#include "tests/Foundation/Memory/MemoryTestSupport.h"

namespace
{
    struct Walked
    {
        int used = 0;
        int free = 0;
        size_t freeBytes = 0;
        size_t largestFree = 0;
    };

    void Count(void*, size_t size, int used, void* user)
    {
        Walked& walked = *static_cast<Walked*>(user);
        if (used)
        {
            ++walked.used;
        }
        else
        {
            ++walked.free;
            walked.freeBytes += size;
            if (size > walked.largestFree)
                walked.largestFree = size;
        }
    }

    Walked Walk(tlsf_t tlsf)
    {
        Walked walked;
        tlsf_walk_heap(tlsf, Count, &walked);
        return walked;
    }

    struct Pool
    {
        explicit Pool(size_t bytes) : memory(static_cast<char*>(aligned_alloc(16, (bytes + 15) & ~size_t(15)))), tlsf(tlsf_create(memory, bytes)) {}
        ~Pool() { free(memory); }
        char* memory;
        tlsf_t tlsf;
    };
}

TEST(TLSF, SmallestPoolIsExactlyTheMinimum)
{
    EXPECT_EQ(kTlsfMinimumMemory, 6576u);
    {
        CapturedOutput output;
        Pool tooSmall(6575);
        EXPECT_EQ(tooSmall.tlsf, nullptr);
        EXPECT_EQ(output.Take(), "tlsf_create: Pool size must be at least 6576 bytes.\n");
    }
    Pool smallest(6576);
    ASSERT_NE(smallest.tlsf, nullptr);
    Walked walked = Walk(smallest.tlsf);
    EXPECT_EQ(walked.free, 1);
    EXPECT_EQ(walked.used, 0);
    EXPECT_EQ(walked.freeBytes, 24u);
    EXPECT_EQ(tlsf_check(smallest.tlsf), 0);
    void* only = tlsf_memalign(smallest.tlsf, 8, 24);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(tlsf_memalign(smallest.tlsf, 8, 8), nullptr);
    tlsf_free(smallest.tlsf, only);
    EXPECT_EQ(Walk(smallest.tlsf).freeBytes, 24u);
}

TEST(TLSF, FreeingEverythingMergesBackToOneBlock)
{
    Pool pool(1 << 20);
    ASSERT_NE(pool.tlsf, nullptr);
    size_t whole = Walk(pool.tlsf).freeBytes;
    std::vector<void*> blocks;
    srand(7);
    for (int i = 0; i < 3000; ++i)
    {
        if (blocks.empty() || rand() % 3 != 0)
        {
            size_t alignment = size_t(8) << (rand() % 4);
            size_t size = size_t(rand() % 3000) + 1;
            void* block = tlsf_memalign(pool.tlsf, alignment, size);
            if (block == nullptr)
                continue;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
            ASSERT_GE(tlsf_block_size(block), size);
            memset(block, 0x5C, size);
            blocks.push_back(block);
        }
        else
        {
            size_t k = size_t(rand()) % blocks.size();
            tlsf_free(pool.tlsf, blocks[k]);
            blocks[k] = blocks.back();
            blocks.pop_back();
        }
        ASSERT_EQ(tlsf_check(pool.tlsf), 0) << i;
    }
    for (void* block : blocks)
        tlsf_free(pool.tlsf, block);
    Walked walked = Walk(pool.tlsf);
    EXPECT_EQ(walked.free, 1);
    EXPECT_EQ(walked.used, 0);
    EXPECT_EQ(walked.freeBytes, whole);
}

TEST(TLSF, ReallocateGrowsInPlaceOnlyWhenAligned)
{
    Pool pool(64 * 1024);
    char* first = static_cast<char*>(tlsf_memalign(pool.tlsf, 16, 100));
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 100; ++i)
        first[i] = char(i);
    // The rest of the pool follows it: growth stays in place.
    char* grown = static_cast<char*>(tlsf_realloc(pool.tlsf, first, 16, 1000));
    EXPECT_EQ(grown, first);
    EXPECT_GE(tlsf_block_size(grown), 1000u);
    char* shrunk = static_cast<char*>(tlsf_realloc(pool.tlsf, grown, 16, 40));
    EXPECT_EQ(shrunk, first);
    EXPECT_EQ(tlsf_check(pool.tlsf), 0);

    // A block behind it forbids growth in place: it moves, keeping its bytes.
    void* wall = tlsf_memalign(pool.tlsf, 16, 64);
    char* moved = static_cast<char*>(tlsf_realloc(pool.tlsf, shrunk, 16, 2000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, shrunk);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(moved[i], char(i));

    // An alignment the block does not have also moves it.
    char* wide = static_cast<char*>(tlsf_realloc(pool.tlsf, moved, 256, 2000));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 256, 0u);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(wide[i], char(i));

    // Too big for the pool: null, the old block untouched.
    EXPECT_EQ(tlsf_realloc(pool.tlsf, wide, 16, 1 << 20), nullptr);
    EXPECT_EQ(wide[39], char(39));
    EXPECT_EQ(tlsf_check(pool.tlsf), 0);
    tlsf_free(pool.tlsf, wide);
    tlsf_free(pool.tlsf, wall);
    EXPECT_EQ(Walk(pool.tlsf).free, 1);
}

TEST(TLSF, WalkWithoutWalkerPrintsEachBlock)
{
    Pool pool(8192);
    void* block = tlsf_memalign(pool.tlsf, 8, 64);
    CapturedOutput output;
    tlsf_walk_heap(pool.tlsf, nullptr, nullptr);
    const std::string& text = output.Take();
    EXPECT_NE(text.find(" used size: 40 ("), std::string::npos) << text;
    EXPECT_NE(text.find(" free size: "), std::string::npos);
    EXPECT_EQ(tlsf_block_size(nullptr), 0u);
    tlsf_free(pool.tlsf, block);
}
