// The results screen and its sequence on a small results scene under the menu root: the root
// shows and stacks the screen at a run's end and the sequence runs once per run over; the score's
// count-up (5,000,000 and 0) over 2.0 s ending exactly on the score, grouped in threes as the
// in-run display shows it; the placeholder score and
// texts without a craft; the rank messages; the buttons ready 1.0 s and a few frames after the
// screen shows (the replay button focused unless the highlight was dismissed, the touch button
// hidden without touch pressure); the level-five reveal on a crossing of level 5 only; three
// statistics lines rotating 2, 3, 1, 2; the set-up's cause, new best and score submission.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/ResultsScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Menus/MenuTestScene.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;
using ManagedTestText::Text;
using ManagedTestText::Utf8;

namespace
{
    constexpr double kFrame = 1.0 / 60.0;
    ManagedBool NoTouchPressure() { return 0; }

    class ResultsScreenTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            RegisterInternalCallDouble<InternalCalls::Input_get_touchPressureSupported>(&NoTouchPressure);
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            BuildScreen();
        }
        void TearDown() override
        {
            if (WidgetKit::Alive(m_SessionObject))
                Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
            GameSessionStatics()->instance = nullptr;
            MenuSceneTest::TearDown();
        }

        UILabel_Instance* Label(const char* name, GameObject_Instance* parent)
        {
            return Add<UILabel_Instance>(NewObject(name, parent), UILabel_Class);
        }
        // A label whose object answers the menu root's message (the screen requires a receiver).
        UILabel_Instance* NotifiedLabel(const char* name, GameObject_Instance* parent)
        {
            UILabel_Instance* label = Label(name, parent);
            KitEventListener_Instance* listener = KitEventListener_Get(nullptr, WidgetKit::GameObjectOf(label), nullptr);
            listener->onClick = NewGameTestClickCallback(name);
            return label;
        }

        // The screen with every widget its fields name, inactive under the screens root; the hub's
        // results slot holds it.
        void BuildScreen()
        {
            m_Object = NewObject(kMenuResultsScreenName, m_Screens);
            GameObject_SetActive(m_Object, 0, nullptr);
            m_Results = Add<ResultsScreen_Instance>(m_Object, ResultsScreen_Class);
            m_Score = Label(kResultsScoreLabelName, m_Object);
            m_Results->scoreLabelHolder = m_Score;
            m_Results->messageLabel = NotifiedLabel("Message", m_Object);
            m_Results->statsLabel = NotifiedLabel("Stats", m_Object);
            m_Results->timeLeftLabel = Label("TimeLeft", m_Object);
            m_Results->causeLabel = Label("Cause", m_Object);
            m_Results->newBestLabel = Label("NewBest", m_Object);
            m_Results->levelFiveObject = NewObject("LevelFive", m_Object);
            m_Replay = NewButton(kResultsReplayButtonName, m_Object);
            m_Menu = NewButton(kResultsMenuButtonName, m_Object);
            m_Results->defaultButton = m_Replay;
            m_Results->leaderboardButton = NewButton("Leaderboard", m_Object);
            m_Results->shareButton = NewButton("Share", m_Object);
            m_Results->viewModeButton = NewButton("ViewMode", m_Object);
            m_Results->viewModeLabel = Label("ViewModeLabel", m_Results->viewModeButton);
            m_Results->touchSettingButton = NewButton("TouchSetting", m_Object);
            m_Results->touchSettingLabel = Label("TouchSettingLabel", m_Results->touchSettingButton);
            m_Hub->resultsScreen = m_Results;
            m_Hub->modePanel = m_Object;
        }

        // A session the hub knows, with a craft of the given score when asked; its current world
        // keeps scores on a leaderboard.
        void AddSession(bool craft, int64_t score = 0)
        {
            m_SessionObject = NewObject("Session", nullptr);
            m_Session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            m_Session->menuHub = m_Hub;
            m_Hub->gameManager = m_Session;
            // A main world with goals and a leaderboard.
            GameSession_GetInstance(nullptr, nullptr);
            GameSessionStatics()->builtInWorldsFolder = Text("BuiltIn");
            WorldEntry_Instance* entry = NewWorldEntry();
            entry->location->folder = Text("BuiltIn/Main");
            entry->hasLeaderboard = 1;
            m_Session->currentEntry = entry;
            if (!craft)
                return;
            GameObject_Instance* craftObject = NewObject("Craft", m_SessionObject);
            m_Craft = Add<PlayerCraft_Instance>(craftObject, PlayerCraft_Class);
            Behaviour_set_enabled(m_Craft, 0, nullptr);
            m_Craft->stats = NewRunStats();
            m_Craft->stats->score = score;
            m_Session->craft = m_Craft;
        }

        // The catalog: every level step costs one point and unlocks nothing; goal 0 is worth the
        // given points; the record starts at the level with goal 0 in slot 0, done when asked.
        void AddProgress(int32_t level, int32_t reward, bool done)
        {
            m_Catalog = Add<ProgressionCatalog_Instance>(m_SessionObject, ProgressionCatalog_Class);
            m_Session->progression = m_Catalog;
            m_Catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), 24);
            for (int32_t i = 0; i < 24; ++i)
                ArrayStoreReference(m_Catalog->levels, i, NewLevelEntry({}, 1));
            m_Catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 3);
            ArrayStoreReference(m_Catalog->goals, 0, NewGoalDefinition(kStatLandings, true, 5, reward));
            ArrayStoreReference(m_Catalog->goals, 1, NewGoalDefinition(kStatBounces, true, 50, 1));
            ArrayStoreReference(m_Catalog->goals, 2, NewGoalDefinition(kStatGates, true, 50, 1));
            m_Catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), 0);
            m_Catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 0);
            // A fresh save: an earlier case's record must not come back.
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            m_Record = NewPlayerProgress();
            ProgressionCatalog_InitProgress(m_Catalog, m_Record, nullptr);
            m_Session->progress = m_Record;
            m_Record->level = level;
            m_Record->bankedPoints = 0;
            ArrayElement<int32_t>(m_Record->goalSlots, 0) = 0;
            ArrayElement<int32_t>(m_Record->goalSlots, 1) = -1;
            ArrayElement<int32_t>(m_Record->goalSlots, 2) = -1;
            // The run reached goal 0's target: the sequence's check marks it done.
            if (done)
                ArrayElement<int64_t>(m_Record->goalSlotProgress, 0) = 5;
        }

        // The screen's progress panel as the data holds it: inside the screen, inactive and not yet
        // set up: the level label and pips, the goal rows' grid with row 0 (label, pips' grid,
        // message target), the slot markers and the next button; the pip template (a sprite and a
        // fill toggle) waits under an inactive holder.
        void AddPanel()
        {
            GameObject_Instance* object = NewObject("ProgressPanel", m_Object);
            GameObject_SetActive(object, 0, nullptr);
            m_Panel = Add<ProgressPanel_Instance>(object, ProgressPanel_Class);
            m_Level = Label(kProgressLevelLabelName, object);
            m_Panel->levelPips = NewObject("LevelPips", object);
            Add<KitGrid_Instance>(m_Panel->levelPips, KitGrid_Class);
            GameObject_Instance* rows = NewObject("GoalRows", object);
            m_Panel->goalRowsGrid = Add<KitGrid_Instance>(rows, KitGrid_Class);
            GameObject_Instance* row = NewObject("GoalRow0", rows);
            Label(kProgressRowLabelName, row);
            Add<KitGrid_Instance>(NewObject(kProgressRowPipsName, row), KitGrid_Class);
            KitEventListener_Get(nullptr, NewObject(kProgressRowNotifyName, row), nullptr);
            m_Panel->goalRowPrefab = row;
            for (int32_t i = 0; i < 3; ++i)
                Add<KitSprite_Instance>(NewObject(kProgressMarkerIconName, NewObject(("ItemSlot" + std::to_string(i)).c_str(), object)), KitSprite_Class);
            m_Panel->nextButton = NewButton("ProgressNext", object);
            GameObject_Instance* templates = NewObject("Templates", m_SessionObject);
            GameObject_SetActive(templates, 0, nullptr);
            GameObject_Instance* pip = NewObject("PipTemplate", templates);
            Add<KitSprite_Instance>(pip, KitSprite_Class);
            GameObject_Instance* fill = NewObject(kProgressPipFillName, pip);
            Add<KitToggle_Instance>(fill, KitToggle_Class)->activeSprite = Add<KitSprite_Instance>(fill, KitSprite_Class);
            m_Panel->pipPrefab = pip;
            m_Results->progressPanel = m_Panel;
            // The goal rows' texts: goal 0 counts landings over runs.
            if (m_TextResources == nullptr)
                LoadTextTable(std::string("<texts language=\"English\">\n  <text key=\"") + Utf8(ProgressStatName(kStatLandings)) + kGoalTextSlotSuffix +
                              "\">Land {0} times</text>\n</texts>\n");
        }

        // Runs frames until the condition holds; answers the seconds that took.
        double RunUntil(const std::function<bool()>& condition, double limit = 30.0)
        {
            double elapsed = 0.0;
            while (!condition() && elapsed < limit)
            {
                RunFrame(kFrame);
                elapsed += kFrame;
            }
            return elapsed;
        }
        void Run(double seconds) { RunUntil([] { return false; }, seconds); }

        static std::string Shows(UILabel_Instance* label) { return Utf8(UILabel_get_text(label, nullptr)); }
        bool Shown() const { return Active(m_Object); }

        GameObject_Instance* m_Object = nullptr;
        ResultsScreen_Instance* m_Results = nullptr;
        UILabel_Instance* m_Score = nullptr;
        GameObject_Instance* m_Replay = nullptr;
        GameObject_Instance* m_Menu = nullptr;
        GameObject_Instance* m_SessionObject = nullptr;
        GameSession_Instance* m_Session = nullptr;
        PlayerCraft_Instance* m_Craft = nullptr;
        ProgressionCatalog_Instance* m_Catalog = nullptr;
        PlayerProgress_Instance* m_Record = nullptr;
        ProgressPanel_Instance* m_Panel = nullptr;
        UILabel_Instance* m_Level = nullptr;
    };
}

TEST_F(ResultsScreenTest, TheRootShowsTheResultsAtARunsEndAndTheSequenceRunsOncePerRunOver)
{
    AddSession(true, 40);
    GameSession_SetState(m_Session, 2, nullptr);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(MenuHub_GetTopScreen(nullptr, nullptr), m_Results) << "the root stacks the screen";
    Run(1.2);
    EXPECT_EQ(m_Results->runCounter, 1);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text(kSaveKeyResultsCounter), 0, nullptr), 1);
    // A second activation within the same run over starts nothing.
    GameObject_SetActive(m_Object, 0, nullptr);
    GameObject_SetActive(m_Object, 1, nullptr);
    Run(2.0);
    EXPECT_EQ(m_Results->runCounter, 1);
    // A replay hides the screen; the next run over shows it and runs the sequence again.
    GameSession_SetState(m_Session, 1, nullptr);
    EXPECT_FALSE(Shown());
    GameSession_SetState(m_Session, 2, nullptr);
    EXPECT_TRUE(Shown());
    Run(1.2);
    EXPECT_EQ(m_Results->runCounter, 2);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text(kSaveKeyResultsCounter), 0, nullptr), 2);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ResultsScreenTest, TheScoreCountsUpOverTwoSecondsAndEndsExactlyOnIt)
{
    const struct
    {
        int64_t score;
        const char* shown;
    } cases[] = {{5000000, "5,000,000"}, {0, "0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        AddSession(true, c.score);
        GameSession_SetState(m_Session, 2, nullptr);
        // The label each frame for 2.5 s: the first counted step shows at once.
        auto number = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), ','), text.end());
            return std::stoll(text);
        };
        std::vector<int64_t> shown = {number(Shows(m_Score))};
        for (int frame = 0; frame < 150; ++frame)
        {
            RunFrame(kFrame);
            shown.push_back(number(Shows(m_Score)));
        }
        size_t first = 0;
        while (first < shown.size() && shown[first] != c.score)
            ++first;
        // Rising all the way to the score and staying on it; 5,000,000 reaches it after about
        // 2.0 s of frames of 1/60 s.
        ASSERT_LT(first, shown.size());
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_LE(shown[i - 1], shown[i]) << "at frame " << i;
        for (size_t i = first; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], c.score) << "at frame " << i;
        if (c.score > 0)
        {
            EXPECT_NEAR(double(first), 2.0 / kFrame, 3.0);
            EXPECT_GT(shown[0], 0) << "the initial text never shows for a frame";
            EXPECT_LT(shown[shown.size() / 4], c.score);
        }
        EXPECT_EQ(Shows(m_Score), c.shown);
        Run(1.0);
        EXPECT_EQ(Shows(m_Score), c.shown) << "the count-up has ended";
        GameSession_SetState(m_Session, 0, nullptr);
        Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
        m_Results->lastState = 0;
    }
}

TEST_F(ResultsScreenTest, WithoutACraftTheScoreShowsThePlaceholderAndTheStatisticsTheirFourTexts)
{
    AddSession(false);
    UILabel_set_text(m_Results->newBestLabel, Text("untouched"), nullptr);
    GameSession_SetState(m_Session, 2, nullptr);
    Run(2.5);
    EXPECT_EQ(Shows(m_Score), "12,121,212");
    ASSERT_NE(m_Results->statsLines, nullptr);
    ASSERT_EQ(m_Results->statsLines->GetLength(), 4u);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Utf8(ArrayElement<ManagedString*>(m_Results->statsLines, i)), kResultsNoCraftStats[i]);
    EXPECT_EQ(Shows(m_Results->statsLabel), kResultsNoCraftStats[1]);
    EXPECT_EQ(Shows(m_Results->newBestLabel), "untouched");
    // No goal work: the level-five object shows, the message line says why, the buttons are ready.
    EXPECT_TRUE(Active(m_Results->levelFiveObject));
    EXPECT_EQ(Shows(m_Results->messageLabel), kResultsNoCraftMessage);
    EXPECT_NE(m_Results->buttonsReady, 0);
}

TEST_F(ResultsScreenTest, RanksBelowOneShowTheNoRankTextAndOthersThePrefixAndTheRank)
{
    const struct
    {
        int32_t rank;
        std::string shown;
    } cases[] = {{0, kResultsNoRank}, {-1, kResultsNoRank}, {1, std::string(kResultsRankPrefix) + "1"}, {250, std::string(kResultsRankPrefix) + "250"}};
    GameObject_SetActive(m_Object, 1, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rank);
        UILabel_set_text(m_Results->messageLabel, Text("before"), nullptr);
        ResultsScreen_ShowRank(m_Results, c.rank, nullptr);
        // The message label is told first; the text follows 0.25 s later.
        EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"Message clicked Message"});
        Run(0.2);
        EXPECT_EQ(Shows(m_Results->messageLabel), "before");
        Run(0.1);
        EXPECT_EQ(Shows(m_Results->messageLabel), c.shown);
    }
    // A hidden screen shows its messages at once.
    GameObject_SetActive(m_Object, 0, nullptr);
    ResultsScreen_ShowRank(m_Results, 3, nullptr);
    EXPECT_EQ(Shows(m_Results->messageLabel), std::string(kResultsRankPrefix) + "3");
}

TEST_F(ResultsScreenTest, WithNothingDoneTheButtonsActivateOneSecondAndAFewFramesAfterShowing)
{
    for (const bool dismissed : {true, false})
    {
        SCOPED_TRACE(dismissed ? "highlight dismissed" : "highlight never shown");
        AddSession(true, 10);
        AddProgress(2, 1, false);
        AddPanel();
        m_Results->highlightDismissed = dismissed ? 1 : 0;
        UICameraStatics()->controlScheme = kKitSchemeController;
        MenuHub_SelectObject(nullptr, nullptr, nullptr);
        GameSession_SetState(m_Session, 2, nullptr);
        ASSERT_EQ(m_Results->buttonsReady, 0);
        EXPECT_EQ(MenuScreen_GetDefaultControl(m_Results), nullptr) << "no default control before the buttons are ready";
        const double seconds = RunUntil([&] { return m_Results->buttonsReady != 0; });
        EXPECT_GE(seconds, 1.0);
        EXPECT_LE(seconds, 1.0 + 4.0 * kFrame);
        EXPECT_EQ(MenuScreen_GetDefaultControl(m_Results), m_Replay);
        EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), dismissed ? nullptr : m_Replay);
        // The view-mode button is back; without touch pressure the touch button stays hidden.
        EXPECT_TRUE(Active(m_Results->viewModeButton));
        EXPECT_FALSE(Active(m_Results->touchSettingButton));
        EXPECT_EQ(m_Record->level, 2);
        // The replay button now replays: the session starts a run.
        GameSession_SetState(m_Session, 0, nullptr);
        Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(m_Panel), nullptr);
        m_Results->lastState = 0;
    }
}

TEST_F(ResultsScreenTest, CrossingLevelFiveRevealsTheLevelFiveObjectAndLevelsAboveItDoNot)
{
    const struct
    {
        int32_t level;
        int32_t reward;
        bool revealed;
    } cases[] = {{4, 2, true}, {5, 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        AddSession(true, 10);
        AddProgress(c.level, c.reward, true);
        AddPanel();
        GameSession_SetState(m_Session, 2, nullptr);
        const double seconds = RunUntil([&] { return m_Results->buttonsReady != 0; });
        EXPECT_LT(seconds, 30.0) << "the sequence ends";
        EXPECT_EQ(m_Record->level, 6);
        EXPECT_EQ(Active(m_Results->levelFiveObject), c.revealed);
        // The record was saved with its new level.
        EXPECT_EQ(SaveData_GetInt(nullptr, ProgressionCatalogStatics()->levelKey, 0, nullptr), 6);
        GameSession_SetState(m_Session, 0, nullptr);
        Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(m_Panel), nullptr);
        m_Results->lastState = 0;
    }
}

// The data's panel waits hidden and unset inside the screen: the sequence opens it with the results,
// so its rows exist when the goal animation looks for them, and the done goal's credits bank.
TEST_F(ResultsScreenTest, TheResultsOpenTheirPanelAndADoneGoalsPipsMoveIntoTheLevelRowAndBank)
{
    AddSession(true, 10);
    AddProgress(2, 2, true);
    AddPanel();
    UICameraStatics()->controlScheme = kKitSchemeController;
    GameSession_SetState(m_Session, 2, nullptr);
    GameObject_Instance* panel = WidgetKit::GameObjectOf(m_Panel);
    EXPECT_TRUE(Active(panel)) << "the panel opens with the results";
    EXPECT_NE(m_Panel->initialised, 0);
    EXPECT_FALSE(Active(m_Panel->nextButton)) << "item 5 is locked";

    // The fill of the pip named name under the container is on.
    auto fillOn = [](GameObject_Instance* container, const std::string& name) {
        Transform_Instance* pip = Transform_Find(WidgetKit::TransformOf(container), Text((name + "/" + kProgressPipFillName).c_str()), nullptr);
        auto* fill = pip != nullptr ? WidgetKit::FindComponent<KitToggle_Instance>(WidgetKit::GameObjectOf(pip), &KitToggle_Class) : nullptr;
        return fill != nullptr && KitToggle_get_value(fill, nullptr) != 0;
    };
    Transform_Instance* rowPipsTransform = Transform_Find(WidgetKit::TransformOf(panel), Text("GoalRows/GoalRow0/Pips"), nullptr);
    ASSERT_NE(rowPipsTransform, nullptr);
    GameObject_Instance* rowPips = WidgetKit::GameObjectOf(rowPipsTransform);
    // The first pip leaves the row for the one level pip the next level needs.
    const double moved = RunUntil([&] { return fillOn(m_Panel->levelPips, std::string(kProgressPipPrefix) + "0"); });
    EXPECT_LT(moved, 30.0) << "the level pip never filled";
    EXPECT_EQ(Transform_get_childCount(WidgetKit::TransformOf(rowPips), nullptr), 2) << "the row shows the goal's two pips";
    EXPECT_TRUE(fillOn(rowPips, "0"));
    EXPECT_FALSE(fillOn(rowPips, "1"));
    EXPECT_EQ(m_Results->buttonsReady, 0) << "the sequence is still on the goal";

    RunUntil([&] { return m_Results->buttonsReady != 0; });
    ASSERT_NE(m_Results->buttonsReady, 0);
    // Two pips, one level each: both credited and saved, the level line shows the new level.
    EXPECT_EQ(m_Record->level, 4);
    EXPECT_EQ(m_Record->pendingPoints, 0);
    EXPECT_EQ(SaveData_GetInt(nullptr, ProgressionCatalogStatics()->levelKey, 0, nullptr), 4);
    EXPECT_EQ(Shows(m_Level), std::string(kProgressLevelPrefix) + "4" + kProgressLevelSeparator + "25");
    EXPECT_TRUE(Active(panel));
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), m_Replay) << "the results' own buttons take the focus";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ResultsScreenTest, ThreeStatisticsLinesShowTwoThreeOneTwoForThreeSecondsWithAQuarterBetween)
{
    GameObject_SetActive(m_Object, 1, nullptr);
    m_Results->statsLines = NewManagedArray(ArrayClassOf(&::String_Class), 3);
    for (int32_t i = 0; i < 3; ++i)
        ArrayStoreReference(m_Results->statsLines, i, Text(("line " + std::to_string(i + 1)).c_str()));
    UILabel_set_text(m_Results->statsLabel, Text(""), nullptr);
    MonoBehaviour_StartCoroutine_Name(m_Results, Text(kResultsStatsRoutineName), nullptr);
    // Each change of the label and each message to its object, with its time.
    struct Change
    {
        std::string text;
        double at;
    };
    std::vector<Change> changes;
    std::vector<double> messages;
    std::string last;
    double now = 0.0;
    const double step = 0.05;
    for (const std::string& event : TakeGameTestEvents())
        if (event == "Stats clicked Stats")
            messages.push_back(now);
    while (now < 11.0)
    {
        RunFrame(step);
        now += step;
        for (const std::string& event : TakeGameTestEvents())
            if (event == "Stats clicked Stats")
                messages.push_back(now);
        if (Shows(m_Results->statsLabel) != last)
        {
            last = Shows(m_Results->statsLabel);
            changes.push_back({last, now});
        }
    }
    // Lines 2, 3, 1, 2, each shown for 3.0 s, its label told 0.25 s before it shows (a wait ends
    // on the first frame past it, so each reads up to two frames late).
    const char* const order[] = {"line 2", "line 3", "line 1", "line 2"};
    ASSERT_EQ(changes.size(), 4u);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_NEAR(changes[0].at, 0.25, 0.11);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(changes[i].text, order[i]);
        EXPECT_NEAR(changes[i].at - messages[i], 0.25, 0.11) << i;
        if (i > 0)
        {
            EXPECT_NEAR(messages[i] - changes[i - 1].at, 3.0, 0.11) << i;
        }
    }
}

TEST_F(ResultsScreenTest, TheSetUpShowsTheCauseAndSendsTheScoreOnlyForALeaderboardWorld)
{
    const struct
    {
        const char* what;
        bool available;
        bool leaderboard;
        const char* message;
    } cases[] = {
        {"a leaderboard world", true, true, kResultsSubmitting},
        {"a world without a leaderboard", true, false, ""},
        {"no platform services", false, true, ""},
    };
    AddSession(true, 321);
    auto* services = Add<ScriptedPlatformServices_Instance>(m_SessionObject, ScriptedPlatformServices_Class);
    PlatformServices_SetImplementation(nullptr, services, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        services->available = c.available ? 1 : 0;
        m_Session->currentEntry->hasLeaderboard = c.leaderboard ? 1 : 0;
        UILabel_set_text(m_Results->messageLabel, Text("old"), nullptr);
        TakeGameTestEvents();
        ResultsScreen_Setup(m_Results, Text("Hit the wall"), c.leaderboard ? 1 : 0, nullptr);
        EXPECT_EQ(Shows(m_Results->causeLabel), "Hit the wall");
        EXPECT_EQ(m_Results->newBest != 0, c.leaderboard);
        EXPECT_EQ(Shows(m_Results->messageLabel), c.message) << "set at once";
        const std::vector<std::string> events = TakeGameTestEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "platform SubmitWorldScore"), c.available && c.leaderboard ? 1 : 0);
    }
    PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
}
