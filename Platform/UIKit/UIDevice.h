// The current device (UIDevice) and its screens (UIScreen), answered from the device profile.
#pragma once
#include <string>
#include <vector>

// Null when the profile leaves the value empty (a device class without the query).
const char* UIDeviceSystemName();
const char* UIDeviceSystemVersion();
// "iPhone", "iPad" or "iPod touch", from the hardware model.
std::string UIDeviceModel();
// userInterfaceIdiom: 1 (pad) for an iPad model, else 0 (phone).
int UIDeviceUserInterfaceIdiom();
// identifierForVendor as UUID text; empty when the profile has none.
std::string UIDeviceIdentifierForVendor();

struct UIScreenInfo
{
    float widthPoints, heightPoints, scale;
    int maximumFramesPerSecond;
};
// The connected screens, the main screen first.
std::vector<UIScreenInfo> UIScreenScreens();
// The main screen; a 320x480 screen at scale 1 and 60 Hz when the profile lists none.
UIScreenInfo UIScreenMain();

// AdSupport, which the shell loads at run time: absent when the profile says so.
bool AdSupportIsAvailable();
// The advertising identifier's UUID text and the tracking switch, as the device currently answers.
std::string AdSupportAdvertisingIdentifier();
bool AdSupportIsTrackingEnabled();

// The device's physical orientation (UIDeviceOrientation): 0 unknown, 1 portrait, 2 upside down,
// 3 landscape left, 4 landscape right, 5 face up, 6 face down.
int UIDeviceGetOrientation();
// Orientation notifications are counted: each begin needs an end.
void UIDeviceBeginGeneratingDeviceOrientationNotifications();
void UIDeviceEndGeneratingDeviceOrientationNotifications();
bool UIDeviceIsGeneratingDeviceOrientationNotifications();
extern const char* const UIDeviceOrientationDidChangeNotification;
// Turns the device (injection): stores the orientation and, while notifications are generated,
// posts UIDeviceOrientationDidChangeNotification. Values outside 0..6 are logged and dropped.
void UIDeviceInjectOrientation(int orientation);
// Called after every injected orientation (the window system rotates the interface here).
void UIDeviceSetOrientationListener(void (*listener)());
// Back to portrait with no notification generation (tests).
void UIDeviceResetOrientationForTests();
