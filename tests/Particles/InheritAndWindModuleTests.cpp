// The modules that move particles by things outside the system: the emitter's velocity inherited
// now or at birth (world space only, a constant share given once at birth, the version 1 share
// elsewhere), and the wind sources' pushes gathered into the wind table before the update.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "Runtime/Graphics/Renderers/TreeWind.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    constexpr float kWindStep = 0.02f;

    class InheritAndWindTest : public ParticleSystemTest
    {
    protected:
        void TearDown() override
        {
            m_Sources.clear();
            ParticleSystemTest::TearDown();
        }

        // A system without shape or emission, its particles living in world or local space.
        ParticleSystem& QuietSystem(const char* name, bool world)
        {
            ParticleSystem& system = NewSystem(name);
            system.GetSettings().moveWithTransform = !world;
            system.GetEmissionModule().enabled = false;
            system.GetShapeModule().enabled = false;
            system.GetInitialModule().startSpeed = ConstantCurve(0.0f);
            system.GetInitialModule().startLifetime = ConstantCurve(100.0f);
            system.Play(true);
            return system;
        }

        static size_t AddResting(ParticleSystem& system, const Vector3f& position, float agePercent = 0.0f)
        {
            ParticleBuffer& particles = system.GetParticles();
            const size_t i = system.AddParticles(particles, 1);
            particles.position[i] = position;
            particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.rotation[i] = 0.0f;
            particles.agePercent[i] = agePercent;
            particles.invStartLifetime[i] = 0.01f;
            particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = uint32_t(7 + i);
            if (particles.UsesBirthVelocity())
                particles.birthVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            return i;
        }

        // One frame of one step after the emitter moved at velocity for it.
        static void MoveAndFrame(ParticleSystem& system, const Vector3f& velocity)
        {
            Transform& transform = system.GetGameObject().GetTransform();
            transform.SetPosition(transform.GetPosition() + velocity * kWindStep);
            Frame(system, kWindStep);
        }

        WindSource& AddSource(int32_t mode, const Vector3f& position, float scale, float radius, float strength)
        {
            GameObject& holder = NewHolder("Wind");
            holder.GetTransform().SetPosition(position);
            holder.GetTransform().SetLocalScale(Vector3f(scale, scale, scale));
            m_Sources.push_back(std::make_unique<WindSource>());
            WindSource& source = *m_Sources.back();
            source.mode = mode;
            source.radius = radius;
            source.mainStrength = strength;
            source.transform = holder.GetTransformPtr();
            AddWindSource(source);
            return source;
        }

        std::vector<std::unique_ptr<WindSource>> m_Sources;
    };

    void ExpectWindVector(const Vector3f& got, const Vector3f& expected, float tolerance, const std::string& what)
    {
        EXPECT_NEAR(got.x, expected.x, tolerance) << what;
        EXPECT_NEAR(got.y, expected.y, tolerance) << what;
        EXPECT_NEAR(got.z, expected.z, tolerance) << what;
    }
}

TEST_F(InheritAndWindTest, TheCurrentVelocityIsInheritedEveryStepInWorldSpaceOnly)
{
    // Constant share 0.5 of an emitter moving at (2, 0, 0): (1, 0, 0) of animated velocity on every
    // step, never accumulated; particles in the emitter's space inherit nothing.
    struct Case { const char* what; bool world; Vector3f expected; } cases[] = {
        {"world space", true, Vector3f(1.0f, 0.0f, 0.0f)},
        {"local space", false, Vector3f(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = QuietSystem(c.what, c.world);
        InheritVelocityModule& inherit = system.GetInheritVelocityModule();
        inherit.enabled = true;
        inherit.m_Mode = InheritVelocityModule::kCurrent;
        inherit.m_Curve = ConstantCurve(0.5f);
        AddResting(system, Vector3f(0.0f, 0.0f, 0.0f));
        Frame(system, kWindStep);
        for (int frame = 0; frame < 3; ++frame)
        {
            MoveAndFrame(system, Vector3f(2.0f, 0.0f, 0.0f));
            ExpectWindVector(system.GetParticles().animatedVelocity[0], c.expected, 1e-4f, std::string(c.what) + " frame " + std::to_string(frame));
        }
    }
}

TEST_F(InheritAndWindTest, TheBirthVelocityIsInheritedOnceForConstantsAndPerStepForCurves)
{
    // Emitting while the emitter moves at (0, 4, 0): each particle keeps that birth velocity.
    ParticleSystem& system = QuietSystem("Birth", true);
    InheritVelocityModule& inherit = system.GetInheritVelocityModule();
    inherit.enabled = true;
    inherit.m_Curve = LineCurve(1.0f, 0.0f);
    EXPECT_TRUE(inherit.NeedsBirthVelocity());
    Frame(system, kWindStep);
    system.GetEmissionModule().enabled = true;
    system.GetEmissionModule().rate = ConstantCurve(200.0f);
    for (int frame = 0; frame < 4; ++frame)
        MoveAndFrame(system, Vector3f(0.0f, 4.0f, 0.0f));
    ParticleBuffer& particles = system.GetParticles();
    ASSERT_TRUE(particles.UsesBirthVelocity());
    ASSERT_GT(particles.GetParticleCount(), 4u);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        ExpectWindVector(particles.birthVelocity[i], Vector3f(0.0f, 4.0f, 0.0f), 1e-3f, "birth velocity");
    // The share falls along the 1 → 0 line: (0, 4 × k(t), 0) with k = 1 − t.
    const float ages[] = {0.0f, 25.0f, 50.0f, 75.0f, 100.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        particles.agePercent[i] = ages[i];
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    }
    inherit.Update(system.GetSettings(), system.GetState(), particles, 0, 5);
    for (size_t i = 0; i < 5; ++i)
        ExpectWindVector(particles.animatedVelocity[i], Vector3f(0.0f, 4.0f * (1.0f - ages[i] * 0.01f), 0.0f), 1e-4f,
                     "age " + std::to_string(ages[i]));

    // A constant share 0.5 of an emitter moving at (2, 0, 0) is given once, into the velocity.
    ParticleSystem& constant = QuietSystem("Constant share", true);
    InheritVelocityModule& once = constant.GetInheritVelocityModule();
    once.enabled = true;
    once.m_Curve = ConstantCurve(0.5f);
    EXPECT_FALSE(once.NeedsBirthVelocity());
    Frame(constant, kWindStep);
    constant.GetEmissionModule().enabled = true;
    constant.GetEmissionModule().rate = ConstantCurve(200.0f);
    for (int frame = 0; frame < 3; ++frame)
        MoveAndFrame(constant, Vector3f(2.0f, 0.0f, 0.0f));
    ParticleBuffer& born = constant.GetParticles();
    ASSERT_GT(born.GetParticleCount(), 0u);
    EXPECT_FALSE(born.UsesBirthVelocity());
    for (size_t i = 0; i < born.GetParticleCount(); ++i)
    {
        ExpectWindVector(born.velocity[i], Vector3f(1.0f, 0.0f, 0.0f), 1e-3f, "velocity given at birth");
        ExpectWindVector(born.animatedVelocity[i], Vector3f(0.0f, 0.0f, 0.0f), 0.0f, "no per-step share");
    }
}

TEST_F(InheritAndWindTest, WindSourcesPushAsTheirModeRadiusAndStrengthSay)
{
    // One step of 0.02 s on a resting particle at the (local or world) origin.
    struct Case
    {
        const char* what;
        bool world;
        Vector3f emitter;
        int32_t mode;
        Vector3f source;
        float scale, radius, strength, multiplier;
        bool farBounds;
        Vector3f expected;
    } cases[] = {
        {"directional along z", true, Vector3f(0, 0, 0), WindSource::kDirectional, Vector3f(7, 3, 1), 1, 0, 2, 1, false, Vector3f(0, 0, 2 * kWindStep)},
        {"directional forward carries the scale", true, Vector3f(0, 0, 0), WindSource::kDirectional, Vector3f(0, 0, 0), 2, 0, 2, 1, false,
         Vector3f(0, 0, 4 * kWindStep)},
        {"sphere at half its radius", true, Vector3f(0, 0, 0), WindSource::kSpherical, Vector3f(5, 0, 0), 1, 10, 2, 1, false,
         Vector3f(0.75f * 2 * kWindStep, 0, 0)},
        {"sphere at its radius", true, Vector3f(0, 0, 0), WindSource::kSpherical, Vector3f(10, 0, 0), 1, 10, 2, 1, false, Vector3f(0, 0, 0)},
        {"sphere beyond its radius", true, Vector3f(0, 0, 0), WindSource::kSpherical, Vector3f(0, -12, 0), 1, 10, 2, 1, false, Vector3f(0, 0, 0)},
        {"sphere missing the bounds is skipped", true, Vector3f(0, 0, 0), WindSource::kSpherical, Vector3f(5, 0, 0), 1, 10, 2, 1, true,
         Vector3f(0, 0, 0)},
        {"sphere of radius 0", true, Vector3f(0, 0, 0), WindSource::kSpherical, Vector3f(5, 0, 0), 1, 0, 2, 1, false, Vector3f(0, 0, 0)},
        {"sphere of radius 0 on the particle", true, Vector3f(0, 0, 0), WindSource::kSpherical, Vector3f(0, 0, 0), 1, 0, 2, 1, false,
         Vector3f(0, 0, 0)},
        {"sphere of NaN radius", true, Vector3f(0, 0, 0), WindSource::kSpherical, Vector3f(5, 0, 0), 1, std::nanf(""), 2, 1, false,
         Vector3f(0, 0, 0)},
        {"sphere in the emitter's space, with the multiplier", false, Vector3f(100, 0, 0), WindSource::kSpherical, Vector3f(100, 0, 5), 1, 10, 2,
         0.5f, false, Vector3f(0, 0, 0.75f * kWindStep)},
        {"unknown mode", true, Vector3f(0, 0, 0), 7, Vector3f(0, 0, 0), 1, 10, 2, 1, false, Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        m_Sources.clear();
        ParticleSystem& system = QuietSystem(c.what, c.world);
        system.GetGameObject().GetTransform().SetPosition(c.emitter);
        ExternalForcesModule& forces = system.GetExternalForcesModule();
        forces.enabled = true;
        forces.multiplier = c.multiplier;
        AddSource(c.mode, c.source, c.scale, c.radius, c.strength);
        Frame(system, kWindStep);
        AddResting(system, Vector3f(0.0f, 0.0f, 0.0f));
        system.UpdateBounds();
        if (c.farBounds)
        {
            system.GetState().boundsMin = Vector3f(100.0f, 100.0f, 100.0f);
            system.GetState().boundsMax = Vector3f(101.0f, 101.0f, 101.0f);
        }
        Frame(system, kWindStep);
        const Vector3f v = system.GetParticles().velocity[0];
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.what;
        ExpectWindVector(v, c.expected, 1e-5f, c.what);
        EXPECT_EQ(system.GetState().windTable, nullptr) << "the end of update frees the table";
    }
}

TEST_F(InheritAndWindTest, TheTableIsGatheredBeforeTheJobWithThePulse)
{
    // The pulse at the time manager's time: main × (1 + magnitude × (cos θ + cos 0.375θ + cos 0.05θ) × 0.333).
    WindSource& source = AddSource(WindSource::kDirectional, Vector3f(1, 2, 3), 1, 0, 2);
    source.pulseMagnitude = 0.5f;
    source.pulseFrequency = 0.25f;
    AddSource(WindSource::kSpherical, Vector3f(4, 5, 6), 1, 8, 1);
    ParticleSystemPlayState state;
    ExternalForcesModule::PrepareWindTable(state);
    ExternalForcesModule::GatherWindSources(state);
    ASSERT_EQ(state.windCount, 2u);
    const TimeManager* time = GetTimeManagerPtr();
    const float theta = (time != nullptr ? float(time->GetCurTime()) : 0.0f) * 3.1415927f * 0.25f;
    const float pulse = 1.0f + 0.5f * ((std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) * 0.333f);
    EXPECT_NEAR(state.windTable[0].strength, 2.0f * pulse, 1e-5f);
    ExpectWindVector(state.windTable[0].position, Vector3f(1, 2, 3), 0.0f, "position");
    ExpectWindVector(state.windTable[0].forward, Vector3f(0, 0, 1), 1e-6f, "forward");
    EXPECT_EQ(state.windTable[1].mode, WindSource::kSpherical);
    EXPECT_EQ(state.windTable[1].radius, 8.0f);
    EXPECT_EQ(state.windTable[1].strength, 1.0f) << "no pulse without a magnitude";
    // Moving a source after the gather changes nothing the job reads.
    source.transform = nullptr;
    EXPECT_EQ(state.windTable[0].position, Vector3f(1, 2, 3));
    ExternalForcesModule::ReleaseWindTable(state);
    EXPECT_EQ(state.windTable, nullptr);
    EXPECT_EQ(state.windCount, 0u);
    // Without sources there is no table, and nothing is pushed.
    m_Sources.clear();
    ExternalForcesModule::PrepareWindTable(state);
    ExternalForcesModule::GatherWindSources(state);
    EXPECT_EQ(state.windTable, nullptr);
}
