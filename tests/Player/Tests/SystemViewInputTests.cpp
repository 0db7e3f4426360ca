// The input script's system-view events: the lines that finish or cancel the shown sheet and close
// the Game Center view, the lines refused, and their replay onto the views the stand-ins show.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <memory>
#include <string>
#include "Platform/GameKit/GameKit.h"
#include "Platform/Social/SLComposeViewController.h"
#include "Platform/UIKit/UIActivity.h"
#include "Tools/VexelPlayer/InputReplayer.h"
#include "Tools/VexelPlayer/InputScript.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    class ClosingDelegate : public GKGameCenterViewControllerDelegate
    {
    public:
        void GameCenterViewControllerDidFinish(GKGameCenterViewController* controller) override
        {
            ++closes;
            if (controller->GetPresentingViewController() != nullptr)
                controller->GetPresentingViewController()->DismissViewControllerAnimated(true, nullptr);
        }
        int closes = 0;
    };

    InputScript ParseSystemViewScript(const std::string& text)
    {
        InputScript script;
        std::string error;
        EXPECT_TRUE(ParseInputScript(text, "views.txt", script, error)) << error;
        return script;
    }
}

TEST(InputScriptSystemViews, LinesBecomeEventsAndMalformedOnesAreRefused)
{
    const InputScript script = ParseSystemViewScript("2 sheet finish com.apple.UIKit.activity.SaveToCameraRoll\n3 sheet cancel\n4 gamecenter close\n");
    ASSERT_EQ(3u, script.events.size());
    EXPECT_EQ(InputEventKind::kSheetFinish, script.events[0].kind);
    EXPECT_EQ("com.apple.UIKit.activity.SaveToCameraRoll", script.events[0].activityType);
    EXPECT_EQ(InputEventKind::kSheetCancel, script.events[1].kind);
    EXPECT_EQ(InputEventKind::kGameCenterClose, script.events[2].kind);

    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"2 sheet finish\n", "views.txt:1: a sheet finishes with an activity type or is cancelled"},
        {"2 sheet finish a b\n", "views.txt:1: a sheet finishes with an activity type or is cancelled"},
        {"2 sheet cancel now\n", "views.txt:1: a sheet finishes with an activity type or is cancelled"},
        {"2 sheet post x\n", "views.txt:1: a sheet finishes with an activity type or is cancelled"},
        {"2 gamecenter\n", "views.txt:1: the Game Center view is closed: gamecenter close"},
        {"2 gamecenter open\n", "views.txt:1: the Game Center view is closed: gamecenter close"},
        {"2 sheet finish type\x1b[2J\n", "views.txt:1: the activity type \"type\\x1B[2J\" holds control characters"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        InputScript refused;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, "views.txt", refused, error));
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << error;
        EXPECT_TRUE(refused.events.empty());
    }
}

TEST(InputScriptSystemViews, ReplayAnswersTheShownSheetOrGameCenterView)
{
    SocialResetForTests();
    GameKitResetForTests();
    UIWindow window(CGRectMake(0, 0, 320, 480));
    UIViewController root;
    window.SetRootViewController(&root);
    window.MakeKeyAndVisible();
    UIView view(CGRectMake(0, 0, 320, 480));

    std::string sheetResult;
    auto sheet = std::make_shared<UIActivityViewController>(std::vector<UIActivityItem>{UIActivityItem::Text("t")}, std::vector<std::shared_ptr<UIActivity>>{});
    sheet->SetCompletionHandler([&](const std::string& type, bool done) { sheetResult = type + (done ? " done" : " cancelled"); });
    int composeResult = -1;
    SocialSetServiceAvailableForTests(SLServiceTypeTwitter, true);
    std::shared_ptr<SLComposeViewController> compose = SLComposeViewController::ComposeViewControllerForServiceType(SLServiceTypeTwitter);
    ASSERT_NE(nullptr, compose);
    compose->SetCompletionHandler([&](int result) { composeResult = result; });
    ClosingDelegate closer;
    std::shared_ptr<GKGameCenterViewController> gameCenter = GKGameCenterViewController::Create();
    gameCenter->gameCenterDelegate = &closer;

    InputReplayer replay(ParseSystemViewScript("2 sheet finish com.apple.UIKit.activity.Print\n"
                                               "3 sheet finish com.apple.UIKit.activity.Mail\n"
                                               "4 sheet finish any\n"
                                               "5 gamecenter close\n"
                                               "6 sheet cancel\n"
                                               "7 gamecenter close\n"),
                         &view);
    sheet->SetExcludedActivityTypes({UIActivityTypePrint});
    ASSERT_TRUE(root.PresentViewController(sheet, true, nullptr));
    replay.DeliverThrough(2, 0.0);
    EXPECT_TRUE(sheetResult.empty()) << "an excluded type is no choice; the sheet stays";
    EXPECT_NE(nullptr, UIActivityPresentedSheetForTests());
    replay.DeliverThrough(3, 0.0);
    EXPECT_EQ(std::string(UIActivityTypeMail) + " done", sheetResult);
    EXPECT_EQ(nullptr, root.GetPresentedViewController());

    ASSERT_TRUE(root.PresentViewController(compose, true, nullptr));
    replay.DeliverThrough(4, 0.0);
    EXPECT_EQ(SLComposeViewControllerResultDone, composeResult) << "a compose sheet posts";

    ASSERT_TRUE(root.PresentViewController(gameCenter, true, nullptr));
    replay.DeliverThrough(5, 0.0);
    EXPECT_EQ(1, closer.closes);
    EXPECT_EQ(nullptr, root.GetPresentedViewController());

    // Nothing shown: each event is a warning and the run goes on.
    EXPECT_EQ(2u, replay.DeliverThrough(7, 0.0));
    EXPECT_EQ(1, closer.closes);
    SocialResetForTests();
    GameKitResetForTests();
}
#endif
