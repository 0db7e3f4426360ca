// The session's scores and daily challenge over the iOS platform services on the GameKit stand-in:
// the main worlds' save keys, the platform best adopted only when higher, the three main worlds in
// order, the score list's rows (signed in, signed out, own score equal to the best, a failed
// request), the leaderboard view, and the challenge clock on real time (also paused) with its timer
// renewing an expired challenge.
#include <gtest/gtest.h>
#include "Game/Core/FloatingScorePopup.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Services/PlatformServices.h"
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"
#include "ScriptApi/Social/GameCenterPlatform.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "tests/Game/Services/IosServicesScene.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;

namespace
{
    using Lines = std::vector<std::string>;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    constexpr const char* kLocalPlayerId = "G:7";
    constexpr const char* kLocalPlayerName = "Pilot";

    Lines& HeardScoreRows()
    {
        static Lines heard;
        return heard;
    }
    // A list's rows as "label=value" with own, platform and passes when set; "list" opens each list.
    void HearScoreRows(void*, ManagedObjectHeader* rows, const MethodRecord*)
    {
        HeardScoreRows().push_back("list");
        auto* list = static_cast<ManagedList*>(rows);
        for (int32_t i = 0; list != nullptr && i < List_get_Count(list); ++i)
        {
            FloatingScoreData row = List_get_Item<FloatingScoreData>(list, i);
            std::string line = (row.label != nullptr ? Utf8(row.label) : std::string("<none>")) + "=" + std::to_string(row.value);
            if (row.ownEntry != 0)
                line += " own";
            if (row.platformEntry != 0)
                line += " platform";
            if (row.onPass != nullptr)
                line += " passes";
            HeardScoreRows().push_back(line);
        }
    }
    ManagedClassRecord* const s_HearRowsParams[] = {&::Object_Class};
    MethodRecord s_HearScoreRows = WithParameterClasses(MakeMethod<&HearScoreRows>("HearScoreRows", kMethodStatic), s_HearRowsParams);

    // The pass callbacks of the last list heard, in row order.
    std::vector<ManagedDelegate*>& HeardPasses()
    {
        static std::vector<ManagedDelegate*> passes;
        return passes;
    }
    void HearScorePasses(void*, ManagedObjectHeader* rows, const MethodRecord*)
    {
        HeardPasses().clear();
        auto* list = static_cast<ManagedList*>(rows);
        for (int32_t i = 0; i < List_get_Count(list); ++i)
            HeardPasses().push_back(List_get_Item<FloatingScoreData>(list, i).onPass);
    }
    MethodRecord s_HearScorePasses = WithParameterClasses(MakeMethod<&HearScorePasses>("HearScorePasses", kMethodStatic), s_HearRowsParams);

    Lines& OverlayBoards()
    {
        static Lines boards;
        return boards;
    }
    void RecordOverlayLeaderboard(const char* board) { OverlayBoards().push_back(board); }

    // 2027-01-10 06:00 UTC: 18 hours left of the day.
    constexpr int64_t kScoresUtcTicks = 639351576000000000;
    int64_t ScoresUtcTicks() { return kScoresUtcTicks; }

    class GameSessionScoresTest : public IosServicesTest
    {
    protected:
        void SetUp() override
        {
            IosServicesTest::SetUp();
            HeardScoreRows().clear();
            OverlayBoards().clear();
            RegisterNativeEntryPoint("GameCenterOverlay_ShowLeaderboard", reinterpret_cast<void*>(&RecordOverlayLeaderboard));
            SetDateTimeClock(&ScoresUtcTicks);
            for (const char* id : kScoredWorldIds)
                GameKitDefineLeaderboardForTests(std::string(id) + kLeaderboardSuffix, id);
            // The stand-in names players it knows as friends; the local player's rows carry its name.
            GameKitAddFriendForTests(GKPlayer{kLocalPlayerId, kLocalPlayerName});
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            SaveData_StampPeriod(nullptr, nullptr);
        }
        void TearDown() override
        {
            RegisterNativeEntryPoint("GameCenterOverlay_ShowLeaderboard", nullptr);
            SetDateTimeClock(nullptr);
            StaticConstructorGuard(&UICamera_Class);
            UICameraStatics()->inputBlocked = 0;
            IosServicesTest::TearDown();
        }

        void WakeSignedIn(bool signedIn = true)
        {
            GameKitSetAuthenticationOutcomeForTests(signedIn ? kGameKitSignsIn : kGameKitRefuses);
            Wake();
            for (int i = 0; i < 3 && services->readyState.hasValue == 0; ++i)
                Step();
            ASSERT_EQ(services->readyState.hasValue, 1);
            ASSERT_EQ(services->readyState.value != 0, signedIn);
        }
        // Fresh platform services over a fresh stand-in (the main boards, the local player known by name).
        void Rewake(bool signedIn)
        {
            PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
            if (WidgetKit::Alive(services))
                Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(services), nullptr);
            ResetIosPlatformServicesStatics();
            GameKitResetForTests();
            ::GameCenter::ResetForTests();
            GameCenterReportQueue::ClearForTests();
            SocialPlatforms::GameCenter::GameCenterPlatform_Statics* social = SocialPlatforms::GameCenter::GameCenterStatics();
            social->currentLocalUser = nullptr;
            social->authenticateCallback = nullptr;
            GameKitSetLocalPlayerForTests(kLocalPlayerId, kLocalPlayerName, false);
            for (const char* id : kScoredWorldIds)
                GameKitDefineLeaderboardForTests(std::string(id) + kLeaderboardSuffix, id);
            GameKitAddFriendForTests(GKPlayer{kLocalPlayerId, kLocalPlayerName});
            WakeSignedIn(signedIn);
        }
        // A main world's entry in the built-in folder, with its leaderboard.
        static WorldEntry_Instance* MainEntry(int world)
        {
            WorldEntry_Instance* entry = NewEntry(kScoredWorldIds[world], kBuiltInWorldsFolder);
            entry->hasLeaderboard = 1;
            return entry;
        }
        void SetMainWorlds()
        {
            session->mainWorlds = static_cast<ManagedList*>(CreateInstanceOfClass(WidgetKit::ListClassOf(&WorldEntry_Class)));
            for (int world = 0; world < 3; ++world)
                List_Add<ManagedObjectHeader*>(session->mainWorlds, MainEntry(world));
        }
        static void SetBest(int world, int64_t best) { SaveData_SetLong(nullptr, Text(kSaveKeyBestScore[world]), best, nullptr); }
        static int64_t Best(int world) { return SaveData_GetLong(nullptr, Text(kSaveKeyBestScore[world]), -1, nullptr); }
        static int32_t Played(int world)
        {
            return SaveData_GetInt(nullptr, Text((std::string(kPlayedKeyPrefix) + kScoredWorldIds[world]).c_str()), 0, nullptr);
        }
        static void AddPlatformScore(int world, const char* id, const char* name, int64_t value)
        {
            if (std::string(id) != kLocalPlayerId)
                GameKitAddFriendForTests(GKPlayer{id, name});
            GameKitAddScoreForTests(std::string(kScoredWorldIds[world]) + kLeaderboardSuffix, GKPlayer{id, name}, value);
        }
        // Starts the session's routine and steps frames until it ends (at most the given number).
        int RunOnSession(ManagedObjectHeader* routine, int frames = 12)
        {
            Coroutine_Instance* running = MonoBehaviour_StartCoroutine(session, routine, nullptr);
            (void)running;
            int stepped = 0;
            for (; stepped < frames; ++stepped)
                Step();
            return stepped;
        }
        Lines LoadList(MethodRecord& hear = s_HearScoreRows)
        {
            HeardScoreRows().clear();
            RunOnSession(GameSession_LoadScoreList(session, NewDelegate(&Action1_Class, nullptr, &hear), nullptr));
            return HeardScoreRows();
        }
        DailyChallengeInfo_Instance* ChallengeWithLeft(int64_t ms)
        {
            DailyChallengeInfo_Instance* challenge = NewDailyChallengeInfo(kScoresUtcTicks);
            challenge->msUntilNextDay = ms;
            return challenge;
        }
    };

    TEST_F(GameSessionScoresTest, ScoreKeysBelongOnlyToTheThreeMainWorldsOfTheBuiltInFolder)
    {
        WorldEntry_Instance* noId = NewEntry("x", kBuiltInWorldsFolder);
        noId->location->fileName = nullptr;
        const struct
        {
            const char* what;
            WorldEntry_Instance* entry;
            bool answer;
            const char* best;
            const char* period;
        } cases[] = {
            {"main world 1", MainEntry(0), true, kSaveKeyBestScore[0], kSaveKeyPeriodBest[0]},
            {"main world 2", MainEntry(1), true, kSaveKeyBestScore[1], kSaveKeyPeriodBest[1]},
            {"main world 3, a folder under the built-in one", NewEntry(kScoredWorldIds[2], "Data/BuiltInWorlds/Main"), true, kSaveKeyBestScore[2],
             kSaveKeyPeriodBest[2]},
            {"no entry", nullptr, false, "", ""},
            {"a user world", NewEntry("MyWorld", "Worlds/Mine"), false, "", ""},
            {"a main world's id in a user folder", NewEntry(kScoredWorldIds[1], "Worlds/Mine"), false, "", ""},
            {"a built-in world that is no main world", NewEntry("Tutorial", kBuiltInWorldsFolder), false, "", ""},
            {"a built-in entry without an id", noId, false, "", ""},
            {"an id differing in case", NewEntry("orbit", kBuiltInWorldsFolder), false, "", ""},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            ManagedString* best = nullptr;
            ManagedString* period = nullptr;
            EXPECT_EQ(GameSession_GetScoreKeys(session, c.entry, &best, &period, nullptr) != 0, c.answer);
            ASSERT_NE(best, nullptr) << "both keys start as the empty text";
            ASSERT_NE(period, nullptr);
            EXPECT_EQ(Utf8(best), c.best);
            EXPECT_EQ(Utf8(period), c.period);
        }
        EXPECT_EQ(Dictionary_get_Count(GameSession_GetMainWorldIndex(nullptr, nullptr)), 3);
    }

    TEST_F(GameSessionScoresTest, AMainWorldIsFoundByItsExactIdAndTheCurrentEntrysFolderSaysWhetherItIsOne)
    {
        EXPECT_EQ(GameSession_FindMainWorld(session, Text(kScoredWorldIds[0]), nullptr), nullptr) << "no lists yet";
        SetMainWorlds();
        List_Add<ManagedObjectHeader*>(session->mainWorlds, nullptr);
        WorldEntry_Instance* second = List_get_Item<WorldEntry_Instance*>(session->mainWorlds, 1);
        EXPECT_EQ(GameSession_FindMainWorld(session, Text(kScoredWorldIds[1]), nullptr), second);
        std::string otherCase = kScoredWorldIds[1];
        otherCase[0] = char(otherCase[0] ^ 0x20);
        EXPECT_EQ(GameSession_FindMainWorld(session, Text(otherCase.c_str()), nullptr), nullptr) << "ordinal, not by case";
        EXPECT_EQ(GameSession_FindMainWorld(session, Text(""), nullptr), nullptr);
        EXPECT_EQ(GameSession_FindMainWorld(session, nullptr, nullptr), nullptr);

        const struct
        {
            const char* what;
            WorldEntry_Instance* entry;
            bool main;
        } cases[] = {
            {"no current entry", nullptr, false},
            {"a main world", MainEntry(2), true},
            {"a built-in world that is no scored one", NewEntry("Tutorial", kBuiltInWorldsFolder), true},
            {"a user world", NewEntry("MyWorld", "Worlds/Mine"), false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            session->currentEntry = c.entry;
            EXPECT_EQ(GameSession_IsMainWorldCurrent(session, nullptr) != 0, c.main);
        }
    }

    TEST_F(GameSessionScoresTest, AWorldAdoptsOnlyAHigherPlatformBestAndAsksOnlyWithoutALocalBestOrWhenForced)
    {
        const struct
        {
            const char* what;
            int64_t localBest;
            int64_t platformBest;  // 0: no platform score
            bool force;
            bool asked;
            int64_t best;
        } cases[] = {
            {"no local best: the platform's", 0, 500, false, true, 500},
            {"forced, the platform's lower", 800, 500, true, true, 800},
            {"forced, the platform's equal", 800, 800, true, true, 800},
            {"forced, the platform's higher", 800, 900, true, true, 900},
            {"a local best, not forced", 800, 900, false, false, 800},
            {"neither has one", 0, 0, false, true, 0},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            Rewake(true);
            SetMainWorlds();
            if (c.platformBest > 0)
                AddPlatformScore(1, kLocalPlayerId, kLocalPlayerName, c.platformBest);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            SetBest(1, c.localBest);
            const size_t askedBefore = LoggedWith(std::string("asking the platform for the best score of ") + kScoredWorldIds[1]).size();
            RunOnSession(GameSession_SyncWorldScore(session, Text(kScoredWorldIds[1]), c.force ? 1 : 0, nullptr));
            EXPECT_EQ(LoggedWith(std::string("asking the platform for the best score of ") + kScoredWorldIds[1]).size() - askedBefore, c.asked ? 1u : 0u);
            EXPECT_EQ(Best(1), c.best);
            EXPECT_EQ(Played(1), c.best > 0 ? 1 : 0) << "the played mark comes with a best";
            EXPECT_EQ(Best(0), -1) << "the other worlds' keys are not written";
        }
    }

    TEST_F(GameSessionScoresTest, TheMainWorldsAreSynchronisedOneAfterTheOtherInTheirOrder)
    {
        WakeSignedIn();
        SetMainWorlds();
        AddPlatformScore(0, kLocalPlayerId, kLocalPlayerName, 100);
        AddPlatformScore(2, kLocalPlayerId, kLocalPlayerName, 300);
        SetBest(1, 250);
        RunOnSession(GameSession_SyncMainWorldScores(session, 0, nullptr), 30);
        const Lines asked = LoggedWith("asking the platform for the best score of");
        ASSERT_EQ(asked.size(), 2u) << "the world with a local best is not asked without force";
        EXPECT_NE(asked[0].find(kScoredWorldIds[0]), std::string::npos);
        EXPECT_NE(asked[1].find(kScoredWorldIds[2]), std::string::npos);
        EXPECT_EQ(Best(0), 100);
        EXPECT_EQ(Best(1), 250);
        EXPECT_EQ(Best(2), 300);
        EXPECT_EQ(Played(0) + Played(1) + Played(2), 3);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }

    TEST_F(GameSessionScoresTest, TheListHoldsTheBestTheOwnPlatformScoreWhenItDiffersAndTheOthers)
    {
        WakeSignedIn();
        session->currentEntry = MainEntry(1);
        AddPlatformScore(1, "P:1", "Ace", 9000);
        AddPlatformScore(1, kLocalPlayerId, kLocalPlayerName, 700);
        AddPlatformScore(1, "P:2", "Bee", 300);
        SetBest(1, 500);
        EXPECT_EQ(LoadList(), (Lines{"list", "You - best:=500 own passes", "Ace:=9000 platform", "Bee:=300 platform", "You - leaderboard:=700 own platform passes"}));

        // The platform score equal to the local best adds no second own row.
        SetBest(1, 700);
        EXPECT_EQ(LoadList(), (Lines{"list", "You - best:=700 own passes", "Ace:=9000 platform", "Bee:=300 platform"}));

        // No local best: no best row, the own platform score still shows.
        SetBest(1, 0);
        EXPECT_EQ(LoadList(), (Lines{"list", "Ace:=9000 platform", "Bee:=300 platform", "You - leaderboard:=700 own platform passes"}));

        // Both lists' pass callbacks are the same two objects.
        SetBest(1, 500);
        LoadList(s_HearScorePasses);
        const std::vector<ManagedDelegate*> first = HeardPasses();
        LoadList(s_HearScorePasses);
        ASSERT_EQ(first.size(), 4u);
        EXPECT_EQ(HeardPasses(), first);
        EXPECT_NE(first[0], nullptr);
        EXPECT_NE(first[3], nullptr);
        EXPECT_NE(first[0], first[3]) << "the best and the own platform row pass differently";
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }

    TEST_F(GameSessionScoresTest, SignedOutFailedOrWithoutLeaderboardTheListHoldsAtMostTheLocalBest)
    {
        const struct
        {
            const char* what;
            bool signedIn;
            bool failing;
            bool leaderboard;
            bool platform;  // platform services registered
            Lines rows;
        } cases[] = {
            {"signed out", false, false, true, true, {"list", "You - best:=500 own passes"}},
            {"the request fails", true, true, true, true, {"list", "You - best:=500 own passes"}},
            {"no platform services", false, false, true, false, {"list", "You - best:=500 own passes"}},
            {"a world without a leaderboard", true, false, false, true, {"list"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
            if (c.platform)
            {
                Rewake(c.signedIn);
                AddPlatformScore(1, "P:1", "Ace", 9000);
                AddPlatformScore(1, kLocalPlayerId, kLocalPlayerName, 700);
                if (c.failing)
                    GameKitFailEverythingForTests("the service is down");
            }
            session->currentEntry = MainEntry(1);
            session->currentEntry->hasLeaderboard = c.leaderboard ? 1 : 0;
            SetBest(1, 500);
            EXPECT_EQ(LoadList(), c.rows);
        }
        EXPECT_EQ(LoggedWith("warning: GameSession: the leaderboard scores could not be loaded: ").size(), 2u)
            << "signed out the platform refuses the request as well";
    }

    TEST_F(GameSessionScoresTest, TheLeaderboardViewOpensForTheEntrysBoardOnlyWhenSignedIn)
    {
        // The menu root with its message box, closed.
        GameObject_Instance* root = NewObject(kMenuRootObjectName);
        session->menuHub = static_cast<MenuHub_Instance*>(GameObject_AddComponent(root, TypeFromHandle(&MenuHub_Class), nullptr));
        GameObject_Instance* box = NewObject("ScoresMessageBox");
        Transform_set_parent(WidgetKit::TransformOf(box), WidgetKit::TransformOf(root), nullptr);
        session->menuHub->messageBox = static_cast<MessageBox_Instance*>(GameObject_AddComponent(box, TypeFromHandle(&MessageBox_Class), nullptr));
        GameObject_SetActive(box, 0, nullptr);
        for (bool signedIn : {false, true})
        {
            SCOPED_TRACE(signedIn ? "signed in" : "signed out");
            Rewake(signedIn);
            OverlayBoards().clear();
            UICameraStatics()->inputBlocked = 0;
            GameSession_ShowLeaderboard(session, nullptr, nullptr);
            EXPECT_EQ(OverlayBoards(), Lines{}) << "no entry, no view";
            GameSession_ShowLeaderboard(session, MainEntry(2), nullptr);
            EXPECT_EQ(OverlayBoards(), signedIn ? Lines{std::string(kScoredWorldIds[2]) + kLeaderboardSuffix} : Lines{});
            EXPECT_EQ(UICameraStatics()->inputBlocked, signedIn ? 1 : 0) << "blocked until the view closes";
            // Signed out, the box tells the player, once per call (here twice); signed in it stays closed.
            EXPECT_EQ(GameObject_get_activeSelf(box, nullptr) != 0, !signedIn);
            EXPECT_EQ(LoggedWith(std::string(kLeaderboardSignedOutTitle) + kMessageBoxLogSeparator + "Sign in first.").size(), 2u);
            GameObject_SetActive(box, 0, nullptr);
        }
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }

    TEST_F(GameSessionScoresTest, TheChallengeClockCountsWholeSecondsOfRealTimeAlsoWhilePaused)
    {
        EXPECT_EQ(GameSession_GetChallengeTimeLeft(session, nullptr), -1) << "no challenge";
        for (float scale : {1.0f, 0.0f})
        {
            SCOPED_TRACE(scale);
            time->SetTimeScale(scale);
            GameSession_OnChallengeReceived(session, ChallengeWithLeft(90000), nullptr);
            EXPECT_EQ(GameSession_GetChallengeTimeLeft(session, nullptr), 90000);
            for (int i = 0; i < 57; ++i)
                RunFrame(0.1);
            EXPECT_EQ(GameSession_GetChallengeTimeLeft(session, nullptr), 85000) << "5.7 s: five whole seconds";
        }
        EXPECT_EQ(GameSession_GetDayLength(session, nullptr), 86400000);

        // A missing record is an error and keeps the challenge.
        DailyChallengeInfo_Instance* kept = session->challenge;
        GameSession_OnChallengeReceived(session, nullptr, nullptr);
        EXPECT_EQ(session->challenge, kept);
        EXPECT_EQ(GameSession_GetChallengeTimeLeft(session, nullptr), 85000);
        EXPECT_EQ(LoggedWith(std::string("error: ") + kNoChallengeMessage).size(), 1u);
    }

    TEST_F(GameSessionScoresTest, AnExpiredChallengeIsRenewedWithinTenSecondsOfRealTimeEvenPaused)
    {
        WakeSignedIn();
        time->SetTimeScale(0.0f);
        // Two seconds left; it expires, and the timer asks again at its next look, 10 s after the first.
        GameSession_OnChallengeReceived(session, ChallengeWithLeft(2000), nullptr);
        DailyChallengeInfo_Instance* first = session->challenge;
        for (int i = 0; i < 95; ++i)
            Step(0.1);
        EXPECT_EQ(session->challenge, first) << "not asked before its look";
        EXPECT_LT(GameSession_GetChallengeTimeLeft(session, nullptr), -1);
        for (int i = 0; i < 10; ++i)
            Step(0.1);
        ASSERT_NE(session->challenge, first) << "renewed from the platform";
        EXPECT_EQ(session->challengeEndMs, int64_t(18) * 3600 * 1000) << "the stand-in's clock: 18 hours left";
        EXPECT_EQ(GameSessionStatics()->dailySeed, session->challenge->dayNumber);

        // A failed request is logged and the challenge stays.
        GameSession_OnChallengeFailed(session, Text("offline"), nullptr);
        EXPECT_EQ(LoggedWith(std::string("warning: ") + kChallengeFailedMessage + "offline").size(), 1u);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }

    TEST_F(GameSessionScoresTest, WithoutAChallengeTheTimerAsksForNothing)
    {
        WakeSignedIn();
        MonoBehaviour_StartCoroutine_Name(session, Text(kChallengeTimerRoutineName), nullptr);
        for (int i = 0; i < 250; ++i)
            Step(0.1);
        EXPECT_EQ(session->challenge, nullptr) << "-1 is no challenge, not an expired one";
    }

    // The rows the platform hands over as the scripted services give them.
    class GameSessionScoreRowsTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            HeardScoreRows().clear();
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            m_Holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(m_Holder, Text("ScoreRowsSession"), nullptr);
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_Holder, TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            m_Services = static_cast<ScriptedPlatformServices_Instance*>(GameObject_AddComponent(m_Holder, TypeFromHandle(&ScriptedPlatformServices_Class), nullptr));
            m_Services->available = 1;
            PlatformServices_SetImplementation(nullptr, m_Services, nullptr);
        }
        void TearDown() override
        {
            if (WidgetKit::Alive(m_Holder))
                Object_DestroyImmediate(nullptr, m_Holder, nullptr);
            GameSceneTest::TearDown();
        }
        GameObject_Instance* m_Holder = nullptr;
        GameSession_Instance* m_Session = nullptr;
        ScriptedPlatformServices_Instance* m_Services = nullptr;
    };

    TEST_F(GameSessionScoreRowsTest, ScoresReadInTheInvariantFormAndOneThatIsNoNumberIsLeftOut)
    {
        m_Session->currentEntry = NewWorldEntry();
        m_Session->currentEntry->location->fileName = Text(kScoredWorldIds[0]);
        m_Session->currentEntry->location->folder = Text(kBuiltInWorldsFolder);
        m_Session->currentEntry->hasLeaderboard = 1;
        auto* rows = static_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
        ArrayList_ctor(rows, nullptr);
        const char* texts[][2] = {{"Ace", " 1,200 "}, {"Cat", "lots"}, {"Dot", "-5"}, {"Eve", "42-"}, {"Fin", ""}};
        for (const auto& text : texts)
        {
            auto* row = static_cast<ManagedDictionary*>(NewManagedObject(&::Hashtable_Class));
            Hashtable_ctor(row, nullptr);
            Hashtable_set_Item(row, Text(kScoreRowNameKey), Text(text[0]), nullptr);
            Hashtable_set_Item(row, Text(kScoreRowScoreKey), Text(text[1]), nullptr);
            ArrayList_Add(rows, row, nullptr);
        }
        m_Services->scoreRows = rows;
        MonoBehaviour_StartCoroutine(m_Session, GameSession_LoadScoreList(m_Session, NewDelegate(&Action1_Class, nullptr, &s_HearScoreRows), nullptr), nullptr);
        RunFrame();
        EXPECT_EQ(HeardScoreRows(), (Lines{"list", "Ace:=1200 platform", "Dot:=-5 platform", "Eve:=-42 platform"}));
        EXPECT_EQ(LoggedWith("a leaderboard score that is no number is left out: ").size(), 2u) << "lots and the empty text";
    }
}
