// The emission module: its counts over time (the fractional particle carried between steps, the
// spacing of a step's rate particles), over distance, its bursts with their windows and random
// counts, the wrap of a cycle within a step, its validation, its stored form (the version 1 burst
// counts, a burst count past the four slots) and a rate too large for an integer.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Particles/ParticleSystemTransfer.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    const Vector3f kStill(0.0f, 0.0f, 0.0f);

    EmissionModule RateOf(float rate)
    {
        EmissionModule module;
        module.rate.scalar = rate;
        module.rate.BuildFastCurves();
        return module;
    }

    void AddBurst(EmissionModule& module, float time, uint16_t low, uint16_t high)
    {
        const int i = module.m_BurstCount++;
        module.burstTime[i] = time;
        module.burstMinCount[i] = low;
        module.burstMaxCount[i] = high;
    }

    // The counts of consecutive steps of dt from time 0 in a cycle of D (wrapping), with their
    // remainders.
    struct Steps
    {
        std::vector<uint32_t> counts;
        std::vector<float> remainders;
    };
    Steps CountSteps(const EmissionModule& module, float dt, int steps, float D = 5.0f)
    {
        Steps out;
        EmissionAccumulator accumulator;
        ParticleRandom random(1);
        float t = 0.0f;
        for (int i = 0; i < steps; ++i)
        {
            float next = t + dt;
            if (next > D)
                next -= D;
            uint32_t rateCount = 0;
            out.counts.push_back(EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, module, kStill, t, next, dt, D));
            out.remainders.push_back(accumulator.remainder);
            t = next;
        }
        return out;
    }

    // The version 1 stored form: one count a burst.
    struct VersionOneEmission
    {
        bool enabled = true;
        int32_t m_Type = 0;
        uint16_t cnt0 = 5, cnt1 = 6, cnt2 = 7, cnt3 = 8;
        float time0 = 0.5f;
        uint8_t m_BurstCount = 2;
        static const char* GetTypeString() { return "EmissionModule"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(enabled, "enabled");
            transfer.Align();
            transfer.Transfer(m_Type, "m_Type");
            transfer.Transfer(cnt0, "cnt0");
            transfer.Transfer(cnt1, "cnt1");
            transfer.Transfer(cnt2, "cnt2");
            transfer.Transfer(cnt3, "cnt3");
            transfer.Transfer(time0, "time0");
            transfer.Transfer(m_BurstCount, "m_BurstCount");
            transfer.Align();
        }
    };
    struct SystemWithVersionOneEmission
    {
        VersionOneEmission emission;
        static const char* GetTypeString() { return "ParticleSystem"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(emission, "EmissionModule");
        }
    };

    using EmissionStoredFormTest = ParticleSystemTest;
}

TEST(EmissionModule, TheRateCarriesItsFractionBetweenSteps)
{
    // Rate 10 in steps of 0.1 s: one a step. The steps' cycle times carry float rounding, so the
    // exact case is shown with steps of 1/8 s at rate 8, and 0.1 s steps over a whole cycle make one
    // a step in all.
    const EmissionModule ten = RateOf(10.0f);
    const Steps eighths = CountSteps(RateOf(8.0f), 0.125f, 40);
    EXPECT_EQ(eighths.counts, std::vector<uint32_t>(40, 1u)) << "one a step";
    const Steps tenths = CountSteps(ten, 0.1f, 50);
    EXPECT_EQ(tenths.counts[0], 1u);
    uint32_t total = 0;
    for (uint32_t count : tenths.counts)
    {
        EXPECT_LE(count, 2u);
        total += count;
    }
    EXPECT_GE(total, 49u);
    EXPECT_LE(total, 50u);

    const Steps hundredths = CountSteps(ten, 0.03f, 4);
    EXPECT_EQ(hundredths.counts, (std::vector<uint32_t>{0, 0, 0, 1}));
    const float remainders[] = {0.3f, 0.6f, 0.9f, 0.2f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(hundredths.remainders[size_t(i)], remainders[i], 1e-5f) << i;

    // The spacing is the fraction of the step between rate particles: 1 / amount, or 1 for an
    // amount below 1e-4.
    struct Case { float rate; float dt; float spacing; } cases[] = {{10.0f, 0.1f, 1.0f}, {100.0f, 0.1f, 0.1f}, {1e-3f, 0.05f, 1.0f}, {0.0f, 0.1f, 1.0f}};
    for (const Case& c : cases)
    {
        EmissionAccumulator accumulator;
        ParticleRandom random(3);
        uint32_t rateCount = 0;
        EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, RateOf(c.rate), kStill, 0.0f, c.dt, c.dt, 5.0f);
        EXPECT_NEAR(accumulator.spacing, c.spacing, 1e-5f) << c.rate;
    }

    // A negative rate emits nothing.
    EmissionModule negative = RateOf(10.0f);
    negative.rate.minMaxState = kMinMaxRandomBetweenTwoConstants;
    negative.rate.minCurve.GetKeys()[0].value = -4.0f;
    negative.rate.maxCurve.GetKeys()[0].value = -2.0f;
    EXPECT_EQ(CountSteps(negative, 0.5f, 4).counts, std::vector<uint32_t>(4, 0u));
}

TEST(EmissionModule, BurstsFireInTheirWindowWithARandomCountBelowTheMaximum)
{
    // 30/30 at time 0: 30 more in the first step of every cycle, none in the others.
    EmissionModule fixed = RateOf(0.0f);
    AddBurst(fixed, 0.0f, 30, 30);
    const Steps cycles = CountSteps(fixed, 0.25f, 8, 1.0f);
    EXPECT_EQ(cycles.counts, (std::vector<uint32_t>{30, 0, 0, 0, 30, 0, 0, 0}));

    // 10/12: 10 or 11, never 12, over a thousand seeds; burst particles are not rate particles.
    EmissionModule ranged = RateOf(20.0f);
    AddBurst(ranged, 0.0f, 10, 12);
    std::set<uint32_t> seen;
    for (uint32_t seed = 1; seed <= 1000; ++seed)
    {
        EmissionAccumulator accumulator;
        ParticleRandom random(seed);
        uint32_t rateCount = 0;
        const uint32_t total = EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, ranged, kStill, 0.0f, 0.1f, 0.1f, 5.0f);
        EXPECT_EQ(rateCount, 2u) << seed;
        seen.insert(total - rateCount);
    }
    EXPECT_EQ(seen, (std::set<uint32_t>{10, 11}));

    // A minimum above the maximum (stored unvalidated) counts down from the minimum.
    EmissionModule inverted = RateOf(0.0f);
    AddBurst(inverted, 0.0f, 12, 10);
    std::set<uint32_t> down;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        EmissionAccumulator accumulator;
        ParticleRandom random(seed);
        uint32_t rateCount = 0;
        down.insert(EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, inverted, kStill, 0.0f, 0.1f, 0.1f, 5.0f));
    }
    EXPECT_EQ(down, (std::set<uint32_t>{11, 12}));
}

TEST(EmissionModule, AStepOverTheCyclesEndCountsBothHalvesAndTheirBursts)
{
    // D = 5, from 4.9 to 0.1: 0.1 s at the rate of normalized time 0.02 plus 0.1 s at the rate of
    // the cycle's end; a rate rising from 10 to 60 over the cycle makes the halves differ.
    EmissionModule rising = RateOf(1.0f);
    rising.rate.minMaxState = kMinMaxCurve;
    AnimationCurve::KeyframeContainer& keys = rising.rate.maxCurve.GetKeys();
    keys.clear();
    keys.push_back(Keyframe(0.0f, 10.0f));
    keys.push_back(Keyframe(1.0f, 60.0f));
    for (Keyframe& key : keys)
        key.inSlope = key.outSlope = 50.0f;
    rising.rate.maxCurve.InvalidateCache();
    ASSERT_TRUE(rising.rate.BuildFastCurves());
    // Bursts at 4.95 and 5.0 (the old cycle's window [4.9, 5.0001)), at 0.05 (the new one's
    // [0, 0.1)), and at 0.1 and 4.85, outside both.
    AddBurst(rising, 4.95f, 100, 100);
    AddBurst(rising, 5.0f, 200, 200);
    AddBurst(rising, 0.05f, 400, 400);
    AddBurst(rising, 0.1f, 800, 800);
    EmissionModule more = rising;
    more.m_BurstCount = 0;
    AddBurst(more, 4.85f, 1600, 1600);

    EmissionAccumulator accumulator;
    ParticleRandom random(9);
    uint32_t rateCount = 0;
    const uint32_t total = EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, rising, kStill, 4.9f, 0.1f, 0.2f, 5.0f);
    const float amount = 0.1f * rising.rate.Evaluate(0.02f, 0.0f) + 0.1f * rising.rate.Evaluate(1.0f, 0.0f);
    EXPECT_NEAR(amount, 0.1f * 11.0f + 0.1f * 60.0f, 1e-3f);
    EXPECT_EQ(rateCount, uint32_t(amount));
    EXPECT_NEAR(accumulator.remainder, amount - float(rateCount), 1e-5f);
    EXPECT_EQ(total, rateCount + 700u);

    EmissionAccumulator other;
    const uint32_t withoutBursts = EmissionModule::CalculateEmissionCount(other, rateCount, random, more, kStill, 4.9f, 0.1f, 0.2f, 5.0f);
    EXPECT_EQ(withoutBursts, rateCount) << "4.85 lies before the step";
}

TEST(EmissionModule, OverDistanceAStillEmitterEmitsNothing)
{
    EmissionModule distance = RateOf(2.0f);
    distance.m_Type = EmissionModule::kOverDistance;
    AddBurst(distance, 0.0f, 30, 30);
    EmissionAccumulator accumulator;
    ParticleRandom random(5);
    uint32_t rateCount = 0;
    EXPECT_EQ(EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, distance, kStill, 0.0f, 0.5f, 0.5f, 5.0f), 0u)
        << "nor do its bursts fire";
    // 2 a unit at 3 units a second over 0.5 s: 3 particles, no bursts.
    EXPECT_EQ(EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, distance, Vector3f(0.0f, 3.0f, 0.0f), 0.0f, 0.5f, 0.5f, 5.0f),
              3u);
}

TEST(EmissionModule, OneDrawACallAndOneAFiringBurstWithUnequalCounts)
{
    EmissionModule module = RateOf(10.0f);
    AddBurst(module, 0.0f, 1, 5);
    AddBurst(module, 0.0f, 3, 3);
    ParticleRandom random(77), expected(77);
    EmissionAccumulator accumulator;
    uint32_t rateCount = 0;
    EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, module, kStill, 0.0f, 0.1f, 0.1f, 5.0f);
    expected.Next01();
    const uint32_t burst = 1 + expected.Next() % 4;
    EXPECT_EQ(random.x, expected.x);
    EXPECT_EQ(random.w, expected.w);
    EmissionAccumulator again;
    ParticleRandom replay(77);
    EXPECT_EQ(EmissionModule::CalculateEmissionCount(again, rateCount, replay, module, kStill, 0.0f, 0.1f, 0.1f, 5.0f), 1u + burst + 3u);
}

TEST(EmissionModule, ValidationAndARateTooLargeForAnInteger)
{
    EmissionModule module = RateOf(-3.0f);
    AddBurst(module, -1.0f, 9, 4);
    module.m_BurstCount = 9;
    module.CheckConsistency();
    EXPECT_EQ(module.rate.scalar, 0.0f);
    EXPECT_EQ(module.m_BurstCount, 4);
    EXPECT_EQ(module.burstTime[0], 0.0f);
    EXPECT_EQ(module.burstMaxCount[0], 9);

    // 1e30 a second (and an infinite rate) gives the most one call ever emits, not an undefined
    // conversion; the remainder stays finite.
    for (float rate : {1e30f, std::numeric_limits<float>::infinity()})
    {
        EmissionAccumulator accumulator;
        ParticleRandom random(2);
        uint32_t rateCount = 0;
        const uint32_t total = EmissionModule::CalculateEmissionCount(accumulator, rateCount, random, RateOf(rate), kStill, 0.0f, 0.1f, 0.1f, 5.0f);
        EXPECT_EQ(total, 16777216u) << rate;
        EXPECT_TRUE(std::isfinite(accumulator.remainder)) << rate;
    }
}

TEST_F(EmissionStoredFormTest, TheStoredFormVersionOneCountsAndTheBurstSlots)
{
    ParticleSystem& tree = NewSystem("Tree");
    TypeTree types;
    GenerateTypeTree(tree, types);
    std::vector<std::string> fields;
    for (TypeTreeIterator root = types.Root().Children(); root; root = root.Next())
        if (std::string(root.Name()) == "EmissionModule")
        {
            EXPECT_EQ(root.GetNode().m_Version, 2);
            for (TypeTreeIterator it = root.Children(); it; it = it.Next())
                fields.push_back(std::string(it.Name()) + ":" + it.Type());
        }
    EXPECT_EQ(fields, (std::vector<std::string>{"enabled:bool", "m_Type:int", "rate:MinMaxCurve", "cnt0:UInt16", "cnt1:UInt16", "cnt2:UInt16",
                                                "cnt3:UInt16", "cntmax0:UInt16", "cntmax1:UInt16", "cntmax2:UInt16", "cntmax3:UInt16",
                                                "time0:float", "time1:float", "time2:float", "time3:float", "m_BurstCount:UInt8"}));

    // Version 1 kept one count a burst: it becomes the maximum too.
    SystemWithVersionOneEmission stored;
    ParticleSystem& old = NewSystem("Version one");
    ASSERT_TRUE(ReadStoredForm(old, stored));
    const EmissionModule& emission = old.GetEmissionModule();
    EXPECT_EQ(emission.burstMinCount[0], 5);
    EXPECT_EQ(emission.burstMaxCount[0], 5);
    EXPECT_EQ(emission.burstMaxCount[3], 8);
    EXPECT_EQ(emission.burstTime[0], 0.5f);
    EXPECT_EQ(emission.m_BurstCount, 2);

    // A stored burst count of 9 reads as the four slots, through the streamed reader too.
    ParticleSystem& written = NewSystem("Nine bursts");
    written.GetEmissionModule().m_BurstCount = 9;
    written.GetEmissionModule().rate.scalar = 12.0f;
    dynamic_array<uint8_t> bytes = WriteStreamedForm(written);
    ParticleSystem& read = NewSystem("Read");
    {
        MemoryCacheReader cache(bytes);
        StreamedDataReader reader(0, read.GetMemoryLabel());
        reader.SetupRead(cache, 0, bytes.size());
        TransferObject(read, reader);
        reader.EndReading();
        ASSERT_FALSE(reader.IsOutOfBounds());
    }
    EXPECT_EQ(read.GetEmissionModule().m_BurstCount, 4);
    EXPECT_EQ(read.GetEmissionModule().rate.scalar, 12.0f);
    EXPECT_TRUE(m_Log.Messages().empty());
}
