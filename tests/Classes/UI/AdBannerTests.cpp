// Ads over the ad-kit stand-in: the banner's layout arithmetic, its load, failure and click events
// reaching the engine's pending platform events with the pause around an action, its release by
// the engine, and the interstitial's presentation, pause and reloads; the stand-in's events
// raising the script classes' static events, and the script objects' finalizers giving the ads
// back.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/ShellServiceHooks.h"
#include "Classes/UI/VexelADBanner.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIViewController.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/PlatformServiceScriptBindings.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Player/PlayerPause.h"
#include "tests/Classes/ShellBundleFixture.h"
#include "ScriptApi/iOS/Ads.h"
#include "tests/Classes/ShellPauseFixture.h"

namespace
{
    const char* kGoodContent =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>banner</key><dict/><key>interstitial</key><dict><key>leavesApplication</key><false/></dict></dict></plist>";

    class AdTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RunLoop::Main().UseVirtualClock(true);
            RunLoop::Main().Reset();
            DispatchPendingPlatformEvents();
            SetPlayerPause(kPlayerRunning, false);
            parent = new UIView(CGRectMake(0, 0, 320, 480));
            bundle.WriteFile("ads.plist", kGoodContent);
            ADKitSetContentPath(bundle.Bundle() + "/ads.plist");
        }
        void TearDown() override
        {
            RunLoop::Main().RunUntilIdle();
            delete parent;
            ADKitSetContentPath("");
            DispatchPendingPlatformEvents();
            SetPlayerPause(kPlayerRunning, false);
            RunLoop::Main().Reset();
        }
        // The kit answers loads half a second later.
        static void LetAdsLoad() { RunLoop::Main().AdvanceBy(0.5); }
        static CGPoint Centre(const UIView* view)
        {
            const CGRect f = view->GetFrame();
            return CGPoint{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
        }

        ShellPauseFixture pause;
        ShellBundleFixture bundle;
        UIView* parent = nullptr;
    };

    // What the script classes' static events raised, in order.
    std::vector<std::string> s_ScriptAdEvents;
    template<const char* Name>
    void HearAdEvent(void*, const MethodRecord*) { s_ScriptAdEvents.push_back(Name); }
    constexpr char kBannerLoaded[] = "banner loaded";
    constexpr char kBannerClicked[] = "banner clicked";
    constexpr char kBannerFailed[] = "banner failed";
    constexpr char kInterstitialLoaded[] = "interstitial loaded";
    constexpr char kInterstitialViewed[] = "interstitial viewed";
    MethodRecord s_HearBannerLoaded = MakeMethod<&HearAdEvent<kBannerLoaded>>("OnBannerLoaded", kMethodStatic);
    MethodRecord s_HearBannerClicked = MakeMethod<&HearAdEvent<kBannerClicked>>("OnBannerClicked", kMethodStatic);
    MethodRecord s_HearBannerFailed = MakeMethod<&HearAdEvent<kBannerFailed>>("OnBannerFailed", kMethodStatic);
    MethodRecord s_HearInterstitialLoaded = MakeMethod<&HearAdEvent<kInterstitialLoaded>>("OnInterstitialLoaded", kMethodStatic);
    MethodRecord s_HearInterstitialViewed = MakeMethod<&HearAdEvent<kInterstitialViewed>>("OnInterstitialViewed", kMethodStatic);

    struct LayoutRow
    {
        ADAdType type;
        int layout;
        bool showing;
        double x, y;
    };
}

TEST_F(AdTest, BannerLayoutFollowsItsCodesAndHidesBelowTheBottomEdge)
{
    const LayoutRow rows[] = {
        {ADAdTypeBanner, 1, true, 160, 455},          // bottom
        {ADAdTypeBanner, 0, true, 160, 25},           // top
        {ADAdTypeBanner, 2, true, 160, 25},           // a standard banner reads bit 0 only
        {ADAdTypeMediumRectangle, 4, true, 170, 125}, // right, top
        {ADAdTypeMediumRectangle, 2 | 8, true, 160, 240}, // centre, centre
        {ADAdTypeMediumRectangle, 1, true, 150, 355}, // left, bottom
        {ADAdTypeMediumRectangle, 3 | 12, true, 40, 60}, // the user's centre on both axes
        {ADAdTypeMediumRectangle, -1, true, 40, 60},  // manual
        {ADAdTypeBanner, -1, true, 160, 60},          // manual: a standard banner stays centred
        {ADAdTypeBanner, 1, false, 160, 530},         // hidden: one banner height below the bottom
        {ADAdTypeMediumRectangle, 4, false, 170, 730},
    };
    for (const LayoutRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.type << "/" << row.layout << "/" << row.showing);
        VexelADBanner banner(parent, row.layout, row.type);
        banner.PositionForUserLayout(CGPoint{40, 60});
        banner.ShowBanner(row.showing);
        // Laid out once more: the centre is computed with the banner's fitted size.
        banner.LayoutBannerImpl();
        EXPECT_EQ(Centre(banner.GetView()).x, row.x);
        EXPECT_EQ(Centre(banner.GetView()).y, row.y);
        EXPECT_EQ(banner.IsAdVisible(), row.showing);
    }
}

TEST_F(AdTest, BannerEventsReachTheEngineAndAnActionPausesItUntilFinished)
{
    VexelADBanner* banner = new VexelADBanner(parent, 1);
    EXPECT_EQ(banner->GetView()->GetSuperview(), parent);
    EXPECT_EQ(PendingAdEventsForTests(), "");
    LetAdsLoad();
    EXPECT_EQ(PendingAdEventsForTests(), "loaded");
    banner->ShowBanner(true);

    ASSERT_TRUE(ADBannerInjectTap(banner->GetView()));
    EXPECT_TRUE(EngineIsPaused());
    ASSERT_TRUE(ADBannerInjectActionFinished(banner->GetView()));
    EXPECT_FALSE(EngineIsPaused());
    EXPECT_EQ(PendingAdEventsForTests(), "loaded;clicked");
    // The next player-loop step raises them and clears them.
    DispatchPendingPlatformEvents();
    EXPECT_EQ(PendingAdEventsForTests(), "");

    // The engine holds the banner; its release takes the view away on the next turn.
    EXPECT_EQ(ADKitLiveObjectCount(), 1);
    ShellHandObjectToEngine(banner, [](void* object) { delete static_cast<VexelADBanner*>(object); });
    ADBannerViewScriptBindings::Native_DestroyBanner(reinterpret_cast<intptr_t>(banner));
    EXPECT_EQ(ShellObjectsHeldByEngine(), 0u);
    RunLoop::Main().RunUntilIdle();
    EXPECT_EQ(ADKitLiveObjectCount(), 0);
    EXPECT_TRUE(parent->GetSubviews().empty());
    // A second release of the same handle, or of one never handed over, does nothing.
    ADBannerViewScriptBindings::Native_DestroyBanner(reinterpret_cast<intptr_t>(banner));
    ADInterstitialAdScriptBindings::Native_DestroyInterstitial(0);
}

TEST_F(AdTest, BrokenOrMissingContentFailsTheBannerOutOfSightAndChangesNothingElse)
{
    const std::pair<const char*, const char*> contents[] = {
        {"<plist><dict><key>banner</key>", "ADBannerView error: The ad content could not be read.\n"},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>banner</key><string>x</string></dict></plist>",
         "ADBannerView error: The ad content could not be read.\n"},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>", "ADBannerView error: No ad is available.\n"},
    };
    for (const auto& content : contents)
    {
        SCOPED_TRACE(content.first);
        bundle.WriteFile("ads.plist", content.first);
        VexelADBanner banner(parent, 1);
        banner.ShowBanner(true);
        testing::internal::CaptureStdout();
        LetAdsLoad();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), content.second);
        EXPECT_EQ(PendingAdEventsForTests(), "failed");
        EXPECT_FALSE(banner.IsAdVisible());
        EXPECT_EQ(Centre(banner.GetView()).y, 480 + 50);
        EXPECT_FALSE(ADBannerInjectTap(banner.GetView()));
        EXPECT_FALSE(EngineIsPaused());
        DispatchPendingPlatformEvents();
    }
}

TEST_F(AdTest, BannerTapThatLeavesTheApplicationDoesNotPauseTheEngine)
{
    bundle.WriteFile("ads.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>banner</key><dict><key>leavesApplication</key><true/></dict></dict></plist>");
    VexelADBanner banner(parent, 0);
    LetAdsLoad();
    EXPECT_TRUE(ADBannerInjectTap(banner.GetView()));
    EXPECT_FALSE(EngineIsPaused());
}

TEST_F(AdTest, BannerHidesDuringARotationAndComesBackWhenShowing)
{
    VexelADBanner banner(parent, 1);
    banner.ShowBanner(true);
    banner.InterfaceWillChangeOrientation();
    EXPECT_TRUE(banner.GetView()->IsHidden());
    parent->SetBounds(CGRectMake(0, 0, 480, 320));
    banner.InterfaceDidChangeOrientation();
    EXPECT_FALSE(banner.GetView()->IsHidden());
    EXPECT_EQ(Centre(banner.GetView()).x, 240);
    EXPECT_EQ(Centre(banner.GetView()).y, 295);
}

TEST_F(AdTest, InterstitialPausesWhileShownAndReloadsAfterFailuresAndAsAsked)
{
    UIViewController presenter;
    {
        VexelInterstitialAd ad(&presenter, false);
        LetAdsLoad();
        EXPECT_EQ(PendingAdEventsForTests(), "interstitial loaded");
        ad.Show();
        EXPECT_TRUE(ad.GetInterstitial()->IsPresented());
        ad.ViewDidDisappear();
        EXPECT_TRUE(EngineIsPaused());
        EXPECT_TRUE(ADInterstitialInjectTap(ad.GetInterstitial()));
        EXPECT_EQ(PendingAdEventsForTests(), "interstitial loaded;interstitial viewed");
        ad.ViewWillAppear();
        EXPECT_FALSE(EngineIsPaused());
        ASSERT_TRUE(ADInterstitialInjectDismiss(ad.GetInterstitial()));
        // Without auto-reload the shown ad is dropped on the next turn and none is loaded.
        RunLoop::Main().RunOnce(0.0);
        EXPECT_EQ(ad.GetInterstitial(), nullptr);
        EXPECT_EQ(ADKitLiveObjectCount(), 0);
    }
    {
        VexelInterstitialAd ad(&presenter, true);
        LetAdsLoad();
        ad.Show();
        ADInterstitialInjectDismiss(ad.GetInterstitial());
        RunLoop::Main().RunOnce(0.0);
        ASSERT_NE(ad.GetInterstitial(), nullptr);
        LetAdsLoad();
        EXPECT_TRUE(ad.GetInterstitial()->IsLoaded());
        // The service withdrawing an ad loads the next one.
        ADInterstitialAd* before = ad.GetInterstitial();
        EXPECT_TRUE(ADInterstitialInjectUnload(before));
        EXPECT_NE(ad.GetInterstitial(), nullptr);
        EXPECT_EQ(ADKitLiveObjectCount(), 1);
    }
    EXPECT_EQ(ADKitLiveObjectCount(), 0);

    // A failed load is printed and a new ad requested even without auto-reload.
    bundle.WriteFile("ads.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    VexelInterstitialAd failing(&presenter, false);
    testing::internal::CaptureStdout();
    LetAdsLoad();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADInterstitialAd error: No ad is available.\n");
    EXPECT_NE(failing.GetInterstitial(), nullptr);
    EXPECT_FALSE(failing.GetInterstitial()->IsLoaded());
    EXPECT_EQ(ADKitLiveObjectCount(), 1);
}

// The shell makes the ads (no script call creates one); the stand-in's events reach the script
// classes' static events in the step after they happen, in their order: the banner's "loaded",
// then "clicked" once its action finishes, and the interstitial's "loaded" and "viewed".
TEST_F(AdTest, TheStandInsAdEventsRaiseTheScriptClassesStaticEventsInOrder)
{
    using namespace VexelEngine::iOS;
    s_ScriptAdEvents.clear();
    struct Subscription
    {
        void (*add)(void*, ManagedDelegate*, const MethodRecord*);
        void (*remove)(void*, ManagedDelegate*, const MethodRecord*);
        ManagedClassRecord* delegateClass;
        MethodRecord* method;
        ManagedDelegate* handler;
    };
    Subscription subscriptions[] = {
        {&ADBannerView_add_onBannerWasLoaded, &ADBannerView_remove_onBannerWasLoaded, &BannerWasLoadedDelegate_Class, &s_HearBannerLoaded, nullptr},
        {&ADBannerView_add_onBannerWasClicked, &ADBannerView_remove_onBannerWasClicked, &BannerWasClickedDelegate_Class, &s_HearBannerClicked, nullptr},
        {&ADBannerView_add_onBannerFailedToLoad, &ADBannerView_remove_onBannerFailedToLoad, &BannerFailedToLoadDelegate_Class, &s_HearBannerFailed,
         nullptr},
        {&ADInterstitialAd_add_onInterstitialWasLoaded, &ADInterstitialAd_remove_onInterstitialWasLoaded, &InterstitialWasLoadedDelegate_Class,
         &s_HearInterstitialLoaded, nullptr},
        {&ADInterstitialAd_add_onInterstitialWasViewed, &ADInterstitialAd_remove_onInterstitialWasViewed, &InterstitialWasViewedDelegate_Class,
         &s_HearInterstitialViewed, nullptr},
    };
    for (Subscription& subscription : subscriptions)
    {
        subscription.handler = NewDelegate(subscription.delegateClass, nullptr, subscription.method);
        subscription.add(nullptr, subscription.handler, nullptr);
    }

    VexelADBanner* banner = new VexelADBanner(parent, 1);
    LetAdsLoad();
    EXPECT_TRUE(s_ScriptAdEvents.empty()) << "raised before the step";
    DispatchPendingPlatformEvents();
    banner->ShowBanner(true);
    ASSERT_TRUE(ADBannerInjectTap(banner->GetView()));
    DispatchPendingPlatformEvents();
    EXPECT_EQ(s_ScriptAdEvents, (std::vector<std::string>{"banner loaded"})) << "clicked before the action finished";
    ASSERT_TRUE(ADBannerInjectActionFinished(banner->GetView()));
    DispatchPendingPlatformEvents();
    EXPECT_EQ(s_ScriptAdEvents, (std::vector<std::string>{"banner loaded", "banner clicked"}));

    UIViewController presenter;
    VexelInterstitialAd* interstitial = new VexelInterstitialAd(&presenter, false);
    LetAdsLoad();
    DispatchPendingPlatformEvents();
    interstitial->Show();
    ASSERT_TRUE(ADInterstitialInjectTap(interstitial->GetInterstitial()));
    DispatchPendingPlatformEvents();
    EXPECT_EQ(s_ScriptAdEvents, (std::vector<std::string>{"banner loaded", "banner clicked", "interstitial loaded", "interstitial viewed"}));
    ASSERT_TRUE(ADInterstitialInjectDismiss(interstitial->GetInterstitial()));

    // The script objects that hold the ads the engine was handed give them back when finalized:
    // each ad goes once, its field is cleared, and a finalizer without an ad does nothing.
    ShellHandObjectToEngine(banner, [](void* object) { delete static_cast<VexelADBanner*>(object); });
    ShellHandObjectToEngine(interstitial, [](void* object) { delete static_cast<VexelInterstitialAd*>(object); });
    auto* bannerView = static_cast<ADBannerView_Instance*>(NewManagedObject(&ADBannerView_Class));
    auto* interstitialAd = static_cast<ADInterstitialAd_Instance*>(NewManagedObject(&ADInterstitialAd_Class));
    bannerView->_bannerView = banner;
    interstitialAd->interstitialView = interstitial;
    EXPECT_EQ(ShellObjectsHeldByEngine(), 2u);
    ADBannerView_Finalize(bannerView, nullptr);
    ADInterstitialAd_Finalize(interstitialAd, nullptr);
    EXPECT_EQ(bannerView->_bannerView, nullptr);
    EXPECT_EQ(interstitialAd->interstitialView, nullptr);
    EXPECT_EQ(ShellObjectsHeldByEngine(), 0u);
    RunLoop::Main().RunUntilIdle();
    EXPECT_EQ(ADKitLiveObjectCount(), 0);
    EXPECT_TRUE(parent->GetSubviews().empty());
    ADBannerView_Finalize(bannerView, nullptr);
    ADInterstitialAd_Finalize(interstitialAd, nullptr);

    for (Subscription& subscription : subscriptions)
        subscription.remove(nullptr, subscription.handler, nullptr);
    EXPECT_EQ(s_ScriptAdEvents.size(), 4u) << "the failure event never fired";
}
