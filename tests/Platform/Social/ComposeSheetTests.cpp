#include <gtest/gtest.h>
#include <memory>
#include "Platform/Social/SLComposeViewController.h"

TEST(SocialComposeSheet, AvailabilityPerServiceDecidesWhetherASheetIsMade)
{
    SocialResetForTests();
    EXPECT_FALSE(SLComposeViewController::IsAvailableForServiceType(SLServiceTypeTwitter));
    EXPECT_EQ(nullptr, SLComposeViewController::ComposeViewControllerForServiceType(SLServiceTypeTwitter));
    SocialSetServiceAvailableForTests(SLServiceTypeTwitter, true);
    EXPECT_TRUE(SLComposeViewController::IsAvailableForServiceType(SLServiceTypeTwitter));
    EXPECT_FALSE(SLComposeViewController::IsAvailableForServiceType(SLServiceTypeFacebook));
    SocialSetServiceAvailableForTests("com.example.unknown", true);
    EXPECT_FALSE(SLComposeViewController::IsAvailableForServiceType("com.example.unknown")) << "only the kit's services";
    std::shared_ptr<SLComposeViewController> sheet = SLComposeViewController::ComposeViewControllerForServiceType(SLServiceTypeTwitter);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(SLServiceTypeTwitter, sheet->GetServiceType());
    EXPECT_TRUE(sheet->SetInitialText("hello"));
    EXPECT_FALSE(sheet->AddURL(URL())) << "an empty URL is refused";
    EXPECT_FALSE(sheet->AddImage(nullptr));
    URL link;
    ASSERT_TRUE(URL::Parse("https://example.invalid/", link));
    EXPECT_TRUE(sheet->AddURL(link));
    EXPECT_EQ("hello", sheet->GetInitialText());
    EXPECT_EQ(1u, sheet->GetURLs().size());
    SocialSetServiceAvailableForTests(SLServiceTypeTwitter, false);
    EXPECT_FALSE(SLComposeViewController::IsAvailableForServiceType(SLServiceTypeTwitter));
    SocialResetForTests();
}

TEST(SocialComposeSheet, FinishDismissesAnimatedThenReportsTheResult)
{
    for (int result : {int(SLComposeViewControllerResultDone), int(SLComposeViewControllerResultCancelled), 7})
    {
        SocialResetForTests();
        SocialSetServiceAvailableForTests(SLServiceTypeFacebook, true);
        UIWindow window(CGRectMake(0, 0, 320, 480));
        UIViewController root;
        window.SetRootViewController(&root);
        window.MakeKeyAndVisible();
        std::shared_ptr<SLComposeViewController> sheet = SLComposeViewController::ComposeViewControllerForServiceType(SLServiceTypeFacebook);
        ASSERT_NE(nullptr, sheet);
        int heard = -1;
        bool shownDuringHandler = true;
        sheet->SetCompletionHandler([&](int r) {
            heard = r;
            shownDuringHandler = root.GetPresentedViewController() != nullptr;
        });
        ASSERT_TRUE(root.PresentViewController(sheet, true, nullptr));
        sheet.reset();
        ASSERT_NE(nullptr, SocialPresentedComposeSheetForTests());
        const bool valid = result == 0 || result == 1;
        EXPECT_EQ(valid, SocialFinishPresentedComposeSheetForTests(result)) << result;
        EXPECT_EQ(valid ? result : -1, heard) << result;
        if (valid)
        {
            EXPECT_FALSE(shownDuringHandler);
            EXPECT_TRUE(root.GetLastDismissAnimated());
        }
        root.SetPresentedViewController(nullptr);
    }
    SocialResetForTests();
}
