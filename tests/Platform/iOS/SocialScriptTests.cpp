// A script's social calls through VexelEngine.Social and the Game Center platform, against the
// GameKit stand-in and the engine's Game Center bridge: sign-in, a score and an achievement
// reported, then scores, achievements, a leaderboard's scores and user profiles read back as the
// social data classes; requests refused before sign-in; the engine's answers with bad indices.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Foundation/RunLoop.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"
#include "Runtime/Platform/iOS/GameCenterScriptBindings.h"
#include "ScriptApi/Social/GameCenterPlatform.h"
#include "ScriptApi/Social/Social.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

using namespace VexelEngine;
using namespace VexelEngine::SocialPlatforms;
using namespace VexelEngine::SocialPlatforms::GameCenter;
using PlatformScriptTests::Catch;
using PlatformScriptTests::Describe;
using PlatformScriptTests::Text;
using PlatformScriptTests::Utf8;

namespace
{
    // What the script's callbacks received, in order.
    std::vector<std::string> s_Answers;
    ManagedArray* s_LastArray = nullptr;

    void OnBool(void*, ManagedBool value, const MethodRecord*) { s_Answers.push_back(value != 0 ? "true" : "false"); }
    void OnArray(void*, ManagedArray* array, const MethodRecord*)
    {
        s_LastArray = array;
        s_Answers.push_back("[" + std::to_string(array != nullptr ? array->GetLength() : -1) + "]");
    }
    MethodRecord s_OnBool = MakeMethod<&OnBool>("OnBool", kMethodStatic);
    MethodRecord s_OnArray = MakeMethod<&OnArray>("OnArray", kMethodStatic);

    ManagedDelegate* BoolCallback() { return NewDelegate(&::MulticastDelegate_Class, nullptr, &s_OnBool); }
    ManagedDelegate* ArrayCallback() { return NewDelegate(&::MulticastDelegate_Class, nullptr, &s_OnArray); }

    std::string Take()
    {
        std::string joined;
        for (const std::string& answer : s_Answers)
            joined += (joined.empty() ? "" : " ") + answer;
        s_Answers.clear();
        return joined;
    }

    ManagedObjectHeader* ActiveSocialPlatform() { return Social_get_Active(nullptr, nullptr); }

    template<class T>
    T* Element(ManagedArray* array, int32_t index)
    {
        return static_cast<T*>(array->At<ManagedObjectHeader*>(uint32_t(index)));
    }

    class SocialScript : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(StartPlatformScriptRuntime());
            // New profiles come with a texture of their own, as in the player.
            static const bool s_Textures = (RegisterTextureInternalCalls(), true);
            (void)s_Textures;
            RunLoop::Main().UseVirtualClock(true);
            RunLoop::Main().Reset();
            GameKitResetForTests();
            ::GameCenter::ResetForTests();
            GameCenterReportQueue::ClearForTests();
            m_Saved = GetGameCenterScriptCalls();
            InstallManagedGameCenterCalls();
            GameKitDefineAchievementForTests({"vexel.first_run", "First run", "Done", "Not yet", false, 10});
            GameKitDefineLeaderboardForTests("vexel.score", "High scores");
            // Each test starts from a platform that has not seen a sign-in.
            GameCenterPlatform_Statics* statics = GameCenterStatics();
            statics->currentLocalUser = nullptr;
            statics->authenticateCallback = nullptr;
            s_Answers.clear();
            s_LastArray = nullptr;
        }
        void TearDown() override
        {
            SetGameCenterScriptCalls(m_Saved);
            GameCenterReportQueue::ClearForTests();
            ::GameCenter::ResetForTests();
            GameKitResetForTests();
            RunLoop::Main().Reset();
        }
        // The platform's completions, then every queued report, one per player-loop step.
        static void Settle()
        {
            RunLoop::Main().RunUntilIdle();
            while (GameCenterReportQueue::GetCount() != 0)
                GameCenterReportQueue::SendOne();
            RunLoop::Main().RunUntilIdle();
        }
        static LocalUser_Instance* SignIn()
        {
            auto* user = static_cast<LocalUser_Instance*>(Social_get_localUser(nullptr, nullptr));
            LocalUser_Authenticate(user, BoolCallback(), nullptr);
            Settle();
            return user;
        }

        GameCenterScriptCalls* m_Saved = nullptr;
    };
}

TEST_F(SocialScript, SignsInReportsAndReadsEverythingBackThroughTheFacade)
{
    EXPECT_EQ(ActiveSocialPlatform(), ActiveSocialPlatform()) << "one platform for the process";
    EXPECT_EQ(ActiveSocialPlatform()->klass, &GameCenterPlatform_Class);

    LocalUser_Instance* user = SignIn();
    EXPECT_EQ(Take(), "true");
    EXPECT_NE(user->authenticated, 0);
    EXPECT_EQ(Utf8(user->userName), "Player One");
    EXPECT_EQ(Utf8(user->id), "G:1");
    EXPECT_NE(user->image, nullptr);
    EXPECT_EQ(Social_get_localUser(nullptr, nullptr), user);

    Social_ReportScore(nullptr, (int64_t(1) << 32) + 7, Text("vexel.score"), BoolCallback(), nullptr);
    Social_ReportProgress(nullptr, Text("vexel.first_run"), 100.0, BoolCallback(), nullptr);
    Settle();
    EXPECT_EQ(Take(), "true true");

    GameCenterPlatform_LoadScores(ActiveSocialPlatform(), Text("vexel.score"), ArrayCallback(), nullptr);
    Settle();
    ASSERT_EQ(Take(), "[1]");
    auto* score = Element<Score_Instance>(s_LastArray, 0);
    EXPECT_EQ(score->klass, &Score_Class);
    EXPECT_EQ(score->value, (int64_t(1) << 32) + 7);
    EXPECT_EQ(Utf8(score->leaderboardID), "vexel.score");
    EXPECT_EQ(Utf8(score->userID), "G:1");
    EXPECT_EQ(score->rank, 1);

    GameCenterPlatform_LoadAchievements(ActiveSocialPlatform(), ArrayCallback(), nullptr);
    Settle();
    ASSERT_EQ(Take(), "[1]");
    auto* achievement = Element<Achievement_Instance>(s_LastArray, 0);
    EXPECT_EQ(Utf8(achievement->id), "vexel.first_run");
    EXPECT_EQ(achievement->percentCompleted, 100.0);
    EXPECT_NE(achievement->completed, 0);

    GameCenterPlatform_LoadAchievementDescriptions(ActiveSocialPlatform(), ArrayCallback(), nullptr);
    Settle();
    ASSERT_EQ(Take(), "[1]");
    auto* description = Element<AchievementDescription_Instance>(s_LastArray, 0);
    EXPECT_EQ(Utf8(description->title), "First run");
    EXPECT_EQ(description->points, 10);

    auto* board = static_cast<Leaderboard_Instance*>(Social_CreateLeaderboard(nullptr, nullptr));
    board->id = Text("vexel.score");
    Leaderboard_LoadScores(board, BoolCallback(), nullptr);
    Settle();
    EXPECT_EQ(Take(), "true");
    ASSERT_NE(board->scores, nullptr);
    ASSERT_EQ(board->scores->GetLength(), 1);
    EXPECT_EQ(Element<Score_Instance>(board->scores, 0)->value, (int64_t(1) << 32) + 7);
    EXPECT_EQ(Utf8(board->title), "High scores");
    EXPECT_EQ(static_cast<Score_Instance*>(board->localUserScore)->rank, 1);
    EXPECT_EQ(GameCenterPlatform_GetLoading(ActiveSocialPlatform(), board, nullptr), 0);

    ManagedArray* ids = NewManagedArray(ArrayClassOf(&::String_Class), 1);
    ids->At<ManagedString*>(0) = Text("G:1");
    Social_LoadUsers(nullptr, ids, ArrayCallback(), nullptr);
    Settle();
    ASSERT_EQ(Take(), "[1]");
    auto* profile = Element<UserProfile_Instance>(s_LastArray, 0);
    // The service names the players it knows (here the local player) by their alias.
    EXPECT_EQ(Utf8(profile->userName), "Player One");
    EXPECT_EQ(Utf8(profile->id), "G:1");
    EXPECT_EQ(profile->state, 3);
    EXPECT_NE(profile->image, nullptr);
}

TEST_F(SocialScript, RequestsBeforeSignInAreRefusedAtOnce)
{
    GameKitSetAuthenticationOutcomeForTests(kGameKitRefuses, "no network");
    auto* user = static_cast<LocalUser_Instance*>(Social_get_localUser(nullptr, nullptr));
    LocalUser_Authenticate(user, BoolCallback(), nullptr);
    Settle();
    EXPECT_EQ(Take(), "false");
    EXPECT_EQ(user->authenticated, 0);

    const int reports = GameKitReportCountForTests();
    Social_ReportScore(nullptr, 5, Text("vexel.score"), BoolCallback(), nullptr);
    Social_ReportProgress(nullptr, Text("vexel.first_run"), 50.0, BoolCallback(), nullptr);
    GameCenterPlatform_LoadAchievements(ActiveSocialPlatform(), ArrayCallback(), nullptr);
    EXPECT_EQ(Take(), "false false [0]") << "answered during the call";
    EXPECT_EQ(s_LastArray->klass, ArrayClassOf(&Achievement_Class));
    Settle();
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(GameKitReportCountForTests(), reports) << "nothing reached the service";

    // A refusal calls the callback it was given: a null one raises.
    EXPECT_EQ(Describe(Catch([] { Social_ReportScore(nullptr, 5, Text("vexel.score"), nullptr, nullptr); })),
              "System.NullReferenceException: Object reference not set to an instance of an object.");
    Leaderboard_Instance* board = NewLeaderboard();
    EXPECT_EQ(GameCenterPlatform_GetLoading(ActiveSocialPlatform(), board, nullptr), 0);
}

TEST_F(SocialScript, LeaderboardLoadsCheckTheirArgumentAfterStoringTheCallback)
{
    SignIn();
    Take();
    // A leaderboard of another class: the cast fails.
    ManagedException* e = Catch([] { GameCenterPlatform_LoadScores_Leaderboard(ActiveSocialPlatform(), NewManagedObject(&::Object_Class), BoolCallback(), nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &InvalidCastException_Class);
    EXPECT_NE(GameCenterStatics()->leaderboardCallback, nullptr);

    ManagedList* pending = reinterpret_cast<ManagedList*>(GameCenterStatics()->pendingLeaderboards);
    const int32_t before = pending->_size;
    Leaderboard_Instance* board = NewLeaderboard();
    Leaderboard_SetUserFilter(board, nullptr, nullptr);
    e = Catch([&] { Leaderboard_LoadScores(board, BoolCallback(), nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &NullReferenceException_Class);
    EXPECT_EQ(pending->_size, before + 1) << "appended before the filter is read";
}

TEST_F(SocialScript, EngineAnswersWithBadIndicesAreLoggedOrRaiseAsTheirKindSays)
{
    GameCenterPlatform_ClearFriends(nullptr, 2, nullptr);
    GcUserProfileData record{Text("Friend"), Text("G:2"), 1, nullptr};
    GameCenterPlatform_SetFriends(nullptr, record, 2, nullptr);  // logged, ignored
    GameCenterPlatform_SetFriends(nullptr, record, 1, nullptr);
    ManagedArray* friends = GameCenterStatics()->friendProfiles;
    EXPECT_EQ(friends->At<ManagedObjectHeader*>(0), nullptr);
    auto* stored = Element<UserProfile_Instance>(friends, 1);
    EXPECT_EQ(Utf8(stored->id), "G:2");
    EXPECT_NE(stored->isFriend, 0);
    GameCenterPlatform_SetFriendImage(nullptr, nullptr, -1, nullptr);  // logged, ignored

    GameCenterPlatform_ClearAchievementDescriptions(nullptr, 1, nullptr);
    GcAchievementDescriptionData description{Text("a"), Text("A"), nullptr, Text("done"), Text("not"), 0, 5};
    EXPECT_EQ(Catch([&] { GameCenterPlatform_SetAchievementDescription(nullptr, description, 1, nullptr); })->klass,
              &IndexOutOfRangeException_Class);
    GameCenterPlatform_SetAchievementDescriptionImage(nullptr, nullptr, 3, nullptr);  // logged, ignored

    // Score records: the low half is unsigned, the date counts from 1970.
    GcScoreData data{Text("b"), int32_t(0x80000000u), 0, 0, Text("x"), Text("p"), 4};
    Score_Instance* score = GcScoreData_ToScore(&data, nullptr);
    EXPECT_EQ(score->value, 2147483648);
    ManagedDateTime epoch{};
    DateTime_ctor_Parts(&epoch, 1970, 1, 1, 0, 0, 0, nullptr);
    EXPECT_EQ(DateTime_get_Ticks(&score->date, nullptr), DateTime_get_Ticks(&epoch, nullptr));
}

TEST_F(SocialScript, TextFormsListTheFieldsInOrderWithEnumerationNames)
{
    ManagedDateTime reported{};
    DateTime_ctor_Parts(&reported, 1970, 1, 1, 0, 16, 40, nullptr);

    auto* achievement = static_cast<Achievement_Instance*>(NewManagedObject(&Achievement_Class));
    Achievement_ctor_Values(achievement, Text("vexel.first_run"), 50.5, 0, 1, reported, nullptr);
    auto* description = static_cast<AchievementDescription_Instance*>(NewManagedObject(&AchievementDescription_Class));
    AchievementDescription_ctor(description, Text("vexel.first_run"), Text("First run"), nullptr, Text("Done"), Text("Not yet"), 0, 10, nullptr);
    auto* untitled = static_cast<AchievementDescription_Instance*>(NewManagedObject(&AchievementDescription_Class));
    AchievementDescription_ctor(untitled, Text("x"), nullptr, nullptr, nullptr, nullptr, 1, -3, nullptr);
    auto* score = static_cast<Score_Instance*>(NewManagedObject(&Score_Class));
    Score_ctor_Values(score, Text("vexel.score"), (int64_t(1) << 32) + 7, Text("G:1"), reported, Text("4,294,967,303"), 2, nullptr);
    Leaderboard_Instance* friendsToday = NewLeaderboard();
    friendsToday->userScope = 1;
    friendsToday->timeScope = 0;
    friendsToday->range = Range{11, 5};
    friendsToday->maxRange = 40;
    friendsToday->loading = 1;
    ManagedArray* filter = NewManagedArray(ArrayClassOf(&::String_Class), 2);
    Leaderboard_SetUserFilter(friendsToday, filter, nullptr);

    const struct
    {
        ManagedObjectHeader* object;
        const char* expected;
    } cases[] = {
        {NewUserProfile(Text("Player One"), Text("G:1"), true, 3, nullptr), "G:1 - Player One - True - Offline"},
        {NewUserProfile(Text("Away"), Text("G:2"), false, 1, nullptr), "G:2 - Away - False - OnlineAndAway"},
        {NewUserProfile(nullptr, nullptr, false, 9, nullptr), " -  - False - 9"},  // no member of that value
        {NewLocalUser(), "0 - Uninitialized - False - Offline"},                    // the profile's form, inherited
        {achievement, "vexel.first_run - 50.5 - False - True - 01/01/1970 00:16:40"},
        {NewAchievement(), "unknown - 0 - False - False - 01/01/0001 00:00:00"},
        {description, "vexel.first_run - First run - Done - Not yet - 10 - False"},
        {untitled, "x -  -  -  - -3 - True"},
        {score, "Rank: 2, value: 4294967303, leaderboard: vexel.score, user: G:1, date: 01/01/1970 00:16:40"},
        {NewLeaderboard(), "ID: unkown_general_leaderboard, title: unkown_general_leaderboard, loading: False, range from: 1, count: 10, "
                           "max range: 0, scores: 0, user scope: Global, time scope: AllTime, user filter: 0"},
        {friendsToday, "ID: unkown_general_leaderboard, title: unkown_general_leaderboard, loading: True, range from: 11, count: 5, "
                       "max range: 40, scores: 0, user scope: FriendsOnly, time scope: Today, user filter: 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, c.object)), c.expected);

    // A leaderboard without its score array or user filter cannot count them.
    Leaderboard_Instance* noScores = NewLeaderboard();
    noScores->scores = nullptr;
    Leaderboard_Instance* noFilter = NewLeaderboard();
    Leaderboard_SetUserFilter(noFilter, nullptr, nullptr);
    for (Leaderboard_Instance* board : {noScores, noFilter})
        EXPECT_EQ(Describe(Catch([&] { VirtualCall<ManagedString*>(kSlotToString, board); })),
                  "System.NullReferenceException: Object reference not set to an instance of an object.");
}
