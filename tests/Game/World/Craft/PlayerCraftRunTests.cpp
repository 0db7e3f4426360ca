// The craft's run flow on the craft scene with a progression catalog and the in-run display:
// multiplied points and the whole-point rule of the fraction, the coin streak and its pitch, the
// multiplier a scrape takes (through the contact's recover routine), the message queue's
// priorities and expiries, the stage goals and bonus, the reset, the pickup capacities, jumps,
// the boost's end, the hints, the time-scale keys and the distance a run's frames score.
#include <algorithm>
#include <array>
#include "Game/Core/PickupSpawner.h"
#include "Game/Core/HintMessages.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Menus/RunHudScreen.h"
#include "Game/World/ChanceWorldObject.h"
#include "Game/Services/PlatformServices.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"
#include "tests/Game/Menus/RunHudFixture.h"
#include "tests/Game/World/Craft/CraftFixture.h"

namespace
{
    using RunLines = std::vector<std::string>;

    // The test scene has no materials: the power gauge's material is a plain live object and the
    // power step's material writes go nowhere.
    ManagedObjectHeader* s_RunGaugeMaterial = nullptr;
    ManagedObjectHeader* RunRendererMaterial(ManagedObjectHeader*) { return s_RunGaugeMaterial; }
    int32_t RunPropertyId(ManagedString*) { return 1; }
    void RunSetColor(Object_Instance*, int32_t, Color*) {}
    void RunSetFloat(Object_Instance*, int32_t, float) {}
    void RunSetOffset(Object_Instance*, ManagedString*, Vector2*) {}

    class PlayerCraftRunTest : public CraftTests::CraftSceneTest
    {
    protected:
        void SetUp() override
        {
            CraftSceneTest::SetUp();
            GameObject_Instance* holder = WidgetKit::GameObjectOf(m_Session);
            m_Catalog = static_cast<ProgressionCatalog_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&ProgressionCatalog_Class), nullptr));
            m_Services = static_cast<ScriptedPlatformServices_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&ScriptedPlatformServices_Class), nullptr));
            m_Services->available = 1;
            PlatformServices_SetImplementation(nullptr, m_Services, nullptr);
            m_Session->progression = m_Catalog;
            m_Catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), 24);
            for (int32_t i = 0; i < 24; ++i)
                ArrayStoreReference(m_Catalog->levels, i, NewLevelEntry({}, 2));
            m_Catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 0);
            m_Catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), kProgressionItemCount);
            for (int32_t item = 0; item < kProgressionItemCount; ++item)
                ArrayStoreReference(m_Catalog->items, item, NewItemDefinition(item));
            // One loadout option per item the capacities read.
            const int32_t options[] = {4, 10, 12, 13};
            m_Catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 4);
            for (int32_t i = 0; i < 4; ++i)
                ArrayStoreReference(m_Catalog->loadoutOptions, i, NewLoadoutOption("option", options[i], 0));
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            m_Progress = NewPlayerProgress();
            ProgressionCatalog_InitProgress(m_Catalog, m_Progress, nullptr);
            m_Session->progress = m_Progress;

            // The power step's gauge and roll material.
            RegisterInternalCallDouble<InternalCalls::Shader_PropertyToID>(&RunPropertyId);
            RegisterInternalCallDouble<InternalCalls::Material_INTERNAL_CALL_SetColor>(&RunSetColor);
            RegisterInternalCallDouble<InternalCalls::Material_SetFloat>(&RunSetFloat);
            RegisterInternalCallDouble<InternalCalls::Material_INTERNAL_CALL_SetTextureOffset>(&RunSetOffset);
            RegisterInternalCallDouble<InternalCalls::Renderer_get_material>(&RunRendererMaterial);
            RegisterInternalCallDouble<InternalCalls::Renderer_get_sharedMaterial>(&RunRendererMaterial);
            s_RunGaugeMaterial = NewObject("GaugeMaterial");
            GameObject_Instance* gauge = NewObject("Gauge");
            m_Craft->powerGauge = static_cast<Renderer_Instance*>(GameObject_AddComponent(gauge, TypeFromHandle(&MeshRenderer_Class), nullptr));
            m_Craft->rollMaterial = NewObject("RollMaterial");

            m_MenuRoot = NewObject("MenuRoot");
            // The menu root's object hears the craft's messages: each becomes the event "menu <name>".
            GameObject_AddComponent(m_MenuRoot, TypeFromHandle(&GameTestMenuMessageLog()), nullptr);
            m_HudParts = BuildRunHudForTest(m_MenuRoot);
            m_Hud = m_HudParts.hud;
            GameObject_SetActive(m_HudParts.root, 1, nullptr);
            m_Session->menuRootObject = m_MenuRoot;
            // The display's start builds its cells.
            RunFrame();
        }

        void TearDown() override
        {
            if (WidgetKit::Alive(m_Hud->cellTemplate))
                Object_DestroyImmediate(nullptr, m_Hud->cellTemplate, nullptr);
            for (::AudioClip* clip : m_Clips)
                Object::DeleteObject(clip);
            PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
            CraftSceneTest::TearDown();
            s_RunGaugeMaterial = nullptr;
        }

        // A run under way with the display and the given multiplier.
        void StartScoring(int32_t multiplier)
        {
            StartRun(100.0, 3.4f);
            m_Craft->hud = m_Hud;
            m_Craft->stats->multiplier = multiplier;
            m_Craft->stats->bestMultiplier = multiplier;
            TakeStandInCalls();
            TakeGameTestEvents();
            ResetEventCounts();
        }

        void Unlock(std::initializer_list<int32_t> items)
        {
            for (int32_t item : items)
                ArrayElement<ManagedBool>(m_Progress->unlocked, item) = 1;
        }
        // Unlocks and equips the items (4, 10, 12 or 13), one slot each.
        void Equip(const std::vector<int32_t>& items)
        {
            int32_t slot = 0;
            for (int32_t i = 0; i < kProgressSlotCount; ++i)
                ArrayElement<int32_t>(m_Progress->equippedSlots, i) = -1;
            for (int32_t item : items)
            {
                Unlock({item});
                const int32_t option = item == 4 ? 0 : item == 10 ? 1 : item == 12 ? 2 : 3;
                ArrayElement<int32_t>(m_Progress->equippedSlots, slot++) = option;
            }
        }
        int64_t Events(int32_t kind) { return ArrayElement<int64_t>(m_Progress->eventCounts, kind); }
        void ResetEventCounts()
        {
            for (int32_t i = 0; i < m_Progress->eventCounts->GetLength(); ++i)
                ArrayElement<int64_t>(m_Progress->eventCounts, i) = 0;
        }

        AudioClip_Instance* Clip()
        {
            auto* clip = static_cast<::AudioClip*>(Object::Produce(::AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
            clip->SetDefaultValues();
            m_Clips.push_back(clip);
            return static_cast<AudioClip_Instance*>(ScriptingWrapperForInstanceID(clip->GetInstanceID(), 0));
        }

        // Frames of the given total time at 60 a second, no steering.
        void Wait(double seconds)
        {
            for (int i = 0, n = int(seconds * 60.0 + 0.5); i < n; ++i)
                Step(kFlightFrame);
        }

        static size_t CountOf(const RunLines& lines, const std::string& line) { return size_t(std::count(lines.begin(), lines.end(), line)); }
        std::string Label() { return RunHudLabelText(m_Hud->blinkLabel); }
        static std::string Label(UILabel_Instance* label) { return RunHudLabelText(label); }
        RunLines Popups() { return RunHudPopupTexts(m_HudParts); }
        RunLines MenuMessages()
        {
            RunLines messages;
            for (const std::string& event : TakeGameTestEvents())
                if (event.rfind("menu ", 0) == 0)
                    messages.push_back(event.substr(5));
            return messages;
        }

        ProgressionCatalog_Instance* m_Catalog = nullptr;
        ScriptedPlatformServices_Instance* m_Services = nullptr;
        PlayerProgress_Instance* m_Progress = nullptr;
        GameObject_Instance* m_MenuRoot = nullptr;
        RunHudTestParts m_HudParts;
        RunHudScreen_Instance* m_Hud = nullptr;
        std::vector<::AudioClip*> m_Clips;
    };
}

TEST_F(PlayerCraftRunTest, PointsAreMultipliedIntoScoreBonusAndDisplay)
{
    StartScoring(3);
    PlayerCraft_AddScore(m_Craft, 100, nullptr);
    EXPECT_EQ(m_Craft->stats->score, 300);
    EXPECT_EQ(m_Craft->stats->regionScore, 300);
    EXPECT_EQ(m_Craft->stats->bonusPoints, 300);
    EXPECT_EQ(Popups(), RunLines{"300"});
    // The points count for goals 2 and 19, and for 20 while nothing is equipped.
    EXPECT_EQ(Events(2), 300);
    EXPECT_EQ(Events(19), 300);
    EXPECT_EQ(Events(20), 300);
    Equip({4});
    PlayerCraft_AddScore(m_Craft, 10, nullptr);
    EXPECT_EQ(Events(2), 330);
    EXPECT_EQ(Events(20), 300);
}

TEST_F(PlayerCraftRunTest, OnlyMoreThanOneWholePointLeavesTheFraction)
{
    StartScoring(1);
    const struct { float add; int64_t score; float fraction; } steps[] = {
        {0.5f, 0, 0.5f},
        {0.5f, 0, 1.0f},   // exactly one stays
        {0.25f, 1, 0.25f}, // more than one moves its whole part
        {2.75f, 4, 0.0f},
    };
    for (const auto& step : steps)
    {
        PlayerCraft_AddScoreFraction(m_Craft, step.add, nullptr);
        EXPECT_EQ(m_Craft->stats->score, step.score) << step.add;
        EXPECT_FLOAT_EQ(m_Craft->stats->scoreFraction, step.fraction) << step.add;
    }
}

TEST_F(PlayerCraftRunTest, TheFifthCoinInARowRaisesTheMultiplierAtPitchOneAndFourTwelfths)
{
    StartScoring(1);
    Unlock({kCraftStreakItem});
    AudioClip_Instance* clip = Clip();
    std::vector<float> pitches;
    for (int i = 0; i < 5; ++i)
    {
        // Each coin sounds higher than the last: 1 + streak / 12 on the pickup source.
        PlayerCraft_OnPickup(m_Craft, 2, clip, nullptr);
        pitches.push_back(static_cast<::AudioSource*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(m_Craft->pickupSource)))->GetPitch());
        if (i < 4)
        {
            EXPECT_EQ(m_Craft->stats->streak, i + 1);
            EXPECT_EQ(m_Craft->stats->multiplier, 1);
        }
    }
    EXPECT_FLOAT_EQ(pitches[4], 1.0f + 4.0f / 12.0f);
    EXPECT_FLOAT_EQ(pitches[1], 1.0f + 1.0f / 12.0f);
    EXPECT_EQ(m_Craft->stats->multiplier, 2);
    EXPECT_EQ(m_Craft->stats->streak, 0);
    EXPECT_EQ(m_Craft->stats->bestMultiplier, 2);
    EXPECT_EQ(Events(21), 1);
    EXPECT_EQ(m_Craft->stats->coins, 5);
    EXPECT_EQ(m_Craft->stats->regionCoins, 5);
    EXPECT_EQ(Events(1), 5);
    EXPECT_EQ(Events(11), 5);
    // All five at multiplier 1 (the bonus raises the next coin's).
    EXPECT_EQ(m_Craft->stats->score, 500);
    // Five strip steps: a full set, so the strip is back at its first cell and plays its sequence.
    EXPECT_EQ(m_Hud->cellStep, 0);
    EXPECT_NE(m_Hud->cellSequence, 0);
    EXPECT_EQ(RunHudLabelText(m_Hud->setCountLabel), "x2");
    EXPECT_EQ(CountOf(MenuMessages(), kRunHudStreakMessage), 1u);

    // Without the streak item coins keep no streak.
    StartScoring(1);
    ArrayElement<ManagedBool>(m_Progress->unlocked, kCraftStreakItem) = 0;
    for (int i = 0; i < 6; ++i)
        PlayerCraft_OnPickup(m_Craft, 2, clip, nullptr);
    EXPECT_EQ(m_Craft->stats->streak, 0);
    EXPECT_EQ(m_Craft->stats->multiplier, 1);
}

TEST_F(PlayerCraftRunTest, AScrapeTakesFiveStepsOfTheMultiplierATenthOfASecondLater)
{
    GameObject_Instance* rock = Box("Rock", Vector3{0.0f, 3.4f, -30.0f}, Vector3{1.0f, 1.0f, 1.0f}, true);
    Unlock({kCraftStreakItem});
    // The craft tier floors what a scrape leaves; the tier-2 cases come last, as items stay unlocked.
    const struct { int32_t before; int32_t tier; bool shielded; int32_t after; } cases[] = {
        {9, 1, false, 4}, {4, 1, false, 1}, {1, 1, false, 1}, {9, 1, true, 9}, {4, 2, false, 2}, {9, 2, false, 4}};
    for (const auto& c : cases)
    {
        if (c.tier == 2)
            Unlock({kItemCraftBase, kItemCraftTier2});
        ASSERT_EQ(PlayerCraft_GetCraftTier(nullptr, nullptr), c.tier);
        StartScoring(c.before);
        m_Craft->stats->streak = 3;
        m_Hud->cellStep = 3;
        m_Craft->messagePriority = -1;
        const int32_t serial = m_Craft->messageSerial;
        m_Craft->velocity = Vector3{50.0f, 0.0f, -100.0f};
        m_Craft->lastHitTime = -1.0f;
        PlayerCraft_OnControllerColliderHit(m_Craft, Contact(rock, Vector3{0.0f, 3.4f, -0.5f}, Vector3{0.0f, 0.0f, 1.0f}), nullptr);
        EXPECT_EQ(m_Craft->stats->multiplier, c.before) << "at once, " << c.before;
        m_Craft->frozenByShield = c.shielded ? 1 : 0;
        Wait(0.15);
        m_Craft->frozenByShield = 0;
        EXPECT_EQ(m_Craft->stats->multiplier, c.after) << c.before << " tier " << c.tier << (c.shielded ? " shielded" : "");
        EXPECT_EQ(m_Craft->stats->streak, c.shielded ? 3 : 0) << c.before;
        // The lost multiplier resets the strip and says so (blinking: either phase of the label).
        EXPECT_EQ(m_Hud->cellStep, c.shielded ? 3 : 0) << c.before;
        EXPECT_EQ(CountOf(MenuMessages(), kRunHudMultiplierLostMessage), c.shielded ? 0u : 1u) << c.before;
        EXPECT_EQ(m_Craft->messageSerial != serial, !c.shielded) << c.before;
        if (!c.shielded)
        {
            EXPECT_EQ(Game::Utf8(m_Craft->currentMessage), kCraftMultiplierLostText) << c.before;
        }
    }
}

TEST_F(PlayerCraftRunTest, AHigherPriorityMessageStaysUntilItsOwnExpiry)
{
    StartScoring(1);
    PlayerCraft_ShowMessage(m_Craft, Game::Text("first"), 5, 0, 3.0f, nullptr);
    Wait(0.5);
    EXPECT_EQ(Label(), "first");
    PlayerCraft_ShowMessage(m_Craft, Game::Text("lower"), 0, 0, 3.0f, nullptr);
    Wait(1.0);
    EXPECT_EQ(Label(), "first");
    EXPECT_EQ(m_Craft->messagePriority, 5);
    Wait(2.0);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(m_Craft->messagePriority, -1);
    EXPECT_EQ(m_Craft->currentMessage, nullptr);
    PlayerCraft_ShowMessage(m_Craft, Game::Text("later"), 0, 0, 1.0f, nullptr);
    Wait(0.1);
    EXPECT_EQ(Label(), "later");
}

TEST_F(PlayerCraftRunTest, AnOlderMessagesExpiryNeverClearsANewerOne)
{
    StartScoring(1);
    PlayerCraft_ShowMessage(m_Craft, Game::Text("old"), 0, 1, 1.0f, nullptr);
    Wait(0.5);
    PlayerCraft_ShowMessage(m_Craft, Game::Text("new"), 0, 0, 3.0f, nullptr);
    Wait(1.0);
    // Past the old one's second: the new one is up, steady (the old one's blinking stopped).
    EXPECT_EQ(Label(), "new");
    EXPECT_EQ(Game::Utf8(m_Craft->currentMessage), "new");
    Wait(0.6);
    EXPECT_EQ(Label(), "new");
    Wait(2.0);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(m_Craft->currentMessage, nullptr);

    // A blinking message: shown, empty, shown by halves of a second; once expired it stays empty.
    PlayerCraft_ShowMessage(m_Craft, Game::Text("blink"), 0, 1, 2.0f, nullptr);
    const struct { double wait; const char* label; } blinks[] = {{0.25, "blink"}, {0.5, ""}, {0.5, "blink"}, {1.0, ""}, {1.0, ""}};
    for (const auto& b : blinks)
    {
        Wait(b.wait);
        EXPECT_EQ(Label(), b.label) << b.wait;
    }

    // A clear while a timed message is up hides the panel at once.
    GameObject_Instance* panel = m_Hud->extraObject;
    GameObject_SetActive(panel, 0, nullptr);
    PlayerCraft_ShowMessage(m_Craft, Game::Text("up"), 0, 0, 3.0f, nullptr);
    Wait(0.1);
    GameObject_SetActive(panel, 1, nullptr);
    MenuMessages();
    PlayerCraft_ShowMessage(m_Craft, nullptr, 0, 0, -1.0f, nullptr);
    Wait(0.1);
    EXPECT_EQ(Label(), "<null>");
    EXPECT_EQ(CountOf(MenuMessages(), kRunHudHidePanelMessage), 1u);
    // With the panel already down the craft hides it itself: no message.
    GameObject_SetActive(panel, 0, nullptr);
    PlayerCraft_HideMessagePanel(m_Craft, nullptr);
    EXPECT_EQ(MenuMessages(), RunLines{});
    EXPECT_FALSE(RunHudActive(panel));
}

TEST_F(PlayerCraftRunTest, TheSessionsPauseTellsTheCraftWhoseFirstPauseOfARunSendsThePauseHint)
{
    StartScoring(1);
    ASSERT_EQ(m_Session->craft, m_Craft) << "the run's craft is the session's";
    GameSession_SetPaused(m_Session, 1, nullptr);
    EXPECT_EQ(CountOf(MenuMessages(), kRunHudPauseHintMessage), 1u);
    GameSession_SetPaused(m_Session, 0, nullptr);
    EXPECT_FLOAT_EQ(m_Craft->jumpBlockedUntil, VEXEL_ICALL(Time_get_time)() + 0.05f) << "the tap that resumes does not jump";
    GameSession_SetPaused(m_Session, 1, nullptr);
    GameSession_SetPaused(m_Session, 0, nullptr);
    EXPECT_EQ(CountOf(MenuMessages(), kRunHudPauseHintMessage), 0u) << "once a run";
    // A new run (the craft's reset) hints again.
    PlayerCraft_Reset(m_Craft, NewRunStats(), m_Settings, nullptr);
    MenuMessages();
    GameSession_SetPaused(m_Session, 1, nullptr);
    EXPECT_EQ(CountOf(MenuMessages(), kRunHudPauseHintMessage), 1u);
    GameSession_SetPaused(m_Session, 0, nullptr);
}

TEST_F(PlayerCraftRunTest, WithoutADisplayTheMessageRoutineLogsAnError)
{
    StartScoring(1);
    m_Craft->hud = nullptr;
    const size_t before = LoggedWith(kCraftNoHudMessage).size();
    PlayerCraft_ShowMessage(m_Craft, Game::Text("lost"), 0, 0, 1.0f, nullptr);
    Wait(0.1);
    EXPECT_EQ(LoggedWith(kCraftNoHudMessage).size(), before + 1);
}

TEST_F(PlayerCraftRunTest, EnteringAStageReportsTheFinishedStagesGoals)
{
    const struct {
        const char* what;
        int32_t region;
        int32_t coins;
        bool left, right, scraped;
        int64_t goal3, goal18, goal26, goal27;
        int64_t bonus;
    } cases[] = {
        {"no coin, only left", 1, 0, true, false, false, 1, 1, 0, 1, 1000},
        {"coins, both sides", 2, 3, true, true, false, 1, 0, 0, 0, 1000},
        {"scraped, no steering", 1, 2, false, false, true, 1, 0, 1, 1, 0},
        {"the first stage", 0, 0, false, false, false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        StartScoring(1);
        RunStats_Instance* stats = m_Craft->stats;
        stats->regionCoins = c.coins;
        stats->regionScore = 70;
        stats->regionBoosts = 2;
        stats->regionRolls = 1;
        stats->steeredLeft = c.left ? 1 : 0;
        stats->steeredRight = c.right ? 1 : 0;
        m_Progress->scrapedInRegion = c.scraped ? 1 : 0;
        PlayerCraft_OnRegionReached(m_Craft, c.region, nullptr);
        EXPECT_EQ(Events(3), c.goal3) << c.what;
        EXPECT_EQ(Events(18), c.goal18) << c.what;
        EXPECT_EQ(Events(26), c.goal26) << c.what;
        EXPECT_EQ(Events(27), c.goal27) << c.what;
        EXPECT_EQ(stats->bonusPoints, c.bonus) << c.what;
        if (c.goal3 != 0)
        {
            // The stage's counts are rolled back out of the per-stage goals and start again.
            EXPECT_EQ(Events(11), -c.coins) << c.what;
            EXPECT_EQ(Events(13), -2) << c.what;
            EXPECT_EQ(Events(29), -1) << c.what;
            // The stage's points, its bonus among them, come out again.
            EXPECT_EQ(Events(19), -70) << c.what;
            EXPECT_EQ(stats->regionCoins, 0) << c.what;
            EXPECT_EQ(stats->regionScore, 0) << c.what;
            EXPECT_EQ(stats->steeredLeft, 0) << c.what;
        }
        else
            EXPECT_EQ(stats->regionCoins, c.coins) << c.what;
        ManagedObjectHeader* shown = GameSession_TryGetRunValue(m_Session, Game::Text(kCraftRegionKey), nullptr);
        ASSERT_NE(shown, nullptr) << c.what;
        EXPECT_EQ(*static_cast<int32_t*>(UnboxValue(shown)), c.region + 1) << c.what;
    }
}

TEST_F(PlayerCraftRunTest, ResetPreparesTheCraftForARunAtFullCruiseSpeed)
{
    StartScoring(1);
    auto* steps = NewManagedArray(ArrayClassOf(&SpeedStep_Class), 3);
    for (int32_t i = 0; i < 3; ++i)
        ArrayStoreReference(steps, i, NewManagedObject(&SpeedStep_Class));
    m_Craft->speedSteps = steps;
    m_Session->startPosition = Vector3{5.0f, 7.0f, -2.0f};
    m_Session->startRotation = Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr);
    m_Craft->destroyed = 1;
    m_Craft->fallReported = 1;
    m_Craft->controlsEnabled = 0;
    m_Craft->boostTimer = 2.0f;
    m_Craft->messagePriority = 9;
    m_Craft->targetPower = 0.2f;
    RunStats_Instance* stats = NewRunStats();
    stats->jumps = 1;
    stats->steeredLeft = 1;
    m_Settings->speed_increase_per_region = 0.0f;
    try
    {
        PlayerCraft_Reset(m_Craft, stats, m_Settings, nullptr);
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        FAIL() << "Reset raised " << DescribeGameException(wrapper.exception);
    }
    EXPECT_EQ(m_Craft->stats, stats);
    const Vector3 position = Position();
    Vector3 start;
    Quaternion rotation;
    GameSession_GetStartPose(m_Session, &start, &rotation, nullptr);
    EXPECT_FLOAT_EQ(position.x, start.x);
    EXPECT_FLOAT_EQ(position.y, start.y + m_Craft->controllerGrowth);
    EXPECT_FLOAT_EQ(stats->lastX, position.x);
    EXPECT_EQ(m_Craft->velocity.x, m_Settings->max_speed);
    EXPECT_EQ(m_Craft->velocity.y, 0.0f);
    EXPECT_EQ(m_Craft->cruiseSpeed, m_Settings->max_speed);
    EXPECT_EQ(m_Craft->targetSpeed, m_Settings->max_speed);
    EXPECT_EQ(m_Craft->destroyed, 0);
    // A new run that falls below the world asks the session again.
    EXPECT_EQ(m_Craft->fallReported, 0);
    EXPECT_EQ(m_Craft->controlsEnabled, 1);
    EXPECT_EQ(m_Craft->boostTimer, 0.0f);
    EXPECT_EQ(m_Craft->speedStepIndex, 2);
    EXPECT_EQ(m_Craft->targetPower, 1.0f);
    EXPECT_EQ(stats->steeredLeft, 0);
    // The message is cleared whatever its priority; the rows show the new counts.
    EXPECT_EQ(m_Craft->messagePriority, 0);
    auto row = [&](int32_t i) { return ArrayElement<RunHudCounterRow_Instance*>(m_Hud->counterRows, i); };
    EXPECT_EQ(RunHudLabelText(row(0)->countLabel), "1/0");
    EXPECT_TRUE(RunHudActive(row(0)->icon));
    EXPECT_EQ(RunHudLabelText(row(1)->countLabel), "0/0");
    EXPECT_FALSE(RunHudActive(row(1)->icon));
    Wait(0.1);
    EXPECT_EQ(Label(), "<null>");
    // No hull renderer: said, and the reset went on.
    EXPECT_FALSE(LoggedWith(kCraftNoBodyMessage).empty());
}

// A world file without a speed: the set-up's default carries through the reset into the flight,
// and the replacement is said once, not again by the reset or the frames.
TEST_F(PlayerCraftRunTest, AWorldWithoutASpeedFliesAtTheDefaultSpeedAfterOneWarning)
{
    m_Settings->max_speed = 0.0f;
    m_Settings->speed_increase_per_region = 0.0f;
    m_Craft->hud = m_Hud;
    m_Session->startPosition = Vector3{0.0f, 3.4f, 0.0f};
    m_Session->startRotation = Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr);
    try
    {
        PlayerCraft_Setup(m_Craft, m_Settings, nullptr);
        PlayerCraft_Reset(m_Craft, NewRunStats(), m_Settings, nullptr);
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        FAIL() << "set-up or reset raised " << DescribeGameException(wrapper.exception);
    }
    const float startX = Position().x;
    Wait(0.5);
    EXPECT_EQ(m_Craft->cruiseSpeed, 600.0f);
    EXPECT_EQ(PlayerCraft_GetCruiseLimit(m_Craft, nullptr), 600.0f);
    EXPECT_NEAR(m_Craft->velocity.x, 600.0f, 0.01f);
    EXPECT_NEAR(Position().x - startX, 300.0f, 15.0f) << "half a second at 600";
    EXPECT_EQ(m_Craft->destroyed, 0);
    const std::vector<std::string> warnings = LoggedWith(kCraftSettingReplacedMessage);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("max_speed"), std::string::npos) << warnings[0];
}

TEST_F(PlayerCraftRunTest, PickupsAreCollectedOnlyUpToTheirItemCapacity)
{
    const struct { int32_t type; std::vector<int32_t> equipped; int32_t held; bool destroyed; bool collect; } cases[] = {
        {1, {}, 0, false, true},        {1, {}, 1, false, false},     {1, {4}, 1, false, true},   {1, {4}, 2, false, false},
        {1, {10}, 2, false, true},      {1, {4, 10}, 3, false, false}, {5, {}, 0, false, true},   {5, {}, 1, false, false},
        {5, {12}, 1, false, true},      {5, {13}, 2, false, true},    {5, {12, 13}, 3, false, false},
        {2, {}, 99, false, true},       {7, {}, 0, false, true},      {-1, {}, 0, false, true},  {2, {}, 0, true, false},
        {1, {10}, 0, true, false},
    };
    StartScoring(1);
    for (const auto& c : cases)
    {
        Equip(c.equipped);
        m_Craft->stats->jumps = c.held;
        m_Craft->stats->shields = c.held;
        m_Craft->destroyed = c.destroyed ? 1 : 0;
        EXPECT_EQ(PlayerCraft_CanCollectPickup(m_Craft, c.type, nullptr) != 0, c.collect) << "type " << c.type << " holding " << c.held;
    }
}

TEST_F(PlayerCraftRunTest, AJumpNeedsAJumpAndAnUnfrozenCraft)
{
    StartScoring(1);
    RunStats_Instance* stats = m_Craft->stats;
    PlayerCraft_Jump(m_Craft, nullptr);
    EXPECT_EQ(Events(9), 0);
    stats->jumps = 1;
    m_Craft->frozenByWarp = 1;
    PlayerCraft_Jump(m_Craft, nullptr);
    EXPECT_EQ(stats->jumps, 1);
    m_Craft->frozenByWarp = 0;
    // Asked for by the flight: the frame's bank-and-check step jumps.
    m_Craft->jumpRequested = 1;
    m_Craft->airborne = 0;
    Step(kFlightFrame);
    EXPECT_EQ(stats->jumps, 0);
    EXPECT_EQ(Events(9), 1);
    EXPECT_GT(m_Craft->velocity.y, 0.5f * m_Craft->jumpSpeed);
    RunHudCounterRow_Instance* jumpRow = ArrayElement<RunHudCounterRow_Instance*>(m_Hud->counterRows, 0);
    EXPECT_EQ(RunHudLabelText(jumpRow->countLabel), "0/0");
    EXPECT_FALSE(RunHudActive(jumpRow->icon));
    // Airborne, a jump counts for goal 25 too.
    stats->jumps = 1;
    m_Craft->airborne = 1;
    PlayerCraft_Jump(m_Craft, nullptr);
    EXPECT_EQ(Events(25), 1);
    EXPECT_EQ(m_Craft->velocity.y, m_Craft->jumpSpeed);
    // The tap that resumes the game does not jump.
    PlayerCraft_OnPauseChanged(m_Craft, 0, nullptr);
    EXPECT_FLOAT_EQ(m_Craft->jumpBlockedUntil, VEXEL_ICALL(Time_get_time)() + 0.05f);
}

TEST_F(PlayerCraftRunTest, TheBoostEndsInTheFlightBackAtTheWorldsSpeed)
{
    StartScoring(1);
    m_Craft->boostDuration = 0.05f;
    m_Craft->boostSpeedFactor = 1.5f;
    PlayerCraft_OnPickup(m_Craft, 0, nullptr, nullptr);
    EXPECT_EQ(m_Craft->targetSpeed, 1.5f * m_Settings->max_speed);
    EXPECT_EQ(m_Craft->stats->regionBoosts, 1);
    EXPECT_EQ(Events(8), 1);
    EXPECT_EQ(Events(13), 1);
    TakeStandInCalls();
    Wait(0.1);
    EXPECT_EQ(m_Craft->targetSpeed, m_Settings->max_speed);
}

TEST_F(PlayerCraftRunTest, AWarpPickupGivesTheSpawnerItsTimeAndStartsTheWarp)
{
    StartScoring(1);
    ResetPickupSpawnerStatics();
    Wait(0.5);
    PlayerCraft_OnPickup(m_Craft, 4, nullptr, nullptr);
    const float now = VEXEL_ICALL(Time_get_time)();
    EXPECT_GT(now, 0.0f);
    EXPECT_EQ(PickupSpawnerStatics()->lastWarpPickupTime, now);
    EXPECT_NE(m_Craft->frozenByWarp, 0);
    ResetPickupSpawnerStatics();
}

TEST_F(PlayerCraftRunTest, HintsShowThroughTheSessionsCraft)
{
    StartScoring(1);
    const struct { int32_t kind; const char* text; } cases[] = {{0, kHintSteerText}, {2, kHintPauseText}, {3, nullptr}, {-1, nullptr}};
    for (const auto& c : cases)
    {
        PlayerCraft_ShowMessage(m_Craft, nullptr, 0, 0, -1.0f, nullptr);
        Wait(0.05);
        HintMessages_Show(nullptr, c.kind, nullptr);
        Wait(0.05);
        EXPECT_EQ(Label(), c.text != nullptr ? c.text : "<null>") << c.kind;
    }
}

// The table's hint: its text when the loaded table has the key; with the key missing the table's
// line for the key is logged and nothing is shown, as before any table is loaded.
TEST_F(PlayerCraftRunTest, TheTableHintShowsTheTablesTextAndNothingWhenTheTableLacksIt)
{
    StartScoring(1);
    ManagedClassRecord* textMap = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::String_Class}.data(), 2);
    const struct
    {
        const char* table;  // null: no table loaded; else the one key it holds
        const char* shown;
        const char* logged;
    } cases[] = {{kTextHintJump, "Jump now", nullptr},
                 {"other.key", "<null>", "error: TextTable: there is no text for the key hint.jump"},
                 {nullptr, "<null>", "warning: TextTable: the texts are not loaded; asked for hint.jump"}};
    StaticConstructorGuard(&TextTable_Class);  // its start would clear the table set here
    for (const auto& c : cases)
    {
        TextTable_Statics* table = TextTableStatics();
        table->baseTable = nullptr;
        if (c.table != nullptr)
        {
            table->baseTable = static_cast<ManagedDictionary*>(CreateInstanceOfClass(textMap));
            table->resolved = static_cast<ManagedDictionary*>(CreateInstanceOfClass(textMap));
            Dictionary_Add<ManagedString*, ManagedString*>(table->baseTable, Game::Text(c.table), Game::Text("Jump now"));
        }
        PlayerCraft_ShowMessage(m_Craft, nullptr, 0, 0, -1.0f, nullptr);
        Wait(0.05);
        const size_t before = Logged().size();
        HintMessages_Show(nullptr, 1, nullptr);
        Wait(0.05);
        EXPECT_EQ(Label(), c.shown) << (c.table != nullptr ? c.table : "no table");
        const std::vector<std::string> lines(Logged().begin() + long(before), Logged().end());
        const std::vector<std::string> expected = c.logged != nullptr ? std::vector<std::string>{c.logged} : std::vector<std::string>{};
        EXPECT_EQ(lines, expected) << (c.table != nullptr ? c.table : "no table");
    }
}

TEST_F(PlayerCraftRunTest, TheTimeScaleKeysScaleWithinAQuarterAndTwo)
{
    StartScoring(1);
    const struct { float from, factor, to; } cases[] = {{1.0f, 2.0f, 2.0f}, {1.5f, 2.0f, 2.0f}, {1.0f, 0.5f, 0.5f}, {0.3f, 0.5f, 0.25f}};
    for (const auto& c : cases)
    {
        VEXEL_ICALL(Time_set_timeScale)(c.from);
        m_Craft->messagePriority = -1;
        PlayerCraft_ScaleTimeScale(m_Craft, c.factor, nullptr);
        EXPECT_FLOAT_EQ(VEXEL_ICALL(Time_get_timeScale)(), c.to) << c.from << " x " << c.factor;
        EXPECT_EQ(m_Craft->messagePriority, 10);
    }
    VEXEL_ICALL(Time_set_timeScale)(1.0f);
}

TEST_F(PlayerCraftRunTest, OnlyARunsFramesScoreTheirDistance)
{
    // 1 run: scored; 0 menus: flown, not scored; 2 run over: the frame stops before the flight.
    const struct { int32_t state; bool scores, flies; } cases[] = {{1, true, true}, {0, false, true}, {2, false, false}};
    for (const auto& c : cases)
    {
        StartScoring(2);
        m_Craft->distanceScoreFactor = 0.5f;
        m_Session->state = c.state;
        const float x = Position().x;
        m_Craft->stats->lastX = x;
        m_Craft->stats->distance = 100.0;
        UILabel_set_text(m_Hud->scoreLabel, Game::Text("none"), nullptr);
        // Half a second of frames, counting those that changed the score label.
        size_t labels = 0;
        std::string shown = Label(m_Hud->scoreLabel);
        for (int frame = 0; frame < 30; ++frame)
        {
            Step(kFlightFrame);
            if (Label(m_Hud->scoreLabel) != shown)
                ++labels;
            shown = Label(m_Hud->scoreLabel);
        }
        m_Session->state = 0;
        EXPECT_EQ(Position().x - x > 100.0f, c.flies) << c.state;
        RunStats_Instance* stats = m_Craft->stats;
        if (c.scores)
        {
            // Each frame counts what the flight moved before it: up to the last frame's start.
            const double counted = double(stats->lastX - x);
            EXPECT_GT(counted, 100.0) << c.state;
            EXPECT_NEAR(stats->distance - 100.0, counted, 1e-3) << c.state;
            // Half a point a unit at multiplier 2: the distance itself, whole points and a fraction.
            EXPECT_NEAR(double(stats->score) + stats->scoreFraction, counted, 1e-3 * counted) << c.state;
            EXPECT_EQ(stats->wholeDistance, int32_t(std::floor(stats->distance))) << c.state;
            // The label on every other frame, grouped by thousands.
            EXPECT_NEAR(double(labels), 15.0, 1.0) << c.state;
            std::string digits = shown;
            digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
            EXPECT_LE(std::stoll(digits), stats->score) << shown;
            EXPECT_GT(std::stoll(digits), stats->score - stats->score / 10) << shown;
        }
        else
        {
            EXPECT_EQ(stats->score, 0) << c.state;
            EXPECT_EQ(stats->distance, 100.0) << c.state;
            EXPECT_EQ(labels, 0u) << c.state;
        }
    }
}

TEST_F(PlayerCraftRunTest, ASteadyFlyingFrameMakesNoCollectorGarbage)
{
    // Steady flight, steered or not, with the game core's catalog and progress or without them (the
    // benchmark's session has neither). Only a frame whose score label shows a new score may make a
    // text; every other frame of PlayerCraft.Update makes no managed object at all.
    const struct { float stick; bool progression; } cases[] = {{0.0f, true}, {1.0f, true}, {0.0f, false}, {-1.0f, false}};
    for (const auto& c : cases)
    {
        m_Session->progression = c.progression ? m_Catalog : nullptr;
        m_Session->progress = c.progression ? m_Progress : nullptr;
        StartScoring(1);
        m_Craft->distanceScoreFactor = 0.01f;
        m_Session->state = 1;
        // The frames are the craft's own calls: the scene's other scripts are not measured.
        Behaviour_set_enabled(m_Craft, 0, nullptr);
        m_Craft->stats->lastX = Position().x;
        int32_t steadyFrames = 0, labelFrames = 0;
        size_t steadyBytes = 0;
        std::string allocating;
        // The first frames make the craft's first texts; a second of flight after them is measured.
        for (int frame = 0; frame < 90; ++frame)
        {
            SetStick(1, 1, c.stick);
            Step(kFlightFrame);
            const ManagedString* label = m_Craft->scoreLabel;
            const size_t before = GCGetTotalAllocatedBytes();
            PlayerCraft_Update(m_Craft, nullptr);
            const size_t made = GCGetTotalAllocatedBytes() - before;
            if (frame < 30)
                continue;
            // A label frame (every other one) whose score moved makes its text: counted apart.
            if (m_Craft->scoreLabel != label)
            {
                ++labelFrames;
                continue;
            }
            ++steadyFrames;
            steadyBytes += made;
            if (made != 0 && allocating.size() < 200)
                allocating += " " + std::to_string(frame) + ":" + std::to_string(made);
        }
        Behaviour_set_enabled(m_Craft, 1, nullptr);
        m_Session->state = 0;
        EXPECT_GT(steadyFrames, 30) << c.stick << " " << c.progression;
        EXPECT_EQ(steadyBytes, 0u) << c.stick << " " << c.progression << " frame:bytes" << allocating;
        // The run scored while it was measured; the label shows the score at its last label frame.
        EXPECT_GT(labelFrames, 0) << c.stick << " " << c.progression;
        EXPECT_LT(labelFrames, steadyFrames) << c.stick << " " << c.progression;
        ASSERT_NE(m_Craft->scoreLabel, nullptr);
        EXPECT_EQ(Game::Utf8(m_Craft->scoreLabel), std::to_string(m_Craft->shownScore)) << c.stick << " " << c.progression;
        EXPECT_EQ(m_Craft->destroyed, 0) << c.stick << " " << c.progression;
    }
}

// The flight's hint: past 500 units with the in-run display hidden the craft sends the pause hint
// to the menus once a run, with the steering hint (hint 0) only while at most one run was started;
// a shown display, or a run short of 500 units, sends nothing.
TEST_F(PlayerCraftRunTest, AHiddenDisplayPastFiveHundredUnitsSendsTheHintOnceWithTheSteeringHintOnAFirstRun)
{
    const struct
    {
        double distance;
        bool hidden;
        int64_t runsStarted;
        size_t hints;
        int32_t shown;  // messages the craft showed
    } cases[] = {{501.0, true, 1, 1, 1}, {501.0, true, 4, 1, 0}, {400.0, true, 1, 0, 0}, {501.0, false, 1, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.distance) + (c.hidden ? " hidden " : " shown ") + std::to_string(c.runsStarted));
        StartScoring(1);
        m_Craft->hintSent = 0;  // as a reset leaves it: a new run
        m_Craft->stats->distance = c.distance;
        ArrayElement<int64_t>(m_Progress->lifetimeEventCounts, kCraftRunStartedEvent) = c.runsStarted;
        GameObject_SetActive(WidgetKit::GameObjectOf(m_Hud), c.hidden ? 0 : 1, nullptr);
        MenuMessages();
        const int32_t serial = m_Craft->messageSerial;
        for (int frame = 0; frame < 4; ++frame)
        {
            m_Craft->stats->distance = c.distance;
            Fly(1, 0.0f);
        }
        EXPECT_EQ(CountOf(MenuMessages(), kRunHudPauseHintMessage), c.hints);
        EXPECT_EQ(m_Craft->messageSerial - serial, c.shown);
        GameObject_SetActive(WidgetKit::GameObjectOf(m_Hud), 1, nullptr);
    }
}

// The world controller's world decides the reset's start and the bank effects: a world that skips
// its intro starts two patterns (1,920 units) past the spawn point, and one with the alternate
// base banks with set B.
TEST_F(PlayerCraftRunTest, ASkipIntroWorldStartsTwoPatternsOnAndAnAlternateBaseWorldBanksWithSetB)
{
    GameObject_Instance* effects[4];
    for (int i = 0; i < 4; ++i)
        effects[i] = NewObject(("BankEffect" + std::to_string(i)).c_str());
    m_Craft->bankEffectsB = NewManagedArray(ArrayClassOf(&GameObject_Class), 2);
    for (int i = 0; i < 2; ++i)
    {
        ArrayStoreReference(m_Craft->bankEffectsA, i, effects[i]);
        ArrayStoreReference(m_Craft->bankEffectsB, i, effects[2 + i]);
    }
    WorldController_Instance* controller = CraftTests::MakeRunningWorld(NewObject("RunningWorld"));
    controller->world = NewWorldData();
    m_Session->startPosition = Vector3{5.0f, 7.0f, -2.0f};
    m_Session->startRotation = Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr);
    const struct
    {
        bool skipIntro, alternateBase;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.skipIntro ? "skip_intro " : "") + (c.alternateBase ? "useAlternateBase" : ""));
        controller->world->skip_intro = c.skipIntro ? 1 : 0;
        controller->world->useAlternateBase = c.alternateBase ? 1 : 0;
        StartScoring(1);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(ArrayElement<GameObject_Instance*>(m_Craft->bankEffects, i), effects[(c.alternateBase ? 2 : 0) + i]) << i;
        PlayerCraft_Reset(m_Craft, NewRunStats(), m_Settings, nullptr);
        Vector3 start;
        Quaternion rotation;
        GameSession_GetStartPose(m_Session, &start, &rotation, nullptr);
        EXPECT_FLOAT_EQ(Position().x, start.x + (c.skipIntro ? 1920.0f : 0.0f));
        EXPECT_FLOAT_EQ(Position().z, start.z);
    }
}

// A chance object the craft flies into stops the craft; another collider touching it changes nothing.
TEST_F(PlayerCraftRunTest, TheCraftTouchingAChanceObjectStops)
{
    StartScoring(1);
    ASSERT_EQ(m_Session->craft, m_Craft);
    GameObject_Instance* portal = NewObject("Portal");
    auto* chance = static_cast<ChanceWorldObject_Instance*>(GameObject_AddComponent(portal, TypeFromHandle(&ChanceWorldObject_Class), nullptr));
    ASSERT_NE(chance, nullptr);
    GameObject_Instance* rock = Box("Rock", Vector3{0.0f, 0.0f, 50.0f}, Vector3{1.0f, 1.0f, 1.0f}, false);
    ChanceWorldObject_OnTriggerEnter(chance, WidgetKit::FindComponent<Collider_Instance>(rock, &Collider_Class), nullptr);
    EXPECT_EQ(m_Craft->stopped, 0) << "only the craft's own collider counts";
    ChanceWorldObject_OnTriggerEnter(chance, m_Controller, nullptr);
    EXPECT_NE(m_Craft->stopped, 0);
}
