#include "Platform/UIKit/UIDevice.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/NotificationCenter.h"

const char* UIDeviceSystemName()
{
    const std::string& name = GetDeviceProfile().systemName;
    return name.empty() ? nullptr : name.c_str();
}

const char* UIDeviceSystemVersion()
{
    const std::string& version = GetDeviceProfile().systemVersion;
    return version.empty() ? nullptr : version.c_str();
}

std::string UIDeviceModel()
{
    const std::string& model = GetDeviceProfile().model;
    if (model.rfind("iPad", 0) == 0)
        return "iPad";
    if (model.rfind("iPod", 0) == 0)
        return "iPod touch";
    return "iPhone";
}

int UIDeviceUserInterfaceIdiom() { return UIDeviceModel() == "iPad" ? 1 : 0; }

std::string UIDeviceIdentifierForVendor()
{
    return GetDeviceProfile().vendorIdentifier;
}

std::vector<UIScreenInfo> UIScreenScreens()
{
    std::vector<UIScreenInfo> screens;
    for (const DeviceScreen& screen : GetDeviceProfile().screens)
        screens.push_back(UIScreenInfo{screen.widthPoints, screen.heightPoints, screen.scale, screen.maximumFramesPerSecond});
    return screens;
}

UIScreenInfo UIScreenMain()
{
    const std::vector<DeviceScreen>& screens = GetDeviceProfile().screens;
    if (screens.empty())
        return UIScreenInfo{320.0f, 480.0f, 1.0f, 60};
    const DeviceScreen& screen = screens[0];
    return UIScreenInfo{screen.widthPoints, screen.heightPoints, screen.scale, screen.maximumFramesPerSecond > 0 ? screen.maximumFramesPerSecond : 60};
}

bool AdSupportIsAvailable() { return GetDeviceProfile().hasAdSupport; }
std::string AdSupportAdvertisingIdentifier() { return GetDeviceProfile().advertisingIdentifier; }
bool AdSupportIsTrackingEnabled() { return GetDeviceProfile().hasAdSupport && GetDeviceProfile().advertisingTrackingEnabled; }

const char* const UIDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

namespace
{
    int s_DeviceOrientation = 1;
    int s_OrientationNotificationCount = 0;
    void (*s_OrientationListener)() = nullptr;
}

void UIDeviceSetOrientationListener(void (*listener)()) { s_OrientationListener = listener; }

int UIDeviceGetOrientation() { return s_DeviceOrientation; }
void UIDeviceBeginGeneratingDeviceOrientationNotifications() { ++s_OrientationNotificationCount; }

void UIDeviceEndGeneratingDeviceOrientationNotifications()
{
    if (s_OrientationNotificationCount == 0)
    {
        SystemLogWrite(3, "UIDevice: endGeneratingDeviceOrientationNotifications without a begin");
        return;
    }
    --s_OrientationNotificationCount;
}

bool UIDeviceIsGeneratingDeviceOrientationNotifications() { return s_OrientationNotificationCount > 0; }

void UIDeviceInjectOrientation(int orientation)
{
    if (orientation < 0 || orientation > 6)
    {
        SystemLogWrite(3, "UIDevice: device orientation out of range dropped");
        return;
    }
    s_DeviceOrientation = orientation;
    if (s_OrientationNotificationCount > 0)
        NotificationCenter::Default().Post(UIDeviceOrientationDidChangeNotification);
    if (s_OrientationListener != nullptr)
        s_OrientationListener();
}

void UIDeviceResetOrientationForTests()
{
    s_DeviceOrientation = 1;
    s_OrientationNotificationCount = 0;
}
