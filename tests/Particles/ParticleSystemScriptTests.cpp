// The script ParticleSystem class over the engine's own calls: Play and Simulate reach the receiver
// and every descendant through an unbroken chain of systems, a child without one hides its
// subtree, the flags reach the engine, Play's visitor is made once, and the engine's calls answer
// false and raise for a destroyed system; each of those calls waits for the running particle jobs.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Particles/ParticleSystemScriptBindings.h"
#include "ScriptApi/Rendering/ParticleSystem.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"
#include "tests/Particles/ParticlesTestSupport.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    // The runtime this suite starts goes down before the binary's own runtime does, so its
    // finalizer thread never runs on through the memory manager's cleanup.
    class ScriptRuntimeShutdown : public testing::Environment
    {
    public:
        void TearDown() override
        {
            if (ManagedRuntimeIsRunning())
                ManagedRuntimeShutdown();
        }
    };
    testing::Environment* const s_ScriptRuntimeShutdown = testing::AddGlobalTestEnvironment(new ScriptRuntimeShutdown);

    class ParticleSystemScriptTest : public ParticleSystemTest
    {
    protected:
        static void SetUpTestSuite()
        {
            ParticleSystemTest::SetUpTestSuite();
            static const bool started = StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE);
            ASSERT_TRUE(started);
            RegisterParticlesInternalCalls();
        }

        // Root with children A (under it A1, A2) and Holder (no system; under it H1), then B.
        void SetUp() override
        {
            root = &NewSystem("Root");
            a = &NewSystem("A", &root->GetGameObject());
            a1 = &NewSystem("A1", &a->GetGameObject());
            a2 = &NewSystem("A2", &a->GetGameObject());
            GameObject& holder = NewHolder("Holder", &root->GetGameObject());
            h1 = &NewSystem("H1", &holder);
            b = &NewSystem("B", &root->GetGameObject());
            for (ParticleSystem* system : All())
            {
                system->Simulate(false, 0.0f);  // paused: not playing
                system->SetTime(7.0f);
            }
        }

        std::vector<ParticleSystem*> All() const
        {
            std::vector<ParticleSystem*> all;
            for (ParticleSystem* system : {root, a, a1, a2, h1, b})
                if (system != nullptr)
                    all.push_back(system);
            return all;
        }

        static ParticleSystem_Instance* Managed(ParticleSystem& system)
        {
            return reinterpret_cast<ParticleSystem_Instance*>(GetManagedWrapper(&system));
        }

        std::set<std::string> Playing() const
        {
            std::set<std::string> names;
            for (ParticleSystem* system : All())
                if (system->GetState().playing)
                    names.insert(system->GetGameObject().GetName());
            return names;
        }

        // The systems whose cycle Simulate restarted (their time went back to 0).
        std::set<std::string> Restarted() const
        {
            std::set<std::string> names;
            for (ParticleSystem* system : All())
                if (system->GetState().time == 0.0f)
                    names.insert(system->GetGameObject().GetName());
            return names;
        }

        ParticleSystem *root = nullptr, *a = nullptr, *a1 = nullptr, *a2 = nullptr, *h1 = nullptr, *b = nullptr;
    };
}

TEST_F(ParticleSystemScriptTest, PlayAndSimulateWalkTheUnbrokenChainsOfSystems)
{
    const std::set<std::string> chain = {"Root", "A", "A1", "A2", "B"};
    struct Case { const char* what; void (*call)(ParticleSystem_Instance*); std::set<std::string> playing; std::set<std::string> restarted; } cases[] = {
        {"Play()", [](ParticleSystem_Instance* s) { ParticleSystem_Play(s, nullptr); }, chain, {}},
        {"Play(true)", [](ParticleSystem_Instance* s) { ParticleSystem_Play_Children(s, 1, nullptr); }, chain, {}},
        {"Play(false)", [](ParticleSystem_Instance* s) { ParticleSystem_Play_Children(s, 0, nullptr); }, {"Root"}, {}},
        {"Simulate(0, true)", [](ParticleSystem_Instance* s) { ParticleSystem_Simulate(s, 0.0f, 1, nullptr); }, {}, chain},
        {"Simulate(0, true, false)", [](ParticleSystem_Instance* s) { ParticleSystem_Simulate_Restart(s, 0.0f, 1, 0, nullptr); }, {}, {}},
        {"Simulate(0, false, true)", [](ParticleSystem_Instance* s) { ParticleSystem_Simulate_Restart(s, 0.0f, 0, 1, nullptr); }, {}, {"Root"}},
    };
    for (const Case& c : cases)
    {
        for (ParticleSystem* system : All())
        {
            system->Simulate(false, 0.0f);
            system->SetTime(7.0f);
        }
        c.call(Managed(*root));
        EXPECT_EQ(Playing(), c.playing) << c.what;
        EXPECT_EQ(Restarted(), c.restarted) << c.what;
        // Time 7 is kept wherever the cycle did not restart; Play continues a paused system.
        for (ParticleSystem* system : All())
            if (c.restarted.count(system->GetGameObject().GetName()) == 0)
            {
                EXPECT_EQ(system->GetState().time, 7.0f) << c.what << " " << system->GetGameObject().GetName();
            }
    }
    // The receiver's own answer does not stop the child walk, and the engine answers false.
    EXPECT_EQ(ParticleSystem_VisitSystems(Managed(*a), 1, ParticleSystemStatics()->cachedPlayVisitor, nullptr), 0);
}

TEST_F(ParticleSystemScriptTest, PlayMakesItsVisitorOnceAndEachSimulateItsOwnClosure)
{
    ParticleSystem_Play(Managed(*b), nullptr);
    ManagedDelegate* visitor = ParticleSystemStatics()->cachedPlayVisitor;
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(visitor->klass, &SystemVisitor_Class);
    ParticleSystem_Play_Children(Managed(*a), 0, nullptr);
    EXPECT_EQ(ParticleSystemStatics()->cachedPlayVisitor, visitor);

    // A null visitor raises before anything is visited.
    ManagedException* e = ManagedTestText::Catch([&] { ParticleSystem_VisitSystems(Managed(*a1), 1, nullptr, nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &NullReferenceException_Class);
    e = ManagedTestText::Catch([&] { ParticleSystem_VisitChildSystems(nullptr, nullptr, visitor, nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &NullReferenceException_Class);
}

TEST_F(ParticleSystemScriptTest, TheEngineCallsAnswerFalseAndRaiseForADestroyedSystem)
{
    ParticleSystem_Instance* managed = Managed(*b);
    EXPECT_EQ(ParticleSystem_Internal_Play(nullptr, managed, nullptr), 0);
    EXPECT_TRUE(b->GetState().playing);
    EXPECT_EQ(ParticleSystem_Internal_Simulate(nullptr, managed, 0.0f, 0, nullptr), 0);
    EXPECT_FALSE(b->GetState().playing);
    ParticleSystem_set_time(managed, 123.0f, nullptr);
    EXPECT_EQ(b->GetState().time, 123.0f);

    DestroyObjectHighLevel(b);
    b = nullptr;
    for (auto call : {+[](ParticleSystem_Instance* s) { ParticleSystem_Internal_Play(nullptr, s, nullptr); },
                      +[](ParticleSystem_Instance* s) { ParticleSystem_Internal_Simulate(nullptr, s, 1.0f, 1, nullptr); },
                      +[](ParticleSystem_Instance* s) { ParticleSystem_set_time(s, 1.0f, nullptr); }})
    {
        ManagedException* e = ManagedTestText::Catch([&] { call(managed); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &NullReferenceException_Class);
    }
    // Play on the root still walks on past the destroyed child.
    ParticleSystem_Play(Managed(*root), nullptr);
    EXPECT_TRUE(a2->GetState().playing);
}

TEST_F(ParticleSystemScriptTest, EachEngineCallWaitsForTheRunningJobs)
{
    // Two workers, so the frame's jobs run beside this thread.
    const DeviceProfile profile = GetDeviceProfile();
    const bool hadJobSystem = JobSystemExists();
    DestroyJobSystem();
    DeviceProfile workers = profile;
    workers.processorCount = 3;
    SetDeviceProfile(workers);
    InitJobSystem();

    struct Call
    {
        const char* what;
        void (*call)(ParticleSystem_Instance*);
    } calls[] = {
        {"Internal_Play", [](ParticleSystem_Instance* s) { ParticleSystem_Internal_Play(nullptr, s, nullptr); }},
        {"Internal_Simulate", [](ParticleSystem_Instance* s) { ParticleSystem_Internal_Simulate(nullptr, s, 0.5f, 0, nullptr); }},
        {"set_time", [](ParticleSystem_Instance* s) { ParticleSystem_set_time(s, 0.25f, nullptr); }},
    };
    ParticleSystemManager& manager = *GetParticleSystemManagerPtr();
    for (const Call& call : calls)
    {
        SCOPED_TRACE(call.what);
        for (ParticleSystem* system : All())
            system->Play(false);
        manager.BeginUpdateAll(1.0f / 30.0f);
        ASSERT_TRUE(manager.IsUpdateInProgress());
        // A job that outlasts the frame's particle jobs joins the fence the wait ends.
        std::atomic<bool> finished{false};
        JobSyncPoint slow;
        ScheduleJobDepends(
            slow,
            [](void* data) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                static_cast<std::atomic<bool>*>(data)->store(true);
            },
            &finished, manager.GetJobsFence());
        manager.GetJobsFence() = slow;
        call.call(Managed(*b));
        EXPECT_TRUE(finished.load());
        EXPECT_FALSE(manager.IsUpdateInProgress());
        manager.EndUpdateAll();
    }

    DestroyJobSystem();
    SetDeviceProfile(profile);
    if (hadJobSystem)
        InitJobSystem();
}

