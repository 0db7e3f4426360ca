#include "Runtime/Platform/iOS/Notifications.h"
#include <memory>
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

namespace
{
    struct ReceivedNotifications
    {
        std::vector<UILocalNotification> local;
        std::vector<RemoteNotificationData> remote;
        std::unique_ptr<std::vector<uint8_t>> deviceToken;
        std::string registrationError;
    };

    ReceivedNotifications& Received()
    {
        static ReceivedNotifications received;
        return received;
    }

    void ParseSystemPart(const PlistValue& aps, RemoteNotificationData& data)
    {
        if (const PlistValue* alert = aps.Find("alert"))
        {
            if (alert->type == PlistValue::kDictionary)
            {
                if (const PlistValue* body = alert->Find("body"); body != nullptr && body->type == PlistValue::kString)
                    data.alertBody = body->text;
                if (const PlistValue* showView = alert->Find("show-view"); showView != nullptr && showView->type == PlistValue::kBoolean)
                    data.hasAction = showView->boolean;
            }
            else if (alert->type == PlistValue::kString)
                data.alertBody = alert->text;
        }
        if (const PlistValue* badge = aps.Find("badge"); badge != nullptr && badge->type == PlistValue::kInteger)
            data.applicationIconBadgeNumber = int32_t(badge->integer);
        if (const PlistValue* sound = aps.Find("sound"); sound != nullptr && sound->type == PlistValue::kString)
            data.soundName = sound->text;
    }
}

RemoteNotificationData ParseRemoteNotification(const PlistValue& payload)
{
    RemoteNotificationData data;
    for (const auto& [key, value] : payload.dictionary)
    {
        if (key == "aps")
        {
            ParseSystemPart(value, data);
            continue;
        }
        if (!data.userInfo)
        {
            data.userInfo.emplace();
            data.userInfo->type = PlistValue::kDictionary;
        }
        data.userInfo->dictionary.emplace_back(key, value);
    }
    return data;
}

const std::vector<UILocalNotification>& GetReceivedLocalNotifications() { return Received().local; }
const std::vector<RemoteNotificationData>& GetReceivedRemoteNotifications() { return Received().remote; }
const std::vector<uint8_t>* GetRemoteNotificationDeviceToken() { return Received().deviceToken.get(); }
const std::string& GetRemoteNotificationRegistrationError() { return Received().registrationError; }

void ClearReceivedNotificationsForTests()
{
    ReceivedNotifications& received = Received();
    received.local.clear();
    received.remote.clear();
    received.deviceToken.reset();
    received.registrationError.clear();
}

void EngineDidReceiveLocalNotification(void* notification)
{
    if (notification != nullptr)
        Received().local.push_back(*static_cast<const UILocalNotification*>(notification));
}

void EngineDidReceiveRemoteNotification(void* payload)
{
    if (payload != nullptr)
        Received().remote.push_back(ParseRemoteNotification(*static_cast<const PlistValue*>(payload)));
}

void EngineDidRegisterForRemoteNotifications(void* deviceToken)
{
    if (deviceToken != nullptr)
        Received().deviceToken = std::make_unique<std::vector<uint8_t>>(*static_cast<const std::vector<uint8_t>*>(deviceToken));
}

void EngineDidFailToRegisterForRemoteNotifications(void* error)
{
    const UIApplicationError* failure = static_cast<const UIApplicationError*>(error);
    const bool described = failure != nullptr && !failure->localizedDescription.empty();
    Received().registrationError = described ? failure->localizedDescription : "unknown error";
}
