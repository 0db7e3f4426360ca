// System.Random against a plain transcription of the published subtractive generator: the same
// seed gives the same draws, through every member.
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Random.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    // The algorithm as published, written out straight; its int arithmetic wraps, as the
    // platform's unchecked arithmetic does.
    int32_t Minus(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

    class PlainSubtractive
    {
    public:
        explicit PlainSubtractive(int32_t seed)
        {
            const int32_t mbig = INT32_MAX;
            int32_t mj = Minus(161803398, seed == INT32_MIN ? INT32_MAX : std::abs(seed));
            m_Seeds[55] = mj;
            int32_t mk = 1;
            for (int32_t i = 1; i < 55; i++)
            {
                int32_t ii = (21 * i) % 55;
                m_Seeds[ii] = mk;
                mk = Minus(mj, mk);
                if (mk < 0)
                    mk += mbig;
                mj = m_Seeds[ii];
            }
            for (int32_t k = 1; k < 5; k++)
                for (int32_t i = 1; i < 56; i++)
                {
                    m_Seeds[i] = Minus(m_Seeds[i], m_Seeds[1 + (i + 30) % 55]);
                    if (m_Seeds[i] < 0)
                        m_Seeds[i] += mbig;
                }
        }

        int32_t Next()
        {
            if (++m_Next >= 56)
                m_Next = 1;
            if (++m_NextP >= 56)
                m_NextP = 1;
            int32_t value = Minus(m_Seeds[m_Next], m_Seeds[m_NextP]);
            if (value == INT32_MAX)
                value--;
            if (value < 0)
                value += INT32_MAX;
            m_Seeds[m_Next] = value;
            return value;
        }
        double Sample() { return Next() * (1.0 / INT32_MAX); }
        int32_t Next(int32_t minimum, int32_t maximum) { return int32_t(Sample() * (int64_t(maximum) - minimum)) + minimum; }

    private:
        int32_t m_Seeds[56] = {};
        int32_t m_Next = 0;
        int32_t m_NextP = 21;
    };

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
