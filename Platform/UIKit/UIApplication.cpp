#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILocalNotification.h"
#include <map>
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/URL.h"
#include "Platform/Foundation/RunLoop.h"

const char* const UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const UIApplicationDidReceiveMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";
const char* const UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

namespace
{
    struct ApplicationState
    {
        std::map<std::string, UIApplicationDelegateFactory> classes;
        std::unique_ptr<UIApplicationDelegate> delegate;
        bool exists = false;
        UIApplicationState state = kUIApplicationNotRunning;
        bool idleTimerDisabled = false;
        bool ignoringInteraction = false;
        UIApplicationLaunchOptions launchOptions;
    };

    ApplicationState& App()
    {
        static ApplicationState state;
        return state;
    }

    void Post(const char* name)
    {
        NotificationCenter::Default().Post(name, &App());
    }

    void Violation(const char* text)
    {
        SystemLogWrite(3, text);
    }

    void DeliverResign()
    {
        ApplicationState& app = App();
        if (app.state != kUIApplicationActive)
            return;
        app.state = kUIApplicationInactive;
        app.delegate->WillResignActive();
        Post(UIApplicationWillResignActiveNotification);
    }

    void DeliverActivate()
    {
        ApplicationState& app = App();
        app.state = kUIApplicationActive;
        app.delegate->DidBecomeActive();
        Post(UIApplicationDidBecomeActiveNotification);
    }

    void DeliverBackground()
    {
        ApplicationState& app = App();
        DeliverResign();
        app.state = kUIApplicationBackground;
        app.delegate->DidEnterBackground();
        Post(UIApplicationDidEnterBackgroundNotification);
    }

    void DeliverForeground()
    {
        ApplicationState& app = App();
        app.state = kUIApplicationInactive;
        app.delegate->WillEnterForeground();
        Post(UIApplicationWillEnterForegroundNotification);
    }

    void DeliverLaunch()
    {
        ApplicationState& app = App();
        app.state = kUIApplicationInactive;
        app.delegate->WillFinishLaunching();
        const UIApplicationLaunchOptions options = std::move(app.launchOptions);
        app.launchOptions = UIApplicationLaunchOptions();
        app.delegate->DidFinishLaunchingWithOptions(options);
        Post(UIApplicationDidFinishLaunchingNotification);
        DeliverActivate();
    }

    // Queues an event that needs a running application; the state is checked at delivery.
    void Queue(std::function<void(ApplicationState&)> event)
    {
        RunLoop::Main().PostInput([event] {
            ApplicationState& app = App();
            if (!app.exists || app.state == kUIApplicationNotRunning)
            {
                Violation("UIApplication: event for an application that is not running dropped");
                return;
            }
            event(app);
        });
    }
}

void UIApplicationRegisterDelegateClass(const char* name, UIApplicationDelegateFactory factory)
{
    if (name != nullptr && factory)
        App().classes[name] = std::move(factory);
}

bool UIApplicationLaunch(const char* delegateClassName)
{
    ApplicationState& app = App();
    if (app.exists)
    {
        Violation("UIApplication: there can be only one application object");
        return false;
    }
    auto found = delegateClassName != nullptr ? app.classes.find(delegateClassName) : app.classes.end();
    if (found == app.classes.end())
    {
        Violation("UIApplication: unknown application delegate class");
        return false;
    }
    app.delegate = found->second();
    if (!app.delegate)
    {
        Violation("UIApplication: the delegate class created no delegate");
        return false;
    }
    app.exists = true;
    RunLoop::Main().PostInput(DeliverLaunch);
    return true;
}

int UIApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName)
{
    (void)argc;
    (void)argv;
    if (principalClassName != nullptr)
        Violation("UIApplication: only the default application class is available");
    if (!UIApplicationLaunch(delegateClassName))
        return 1;
    RunLoop::Main().Run();
    return 0;
}

UIApplicationState UIApplicationGetState() { return App().state; }
UIApplicationDelegate* UIApplicationGetDelegate() { return App().delegate.get(); }
bool UIApplicationIsIdleTimerDisabled() { return App().idleTimerDisabled; }
void UIApplicationSetIdleTimerDisabled(bool disabled) { App().idleTimerDisabled = disabled; }
bool UIApplicationIsIgnoringInteractionEvents() { return App().ignoringInteraction; }
void UIApplicationSetIgnoringInteractionEvents(bool ignoring) { App().ignoringInteraction = ignoring; }

void UIApplicationInjectResignActive()
{
    Queue([](ApplicationState& app) {
        if (app.state != kUIApplicationActive)
            Violation("UIApplication: resign active while not active dropped");
        else
            DeliverResign();
    });
}

void UIApplicationInjectBecomeActive()
{
    Queue([](ApplicationState& app) {
        if (app.state == kUIApplicationActive)
            Violation("UIApplication: become active while active dropped");
        else
        {
            if (app.state == kUIApplicationBackground)
                DeliverForeground();
            DeliverActivate();
        }
    });
}

void UIApplicationInjectEnterBackground()
{
    Queue([](ApplicationState& app) {
        if (app.state == kUIApplicationBackground)
            Violation("UIApplication: enter background while in the background dropped");
        else
            DeliverBackground();
    });
}

void UIApplicationInjectEnterForeground()
{
    Queue([](ApplicationState& app) {
        if (app.state != kUIApplicationBackground)
            Violation("UIApplication: enter foreground while not in the background dropped");
        else
            DeliverForeground();
    });
}

void UIApplicationInjectMemoryWarning()
{
    Queue([](ApplicationState& app) {
        app.delegate->DidReceiveMemoryWarning();
        Post(UIApplicationDidReceiveMemoryWarningNotification);
    });
}

void UIApplicationInjectOpenURL(const std::string& url, const std::string& sourceApplication, const void* annotation)
{
    Queue([url, sourceApplication, annotation](ApplicationState& app) { app.delegate->OpenURL(url, sourceApplication, annotation); });
}

void UIApplicationInjectRemoteNotification(const PlistValue& payload)
{
    Queue([payload](ApplicationState& app) {
        PlistValue copy = payload;
        app.delegate->DidReceiveRemoteNotification(&copy);
    });
}

void UIApplicationInjectRemoteRegistration(const std::vector<uint8_t>& deviceToken)
{
    Queue([deviceToken](ApplicationState& app) {
        std::vector<uint8_t> copy = deviceToken;
        app.delegate->DidRegisterForRemoteNotifications(&copy);
    });
}

void UIApplicationInjectRemoteRegistrationFailure(const UIApplicationError& error)
{
    Queue([error](ApplicationState& app) {
        UIApplicationError copy = error;
        app.delegate->DidFailToRegisterForRemoteNotifications(&copy);
    });
}

void UIApplicationSetLaunchOptions(const UIApplicationLaunchOptions& options) { App().launchOptions = options; }

void UIApplicationInjectTerminate()
{
    Queue([](ApplicationState& app) {
        DeliverResign();
        app.delegate->WillTerminate();
        Post(UIApplicationWillTerminateNotification);
        app.state = kUIApplicationNotRunning;
        RunLoop::Main().Stop();
    });
}

void UIApplicationReset()
{
    ApplicationState& app = App();
    app.delegate.reset();
    app.exists = false;
    app.state = kUIApplicationNotRunning;
    app.idleTimerDisabled = false;
    app.ignoringInteraction = false;
    app.launchOptions = UIApplicationLaunchOptions();
}

namespace
{
    CGRect s_StatusBarFrame;
    int s_StatusBarOrientation = 1;
}

CGRect UIApplicationGetStatusBarFrame() { return s_StatusBarFrame; }
namespace
{
    bool s_StatusBarHidden = false;
    std::vector<std::string> s_OpenedURLs;
}
bool UIApplicationIsStatusBarHidden() { return s_StatusBarHidden; }
void UIApplicationSetStatusBarHidden(bool hidden) { s_StatusBarHidden = hidden; }

bool UIApplicationOpenURL(const std::string& text)
{
    URL url;
    if (!URL::Parse(text, url))
        return false;
    s_OpenedURLs.push_back(url.AbsoluteString());
    return true;
}
const std::vector<std::string>& UIApplicationOpenedURLs() { return s_OpenedURLs; }
void UIApplicationSetStatusBarFrame(const CGRect& frame) { s_StatusBarFrame = frame; }
int UIApplicationGetStatusBarOrientation() { return s_StatusBarOrientation; }

void UIApplicationSetStatusBarOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
    {
        SystemLogWrite(3, "UIApplication: status bar orientation out of range ignored");
        return;
    }
    s_StatusBarOrientation = orientation;
}

const char* const UILocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

namespace
{
    struct ScheduledNotification
    {
        RunLoopTimerId timer;
        UILocalNotification notification;
    };
    // Main thread only.
    std::vector<ScheduledNotification> s_Scheduled;
}

void UIApplicationScheduleLocalNotification(const UILocalNotification& notification)
{
    RunLoop& loop = RunLoop::Main();
    const double delay = notification.fireDate - loop.Now();
    ScheduledNotification entry{0, notification};
    // The timer delivers the first notification that is due.
    entry.timer = loop.AddTimer(delay > 0.0 ? delay : 0.0, 0.0, [] {
        const double now = RunLoop::Main().Now();
        for (size_t i = 0; i < s_Scheduled.size(); ++i)
        {
            if (s_Scheduled[i].notification.fireDate > now)
                continue;
            UILocalNotification fired = s_Scheduled[i].notification;
            s_Scheduled.erase(s_Scheduled.begin() + std::ptrdiff_t(i));
            ApplicationState& app = App();
            if (app.exists && app.delegate)
                app.delegate->DidReceiveLocalNotification(&fired);
            return;
        }
    });
    s_Scheduled.push_back(entry);
}

std::vector<UILocalNotification> UIApplicationScheduledLocalNotifications()
{
    std::vector<UILocalNotification> list;
    for (const ScheduledNotification& entry : s_Scheduled)
        list.push_back(entry.notification);
    return list;
}

void UIApplicationCancelAllLocalNotifications()
{
    for (const ScheduledNotification& entry : s_Scheduled)
        RunLoop::Main().InvalidateTimer(entry.timer);
    s_Scheduled.clear();
}
