#include "Platform/UIKit/UIDevice.h"
#include "Platform/Darwin/DeviceProfile.h"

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
