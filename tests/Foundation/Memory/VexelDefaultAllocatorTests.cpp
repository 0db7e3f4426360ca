#include <gtest/gtest.h>
#include <sys/mman.h>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/VexelDefaultAllocator.h"
#include "tests/Foundation/Memory/MemoryTestSupport.h"

namespace
{
    // Hands out system blocks at chosen addresses inside an arena, so that padding and the
    // bitmap can be checked at known places.
    struct PlacedLowLevelAllocator
    {
        alignas(64) static inline unsigned char arena[1 << 16];
        static inline size_t nextOffset = 0;
        static inline void* lastBlock = nullptr;
        static void* Malloc(size_t size)
        {
            lastBlock = arena + nextOffset;
            nextOffset += (size + 63) & ~size_t(63);
            return lastBlock;
        }
        static void* Calloc(size_t count, size_t size) { return calloc(count, size); }
        static void* Realloc(void* ptr, size_t size, size_t oldSize)
        {
            void* moved = Malloc(size);
            memcpy(moved, ptr, oldSize < size ? oldSize : size);
            return moved;
        }
        static void Free(void* ptr, size_t)
        {
            unsigned char* p = static_cast<unsigned char*>(ptr);
            if (p < arena || p >= arena + sizeof(arena))
                free(ptr);
        }
        static void WaitBeforeRetry(int) {}
    };

    // Above the small-block heap: a system block with the size header and the bitmap.
    const size_t kSystemBlock = SmallBlockHeap::kMaxSize + 1000;

    uint64_t HeaderWord(const void* user)
    {
        uint64_t header;
        memcpy(&header, static_cast<const char*>(user) - 8, 8);
        return header;
    }
}

TEST(VexelDefaultAllocator, BlockLayoutFollowsTheSystemAddress)
{
    VexelDefaultAllocator<PlacedLowLevelAllocator> allocator("ALLOC_TEST");

    // A 16-aligned system block: 8 bytes of padding, the header, then the data at +16.
    PlacedLowLevelAllocator::nextOffset = 0;
    unsigned char* user = static_cast<unsigned char*>(allocator.Allocate(kSystemBlock, 16, kMemDefault, 0, __FILE__, __LINE__));
    unsigned char* system = static_cast<unsigned char*>(PlacedLowLevelAllocator::lastBlock);
    EXPECT_EQ(user, system + 16);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(system[i], 0xAA);
    uint32_t padding;
    memcpy(&padding, system + 4, 4);
    EXPECT_EQ(padding, 8u);
    EXPECT_EQ(HeaderWord(user), (kSystemBlock << 1) | 1u);
    EXPECT_EQ(allocator.GetPtrSize(user), kSystemBlock);
    EXPECT_EQ(HeapBlockHeader::GetSystemBlock(user), system);

    // A system block at 8 modulo 16 needs no padding.
    PlacedLowLevelAllocator::nextOffset = 16384 + 8;
    unsigned char* plain = static_cast<unsigned char*>(allocator.Allocate(kSystemBlock, 16, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_EQ(plain, static_cast<unsigned char*>(PlacedLowLevelAllocator::lastBlock) + 8);
    EXPECT_EQ(HeaderWord(plain) & 1, 0u);
    EXPECT_EQ(HeapBlockHeader::GetSystemBlock(plain), PlacedLowLevelAllocator::lastBlock);

    EXPECT_EQ(allocator.GetNumberOfAllocations(), 2);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 2 * kSystemBlock);
    allocator.Deallocate(user);
    allocator.Deallocate(plain);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 2 * kSystemBlock);
}

TEST(VexelDefaultAllocator, ContainsOnlyItsOwnBlockStarts)
{
    VexelDefaultAllocator<LowLevelAllocator> first("FIRST");
    VexelDefaultAllocator<LowLevelAllocator> second("SECOND");
    char* a = static_cast<char*>(first.Allocate(200, 16, kMemDefault, 0, __FILE__, __LINE__));
    char* b = static_cast<char*>(second.Allocate(200, 16, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_TRUE(first.Contains(a));
    EXPECT_FALSE(first.Contains(a + 16));
    EXPECT_FALSE(first.Contains(a + 1));
    EXPECT_FALSE(first.Contains(b));
    EXPECT_FALSE(first.Contains(nullptr));
    EXPECT_TRUE(first.TryDeallocate(a));
    EXPECT_FALSE(first.Contains(a));
    EXPECT_FALSE(first.TryDeallocate(b));
    second.Deallocate(b);
}

TEST(VexelDefaultAllocator, AnEmptiedRangeKeepsItsNodesForTheNextBlock)
{
    VexelDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    size_t before = allocator.GetBookKeepingMemorySize();
    void* block = allocator.Allocate(kSystemBlock, 16, kMemDefault, 0, __FILE__, __LINE__);
    // Four nodes (root, second, third, leaf) plus the block's own bookkeeping.
    const size_t nodes = (129 + 129 + 33 + 17) * 8;
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), before + nodes + 23);
    void* neighbour = allocator.Allocate(kSystemBlock, 16, kMemDefault, 0, __FILE__, __LINE__);
    // The neighbour may lie in the next leaf's range and add a leaf of its own.
    size_t withBoth = allocator.GetBookKeepingMemorySize();
    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
    EXPECT_TRUE(allocator.Contains(neighbour));
    allocator.Deallocate(neighbour);
    EXPECT_FALSE(allocator.Contains(neighbour));
    // The nodes stay (lock-free readers may still be walking them); the blocks' share goes.
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), withBoth - 2 * 23);
    EXPECT_GE(allocator.GetBookKeepingMemorySize(), before + nodes);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetRegionCount(), 1);

    // A block in the same range reuses them.
    void* again = allocator.Allocate(kSystemBlock, 16, kMemDefault, 0, __FILE__, __LINE__);
    if ((reinterpret_cast<uintptr_t>(again) >> 13) == (reinterpret_cast<uintptr_t>(block) >> 13))
    {
        EXPECT_EQ(allocator.GetBookKeepingMemorySize(), withBoth - 23);
    }
    EXPECT_TRUE(allocator.Contains(again));
    allocator.Deallocate(again);
}

TEST(VexelDefaultAllocator, ReallocateKeepsTheBytesWhenThePaddingChanges)
{
    VexelDefaultAllocator<PlacedLowLevelAllocator> allocator("ALLOC_TEST");
    const size_t kSize = kSystemBlock;
    PlacedLowLevelAllocator::nextOffset = 0;             // 16-aligned: padded
    unsigned char* user = static_cast<unsigned char*>(allocator.Allocate(kSize, 16, kMemDefault, 0, __FILE__, __LINE__));
    for (size_t i = 0; i < kSize; ++i)
        user[i] = uint8_t(i * 7);
    PlacedLowLevelAllocator::nextOffset = 20480 + 8;     // the move lands unpadded
    unsigned char* grown = static_cast<unsigned char*>(allocator.Reallocate(user, kSize + 300, 16, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_EQ(HeaderWord(grown) & 1, 0u);
    for (size_t i = 0; i < kSize; ++i)
        ASSERT_EQ(grown[i], uint8_t(i * 7)) << i;
    EXPECT_TRUE(allocator.Contains(grown));
    EXPECT_FALSE(allocator.Contains(user));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), kSize + 300);

    PlacedLowLevelAllocator::nextOffset = 40960;         // and back to padded, shrinking
    unsigned char* shrunk = static_cast<unsigned char*>(allocator.Reallocate(grown, kSize - 50, 16, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_EQ(HeaderWord(shrunk) & 1, 1u);
    for (size_t i = 0; i < kSize - 50; ++i)
        ASSERT_EQ(shrunk[i], uint8_t(i * 7)) << i;
    allocator.Deallocate(shrunk);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

namespace
{
    // Maps one page in each of several 4 GiB regions, far from the usual heap.
    struct RegionPages
    {
        std::vector<void*> pages;
        RegionPages(int count)
        {
            for (uintptr_t region = 0x5000; int(pages.size()) < count && region < 0x5000 + 256; ++region)
            {
                void* want = reinterpret_cast<void*>(region << 32 | 0x10000);
                void* got = mmap(want, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
                if (got == want)
                    pages.push_back(got);
                else if (got != MAP_FAILED)
                    munmap(got, 4096);
            }
        }
        ~RegionPages()
        {
            for (void* page : pages)
                munmap(page, 4096);
        }
    };

    struct RegionLowLevelAllocator
    {
        static inline void* next = nullptr;
        static void* Malloc(size_t) { return next; }
        static void* Calloc(size_t count, size_t size) { return calloc(count, size); }
        static void* Realloc(void*, size_t, size_t) { return nullptr; }
        // The blocks are the mapped pages, which stay; the bitmap's nodes came from calloc.
        static void Free(void* ptr, size_t)
        {
            const uintptr_t region = reinterpret_cast<uintptr_t>(ptr) >> 32;
            if (region < 0x5000 || region >= 0x5000 + 256)
                free(ptr);
        }
        static void WaitBeforeRetry(int) {}
    };
}

TEST(VexelDefaultAllocator, AnyNumberOfAddressRegionsIsTracked)
{
    // The bitmap covers 64 regions; blocks beyond them are listed, reported, and still owned.
    const int kRegions = 70;
    RegionPages regions(kRegions);
    if (regions.pages.size() < size_t(kRegions))
        GTEST_SKIP() << "could not map pages in seventy 4 GiB regions";
    VexelDefaultAllocator<RegionLowLevelAllocator> allocator("ALLOC_TEST");
    std::vector<void*> blocks;
    {
        CapturedOutput output;
        for (void* page : regions.pages)
        {
            RegionLowLevelAllocator::next = page;
            blocks.push_back(allocator.Allocate(kSystemBlock, 16, kMemDefault, 0, __FILE__, __LINE__));
        }
        EXPECT_EQ(CountOccurrences(output.Take(), "Could not extend the memory ownership map"), kRegions - 64);
    }
    EXPECT_EQ(allocator.GetRegionCount(), 64);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), kRegions);
    for (void* block : blocks)
        EXPECT_TRUE(allocator.Contains(block));
    for (void* block : blocks)
        EXPECT_TRUE(allocator.TryDeallocate(block));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    for (void* block : blocks)
    {
        EXPECT_FALSE(allocator.Contains(block));
        EXPECT_FALSE(allocator.TryDeallocate(block));
    }
}
