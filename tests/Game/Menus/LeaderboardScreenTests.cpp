// The leaderboard screen on a small scene under the menu root, over scripted platform services:
// the opening asks for the page that holds the player's rank (rank 120 the page at 101, rank 50
// and no rank the page at 1) and stays on it once shown, with the local player's row marked, until
// the back button takes it off the stack; the page entries of a full and of a short page; a
// previous page from 30 starting at 1; the day navigation's buttons at the ends of seven days and
// the day before item 0; the board views without friends' boards; a cancelled and a failed
// opening; the time left in whole hours.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/LeaderboardScreen.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitWidgets.h"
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
    constexpr const char* kMe = "Ada";
    // 2026-12-20 12:00 UTC in ticks: a Sunday, so today's challenge item is 0.
    constexpr int64_t kTodayTicks = 639333648000000000LL;

    class LeaderboardScreenTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            m_SessionObject = NewObject("Session", nullptr);
            m_Session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            m_Session->menuHub = m_Hub;
            m_Hub->gameManager = m_Session;
            m_Session->challenge = NewDailyChallengeInfo(kTodayTicks);
            m_Services = Add<ScriptedPlatformServices_Instance>(m_SessionObject, ScriptedPlatformServices_Class);
            m_Services->available = 1;
            m_Services->signedIn = 1;
            m_Services->readyState = NullableBool{1, 1};
            m_Services->playerName = Text(kMe);
            PlatformServices_SetImplementation(nullptr, m_Services, nullptr);
            m_World = NewWorldEntry();
            m_World->title = Text("First Flight");
            m_World->hasLeaderboard = 1;
            BuildScreen();
            TakeGameTestEvents();
        }
        void TearDown() override
        {
            PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
            if (WidgetKit::Alive(m_SessionObject))
                Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
            GameSessionStatics()->instance = nullptr;
            MenuSceneTest::TearDown();
        }

        UILabel_Instance* Label(const char* name, GameObject_Instance* parent) { return Add<UILabel_Instance>(NewObject(name, parent), UILabel_Class); }

        ListBinding_Instance* Binding(const char* key, GameObject_Instance* target)
        {
            auto* binding = static_cast<ListBinding_Instance*>(NewManagedObject(&ListBinding_Class));
            ListBinding_ctor(binding, nullptr);
            binding->key = Text(key);
            binding->target = target;
            return binding;
        }

        // The screen with every widget its fields name; its set-up runs when it is first shown.
        void BuildScreen()
        {
            m_Object = NewObject("Leaderboard", m_Screens);
            GameObject_SetActive(m_Object, 0, nullptr);
            m_Screen = Add<LeaderboardScreen_Instance>(m_Object, LeaderboardScreen_Class);
            m_Screen->listPanel = NewObject("ListPanel", m_Object);
            m_Screen->timeLeftLabel = Label("TimeLeft", m_Object);
            m_Screen->dayNavigation = NewObject("Days", m_Object);
            m_Screen->nextDayButton = NewButton("NextDay", m_Screen->dayNavigation);
            m_Screen->previousDayButton = NewButton("PreviousDay", m_Screen->dayNavigation);
            m_Screen->dateLabel = Label("Date", m_Screen->dayNavigation);
            m_Screen->statusLabel = Label("Status", m_Object);
            m_Screen->leaderboardTitleLabel = Label("Title", m_Object);
            m_Screen->boardTitleLabel = Label("Board", m_Object);
            m_Screen->nextBoardArrow = NewButton("NextBoard", m_Object);
            m_Screen->previousBoardArrow = NewButton("PreviousBoard", m_Object);
            m_Screen->backButton = NewButton("Back", m_Object);
            GameObject_Instance* list = NewObject("Scores", m_Screen->listPanel);
            m_Screen->scoreList = Add<UiListBuilder_Instance>(list, UiListBuilder_Class);
            GameObject_Instance* row = NewButton("Row", list);
            GameObject_Instance* mark = NewObject(kLeaderboardMarkChild, row);
            Add<UILabel_Instance>(mark, UILabel_Class);
            Add<KitButton_Instance>(mark, KitButton_Class);
            m_Screen->scoreList->rowTemplate = row;
            m_Screen->scoreList->bindings = NewManagedArray(ArrayClassOf(&ListBinding_Class), 3);
            ArrayStoreReference(m_Screen->scoreList->bindings, 0, Binding(kScoreRowNameKey, WidgetKit::GameObjectOf(Label("Player", row))));
            ArrayStoreReference(m_Screen->scoreList->bindings, 1, Binding(kScoreRowScoreKey, WidgetKit::GameObjectOf(Label("Score", row))));
            ArrayStoreReference(m_Screen->scoreList->bindings, 2, Binding(kScoreRowRankKey, WidgetKit::GameObjectOf(Label("Rank", row))));
        }

        // The platform's rows for ranks first to first + count - 1; the local player at rank mine.
        ManagedList* Rows(int first, int count, int mine = 0)
        {
            auto* rows = static_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
            ArrayList_ctor(rows, nullptr);
            for (int rank = first; rank < first + count; ++rank)
            {
                auto* row = static_cast<ManagedDictionary*>(NewManagedObject(&::Hashtable_Class));
                Hashtable_ctor(row, nullptr);
                Hashtable_set_Item(row, Text(kScoreRowNameKey), Text(rank == mine ? kMe : ("P" + std::to_string(rank)).c_str()), nullptr);
                Hashtable_set_Item(row, Text(kScoreRowScoreKey), Text(std::to_string(100000 - rank).c_str()), nullptr);
                Hashtable_set_Item(row, Text(kScoreRowRankKey), Text(std::to_string(rank).c_str()), nullptr);
                ArrayList_Add(rows, row, nullptr);
            }
            return rows;
        }

        void StartOpening()
        {
            GameObject_SetActive(m_Object, 1, nullptr);
            MonoBehaviour_StartCoroutine_NameValue(m_Screen, Text(kLeaderboardOpenRoutine), m_World, nullptr);
        }
        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                RunFrame(1.0 / 60.0);
        }
        // The page requests ("scores <kind> <first> <last> <scope>") since the last call.
        std::vector<std::string> PageRequests()
        {
            std::vector<std::string> pages;
            for (const std::string& event : TakeGameTestEvents())
                if (event.rfind("scores ", 0) == 0)
                    pages.push_back(event);
            return pages;
        }

        GameObject_Instance* RowAt(int index) const
        {
            Transform_Instance* list = WidgetKit::TransformOf(m_Screen->scoreList);
            return index < Transform_get_childCount(list, nullptr) ? WidgetKit::GameObjectOf(Transform_GetChild(list, index, nullptr)) : nullptr;
        }
        int RowCount() const { return Transform_get_childCount(WidgetKit::TransformOf(m_Screen->scoreList), nullptr); }
        std::string RowText(int index, const char* child) const
        {
            Transform_Instance* target = Transform_Find(WidgetKit::TransformOf(RowAt(index)), Text(child), nullptr);
            return target != nullptr ? Utf8(UILabel_get_text(WidgetKit::FindComponent<UILabel_Instance>(WidgetKit::GameObjectOf(target), &UILabel_Class), nullptr)) : "?";
        }
        bool Marked(int index) const
        {
            Transform_Instance* mark = Transform_Find(WidgetKit::TransformOf(RowAt(index)), Text(kLeaderboardMarkChild), nullptr);
            return KitButton_get_isEnabled(WidgetKit::FindComponent<KitButton_Instance>(WidgetKit::GameObjectOf(mark), &KitButton_Class), nullptr) == 0;
        }

        GameObject_Instance* m_SessionObject = nullptr;
        GameSession_Instance* m_Session = nullptr;
        ScriptedPlatformServices_Instance* m_Services = nullptr;
        WorldEntry_Instance* m_World = nullptr;
        GameObject_Instance* m_Object = nullptr;
        LeaderboardScreen_Instance* m_Screen = nullptr;
    };

    TEST_F(LeaderboardScreenTest, TheOpeningShowsThePageThatHoldsThePlayersRankAndStaysOnIt)
    {
        struct Case
        {
            bool ranked;
            int rank;
            int pageStart;
        };
        for (const Case& c : {Case{true, 120, 101}, Case{true, 50, 1}, Case{true, 51, 51}, Case{true, 1, 1}, Case{true, 0, 1}, Case{false, 0, 1}})
        {
            SCOPED_TRACE(c.rank);
            m_Services->answersRank = c.ranked ? 1 : 0;
            m_Services->playerRank = c.rank;
            const int count = c.pageStart == 101 ? 20 : kLeaderboardPageSize;
            m_Services->scoreRows = Rows(c.pageStart, count, c.rank);
            StartOpening();
            Frames(8);
            // One request, for ranks pageStart to pageStart + 49 (the platform counts after its first argument).
            EXPECT_EQ(PageRequests(), std::vector<std::string>{"scores 1 " + std::to_string(c.pageStart - 1) + " " + std::to_string(c.pageStart + 49) + " 0"});
            EXPECT_EQ(m_Screen->firstRank, c.pageStart);
            EXPECT_TRUE(MenuObjectActive(m_Object));
            EXPECT_TRUE(MenuObjectActive(m_Screen->listPanel));
            EXPECT_EQ(MenuHub_GetTopScreen(nullptr, nullptr), m_Screen);
            EXPECT_FALSE(MenuHub_IsMessageBoxShown(m_Hub, nullptr)) << "the waiting box is gone";
            EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->leaderboardTitleLabel, nullptr)), "First Flight");
            EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->boardTitleLabel, nullptr)), kLeaderboardBoardTitles[0]);
            EXPECT_EQ(Logged().back(), std::string("log: ") + kLeaderboardOpenedLog + std::to_string(c.pageStart));
            // The rows: a previous-page entry above a later page; the player's row marked, no other.
            const int offset = c.pageStart > 1 ? 1 : 0;
            if (offset == 1)
            {
                EXPECT_EQ(RowText(0, "Score"), kLeaderboardPreviousPageText);
            }
            for (int i = offset; i < RowCount(); ++i)
            {
                const bool mine = RowText(i, "Player") == kMe;
                EXPECT_EQ(Marked(i), mine) << RowText(i, "Rank");
                if (mine)
                {
                    EXPECT_EQ(RowText(i, "Rank"), std::to_string(c.rank));
                }
            }
            // The back button hides the screen and takes it off the stack.
            KitEventListener_Instance* back = KitEventListener_Get(nullptr, m_Screen->backButton, nullptr);
            InvokeDelegate<void, GameObject_Instance*>(back->onClick, m_Screen->backButton);
            EXPECT_FALSE(MenuObjectActive(m_Object));
            EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{});
        }
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }

    TEST_F(LeaderboardScreenTest, AFullPageEndsWithANextEntryAndALaterPageStartsWithAPreviousEntry)
    {
        struct Case
        {
            int firstRank;
            int rows;
            bool previous, next;
        };
        GameObject_SetActive(m_Object, 1, nullptr);
        for (const Case& c : {Case{1, 50, false, true}, Case{51, 3, true, false}, Case{1, 49, false, false}, Case{101, 50, true, true}})
        {
            SCOPED_TRACE(c.firstRank + c.rows);
            m_Screen->firstRank = c.firstRank;
            LeaderboardScreen_FillList(m_Screen, Rows(c.firstRank, c.rows), nullptr);
            ASSERT_EQ(RowCount(), c.rows + (c.previous ? 1 : 0) + (c.next ? 1 : 0));
            EXPECT_EQ(RowText(0, "Score"), c.previous ? kLeaderboardPreviousPageText : std::to_string(100000 - c.firstRank));
            EXPECT_EQ(RowText(RowCount() - 1, "Score"), c.next ? kLeaderboardNextPageText : std::to_string(100000 - c.firstRank - c.rows + 1));
            EXPECT_EQ(RowText(0, "Rank"), c.previous ? "" : std::to_string(c.firstRank));
        }
        // No rows: the no-scores text and no entries.
        m_Screen->firstRank = 1;
        LeaderboardScreen_FillList(m_Screen, Rows(1, 0), nullptr);
        EXPECT_EQ(RowCount(), 0);
        EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->statusLabel, nullptr)), kLeaderboardNoScoresText);
    }

    TEST_F(LeaderboardScreenTest, PageEntriesMoveByFiftyAndAPreviousPageFromThirtyStartsAtOne)
    {
        GameObject_SetActive(m_Object, 1, nullptr);
        struct Case
        {
            int from;
            bool next;
            int to;
        };
        for (const Case& c : {Case{30, false, 1}, Case{101, false, 51}, Case{1, false, 1}, Case{51, true, 101}})
        {
            SCOPED_TRACE(c.from);
            m_Screen->firstRank = c.from;
            if (c.next)
                LeaderboardScreen_NextPage(m_Screen, nullptr, nullptr);
            else
                LeaderboardScreen_PreviousPage(m_Screen, nullptr, nullptr);
            Frames(2);
            EXPECT_EQ(m_Screen->firstRank, c.to);
            EXPECT_EQ(PageRequests(), std::vector<std::string>{"scores 1 " + std::to_string(c.to - 1) + " " + std::to_string(c.to + 49) + " 0"});
        }
    }

    TEST_F(LeaderboardScreenTest, TheDayButtonsStopAtTheEndsOfTheOfferedDays)
    {
        m_Services->itemCount = 7;
        GameObject_SetActive(m_Object, 1, nullptr);
        struct Case
        {
            int offset;
            bool next, previous;
            std::string date;
        };
        // Today is 12/20; the record's date plus the offset in days.
        for (const Case& c : {Case{0, false, true, kLeaderboardToday}, Case{-6, true, false, "12/14"}, Case{-3, true, true, "12/17"}})
        {
            SCOPED_TRACE(c.offset);
            m_Screen->dayOffset = c.offset;
            LeaderboardScreen_UpdateDateLabel(m_Screen, nullptr);
            EXPECT_TRUE(MenuObjectActive(m_Screen->dayNavigation));
            EXPECT_EQ(MenuObjectActive(m_Screen->nextDayButton), c.next);
            EXPECT_EQ(MenuObjectActive(m_Screen->previousDayButton), c.previous);
            EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->dateLabel, nullptr)), c.date);
        }
        // One item, or the all-time board, shows no day navigation.
        m_Services->itemCount = 1;
        LeaderboardScreen_UpdateDateLabel(m_Screen, nullptr);
        EXPECT_FALSE(MenuObjectActive(m_Screen->dayNavigation));

        // The day before item 0 of seven is item 6; a click on the previous-day button gets there.
        m_Services->itemCount = 7;
        m_Session->challenge->weekdayIndex = 0;
        m_Screen->dayOffset = 0;
        m_Screen->firstRank = 51;
        LeaderboardScreen_Setup(m_Screen, nullptr);
        KitEventListener_Instance* listener = KitEventListener_Get(nullptr, m_Screen->previousDayButton, nullptr);
        InvokeDelegate<void, GameObject_Instance*>(listener->onClick, m_Screen->previousDayButton);
        EXPECT_EQ(m_Screen->dayOffset, -1);
        EXPECT_EQ(m_Screen->selectedDayItem, 6);
        EXPECT_EQ(m_Screen->firstRank, 1);
        EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->dateLabel, nullptr)), "12/19");
    }

    TEST_F(LeaderboardScreenTest, WithoutFriendsBoardsThereAreTwoViewsAndTheArrowsFollowTheIndex)
    {
        for (bool friends : {false, true})
        {
            SCOPED_TRACE(friends);
            m_Services->noFriendBoards = friends ? 0 : 1;
            m_Services->scoreRows = Rows(1, 3);
            StartOpening();
            Frames(8);
            std::vector<int> kinds;
            for (int i = 0; i < List_get_Count(m_Screen->boardViews); ++i)
                kinds.push_back(List_get_Item<LeaderboardBoardView_Instance*>(m_Screen->boardViews, i)->kind);
            EXPECT_EQ(kinds, friends ? (std::vector<int>{1, 1, 0, 0}) : (std::vector<int>{1, 0}));
            EXPECT_TRUE(MenuObjectActive(m_Screen->nextBoardArrow));
            EXPECT_FALSE(MenuObjectActive(m_Screen->previousBoardArrow));
            // Past the last view stays on it; each change loads its first page.
            for (int i = 0; i < 5; ++i)
                LeaderboardScreen_NextBoard(m_Screen, nullptr, nullptr);
            Frames(2);
            EXPECT_EQ(m_Screen->boardIndex, friends ? 3 : 1);
            EXPECT_FALSE(MenuObjectActive(m_Screen->nextBoardArrow));
            EXPECT_TRUE(MenuObjectActive(m_Screen->previousBoardArrow));
            EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->boardTitleLabel, nullptr)), kLeaderboardBoardTitles[friends ? 3 : 2]);
            const std::vector<std::string> pages = PageRequests();
            ASSERT_FALSE(pages.empty());
            EXPECT_EQ(pages.back(), friends ? "scores 0 0 50 1" : "scores 0 0 50 0");
            GameObject_SetActive(m_Object, 0, nullptr);
            MenuScreen_Close(m_Screen, nullptr);
        }
        // An index outside the views is corrected to 0 with an error.
        m_Screen->boardIndex = 9;
        EXPECT_EQ(LeaderboardScreen_GetBoardKind(m_Screen, nullptr), 1);
        EXPECT_EQ(m_Screen->boardIndex, 0);
        EXPECT_EQ(LoggedWith(std::string(kLeaderboardBadBoardLog) + "9").size(), 1u);
    }

    TEST_F(LeaderboardScreenTest, ACancelledOrFailedOpeningHidesTheScreen)
    {
        // No answer: the waiting box stays until its cancel; then the screen goes.
        StartOpening();
        Frames(4);
        EXPECT_TRUE(MenuHub_IsMessageBoxShown(m_Hub, nullptr));
        EXPECT_TRUE(m_Screen->loading != 0);
        LeaderboardScreen_OnOpenCancelled(m_Screen, nullptr);
        Frames(2);
        EXPECT_FALSE(MenuObjectActive(m_Object));
        EXPECT_EQ(m_Screen->loading, 0);

        // The first page fails: a box with the platform's text, the screen hidden.
        StartOpening();
        Frames(2);
        LeaderboardScreen_OnScoresFailed(m_Screen, Text("offline"), nullptr);
        Frames(2);
        EXPECT_FALSE(MenuObjectActive(m_Object));
        EXPECT_TRUE(MenuHub_IsMessageBoxShown(m_Hub, nullptr));
        EXPECT_FALSE(LoggedWith(std::string(kLeaderboardFailedPrefix) + "offline").empty());

        // Signed out after the sign-in: the fixed notice, no page asked for.
        MenuHub_HideMessageBoxes(m_Hub, nullptr);
        TakeGameTestEvents();
        m_Services->signedIn = 0;
        StartOpening();
        Frames(4);
        EXPECT_FALSE(MenuObjectActive(m_Object));
        EXPECT_TRUE(MenuHub_IsMessageBoxShown(m_Hub, nullptr));
        EXPECT_EQ(PageRequests(), std::vector<std::string>{});
    }

    TEST_F(LeaderboardScreenTest, TheTimeLeftCountsWholeHours)
    {
        struct Case
        {
            int64_t ms;
            bool shown;
            std::string text;
        };
        ManagedString* text = nullptr;
        for (const Case& c : {Case{(25 * 3600 + 3 * 60 + 4) * 1000LL + 500, true, "25:03:04"}, Case{59000, true, "00:00:59"}, Case{-2000, true, "00:00:00"}})
        {
            SCOPED_TRACE(c.ms);
            DailyChallengeInfo_Instance* challenge = NewDailyChallengeInfo(kTodayTicks);
            challenge->msUntilNextDay = c.ms;
            GameSession_OnChallengeReceived(m_Session, challenge, nullptr);
            EXPECT_EQ(LeaderboardScreen_GetTimeLeftText(nullptr, &text, nullptr) != 0, c.shown);
            EXPECT_EQ(Utf8(text), c.text);
        }
        m_Session->challengeEndMs = -1;
        EXPECT_EQ(LeaderboardScreen_GetTimeLeftText(nullptr, &text, nullptr), 0);
        EXPECT_EQ(Utf8(text), "");
        GameObject_SetActive(m_Object, 1, nullptr);
        LeaderboardScreen_Update(m_Screen, nullptr);
        EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->timeLeftLabel, nullptr)), kLeaderboardNoTimeLeft);
    }
}
