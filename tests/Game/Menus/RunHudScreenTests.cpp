// The in-run display on the menu scene with its whole widget tree: the start without a session
// (placeholder goal rows, a reset strip), the strip's steps and its sequence on virtual time (and
// the cells answering them through the kit's activation and tweens),
// counter rows, goal rows from the progress, popups, the score anchor, the pause panel's focus and
// labels, the run's restore and the touch-only controls.
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Platform/WidgetKit/KitActivateOnClick.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Mono/ScriptBindings/ApplicationScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Menus/MenuTestScene.h"
#include "tests/Game/Menus/RunHudFixture.h"

using namespace VexelEngine;

namespace
{
    int32_t s_HudPlatform = 0;
    int32_t HudPlatform() { return s_HudPlatform; }
    ManagedBool s_HudPressure = 0;
    ManagedBool HudPressure() { return s_HudPressure; }
    void HudListenerPause(ManagedBool) {}

    using Events = std::vector<std::string>;

    class RunHudScreenTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            s_HudPlatform = 1;
            s_HudPressure = 0;
            RegisterInternalCallDouble<InternalCalls::Application_get_platform>(&HudPlatform);
            RegisterInternalCallDouble<InternalCalls::Input_get_touchPressureSupported>(&HudPressure);
            RegisterInternalCallDouble<InternalCalls::AudioListener_set_pause>(&HudListenerPause);
            m_Parts = BuildRunHudForTest(m_Screens);
            m_Hud = m_Parts.hud;
        }
        void TearDown() override
        {
            if (WidgetKit::Alive(m_Hud) && WidgetKit::Alive(m_Hud->cellTemplate))
                Object_DestroyImmediate(nullptr, m_Hud->cellTemplate, nullptr);
            for (GameObject_Instance* object : {m_SessionObject, m_CraftObject})
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            GameSessionStatics()->instance = nullptr;
            RegisterInternalCallDouble<InternalCalls::Application_get_platform>(&ApplicationScriptBindings::get_platform);
            MenuSceneTest::TearDown();
        }

        // Activates the screen; its start runs in the next frame.
        void Start()
        {
            GameObject_SetActive(m_Parts.root, 1, nullptr);
            RunFrame();
            TakeGameTestEvents();
        }
        // A session the screen finds (not started: its own start-up is not under test), in a run.
        GameSession_Instance* AddSession()
        {
            m_SessionObject = NewObject("HudSession", nullptr);
            GameObject_SetActive(m_SessionObject, 0, nullptr);
            m_Session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
            GameSessionStatics()->instance = m_Session;
            m_Session->state = 1;
            return m_Session;
        }
        // A catalog with goals 0..2 named "goal0".."goal2" and a progress; the craft alive.
        void AddProgressAndCraft()
        {
            GameSession_Instance* session = m_Session != nullptr ? m_Session : AddSession();
            auto* catalog = Add<ProgressionCatalog_Instance>(m_SessionObject, ProgressionCatalog_Class);
            catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 3);
            for (int32_t i = 0; i < 3; ++i)
            {
                GoalDefinition_Instance* goal = NewGoalDefinition(1, false, 10, 1);
                goal->iconName = ManagedTestText::Text(("goal" + std::to_string(i)).c_str());
                ArrayStoreReference(catalog->goals, i, goal);
            }
            catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), kProgressionItemCount);
            for (int32_t item = 0; item < kProgressionItemCount; ++item)
                ArrayStoreReference(catalog->items, item, NewItemDefinition(item));
            session->progression = catalog;
            catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), 0);
            catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 0);
            session->progress = NewPlayerProgress();
            ProgressionCatalog_InitProgress(catalog, session->progress, nullptr);
            m_CraftObject = NewObject("HudCraft", nullptr);
            GameObject_SetActive(m_CraftObject, 0, nullptr);
            m_Craft = Add<PlayerCraft_Instance>(m_CraftObject, PlayerCraft_Class);
            m_Craft->stats = NewRunStats();
            session->craft = m_Craft;
        }
        void Unlock(int32_t item, bool on) { ArrayElement<ManagedBool>(m_Session->progress->unlocked, item) = on ? 1 : 0; }

        Transform_Instance* Cell(int32_t i) { return RunHudScreen_CellAt(m_Hud, i); }
        GameObject_Instance* Part(int32_t cell, const char* name)
        {
            return WidgetKit::GameObjectOf(Transform_Find(Cell(cell), ManagedTestText::Text(name), nullptr));
        }
        RunHudGoalRow_Instance* GoalRow(int32_t i) { return ArrayElement<RunHudGoalRow_Instance*>(m_Hud->goalRows, i); }
        RunHudCounterRow_Instance* CounterRow(int32_t i) { return ArrayElement<RunHudCounterRow_Instance*>(m_Hud->counterRows, i); }
        int32_t CellTotal() { return Transform_get_childCount(WidgetKit::TransformOf(m_Hud->cellContainer), nullptr); }
        // Frames of 1/60 s until the total time has passed.
        void Frames(double seconds)
        {
            for (int i = 0, n = int(seconds * 60.0 + 0.5); i < n; ++i)
                RunFrame(1.0 / 60.0);
        }

        RunHudTestParts m_Parts;
        RunHudScreen_Instance* m_Hud = nullptr;
        GameObject_Instance* m_SessionObject = nullptr;
        GameObject_Instance* m_CraftObject = nullptr;
        GameSession_Instance* m_Session = nullptr;
        PlayerCraft_Instance* m_Craft = nullptr;
    };
}

TEST_F(RunHudScreenTest, StartedAloneItShowsThePlaceholderGoalsAndAResetStripOfFiveCells)
{
    // Cells a previous strip left lit and coloured are put back too.
    Start();
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{m_Hud}) << "the start stacks the screen";
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(RunHudActive(GoalRow(i)->row));
        EXPECT_TRUE(RunHudActive(WidgetKit::GameObjectOf(GoalRow(i)->goalIcon)));
        EXPECT_EQ(ManagedTestText::Utf8(KitSprite_get_spriteName(GoalRow(i)->goalIcon, nullptr)), kRunHudPlaceholderSprite);
    }
    // The template left the screen, hidden; the container holds five clones, each reset.
    EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(m_Hud->cellTemplate), nullptr), nullptr);
    EXPECT_FALSE(RunHudActive(m_Hud->cellTemplate));
    ASSERT_EQ(CellTotal(), 5);
    for (int32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(RunHudActive(WidgetKit::GameObjectOf(Cell(i))));
        EXPECT_FALSE(RunHudActive(Part(i, kRunHudCellLitName)));
        auto* base = WidgetKit::FindComponent<KitWidget_Instance>(Part(i, kRunHudCellBaseName), &KitWidget_Class);
        const Color color = KitWidget_get_color(base, nullptr);
        EXPECT_EQ(color.r + color.g + color.b, 0.0f);
        EXPECT_EQ(color.a, 1.0f);
        EXPECT_EQ(Transform_get_localScale(Cell(i), nullptr).x, 2.0f) << "the template's scale";
    }
    EXPECT_TRUE(RunHudActive(m_Hud->pauseButton));
    EXPECT_FALSE(RunHudActive(m_Hud->pressureButton)) << "no touch pressure on this device";
    EXPECT_FALSE(RunHudActive(m_Hud->valuePopupTemplate));
    // Filling again, or resetting, adds no cell to a full container.
    RunHudScreen_FillCells(m_Hud, nullptr);
    RunHudScreen_ResetCells(m_Hud, nullptr);
    EXPECT_EQ(CellTotal(), 5);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RunHudScreenTest, FiveStepsLightCellsZeroToFourAndTheSixthWaitsForTheSequence)
{
    Start();
    ListenToRunHudCells(m_Hud);
    for (int32_t i = 0; i < 5; ++i)
        RunHudScreen_StepCoroutine(m_Hud, nullptr);
    // The fifth cell lights before the sequence, which starts on the first cell at once.
    EXPECT_EQ(TakeGameTestEvents(), (Events{"cell0 one clicked CellPlay", "cell1 one clicked CellPlay", "cell2 one clicked CellPlay",
                                            "cell3 one clicked CellPlay", "cell4 one clicked CellPlay", "cell0 sequence clicked CellSequence"}));
    EXPECT_EQ(m_Hud->cellStep, 0);
    EXPECT_NE(m_Hud->cellSequence, 0);
    RunHudScreen_StepCoroutine(m_Hud, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), Events{}) << "the sixth step waits";
    // The sequence walks the cells 0.15 s apart; cell 0 lights again only once it has ended, about
    // 0.75 s after it began.
    Events seen;
    int sequenceEndFrame = -1;
    int lightFrame = -1;
    for (int frame = 1; frame <= 60; ++frame)
    {
        RunFrame(1.0 / 60.0);
        for (const std::string& event : TakeGameTestEvents())
        {
            seen.push_back(event);
            if (event == "cell0 one clicked CellPlay")
                lightFrame = frame;
        }
        if (m_Hud->cellSequence == 0 && sequenceEndFrame < 0)
            sequenceEndFrame = frame;
    }
    EXPECT_EQ(seen, (Events{"cell1 sequence clicked CellSequence", "cell2 sequence clicked CellSequence", "cell3 sequence clicked CellSequence",
                            "cell4 sequence clicked CellSequence", "cell0 one clicked CellPlay"}));
    // Each 0.15 s wait ends on the first frame past it: 5 waits of 9 or 10 frames.
    EXPECT_GE(sequenceEndFrame, 45);
    EXPECT_LE(sequenceEndFrame, 51);
    EXPECT_GE(lightFrame, sequenceEndFrame);
    EXPECT_LE(lightFrame, sequenceEndFrame + 1);
    EXPECT_EQ(m_Hud->cellStep, 1);
}

// The cells answering their play targets through the kit, as the game data's do: the single target
// shows the lit marker and pops it from 1.6 times down to its size; the sequence target flashes the
// base gold back to black. Each clone's targets act on that clone's own marker and base.
TEST_F(RunHudScreenTest, CellsAnswerTheirPlayTargetsThroughTheKitEachOnItsOwnParts)
{
    Transform_Instance* templ = WidgetKit::TransformOf(m_Hud->cellTemplate);
    auto part = [&](const char* name) { return WidgetKit::GameObjectOf(Transform_Find(templ, ManagedTestText::Text(name), nullptr)); };
    GameObject_Instance* lit = part(kRunHudCellLitName);
    GameObject_Instance* base = part(kRunHudCellBaseName);
    GameObject_SetActive(lit, 0, nullptr);
    auto tween = [&](GameObject_Instance* object, int32_t property, Vector4 from, Vector4 to, float duration) {
        auto* made = Add<KitTween_Instance>(object, KitTween_Class);
        ASSERT_NE(made, nullptr);
        made->property = property;
        made->from = from;
        made->to = to;
        made->duration = duration;
        Behaviour_set_enabled(made, 0, nullptr);
    };
    tween(lit, kKitTweenScale, Vector4{1.6f, 1.6f, 1.0f, 0.0f}, Vector4{1.0f, 1.0f, 1.0f, 0.0f}, 0.2f);
    tween(base, kKitTweenColor, Vector4{1.0f, 0.8f, 0.2f, 1.0f}, Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.45f);
    auto play = [&](GameObject_Instance* object, GameObject_Instance* target) {
        auto* made = Add<KitPlayTweenOnClick_Instance>(object, KitPlayTweenOnClick_Class);
        ASSERT_NE(made, nullptr);
        made->tweenTarget = target;
        made->resetOnPlay = 1;
    };
    auto* show = Add<KitActivateOnClick_Instance>(part(kRunHudCellPlayName), KitActivateOnClick_Class);
    ASSERT_NE(show, nullptr);
    show->target = lit;
    play(part(kRunHudCellPlayName), lit);
    play(part(kRunHudCellSequenceName), base);
    Start();
    auto scale = [&](int32_t cell) { return Transform_get_localScale(WidgetKit::TransformOf(Part(cell, kRunHudCellLitName)), nullptr).x; };
    auto baseColour = [&](int32_t cell) {
        const Color c = WidgetKit::FindComponent<KitWidget_Instance>(Part(cell, kRunHudCellBaseName), &KitWidget_Class)->color;
        return std::vector<float>{c.r, c.g, c.b};
    };
    const std::vector<float> black{0.0f, 0.0f, 0.0f}, gold{1.0f, 0.8f, 0.2f};

    RunHudScreen_StepCoroutine(m_Hud, nullptr);
    EXPECT_TRUE(RunHudActive(Part(0, kRunHudCellLitName)));
    EXPECT_FALSE(RunHudActive(Part(1, kRunHudCellLitName))) << "only the stepped cell";
    EXPECT_FALSE(GameObject_get_activeSelf(lit, nullptr) != 0) << "the template's marker stays hidden";
    EXPECT_FLOAT_EQ(scale(0), 1.6f);
    Frames(0.1);
    EXPECT_GT(scale(0), 1.0f);
    EXPECT_LT(scale(0), 1.6f) << "popping";
    Frames(0.15);
    EXPECT_FLOAT_EQ(scale(0), 1.0f);

    // The fifth step starts the sequence on cell 0 at once; the others flash as it reaches them.
    for (int32_t i = 1; i < 5; ++i)
        RunHudScreen_StepCoroutine(m_Hud, nullptr);
    EXPECT_EQ(baseColour(0), gold);
    EXPECT_EQ(baseColour(1), black);
    Frames(0.2);
    EXPECT_NE(baseColour(1), black) << "the sequence has reached cell 1";
    Frames(1.0);
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(RunHudActive(Part(i, kRunHudCellLitName))) << i;
        EXPECT_FLOAT_EQ(scale(i), 1.0f) << i;
        EXPECT_EQ(baseColour(i), black) << i << ": the flash ends black";
    }
    // A second light of a cell pops again from the start.
    RunHudScreen_ResetCells(m_Hud, nullptr);
    EXPECT_FALSE(RunHudActive(Part(0, kRunHudCellLitName)));
    RunHudScreen_StepCoroutine(m_Hud, nullptr);
    EXPECT_TRUE(RunHudActive(Part(0, kRunHudCellLitName)));
    EXPECT_FLOAT_EQ(scale(0), 1.6f);
}

TEST_F(RunHudScreenTest, AResetDuringTheSequenceLetsTheNextStepLightAtOnce)
{
    Start();
    ListenToRunHudCells(m_Hud);
    for (int32_t i = 0; i < 5; ++i)
        RunHudScreen_StepCoroutine(m_Hud, nullptr);
    Frames(0.2);
    TakeGameTestEvents();
    // A scrape resets the strip mid-sequence: the stopped sequence leaves no wait behind.
    RunHudScreen_ResetCells(m_Hud, nullptr);
    EXPECT_EQ(m_Hud->cellSequence, 0);
    EXPECT_EQ(m_Hud->cellStep, 0);
    RunHudScreen_StepCoroutine(m_Hud, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), Events{"cell0 one clicked CellPlay"});
    Frames(1.0);
    EXPECT_EQ(TakeGameTestEvents(), Events{}) << "the stopped sequence plays no further cell";
}

TEST_F(RunHudScreenTest, CounterRowsShowTheirPartsByCountAndCapacity)
{
    Start();
    const struct
    {
        int32_t row, current, capacity;
        bool shown, capacityShown;
        const char* text;
    } cases[] = {
        {0, 0, 2, false, true, "0/2"},
        {0, 3, 0, true, false, "3/0"},
        {1, 1, 3, true, true, "1/3"},
        {1, 12, 3, true, true, "12/3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.current) + " " + std::to_string(c.capacity));
        RunHudScreen_SetRow(m_Hud, c.row, c.current, c.capacity, nullptr);
        RunHudCounterRow_Instance* row = CounterRow(c.row);
        EXPECT_EQ(RunHudActive(row->icon), c.shown);
        EXPECT_EQ(RunHudActive(WidgetKit::GameObjectOf(row->countLabel)), c.shown);
        EXPECT_EQ(RunHudLabelText(row->countLabel), c.text) << "the text is set even when hidden";
        EXPECT_EQ(RunHudActive(row->capacity), c.capacityShown);
    }
    EXPECT_TRUE(Errors().empty());
    // Row 2 has no record, row 7 is past the array, row 1's label is gone: each is said, nothing
    // else changes.
    Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(CounterRow(1)->countLabel), nullptr);
    for (int32_t row : {2, 7, 1, -1})
        RunHudScreen_SetRow(m_Hud, row, 1, 1, nullptr);
    EXPECT_EQ(Errors().size(), 4u);
    EXPECT_EQ(LoggedWith(std::string(kRunHudRowErrorStart) + "7" + kRunHudRowErrorEnd).size(), 1u);
    EXPECT_TRUE(RunHudActive(CounterRow(1)->icon)) << "from the last good call";
}

TEST_F(RunHudScreenTest, GoalRowsFollowTheSlotsAndGoalsOfTheProgress)
{
    AddProgressAndCraft();
    Start();
    PlayerProgress_Instance* progress = m_Session->progress;
    // Slots: item 8 gives 3, else 7 gives 2, else 5 gives 1; a slot below 0 has no icon.
    const struct
    {
        std::vector<int32_t> items;
        int32_t goals[3];
        int32_t rowsShown;
        const char* icons[3];
    } cases[] = {
        {{}, {0, 1, 2}, 0, {"goal0", "goal1", "goal2"}},
        {{kItemLoadoutSlot1}, {2, -1, -1}, 1, {"goal2", nullptr, nullptr}},
        {{kItemLoadoutSlot2}, {1, 0, -1}, 2, {"goal1", "goal0", nullptr}},
        {{kItemLoadoutSlot1, kItemLoadoutSlot2, kItemLoadoutSlot3}, {-1, 2, 0}, 3, {nullptr, "goal2", "goal0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rowsShown);
        for (int32_t item : {kItemLoadoutSlot1, kItemLoadoutSlot2, kItemLoadoutSlot3})
            Unlock(item, false);
        for (int32_t item : c.items)
            Unlock(item, true);
        for (int32_t i = 0; i < 3; ++i)
            ArrayElement<int32_t>(progress->goalSlots, i) = c.goals[i];
        RunHudScreen_FillGoalRows(m_Hud, nullptr);
        for (int32_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(RunHudActive(GoalRow(i)->row), i < c.rowsShown);
            EXPECT_EQ(RunHudActive(WidgetKit::GameObjectOf(GoalRow(i)->goalIcon)), c.icons[i] != nullptr);
            if (c.icons[i] != nullptr)
            {
                EXPECT_EQ(ManagedTestText::Utf8(KitSprite_get_spriteName(GoalRow(i)->goalIcon, nullptr)), c.icons[i]);
            }
        }
    }
    // A goal index past the catalog is the table's fault: the runtime's index error.
    ArrayElement<int32_t>(progress->goalSlots, 0) = 3;
    EXPECT_THROW(RunHudScreen_FillGoalRows(m_Hud, nullptr), KavrelExceptionWrapper);
}

TEST_F(RunHudScreenTest, WithASessionTheStartShowsTheUnlockObjectOnlyForTheStreakItem)
{
    for (bool unlocked : {false, true})
    {
        SCOPED_TRACE(unlocked);
        AddProgressAndCraft();
        Unlock(2, unlocked);
        if (unlocked)
        {
            Object_DestroyImmediate(nullptr, m_Hud->cellTemplate, nullptr);
            Object_DestroyImmediate(nullptr, m_Parts.root, nullptr);
            m_Parts = BuildRunHudForTest(m_Screens);
            m_Hud = m_Parts.hud;
        }
        Start();
        EXPECT_EQ(RunHudActive(m_Hud->unlockObject), unlocked);
        // With a session the start leaves the goal rows for the run's start.
        EXPECT_EQ(KitSprite_get_spriteName(GoalRow(0)->goalIcon, nullptr), nullptr);
        Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
        Object_DestroyImmediate(nullptr, m_CraftObject, nullptr);
        m_Session = nullptr;
    }
}

TEST_F(RunHudScreenTest, APopupShowsTheValueWhereTheTemplateIsAndGoesAfterASecond)
{
    Start();
    Transform_set_localPosition(WidgetKit::TransformOf(m_Hud->valuePopupTemplate), Vector3{30.0f, 40.0f, 0.0f}, nullptr);
    RunHudScreen_ShowValuePopup(m_Hud, 300, nullptr);
    RunHudScreen_ShowValuePopup(m_Hud, 1234567, nullptr);
    RunHudScreen_ShowValuePopup(m_Hud, 0, nullptr);
    EXPECT_EQ(RunHudPopupTexts(m_Parts), (Events{"300", "1234567", "0"}));
    Transform_Instance* first = Transform_GetChild(WidgetKit::TransformOf(m_Parts.popupParent), 1, nullptr);
    EXPECT_EQ(Transform_get_localPosition(first, nullptr).x, 30.0f);
    EXPECT_EQ(Transform_get_localPosition(first, nullptr).y, 40.0f);
    EXPECT_TRUE(Errors().empty()) << "each clone answered the play message";
    Frames(0.9);
    EXPECT_EQ(RunHudPopupTexts(m_Parts).size(), 3u);
    Frames(0.2);
    EXPECT_EQ(RunHudPopupTexts(m_Parts), Events{}) << "each has had its second";
    EXPECT_FALSE(RunHudActive(m_Hud->valuePopupTemplate));
}

TEST_F(RunHudScreenTest, TheScoreAnchorShiftsOnlyPastTheThreshold)
{
    Start();
    Transform_set_localPosition(m_Hud->scoreAnchor, Vector3{-7.0f, 12.0f, 3.0f}, nullptr);
    // Threshold 4, 10 a character; the anchor keeps its y and z goes to 0 once it moves.
    const struct { const char* text; float x, z; } cases[] = {{"", -7.0f, 3.0f}, {"1234", -7.0f, 3.0f}, {"12345", 10.0f, 0.0f}, {"1,234,567", 50.0f, 0.0f}, {"12", 50.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        UILabel_set_text(m_Hud->scoreLabel, ManagedTestText::Text(c.text), nullptr);
        RunFrame();
        const Vector3 at = Transform_get_localPosition(m_Hud->scoreAnchor, nullptr);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, 12.0f);
        EXPECT_EQ(at.z, c.z);
    }
}

TEST_F(RunHudScreenTest, PausingARunRefreshesThePanelAndFocusesResume)
{
    AddSession();
    m_Hub->runHud = m_Hud;
    m_Session->menuHub = m_Hub;
    m_Session->menuRootObject = m_Root;
    Start();
    EXPECT_EQ(MenuScreen_GetDefaultControl(m_Hud), nullptr) << "not paused";
    UILabel_set_text(m_Hud->viewLabel, ManagedTestText::Text("unchanged"), nullptr);
    // The view label follows the camera mode: 1 and 0 have their texts, others leave it.
    const struct { int32_t mode, setting; const char* view; } cases[] = {
        {2, 0, "unchanged"}, {1, 1, kRunHudViewTexts[0]}, {0, 0, kRunHudViewTexts[1]}, {5, 1, kRunHudViewTexts[1]}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        m_Session->viewMode = c.mode;
        m_Session->pressureTouchOption = c.setting;
        MenuHub_SelectObject(nullptr, nullptr, nullptr);
        GameSession_SetPaused(m_Session, 1, nullptr);
        EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), m_Hud->resumeControl);
        EXPECT_EQ(MenuScreen_GetDefaultControl(m_Hud), m_Hud->resumeControl);
        EXPECT_EQ(RunHudLabelText(m_Hud->viewLabel), c.view);
        EXPECT_EQ(RunHudLabelText(m_Hud->settingLabel), kCraftModeTexts[c.setting]);
        // The resume control's click ends the pause.
        KitEventListener_OnClick(KitEventListener_Get(nullptr, m_Hud->resumeControl, nullptr), nullptr);
        EXPECT_EQ(GameSession_IsPaused(m_Session, nullptr), 0);
    }
    // The pause button's click pauses.
    KitEventListener_OnClick(KitEventListener_Get(nullptr, m_Hud->pauseButton, nullptr), nullptr);
    EXPECT_EQ(GameSession_IsPaused(m_Session, nullptr), 1);
    GameSession_SetPaused(m_Session, 0, nullptr);
}

TEST_F(RunHudScreenTest, QuitAsksFirstAndNoLeavesTheRun)
{
    AddSession();
    Start();
    GameSession_SetPaused(m_Session, 1, nullptr);
    KitEventListener_OnClick(KitEventListener_Get(nullptr, m_Hud->quitButton, nullptr), nullptr);
    ASSERT_TRUE(Active(WidgetKit::GameObjectOf(m_Box)));
    EXPECT_EQ(RunHudLabelText(m_Box->titleLabel), ManagedTestText::Utf8(TextTable_Get(nullptr, ManagedTestText::Text(kTextRunQuitTitle), 0, nullptr)));
    EXPECT_EQ(RunHudLabelText(m_Box->textLabel), ManagedTestText::Utf8(TextTable_Get(nullptr, ManagedTestText::Text(kTextRunQuitText), 0, nullptr)));
    // Kind 1: yes and no.
    EXPECT_TRUE(Active(m_Box->buttonA));
    EXPECT_TRUE(Active(m_Box->buttonB));
    EXPECT_FALSE(Active(m_Box->buttonC));
    MessageBox_OnButtonB(m_Box, m_Box->buttonB, nullptr);
    EXPECT_FALSE(Active(WidgetKit::GameObjectOf(m_Box)));
    EXPECT_EQ(GameSession_IsPaused(m_Session, nullptr), 1) << "no: still paused in the run";
    EXPECT_EQ(m_Session->state, 1);
    GameSession_SetPaused(m_Session, 0, nullptr);
}

TEST_F(RunHudScreenTest, ARunsRestoreStopsTheFlashAndPutsThePanelAndStripBack)
{
    Start();
    ListenToRunHudCells(m_Hud);
    auto* tween = Add<KitTween_Instance>(m_Parts.flash, KitTween_Class);
    KitWidget_set_color(m_Hud->flashWidget, Color{0.2f, 0.3f, 0.4f, 0.5f}, nullptr);
    for (int32_t i = 0; i < 5; ++i)
        RunHudScreen_StepCoroutine(m_Hud, nullptr);
    RunHudScreen_StepCoroutine(m_Hud, nullptr);
    GameObject_SetActive(Part(3, kRunHudCellLitName), 1, nullptr);
    TakeGameTestEvents();
    RunHudScreen_Restore(m_Hud, nullptr);
    EXPECT_EQ(Behaviour_get_enabled(tween, nullptr), 0);
    const Color flash = KitWidget_get_color(m_Hud->flashWidget, nullptr);
    EXPECT_EQ(flash.r + flash.g + flash.b + flash.a, 4.0f);
    const Vector3 slide = Transform_get_localPosition(m_Hud->slidePanel, nullptr);
    EXPECT_EQ(slide.x, 0.0f);
    EXPECT_EQ(slide.y, -300.0f);
    EXPECT_FALSE(RunHudActive(Part(3, kRunHudCellLitName)));
    EXPECT_EQ(m_Hud->cellStep, 0);
    EXPECT_EQ(m_Hud->cellSequence, 0);
    EXPECT_EQ(CellTotal(), 5);
}

TEST_F(RunHudScreenTest, TheUseItemButtonAndHintsShowOnlyOnTouchPlatforms)
{
    AddProgressAndCraft();
    Start();
    GameObject_Instance* button = WidgetKit::GameObjectOf(m_Hud->useItemButton);
    const struct { int32_t platform, jumps; bool shown, hints; } cases[] = {
        {8, 1, true, true}, {11, 2, true, true}, {8, 0, false, true}, {1, 1, false, false}, {3, 0, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.platform) + " " + std::to_string(c.jumps));
        s_HudPlatform = c.platform;
        // Off platform the button is left as it was: start from the opposite of the answer.
        GameObject_SetActive(button, c.shown ? 0 : 1, nullptr);
        m_Craft->stats->jumps = c.jumps;
        RunHudScreen_UpdateUseItemButton(m_Hud, nullptr);
        EXPECT_EQ(RunHudActive(button), c.platform == 8 || c.platform == 11 ? c.shown : !c.shown);
        RunHudScreen_ShowMobileHints(m_Hud, nullptr);
        EXPECT_EQ(RunHudActive(m_Hud->mobileHint), c.hints);
        EXPECT_EQ(RunHudScreen_IsMobilePlatform(nullptr, nullptr) != 0, c.hints);
    }
    // Without a craft nothing changes.
    s_HudPlatform = 8;
    GameObject_SetActive(button, 0, nullptr);
    m_Session->craft = nullptr;
    RunHudScreen_UpdateUseItemButton(m_Hud, nullptr);
    EXPECT_FALSE(RunHudActive(button));
}

TEST_F(RunHudScreenTest, TouchPressureShowsThePressureButton)
{
    s_HudPressure = 1;
    Start();
    EXPECT_TRUE(RunHudActive(m_Hud->pressureButton));
}
