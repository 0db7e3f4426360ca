#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/JobRanges.h"

namespace
{
struct SplitCase
{
    uint64_t items, minimum;
    uint32_t workers;
    std::vector<uint64_t> counts;
};

TEST(JobRanges, SplitsIntoNearEqualRangesWithTheRestLast)
{
    const SplitCase cases[] = {
        {0, 100, 2, {}},
        {1000, 100, 2, {167, 167, 167, 167, 167, 165}},
        {10, 100, 3, {10}},
        {1000, 1, 15, {63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 55}},
        // ceil(5 / 4) = 2 per range leaves three ranges, not a fourth of -1 items.
        {5, 1, 1, {2, 2, 1}},
        {7, 256, 0, {7}},
        {4, 1, 1, {1, 1, 1, 1}},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.items << " items, minimum " << c.minimum << ", " << c.workers << " workers");
        JobRange ranges[kMaxJobRanges];
        const uint32_t n = SplitIntoJobRanges(ranges, c.items, c.minimum, c.workers);
        ASSERT_EQ(n, c.counts.size());
        uint64_t next = 0;
        for (uint32_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(ranges[i].start, next);
            EXPECT_EQ(ranges[i].count, c.counts[i]);
            EXPECT_EQ(ranges[i].rangeCount, n);
            EXPECT_GT(ranges[i].count, 0u);
            next += ranges[i].count;
        }
        EXPECT_EQ(next, c.items);
    }
}

TEST(JobRanges, RangeCountIsBoundedBySixteenAndOneWithoutWorkers)
{
    EXPECT_EQ(CalculateJobRangeCount(1000000, 1, 100), kMaxJobRanges);
    EXPECT_EQ(CalculateJobRangeCount(1000000, 1, 0), 1u);
    EXPECT_EQ(CalculateJobRangeCount(1000, 0, 2), 6u);  // a minimum of 0 counts as 1
}

TEST(JobRanges, BlockedRangesPackListsIntoFixedCapacityBlocks)
{
    BlockedJobRangeState state;
    state.capacity = 100;
    std::vector<BlockedJobRange> ranges;
    std::vector<int32_t> lists;
    const AppendedJobRanges first = AppendBlockedJobRanges(state, 70, ranges, lists);
    const AppendedJobRanges second = AppendBlockedJobRanges(state, 50, ranges, lists);
    EXPECT_EQ(first.firstRange, 0u);
    EXPECT_EQ(first.rangeCount, 1u);
    EXPECT_EQ(second.firstRange, 1u);
    EXPECT_EQ(second.rangeCount, 2u);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].start, 0u);
    EXPECT_EQ(ranges[0].count, 70u);
    EXPECT_EQ(ranges[1].start, 0u);
    EXPECT_EQ(ranges[1].count, 30u);
    EXPECT_EQ(ranges[2].start, 30u);
    EXPECT_EQ(ranges[2].count, 20u);
    EXPECT_EQ(lists, (std::vector<int32_t>{0, 1, 1}));
    ASSERT_EQ(state.blocks.size(), 2u);
    EXPECT_EQ(state.blocks[0].firstRange, 0u);
    EXPECT_EQ(state.blocks[0].rangeCount, 2u);
    EXPECT_EQ(state.blocks[1].firstRange, 2u);
    EXPECT_EQ(state.blocks[1].rangeCount, 1u);
}
}
