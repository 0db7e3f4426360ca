// The engine's side of the platform's user notifications: what the application delegate received
// (local notifications, remote notification payloads, the device token, a registration failure),
// kept in arrival order for the script classes that read them. Main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UIKit/UILocalNotification.h"

// A received remote notification: the system part of its payload ("aps") and its other keys.
struct RemoteNotificationData
{
    std::string alertBody;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    std::string soundName;
    // A dictionary of the payload's keys other than "aps"; none when there are none.
    std::optional<PlistValue> userInfo;
};

// The record of a payload dictionary. Entries of the wrong type are ignored.
RemoteNotificationData ParseRemoteNotification(const PlistValue& payload);

// Copies of the local notifications received so far (also those of the launch options).
const std::vector<UILocalNotification>& GetReceivedLocalNotifications();
// The remote notifications received so far (also those of the launch options).
const std::vector<RemoteNotificationData>& GetReceivedRemoteNotifications();
// The last device token, null before the first registration.
const std::vector<uint8_t>* GetRemoteNotificationDeviceToken();
// The last registration failure's description, empty while none failed.
const std::string& GetRemoteNotificationRegistrationError();
void ClearReceivedNotificationsForTests();
