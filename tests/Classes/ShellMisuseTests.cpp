// Misuse of the shell by a subclass or caller is a programming error: it is reported through the
// assertion handler with its fixed text and ends the process.
#include <gtest/gtest.h>
#include <functional>
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/VexelAppController+ViewHandling.h"
#include "Classes/UI/VexelViewControllerBaseiOS.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/VexelAppController.h"
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

TEST(ShellMisuse, EachIsReportedWithItsTextAndEndsTheProcess)
{
    // Each case runs in a fresh copy of the test binary: the shell's singletons start unused.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* text;  // a regular expression of the report
        std::function<void()> misuse;
    } cases[] = {
        {"DisplayConnection for mainScreen should be created with createWithWindow:andView:",
         [] {
             DisplayConnection connection(UIScreen::MainScreen());
             connection.CreateView(true);
         }},
        {"\\[DisplayManager Initialize\\] called after creating handler",
         [] {
             DisplayManager::Instance();
             DisplayManager::Initialize();
         }},
        {"\\[VexelAppController startVexel:\\] called after Vexel has been initialized",
         [] {
             gShellState.engineStarted = true;
             VexelAppController controller;
             controller.StartVexel();
         }},
        {"bad UIInterfaceOrientation provided", [] { VexelViewHandling::Instance().CreateVexelViewControllerForOrientation(5); }},
        {"Bad UIInterfaceOrientation provided", [] { VexelViewHandling::Instance().CreateRootViewControllerForOrientation(0); }},
        {"VexelDefaultViewController should be used only if vexel is set to autorotate",
         [] {
             VexelDefaultViewController controller;
             controller.SupportedInterfaceOrientations();
         }},
        {"rotDeg == 0 \\|\\| rotDeg == 90", [] { OrientationAfterTransform(1, CGAffineTransformMakeRotation(0.5)); }},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(c.misuse(), c.text) << c.text;
}
