// The application object (UIApplication) with its delegate protocol. UIApplicationMain creates the
// delegate by its registered class name, delivers launch and activation, and runs the main run loop
// until the application terminates. System events arrive through the injection functions below and
// are delivered on the run loop in the platform's order, each followed by its notification.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UILocalNotification.h"

// What the system hands the application at launch: the notification that launched it, if any.
struct UIApplicationLaunchOptions
{
    bool hasLocalNotification = false;
    UILocalNotification localNotification;
    bool hasRemoteNotification = false;
    PlistValue remoteNotification; // the payload dictionary
};

// A failure the system reports (NSError): its localised description, empty when it has none.
struct UIApplicationError
{
    std::string localizedDescription;
};

// Every operation is optional; the defaults do what the platform does for an absent method.
class UIApplicationDelegate
{
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool WillFinishLaunching() { return true; }
    virtual bool DidFinishLaunching() { return true; }
    // The launch as the application delivers it; by default the plain form.
    virtual bool DidFinishLaunchingWithOptions(const UIApplicationLaunchOptions&) { return DidFinishLaunching(); }
    virtual void DidBecomeActive() {}
    virtual void WillResignActive() {}
    virtual void DidEnterBackground() {}
    virtual void WillEnterForeground() {}
    virtual void DidReceiveMemoryWarning() {}
    virtual void WillTerminate() {}
    // A scheduled local notification fired (UILocalNotification, owned by the caller).
    virtual void DidReceiveLocalNotification(void* notification) { (void)notification; }
    // A remote notification arrived (its payload, a PlistValue dictionary owned by the caller).
    virtual void DidReceiveRemoteNotification(void* payload) { (void)payload; }
    // Registration for remote notifications gave a device token (std::vector<uint8_t>) or failed
    // (UIApplicationError), each owned by the caller.
    virtual void DidRegisterForRemoteNotifications(void* deviceToken) { (void)deviceToken; }
    virtual void DidFailToRegisterForRemoteNotifications(void* error) { (void)error; }
    // The annotation is the source application's object, null when it gave none.
    virtual bool OpenURL(const std::string& url, const std::string& sourceApplication, const void* annotation)
    {
        (void)url;
        (void)sourceApplication;
        (void)annotation;
        return false;
    }
};

enum UIApplicationState
{
    kUIApplicationNotRunning,
    kUIApplicationInactive,
    kUIApplicationActive,
    kUIApplicationBackground,
};

// Notification names posted after the delegate's matching operation.
extern const char* const UIApplicationDidFinishLaunchingNotification;
extern const char* const UIApplicationDidBecomeActiveNotification;
extern const char* const UIApplicationWillResignActiveNotification;
extern const char* const UIApplicationDidEnterBackgroundNotification;
extern const char* const UIApplicationWillEnterForegroundNotification;
extern const char* const UIApplicationDidReceiveMemoryWarningNotification;
extern const char* const UIApplicationWillTerminateNotification;

typedef std::function<std::unique_ptr<UIApplicationDelegate>()> UIApplicationDelegateFactory;
// Makes a delegate class known by name, as the class runtime would.
void UIApplicationRegisterDelegateClass(const char* name, UIApplicationDelegateFactory factory);

// Creates the application and its delegate, delivers launch and activation, and runs the main run
// loop until termination; returns 0 then, or 1 when the delegate class is unknown or an
// application already exists.
int UIApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);
// Creates the application and queues launch without running the loop (tests drive the loop).
bool UIApplicationLaunch(const char* delegateClassName);

UIApplicationState UIApplicationGetState();
UIApplicationDelegate* UIApplicationGetDelegate();
bool UIApplicationIsIdleTimerDisabled();
void UIApplicationSetIdleTimerDisabled(bool disabled);
bool UIApplicationIsIgnoringInteractionEvents();
void UIApplicationSetIgnoringInteractionEvents(bool ignoring);
// The status bar's frame in points (zero while hidden) and its orientation (1..4). Tests set the
// frame as the device would show it.
CGRect UIApplicationGetStatusBarFrame();
void UIApplicationSetStatusBarFrame(const CGRect& frame);
int UIApplicationGetStatusBarOrientation();
void UIApplicationSetStatusBarOrientation(int orientation);
bool UIApplicationIsStatusBarHidden();
void UIApplicationSetStatusBarHidden(bool hidden);
// openURL: false for a text that is no URL; the URLs opened so far, in order (tests read them).
bool UIApplicationOpenURL(const std::string& text);
const std::vector<std::string>& UIApplicationOpenedURLs();

// System events (the injection interface). Each is queued on the main run loop; an event that the
// state does not allow (for example foreground while active) is logged and dropped, and an event
// that needs an earlier one (background while active) delivers that one first.
void UIApplicationInjectResignActive();
void UIApplicationInjectBecomeActive();
void UIApplicationInjectEnterBackground();
void UIApplicationInjectEnterForeground();
void UIApplicationInjectMemoryWarning();
void UIApplicationInjectOpenURL(const std::string& url, const std::string& sourceApplication, const void* annotation = nullptr);
void UIApplicationInjectRemoteNotification(const PlistValue& payload);
void UIApplicationInjectRemoteRegistration(const std::vector<uint8_t>& deviceToken);
void UIApplicationInjectRemoteRegistrationFailure(const UIApplicationError& error);
// The options the next launch delivers (tests set them before launching); the launch uses them up.
void UIApplicationSetLaunchOptions(const UIApplicationLaunchOptions& options);
// Termination: deactivates an active application first, delivers termination and stops the loop.
void UIApplicationInjectTerminate();
// Destroys the application and its delegate (tests).
void UIApplicationReset();
