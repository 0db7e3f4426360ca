// Views, view controllers and orientation: the orientation arithmetic and its one conversion
// table, the main view's surface size and content orientation, and rotations of the injected
// device through the view controllers' masks into the screen manager.
#include <gtest/gtest.h>
#include <cmath>
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/VexelAppController+ViewHandling.h"
#include "Classes/iPhone_Sensors.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

namespace
{
    struct TurnRow
    {
        int orientation;
        int degrees;
        int expected;
    };

    CGAffineTransform Turn(int degrees) { return CGAffineTransformMakeRotation(degrees * M_PI / 180.0); }
}

TEST(Orientation, OneTablePairsEngineAndPlatformNamesAndMasks)
{
    // Engine landscape left is the platform's landscape right: same number 3, mask bit 8.
    EXPECT_EQ(InterfaceOrientationFromEngine(kLandscapeLeft), UIInterfaceOrientationLandscapeRight);
    EXPECT_EQ(InterfaceOrientationFromEngine(kLandscapeRight), UIInterfaceOrientationLandscapeLeft);
    EXPECT_EQ(EngineOrientationFromInterface(UIInterfaceOrientationLandscapeRight), kLandscapeLeft);
    EXPECT_EQ(int(UIInterfaceOrientationLandscapeRight), int(kLandscapeLeft));
    EXPECT_STREQ(kOrientationTable[2].engineName, "LandscapeLeft");
    EXPECT_STREQ(kOrientationTable[2].interfaceName, "UIInterfaceOrientationLandscapeRight");
    const uint32_t masks[] = {0, 2, 4, 8, 16, 0};
    for (int o = 0; o <= 5; ++o)
        EXPECT_EQ(InterfaceOrientationMaskBit(o), masks[o]) << o;
    EXPECT_EQ(InterfaceOrientationFromEngine(kAutoRotation), 0);
    EXPECT_EQ(ClampOrientation(5), 1);
    EXPECT_EQ(ClampOrientation(3), 3);
}

TEST(Orientation, TurnsMapOrientationsByTheirTable)
{
    const TurnRow rows[] = {
        {1, 90, 3}, {2, 90, 4}, {3, 90, 2}, {4, 90, 1}, {1, -90, 4}, {2, -90, 3}, {3, -90, 1}, {4, -90, 2},
        {1, 180, 2}, {3, 180, 4}, {4, -180, 3}, {2, 0, 2},
    };
    for (const TurnRow& row : rows)
        EXPECT_EQ(OrientationAfterTransform(row.orientation, Turn(row.degrees)), row.expected) << row.orientation << " by " << row.degrees;
    // Every pair: the transform between two orientations leads from one to the other.
    for (int from = 1; from <= 4; ++from)
        for (int to = 1; to <= 4; ++to)
            EXPECT_EQ(OrientationAfterTransform(from, TransformBetweenOrientations(from, to)), to) << from << " to " << to;
    testing::internal::CaptureStdout();
    EXPECT_EQ(OrientationAfterTransform(0, Turn(90)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "rotation unhandled: 90\n");
}

TEST(Orientation, OrientingAViewForAControllerSwapsItsSizeOnAQuarterTurn)
{
    gShellState.osAtLeast80 = true;
    UIViewController controller;
    UIView view(CGRectMake(0, 0, 320, 480));
    OrientViewForController(&controller, &view, 3);
    EXPECT_NEAR(view.GetBounds().size.width, 480, 1e-9);
    EXPECT_NEAR(view.GetBounds().size.height, 320, 1e-9);
    OrientViewForController(&controller, &view, 2);
    EXPECT_NEAR(view.GetBounds().size.width, 320, 1e-9);
}

namespace
{
    class ViewTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            saved = gShellState;
            gShellState = ShellState();
            gShellState.osAtLeast80 = true;
            ResetScreenStateIPhone();
            UIDeviceResetOrientationForTests();
            VexelViewHandling::ResetForTests();
            VexelViewControllerBase::ResetCachedAnswersForTests();
            SetScreenManagerFactory(&CreateScreenManagerIPhone);
            InitScreenManager();
            screen = GetScreenManager();
            ASSERT_NE(screen, nullptr);
            SetShellAttemptRotationHook(&ShellAttemptRotationToDeviceOrientation);
        }
        void TearDown() override
        {
            SetShellAttemptRotationHook(nullptr);
            VexelViewHandling::ResetForTests();
            ReleaseScreenManager();
            SetScreenManagerFactory(nullptr);
            ResetScreenStateIPhone();
            UIDeviceResetOrientationForTests();
            ResetSensorsForTests();
            gShellState = saved;
        }
        // The user interface as launch builds it, with the root controller in the window.
        VexelViewHandling& Launch()
        {
            VexelViewHandling& views = VexelViewHandling::Instance();
            views.CreateUI();
            views.GetWindow()->AddSubview(views.GetRootView());
            views.GetWindow()->SetRootViewController(views.GetRootController());
            return views;
        }

        ScreenManager* screen = nullptr;
        ShellState saved;
    };
}

TEST_F(ViewTest, TurningTheDeviceFollowsOnlyEnabledOrientationsIntoTheScreenManager)
{
    screen->RequestOrientation(kAutoRotation);
    screen->SetIsOrientationEnabled(kPortraitMask | kLandscapeLeftMask, true);
    VexelViewHandling& views = Launch();
    ASSERT_TRUE(views.IsRootAutorotating());
    EXPECT_EQ(ShellGetContentOrientation(), 1);
    EXPECT_EQ(screen->GetScreenOrientation(), 1);

    // Device landscape left is interface (and engine) orientation 3.
    UIDeviceInjectOrientation(3);
    EXPECT_EQ(views.GetRootController()->GetInterfaceOrientation(), 3);
    EXPECT_EQ(ShellGetContentOrientation(), 3);
    EXPECT_EQ(screen->GetScreenOrientation(), kLandscapeLeft);
    EXPECT_GT(screen->GetWidth(), screen->GetHeight());
    // The accelerometer rotates by the same orientation.
    EXPECT_EQ(GetSensorContentOrientation(), 3);

    // Upside down and landscape right are not enabled: nothing turns.
    UIDeviceInjectOrientation(2);
    UIDeviceInjectOrientation(4);
    EXPECT_EQ(ShellGetContentOrientation(), 3);
    EXPECT_EQ(screen->GetScreenOrientation(), kLandscapeLeft);

    // Enabling landscape right asks the platform to rotate again, and the device is there now.
    screen->SetIsOrientationEnabled(kLandscapeRightMask, true);
    EXPECT_EQ(ShellGetContentOrientation(), 4);
    EXPECT_EQ(screen->GetScreenOrientation(), kLandscapeRight);
    UIDeviceInjectOrientation(1);
    EXPECT_EQ(screen->GetScreenOrientation(), kPortrait);
    EXPECT_LT(screen->GetWidth(), screen->GetHeight());
}

// A window on an external screen can become the key window, but the device still turns the main
// screen's interface; once that window is gone, rotations keep reaching the main window.
TEST_F(ViewTest, AKeyWindowOnAnExternalScreenLeavesTheRotationsToTheMainWindow)
{
    screen->RequestOrientation(kAutoRotation);
    screen->SetIsOrientationEnabled(kPortraitMask | kLandscapeLeftMask, true);
    VexelViewHandling& views = Launch();
    UIScreen* external = UIScreenInjectConnect(1920, 1080, 1);
    ASSERT_NE(external, nullptr);
    {
        UIWindow outside(CGRectMake(0, 0, 1920, 1080));
        outside.SetScreen(external);
        outside.MakeKeyAndVisible();
        EXPECT_EQ(UIWindow::KeyWindow(), &outside);
        EXPECT_EQ(UIWindow::InterfaceWindow(), views.GetWindow());
        UIDeviceInjectOrientation(3);
        EXPECT_EQ(views.GetRootController()->GetInterfaceOrientation(), 3);
        EXPECT_EQ(ShellGetContentOrientation(), 3);
    }
    EXPECT_EQ(UIWindow::KeyWindow(), nullptr);
    UIDeviceInjectOrientation(1);
    EXPECT_EQ(ShellGetContentOrientation(), 1);
    EXPECT_TRUE(UIScreenInjectDisconnect(external));
}

TEST_F(ViewTest, FixedRequestsTransitionToTheirControllerAndIgnoreTheDevice)
{
    screen->RequestOrientation(kAutoRotation);
    screen->SetIsOrientationEnabled(kPortraitMask | kLandscapeLeftMask | kLandscapeRightMask, true);
    VexelViewHandling& views = Launch();
    const int transitions = views.TransitionCount();
    // Switching from auto-rotation to the current orientation still moves to the fixed controller.
    screen->RequestOrientation(kPortrait);
    views.CheckOrientationRequest();
    EXPECT_FALSE(views.IsRootAutorotating());
    EXPECT_EQ(views.TransitionCount(), transitions + 1);
    EXPECT_EQ(views.GetRootController()->SupportedInterfaceOrientations(), 2u);
    // The same request again changes nothing.
    views.CheckOrientationRequest();
    EXPECT_EQ(views.TransitionCount(), transitions + 1);
    UIDeviceInjectOrientation(3);
    EXPECT_EQ(ShellGetContentOrientation(), 1);

    // A fixed landscape request turns the interface, the content and the screen manager.
    screen->RequestOrientation(kLandscapeRight);
    views.CheckOrientationRequest();
    EXPECT_EQ(ShellGetContentOrientation(), 4);
    EXPECT_EQ(views.GetCurrentOrientation(), 4);
    EXPECT_EQ(views.GetRootController()->SupportedInterfaceOrientations(), 16u);
    EXPECT_EQ(UIApplicationGetStatusBarOrientation(), 4);
    EXPECT_EQ(screen->GetScreenOrientation(), kLandscapeRight);

    // Back to auto-rotation: the default controller and the device's orientation.
    screen->RequestOrientation(kAutoRotation);
    views.CheckOrientationRequest();
    EXPECT_TRUE(views.IsRootAutorotating());
    EXPECT_EQ(ShellGetContentOrientation(), 3);
}

TEST_F(ViewTest, ABoundsChangeMarksTheSurfaceForRecreation)
{
    gShellState.renderingInited = true;
    VexelView view(CGRectMake(0, 0, 320, 480), 2.0);
    EXPECT_EQ(GetScreenStateIPhone().surfaceWidth, 640);
    EXPECT_EQ(GetScreenStateIPhone().surfaceHeight, 960);
    view.LayoutSubviews();
    EXPECT_FALSE(view.NeedsRecreate());
    view.SetFrame(CGRectMake(0, 0, 320, 479));
    view.LayoutSubviews();
    EXPECT_TRUE(view.NeedsRecreate());
    EXPECT_EQ(GetScreenStateIPhone().surfaceHeight, 958);
    view.DidRotate();
    EXPECT_FALSE(view.NeedsRecreate());
    EXPECT_EQ(view.RecreateCount(), 1);
    // Rotation bookkeeping: from 0 takes the target, otherwise the turn between the two.
    view.WillRotateToOrientation(1, 0);
    EXPECT_EQ(view.ContentOrientation(), 1);
    view.WillRotateToOrientation(3, 1);
    EXPECT_EQ(view.ContentOrientation(), 3);
    view.WillRotateToOrientation(7, 0);
    EXPECT_EQ(view.ContentOrientation(), 1);
}

TEST_F(ViewTest, ViewObserversGetOnlyTheirHandlersAndUnregisterFromAll)
{
    static int s_Appeared, s_Laid;
    s_Appeared = s_Laid = 0;
    VexelViewControllerListener listener;
    listener.viewDidAppear = [](const void*) { ++s_Appeared; };
    listener.viewDidLayoutSubviews = [](const void*) { ++s_Laid; };
    ShellRegisterViewObserver(&listener);
    ShellPostViewNotification(kVexelViewDidAppear);
    ShellPostViewNotification(kVexelViewDidLayoutSubviews);
    ShellPostViewNotification(kVexelViewWillAppear);
    EXPECT_EQ(s_Appeared, 1);
    EXPECT_EQ(s_Laid, 1);
    ShellUnregisterViewObserver(&listener);
    ShellPostViewNotification(kVexelViewDidAppear);
    EXPECT_EQ(s_Appeared, 1);
}

TEST_F(ViewTest, StatusBarIsHiddenWithoutTheInformationKey)
{
    VexelDefaultViewController controller;
    EXPECT_TRUE(controller.PrefersStatusBarHidden());
    EXPECT_EQ(controller.PreferredStatusBarStyle(), 0);
}
