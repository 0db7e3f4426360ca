// Catching up without stepping all of it: a restarting Simulate steps only the last lifetime of a
// long time (plus the remainder of the Fixed Timestep), one without restart steps it all in steps
// that grow past 5 and 10 seconds pending (counted by the emission generator's one draw a step);
// a non-looping system simulated past its end ends stopped and empty without stepping; too large
// a time reports the precision error and simulates nothing; a prewarming system plays already full.
#include <gtest/gtest.h>
#include <cmath>
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    class ParticlePrewarmTest : public ParticleSystemTest
    {
    protected:
        // Looping 5 s cycles, lives of 2 s, 10 particles a second, seed 11.
        ParticleSystem& Looping(const char* name)
        {
            ParticleSystem& system = NewSystem(name);
            system.GetSettings().randomSeed = 11;
            system.GetInitialModule().startLifetime.scalar = 2.0f;
            system.GetEmissionModule().rate.scalar = 10.0f;
            system.GetEmissionModule().rate.BuildFastCurves();
            return system;
        }

        // How many draws the emission generator made since it was seeded with seed; -1 past limit.
        static int DrawsSince(ParticleSystem& system, uint32_t seed, int limit)
        {
            const ParticleRandom& now = system.GetEmissionModule().GetRandom();
            ParticleRandom replay(seed);
            for (int draws = 0; draws <= limit; ++draws, replay.Next())
                if (replay.x == now.x && replay.y == now.y && replay.z == now.z && replay.w == now.w)
                    return draws;
            return -1;
        }
    };
}

TEST_F(ParticlePrewarmTest, ARestartingSimulateStepsOnlyTheLastLifetime)
{
    ParticleSystem& system = Looping("Restarted");
    const float f = ParticleSystem::GetParticleStepSize(true, 0.0f);
    const float r = std::fmod(1000.0f, f);
    float simulated = 0.0f;
    ASSERT_TRUE(system.CalculatePrewarmTime(1000.0f, simulated));
    EXPECT_EQ(simulated, 2.0f + r);
    EXPECT_EQ(system.GetState().time, std::fmod(1000.0f - 2.0f - r, 5.0f)) << "the window starts where the long run would be";

    system.Simulate(true, 1000.0f);
    const ParticleSystemPlayState& state = system.GetState();
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(state.restartOnPlay) << "paused";
    EXPECT_FALSE(IsOnPlayingList(system));
    // What 2 s of rate 10 leave alive, all younger than their 2 s lives.
    EXPECT_GE(system.GetParticleCount(), 19u);
    EXPECT_LE(system.GetParticleCount(), 21u);
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
        EXPECT_LE(system.GetParticles().agePercent[i], 100.0f) << i;
    // The cycle ends up where 1000 s would put it: at a whole number of 5 s cycles.
    EXPECT_LT(std::min(state.time, 5.0f - state.time), 0.03f);
}

TEST_F(ParticlePrewarmTest, WithoutRestartEverySecondIsSteppedInGrowingSteps)
{
    ParticleSystem& system = Looping("Stepped");
    system.Play(true);
    system.GetEmissionModule().SeedRandom(system.GetSettings());
    system.Simulate(false, 1000.0f);
    // Steps of 1 s until 5 s are pending (995 of them), then 250 of the Fixed Timestep: one
    // emission draw each, where steps of 0.02 s throughout would make 50,000.
    const int draws = DrawsSince(system, 11, 60000);
    EXPECT_GE(draws, 1244);
    EXPECT_LE(draws, 1246);
    EXPECT_EQ(system.GetState().loopCount, 199u + (system.GetState().time < 2.5f ? 1u : 0u));
    EXPECT_GE(system.GetParticleCount(), 19u);
    EXPECT_LE(system.GetParticleCount(), 21u);
    EXPECT_FALSE(system.GetState().playing);
}

TEST_F(ParticlePrewarmTest, ANonLoopingSystemPastItsEndEndsStoppedAndEmptyWithoutStepping)
{
    ParticleSystem& system = Looping("Over");
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 2.0f;
    ASSERT_TRUE(system.GetParticles().Resize(4));
    system.Simulate(true, 4.5f);  // past 2 s of cycle and 2 s of life
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_TRUE(system.GetState().restartOnPlay);
    EXPECT_EQ(DrawsSince(system, 11, 100), 0) << "no step ran";
    // Inside: the last lifetime is stepped, from 1.5 s into the cycle to its end and a second and a
    // half past it; what was born in its last half second is still alive.
    system.Simulate(true, 3.5f);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_EQ(system.GetState().time, 2.0f);
    EXPECT_GE(system.GetParticleCount(), 3u);
    EXPECT_LE(system.GetParticleCount(), 5u);
    EXPECT_GT(DrawsSince(system, 11, 1000), 0);
}

TEST_F(ParticlePrewarmTest, TooLargeATimeLosesPrecisionAndSimulatesNothing)
{
    ParticleSystem& system = Looping("Far");
    const LoggedObjects logged;
    system.Simulate(true, 1e9f);
    int errors = 0;
    for (const LogCapture::Message& message : m_Log.Messages())
        errors += message.type == kLogTypeError &&
                  message.message == "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.";
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(LoggedObjects::seen.size(), 1u);
    EXPECT_EQ(LoggedObjects::seen[0].first, system.GetInstanceID());
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(DrawsSince(system, 11, 100), 0);
}

TEST_F(ParticlePrewarmTest, APrewarmingSystemPlaysAlreadyFull)
{
    ParticleSystem& system = Looping("Warm");
    system.GetSettings().prewarm = true;
    system.Stop();
    system.Play(true);
    EXPECT_GE(system.GetParticleCount(), 19u);
    EXPECT_LE(system.GetParticleCount(), 21u);
    const ParticleSystemPlayState& state = system.GetState();
    EXPECT_EQ(state.time, 0.0f) << "the cycle starts over after the prewarm";
    EXPECT_TRUE(state.playing);
    EXPECT_TRUE(IsOnPlayingList(system));
    EXPECT_FALSE(state.proceduralBlocked);
    // The oldest is close to the end of its life: a whole lifetime was simulated.
    float oldest = 0.0f;
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
        oldest = std::max(oldest, system.GetParticles().agePercent[i]);
    EXPECT_GT(oldest, 90.0f);
}
