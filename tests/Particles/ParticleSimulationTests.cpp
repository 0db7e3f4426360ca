// One system's update: how a frame splits into steps (told apart by a particle falling under
// gravity, whose explicit steps land it differently), speed 0, the end of a non-looping cycle, the
// start delay, particles that outlive their first partial step or not, where rate and burst
// particles start along a moving emitter, the transform cache of each scaling mode, the bounds,
// the closed-form test, and the estimates that size a system's buffers.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    class ParticleSimulationTest : public ParticleSystemTest
    {
    protected:
        // A system whose emission is off, playing from time 0 without delay.
        ParticleSystem& StillSystem(const char* name)
        {
            ParticleSystem& system = NewSystem(name);
            system.GetEmissionModule().enabled = false;
            system.Play(true);
            return system;
        }

        // A particle at the origin at rest with a life of 100 s.
        static void AddParticleAtRest(ParticleSystem& system)
        {
            ParticleBuffer& particles = system.GetParticles();
            const size_t i = system.AddParticles(particles, 1);
            ASSERT_EQ(i + 1, particles.GetParticleCount());
            particles.position[i] = particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.rotation[i] = particles.agePercent[i] = 0.0f;
            particles.invStartLifetime[i] = 0.01f;
            particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = 1;
        }

        // Frames of dt until the cycle stops emitting; the number of frames it took.
        int FramesUntilStopped(ParticleSystem& system, float dt, int limit)
        {
            for (int frame = 1; frame <= limit; ++frame)
            {
                Frame(system, dt);
                if (system.GetState().stopEmitting)
                    return frame;
            }
            return -1;
        }
    };
}

TEST_F(ParticleSimulationTest, AFrameSplitsIntoEqualStepsOfAtMostThreeHundredths)
{
    // Each step adds gravity to the velocity, then moves: n steps of h land the particle at
    // g h² n (n + 1) / 2, so one step of 0.1 and four of 0.025 end in different places.
    const GravityOnlyPhysics physics(Vector3f(0.0f, -10.0f, 0.0f));
    struct Case { const char* what; float frame; float speed; int steps; } cases[] = {
        {"0.1 s at speed 1", 0.1f, 1.0f, 4},
        {"0.03 s at speed 1", 0.03f, 1.0f, 1},
        {"0.02 s at speed 1", 0.02f, 1.0f, 1},
        {"0.05 s at speed 2", 0.05f, 2.0f, 4},
        {"0.1 s at speed 0.25", 0.1f, 0.25f, 1},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = StillSystem(c.what);
        system.GetSettings().speed = c.speed;
        system.GetInitialModule().gravityModifier = 1.0f;
        AddParticleAtRest(system);
        const float scaled = c.frame * c.speed;
        const float h = scaled / float(c.steps);
        EXPECT_FLOAT_EQ(ParticleSystem::GetParticleStepSize(false, scaled), h) << c.what;
        Frame(system, c.frame);
        EXPECT_NEAR(system.GetState().time, scaled, 1e-6f) << c.what;
        ASSERT_EQ(system.GetParticleCount(), 1u) << c.what;
        const float expected = -10.0f * h * h * float(c.steps * (c.steps + 1)) * 0.5f;
        EXPECT_NEAR(system.GetParticles().position[0].y, expected, 1e-6f) << c.what;
        EXPECT_NEAR(system.GetParticles().velocity[0].y, -10.0f * scaled, 1e-5f) << c.what;
    }
    EXPECT_FLOAT_EQ(ParticleSystem::GetParticleStepSize(true, 0.1f), 0.02f) << "the Fixed Timestep without a time manager's own";
}

TEST_F(ParticleSimulationTest, SpeedZeroAdvancesNothingAndKeepsTheBounds)
{
    ParticleSystem& system = StillSystem("Still");
    system.GetSettings().speed = 0.0f;
    AddParticleAtRest(system);
    system.GetParticles().velocity[0] = Vector3f(1.0f, 0.0f, 0.0f);
    system.GetState().boundsMin = Vector3f(1.0f, 2.0f, 3.0f);
    system.GetState().boundsMax = Vector3f(4.0f, 5.0f, 6.0f);
    Frame(system, 0.1f);
    EXPECT_EQ(system.GetState().time, 0.0f);
    EXPECT_EQ(system.GetState().accumulatedTime, 0.0f);
    EXPECT_EQ(system.GetParticles().position[0].x, 0.0f);
    EXPECT_EQ(system.GetState().boundsMin, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(system.GetState().boundsMax, Vector3f(4.0f, 5.0f, 6.0f));
}

TEST_F(ParticleSimulationTest, TimesNoStepCanReduceOrNoneAtAllEndTheUpdate)
{
    // Pending time a step no longer reduces (float precision) is dropped after that step instead
    // of looping for ever; NaN and negative times advance nothing.
    struct Case { const char* what; float speed; float t; float timeAfter; float frameAdvance; } cases[] = {
        {"1e30 s simulated", 1.0f, 1e30f, 1.0f, 0.1f},
        {"an infinite time", 1.0f, std::numeric_limits<float>::infinity(), 1.0f, 0.1f},
        {"NaN", 1.0f, std::nanf(""), 0.0f, 0.1f},
        {"a negative time", 1.0f, -3.0f, 0.0f, 0.1f},
        {"a stored speed of 1e30", 1e30f, 0.1f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem(c.what);
        system.GetSettings().speed = c.speed;
        system.Play(true);
        system.Simulate(false, c.t);
        EXPECT_EQ(system.GetState().accumulatedTime, 0.0f) << c.what;
        EXPECT_EQ(system.GetState().time, c.timeAfter) << c.what;
        EXPECT_EQ(system.GetState().startDelayRemaining, 0.0f) << c.what;
        // It plays on normally.
        system.Play(true);
        Frame(system, 0.1f);
        EXPECT_NEAR(system.GetState().time, c.timeAfter + c.frameAdvance, 1e-5f) << c.what;
    }
}

TEST_F(ParticleSimulationTest, ANonLoopingCycleStopsEmittingAtItsEndAndEmptiesALifetimeLater)
{
    ParticleSystem& system = NewSystem("Once");
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 2.0f;
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.GetEmissionModule().rate.BuildFastCurves();
    system.Play(true);
    const int stoppedAt = FramesUntilStopped(system, 0.1f, 40);
    ASSERT_GT(stoppedAt, 0);
    EXPECT_NEAR(float(stoppedAt) * 0.1f, 2.0f, 0.1001f);
    EXPECT_EQ(system.GetState().time, 2.0f);
    EXPECT_TRUE(system.GetState().restartOnPlay);
    EXPECT_TRUE(system.GetState().playing) << "it plays on until its particles are gone";
    const size_t alive = system.GetParticleCount();
    EXPECT_GE(alive, 9u);
    EXPECT_LE(alive, 11u);
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame(system, 0.1f);
        EXPECT_LE(system.GetParticleCount(), alive) << "nothing more is emitted";
        EXPECT_EQ(system.GetState().time, 2.0f);
    }
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSimulationTest, AStartDelayHoldsTheFirstCycleBack)
{
    ParticleSystem& system = NewSystem("Delayed");
    system.GetSettings().startDelay.scalar = 1.0f;
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.GetEmissionModule().rate.BuildFastCurves();
    system.Play(true);
    const ParticleSystemPlayState& state = system.GetState();
    for (int frame = 1; frame <= 2; ++frame)
    {
        Frame(system, 0.4f);
        EXPECT_EQ(system.GetParticleCount(), 0u) << frame;
        EXPECT_EQ(state.time, 0.0f) << frame;
        EXPECT_EQ(state.accumulatedTime, 0.0f) << frame;
    }
    EXPECT_NEAR(state.startDelayRemaining, 0.2f, 1e-6f);
    // The third frame runs past the delay: 0.2 s in steps of 0.4 / 14 (one may stay pending).
    Frame(system, 0.4f);
    EXPECT_EQ(state.startDelayRemaining, 0.0f);
    EXPECT_NEAR(state.time + state.accumulatedTime, 0.2f, 1e-5f);
    EXPECT_GT(state.time, 0.17f);
    EXPECT_GE(system.GetParticleCount(), 1u);
    EXPECT_LE(system.GetParticleCount(), 2u);
}

TEST_F(ParticleSimulationTest, AParticleThatOutlivesItsFirstPartialStepIsNeverSeen)
{
    // Rate 30 in three steps of 0.025 s: the second step's particle has already lived 2/3 of its
    // step (0.0167 s) at birth, the third's 1/3 (0.0083 s).
    struct Case { float lifetime; size_t survivors; float agePercent; } cases[] = {
        {0.005f, 0, 0.0f},
        {0.01f, 1, 83.333f},
        {0.05f, 2, 0.0f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem("Short lives");
        system.GetEmissionModule().rate.scalar = 30.0f;
        system.GetEmissionModule().rate.BuildFastCurves();
        system.GetInitialModule().startLifetime.scalar = c.lifetime;  // below the stored minimum, set directly
        system.Play(true);
        Frame(system, 0.075f);
        ASSERT_EQ(system.GetParticleCount(), c.survivors) << c.lifetime;
        if (c.survivors == 1)
        {
            EXPECT_NEAR(system.GetParticles().agePercent[0], c.agePercent, 0.01f);
        }
    }
}

TEST_F(ParticleSimulationTest, RateParticlesStartAlongTheEmittersPathAndBurstsAtTheStepsEnd)
{
    // World simulation, the emitter moving at 10 units a second along x, one step of 1/64 s: four
    // rate particles a quarter of the step apart, two burst particles at the step's end.
    ParticleSystem& system = NewSystem("Moving");
    system.GetSettings().moveWithTransform = false;
    // Every particle starts at the emitter, along its forward axis.
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.scalar = 256.0f;
    emission.rate.BuildFastCurves();
    emission.m_BurstCount = 1;
    emission.burstMinCount[0] = emission.burstMaxCount[0] = 2;
    system.Play(true);
    Frame(system, 0.0f);  // the start snaps the emitter's previous position
    const float step = 1.0f / 64.0f;
    system.GetGameObject().GetTransform().SetPosition(Vector3f(10.0f * step, 0.0f, 0.0f));
    Frame(system, step);
    EXPECT_EQ(system.GetState().emitterVelocity, Vector3f(10.0f, 0.0f, 0.0f));
    const float expectedX[] = {0.15625f, 0.1171875f, 0.078125f, 0.0390625f, 0.15625f, 0.15625f};
    ASSERT_EQ(system.GetParticleCount(), std::size(expectedX));
    for (size_t i = 0; i < std::size(expectedX); ++i)
    {
        EXPECT_FLOAT_EQ(system.GetParticles().position[i].x, expectedX[i]) << i;
        EXPECT_EQ(system.GetParticles().position[i].y, 0.0f) << i;
    }
    // Each has lived its share of the step.
    EXPECT_FLOAT_EQ(system.GetParticles().agePercent[1], 0.25f * step * 100.0f);
    EXPECT_EQ(system.GetParticles().agePercent[4], 0.0f);
}

TEST_F(ParticleSimulationTest, TheTransformCacheFollowsTheScalingMode)
{
    GameObject& parent = NewHolder("Scaled parent");
    parent.GetTransform().SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    parent.GetTransform().SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    struct Case { int32_t mode; Vector3f emitterScale; Vector3f shapeScale; float axisLength; } cases[] = {
        {kScalingHierarchy, Vector3f(6.0f, 6.0f, 6.0f), Vector3f(1.0f, 1.0f, 1.0f), 6.0f},
        {kScalingLocal, Vector3f(3.0f, 3.0f, 3.0f), Vector3f(1.0f, 1.0f, 1.0f), 3.0f},
        {kScalingShapeOnly, Vector3f(1.0f, 1.0f, 1.0f), Vector3f(6.0f, 6.0f, 6.0f), 1.0f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem("Child", &parent);
        system.GetGameObject().GetTransform().SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        system.GetGameObject().GetTransform().SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
        system.GetSettings().scalingMode = c.mode;
        system.UpdateTransformCache();
        const ParticleSystemPlayState& state = system.GetState();
        EXPECT_EQ(state.localToWorld.GetPosition(), Vector3f(1.0f, 2.0f, 3.0f)) << c.mode;
        EXPECT_NEAR(state.localToWorld.GetAxisXLength(), c.axisLength, 1e-5f) << c.mode;
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(state.emitterScale[axis], c.emitterScale[axis], 1e-5f) << c.mode;
            EXPECT_NEAR(state.shapeScale[axis], c.shapeScale[axis], 1e-5f) << c.mode;
        }
        const Vector3f back = state.worldToLocal.MultiplyPoint3(state.localToWorld.MultiplyPoint3(Vector3f(0.5f, -1.0f, 2.0f)));
        EXPECT_NEAR(Magnitude(back - Vector3f(0.5f, -1.0f, 2.0f)), 0.0f, 1e-5f) << c.mode;
    }
}

TEST_F(ParticleSimulationTest, BoundsComeFromTheParticlesOrInClosedForm)
{
    const GravityOnlyPhysics physics(Vector3f(0.0f, -10.0f, 0.0f));
    // Closed form, local simulation: +z by the start speed over the life, down by half the
    // gravity over it squared, 0.71 of the start size around; carried to world space by the emitter.
    ParticleSystem& closed = NewSystem("Closed form");
    closed.GetShapeModule().enabled = false;
    closed.GetInitialModule().gravityModifier = 1.0f;
    closed.GetInitialModule().startLifetime.scalar = 2.0f;
    closed.GetInitialModule().startSpeed.scalar = 3.0f;
    closed.GetInitialModule().startSize.scalar = 2.0f;
    closed.GetGameObject().GetTransform().SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    closed.Play(true);
    ASSERT_TRUE(closed.CanRunProcedurally());
    closed.UpdateTransformCache();
    closed.UpdateBounds();
    const float m = 0.71f * 2.0f;
    EXPECT_EQ(closed.GetState().boundsMin, Vector3f(-m, -20.0f - m, -m));
    EXPECT_EQ(closed.GetState().boundsMax, Vector3f(m, m, 6.0f + m));
    const AABB world = closed.GetLocalBounds();
    EXPECT_NEAR(world.GetMin().x, 10.0f - m, 1e-5f);
    EXPECT_NEAR(world.GetMax().z, 6.0f + m, 1e-5f);

    // From the particles: a world-simulating system's positions with the same margin; without
    // particles the zero box with it.
    ParticleSystem& stepped = NewSystem("Stepped");
    stepped.GetSettings().moveWithTransform = false;
    stepped.Play(true);
    ASSERT_FALSE(stepped.CanRunProcedurally());
    stepped.UpdateBounds();
    EXPECT_EQ(stepped.GetState().boundsMin, Vector3f(-0.71f, -0.71f, -0.71f));
    AddParticleAtRest(stepped);
    AddParticleAtRest(stepped);
    stepped.GetParticles().position[0] = Vector3f(-1.0f, 4.0f, 0.5f);
    stepped.GetParticles().position[1] = Vector3f(2.0f, -3.0f, 0.25f);
    stepped.UpdateBounds();
    EXPECT_EQ(stepped.GetState().boundsMin, Vector3f(-1.0f - 0.71f, -3.0f - 0.71f, 0.25f - 0.71f));
    EXPECT_EQ(stepped.GetState().boundsMax, Vector3f(2.0f + 0.71f, 4.0f + 0.71f, 0.5f + 0.71f));
    EXPECT_NEAR(Magnitude(stepped.GetLocalBounds().GetMax() - Vector3f(2.71f, 4.71f, 0.5f + 0.71f)), 0.0f, 1e-5f) << "world simulation: not carried";
}

TEST_F(ParticleSimulationTest, TheClosedFormTestAndWhatBlocksIt)
{
    struct Case { const char* what; void (*change)(ParticleSystem&); } cases[] = {
        {"world simulation", [](ParticleSystem& s) { s.GetSettings().moveWithTransform = false; }},
        {"emission over distance", [](ParticleSystem& s) { s.GetEmissionModule().m_Type = EmissionModule::kOverDistance; }},
        {"external forces", [](ParticleSystem& s) { s.GetExternalForcesModule().enabled = true; }},
        {"collision", [](ParticleSystem& s) { s.GetCollisionModule().enabled = true; }},
        {"sub-emitters", [](ParticleSystem& s) { s.GetSubModule().enabled = true; }},
    };
    ParticleSystem& plain = NewSystem("Plain");
    EXPECT_TRUE(plain.CanBeProcedural());
    plain.Play(true);
    EXPECT_TRUE(plain.CanRunProcedurally());
    plain.GetState().proceduralBlocked = true;
    EXPECT_FALSE(plain.CanRunProcedurally()) << "a read blocks it until the next restart";
    plain.Stop();
    plain.Play(true);
    EXPECT_TRUE(plain.CanRunProcedurally());
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem(c.what);
        c.change(system);
        EXPECT_FALSE(system.CanBeProcedural()) << c.what;
        system.Stop();
        system.Play(true);
        EXPECT_FALSE(system.CanRunProcedurally()) << c.what;
    }
}

TEST_F(ParticleSimulationTest, TheEstimatesThatSizeTheBuffers)
{
    // Rate 10 over lives of 2 s keeps 20 alive, plus the most burst particles within a life of a
    // burst: 30 at 0 and 20 at 1.5 (the 10 at 3 is more than a life after the first).
    ParticleSystem& system = NewSystem("Estimated");
    system.GetInitialModule().startLifetime.scalar = 2.0f;
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.scalar = 10.0f;
    emission.rate.BuildFastCurves();
    emission.m_BurstCount = 3;
    const float times[] = {0.0f, 1.5f, 3.0f};
    const uint16_t counts[] = {30, 20, 10};
    for (int i = 0; i < 3; ++i)
    {
        emission.burstTime[i] = times[i];
        emission.burstMinCount[i] = emission.burstMaxCount[i] = counts[i];
    }
    EXPECT_EQ(system.EstimateParticleCount(), 70u);

    // A stored rate of 1e30 is capped before it becomes an integer; joining the playing list
    // reserves the particle limit.
    ParticleSystem& flood = NewSystem("Flood");
    flood.Stop();
    flood.Clear(false, false);
    ASSERT_FALSE(IsOnPlayingList(flood));
    flood.GetEmissionModule().rate.scalar = 1e30f;
    flood.GetEmissionModule().rate.BuildFastCurves();
    EXPECT_EQ(flood.EstimateParticleCount(), 50000u);
    flood.GetInitialModule().maxNumParticles = 3000;
    flood.AddToManager();
    EXPECT_EQ(flood.GetParticles().position.capacity(), 3000u);
    EXPECT_EQ(flood.GetParticles().size.capacity(), 3000u);

    // One frame of 0.1 s in four steps of rate 100: 2, 3, 2, 3 new particles over the 3 alive;
    // the running counts 5, 8, 10, 13 sum to 36. The system's own accumulator is left alone.
    ParticleSystem& frame = NewSystem("Frame");
    frame.GetEmissionModule().rate.scalar = 100.0f;
    frame.GetEmissionModule().rate.BuildFastCurves();
    ASSERT_TRUE(frame.GetParticles().Resize(3));
    frame.SetFrameDeltaTime(0.1f);
    frame.GetState().emissionAccumulator.remainder = 0.5f;
    EXPECT_EQ(frame.EstimateEmission(), 13u + 36u + 5u);
    EXPECT_EQ(frame.GetState().emissionAccumulator.remainder, 0.5f);
    frame.GetSettings().speed = 0.0f;
    EXPECT_EQ(frame.EstimateEmission(), 0u);
}
