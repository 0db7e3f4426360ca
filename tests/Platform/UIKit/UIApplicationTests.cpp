#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIApplication.h"

namespace
{
    std::vector<std::string>* gEvents = nullptr;

    class RecordingDelegate : public UIApplicationDelegate
    {
    public:
        bool WillFinishLaunching() override { return Record("willFinishLaunching"); }
        bool DidFinishLaunching() override
        {
            Record("didFinishLaunching");
            // Work deferred from launch runs only after launch and activation were delivered.
            RunLoop::Main().PerformAfterDelay(0.0, [] { gEvents->push_back("deferred"); });
            return true;
        }
        void DidBecomeActive() override { Record("didBecomeActive"); }
        void WillResignActive() override { Record("willResignActive"); }
        void DidEnterBackground() override { Record("didEnterBackground"); }
        void WillEnterForeground() override { Record("willEnterForeground"); }
        void DidReceiveMemoryWarning() override { Record("memoryWarning"); }
        void WillTerminate() override { Record("willTerminate"); }
        bool OpenURL(const std::string& url, const std::string& source, const void*) override { return Record("openURL " + url + " " + source); }

    private:
        bool Record(const std::string& event)
        {
            gEvents->push_back(event);
            return true;
        }
    };

    class UIApplicationTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            gEvents = &events;
            RunLoop::Main().UseVirtualClock(true);
            RunLoop::Main().Reset();
            UIApplicationReset();
            UIApplicationRegisterDelegateClass("RecordingDelegate", [] { return std::make_unique<RecordingDelegate>(); });
        }
        void TearDown() override
        {
            UIApplicationReset();
            RunLoop::Main().Reset();
            NotificationCenter::Default().RemoveAllObservers();
            gEvents = nullptr;
        }
        std::vector<std::string> events;
    };
}

TEST_F(UIApplicationTest, MainDeliversLifecycleInPlatformOrderAndReturnsAfterTermination)
{
    bool injected = false;
    NotificationCenter::Default().AddObserver(UIApplicationDidBecomeActiveNotification, [&](const Notification&) {
        events.push_back("notification:active");
        if (injected)
            return;
        injected = true;
        // The system's events while the application runs; each arrives on a later turn.
        UIApplicationInjectMemoryWarning();
        UIApplicationInjectEnterBackground(); // resigns first
        UIApplicationInjectEnterForeground();
        UIApplicationInjectBecomeActive();
        UIApplicationInjectOpenURL("vexel://level/2", "com.example.source");
        UIApplicationInjectTerminate();
    });
    char* argv[] = {nullptr};
    EXPECT_EQ(UIApplicationMain(0, argv, nullptr, "RecordingDelegate"), 0);
    const std::vector<std::string> expected = {
        "willFinishLaunching", "didFinishLaunching", "didBecomeActive", "notification:active",
        "memoryWarning", "willResignActive", "didEnterBackground", "willEnterForeground",
        "didBecomeActive", "notification:active", "openURL vexel://level/2 com.example.source",
        "willResignActive", "willTerminate",
    };
    // Input is handled before timers, so the launch's deferred task runs within the events' turn.
    std::vector<std::string> withoutDeferred;
    for (const std::string& event : events)
        if (event != "deferred")
            withoutDeferred.push_back(event);
    EXPECT_EQ(withoutDeferred, expected);
    EXPECT_EQ(std::count(events.begin(), events.end(), "deferred"), 1);
    EXPECT_EQ(UIApplicationGetState(), kUIApplicationNotRunning);
}

TEST_F(UIApplicationTest, DeferredLaunchWorkRunsAfterActivationAndBadEventsAreDropped)
{
    ASSERT_TRUE(UIApplicationLaunch("RecordingDelegate"));
    RunLoop::Main().RunOnce(0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"willFinishLaunching", "didFinishLaunching", "didBecomeActive"}));
    RunLoop::Main().RunOnce(0.0);
    EXPECT_EQ(events.back(), "deferred");
    EXPECT_EQ(UIApplicationGetState(), kUIApplicationActive);

    events.clear();
    UIApplicationInjectEnterForeground(); // not in the background: dropped
    UIApplicationInjectBecomeActive();    // already active: dropped
    RunLoop::Main().RunUntilIdle();
    EXPECT_TRUE(events.empty());

    UIApplicationInjectResignActive();
    UIApplicationInjectBecomeActive();
    RunLoop::Main().RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"willResignActive", "didBecomeActive"}));
}

TEST_F(UIApplicationTest, UnknownDelegateClassAndSecondApplicationAreRefused)
{
    char* argv[] = {nullptr};
    EXPECT_EQ(UIApplicationMain(0, argv, nullptr, "NoSuchDelegate"), 1);
    ASSERT_TRUE(UIApplicationLaunch("RecordingDelegate"));
    EXPECT_FALSE(UIApplicationLaunch("RecordingDelegate"));
    EXPECT_FALSE(UIApplicationIsIdleTimerDisabled());
    UIApplicationSetIdleTimerDisabled(true);
    EXPECT_TRUE(UIApplicationIsIdleTimerDisabled());
}
