// System.Random against a plain transcription of the published subtractive generator: the same
// seed gives the same draws, through every member.
#include <gtest/gtest.h>
#include <climits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Random.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/PlainSubtractive.h"

using namespace ClassLibraryTests;

namespace
{
    ManagedRandom* NewRandom(int32_t seed)
    {
        ManagedRandom* random = static_cast<ManagedRandom*>(NewManagedObject(&Random_Class));
        Random_ctor_Seed(random, seed, nullptr);
        return random;
    }
}

TEST(Random, DrawsTheSameSequenceAsThePublishedGenerator)
{
    for (int32_t seed : {42, 0, -7, INT32_MIN, INT32_MAX})
    {
        ManagedRandom* random = NewRandom(seed);
        PlainSubtractive plain(seed);
        for (int32_t i = 0; i < 10000; ++i)
        {
            switch (i % 4)
            {
                case 0: ASSERT_EQ(Random_Next(random, nullptr), plain.Next()) << "seed " << seed << " draw " << i; break;
                case 1: ASSERT_EQ(Random_NextDouble(random, nullptr), plain.Sample()) << "seed " << seed << " draw " << i; break;
                case 2: ASSERT_EQ(Random_Next_Range(random, -5, 17, nullptr), plain.Next(-5, 17)) << "seed " << seed << " draw " << i; break;
                default: ASSERT_EQ(Random_Next_Max(random, 1000, nullptr), plain.Next(0, 1000)) << "seed " << seed << " draw " << i; break;
            }
        }
    }
}

TEST(Random, RangesStayInsideAndBadBoundsRaise)
{
    ManagedRandom* random = NewRandom(42);
    for (int32_t i = 0; i < 1000; ++i)
    {
        const int32_t value = Random_Next_Range(random, 3, 6, nullptr);
        EXPECT_TRUE(value >= 3 && value < 6);
        const double unit = Random_NextDouble(random, nullptr);
        EXPECT_TRUE(unit >= 0.0 && unit < 1.0);
    }
    EXPECT_EQ(Random_Next_Range(random, 9, 9, nullptr), 9);
    const int32_t wide = Random_Next_Range(random, INT32_MIN, INT32_MAX, nullptr);
    EXPECT_TRUE(wide >= INT32_MIN && wide < INT32_MAX);
    ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), 8);
    Random_NextBytes(random, bytes, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { Random_Next_Range(random, 2, 1, nullptr); })), "System.ArgumentOutOfRangeException");
    EXPECT_EQ(ClassName(Catch([&] { Random_Next_Max(random, -1, nullptr); })), "System.ArgumentOutOfRangeException");
    EXPECT_EQ(ClassName(Catch([&] { Random_NextBytes(random, nullptr, nullptr); })), "System.ArgumentNullException");
    // Two seeds, two sequences.
    EXPECT_NE(Random_Next(NewRandom(1), nullptr), Random_Next(NewRandom(2), nullptr));
}

// Seeding a generator again, after it has drawn, keeps its table but starts the new seed's
// sequence exactly as a fresh generator of that seed does.
TEST(Random, SeedingAgainAfterDrawsStartsTheNewSeedsSequence)
{
    ManagedRandom* reused = NewRandom(3);
    for (int32_t i = 0; i < 100; ++i)
        Random_Next(reused, nullptr);
    for (int32_t seed : {11, -2, INT32_MIN})
    {
        ManagedArray* table = reused->SeedArray;
        Random_ctor_Seed(reused, seed, nullptr);
        EXPECT_EQ(table, reused->SeedArray) << "seed " << seed;
        PlainSubtractive plain(seed);
        for (int32_t i = 0; i < 200; ++i)
            ASSERT_EQ(Random_Next(reused, nullptr), plain.Next()) << "seed " << seed << " draw " << i;
    }
}
