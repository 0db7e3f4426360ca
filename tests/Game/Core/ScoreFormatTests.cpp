// The grouped score text the in-run display and the results screen share: digits in threes from
// the right, the sign before them, and the extremes of the score's range.
#include <cstdint>
#include <limits>
#include <gtest/gtest.h>
#include "Game/Core/ScoreFormat.h"

TEST(ScoreFormat, DigitsAreGroupedInThreesFromTheRight)
{
    const struct
    {
        int64_t score;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1142, "1,142"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {-12, "-12"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, GroupedScoreText(c.score)) << c.score;
}
