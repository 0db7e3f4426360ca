// Rotation over lifetime and by speed: the angular velocity each step (the sign a particle keeps,
// the axes the buffer turns, the speed range), the closed form over a particle's life so far, and
// what the step leaves when both modules are off.
#include <gtest/gtest.h>
#include <string>
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    constexpr float kTurnStep = 0.02f;

    class RotationModuleTest : public ParticleSystemTest
    {
    protected:
        ParticleSystem& System(const char* name, bool rotation3D = false)
        {
            ParticleSystem& system = NewSystem(name);
            system.GetEmissionModule().enabled = false;
            system.GetShapeModule().enabled = false;
            system.GetInitialModule().rotation3D = rotation3D;
            system.Play(true);
            // The first frame gives the buffer the arrays the modules ask for.
            Frame(system, kTurnStep);
            return system;
        }

        // A particle of a 4 s life at an age in percent, moving at speed along x.
        static size_t Add(ParticleSystem& system, float agePercent, float speed = 0.0f, uint32_t seed = 11)
        {
            ParticleBuffer& particles = system.GetParticles();
            const size_t i = system.AddParticles(particles, 1);
            particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.velocity[i] = Vector3f(speed, 0.0f, 0.0f);
            particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.agePercent[i] = agePercent;
            particles.invStartLifetime[i] = 0.25f;
            particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = seed;
            particles.rotation[i] = 0.0f;
            if (particles.UsesRotation())
                particles.angularVelocity[i] = 0.0f;
            if (particles.Uses3DRotation())
            {
                particles.rotationX[i] = particles.rotationY[i] = 0.0f;
                if (particles.UsesRotation())
                    particles.angularVelocityX[i] = particles.angularVelocityY[i] = 0.0f;
            }
            return i;
        }
    };
}

TEST_F(RotationModuleTest, EveryParticleTurnsTheWayTheDirectionShareGives)
{
    // Share 0 turns every particle positively (a random value of exactly 0 aside), 1 every one
    // negatively; over lifetime and by speed agree on each particle's way.
    struct Case { const char* what; float share; float sign; } cases[] = {
        {"share 0", 0.0f, 1.0f},
        {"share 1", 1.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = System(c.what);
        RotationModule& rotation = system.GetRotationModule();
        rotation.enabled = true;
        rotation.curve = ConstantCurve(2.0f);
        system.GetInitialModule().randomizeRotationDirection = c.share;
        Frame(system, kTurnStep);
        ParticleBuffer& particles = system.GetParticles();
        ASSERT_TRUE(particles.UsesRotation());
        for (uint32_t seed = 1; seed <= 32; ++seed)
            Add(system, 10.0f, 0.0f, seed * 2654435761u);
        Frame(system, kTurnStep);
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            EXPECT_EQ(particles.angularVelocity[i], 2.0f * c.sign) << c.what << " particle " << i;
            EXPECT_NEAR(particles.rotation[i], 2.0f * c.sign * kTurnStep, 1e-6f) << "turned by the step";
        }
    }
    // Half and half: each particle keeps its way, the same in both modules.
    ParticleSystem& mixed = System("Mixed");
    mixed.GetInitialModule().randomizeRotationDirection = 0.5f;
    mixed.GetRotationModule().enabled = true;
    mixed.GetRotationModule().curve = ConstantCurve(1.0f);
    mixed.GetRotationBySpeedModule().enabled = true;
    mixed.GetRotationBySpeedModule().curve = ConstantCurve(3.0f);
    Frame(mixed, kTurnStep);
    for (uint32_t seed = 1; seed <= 16; ++seed)
        Add(mixed, 0.0f, 0.0f, seed * 40503u);
    int positive = 0;
    float first[16];
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(mixed, kTurnStep);
        for (size_t i = 0; i < 16; ++i)
        {
            const float w = mixed.GetParticles().angularVelocity[i];
            EXPECT_EQ(std::fabs(w), 4.0f) << "both modules add with one sign";
            if (frame == 0)
            {
                first[i] = w;
                positive += w > 0.0f;
            }
            EXPECT_EQ(w, first[i]) << "particle " << i << " keeps its way";
        }
    }
    EXPECT_GT(positive, 0);
    EXPECT_LT(positive, 16);
}

TEST_F(RotationModuleTest, RotationBySpeedMapsTheRangeOntoTheCurve)
{
    // Range (2, 5) over a 0 → 1 line: speed 1 uses time 0, 3.5 time 0.5, 10 time 1.
    ParticleSystem& system = System("By speed");
    RotationBySpeedModule& bySpeed = system.GetRotationBySpeedModule();
    bySpeed.enabled = true;
    bySpeed.curve = LineCurve(0.0f, 1.0f);
    bySpeed.range = Vector2f(2.0f, 5.0f);
    Frame(system, kTurnStep);
    const float speeds[] = {1.0f, 2.0f, 3.5f, 5.0f, 10.0f};
    const float expected[] = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f};
    for (float speed : speeds)
        Add(system, 0.0f, speed);
    ParticleBuffer& particles = system.GetParticles();
    bySpeed.Update(particles, 0, 5, 0.0f);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(particles.angularVelocity[i], expected[i], 1e-5f) << "speed " << speeds[i];
}

TEST_F(RotationModuleTest, TheAxesFollowTheBufferAndSeparateAxes)
{
    // rotation3D on, separateAxes off: each step spins x, y and z by the z curve; the closed form
    // adds to z only. separateAxes on: each axis by its own curve in both.
    struct Case
    {
        const char* what;
        bool rotation3D, separateAxes;
        Vector3f stepped;   // angular velocity x, y, z after a step
        Vector3f closed;    // rotation x, y, z added in closed form at half a 4 s life
    } cases[] = {
        {"3D rotations, one curve", true, false, Vector3f(3, 3, 3), Vector3f(0, 0, 6)},
        {"3D rotations, separate axes", true, true, Vector3f(1, 2, 3), Vector3f(2, 4, 6)},
        {"separate axes make the buffer 3D", false, true, Vector3f(1, 2, 3), Vector3f(2, 4, 6)},
        {"z alone", false, false, Vector3f(0, 0, 3), Vector3f(0, 0, 6)},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = System(c.what, c.rotation3D);
        RotationModule& rotation = system.GetRotationModule();
        rotation.enabled = true;
        rotation.separateAxes = c.separateAxes;
        rotation.x = ConstantCurve(1.0f);
        rotation.y = ConstantCurve(2.0f);
        rotation.curve = ConstantCurve(3.0f);
        Frame(system, kTurnStep);
        ParticleBuffer& particles = system.GetParticles();
        ASSERT_EQ(particles.Uses3DRotation(), c.rotation3D || c.separateAxes) << c.what;
        Add(system, 50.0f);
        Frame(system, kTurnStep);
        const bool three = particles.Uses3DRotation();
        EXPECT_EQ(particles.angularVelocity[0], c.stepped.z) << c.what;
        EXPECT_EQ(three ? particles.angularVelocityX[0] : 0.0f, c.stepped.x) << c.what;
        EXPECT_EQ(three ? particles.angularVelocityY[0] : 0.0f, c.stepped.y) << c.what;

        // Closed form: constant ω over half of a 4 s life turns by 2ω.
        particles.agePercent[0] = 50.0f;
        particles.rotation[0] = 0.0f;
        if (three)
            particles.rotationX[0] = particles.rotationY[0] = 0.0f;
        rotation.UpdateProcedural(particles, 0.0f);
        EXPECT_NEAR(particles.rotation[0], c.closed.z, 1e-5f) << c.what;
        EXPECT_NEAR(three ? particles.rotationX[0] : 0.0f, c.closed.x, 1e-5f) << c.what;
        EXPECT_NEAR(three ? particles.rotationY[0] : 0.0f, c.closed.y, 1e-5f) << c.what;
    }
}

TEST_F(RotationModuleTest, TheClosedFormIntegratesCurvesAndSimulateUsesIt)
{
    // A 0 → 2 line over a 4 s life, at half of it: ∫₀^½ 2t dt = 0.25 of the normalized curve, × 4 s.
    ParticleSystem& system = System("Line");
    RotationModule& rotation = system.GetRotationModule();
    rotation.enabled = true;
    rotation.curve = LineCurve(0.0f, 2.0f);
    EXPECT_TRUE(rotation.CanIntegrate());
    EXPECT_TRUE(system.CanBeProcedural());
    Frame(system, kTurnStep);
    Add(system, 50.0f);
    rotation.UpdateProcedural(system.GetParticles(), 0.0f);
    EXPECT_NEAR(system.GetParticles().rotation[0], 1.0f, 1e-5f);

    // Simulate catches up in closed form: a burst particle started unturned and turned at 0.5 rad/s
    // for its age (about 1.5 s of its 4 s life).
    ParticleSystem& burst = NewSystem("Burst");
    burst.GetSettings().looping = false;
    burst.GetShapeModule().enabled = false;
    EmissionModule& emission = burst.GetEmissionModule();
    emission.rate = ConstantCurve(0.0f);
    emission.m_BurstCount = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstMinCount[0] = emission.burstMaxCount[0] = 1;
    burst.GetInitialModule().startLifetime = ConstantCurve(4.0f);
    burst.GetInitialModule().startSpeed = ConstantCurve(0.0f);
    burst.GetInitialModule().startRotation = ConstantCurve(0.0f);
    burst.GetRotationModule().enabled = true;
    burst.GetRotationModule().curve = ConstantCurve(0.5f);
    burst.Simulate(true, 1.5f);
    ASSERT_EQ(burst.GetParticleCount(), 1u);
    const float age = burst.GetParticles().agePercent[0] * 0.01f * 4.0f;
    EXPECT_NEAR(age, 1.5f, 0.05f);
    EXPECT_NEAR(burst.GetParticles().rotation[0], 0.5f * age, 1e-4f);
}

TEST_F(RotationModuleTest, WithBothModulesOffTheAngularVelocitiesStay)
{
    ParticleSystem& system = System("Spinning");
    system.GetRotationModule().enabled = true;
    Frame(system, kTurnStep);
    system.GetRotationModule().enabled = false;
    ParticleBuffer& particles = system.GetParticles();
    ASSERT_TRUE(particles.UsesRotation());
    Add(system, 10.0f);
    particles.angularVelocity[0] = 2.0f;
    for (int frame = 1; frame <= 3; ++frame)
    {
        Frame(system, kTurnStep);
        EXPECT_EQ(particles.angularVelocity[0], 2.0f);
        EXPECT_NEAR(particles.rotation[0], 2.0f * kTurnStep * float(frame), 1e-5f);
    }
}
