// The shell's user interface as launch builds it (the root controller in the key window), the
// bundle folder the sandbox check admits, and the system log read back, for the plugins' tests.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "Classes/Plugins/Diffusion.h"
#include "Classes/Plugins/GameCenterInterop.h"
#include "Classes/UI/VexelAppController+ViewHandling.h"
#include "Classes/iPhone_Sensors.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/URLConnection.h"
#include "Platform/GameKit/GameKit.h"
#include "Platform/Social/SLComposeViewController.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"
#include "tests/Classes/ShellBundleFixture.h"

class PluginTest : public testing::Test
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
        GetScreenManager()->RequestOrientation(kAutoRotation);
        GetScreenManager()->SetIsOrientationEnabled(kPortraitMask | kLandscapeLeftMask, true);
        VexelViewHandling& views = VexelViewHandling::Instance();
        views.CreateUI();
        views.GetWindow()->AddSubview(views.GetRootView());
        views.GetWindow()->SetRootViewController(views.GetRootController());
        root = views.GetRootController();
        GameKitResetForTests();
        SocialResetForTests();
        GameCenterInteropResetForTests();
        DiffusionResetForTests();
        SystemLogClear();
        URLLoadingSetSandboxRoots({bundle.Bundle(), bundle.Sandbox()});
    }
    void TearDown() override
    {
        URLLoadingSetSandboxRoots({});
        if (root != nullptr)
            root->SetPresentedViewController(nullptr);
        GameCenterInteropResetForTests();
        DiffusionResetForTests();
        GameKitResetForTests();
        SocialResetForTests();
        // Result messages queued by a test go with it (no object of that name hears them).
        GetNativeMessageQueue().Deliver();
        VexelViewHandling::ResetForTests();
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
        ResetScreenStateIPhone();
        UIDeviceResetOrientationForTests();
        ResetSensorsForTests();
        gShellState = saved;
    }
    // How many system log lines are exactly `text`.
    static int LogCount(const std::string& text)
    {
        int count = 0;
        for (const SystemLogEntry& entry : SystemLogCopyEntries())
            count += entry.text == text ? 1 : 0;
        return count;
    }

    ShellBundleFixture bundle;
    UIViewController* root = nullptr;
    ShellState saved;
};
