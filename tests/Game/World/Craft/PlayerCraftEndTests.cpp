// The end of a craft's run in a real physics scene on a fixed 1/60 s clock: a head-on wall ends
// the run once (a second crash while the crash routine runs changes nothing) and keeps the score;
// the best and period best under their keys with the 32-bit stat, the period kept by 23 hours and
// restarted after 25; the causes' texts; one shield lifting the craft over the wall, and a shield
// under a roof 2,000 units high ending the run as a crash; the warp's freeze and release. The
// screenshot reads the screen: its test is with the camera effects' on Mesa.
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include "tests/Game/World/Craft/CraftFixture.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/StatCategories.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Core/Input/InputBinderScene.h"
#include "tests/Game/Menus/ResultsSetupWatch.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;

namespace
{
    constexpr double kEndFrame = 1.0 / 60.0;
    constexpr const char* kEndPad = "[extended,wireless] joystick 1 by Vexel Pad";
    constexpr int32_t kEndObstacleTagId = 20;
    // 2026-03-01 12:00:00 UTC, and an hour of ticks.
    constexpr int64_t kEndClockStart = 639079632000000000;
    constexpr int64_t kEndTicksPerHour = 3600 * kDateTimeTicksPerSecond;

    int64_t s_EndUtcTicks = kEndClockStart;
    int64_t EndUtcTicks() { return s_EndUtcTicks; }

    Camera_Instance* EndNoMainCamera() { return nullptr; }
    ManagedBool EndNoTouchPressure() { return 0; }
    // A list entry of the world id in the folder (null id: no location file name).
    WorldEntry_Instance* EndWorldEntry(const char* worldId, const char* folder)
    {
        WorldEntry_Instance* entry = NewWorldEntry();
        entry->location->fileName = worldId != nullptr ? Game::Text(worldId) : nullptr;
        entry->location->folder = Game::Text(folder);
        return entry;
    }
    size_t CountOf(const std::vector<std::string>& lines, const std::string& line) { return size_t(std::count(lines.begin(), lines.end(), line)); }

    class PlayerCraftEndTest : public InputBinderSceneTest
    {
    protected:
        void SetUp() override
        {
            InputBinderSceneTest::SetUp();
            try
            {
                Build();
            }
            catch (const KavrelExceptionWrapper& wrapper)
            {
                FAIL() << "the fixture raised " << DescribeGameException(wrapper.exception);
            }
        }

        void Build()
        {
            PhysicsManager::CleanupPhysics();
            PhysicsManager::InitializePhysics();
            m_Physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kPhysicsManager, m_Physics);
            GetTagManager()->RegisterTag(kEndObstacleTagId, kCraftObstacleTag);
            GameTestControllerNames() = {kEndPad};
            ControlsManager_Init(nullptr, nullptr);
            Step(kEndFrame);
            RegisterInternalCallDouble<InternalCalls::Camera_get_main>(&EndNoMainCamera);
            RegisterInternalCallDouble<InternalCalls::Input_get_touchPressureSupported>(&EndNoTouchPressure);

            s_EndUtcTicks = kEndClockStart;
            SetDateTimeClock(&EndUtcTicks);
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);

            GameObject_Instance* holder = NewObject("Session");
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            m_Session->currentEntry = EndWorldEntry(kScoredWorldIds[1], kBuiltInWorldsFolder);
            m_Services = static_cast<ScriptedPlatformServices_Instance*>(
                GameObject_AddComponent(holder, TypeFromHandle(&ScriptedPlatformServices_Class), nullptr));
            m_Services->available = 1;
            PlatformServices_SetImplementation(nullptr, m_Services, nullptr);

            GameObject_Instance* craftObject = NewObject("PlayerCraft");
            GameObject_set_layer(craftObject, kCraftOwnLayer, nullptr);
            m_Controller = static_cast<CharacterController_Instance*>(
                GameObject_AddComponent(craftObject, TypeFromHandle(&CharacterController_Class), nullptr));
            GameObject_Instance* model = NewObject(kCraftModelChildName);
            Transform_set_parent(WidgetKit::TransformOf(model), WidgetKit::TransformOf(craftObject), nullptr);
            m_Craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(craftObject, TypeFromHandle(&PlayerCraft_Class), nullptr));
            m_Craft->model = WidgetKit::TransformOf(model);
            m_Craft->forwardAcceleration = 2000.0f;
            m_Craft->speedCap = 5000.0f;
            auto* step = static_cast<SpeedStep_Instance*>(NewManagedObject(&SpeedStep_Class));
            step->speedFactor = 1.0f;
            m_Craft->speedSteps = NewManagedArray(ArrayClassOf(&SpeedStep_Class), 1);
            ArrayStoreReference(m_Craft->speedSteps, 0, step);
            m_Craft->bankEffectsA = NewManagedArray(ArrayClassOf(&GameObject_Class), 2);
            GameObject_Instance* indicator = NewObject("ShieldIndicator");
            m_Craft->shieldIndicator = static_cast<Renderer_Instance*>(GameObject_AddComponent(indicator, TypeFromHandle(&MeshRenderer_Class), nullptr));
            // Forward along +x, as in a world.
            Transform_set_rotation(Own(), Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr), nullptr);
            PlayerCraft_Setup(m_Craft, NewCraftSettings(), nullptr);
            m_Craft->stats = NewRunStats();
            m_Craft->stats->distance = 100.0;
            m_Craft->controlsEnabled = 1;
            m_Craft->cruiseSpeed = m_Craft->settings->max_speed;
            m_Craft->velocity = Vector3{m_Craft->settings->max_speed, 0.0f, 0.0f};
            Transform_set_position(Own(), Vector3{0.0f, 3.4f, 0.0f}, nullptr);
            TakeStandInCalls();
            TakeGameTestEvents();
            m_Results = std::make_unique<ResultsSetupWatch>();
        }

        void TearDown() override
        {
            m_Results.reset();
            for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
                if (WidgetKit::Alive(*it))
                    Object_DestroyImmediate(nullptr, *it, nullptr);
            m_Objects.clear();
            Physics_IgnoreLayerCollision(nullptr, kWorldLayer, kCraftOwnLayer, 0, nullptr);
            SetDateTimeClock(nullptr);
            GameSessionStatics()->instance = nullptr;
            WorldControllerStatics()->current = nullptr;
            TakeStandInCalls();
            InputBinderSceneTest::TearDown();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Physics);
            PhysicsManager::CleanupPhysics();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Game::Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }

        GameObject_Instance* Obstacle(const char* name, Vector3 position, Vector3 size)
        {
            GameObject_Instance* object = NewObject(name);
            GameObject_set_layer(object, kWorldLayer, nullptr);
            GameObject_set_tag(object, Game::Text(kCraftObstacleTag), nullptr);
            auto* box = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&BoxCollider_Class), nullptr));
            BoxCollider_set_size(box, size, nullptr);
            Transform_set_position(WidgetKit::TransformOf(object), position, nullptr);
            return object;
        }

        // A wall across the lane 60 units ahead, from the ground up to the given height.
        void WallAhead(float height)
        {
            Obstacle("Wall", Vector3{Position().x + 60.0f, height * 0.5f, 0.0f}, Vector3{2.0f, height, 40.0f});
        }

        void Fly(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                SetStick(1, 1, 0.0f);
                Step(kEndFrame);
            }
        }

        // Frames until the craft is free of a sequence's freeze (at most the given number).
        int FlyWhileFrozen(int most)
        {
            int frames = 0;
            while (frames < most && PlayerCraft_IsFrozen(m_Craft, nullptr) != 0)
            {
                Fly(1);
                ++frames;
            }
            return frames;
        }

        void SetHours(double hours) { s_EndUtcTicks = kEndClockStart + int64_t(hours * double(kEndTicksPerHour)); }
        // -1: never written.
        int64_t Stored(const char* key) { return SaveData_GetLong(nullptr, Game::Text(key), -1, nullptr); }
        std::vector<std::string> ReportedStats()
        {
            std::vector<std::string> stats;
            for (const std::string& event : TakeGameTestEvents())
                if (event.rfind("stat ", 0) == 0)
                    stats.push_back(event);
            return stats;
        }

        Transform_Instance* Own() { return WidgetKit::TransformOf(m_Craft); }
        int DetectsCollisions()
        {
            auto* native = static_cast<CharacterController*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(m_Controller)));
            return native->GetDetectCollisions() ? 1 : 0;
        }
        Vector3 Position() { return Transform_get_position(Own(), nullptr); }

        PhysicsManager* m_Physics = nullptr;
        GameSession_Instance* m_Session = nullptr;
        ScriptedPlatformServices_Instance* m_Services = nullptr;
        PlayerCraft_Instance* m_Craft = nullptr;
        CharacterController_Instance* m_Controller = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
        // The menu root's results screen, which the end of a run sets up.
        std::unique_ptr<ResultsSetupWatch> m_Results;
    };

    const std::string kScoreStat = std::string("stat ") + kStatCategoryKeys[kStatCategoryScore] + " ";
}

TEST_F(PlayerCraftEndTest, AHeadOnWallEndsTheRunOnceAndKeepsItsScore)
{
    m_Craft->stats->score = 500;
    WallAhead(20.0f);
    Fly(30);
    ASSERT_NE(m_Craft->destroyed, 0);
    // A second crash while the routine runs, and a step's kill, change nothing.
    PlayerCraft_Crash(m_Craft, Game::Text("Rock"), nullptr);
    PlayerCraft_Kill(m_Craft, Game::Text("Step"), nullptr);
    Fly(30);
    const std::vector<std::string> calls = TakeStandInCalls();
    EXPECT_EQ(m_Session->state, 2) << "the session's run ended";
    // The results screen shows the first end's cause (a later set-up would show Rock or Step).
    EXPECT_EQ(m_Results->TakeCause(), kCraftDefaultCause);
    EXPECT_TRUE(m_Results->NewBest());
    EXPECT_EQ(Game::Utf8(PlayerCraft_GetDeathCause(m_Craft, nullptr)), "");
    EXPECT_EQ(Stored(kSaveKeyBestScore[1]), 500);
    EXPECT_EQ(Stored(kSaveKeyPeriodBest[1]), 500);
    EXPECT_EQ(ReportedStats(), std::vector<std::string>{kScoreStat + "500 1"});
    // The remains go down through the world's objects.
    EXPECT_TRUE(m_Physics->GetIgnoreCollision(kWorldLayer, kCraftOwnLayer));
}

// The screen read of the craft's screenshot, recorded: the test scene has no screen to read.
namespace
{
    GameObject_Instance* s_EndShotModel = nullptr;
    int s_EndShotReads = 0;
    bool s_EndShotModelShown = true;
    void EndShotCreate(Object_Instance*, int32_t, int32_t, int32_t, ManagedBool, ManagedBool, intptr_t) {}
    void EndShotRead(Object_Instance*, Rect*, int32_t, int32_t, ManagedBool)
    {
        ++s_EndShotReads;
        s_EndShotModelShown = GameObject_get_activeSelf(s_EndShotModel, nullptr) != 0;
    }
    void EndShotApply(Object_Instance*, ManagedBool, ManagedBool) {}
}

// The crash hides the model at once and keeps it hidden; the screen is read once, a frame and
// 1.5 s later (90 frames at 60 a second), with the model still hidden, and not before.
TEST_F(PlayerCraftEndTest, TheCrashHidesTheModelAndReadsTheScreenOneAndAHalfSecondsLater)
{
    RegisterInternalCallDouble<InternalCalls::Texture2D_Internal_Create>(&EndShotCreate);
    RegisterInternalCallDouble<InternalCalls::Texture2D_INTERNAL_CALL_ReadPixels>(&EndShotRead);
    RegisterInternalCallDouble<InternalCalls::Texture2D_Apply>(&EndShotApply);
    s_EndShotModel = WidgetKit::GameObjectOf(m_Craft->model);
    s_EndShotReads = 0;
    s_EndShotModelShown = true;
    WallAhead(20.0f);
    int crashFrame = -1, shotFrame = -1;
    for (int frame = 0; frame < 200 && shotFrame < 0; ++frame)
    {
        Fly(1);
        if (crashFrame < 0 && m_Craft->destroyed != 0)
            crashFrame = frame;
        if (crashFrame < 0)
        {
            ASSERT_NE(GameObject_get_activeSelf(s_EndShotModel, nullptr), 0) << "frame " << frame;
        }
        else if (frame > crashFrame)
        {
            ASSERT_EQ(GameObject_get_activeSelf(s_EndShotModel, nullptr), 0) << "frame " << frame;
        }
        if (s_EndShotReads > 0)
            shotFrame = frame;
    }
    ASSERT_GE(crashFrame, 0) << "the wall was not met";
    ASSERT_GE(shotFrame, 0) << "the screen was never read";
    EXPECT_GE(shotFrame - crashFrame, 90);
    EXPECT_LE(shotFrame - crashFrame, 92);
    EXPECT_FALSE(s_EndShotModelShown) << "the model was shown when the screen was read";
    EXPECT_NE(m_Craft->screenshot, nullptr);
    Fly(120);
    EXPECT_EQ(s_EndShotReads, 1);
    m_Craft->screenshot = nullptr;
    s_EndShotModel = nullptr;
}

TEST_F(PlayerCraftEndTest, TheBestIsBeatenOnlyByAHigherScoreAndTheStatIsCappedAtThe32BitLimit)
{
    const struct
    {
        int64_t storedBest;
        int64_t score;
        bool newBest;
        int64_t best;
        const char* reported;
    } cases[] = {
        {0, 500, true, 500, "500"},
        {500, 500, false, 500, "500"},
        {800, 500, false, 800, "500"},
        {0, 2147483647, true, 2147483647, "2147483647"},
        {0, 2147483648LL, true, 2147483648LL, "2147483647"},
        {0, 3000000000LL, true, 3000000000LL, "2147483647"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.score);
        SaveData_SetLong(nullptr, Game::Text(kSaveKeyBestScore[1]), c.storedBest, nullptr);
        SaveData_SetLong(nullptr, Game::Text(kSaveKeyPeriodBest[1]), 0, nullptr);
        TakeGameTestEvents();
        EXPECT_EQ(PlayerCraft_RecordScore(nullptr, c.score, nullptr) != 0, c.newBest);
        EXPECT_EQ(Stored(kSaveKeyBestScore[1]), c.best);
        EXPECT_EQ(Stored(kSaveKeyPeriodBest[1]), c.score);
        EXPECT_EQ(ReportedStats(), std::vector<std::string>{kScoreStat + c.reported + " 1"});
    }
    // The other worlds' keys are left alone.
    EXPECT_EQ(Stored(kSaveKeyBestScore[0]), -1);
    EXPECT_EQ(Stored(kSaveKeyBestScore[2]), -1);
}

TEST_F(PlayerCraftEndTest, AWorldWithoutScoreKeysRecordsAndReportsNothing)
{
    const struct
    {
        const char* what;
        WorldEntry_Instance* entry;
    } worlds[] = {
        {"no entry", nullptr},
        {"a user world", EndWorldEntry("MyOwnWorld", "Worlds/Mine")},
        {"a main world's id outside the built-in folder", EndWorldEntry(kScoredWorldIds[1], "Worlds/Mine")},
        {"a built-in world that is no main world", EndWorldEntry("Tutorial", kBuiltInWorldsFolder)},
        {"a built-in entry without an id", EndWorldEntry(nullptr, kBuiltInWorldsFolder)},
        {"a built-in entry with an empty id", EndWorldEntry("", kBuiltInWorldsFolder)},
    };
    for (const auto& world : worlds)
    {
        SCOPED_TRACE(world.what);
        m_Session->currentEntry = world.entry;
        EXPECT_EQ(PlayerCraft_RecordScore(nullptr, 900, nullptr), 0);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Stored(kSaveKeyBestScore[i]), -1);
            EXPECT_EQ(Stored(kSaveKeyPeriodBest[i]), -1);
        }
        EXPECT_EQ(ReportedStats(), std::vector<std::string>{});
        EXPECT_EQ(Game::Utf8(SaveData_GetString(nullptr, Game::Text(kSaveKeyPeriodStamp), Game::Text("unset"), nullptr)), "unset");
    }
}

TEST_F(PlayerCraftEndTest, ThePeriodBestLastsTwentyFourHoursFromTheLastRecordedRun)
{
    const struct
    {
        double hours;  // since the test's start
        int64_t score;
        int64_t periodBest;
    } runs[] = {
        {0.0, 900, 900},
        {23.0, 400, 900},   // 23 h after the stamp: kept
        {46.0, 300, 900},   // 46 h after the first run but 23 h after the last: still kept
        {71.0, 200, 200},   // 25 h after the last: restarted from this run's score
        {71.5, 100, 200},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.hours);
        SetHours(run.hours);
        PlayerCraft_RecordScore(nullptr, run.score, nullptr);
        EXPECT_EQ(Stored(kSaveKeyPeriodBest[1]), run.periodBest);
        EXPECT_EQ(Stored(kSaveKeyBestScore[1]), 900);
    }
}

TEST_F(PlayerCraftEndTest, EachEndComesOnceAndItsCauseNamesTheResultsTextAndTheDeathCause)
{
    const struct
    {
        const char* what;
        std::function<void(PlayerCraft_Instance*)> end;
        const char* results;
        const char* deathCause;
    } cases[] = {
        {"no cause", [](PlayerCraft_Instance* c) { PlayerCraft_Crash(c, nullptr, nullptr); }, kCraftDefaultCause, ""},
        {"an empty cause", [](PlayerCraft_Instance* c) { PlayerCraft_Crash(c, Game::Text(""), nullptr); }, kCraftDefaultCause, ""},
        {"a named cause", [](PlayerCraft_Instance* c) { PlayerCraft_Crash(c, Game::Text("Rock"), nullptr); }, "Destroyed by Rock", "Rock"},
        {"power out", [](PlayerCraft_Instance* c) { PlayerCraft_PowerOut(c, nullptr); }, kCraftPowerOutCause, ""},
        {"a step's kill", [](PlayerCraft_Instance* c) { PlayerCraft_Kill(c, Game::Text("Swallowed"), nullptr); }, "Swallowed", "Swallowed"},
    };
    ASSERT_EQ(std::string("Destroyed by "), kCraftCausePrefix);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Craft->destroyed = 0;
        m_Craft->deathCause = Game::Text("");
        m_Craft->stats->shields = 2;
        m_Session->state = 0;
        // Asked twice, as a step or the frame after a power loss may: the run ends once.
        c.end(m_Craft);
        c.end(m_Craft);
        EXPECT_NE(m_Craft->destroyed, 0);
        Fly(2);
        const std::vector<std::string> calls = TakeStandInCalls();
        EXPECT_EQ(m_Results->TakeCause(), c.results);
        EXPECT_EQ(m_Session->state, 2) << "the session's run ended";
        EXPECT_EQ(Game::Utf8(PlayerCraft_GetDeathCause(m_Craft, nullptr)), c.deathCause);
        // The indicators go off, the counts stay for the results.
        EXPECT_EQ(Renderer_get_enabled(m_Craft->shieldIndicator, nullptr), 0);
        EXPECT_EQ(m_Craft->stats->shields, 2);
        // A third end of the same run sets the results up no more.
        c.end(m_Craft);
        Fly(2);
        EXPECT_EQ(m_Results->TakeCause(), "");
        TakeStandInCalls();
        Renderer_set_enabled(m_Craft->shieldIndicator, 1, nullptr);
    }
}

TEST_F(PlayerCraftEndTest, OneShieldLiftsTheCraftOverTheWallAndItFliesOnAtCruiseSpeed)
{
    m_Craft->stats->shields = 1;
    WallAhead(20.0f);
    const float startY = Position().y;
    int frames = 0;
    while (frames < 60 && m_Craft->frozenByShield == 0)
    {
        Fly(1);
        ++frames;
    }
    ASSERT_NE(m_Craft->frozenByShield, 0) << "the wall was not met";
    const Vector3 crashPoint = Position();
    EXPECT_EQ(m_Craft->stats->shields, 0);
    EXPECT_EQ(Renderer_get_enabled(m_Craft->shieldIndicator, nullptr), 0);
    // Held at the crash point while the camera swings out.
    Fly(60);
    EXPECT_EQ(Position().x, crashPoint.x);
    EXPECT_EQ(Position().y, crashPoint.y);
    // 1.5 s, 0.25 s, 1 s and 1 s: a little over 225 frames in all.
    EXPECT_LT(FlyWhileFrozen(300), 300);
    EXPECT_EQ(m_Craft->frozenByShield, 0);
    EXPECT_EQ(m_Craft->destroyed, 0);
    EXPECT_GE(Position().y, startY + 30.0f);
    EXPECT_EQ(m_Craft->velocity.x, PlayerCraft_GetCruiseLimit(m_Craft, nullptr));
    EXPECT_NE(DetectsCollisions(), 0);
    // And it goes on over the wall.
    Fly(60);
    EXPECT_EQ(m_Craft->destroyed, 0);
    EXPECT_GT(Position().x, crashPoint.x + 60.0f);
    const std::vector<std::string> calls = TakeStandInCalls();
    EXPECT_EQ(CountOf(calls, "GameSession.OnCraftDestroyed"), 0u);
}

TEST_F(PlayerCraftEndTest, AShieldUnderARoofTwoThousandUnitsHighEndsTheRunAsACrash)
{
    m_Craft->stats->shields = 1;
    m_Craft->stats->score = 70;
    WallAhead(2000.0f);
    Fly(30);
    ASSERT_EQ(m_Craft->stats->shields, 0) << "the shield was not used";
    const int frames = FlyWhileFrozen(400);
    EXPECT_LT(frames, 400);
    EXPECT_NE(m_Craft->destroyed, 0);
    EXPECT_EQ(LoggedWith(kCraftNoFreeHeightMessage).size(), 1u);
    // The craft was never lifted to a probe's height.
    EXPECT_LT(Position().y, 1000.0f);
    Fly(10);
    const std::vector<std::string> calls = TakeStandInCalls();
    EXPECT_EQ(m_Session->state, 2) << "the session's run ended";
    EXPECT_EQ(m_Results->TakeCause(), kCraftDefaultCause);
    EXPECT_TRUE(m_Results->NewBest());
    EXPECT_EQ(Stored(kSaveKeyBestScore[1]), 70);
}

TEST_F(PlayerCraftEndTest, TheWarpFreezesTheCraftSkipsTheStageAndReleasesItAtCruiseSpeed)
{
    // A running world three blocks from its stage's end; the craft is its craft. Placing blocks waits
    // (activatingBlocks), so the skip shows only the move and the stage's last block.
    WorldController_Instance* world = CraftTests::MakeRunningWorld(NewObject("RunningWorld"));
    world->craft = m_Craft;
    world->blocksLeft = 3;
    world->activatingBlocks = 1;
    Fly(10);
    PlayerCraft_StartWarpSequence(m_Craft, nullptr);
    EXPECT_NE(m_Craft->frozenByWarp, 0);
    EXPECT_EQ(DetectsCollisions(), 0);
    const Vector3 start = Position();
    Fly(30);
    EXPECT_EQ(Position().x, start.x);
    // 1 s of camera, 1 s of flash, 1 s of turn and 0.5 s.
    EXPECT_LT(FlyWhileFrozen(300), 300);
    EXPECT_EQ(m_Craft->frozenByWarp, 0);
    EXPECT_EQ(m_Craft->velocity.x, PlayerCraft_GetCruiseLimit(m_Craft, nullptr));
    EXPECT_NE(DetectsCollisions(), 0);
    EXPECT_EQ(world->blocksLeft, 1) << "the stage was skipped to its last block";
    EXPECT_GT(Position().x, start.x + 2.0f * kWorldBlockSize);
    EXPECT_EQ(m_Craft->destroyed, 0);
}

TEST_F(PlayerCraftEndTest, ModeTextsAndIndicatorClearing)
{
    EXPECT_EQ(Game::Utf8(PlayerCraft_GetModeText(nullptr, 0, nullptr)), kCraftModeTexts[0]);
    EXPECT_EQ(Game::Utf8(PlayerCraft_GetModeText(nullptr, 1, nullptr)), kCraftModeTexts[1]);
    EXPECT_EQ(Game::Utf8(PlayerCraft_GetModeText(nullptr, 2, nullptr)), "");
    EXPECT_EQ(Game::Utf8(PlayerCraft_GetModeText(nullptr, -1, nullptr)), "");
    for (const bool keep : {true, false})
    {
        m_Craft->stats->jumps = 3;
        m_Craft->stats->shields = 2;
        Renderer_set_enabled(m_Craft->shieldIndicator, 1, nullptr);
        PlayerCraft_ClearJumps(m_Craft, keep ? 1 : 0, nullptr);
        PlayerCraft_ClearShields(m_Craft, keep ? 1 : 0, nullptr);
        EXPECT_EQ(Renderer_get_enabled(m_Craft->shieldIndicator, nullptr), 0) << keep;
        EXPECT_EQ(m_Craft->stats->jumps, keep ? 3 : 0);
        EXPECT_EQ(m_Craft->stats->shields, keep ? 2 : 0);
    }
}
