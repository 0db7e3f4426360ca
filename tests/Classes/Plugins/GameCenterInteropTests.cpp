// The Game Center overlay's native half on the GameKit stand-in: shows, forced and player closes,
// failed creation, and the callback.
#include "tests/Classes/Plugins/PluginTestFixture.h"

namespace
{
    int s_GameCenterFinishedCalls = 0;
    void CountGameCenterFinished() { ++s_GameCenterFinishedCalls; }

    class GameCenterInteropTest : public PluginTest
    {
    protected:
        void SetUp() override
        {
            PluginTest::SetUp();
            s_GameCenterFinishedCalls = 0;
        }
        static GKGameCenterViewController* Shown(UIViewController* root) { return dynamic_cast<GKGameCenterViewController*>(root->GetPresentedViewController()); }
    };
}

TEST_F(GameCenterInteropTest, ShowsPresentAnimatedOnTheirPageWithTheReceiverAsDelegate)
{
    GameCenterOverlay_ShowLeaderboard("board.unknown");
    GKGameCenterViewController* board = Shown(root);
    ASSERT_NE(nullptr, board);
    EXPECT_EQ(0, board->viewState);
    EXPECT_EQ("board.unknown", board->leaderboardIdentifier);
    EXPECT_TRUE(board->WasPresentedAnimated());
    EXPECT_EQ(GameCenterOverlay_SharedInstance(), board->gameCenterDelegate);
    root->DismissViewControllerAnimated(false, nullptr);

    GameCenterOverlay_ShowAchievements();
    GKGameCenterViewController* achievements = Shown(root);
    ASSERT_NE(nullptr, achievements);
    EXPECT_EQ(1, achievements->viewState);
    EXPECT_EQ(GameCenterOverlay_SharedInstance(), GameCenterOverlay_SharedInstance()) << "one shared instance";
    EXPECT_EQ(0, s_GameCenterFinishedCalls) << "a show calls nothing back";
}

TEST_F(GameCenterInteropTest, ClosingPathsKeepTheirAnimationFlagsAndCallBackOnlyWhenSet)
{
    struct Case
    {
        const char* name;
        int shows;                // achievements shows before the close
        bool creationFails;
        bool playerCloses;        // else the game dismisses
        bool callbackSet;
        int expectedCalls;
        int expectedLogLines;
    };
    const Case cases[] = {
        {"dismiss before any show", 0, false, false, true, 1, 0},
        {"two shows then dismiss", 2, false, false, true, 1, 0},
        {"player closes", 1, false, true, true, 1, 1},
        {"player closes before a callback", 1, false, true, false, 0, 1},
        {"creation fails", 1, true, false, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        GameCenterInteropResetForTests();
        root->SetPresentedViewController(nullptr);
        SystemLogClear();
        s_GameCenterFinishedCalls = 0;
        GameKitFailViewCreationForTests(c.creationFails);
        GameCenterOverlay_SetFinishedCallback(c.callbackSet ? &CountGameCenterFinished : nullptr);
        GKGameCenterViewController* first = nullptr;
        for (int i = 0; i < c.shows; ++i)
        {
            GameCenterOverlay_ShowAchievements();
            if (i == 0)
                first = GameCenterInteropLatestControllerForTests();
        }
        GKGameCenterViewController* latest = GameCenterInteropLatestControllerForTests();
        const int rootRequestsBefore = root->GetDismissRequestCount();
        if (c.creationFails)
        {
            EXPECT_EQ(nullptr, latest) << c.name;
            EXPECT_EQ(nullptr, root->GetPresentedViewController()) << c.name << ": nothing presented";
            EXPECT_FALSE(GameKitCloseGameCenterViewForTests()) << c.name;
        }
        else if (c.playerCloses)
        {
            ASSERT_TRUE(GameKitCloseGameCenterViewForTests()) << c.name;
            EXPECT_EQ(rootRequestsBefore + 1, root->GetDismissRequestCount()) << c.name;
            EXPECT_TRUE(root->GetLastDismissAnimated()) << c.name << ": the player's close is animated";
            EXPECT_EQ(nullptr, root->GetPresentedViewController()) << c.name;
        }
        else
        {
            GameCenterOverlay_Dismiss();
            EXPECT_EQ(rootRequestsBefore, root->GetDismissRequestCount()) << c.name << ": the controller itself is asked";
            if (latest != nullptr)
            {
                EXPECT_EQ(1, latest->GetDismissRequestCount()) << c.name;
                EXPECT_FALSE(latest->GetLastDismissAnimated()) << c.name << ": the game's removal is not animated";
            }
            if (first != nullptr && first != latest)
            {
                EXPECT_EQ(0, first->GetDismissRequestCount()) << c.name << ": only the latest is dismissed";
            }
        }
        EXPECT_EQ(c.expectedCalls, s_GameCenterFinishedCalls) << c.name;
        EXPECT_EQ(c.expectedLogLines, LogCount("gameCenterViewControllerDidFinish.")) << c.name;
    }
}

TEST_F(GameCenterInteropTest, ALaterDismissReachesTheClosedControllerAndStillCallsBack)
{
    GameCenterOverlay_SetFinishedCallback(&CountGameCenterFinished);
    GameCenterOverlay_ShowAchievements();
    GKGameCenterViewController* shown = GameCenterInteropLatestControllerForTests();
    ASSERT_TRUE(GameKitCloseGameCenterViewForTests());
    ASSERT_EQ(shown, GameCenterInteropLatestControllerForTests()) << "a close does not clear the reference";
    GameCenterOverlay_Dismiss();
    EXPECT_EQ(1, shown->GetDismissRequestCount());
    EXPECT_EQ(2, s_GameCenterFinishedCalls);
}
