// The iOS platform services on the GameKit stand-in: the wake-up and what it hooks, the sign-in's
// outcomes and its real-time limit (also with the game paused), the focus and pause handlers, the
// achievement progress reports, leaderboard pages, the player's rank and score submission.
#include <gtest/gtest.h>
#include <algorithm>
#include "Game/Core/MenuHub.h"
#include "Game/Core/OutsideLimits.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/StatCategories.h"
#include "Game/Services/Plugins/GameCenterOverlay.h"
#include "Platform/GameKit/GameKit.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "tests/Game/Services/IosServicesScene.h"

using namespace VexelEngine;

namespace
{
    using Lines = std::vector<std::string>;

    std::string IosUtf8(ManagedString* text) { return ManagedTestText::Utf8(text); }

    // What the operations' callbacks heard, in order.
    Lines& Heard()
    {
        static Lines heard;
        return heard;
    }
    void HearRank(void*, int32_t rank, int64_t score, const MethodRecord*) { Heard().push_back("rank " + std::to_string(rank) + " score " + std::to_string(score)); }
    void HearDailyRank(void*, int32_t rank, const MethodRecord*) { Heard().push_back("daily rank " + std::to_string(rank)); }
    void HearReported(void*, const MethodRecord*) { Heard().push_back("reported"); }
    void HearFailure(void*, ManagedString* text, const MethodRecord*) { Heard().push_back("failed " + IosUtf8(text)); }
    void HearRows(void*, ManagedObjectHeader* rows, const MethodRecord*)
    {
        auto* list = static_cast<ManagedList*>(rows);
        std::string line = "rows";
        for (int32_t i = 0; i < List_get_Count(list); ++i)
        {
            auto* row = static_cast<ManagedDictionary*>(List_get_Item<ManagedObjectHeader*>(list, i));
            auto text = [&](const char* key) { return IosUtf8(static_cast<ManagedString*>(Hashtable_get_Item(row, ManagedTestText::Text(key), nullptr))); };
            line += " " + text(kScoreRowRankKey) + ":" + text(kScoreRowNameKey) + "=" + text(kScoreRowScoreKey);
        }
        Heard().push_back(line);
    }
    MethodRecord s_HearRank = MakeMethod<&HearRank>("HearRank", kMethodStatic);
    MethodRecord s_HearDailyRank = MakeMethod<&HearDailyRank>("HearDailyRank", kMethodStatic);
    MethodRecord s_HearReported = MakeMethod<&HearReported>("HearReported", kMethodStatic);
    MethodRecord s_HearFailure = MakeMethod<&HearFailure>("HearFailure", kMethodStatic);
    MethodRecord s_HearRows = MakeMethod<&HearRows>("HearRows", kMethodStatic);
    ManagedDelegate* Hearing(MethodRecord& method) { return NewDelegate(&::MulticastDelegate_Class, nullptr, &method); }

    class IosPlatformServicesTest : public IosServicesTest
    {
    protected:
        void SetUp() override
        {
            IosServicesTest::SetUp();
            Heard().clear();
        }
        // Starts the services' routine on them.
        void Start(ManagedObjectHeader* routine) { MonoBehaviour_StartCoroutine(services, routine, nullptr); }
        // Woken and signed in.
        void WakeSignedIn()
        {
            GameKitSetAuthenticationOutcomeForTests(kGameKitSignsIn);
            Wake();
            for (int i = 0; i < 3 && services->readyState.hasValue == 0; ++i)
                Step();
            ASSERT_EQ(services->readyState.hasValue, 1);
            ASSERT_EQ(services->readyState.value, 1);
        }
        size_t TableBuilds() const { return LoggedWith("building the achievement table").size(); }
    };

    struct SignInCase
    {
        const char* name;
        GameKitAuthenticationOutcome outcome;
        float timeScale;
        int readyAfter;  // 1 signed in, 0 refused or timed out
        bool timesOut;
    };

    void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

    class IosSignInTest : public IosPlatformServicesTest, public testing::WithParamInterface<SignInCase>
    {
    };
}

TEST_P(IosSignInTest, TheFirstSignInEndsWithTheReadyStateAndATableOfTheAchievements)
{
    const SignInCase& c = GetParam();
    time->SetTimeScale(c.timeScale);
    GameKitSetAuthenticationOutcomeForTests(c.outcome);
    Wake();
    EXPECT_EQ(services->readyState.hasValue, 0) << "unset while the first attempt runs";
    if (c.timesOut)
    {
        // The login view stays up: 9.9 s of real time leave the state unset, the 10th second ends it.
        for (int i = 0; i < 99; ++i)
            Step(0.1);
        EXPECT_EQ(services->readyState.hasValue, 0) << "still within the limit";
        Step(0.2);
        Step(0.1);
        EXPECT_EQ(LoggedWith("no sign-in answer in time").size(), 1u);
        // An answer after the limit changes nothing.
        GameKitFinishLoginForTests(true);
        Step();
        Step();
    }
    else
        for (int i = 0; i < 3; ++i)
            Step();
    ASSERT_EQ(services->readyState.hasValue, 1);
    EXPECT_EQ(services->readyState.value, c.readyAfter);
    EXPECT_EQ(TableBuilds(), 1u);
    EXPECT_EQ(Dictionary_get_Count(services->achievementTable), kStatCategoryCount) << "every category has its goals";
    NullableBool facade = PlatformServices_GetReadyState(nullptr, nullptr);
    EXPECT_EQ(facade.hasValue, 1);
    EXPECT_EQ(facade.value, c.readyAfter);
}

INSTANTIATE_TEST_SUITE_P(IosServices, IosSignInTest,
                         testing::Values(SignInCase{"SignsIn", kGameKitSignsIn, 1.0f, 1, false}, SignInCase{"Refused", kGameKitRefuses, 1.0f, 0, false},
                                         SignInCase{"NoAnswer", kGameKitShowsLogin, 1.0f, 0, true},
                                         SignInCase{"NoAnswerWhilePaused", kGameKitShowsLogin, 0.0f, 0, true}),
                         [](const testing::TestParamInfo<SignInCase>& info) { return std::string(info.param.name); });

TEST_F(IosPlatformServicesTest, WakeRegistersBuildsTheSavePathAndHooksTheOverlayAndTheShareSheet)
{
    WakeSignedIn();
    EXPECT_EQ(PlatformServicesStatics()->implementation, services);
    EXPECT_EQ(services->initialised, 1);
    EXPECT_EQ(PlatformServices_Shutdown(nullptr, nullptr), 1);
    const std::string path = IosUtf8(services->savePath);
    ASSERT_GE(path.size(), std::string(kIosSaveFileName).size());
    EXPECT_EQ(path.substr(path.size() - std::string(kIosSaveFileName).size()), kIosSaveFileName);
    EXPECT_EQ(OverlayCalls(), Lines{"SetFinishedCallback"}) << "the overlay is initialised once";

    // Each of the three system views' closings clears the kit's input block.
    UICameraStatics()->inputBlocked = 1;
    GameCenterOverlay_OnNativeFinished(nullptr, nullptr);
    EXPECT_EQ(UICameraStatics()->inputBlocked, 0) << "the overlay's Finished";
    UICameraStatics()->inputBlocked = 1;
    ShareSheet_Completed(sheet, ManagedTestText::Text("4"), nullptr);
    EXPECT_EQ(UICameraStatics()->inputBlocked, 0) << "a completed share";
    UICameraStatics()->inputBlocked = 1;
    ShareSheet_Cancelled(sheet, nullptr, nullptr);
    EXPECT_EQ(UICameraStatics()->inputBlocked, 0) << "a cancelled share";
}

TEST_F(IosPlatformServicesTest, ALaterSignInWhileSignedInIsReadyAtOnceAndLeavesTheTable)
{
    WakeSignedIn();
    ManagedDictionary* table = services->achievementTable;
    services->readyState = NullableBool{1, 0};
    Start(PlatformServices_CreateAuthenticateRoutine(nullptr, nullptr));
    EXPECT_EQ(services->readyState.value, 1) << "in the routine's first step";
    Step();
    EXPECT_EQ(services->achievementTable, table);
    EXPECT_EQ(TableBuilds(), 1u);
    EXPECT_EQ(LoggedWith("signed in already").size(), 1u);
}

TEST_F(IosPlatformServicesTest, AMissingShareSheetRegistersTheComponentButNothingElseStarts)
{
    session->shareSheet = nullptr;
    Wake();
    Step();
    EXPECT_EQ(PlatformServicesStatics()->implementation, services) << "registered first";
    EXPECT_EQ(services->initialised, 0);
    EXPECT_EQ(services->readyState.hasValue, 0);
    EXPECT_TRUE(LoggedWith("signing in").empty()) << "no sign-in was started";
    EXPECT_TRUE(OverlayCalls().empty()) << "the overlay is not hooked";
    EXPECT_EQ(PlatformServices_Shutdown(nullptr, nullptr), 0);
    EXPECT_EQ(LoggedWith("NullReferenceException").size(), 1u) << "the wake-up's error is logged";
}

TEST_F(IosPlatformServicesTest, FocusAndPauseFollowThePlatformTheStartUpAndThePressureTouches)
{
    WakeSignedIn();
    struct FocusCase
    {
        int32_t platform;
        bool startedUp;
        bool hasFocus;
        bool dismisses;
        bool clearsBlock;
    };
    const FocusCase cases[] = {
        {8, true, false, true, false},   // losing focus on the iPhone player closes the overlay
        {11, true, false, false, false}, // elsewhere it does not
        {8, true, true, false, true},    // regaining it after start-up clears the input block
        {8, false, true, false, false},  // before start-up it does not
    };
    for (const FocusCase& c : cases)
    {
        OverlayCalls().clear();
        Platform() = c.platform;
        StaticConstructorGuard(&GameSession_Class);
        GameSessionStatics()->isReady = c.startedUp ? 1 : 0;
        UICameraStatics()->inputBlocked = 1;
        IosPlatformServices_OnApplicationFocus(services, c.hasFocus ? 1 : 0, nullptr);
        EXPECT_EQ(OverlayCalls(), c.dismisses ? Lines{"Dismiss"} : Lines{}) << c.platform << " " << c.hasFocus;
        EXPECT_EQ(UICameraStatics()->inputBlocked, c.clearsBlock ? 0 : 1) << c.platform << " " << c.hasFocus << " " << c.startedUp;
    }
    UICameraStatics()->inputBlocked = 0;

    // Without pressure touches every pause and every resume switches the option off; with them
    // the option stays.
    for (bool paused : {true, false, true, false})
    {
        session->pressureTouchOption = 1;
        IosPlatformServices_OnApplicationPause(services, paused ? 1 : 0, nullptr);
        EXPECT_EQ(session->pressureTouchOption, 0) << paused;
    }
    PressureTouches() = true;
    session->pressureTouchOption = 1;
    IosPlatformServices_OnApplicationPause(services, 1, nullptr);
    EXPECT_EQ(session->pressureTouchOption, 1);

    // A resume after start-up restarts the resume sync by its routine's name, which the component
    // answers (a name it lacks would be logged). This scene has no menu root, so the routine's
    // first step, which shows its box, stops on the missing hub: that error shows it ran. The
    // sync itself is tested over a menu scene.
    GameSessionStatics()->isReady = 1;
    IosPlatformServices_OnApplicationPause(services, 0, nullptr);
    IosPlatformServices_OnApplicationPause(services, 0, nullptr);
    Step();
    bool hubMissing = false;
    for (const std::string& error : Errors())
    {
        EXPECT_EQ(error.find("couldn't be started"), std::string::npos) << error;
        hubMissing = hubMissing || error.find(kMenuRootMissing) != std::string::npos;
    }
    EXPECT_TRUE(hubMissing);
}

TEST_F(IosPlatformServicesTest, AStatReportsItsShareOfEveryGoalOfTheCategoryClampedToAHundred)
{
    WakeSignedIn();
    ManagedString* score = ManagedTestText::Text(kStatCategoryKeys[kStatCategoryScore]);
    EXPECT_EQ(PlatformServices_ReportStat(nullptr, score, 250000, 1, nullptr), 0);
    Settle();
    const double expected[] = {100.0, 50.0, 25.0, 5.0, 2.5};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(GameKitReportedPercentForTests(kAchievementGoals[5 + i].id), expected[i]) << kAchievementGoals[5 + i].id;
    EXPECT_EQ(GameKitReportCountForTests(), 5) << "only the category's goals";

    // Zero reports 0 for every goal of a category too; the flag off reports nothing.
    ManagedString* level = ManagedTestText::Text(kStatCategoryKeys[kStatCategoryLevel]);
    PlatformServices_ReportStat(nullptr, level, 0, 1, nullptr);
    Settle();
    EXPECT_EQ(GameKitReportCountForTests(), 10);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(GameKitReportedPercentForTests(kAchievementGoals[i].id), 0.0) << kAchievementGoals[i].id;
    const int reports = GameKitReportCountForTests();
    EXPECT_EQ(PlatformServices_ReportStat(nullptr, level, 25, 0, nullptr), 1);
    Settle();
    EXPECT_EQ(GameKitReportCountForTests(), reports);

    // A key without goals is logged and answered false.
    EXPECT_EQ(PlatformServices_ReportStat(nullptr, ManagedTestText::Text("stat.unknown"), 5, 1, nullptr), 0);
    EXPECT_EQ(LoggedWith("no achievements for the stat stat.unknown").size(), 1u);
}

TEST_F(IosPlatformServicesTest, ReportsBeforeTheTableOrWhileSignedOutReachNoAchievement)
{
    GameKitSetAuthenticationOutcomeForTests(kGameKitRefuses);
    Wake();
    ManagedString* score = ManagedTestText::Text(kStatCategoryKeys[kStatCategoryScore]);
    EXPECT_EQ(PlatformServices_ReportStat(nullptr, score, 250000, 1, nullptr), 0) << "before the first sign-in ends the table is empty";
    Step();
    Step();
    ASSERT_EQ(services->readyState.hasValue, 1);
    ASSERT_EQ(services->readyState.value, 0);
    const size_t linesBefore = Logged().size();
    EXPECT_EQ(PlatformServices_ReportStat(nullptr, score, 250000, 1, nullptr), 0);
    Settle();
    EXPECT_EQ(GameKitReportCountForTests(), 0);
    EXPECT_EQ(Logged().size(), linesBefore + 1) << "one line for the refused report";
    EXPECT_EQ(LoggedWith("signed out").size(), 1u);
}

TEST_F(IosPlatformServicesTest, APageOfScoresAsksForItsRanksAndNamesItsRows)
{
    WakeSignedIn();
    // Thirty friends with scores of today; the game manager's page: today, 0 to 25, friends.
    for (int i = 0; i < 30; ++i)
    {
        const GKPlayer player{"P:" + std::to_string(i), "Flyer" + std::to_string(i)};
        GameKitAddFriendForTests(player);
        GameKitAddScoreForTests(kIosTestBoard, player, 1000 + i);
    }
    WorldEntry_Instance* entry = NewEntry(kIosTestWorldId, "BuiltInWorlds");
    PlatformServices_LoadScores(nullptr, entry, 1, 0, 25, 1, Hearing(s_HearRows), Hearing(s_HearFailure), nullptr);
    Settle();
    ASSERT_EQ(Heard().size(), 1u);
    std::string expected = "rows";
    for (int rank = 1; rank <= 25; ++rank)
        expected += " " + std::to_string(rank) + ":Flyer" + std::to_string(30 - rank) + "=" + std::to_string(1000 + 30 - rank);
    EXPECT_EQ(Heard()[0], expected) << "ranks 1 to 25, best first";

    // A board the service does not know fails through the failure callback.
    Heard().clear();
    PlatformServices_LoadScores(nullptr, NewEntry("Nowhere", "BuiltInWorlds"), 1, 0, 25, 1, Hearing(s_HearRows), Hearing(s_HearFailure), nullptr);
    Settle();
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].rfind("failed ", 0), 0u) << Heard()[0];
}

// A page asked for far more rows than the bound, the best of its players with a 10 MB name: the
// rows stop at the bound and the name is shortened before its row is built.
TEST_F(IosPlatformServicesTest, APageOfScoresIsBoundedInRowsAndNameLengths)
{
    WakeSignedIn();
    const std::string huge(10 * 1024 * 1024, 'N');
    const int32_t players = kOutsideScoreMaxRows + 20;
    for (int32_t i = 0; i < players; ++i)
    {
        const GKPlayer player{"P:" + std::to_string(i), i == players - 1 ? huge : "Flyer" + std::to_string(i)};
        GameKitAddFriendForTests(player);
        GameKitAddScoreForTests(kIosTestBoard, player, 1000 + i);
    }
    PlatformServices_LoadScores(nullptr, NewEntry(kIosTestWorldId, "BuiltInWorlds"), 1, 0, players, 1, Hearing(s_HearRows), Hearing(s_HearFailure), nullptr);
    Settle();
    ASSERT_EQ(Heard().size(), 1u);
    const std::string& rows = Heard()[0];
    const std::string name = huge.substr(0, size_t(kOutsideNameMaxLength) - std::string(kOutsideShortenedMark).size()) + kOutsideShortenedMark;
    EXPECT_EQ(rows.substr(0, 8 + name.size()), "rows 1:" + name + "=") << rows.substr(0, 200);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '='), kOutsideScoreMaxRows) << rows.substr(0, 200);
}

TEST_F(IosPlatformServicesTest, TheRankLookupDeliversTheRankOrZerosAfterFiveSecondsUnanswered)
{
    WakeSignedIn();
    WorldEntry_Instance* entry = NewEntry(kIosTestWorldId, "BuiltInWorlds");
    GameKitAddScoreForTests(kIosTestBoard, GKPlayer{"P:1", "Ace"}, 9000);
    GameKitAddScoreForTests(kIosTestBoard, GKPlayer{"G:7", "Pilot"}, 500);
    Start(PlatformServices_CreateLoadPlayerRankRoutine(nullptr, entry, 0, Hearing(s_HearRank), nullptr));
    Step();
    Step();
    EXPECT_EQ(Heard(), Lines{"rank 2 score 500"}) << "the player's rank on the whole board, behind Ace";

    // Unanswered (the service's completions never run): nothing within 5 s of real time, then
    // (0, 0) with a warning, also with the game paused.
    Heard().clear();
    time->SetTimeScale(0.0f);
    Start(PlatformServices_CreateLoadPlayerRankRoutine(nullptr, entry, 0, Hearing(s_HearRank), nullptr));
    for (int i = 0; i < 49; ++i)
        RunFrame(0.1);
    EXPECT_TRUE(Heard().empty());
    RunFrame(0.2);
    RunFrame(0.1);
    EXPECT_EQ(Heard(), Lines{"rank 0 score 0"});
    EXPECT_EQ(LoggedWith("no answer to the rank lookup in time").size(), 1u);
    EXPECT_EQ(LoggedWith("warning: IosPlatformServices: the player's rank could not be read.").size(), 1u);
}

TEST_F(IosPlatformServicesTest, ASubmittedScoreIsReportedThenItsRankOfTheDayOrMinusOne)
{
    WakeSignedIn();
    WorldEntry_Instance* entry = NewEntry(kIosTestWorldId, "BuiltInWorlds");
    GameKitAddScoreForTests(kIosTestBoard, GKPlayer{"P:1", "Ace"}, 9000);
    Start(PlatformServices_CreateSubmitWorldScoreRoutine(nullptr, entry, 700, Hearing(s_HearReported), Hearing(s_HearDailyRank), Hearing(s_HearFailure), nullptr));
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ(Heard(), (Lines{"reported", "daily rank 2"})) << "behind Ace's 9000";

    Heard().clear();
    GameKitFailEverythingForTests("the service is down");
    Start(PlatformServices_CreateSubmitWorldScoreRoutine(nullptr, entry, 800, Hearing(s_HearReported), Hearing(s_HearDailyRank), Hearing(s_HearFailure), nullptr));
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ(Heard(), (Lines{"reported", "daily rank -1"})) << "the error callback is not used";
}

TEST_F(IosPlatformServicesTest, PlayerProgressReportsTheLevelAndTheBestScoreCappedAtTheIntRange)
{
    WakeSignedIn();
    Step();  // the session's start registers the save keys
    auto* catalog = static_cast<ProgressionCatalog_Instance*>(GameObject_AddComponent(NewObject("Catalog"), TypeFromHandle(&ProgressionCatalog_Class), nullptr));
    catalog->statCount = 0;  // no event statistics to report
    session->progression = catalog;
    PlayerProgress_Instance* progress = NewPlayerProgress();
    progress->level = 10;
    SaveData_SetLong(nullptr, ManagedTestText::Text(kSaveKeyBestScore[0]), int64_t(3000000000), nullptr);

    // Not initialised: nothing at all.
    services->initialised = 0;
    PlatformServices_ReportPlayerProgress(nullptr, progress, nullptr);
    Settle();
    EXPECT_EQ(GameKitReportCountForTests(), 0);

    services->initialised = 1;
    PlatformServices_ReportPlayerProgress(nullptr, progress, nullptr);
    Settle();
    const double level[] = {100.0, 100.0, 100.0 * 10 / 15, 50.0, 40.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(GameKitReportedPercentForTests(kAchievementGoals[i].id), level[i], 1e-4) << kAchievementGoals[i].id;
    for (int i = 5; i < 10; ++i)
        EXPECT_DOUBLE_EQ(GameKitReportedPercentForTests(kAchievementGoals[i].id), 100.0) << "3,000,000,000 reported as the int maximum";
    EXPECT_TRUE(Errors().empty());
}
