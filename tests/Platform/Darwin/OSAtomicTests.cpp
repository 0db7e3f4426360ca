#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Platform/Darwin/OSAtomic.h"

TEST(OSAtomic, AddAndCompareAndSwap)
{
    volatile int32_t value = 5;
    EXPECT_EQ(OSAtomicAdd32Barrier(3, &value), 8);
    EXPECT_EQ(OSAtomicAdd32Barrier(-10, &value), -2);
    EXPECT_FALSE(OSAtomicCompareAndSwap32Barrier(7, 1, &value));
    EXPECT_EQ(value, -2);
    EXPECT_TRUE(OSAtomicCompareAndSwap32Barrier(-2, 1, &value));
    EXPECT_EQ(value, 1);
    OSMemoryBarrier();

    volatile int32_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                OSAtomicAdd32Barrier(1, &counter);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
}

TEST(OSAtomic, SixteenByteCompareAndSwapMovesBothHalvesTogether)
{
    AtomicWord128 cell = {1, 100};
    AtomicWord128 expected = {1, 99};
    EXPECT_FALSE(AtomicCompareAndSwap128(&cell, &expected, AtomicWord128{2, 200}));
    EXPECT_EQ(expected, (AtomicWord128{1, 100}));
    EXPECT_TRUE(AtomicCompareAndSwap128(&cell, &expected, AtomicWord128{2, 200}));
    EXPECT_EQ(AtomicLoad128(&cell), (AtomicWord128{2, 200}));
    AtomicStore128(&cell, AtomicWord128{0, 0});

    // A pointer-and-tag cell: every successful swap bumps both halves; no update is lost or torn.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                AtomicWord128 seen = AtomicLoad128(&cell);
                while (!AtomicCompareAndSwap128(&cell, &seen, AtomicWord128{seen.lo + 1, seen.hi + 3}))
                {
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    AtomicWord128 final = AtomicLoad128(&cell);
    EXPECT_EQ(final.lo, 80000u);
    EXPECT_EQ(final.hi, 240000u);
}
