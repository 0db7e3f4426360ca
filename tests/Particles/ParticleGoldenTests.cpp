// The golden run: a seeded world-space system with random start values, gravity, a rate and two
// bursts under an emitter that moves and turns, stepped 60 frames of 1/60 s the way the update
// manager runs it (main-thread work around one job per system), gives exactly the checked-in table
// of positions, velocities, colours and lifetimes, for eight systems at once on 0 and on 4 job
// workers. The table is written bit for bit (hexadecimal floats) by the disabled writer below.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Particles/ParticlesTestSupport.h"

#ifdef VEXEL_PARTICLES_TEST_DATA_DIR
namespace
{
    constexpr int kSystems = 8;
    constexpr int kFrames = 60;
    constexpr float kFrameTime = 1.0f / 60.0f;

    MinMaxCurve GoldenRange(float low, float high)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxRandomBetweenTwoConstants;
        curve.minCurve.GetKeys()[0].value = low;
        curve.maxCurve.GetKeys()[0].value = high;
        curve.BuildFastCurves();
        return curve;
    }

    std::string GoldenTablePath() { return std::string(VEXEL_PARTICLES_TEST_DATA_DIR) + "/GoldenRun.txt"; }

    class ParticleGoldenTest : public ParticleSystemTest
    {
    protected:
        void SetUp() override
        {
            m_Profile = GetDefaultDeviceProfile();
            m_HadJobSystem = JobSystemExists();
        }

        // The profile and the job system as they were.
        void TearDown() override
        {
            DestroyJobSystem();
            SetDeviceProfile(m_Profile);
            if (m_HadJobSystem)
                InitJobSystem();
            ParticleSystemTest::TearDown();
        }

        void SetJobWorkers(int32_t workers)
        {
            DestroyJobSystem();
            DeviceProfile profile = m_Profile;
            profile.processorCount = workers + 1;
            SetDeviceProfile(profile);
            InitJobSystem();
        }

        ParticleSystem& GoldenSystem()
        {
            ParticleSystem& system = NewSystem("Golden");
            ParticleSystemSettings& settings = system.GetSettings();
            settings.randomSeed = 2024;
            settings.lengthInSec = 1.0f;
            settings.moveWithTransform = false;
            InitialModule& initial = system.GetInitialModule();
            initial.startLifetime = GoldenRange(0.4f, 0.9f);
            initial.startSpeed = GoldenRange(1.0f, 3.0f);
            initial.startSize = GoldenRange(0.5f, 1.0f);
            initial.startRotation = GoldenRange(0.0f, 3.0f);
            initial.startRotationX = GoldenRange(-1.0f, 1.0f);
            initial.startColor.minMaxState = kMinMaxGradientRandomBetweenTwoColors;
            initial.startColor.minColor = ColorRGBA32(255, 40, 0, 255);
            initial.startColor.maxColor = ColorRGBA32(255, 220, 60, 128);
            initial.randomizeRotationDirection = 0.5f;
            initial.gravityModifier = 0.5f;
            initial.rotation3D = true;
            EmissionModule& emission = system.GetEmissionModule();
            emission.rate.scalar = 40.0f;
            emission.rate.BuildFastCurves();
            emission.m_BurstCount = 2;
            emission.burstTime[0] = 0.25f;
            emission.burstMinCount[0] = 5;
            emission.burstMaxCount[0] = 9;
            emission.burstTime[1] = 0.0f;
            emission.burstMinCount[1] = emission.burstMaxCount[1] = 3;
            Transform& transform = system.GetGameObject().GetTransform();
            transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
            transform.SetRotation(EulerToQuaternion(Vector3f(0.5f, 0.0f, 0.0f), kOrderZXY));
            // The generators draw from the stored seed, whichever seed the system woke with.
            initial.ResetSeed(settings);
            emission.SeedRandom(settings);
            system.GetShapeModule().ResetSeed(settings);
            system.Stop();
            system.Play(true);
            return system;
        }

        // One frame of every system: the emitter moves and turns, then each system's update runs
        // as its own job between the main-thread work before and after it.
        static void RunFrame(std::vector<ParticleSystem*>& systems, int frame)
        {
            for (ParticleSystem* system : systems)
            {
                Transform& transform = system->GetGameObject().GetTransform();
                transform.SetPosition(Vector3f(1.0f + 0.05f * float(frame), 2.0f, 3.0f));
                transform.SetRotation(EulerToQuaternion(Vector3f(0.5f, 0.02f * float(frame), 0.0f), kOrderZXY));
                system->SetFrameDeltaTime(kFrameTime);
                system->PreUpdate();
            }
            std::vector<JobDescription> jobs;
            for (ParticleSystem* system : systems)
                jobs.push_back({[](void* data) {
                                    ParticleSystem& s = *static_cast<ParticleSystem*>(data);
                                    s.Update(s.GetFrameDeltaTime(), false, false, 0);
                                },
                                system});
            JobSyncPoint fence;
            ScheduleDifferentJobs(fence, jobs.data(), uint32_t(jobs.size()));
            SyncFence(fence);
            for (ParticleSystem* system : systems)
                system->EndUpdate();
        }

        // Every particle's position, velocity, colour, inverse lifetime and age, bit for bit.
        static std::string Table(ParticleSystem& system)
        {
            const ParticleBuffer& particles = system.GetParticles();
            std::ostringstream out;
            out << "particles " << particles.GetParticleCount() << "\n";
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
            {
                const Vector3f& p = particles.position[i];
                const Vector3f& v = particles.velocity[i];
                const ColorRGBA32& c = particles.color[i];
                char line[320];
                std::snprintf(line, sizeof(line), "%a %a %a %a %a %a %02x%02x%02x%02x %a %a\n", double(p.x), double(p.y), double(p.z), double(v.x),
                              double(v.y), double(v.z), c.r, c.g, c.b, c.a, double(particles.invStartLifetime[i]), double(particles.agePercent[i]));
                out << line;
            }
            return out.str();
        }

        std::vector<std::string> RunGolden(int32_t workers)
        {
            SetJobWorkers(workers);
            std::vector<ParticleSystem*> systems;
            for (int i = 0; i < kSystems; ++i)
                systems.push_back(&GoldenSystem());
            for (int frame = 0; frame < kFrames; ++frame)
                RunFrame(systems, frame);
            std::vector<std::string> tables;
            for (ParticleSystem* system : systems)
                tables.push_back(Table(*system));
            return tables;
        }

        DeviceProfile m_Profile;
        bool m_HadJobSystem = false;
    };
}

TEST_F(ParticleGoldenTest, ASeededSystemMatchesItsTableOnAnyWorkerCount)
{
    const GravityOnlyPhysics physics(Vector3f(0.0f, -9.81f, 0.0f));
    std::ifstream in(GoldenTablePath());
    std::stringstream expected;
    expected << in.rdbuf();
    ASSERT_FALSE(expected.str().empty()) << GoldenTablePath();
    for (int32_t workers : {0, 4})
    {
        const std::vector<std::string> tables = RunGolden(workers);
        for (size_t i = 0; i < tables.size(); ++i)
            EXPECT_EQ(tables[i], expected.str()) << "system " << i << " with " << workers << " workers";
    }
    EXPECT_TRUE(m_Log.Messages().empty());
}

// Writes the golden table after a change that moves the simulation on purpose (check the reason
// first):
//   build/default/tests/particles_tests --gtest_also_run_disabled_tests --gtest_filter=ParticleGoldenTest.DISABLED_*
TEST_F(ParticleGoldenTest, DISABLED_WriteGoldenTable)
{
    const GravityOnlyPhysics physics(Vector3f(0.0f, -9.81f, 0.0f));
    const std::vector<std::string> tables = RunGolden(0);
    std::ofstream out(GoldenTablePath());
    out << tables[0];
    ASSERT_TRUE(out.good()) << GoldenTablePath();
}
#endif
