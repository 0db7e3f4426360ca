// The director manager and its clocks: what an advance does with and without players, the fixed
// step's clocks, manual clocks, binds and time-mode changes during a stage, topology notices and
// the frame flag, scene unloads, binding twice and binding nothing, and the base player's stage.
#include <functional>
#include "Runtime/Director/PlayableConnectionPool.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "tests/Director/DirectorTestSupport.h"

using namespace DirectorTestScripts;
using VexelEngine::Playable_Instance;

namespace
{
    // A time manager in its context slot whose frames advance by 1/30 s and whose fixed steps are 0.02 s.
    class DirectorClockTest : public DirectorTest
    {
    protected:
        void SetUp() override
        {
            DirectorTest::SetUp();
            m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Time->SetDefaultValues();
            m_Time->SetCaptureFrameRate(30);
            m_Time->SetFixedDeltaTime(0.02f);
            m_Previous = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, m_Time);
            m_Time->Update();
            m_Time->Update();
        }
        void TearDown() override
        {
            DirectorTest::TearDown();
            SetManagerInContext(kTimeManager, m_Previous);
            Object::DeleteObject(m_Time);
        }

        TimeManager* m_Time = nullptr;
        GameManager* m_Previous = nullptr;
    };

    // A stage function that switches its players' clocks to manual time while the stage walks them.
    void ManualFromStage(const dynamic_array<PlayerStageRecord>& records)
    {
        for (const PlayerStageRecord& record : records)
            record.clock->SetTimeMode(kClockManual);
    }
}

TEST_F(DirectorClockTest, ClocksAndStages)
{
    const float frameStep = m_Time->GetDeltaTime();
    const float fixedStep = m_Time->GetFixedDeltaTime();
    ASSERT_GT(frameStep, 0.0f);
    ASSERT_NE(frameStep, fixedStep);

    struct Case
    {
        const char* what;
        std::function<void(DirectorClockTest& t)> run;
    };
    const Case cases[] = {
        {"with no player an advance only refills the pool",
         [](DirectorClockTest&) {
             PlayableConnectionPool& pool = GetPlayableConnectionPool();
             // Taken until the class's free list is empty and the pool had to allocate.
             pool.Refill();
             std::vector<PlayableConnections*> taken;
             while (!pool.Grew() && taken.size() < 10000)
                 taken.push_back(pool.Acquire(2));
             ASSERT_TRUE(pool.Grew());
             const int32_t allocated = pool.GetAllocatedCount(2);
             Manager().AdvanceClocks();
             EXPECT_FALSE(pool.Grew());
             EXPECT_EQ(pool.GetAllocatedCount(2), allocated * 2);
             EXPECT_TRUE(Manager().GetPerFrameClocks().empty());
             for (PlayableConnections* record : taken)
                 pool.Release(record);
         }},
        {"a stage-0 clock advances only in fixed steps, by the fixed delta, even in time mode 2",
         [fixedStep](DirectorClockTest& t) {
             TestDirectorPlayer& player = t.NewPlayer();
             player.stage = 0;
             player.timeMode = kClockUnscaledTime;
             player.BindPlayable(&t.NewNative(), nullptr);
             PlayerClock* clock = player.GetClock();
             ASSERT_EQ(Manager().GetFixedClocks().size(), 1u);
             EXPECT_TRUE(Manager().GetPerFrameClocks().empty());
             Manager().AdvanceClocks();
             EXPECT_EQ(clock->GetTime(), 0.0);
             Manager().AdvanceFixedClocks();
             Manager().AdvanceFixedClocks();
             EXPECT_DOUBLE_EQ(clock->GetTime(), 2.0 * double(fixedStep));
             EXPECT_EQ(clock->GetFrameData().frameCounter, 2u);
         }},
        {"per-frame clocks advance by the frame delta and are left out of fixed steps",
         [frameStep](DirectorClockTest& t) {
             TestDirectorPlayer& player = t.NewPlayer();
             player.BindPlayable(&t.NewNative(), nullptr);
             Manager().AdvanceFixedClocks();
             Manager().AdvanceClocks();
             EXPECT_DOUBLE_EQ(player.GetTime(), double(frameStep));
             EXPECT_DOUBLE_EQ(player.GetClock()->GetFrameData().previousTime, 0.0);
         }},
        {"a manual clock is never listed",
         [](DirectorClockTest& t) {
             TestDirectorPlayer& player = t.NewPlayer();
             player.timeMode = kClockManual;
             player.BindPlayable(&t.NewNative(), nullptr);
             EXPECT_TRUE(player.GetClock()->IsRegistered());
             EXPECT_TRUE(Manager().GetPerFrameClocks().empty());
             EXPECT_TRUE(Manager().GetFixedClocks().empty());
             Manager().AdvanceClocks();
             EXPECT_EQ(player.GetTime(), 0.0);
             player.SetTime(4.0);
             EXPECT_EQ(player.GetTime(), 4.0);
         }},
        {"a bind during a stage lands at the next stage",
         [](DirectorClockTest& t) {
             static TestDirectorPlayer* s_Late = nullptr;
             static Playable* s_Root = nullptr;
             TestDirectorPlayer& binder = t.NewPlayer();
             s_Late = &t.NewPlayer();
             s_Root = &t.NewNative();
             // Stage functions stay listed after their players go, called with no records.
             binder.extraStage = [](const dynamic_array<PlayerStageRecord>& records) {
                 if (!records.empty() && s_Late->GetClock() == nullptr)
                     s_Late->BindPlayable(s_Root, nullptr);
             };
             binder.BindPlayable(&t.NewNative(), nullptr);
             Manager().RunStage(2);
             ASSERT_NE(s_Late->GetClock(), nullptr);
             EXPECT_EQ(Manager().GetPerFrameClocks().size(), 1u) << "the late clock waits";
             Manager().RunStage(2);
             EXPECT_EQ(Manager().GetPerFrameClocks().size(), 2u);
             EXPECT_EQ(Manager().GetStageJobRecords(2).size(), 2u);
         }},
        {"a connection change sets bit 0 and calls OnGraphTopologyChanged once; the next advance clears it",
         [](DirectorClockTest& t) {
             TestDirectorPlayer& player = t.NewPlayer();
             Playable& root = t.NewNative();
             player.BindPlayable(&root, nullptr);
             Manager().RunStage(2);
             EXPECT_EQ(player.topologyChanges.load(), 0);
             Playable::Connect(&t.NewNative(), &root, -1, -1);
             Manager().RunStage(2);
             EXPECT_EQ(player.topologyChanges.load(), 1);
             EXPECT_EQ(player.lastFlags & kFrameFlagTopologyChanged, 1u);
             Manager().RunStage(2);
             EXPECT_EQ(player.topologyChanges.load(), 1);
             EXPECT_EQ(player.GetClock()->GetFrameData().frameFlags & kFrameFlagTopologyChanged, 1u);
             Manager().AdvanceClocks();
             EXPECT_EQ(player.GetClock()->GetFrameData().frameFlags, 0u);
         }},
        {"SetTimeMode(3) from a stage callback leaves the walked lists alone and removes the clock at the next stage",
         [](DirectorClockTest& t) {
             TestDirectorPlayer& a = t.NewPlayer();
             TestDirectorPlayer& b = t.NewPlayer();
             a.extraStage = &ManualFromStage;
             b.extraStage = &ManualFromStage;
             a.BindPlayable(&t.NewNative(), nullptr);
             b.BindPlayable(&t.NewNative(), nullptr);
             Manager().RunStage(2);
             EXPECT_EQ(Manager().GetPerFrameClocks().size(), 2u);
             Manager().RunStage(2);
             EXPECT_TRUE(Manager().GetPerFrameClocks().empty());
             EXPECT_TRUE(Manager().GetStageJobRecords(2).empty());
             for (const StageCallback& callback : Manager().GetStageCallbacks(2))
                 EXPECT_TRUE(callback.records.empty());
         }},
        {"a scene unload destroys every script playable and empties the method cache",
         [](DirectorClockTest&) {
             Playable_Instance* a = New(Recorder_Class, "a");
             Playable_Instance* b = New(ProcessOnly_Class, "b");
             Manager().RunStage(5);
             EXPECT_EQ(Manager().GetLivePlayables().size(), 2u);
             EXPECT_EQ(Manager().GetMethodCacheSize(), 2u);
             // A release still queued when the unload comes is destroyed once; a playable made
             // since the last stage (still queued to join the live list) goes with the rest.
             VexelEngine::Playable_Dispose(b, nullptr);
             Playable_Instance* c = New(Recorder_Class, "c");
             GetEngineEventCallbacks().afterPreviousSceneDestroyed.Invoke();
             EXPECT_TRUE(Manager().GetLivePlayables().empty());
             EXPECT_EQ(Manager().GetMethodCacheSize(), 0u);
             EXPECT_EQ(a->m_NativePlayable, nullptr);
             EXPECT_EQ(b->m_NativePlayable, nullptr);
             EXPECT_EQ(c->m_NativePlayable, nullptr);
             Manager().RunStage(5);
             EXPECT_TRUE(Manager().GetLivePlayables().empty());
         }},
        {"a never-bound player's time is 0 and SetTime does nothing",
         [](DirectorClockTest& t) {
             TestDirectorPlayer& player = t.NewPlayer();
             player.SetTime(3.0);
             EXPECT_EQ(player.GetTime(), 0.0);
             EXPECT_EQ(player.GetClock(), nullptr);
         }},
        {"binding twice releases the first clock; only the second graph is processed",
         [](DirectorClockTest& t) {
             TestDirectorPlayer& player = t.NewPlayer();
             player.BindPlayable(Native(New(Recorder_Class, "first")), nullptr);
             PlayerClock* first = player.GetClock();
             player.BindPlayable(Native(New(Recorder_Class, "second")), nullptr);
             EXPECT_NE(player.GetClock(), first);
             Calls().clear();
             Manager().RunStage(2);
             ASSERT_EQ(Manager().GetPerFrameClocks().size(), 1u);
             EXPECT_EQ(Manager().GetPerFrameClocks()[0], player.GetClock());
             EXPECT_EQ(Calls(), (std::vector<std::string>{"PrepareFrame:second", "ProcessFrame:second"}));
             (void)t;
         }},
        {"a root whose inputs all weigh 0 is the only one to get ProcessFrame",
         [](DirectorClockTest& t) {
             TestDirectorPlayer& player = t.NewPlayer();
             Playable* root = Native(New(Recorder_Class, "root"));
             for (const char* tag : {"a", "b"})
             {
                 Playable* input = Native(New(Recorder_Class, tag));
                 ASSERT_TRUE(Playable::Connect(input, root, -1, -1));
                 Playable::SetInputWeight(root, int32_t(root->GetInputs().size()) - 1, 0.0f);
             }
             player.BindPlayable(root, nullptr);
             // The bind's walk visits playing inputs whatever their weight, but runs nothing at weight 0.
             EXPECT_EQ(Calls(), (std::vector<std::string>{"PrepareFrame:root"}));
             EXPECT_FALSE(player.GetClock()->GetFrameData().scriptFree);
             EXPECT_EQ(Manager().GetStageMainThreadRecords(2).size(), 1u);
             Calls().clear();
             Manager().RunStage(2);
             EXPECT_EQ(Calls(), (std::vector<std::string>{"PrepareFrame:root", "ProcessFrame:root"}));
             (void)t;
         }},
        {"binding null logs the message and lists nothing",
         [](DirectorClockTest& t) {
             TestDirectorPlayer& player = t.NewPlayer();
             player.BindPlayable(nullptr, nullptr);
             EXPECT_EQ(t.Errors(), (std::vector<std::string>{"The playable you are trying to bind is null."}));
             ASSERT_NE(player.GetClock(), nullptr);
             EXPECT_EQ(player.GetClock()->GetBindingCount(), 0u);
             EXPECT_TRUE(Manager().GetStageJobRecords(2).empty());
             PlayerClock clock;
             clock.Bind(&t.NewNative(), nullptr, -1, nullptr);
             EXPECT_EQ(t.Errors().back(), "The player you are trying to bind is null.");
             EXPECT_EQ(clock.GetBindingCount(), 0u);
             t.m_Log.Clear();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        Calls().clear();
        c.run(*this);
        EXPECT_TRUE(Errors().empty());
        DirectorTest::TearDown();
    }
}

TEST_F(DirectorClockTest, TheClassListInstallsTheNineHooksAndTheyRunWithNothingBound)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    const PlayerLoopHook stages[] = {hooks.DirectorUpdateStage0, hooks.DirectorUpdateStage1, hooks.DirectorUpdateStage2, hooks.DirectorUpdateStage3,
                                     hooks.DirectorUpdateStage4, hooks.DirectorUpdateStage5, hooks.DirectorUpdateStage6};
    ASSERT_NE(hooks.DirectorAdvanceClocks, nullptr);
    ASSERT_NE(hooks.DirectorAdvanceFixedClocks, nullptr);
    for (PlayerLoopHook stage : stages)
        ASSERT_NE(stage, nullptr);
    // A frame's worth, in the loop's order, with nothing bound: nothing listed, nothing logged.
    hooks.DirectorAdvanceClocks();
    hooks.DirectorAdvanceFixedClocks();
    for (PlayerLoopHook stage : stages)
        stage();
    EXPECT_TRUE(Manager().GetPerFrameClocks().empty());
    EXPECT_FALSE(Manager().IsInStage());
    EXPECT_TRUE(Errors().empty());

    // A bound player is prepared and processed through the stage-2 hook.
    TestDirectorPlayer& player = NewPlayer();
    player.BindPlayable(Native(New(Recorder_Class, "root")), nullptr);
    Calls().clear();
    hooks.DirectorAdvanceClocks();
    hooks.DirectorUpdateStage2();
    hooks.DirectorUpdateStage5();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PrepareFrame:root", "ProcessFrame:root"}));
    EXPECT_EQ(player.GetClock()->GetFrameData().frameCounter, 1u);
}

TEST_F(DirectorClockTest, GraphsWithoutScriptNodesArePreparedAndAdvancedOnTheJobSystem)
{
    const bool ownJobs = !JobSystemExists();
    if (ownJobs)
        InitJobSystem();
    std::vector<TestDirectorPlayer*> players;
    std::vector<Playable*> roots;
    for (int i = 0; i < 8; ++i)
    {
        TestDirectorPlayer& player = NewPlayer();
        Playable& root = NewNative();
        Playable::Connect(&NewNative(), &root, -1, -1);
        player.BindPlayable(&root, nullptr);
        players.push_back(&player);
        roots.push_back(&root);
    }
    ASSERT_EQ(Manager().GetStageJobRecords(2).size(), 8u);
    Manager().AdvanceClocks();
    for (Playable* root : roots)
        Playable::Connect(&NewNative(), root, -1, -1);
    Manager().RunStage(2);
    Manager().RunStage(2);
    for (TestDirectorPlayer* player : players)
    {
        EXPECT_EQ(player->topologyChanges.load(), 1);
        EXPECT_EQ(player->lastFlags & kFrameFlagTopologyChanged, 1u);
        EXPECT_DOUBLE_EQ(player->GetTime(), double(m_Time->GetDeltaTime()));
    }
    DirectorTest::TearDown();
    if (ownJobs)
        CleanupJobSystem();
}
