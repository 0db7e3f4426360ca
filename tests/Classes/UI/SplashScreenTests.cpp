// The splash screen: the launch image or launch-screen nib chosen for each device, screen size,
// scale, system version and orientation, the orientations its controller allows, its rotation
// hooks installed through the class runtime, and its life from the UI's creation to the game.
#include <gtest/gtest.h>
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VexelAppController+ViewHandling.h"
#include "Platform/ObjCRuntime/ObjCRuntime.h"
#include "Platform/UIKit/UIViewController.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Platform/iOS/LaunchScreenName.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"
#include "tests/Classes/ShellBundleFixture.h"

namespace
{
    const char* kAllOrientations =
        "<key>UISupportedInterfaceOrientations</key><array><string>UIInterfaceOrientationPortrait</string>"
        "<string>UIInterfaceOrientationPortraitUpsideDown</string><string>UIInterfaceOrientationLandscapeRight</string>"
        "<string>UIInterfaceOrientationLandscapeLeft</string></array>\n";
    const char* kLandscapeOnly =
        "<key>UISupportedInterfaceOrientations</key><array><string>UIInterfaceOrientationLandscapeRight</string>"
        "<string>UIInterfaceOrientationLandscapeLeft</string></array>\n";

    class SplashScreenTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_SavedState = gShellState;
            ResetLaunchScreenNameForTests();
        }
        void TearDown() override
        {
            HideSplashScreen();
            delete m_Window;
            gShellState = m_SavedState;
            ResetLaunchScreenNameForTests();
        }
        void Device(const char* model, float width, float height, float scale, bool ios7, bool ios8)
        {
            bundle.profile.model = model;
            bundle.profile.screens = {DeviceScreen{width, height, scale, 60}};
            bundle.Apply();
            gShellState.osAtLeast70 = ios7;
            gShellState.osAtLeast80 = ios8;
        }
        SplashScreen& Show()
        {
            m_Window = new UIWindow(CGRectMake(0, 0, UIScreen::MainScreen()->GetBoundsWidth(), UIScreen::MainScreen()->GetBoundsHeight()));
            ShowSplashScreen(m_Window);
            EXPECT_NE(SplashScreen::Instance(), nullptr);
            return *SplashScreen::Instance();
        }
        static std::string ShownImageFile()
        {
            const UIImageView* view = SplashScreen::Instance()->GetImageView();
            if (view == nullptr || view->GetImage() == nullptr)
                return std::string();
            const std::string& path = view->GetImage()->GetPath();
            return path.substr(path.find("Game.app/") + 9);
        }

        ShellBundleFixture bundle;
        UIWindow* m_Window = nullptr;
        ShellState m_SavedState;
    };

    struct LaunchImageRow
    {
        const char* model;
        float width, height, scale;
        bool ios7, ios8;
        const char* file;  // the only file the bundle holds, expected to be the one chosen
    };
}

TEST_F(SplashScreenTest, LaunchImageFileFollowsDeviceScreenScaleAndSystemVersion)
{
    const LaunchImageRow rows[] = {
        {"iPhone4,1", 320, 480, 1, false, false, "LaunchImage.png"},
        {"iPhone4,1", 320, 480, 2, true, false, "LaunchImage-700@2x.png"},
        {"iPhone5,1", 320, 568, 2, true, false, "LaunchImage-700-568h@2x.png"},
        {"iPhone5,1", 320, 568, 2, false, false, "LaunchImage-568h@2x.png"},
        // A 667-point phone at scale 3 still takes the @2x file of the 8.0 set.
        {"iPhone7,2", 375, 667, 3, true, true, "LaunchImage-800-667h@2x.png"},
        {"iPhone7,2", 375, 667, 2, true, true, "LaunchImage-800-667h@2x.png"},
        // The 736-point phone rotates its splash: the orientation part joins in (portrait first).
        {"iPhone7,1", 414, 736, 3, true, true, "LaunchImage-800-Portrait-736h@3x.png"},
        {"iPad4,1", 768, 1024, 2, true, true, "LaunchImage-700-Portrait@2x~ipad.png"},
        {"iPad2,1", 768, 1024, 1, false, false, "LaunchImage-Portrait~ipad.png"},
        // A scale above 2 counts as 2 on a tablet.
        {"iPad9,1", 1024, 1366, 3, true, true, "LaunchImage-700-Portrait@2x~ipad.png"},
    };
    for (const LaunchImageRow& row : rows)
    {
        SCOPED_TRACE(row.file);
        bundle.WriteInfo(kAllOrientations);
        std::filesystem::remove_all(bundle.Bundle() + "/ImageAssets");
        for (const auto& entry : std::filesystem::directory_iterator(bundle.Bundle()))
            if (entry.path().extension() == ".png")
                std::filesystem::remove(entry.path());
        bundle.WritePng(row.file);
        Device(row.model, row.width, row.height, row.scale, row.ios7, row.ios8);
        Show();
        EXPECT_EQ(ShownImageFile(), row.file);
        HideSplashScreen();
        delete m_Window;
        m_Window = nullptr;
    }
}

TEST_F(SplashScreenTest, AssetCatalogImageIsTriedFirstFromIOS7AndAMissingImageShowsAnEmptyView)
{
    bundle.WriteInfo(kAllOrientations);
    bundle.WritePng("LaunchImage-700-568h@2x.png");
    bundle.WritePng("ImageAssets/LaunchImage~568h.png");
    Device("iPhone5,1", 320, 568, 2, true, false);
    Show();
    EXPECT_EQ(ShownImageFile(), "ImageAssets/LaunchImage~568h.png");
    HideSplashScreen();

    // Before iOS 7 the asset catalog is not asked.
    Device("iPhone5,1", 320, 568, 2, false, false);
    bundle.WritePng("LaunchImage-568h@2x.png");
    Show();
    EXPECT_EQ(ShownImageFile(), "LaunchImage-568h@2x.png");
    HideSplashScreen();

    std::filesystem::remove_all(bundle.Bundle() + "/ImageAssets");
    Device("iPhone4,1", 320, 480, 2, true, false);
    SplashScreen& splash = Show();
    ASSERT_NE(splash.GetImageView(), nullptr);
    EXPECT_EQ(splash.GetImageView()->GetImage(), nullptr);
    EXPECT_EQ(splash.GetXibView(), nullptr);
}

TEST_F(SplashScreenTest, SupportedOrientationsNarrowOnPhonesThatDoNotRotateTheSplash)
{
    struct Row
    {
        const char* model;
        float width, height;
        const char* orientations;
        unsigned mask;
        bool rotates;
    };
    const Row rows[] = {
        // Portrait and landscape on a non-rotating phone: only the portrait ones remain.
        {"iPhone5,1", 320, 568, kAllOrientations, 2 | 4, false},
        {"iPhone5,1", 320, 568, kLandscapeOnly, 8 | 16, false},
        {"iPhone7,1", 414, 736, kAllOrientations, 2 | 4 | 8 | 16, true},
        {"iPad4,1", 768, 1024, kAllOrientations, 2 | 4 | 8 | 16, true},
        // No entry: no orientation at all.
        {"iPhone5,1", 320, 568, "", 0, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.model);
        bundle.WriteInfo(row.orientations);
        Device(row.model, row.width, row.height, 2, true, true);
        Show();
        EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), row.mask);
        EXPECT_EQ(GetSplashFlags().rotates, row.rotates);
        EXPECT_EQ(m_Window->GetRootViewController(), SplashScreenController::Instance());
        EXPECT_EQ(m_Window->GetSubviews().back(), SplashScreen::Instance());
        HideSplashScreen();
        EXPECT_EQ(m_Window->GetRootViewController(), nullptr);
        delete m_Window;
        m_Window = nullptr;
    }
}

TEST_F(SplashScreenTest, LaunchStoryboardShowsItsNibOnceAndALandscapeOnlyPhoneOrientsAsLandscape)
{
    bundle.WriteInfo(std::string(kLandscapeOnly) + "<key>UILaunchStoryboardName</key><string>LaunchScreen-iPhone</string>\n");
    bundle.WriteFile("LaunchScreen-iPhone.nib", "nib");
    Device("iPhone5,1", 320, 568, 2, true, true);
    SplashScreen& splash = Show();
    EXPECT_STREQ(EngineGetLaunchScreenName(), "LaunchScreen-iPhone");
    EXPECT_TRUE(GetSplashFlags().useLaunchStoryboard);
    EXPECT_TRUE(GetSplashFlags().landscapeOnlyLaunchScreen);
    ASSERT_NE(splash.GetXibView(), nullptr);
    EXPECT_EQ(UINibNameOfView(splash.GetXibView()), "LaunchScreen-iPhone");
    EXPECT_EQ(splash.GetImageView(), nullptr);
    // Oriented as orientation 3: a quarter turn swaps the splash's bounds.
    EXPECT_EQ(splash.GetBounds().size.width, 568);
    EXPECT_EQ(splash.GetBounds().size.height, 320);
    // Landscape right stays with the storyboard; landscape left is dropped.
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 8u);

    UIView* nib = splash.GetXibView();
    splash.UpdateOrientation(1);
    EXPECT_EQ(splash.GetXibView(), nib);
    EXPECT_EQ(splash.GetSubviews().size(), 1u);
    splash.LayoutSubviews();
    EXPECT_TRUE(CGRectEqualToRect(nib->GetFrame(), splash.GetBounds()));
    HideSplashScreen();

    // A tablet follows the controller's orientation (landscape here: the window turns to the
    // controller's first allowed one); a storyboard of the other idiom is not used.
    Device("iPad4,1", 768, 1024, 2, true, true);
    SplashScreen& tablet = Show();
    EXPECT_FALSE(GetSplashFlags().useLaunchStoryboard);
    EXPECT_EQ(tablet.GetXibView(), nullptr);
    EXPECT_EQ(SplashScreenController::Instance()->GetInterfaceOrientation(), 3);
    EXPECT_EQ(tablet.GetBounds().size.width, 1024);
    EXPECT_EQ(tablet.GetTransform().b, 0);
}

TEST_F(SplashScreenTest, LaunchStoryboardNameIsReadOnceAndAbsentIsNull)
{
    bundle.WriteInfo("");
    EXPECT_EQ(EngineGetLaunchScreenName(), nullptr);
    bundle.WriteInfo("<key>UILaunchStoryboardName</key><string>LaunchScreen-iPad</string>\n");
    EXPECT_EQ(EngineGetLaunchScreenName(), nullptr);
    ResetLaunchScreenNameForTests();
    EXPECT_STREQ(EngineGetLaunchScreenName(), "LaunchScreen-iPad");
}

TEST_F(SplashScreenTest, RotationHooksGoThroughTheClassRuntimeByVersion)
{
    bundle.WriteInfo(kAllOrientations);
    bundle.WritePng("LaunchImage-700-Portrait@2x~ipad.png");
    bundle.WritePng("LaunchImage-700-Landscape@2x~ipad.png");
    Device("iPad4,1", 768, 1024, 2, true, false);
    Show();
    ObjCClass* cls = ObjCGetClass("SplashScreenController");
    ASSERT_NE(cls, nullptr);
    // Before iOS 8 the will / did rotate pair is the class's own; the size transition is inherited.
    EXPECT_TRUE(ObjCClassHasOwnMethod(cls, "willRotateToInterfaceOrientation:duration:"));
    EXPECT_TRUE(ObjCClassHasOwnMethod(cls, "didRotateFromInterfaceOrientation:"));
    EXPECT_FALSE(ObjCClassHasOwnMethod(cls, "viewWillTransitionToSize:withTransitionCoordinator:"));
    // A rotating splash takes the landscape image when the will-rotate hook runs.
    SplashScreenController::Instance()->WillRotateToInterfaceOrientation(3, 0.0);
    EXPECT_EQ(ShownImageFile(), "LaunchImage-700-Landscape@2x~ipad.png");
    SplashScreenController::Instance()->WillRotateToInterfaceOrientation(5, 0.0);
    EXPECT_EQ(ShownImageFile(), "LaunchImage-700-Portrait@2x~ipad.png");
}

TEST_F(SplashScreenTest, UICreationShowsTheSplashWithItsIndicatorAndTheGameRemovesBoth)
{
    bundle.WriteInfo(std::string(kAllOrientations) + "<key>Vexel_LoadingActivityIndicatorStyle</key><integer>2</integer>\n");
    Device("iPhone5,1", 320, 568, 2, true, true);
    // The root controller follows the engine's screen manager.
    ResetScreenStateIPhone();
    SetScreenManagerFactory(&CreateScreenManagerIPhone);
    InitScreenManager();
    GetScreenManager()->RequestOrientation(kPortrait);
    VexelViewHandling::ResetForTests();
    VexelViewHandling& views = VexelViewHandling::Instance();
    views.CreateWindowAndView();
    views.CreateUI();
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(views.GetWindow()->GetRootViewController(), SplashScreenController::Instance());
    ASSERT_NE(ActivityIndicator::Instance(), nullptr);
    EXPECT_EQ(ActivityIndicator::Instance()->GetSuperview(), SplashScreen::Instance());
    EXPECT_EQ(ActivityIndicator::Instance()->GetStyle(), 2);
    EXPECT_TRUE(ActivityIndicator::Instance()->IsAnimating());
    // A second request while one shows does nothing.
    ShellShowActivityIndicator(views.GetWindow(), 0);
    EXPECT_EQ(ActivityIndicator::Instance()->GetSuperview(), SplashScreen::Instance());

    ShellHideActivityIndicator();
    HideSplashScreen();
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    ShellHideActivityIndicator();
    VexelViewHandling::ResetForTests();

    // Without the key no indicator shows.
    bundle.WriteInfo(kAllOrientations);
    VexelViewHandling& again = VexelViewHandling::Instance();
    again.CreateWindowAndView();
    again.CreateUI();
    EXPECT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    VexelViewHandling::ResetForTests();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    ReleaseScreenManager();
    SetScreenManagerFactory(nullptr);
    ResetScreenStateIPhone();
}
