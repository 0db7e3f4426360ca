// GameRandom against the published subtractive generator written out in the test: the same seed
// gives the same Range and RangeInt values, every draw counted; RangeInt(0, 0) is 0 and counts.
#include <gtest/gtest.h>
#include "Game/World/Steps/GameRandom.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/PlainSubtractive.h"

namespace
{
    using ClassLibraryTests::PlainSubtractive;

    class GameRandomTest : public GameSceneTest
    {
    };
}

TEST_F(GameRandomTest, OneSeedDrawsThePublishedSequenceAndCountsEveryDraw)
{
    for (int32_t seed : {20261219, 0, -1})
    {
        GameRandom_Seed(nullptr, seed, nullptr);
        PlainSubtractive plain(seed);
        for (int32_t i = 0; i < 10000; ++i)
        {
            if (i % 2 == 0)
            {
                const float expected = -2.5f + (7.5f - -2.5f) * float(plain.Sample());
                ASSERT_EQ(GameRandom_Range(nullptr, -2.5f, 7.5f, nullptr), expected) << "seed " << seed << " draw " << i;
            }
            else
                ASSERT_EQ(GameRandom_RangeInt(nullptr, -3, 64, nullptr), plain.Next(-3, 64)) << "seed " << seed << " draw " << i;
        }
        EXPECT_EQ(GameRandom_get_CallCount(nullptr, nullptr), 10000);
        EXPECT_EQ(GameRandom_get_SeedValue(nullptr, nullptr), seed);
    }
}

TEST_F(GameRandomTest, SeedingAgainRepeatsTheSequenceAndAnExtraDrawShiftsIt)
{
    std::vector<int32_t> first, again, shifted;
    GameRandom_Seed(nullptr, 77, nullptr);
    for (int32_t i = 0; i < 16; ++i)
        first.push_back(GameRandom_RangeInt(nullptr, 0, 1000, nullptr));
    GameRandom_Seed(nullptr, 77, nullptr);
    for (int32_t i = 0; i < 16; ++i)
        again.push_back(GameRandom_RangeInt(nullptr, 0, 1000, nullptr));
    EXPECT_EQ(first, again);
    // A random step event drawing in between moves every later value on by one.
    GameRandom_Seed(nullptr, 77, nullptr);
    GameRandom_Range(nullptr, 0.0f, 1.0f, nullptr);
    for (int32_t i = 0; i < 15; ++i)
        shifted.push_back(GameRandom_RangeInt(nullptr, 0, 1000, nullptr));
    EXPECT_EQ(std::vector<int32_t>(first.begin() + 1, first.end()), shifted);
}

TEST_F(GameRandomTest, AnEmptyRangeGivesItsMinimumAndStillCounts)
{
    GameRandom_Seed(nullptr, 5, nullptr);
    EXPECT_EQ(GameRandom_RangeInt(nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(GameRandom_RangeInt(nullptr, 9, 9, nullptr), 9);
    EXPECT_EQ(GameRandom_get_CallCount(nullptr, nullptr), 2);
    // An empty range still consumes a draw, as the generator does.
    PlainSubtractive plain(5);
    plain.Next(0, 0);
    plain.Next(9, 9);
    EXPECT_EQ(GameRandom_RangeInt(nullptr, 0, 100, nullptr), plain.Next(0, 100));
    // A reversed range is the class library's error, not a value.
    EXPECT_EQ(DescribeGameException(ManagedTestText::Catch([] { GameRandom_RangeInt(nullptr, 2, 1, nullptr); })).rfind("System.ArgumentOutOfRangeException", 0), 0u);
}
