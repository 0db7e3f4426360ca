// The particle random generator: its seeding, its first outputs, the closed form of the start
// delay's random value, draws of exactly 1.0 kept inside index ranges, and the process-wide seed
// counter (in a fresh process, so that its first call is the process's first).
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
    // 20.101's closed form of the first float from seed s.
    float ClosedForm(uint32_t s)
    {
        const uint32_t w = s * 1790253981u + 1900727103u;
        const uint32_t t = s ^ (s << 11);
        const uint32_t bits = (w ^ (w >> 19) ^ t ^ (t >> 8)) & 0x7FFFFFu;
        float unit;
        const uint32_t unitBits = 0x34000001u;
        std::memcpy(&unit, &unitBits, sizeof(unit));
        return float(bits) * unit;
    }
}

TEST(ParticleRandom, SeedZeroGivesTheConstructedState)
{
    const ParticleRandom random(0);
    EXPECT_EQ(random.x, 0u);
    EXPECT_EQ(random.y, 1u);
    EXPECT_EQ(random.z, 0x6C078966u);
    EXPECT_EQ(random.w, 0x714ACB3Fu);
    const ParticleRandom constructed;
    EXPECT_EQ(constructed.w, 0x714ACB3Fu);
}

TEST(ParticleRandom, TheStartDelaysRandomValueIsTheClosedFormOfItsSeed)
{
    for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 12345u})
    {
        EXPECT_EQ(ParticleSystem::RandomValueFromSeed(seed), ClosedForm(seed)) << seed;
        ParticleRandom random(seed);
        const float first = random.Next01();
        EXPECT_EQ(first, ClosedForm(seed)) << seed;
        EXPECT_GE(first, 0.0f);
        EXPECT_LE(first, 1.0f);
    }
}

TEST(ParticleRandom, TheLargestDrawIsOneAndIndicesStayInRange)
{
    EXPECT_EQ(ParticleRandom::ToUnitFloat(0x7FFFFFu), 1.0f);
    EXPECT_EQ(ParticleRandom::ToUnitFloat(0xFF800000u), 0.0f);
    struct Case { float draw; int32_t count; int32_t index; } cases[] = {
        {1.0f, 4, 3}, {0.0f, 4, 0}, {0.999f, 4, 3}, {0.5f, 4, 2}, {1.0f, 1, 0}, {-0.1f, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RandomIndex(c.draw, c.count), c.index) << c.draw << " of " << c.count;
    // The colours' byte is the top of the 23-bit fraction.
    EXPECT_EQ(ParticleRandom::ToRandomByte(0x7F8000u), 0xFFu);
    EXPECT_EQ(ParticleRandom::ToRandomByte(0x7FFFu), 0u);
}

TEST(ParticleRandom, AParticlesFactorIsTheFirstDrawOfItsOffsetSeed)
{
    ParticleRandom random(100u + 0xFFFFFFF0u);  // 32-bit wrap
    EXPECT_EQ(ParticleRandomValue(100u, 0xFFFFFFF0u), random.Next01());
    EXPECT_EQ(ParticleRandomValue(7u, 3u), ParticleRandomValue(7u, 3u));
}

TEST(ParticleAutoSeed, TheFirstSeedIs4920ThenCountsUp)
{
    // A fresh process of this binary runs the body, whatever this process drew before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const uint32_t first = NextAutoRandomSeed();
            const uint32_t second = NextAutoRandomSeed();
            std::exit(first == 4920u && second == 4921u ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
