// The playing list's frame: the particle-update and particle-end hooks, their jobs, the waits that
// end a frame's update, the module's interface, and a system's lifetime against running jobs.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Graphics/Renderers/TreeWind.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    constexpr float kFrame = 1.0f / 30.0f;

    class ParticleSystemManagerTest : public ParticleSystemTest
    {
    public:
        void SetUp() override
        {
            m_Profile = GetDeviceProfile();
            m_HadJobSystem = JobSystemExists();
        }

        void TearDown() override
        {
            ParticleSystemManager::SetInlineJobs(false);
            ParticleSystemTest::TearDown();
            DestroyJobSystem();
            SetDeviceProfile(m_Profile);
            if (m_HadJobSystem)
                InitJobSystem();
        }

        void SetJobWorkers(int32_t workers)
        {
            DestroyJobSystem();
            DeviceProfile profile = m_Profile;
            profile.processorCount = workers + 1;
            SetDeviceProfile(profile);
            InitJobSystem();
        }

        static ParticleSystemManager& Manager() { return *GetParticleSystemManagerPtr(); }

        static void RunFrame(float dt = kFrame)
        {
            Manager().BeginUpdateAll(dt);
            Manager().EndUpdateAll();
        }

        // A system emitting rate particles a second that live lifetime seconds.
        ParticleSystem& Emitter(const char* name, float rate, float lifetime, bool looping = true)
        {
            ParticleSystem& system = NewSystem(name);
            system.GetSettings().looping = looping;
            system.GetSettings().lengthInSec = 0.5f;
            system.GetInitialModule().startLifetime.scalar = lifetime;
            system.GetInitialModule().startLifetime.BuildFastCurves();
            system.GetEmissionModule().rate.scalar = rate;
            system.GetEmissionModule().rate.BuildFastCurves();
            system.Play(true);
            return system;
        }

        DeviceProfile m_Profile;
        bool m_HadJobSystem = false;
    };

    void SleepThenMark(void* data)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        static_cast<std::atomic<bool>*>(data)->store(true);
    }
}

TEST_F(ParticleSystemManagerTest, FrameRules)
{
    ParticleSystemManager::SetInlineJobs(true);
    struct Rule
    {
        const char* rule;
        std::function<void(ParticleSystemManagerTest&)> check;
    };
    const Rule rules[] = {
        {"a zero delta time pre-updates nothing, runs no job and no end-of-update pass",
         [](ParticleSystemManagerTest& t) {
             ParticleSystem& system = t.Emitter("Paused", 10.0f, 1.0f);
             ASSERT_TRUE(system.GetStagingParticles().Resize(3));
             const uint64_t jobs = ParticleSystemManager::GetUpdateJobCount();
             Manager().BeginUpdateAll(0.0f);
             EXPECT_FALSE(system.GetState().preUpdatedThisFrame);
             EXPECT_FALSE(Manager().IsUpdateInProgress());
             SyncParticleJobs(true);
             Manager().EndUpdateAll();
             EXPECT_EQ(ParticleSystemManager::GetUpdateJobCount(), jobs);
             // A pre-update or end of update would have merged the staging particles.
             EXPECT_EQ(system.GetStagingParticles().GetParticleCount(), 3u);
             EXPECT_EQ(system.GetParticleCount(), 0u);
         }},
        {"an inactive object leaves at the next frame and the system moved into its slot is pre-updated",
         [](ParticleSystemManagerTest& t) {
             ParticleSystem& gone = t.Emitter("Gone", 10.0f, 1.0f);
             ParticleSystem& middle = t.Emitter("Middle", 10.0f, 1.0f);
             ParticleSystem& last = t.Emitter("Last", 300.0f, 1.0f);
             gone.GetGameObject().SetActive(false);
             // Back on the list in order, with its object inactive.
             middle.RemoveFromManager();
             last.RemoveFromManager();
             gone.AddToManager();
             middle.AddToManager();
             last.AddToManager();
             const int32_t slot = gone.GetPlayingIndex();
             Manager().BeginUpdateAll(kFrame);
             EXPECT_FALSE(IsOnPlayingList(gone));
             EXPECT_EQ(last.GetPlayingIndex(), slot);
             EXPECT_TRUE(last.GetState().preUpdatedThisFrame);
             EXPECT_TRUE(middle.GetState().preUpdatedThisFrame);
             EXPECT_FALSE(gone.GetState().preUpdatedThisFrame);
             Manager().EndUpdateAll();
             EXPECT_GT(last.GetParticleCount(), 0u);
         }},
        {"a frame's records left behind are freed before the next pre-update, and the frame still ends at a zero delta time",
         [](ParticleSystemManagerTest& t) {
             ParticleSystem& system = t.Emitter("Leftover", 10.0f, 1.0f);
             SubEmitterFrameRecords& records = system.GetState().subEmitterRecords;
             records.AllocateSpawnRecords(5000);
             EXPECT_EQ(records.spawnRecordCapacity, kMaxSubEmitterSpawnRecords);
             Manager().BeginUpdateAll(kFrame);
             EXPECT_FALSE(records.Holds());
             // The time was reset in the frame (a late scene load): the end still comes.
             Manager().BeginUpdateAll(0.0f);
             Manager().EndUpdateAll();
             EXPECT_FALSE(Manager().IsUpdateInProgress());
             EXPECT_FALSE(records.Holds());
         }},
        {"a finished non-looping system leaves in the frame its last particle died",
         [](ParticleSystemManagerTest& t) {
             ParticleSystem& system = t.Emitter("Once", 60.0f, 0.2f, false);
             bool left = false;
             for (int frame = 0; frame < 60 && !left; ++frame)
             {
                 RunFrame();
                 const bool finished = system.GetParticleCount() == 0 && system.GetState().stopEmitting;
                 left = !IsOnPlayingList(system);
                 EXPECT_EQ(left, finished) << "frame " << frame;
                 EXPECT_EQ(system.GetState().playing, !left) << "frame " << frame;
             }
             EXPECT_TRUE(left);
         }},
    };
    for (const Rule& rule : rules)
    {
        SCOPED_TRACE(rule.rule);
        rule.check(*this);
        ParticleSystemTest::TearDown();
    }
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(ParticleSystemManagerTest, JobGroupsSplitByCollisionAndSortSmallGroupsLargestFirst)
{
    struct Case
    {
        int collision;
        int others;
        bool inTempMemory;
    } cases[] = {{4, 130, true}, {4, 3, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.collision << " collision systems and " << c.others << " others");
        const size_t counts[] = {5, 50, 20, 10};
        for (int i = 0; i < c.collision; ++i)
        {
            ParticleSystem& system = NewSystem("Collides");
            system.GetCollisionModule().enabled = true;
            ASSERT_TRUE(system.GetParticles().Resize(counts[i % 4]));
        }
        for (int i = 0; i < c.others; ++i)
            ASSERT_TRUE(NewSystem("Free").GetParticles().Resize(size_t(i % 7)));
        const dynamic_array<ParticleSystem*>& list = Manager().GetPlayingSystems();
        ASSERT_EQ(list.size(), size_t(c.collision + c.others));

        ParticleJobArray collision(list.size());
        ParticleJobArray others(list.size());
        ParticleSystemManager::BuildJobGroups(list, collision, others);
        EXPECT_EQ(collision.InTempMemory(), c.inTempMemory);
        EXPECT_EQ(others.InTempMemory(), c.inTempMemory);
        ASSERT_EQ(collision.size(), size_t(c.collision));
        ASSERT_EQ(others.size(), size_t(c.others));
        for (size_t i = 0; i + 1 < collision.size(); ++i)
            EXPECT_GT(collision.SystemAt(i).GetParticleCount(), collision.SystemAt(i + 1).GetParticleCount());
        // More than 64 jobs keep list order; up to 64 go largest first.
        size_t next = 0;
        for (ParticleSystem* system : list)
        {
            if (!system->GetCollisionModule().enabled && c.others > 64)
            {
                EXPECT_EQ(&others.SystemAt(next++), system);
            }
        }
        for (size_t i = 0; c.others <= 64 && i + 1 < others.size(); ++i)
        {
            EXPECT_GE(others.SystemAt(i).GetParticleCount(), others.SystemAt(i + 1).GetParticleCount());
        }

        // The frame itself runs every system once over arrays of that size.
        SetJobWorkers(2);
        const uint64_t before = ParticleSystemManager::GetUpdateJobCount();
        RunFrame();
        EXPECT_EQ(ParticleSystemManager::GetUpdateJobCount() - before, list.size());
        ParticleSystemTest::TearDown();
    }
}

TEST_F(ParticleSystemManagerTest, EveryEntryPointWaitsForTheRunningJobsAndEndsTheUpdateOnce)
{
    SetJobWorkers(2);
    struct Entry
    {
        const char* what;
        void (*wait)(ParticleSystem&);
    } entries[] = {
        {"a message", [](ParticleSystem& s) { s.GetGameObject().GetTransform().SetPosition(Vector3f(1.0f, 2.0f, 3.0f)); }},
        {"OnCameraPreCull", [](ParticleSystem&) { GetEngineEventCallbacks().rendererTypeDraw[8].Invoke(nullptr, 0, nullptr); }},
        {"the module interface", [](ParticleSystem&) {
             ASSERT_NE(GetIParticleSystem(), nullptr);
             GetIParticleSystem()->SyncParticleJobs();
         }},
        {"the particle-end hook", [](ParticleSystem&) { GetPlayerLoopHooks().ParticlesEndUpdate(); }},
    };
    EngineModuleCallbacks callbacks;
    RegisterParticleSystemModule(callbacks);
    callbacks.moduleStart.Invoke();
    for (const Entry& entry : entries)
    {
        SCOPED_TRACE(entry.what);
        ParticleSystem& system = Emitter("Waited", 30.0f, 1.0f);
        Manager().BeginUpdateAll(kFrame);
        ASSERT_TRUE(Manager().IsUpdateInProgress());
        // A job that outlasts the frame's particle jobs joins the fence every wait ends.
        std::atomic<bool> finished{false};
        JobSyncPoint slow;
        ScheduleJobDepends(slow, &SleepThenMark, &finished, Manager().GetJobsFence());
        Manager().GetJobsFence() = slow;
        entry.wait(system);
        EXPECT_TRUE(finished.load());
        EXPECT_FALSE(Manager().IsUpdateInProgress());
        // Later waits in the frame run no second end of update (which would merge these).
        ASSERT_TRUE(system.GetStagingParticles().Resize(2));
        SyncParticleJobs(true);
        Manager().EndUpdateAll();
        EXPECT_EQ(system.GetStagingParticles().GetParticleCount(), 2u);
        system.GetStagingParticles().Resize(0);
        ParticleSystemTest::TearDown();
    }
    callbacks.moduleStop.Invoke();
    EXPECT_EQ(GetIParticleSystem(), nullptr) << "after shutdown the interface is gone";
}

TEST_F(ParticleSystemManagerTest, TheSameParticlesComeOutInlineAndOnFourWorkers)
{
    const GravityOnlyPhysics physics(Vector3f(0.0f, -9.81f, 0.0f));
    auto run = [this](int32_t workers) {
        SetJobWorkers(workers);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 6; ++i)
        {
            ParticleSystem& system = Emitter("Same", 20.0f + 10.0f * float(i), 0.7f);
            system.GetSettings().randomSeed = 77u + uint32_t(i);
            system.GetInitialModule().startSpeed.scalar = 2.0f;
            system.GetInitialModule().startSpeed.BuildFastCurves();
            system.GetEmissionModule().SeedRandom(system.GetSettings());
            system.GetInitialModule().ResetSeed(system.GetSettings());
            system.GetShapeModule().ResetSeed(system.GetSettings());
            systems.push_back(&system);
        }
        for (int frame = 0; frame < 40; ++frame)
            RunFrame();
        std::vector<std::vector<float>> out;
        for (ParticleSystem* system : systems)
        {
            std::vector<float> values;
            const ParticleBuffer& particles = system->GetParticles();
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
                values.insert(values.end(), {particles.position[i].x, particles.position[i].y, particles.position[i].z, particles.agePercent[i]});
            out.push_back(values);
        }
        ParticleSystemTest::TearDown();
        return out;
    };
    const auto inlineRun = run(0);
    const auto workerRun = run(4);
    ASSERT_EQ(inlineRun.size(), workerRun.size());
    for (size_t i = 0; i < inlineRun.size(); ++i)
    {
        EXPECT_FALSE(inlineRun[i].empty());
        EXPECT_EQ(inlineRun[i], workerRun[i]) << "system " << i;
    }
}

TEST_F(ParticleSystemManagerTest, DestroyingAPlayingSystemWhileItsJobRunsIsClean)
{
    SetJobWorkers(4);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 8; ++i)
        systems.push_back(&Emitter("Doomed", 500.0f, 2.0f));
    for (int frame = 0; frame < 5; ++frame)
    {
        Manager().BeginUpdateAll(kFrame);
        // A script's LateUpdate destroys one system while the jobs still run.
        GameObject& gameObject = systems.back()->GetGameObject();
        systems.pop_back();
        Forget(gameObject);
        DestroyObjectHighLevel(&gameObject);
        Manager().EndUpdateAll();
        for (size_t i = 0; i < Manager().GetPlayingCount(); ++i)
            EXPECT_EQ(Manager().GetPlayingSystem(i)->GetPlayingIndex(), int32_t(i));
    }
    EXPECT_EQ(PlayingCount(), systems.size());
}

TEST_F(ParticleSystemManagerTest, MovingAWindSourceWhileTheJobsRunIsClean)
{
    // The jobs read the wind table gathered in the pre-update, never the source's transform, which
    // a script's LateUpdate moves while they run.
    SetJobWorkers(4);
    GameObject& holder = NewHolder("Wind");
    WindSource source;
    source.mainStrength = 3.0f;
    source.transform = holder.GetTransformPtr();
    AddWindSource(source);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 8; ++i)
    {
        ParticleSystem& system = Emitter("Blown", 500.0f, 2.0f);
        system.GetSettings().moveWithTransform = false;
        system.GetExternalForcesModule().enabled = true;
        systems.push_back(&system);
    }
    for (int frame = 0; frame < 5; ++frame)
    {
        Manager().BeginUpdateAll(kFrame);
        holder.GetTransform().SetPosition(Vector3f(float(frame), 0.0f, 0.0f));
        holder.GetTransform().SetRotation(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
        Manager().EndUpdateAll();
    }
    for (ParticleSystem* system : systems)
    {
        ASSERT_GT(system->GetParticleCount(), 0u);
        EXPECT_EQ(system->GetState().windTable, nullptr);
    }
}

TEST_F(ParticleSystemManagerTest, ClassStartUpInstallsTheHooksAndShutdownRemovesThem)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EngineEventCallbacks& events = GetEngineEventCallbacks();
    // The particle renderer's class registers its geometry preparation beside the manager's wait.
    const size_t others = events.rendererTypeDraw[8].GetCount() - 1u;
    auto installed = [&] {
        return hooks.ParticlesUpdate != nullptr && hooks.ParticlesEndUpdate != nullptr && events.rendererTypeDraw[8].GetCount() == others + 1u &&
               GetParticleSystemManagerPtr() != nullptr;
    };
    EXPECT_TRUE(installed());
    DestroyParticleSystemManager();
    EXPECT_EQ(hooks.ParticlesUpdate, nullptr);
    EXPECT_EQ(hooks.ParticlesEndUpdate, nullptr);
    EXPECT_EQ(events.rendererTypeDraw[8].GetCount(), others);
    EXPECT_EQ(GetParticleSystemManagerPtr(), nullptr);
    // Waits without a manager do nothing.
    SyncParticleJobs(true);
    CreateParticleSystemManager();
    EXPECT_TRUE(installed());
}
