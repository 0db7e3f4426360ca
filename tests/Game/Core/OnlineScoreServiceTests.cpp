// The online score service on the engine's script passes: the singleton under the session's root,
// the lookups of absent keys, SubmitScore's three refusals and the equal score accepted again, the
// state change heard by StateChanged and the sign-out with and without the stored sign-in, the
// score rows with their ranks, Md5Hex over UTF-8, the request text and the two routines.
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/OnlineScoreService.h"
#include "Game/Core/StandInCalls.h"
#include "Game/World/WorldEntry.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    std::vector<OnlineScoreService_Instance*> s_HeardStates;
    void ScoreServiceStateHeard(void*, OnlineScoreService_Instance* service, const MethodRecord*) { s_HeardStates.push_back(service); }
    ManagedClassRecord* const s_ScoreServiceHandlerParams[] = {&OnlineScoreService_Class};
    MethodRecord s_ScoreServiceStateHeard =
        WithParameterClasses(MakeMethod<&ScoreServiceStateHeard>("ScoreServiceStateHeard", kMethodStatic), s_ScoreServiceHandlerParams);

    class OnlineScoreServiceTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            s_HeardStates.clear();
            // The scene's root, the session under it and the menu root that hears state changes.
            m_Root = NewScoreSceneObject("ScoreSceneRoot");
            GameObject_Instance* sessionObject = NewScoreSceneObject("ScoreSceneSession");
            Transform_set_parent(WidgetKit::TransformOf(sessionObject), WidgetKit::TransformOf(m_Root), nullptr);
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(sessionObject, TypeFromHandle(&GameSession_Class), nullptr));
            m_Session->rootTransform = WidgetKit::TransformOf(m_Root);
            GameObject_Instance* menus = NewScoreSceneObject(kMenuRootObjectName);
            GameObject_AddComponent(menus, TypeFromHandle(&MenuHub_Class), nullptr);
            m_Objects = {m_Root, sessionObject, menus};
        }
        void TearDown() override
        {
            OnlineScoreService_Instance* service = OnlineScoreServiceStatics()->instance;
            if (WidgetKit::Alive(service))
                Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(service), nullptr);
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            TakeStandInCalls();
            GameSceneTest::TearDown();
        }
        static GameObject_Instance* NewScoreSceneObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            return object;
        }
        static OnlineScoreService_Instance* Service() { return OnlineScoreService_GetInstance(nullptr, nullptr); }
        static void AddEntry(const char* name, int64_t score)
        {
            ManagedString* request = nullptr;
            List_Add<OnlineScoreEntry_Instance*>(Service()->entries, OnlineScoreService_BuildRequestText(nullptr, score, 0, 0, Text(name), Text(""), &request, nullptr));
        }

        GameObject_Instance* m_Root = nullptr;
        GameSession_Instance* m_Session = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };
}

TEST_F(OnlineScoreServiceTest, IsOneServiceUnderTheSessionRootAndAbsentKeysReadMinusOne)
{
    OnlineScoreService_Instance* service = Service();
    ASSERT_TRUE(WidgetKit::Alive(service));
    EXPECT_EQ(Service(), service);
    EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(service), nullptr), WidgetKit::TransformOf(m_Root));
    EXPECT_EQ(service->state, 0);
    EXPECT_EQ(OnlineScoreService_IsReady(nullptr, nullptr), 0);
    EXPECT_EQ(OnlineScoreService_GetBest(service, Text("never.board"), nullptr), -1);
    EXPECT_EQ(OnlineScoreService_GetNumber(service, Text("never"), nullptr), -1);

    // A destroyed service is made again on the next use.
    Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(service), nullptr);
    OnlineScoreService_Instance* again = Service();
    EXPECT_TRUE(WidgetKit::Alive(again));
    EXPECT_NE(again, service);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(OnlineScoreServiceTest, SubmitScoreKeepsTheBestAndRefusesWithoutAReadyServiceOrLeaderboardWorld)
{
    OnlineScoreService_Instance* service = Service();
    ManagedString* board = Text("w1.board");
    EXPECT_EQ(OnlineScoreService_SubmitScore(service, board, 100, nullptr), 0) << "not ready";
    OnlineScoreService_SetState(service, kOnlineScoreReady, nullptr);
    EXPECT_EQ(OnlineScoreService_SubmitScore(service, board, 100, nullptr), 0) << "no current world";
    m_Session->currentEntry = NewWorldEntry();
    EXPECT_EQ(OnlineScoreService_SubmitScore(service, board, 100, nullptr), 0) << "a current world without a leaderboard";
    m_Session->currentEntry->hasLeaderboard = 1;
    const struct
    {
        int64_t score;
        bool accepted;
        int64_t best;
    } steps[] = {{100, true, 100}, {50, false, 100}, {100, true, 100}, {150, true, 150}, {-5, false, 150}};
    for (const auto& step : steps)
    {
        EXPECT_EQ(OnlineScoreService_SubmitScore(service, board, step.score, nullptr) != 0, step.accepted) << step.score;
        EXPECT_EQ(OnlineScoreService_GetBest(service, board, nullptr), step.best) << step.score;
    }
    EXPECT_EQ(OnlineScoreService_GetBest(service, Text("w2.board"), nullptr), -1);
    OnlineScoreService_ClearTables(service, nullptr);
    EXPECT_EQ(OnlineScoreService_GetBest(service, board, nullptr), -1);
}

TEST_F(OnlineScoreServiceTest, SignOutAnnouncesStateThreeAndDeletesTheSignInUnlessKept)
{
    OnlineScoreService_Instance* service = Service();
    ManagedDelegate* handler = NewDelegate(&OnlineScoreStateChangedHandler_Class, nullptr, &s_ScoreServiceStateHeard);
    OnlineScoreService_add_StateChanged(service, handler, nullptr);
    PlayerPrefs_SetString(nullptr, Text(kOnlineScoreNamePref), Text("pilot"), nullptr);
    PlayerPrefs_SetString(nullptr, Text(kOnlineScoreTokenPref), Text("t"), nullptr);

    OnlineScoreService_SignOut(service, 1, nullptr);
    EXPECT_EQ(service->state, kOnlineScoreSignedOut);
    EXPECT_EQ(s_HeardStates, std::vector<OnlineScoreService_Instance*>{service});
    EXPECT_EQ(PlayerPrefs_HasKey(nullptr, Text(kOnlineScoreNamePref), nullptr), 1);
    EXPECT_EQ(PlayerPrefs_HasKey(nullptr, Text(kOnlineScoreTokenPref), nullptr), 1);

    OnlineScoreService_SignOut(service, 0, nullptr);
    EXPECT_EQ(s_HeardStates.size(), 2u);
    EXPECT_EQ(PlayerPrefs_HasKey(nullptr, Text(kOnlineScoreNamePref), nullptr), 0);
    EXPECT_EQ(PlayerPrefs_HasKey(nullptr, Text(kOnlineScoreTokenPref), nullptr), 0);

    OnlineScoreService_remove_StateChanged(service, handler, nullptr);
    OnlineScoreService_SetState(service, kOnlineScoreReady, nullptr);
    EXPECT_EQ(s_HeardStates.size(), 2u) << "a removed handler hears nothing";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(OnlineScoreServiceTest, RowsCarryNameFormattedScoreAndRankAfterTheFirst)
{
    ManagedList* none = OnlineScoreService_BuildRows(Service(), 0, nullptr);
    EXPECT_EQ(ArrayList_get_Count(none, nullptr), 0);

    AddEntry("ada", 1200);
    AddEntry("bo", 7);
    ManagedList* rows = OnlineScoreService_BuildRows(Service(), 10, nullptr);
    ASSERT_EQ(ArrayList_get_Count(rows, nullptr), 2);
    const char* expected[2][3] = {{"ada", "1200", "#11"}, {"bo", "7", "#12"}};
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* row = static_cast<ManagedDictionary*>(ArrayList_get_Item(rows, i, nullptr));
        const char* keys[3] = {kScoreRowNameKey, kScoreRowScoreKey, kScoreRowRankKey};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Utf8(static_cast<ManagedString*>(Hashtable_get_Item(row, Text(keys[k]), nullptr))), expected[i][k]) << i << " " << keys[k];
    }
    EXPECT_EQ(LoggedWith("ada").size(), 1u);
}

TEST_F(OnlineScoreServiceTest, Md5HexIsTheDigestOfTheUtf8BytesInLowercase)
{
    const struct
    {
        const char* text;
        const char* digest;
    } cases[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Utf8(OnlineScoreService_Md5Hex(nullptr, Text(item.text), nullptr)), item.digest) << item.text;
    ManagedException* failure = ManagedTestText::Catch([] { OnlineScoreService_Md5Hex(nullptr, nullptr, nullptr); });
    EXPECT_NE(failure, nullptr) << "a null text raises";
}

TEST_F(OnlineScoreServiceTest, RequestTextJoinsItsPartsAndTheRoutinesEndAtOnceAndAfterOneFrame)
{
    ManagedString* request = nullptr;
    OnlineScoreEntry_Instance* entry = OnlineScoreService_BuildRequestText(nullptr, 42, 9000, 3, Text("pilot"), Text("u-1"), &request, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Utf8(entry->name), "pilot");
    EXPECT_EQ(entry->score, 42);
    EXPECT_EQ(Utf8(request), "player=u-1&mode=3&score=9000");

    ManagedObjectHeader* first = OnlineScoreService_SyncRoutine(Service(), nullptr);
    EXPECT_EQ(InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, first), 0);
    ManagedObjectHeader* second = OnlineScoreService_RefreshRoutine(Service(), nullptr);
    EXPECT_EQ(InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, second), 1);
    EXPECT_EQ(InterfaceCall<ManagedObjectHeader*>(&IEnumerator_Class, kEnumeratorGetCurrent, second), nullptr);
    EXPECT_EQ(InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, second), 0);
}
