#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Concurrency/WorkStealingDeque.h"

namespace
{
    struct Item
    {
        int value = 0;
        std::atomic<int> taken{0};
    };
}

TEST(WorkStealingDeque, OwnerTakesNewestThievesOldestAndAFullDequeRefuses)
{
    WorkStealingDeque<Item, 4> deque;
    Item items[5];
    EXPECT_EQ(deque.Pop(), nullptr);
    EXPECT_EQ(deque.Steal(), nullptr);
    EXPECT_TRUE(deque.LooksEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(deque.Push(&items[i]));
    EXPECT_FALSE(deque.Push(&items[4]));
    EXPECT_EQ(deque.Steal(), &items[0]);
    EXPECT_EQ(deque.Pop(), &items[3]);
    // Room again after a steal: the ring wraps.
    EXPECT_TRUE(deque.Push(&items[4]));
    EXPECT_EQ(deque.Pop(), &items[4]);
    EXPECT_EQ(deque.Steal(), &items[1]);
    EXPECT_EQ(deque.Pop(), &items[2]);
    EXPECT_EQ(deque.Pop(), nullptr);
    EXPECT_EQ(deque.Steal(), nullptr);
}

TEST(WorkStealingDeque, EveryItemIsTakenExactlyOnceWhileThreeThievesSteal)
{
    const int kItems = 200000;
    WorkStealingDeque<Item, 256> deque;
    std::vector<Item> items(kItems);
    std::atomic<bool> done{false};
    std::atomic<int> stolen{0};
    std::vector<std::thread> thieves;
    for (int t = 0; t < 3; ++t)
        thieves.emplace_back([&] {
            while (!done.load(std::memory_order_acquire) || !deque.LooksEmpty())
                if (Item* item = deque.Steal())
                {
                    item->taken.fetch_add(1);
                    stolen.fetch_add(1);
                }
        });
    int popped = 0;
    for (int i = 0; i < kItems;)
    {
        if (deque.Push(&items[i]))
            ++i;
        // The owner takes some back itself, racing the thieves for the last ones.
        if ((i & 3) == 0)
            if (Item* item = deque.Pop())
            {
                item->taken.fetch_add(1);
                ++popped;
            }
    }
    while (Item* item = deque.Pop())
    {
        item->taken.fetch_add(1);
        ++popped;
    }
    done.store(true, std::memory_order_release);
    for (std::thread& thief : thieves)
        thief.join();
    EXPECT_EQ(popped + stolen.load(), kItems);
    for (const Item& item : items)
        ASSERT_EQ(item.taken.load(), 1);
}
