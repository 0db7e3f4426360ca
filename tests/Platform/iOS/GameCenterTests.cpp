// The Game Center bridge over the GameKit stand-in: sign-in that succeeds, fails or goes through the
// login view, scores and achievements reported and read back, progress rules against the cache,
// unknown achievements, friends and users, leaderboards, the views and focus, and the reports
// that reach scripts one per player-loop step. A recorder stands in for the script API.
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/Foundation/RunLoop.h"
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"
#include "Runtime/Platform/iOS/GameCenterScriptBindings.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

namespace
{
    class Recorder : public GameCenterScriptCalls
    {
    public:
        void Call(const char* method, int32_t argument) override
        {
            calls.push_back(argument == GameCenterReportQueue::kNoArgument ? std::string(method) : std::string(method) + "(" + std::to_string(argument) + ")");
        }
        void CallWithProfile(const char* method, const GcUserProfileRecord& r, int32_t index) override
        {
            calls.push_back(std::string(method) + "(" + r.userName + "," + r.userID + "," + std::to_string(r.isFriend) + "," + std::to_string(index) + ")");
            EXPECT_NE(r.image, nullptr);
        }
        void CallWithImage(const char* method, Texture2D* image, int32_t index) override
        {
            calls.push_back(std::string(method) + "(" + (image != nullptr ? std::to_string(image->GetStoredWidth()) : "null") + "," + std::to_string(index) + ")");
        }
        void CallWithDescription(const char* method, const GcAchievementDescriptionRecord& r, int32_t index) override
        {
            calls.push_back(std::string(method) + "(" + r.identifier + "," + r.title + "," + std::to_string(r.points) + "," + std::to_string(index) + ")");
        }
        void CallWithAchievements(const char* method, const std::vector<GcAchievementRecord>& records) override
        {
            achievements = records;
            calls.push_back(std::string(method) + "[" + std::to_string(records.size()) + "]");
        }
        void CallWithScores(const char* method, const std::vector<GcScoreRecord>& records) override
        {
            scores = records;
            calls.push_back(std::string(method) + "[" + std::to_string(records.size()) + "]");
        }
        void CallLeaderboardScores(uint32_t board, const std::vector<GcScoreRecord>& records) override
        {
            scores = records;
            calls.push_back("SetScores@" + std::to_string(board) + "[" + std::to_string(records.size()) + "]");
        }
        void CallLeaderboardLocalScore(uint32_t board, const GcScoreRecord& record) override
        {
            calls.push_back("SetLocalScore@" + std::to_string(board) + "(" + std::to_string(record.valueLow) + ")");
        }
        void CallLeaderboardMaxRange(uint32_t board, uint32_t maxRange) override
        {
            calls.push_back("SetMaxRange@" + std::to_string(board) + "(" + std::to_string(maxRange) + ")");
        }
        void CallLeaderboardTitle(uint32_t board, const std::string& title) override
        {
            calls.push_back("SetTitle@" + std::to_string(board) + "(" + title + ")");
        }
        std::string Take()
        {
            std::string joined;
            for (const std::string& c : calls)
                joined += (joined.empty() ? "" : " ") + c;
            calls.clear();
            return joined;
        }
        std::vector<std::string> calls;
        std::vector<GcAchievementRecord> achievements;
        std::vector<GcScoreRecord> scores;
    };

    class GameCenterTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(StartPlatformScriptRuntime());
            RunLoop::Main().UseVirtualClock(true);
            RunLoop::Main().Reset();
            GameKitResetForTests();
            GameCenter::ResetForTests();
            GameCenterReportQueue::ClearForTests();
            m_Saved = GetGameCenterScriptCalls();
            SetGameCenterScriptCalls(&recorder);
            GameKitDefineAchievementForTests({"vexel.first_run", "First run", "Done", "Not yet", false, 10});
            GameKitDefineAchievementForTests({"vexel.level_25", "Top level", "Reached", "Climb", true, 50});
            GameKitDefineLeaderboardForTests("vexel.score", "High scores");
        }
        void TearDown() override
        {
            SetGameCenterScriptCalls(m_Saved);
            GameCenterReportQueue::ClearForTests();
            GameCenter::ResetForTests();
            GameKitResetForTests();
            RunLoop::Main().Reset();
        }
        // The platform's completions, then one player-loop step's report each.
        std::string Completions()
        {
            RunLoop::Main().RunUntilIdle();
            return recorder.Take();
        }
        std::string Frame()
        {
            GameCenterReportQueue::SendOne();
            return recorder.Take();
        }
        void SignIn()
        {
            GameCenter::Authenticate();
            Completions();
            while (GameCenterReportQueue::GetCount() != 0)
                Frame();
            ASSERT_TRUE(GameCenter::IsAuthenticated());
        }

        Recorder recorder;
        GameCenterScriptCalls* m_Saved = nullptr;
    };
}

TEST_F(GameCenterTest, SignInReportsAndReadsBackScoresAndAchievementsOneReportPerFrame)
{
    EXPECT_FALSE(GameCenter::IsAuthenticated());
    EXPECT_EQ(GameCenter::GetUserName(), "Player One");

    GameCenter::Authenticate();
    EXPECT_EQ(recorder.Take(), "");
    EXPECT_EQ(Completions(), "");
    EXPECT_TRUE(GameCenter::IsAuthenticated());
    // Queued behind the answer: the score and the progress, reported in the same frame.
    GameCenter::ReportScore((int64_t(1) << 32) + 7, "vexel.score");
    GameCenter::ReportProgress("vexel.first_run", 100.0);
    EXPECT_EQ(Completions(), "");
    EXPECT_EQ(GameCenterReportQueue::GetCount(), 3u);
    EXPECT_EQ(Frame(), "AuthenticateCallbackWrapper(1)");
    EXPECT_EQ(Frame(), "ScoreCallbackWrapper(1)");
    EXPECT_EQ(Frame(), "ProgressCallbackWrapper(1)");
    EXPECT_EQ(Frame(), "");
    // Signed in already: answered during the call, and the photo is not loaded again.
    GameCenter::Authenticate();
    EXPECT_EQ(recorder.Take(), "AuthenticateCallbackWrapper(1)");

    GameCenter::LoadScores("vexel.score");
    EXPECT_EQ(Completions(), "ScoreLoaderCallbackWrapper[1]");
    ASSERT_EQ(recorder.scores.size(), 1u);
    // 2^32 + 7 arrives as low 7 and high 1, ranked first, from the local player.
    EXPECT_EQ(recorder.scores[0].valueLow, 7);
    EXPECT_EQ(recorder.scores[0].valueHigh, 1);
    EXPECT_EQ(recorder.scores[0].rank, 1);
    EXPECT_EQ(recorder.scores[0].playerID, "G:1");
    EXPECT_EQ(recorder.scores[0].category, "vexel.score");
    EXPECT_EQ(recorder.scores[0].date, 1000);

    GameCenter::LoadAchievements();
    EXPECT_EQ(Completions(), "AchievementCallbackWrapper[1]");
    ASSERT_EQ(recorder.achievements.size(), 1u);
    EXPECT_EQ(recorder.achievements[0].identifier, "vexel.first_run");
    EXPECT_EQ(recorder.achievements[0].percentCompleted, 100.0);
    EXPECT_EQ(recorder.achievements[0].completed, 1);
}

TEST_F(GameCenterTest, FailedSignInReachesTheCallbackWithZeroAndRequestsThenFail)
{
    GameKitSetAuthenticationOutcomeForTests(kGameKitRefuses, "The user cancelled.");
    GameCenter::Authenticate();
    EXPECT_EQ(Completions(), "");
    EXPECT_EQ(Frame(), "AuthenticateCallbackWrapper(0)");
    EXPECT_FALSE(GameCenter::IsAuthenticated());
    // Friends need a signed-in player: answered with 0 at once.
    GameCenter::LoadFriends();
    EXPECT_EQ(recorder.Take(), "FriendsCallbackWrapper(0)");
    GameCenter::ReportScore(5, "vexel.score");
    Completions();
    EXPECT_EQ(Frame(), "ScoreCallbackWrapper(0)");
    EXPECT_EQ(GameKitReportCountForTests(), 0);

    // Without the framework the answer is 0 during the call and the queries are empty.
    GameCenter::ResetForTests();
    GameKitSetInstalledForTests(false);
    GameCenter::Authenticate();
    EXPECT_EQ(recorder.Take(), "AuthenticateCallbackWrapper(0)");
    EXPECT_FALSE(GameCenter::IsAvailable());
    EXPECT_EQ(GameCenter::GetUserID(), "");
    EXPECT_FALSE(GameCenter::IsUnderage());
}

TEST_F(GameCenterTest, LoginViewTakesFocusAndGivesItBack)
{
    GameKitSetAuthenticationOutcomeForTests(kGameKitShowsLogin);
    GameCenter::Authenticate();
    EXPECT_EQ(Completions(), "");
    EXPECT_NE(GameKitLoginViewForTests(), nullptr);
    EXPECT_EQ(GameCenterReportQueue::GetCount(), 0u);
    GameKitFinishLoginForTests(true);
    Completions();
    EXPECT_EQ(Frame(), "AuthenticateCallbackWrapper(1)");
    EXPECT_TRUE(GameCenter::IsAuthenticated());
}

TEST_F(GameCenterTest, ProgressIsReportedOnlyWhenItMovesAnAchievementForward)
{
    SignIn();
    struct Row
    {
        const char* identifier;
        double progress;
        const char* report;
        double stored;
    };
    const Row rows[] = {
        {"vexel.level_25", 60, "ProgressCallbackWrapper(1)", 60},
        {"vexel.level_25", 50, "ProgressCallbackWrapper(0)", 60},  // below the cached 60: nothing reported
        {"vexel.level_25", 70, "ProgressCallbackWrapper(1)", 70},
        {"vexel.level_25", 100, "ProgressCallbackWrapper(1)", 100},
        {"vexel.level_25", 100, "ProgressCallbackWrapper(0)", 100},  // complete already
        // An achievement the game does not define: the service refuses, nothing is stored.
        {"vexel.unknown", 10, "ProgressCallbackWrapper(0)", -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.identifier << " " << row.progress);
        GameCenter::ReportProgress(row.identifier, row.progress);
        Completions();
        EXPECT_EQ(Frame(), row.report);
        EXPECT_EQ(GameKitReportedPercentForTests(row.identifier), row.stored);
    }
    EXPECT_EQ(GameKitReportCountForTests(), 3);

    // The first report loads the achievements first; when that load fails nothing is sent.
    GameCenter::ResetForTests();
    GameKitFailEverythingForTests("offline");
    GameCenter::ReportProgress("vexel.first_run", 10);
    Completions();
    EXPECT_EQ(GameCenterReportQueue::GetCount(), 0u);
}

// A report the service refuses leaves the achievement cache as it was: the same progress sent
// again is reported, not taken for one the service already has.
TEST_F(GameCenterTest, AFailedProgressReportLeavesTheCacheSoTheRetryIsSent)
{
    SignIn();
    struct Row
    {
        const char* identifier;
        double progress;
        const char* failure;  // every service call fails with this while the row reports
        const char* report;
        double stored;
    };
    const Row rows[] = {
        {"vexel.level_25", 60, "", "ProgressCallbackWrapper(1)", 60},
        {"vexel.level_25", 80, "offline", "ProgressCallbackWrapper(0)", 60},
        {"vexel.level_25", 80, "", "ProgressCallbackWrapper(1)", 80},  // the retry reaches the service
        {"vexel.first_run", 40, "offline", "ProgressCallbackWrapper(0)", -1},
        {"vexel.first_run", 40, "", "ProgressCallbackWrapper(1)", 40},  // not cached by the failed first report
        {"vexel.unknown", 10, "", "ProgressCallbackWrapper(0)", -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.identifier << " " << row.progress << " " << row.failure);
        GameKitFailEverythingForTests(row.failure);
        GameCenter::ReportProgress(row.identifier, row.progress);
        Completions();
        EXPECT_EQ(Frame(), row.report);
        GameKitFailEverythingForTests("");
        EXPECT_EQ(GameKitReportedPercentForTests(row.identifier), row.stored);
    }
    // The refused identifier left no entry behind: once the game defines it, the same report goes.
    GameKitDefineAchievementForTests({"vexel.unknown", "Late", "Done", "Not yet", false, 5});
    GameCenter::ReportProgress("vexel.unknown", 10);
    Completions();
    EXPECT_EQ(Frame(), "ProgressCallbackWrapper(1)");
    EXPECT_EQ(GameKitReportedPercentForTests("vexel.unknown"), 10);
}

TEST_F(GameCenterTest, DescriptionsFriendsAndUsersArriveWithTheirImagesAndTriggers)
{
    SignIn();
    GameCenter::LoadAchievementDescriptions();
    EXPECT_EQ(Completions(), "ClearAchievementDescriptions(2) SetAchievementDescription(vexel.first_run,First run,10,0) "
                             "SetAchievementDescription(vexel.level_25,Top level,50,1)");
    EXPECT_EQ(Frame(), "TriggerAchievementDescriptionCallback");

    GKPlayer friendPlayer;
    friendPlayer.playerID = "G:2";
    friendPlayer.alias = "Two";
    GameKitAddFriendForTests(friendPlayer);
    GameCenter::LoadFriends();
    // The friend's photo is missing: the default image replaces it.
    EXPECT_EQ(Completions(), "ClearFriends(1) SetFriends(Two,G:2,1,0) SetFriendImage(76,0)");
    EXPECT_EQ(Frame(), "TriggerFriendsCallbackWrapper(1)");

    GameCenter::LoadUsers({"G:2", "G:9"});
    EXPECT_EQ(Completions(), "ClearUsers(2) SetUser(Two,G:2,1,0) SetUser(G:9,G:9,0,1) SetUserImage(76,0) SetUserImage(76,1)");
    EXPECT_EQ(Frame(), "TriggerUsersCallbackWrapper");
    // No ids: the trigger without asking the service.
    GameCenter::LoadUsers({});
    EXPECT_EQ(recorder.Take(), "");
    EXPECT_EQ(Frame(), "TriggerUsersCallbackWrapper");

    GameKitFailEverythingForTests("offline");
    GameCenter::LoadAchievementDescriptions();
    Completions();
    EXPECT_EQ(Frame(), "ClearAchievementDescriptions(0)");
    EXPECT_EQ(Frame(), "TriggerAchievementDescriptionCallback");
    GameCenter::LoadAchievements();
    EXPECT_EQ(Completions(), "AchievementCallbackWrapper[0]");
}

TEST_F(GameCenterTest, LeaderboardsLoadTheirRangeAndUsersAndDisposeOnce)
{
    SignIn();
    GKPlayer other;
    other.playerID = "G:3";
    other.alias = "Three";
    GameKitAddScoreForTests("vexel.score", other, 900);
    GameCenter::ReportScore(400, "vexel.score");
    Completions();
    Frame();

    GcLeaderboardRecord* record = GameCenter::CreateLeaderboard(42);
    GameCenter::LoadLeaderboardScores(record, "vexel.score", 1, 10, 0, 2);
    EXPECT_TRUE(GameCenter::IsLeaderboardLoading(record));
    EXPECT_EQ(Completions(), "SetScores@42[2] SetLocalScore@42(400) SetMaxRange@42(2) SetTitle@42(High scores)");
    EXPECT_FALSE(GameCenter::IsLeaderboardLoading(record));
    EXPECT_EQ(Frame(), "LeaderboardCallbackWrapper(1)");
    EXPECT_EQ(recorder.scores[0].playerID, "G:3");
    EXPECT_EQ(recorder.scores[1].rank, 2);

    // With users: only theirs, always the first ten ranks.
    GameCenter::LoadLeaderboardScoresWithUsers(record, "vexel.score", 2, {"G:3"});
    EXPECT_EQ(Completions(), "SetScores@42[1] SetMaxRange@42(1) SetTitle@42(High scores)");
    EXPECT_EQ(Frame(), "LeaderboardCallbackWrapper(1)");

    // An unknown leaderboard: only the failure, queued.
    GameCenter::LoadLeaderboardScores(record, "vexel.nothing", 1, 10, 0, 2);
    EXPECT_EQ(Completions(), "");
    EXPECT_EQ(Frame(), "LeaderboardCallbackWrapper(0)");
    GameCenter::ReleaseLeaderboard(record);

    // Loading scores by identifier asks for the top entry of all time only.
    GameCenter::LoadScores("vexel.score");
    EXPECT_EQ(Completions(), "ScoreLoaderCallbackWrapper[1]");
    EXPECT_EQ(recorder.scores[0].valueLow, 900);
}

TEST_F(GameCenterTest, UserImageIsTheStoredPhotoWhileSignedInAndTheDefaultOtherwise)
{
    Texture2D* signedOut = GameCenter::GetUserImage();
    ASSERT_NE(signedOut, nullptr);
    EXPECT_EQ(signedOut->GetStoredWidth(), 76);
    EXPECT_EQ(signedOut->GetStoredHeight(), 76);
    EXPECT_NE(GameCenter::GetUserImage(), signedOut);
    SignIn();
    // The player has no photo: the default image was stored at sign-in and is kept.
    Texture2D* stored = GameCenter::GetUserImage();
    EXPECT_EQ(GameCenter::GetUserImage(), stored);
}

TEST_F(GameCenterTest, ScriptCallsConvertTextsAndAnswerEmptyBeforeSignIn)
{
    using namespace PlatformScriptTests;
    EXPECT_EQ(Utf8(GameCenterPlatformScriptBindings::Internal_UserName()), "Player One");
    GameKitSetInstalledForTests(false);
    GameCenter::ResetForTests();
    EXPECT_EQ(Utf8(GameCenterPlatformScriptBindings::Internal_UserName()), "");
    EXPECT_EQ(Utf8(GameCenterPlatformScriptBindings::Internal_UserID()), "");
    EXPECT_EQ(GameCenterPlatformScriptBindings::Internal_Authenticated(), 0);
    GameKitSetInstalledForTests(true);
    GameCenter::ResetForTests();
    GameCenterPlatformScriptBindings::Internal_ReportProgress(nullptr, 5.0);
    GameCenterPlatformScriptBindings::Internal_ReportScore(3, nullptr);
    Completions();
    EXPECT_EQ(GameCenterReportQueue::GetCount(), 1u);  // the score; the progress load failed signed out
    EXPECT_EQ(Frame(), "ScoreCallbackWrapper(0)");
}

namespace
{
    // Console lines printed while a Game Center test runs.
    std::vector<std::string> g_GameCenterConsole;
    int CaptureGameCenterConsole(int, const char* format, va_list args)
    {
        char text[512];
        vsnprintf(text, sizeof(text), format, args);
        g_GameCenterConsole.push_back(text);
        return 0;
    }
    std::vector<std::string> NumberedLines()
    {
        std::vector<std::string> lines;
        for (const std::string& line : g_GameCenterConsole)
            if (line.rfind("Nr ", 0) == 0)
                lines.push_back(line);
        g_GameCenterConsole.clear();
        return lines;
    }
}

// Each loaded score and achievement is printed by its number in the answer, with the date in UTC.
TEST_F(GameCenterTest, LoadedScoresAndAchievementsArePrintedOneNumberedLineEach)
{
    const ConsolePrintHook previous = GetConsolePrintHook();
    SetConsolePrintHook(&CaptureGameCenterConsole);
    g_GameCenterConsole.clear();
    GameKitSetClockForTests(1767225600 + 3723);  // 2026-01-01 01:02:03
    SignIn();
    GameCenter::ReportScore(4200, "vexel.score");
    GameCenter::ReportProgress("vexel.first_run", 100.0);
    GameCenter::ReportProgress("vexel.level_25", 40.0);
    Completions();
    while (GameCenterReportQueue::GetCount() != 0)
        Frame();
    EXPECT_EQ(NumberedLines(), std::vector<std::string>());

    GameCenter::LoadScores("vexel.score");
    EXPECT_EQ(Completions(), "ScoreLoaderCallbackWrapper[1]");
    EXPECT_EQ(NumberedLines(), std::vector<std::string>{"Nr 0: G:1 - 4200 - 2026-01-01 01:02:03 +0000\n"});
    GameCenter::LoadAchievements();
    EXPECT_EQ(Completions(), "AchievementCallbackWrapper[2]");
    EXPECT_EQ(NumberedLines(), (std::vector<std::string>{"Nr 0: vexel.first_run - 1 - 2026-01-01 01:02:03 +0000\n",
                                                          "Nr 1: vexel.level_25 - 0 - 2026-01-01 01:02:03 +0000\n"}));
    // A failed load prints its error, never a numbered line.
    GameKitFailEverythingForTests("offline");
    GameCenter::LoadAchievements();
    GameCenter::LoadScores("vexel.score");
    Completions();
    EXPECT_EQ(NumberedLines(), std::vector<std::string>());
    SetConsolePrintHook(previous);
}
