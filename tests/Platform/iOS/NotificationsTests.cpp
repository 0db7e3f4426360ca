// What the engine keeps of received remote notifications and of the remote registration.
#include <gtest/gtest.h>
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/Notifications.h"

namespace
{
PlistValue PlistText(const char* text)
{
    PlistValue value;
    value.type = PlistValue::kString;
    value.text = text;
    return value;
}

PlistValue Number(int64_t number)
{
    PlistValue value;
    value.type = PlistValue::kInteger;
    value.integer = number;
    return value;
}

PlistValue Flag(bool flag)
{
    PlistValue value;
    value.type = PlistValue::kBoolean;
    value.boolean = flag;
    return value;
}

PlistValue Dictionary(std::vector<std::pair<std::string, PlistValue>> entries)
{
    PlistValue value;
    value.type = PlistValue::kDictionary;
    value.dictionary = std::move(entries);
    return value;
}
}

TEST(RemoteNotifications, PayloadsParseIntoTheirRecord)
{
    PlistValue pair;
    pair.type = PlistValue::kArray;
    pair.array = {Number(1), Number(2)};
    struct Case
    {
        const char* name;
        PlistValue payload;
        std::string alertBody;
        bool hasAction;
        int32_t badge;
        std::string sound;
        size_t userInfoKeys; // 0: none
    };
    const Case cases[] = {
        {"alert text", Dictionary({{"aps", Dictionary({{"alert", PlistText("Fuel low")}})}}), "Fuel low", true, 0, "", 0},
        {"alert dictionary", Dictionary({{"aps", Dictionary({{"alert", Dictionary({{"body", PlistText("Gate open")}, {"show-view", Flag(false)}})},
                                                             {"badge", Number(3)}, {"sound", PlistText("chime")}})}}),
         "Gate open", false, 3, "chime", 0},
        {"custom key", Dictionary({{"aps", Dictionary({})}, {"stage", pair}}), "", true, 0, "", 1},
        {"wrong types are ignored", Dictionary({{"aps", Dictionary({{"alert", Number(5)}, {"badge", PlistText("3")}, {"sound", Flag(true)}})}}), "", true, 0, "", 0},
        {"no system part", Dictionary({{"a", PlistText("1")}, {"b", PlistText("2")}}), "", true, 0, "", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RemoteNotificationData data = ParseRemoteNotification(c.payload);
        EXPECT_EQ(data.alertBody, c.alertBody);
        EXPECT_EQ(data.hasAction, c.hasAction);
        EXPECT_EQ(data.applicationIconBadgeNumber, c.badge);
        EXPECT_EQ(data.soundName, c.sound);
        EXPECT_EQ(data.userInfo.has_value(), c.userInfoKeys != 0);
        if (data.userInfo)
        {
            EXPECT_EQ(data.userInfo->dictionary.size(), c.userInfoKeys);
        }
    }
    const RemoteNotificationData custom = ParseRemoteNotification(cases[2].payload);
    ASSERT_TRUE(custom.userInfo);
    const PlistValue* stage = custom.userInfo->Find("stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->array.size(), 2u);
}

TEST(RemoteNotifications, EntriesKeepPayloadsTokenAndFailure)
{
    ClearReceivedNotificationsForTests();
    EXPECT_EQ(GetRemoteNotificationDeviceToken(), nullptr);
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "");
    PlistValue first = Dictionary({{"aps", Dictionary({{"alert", PlistText("one")}})}});
    PlistValue second = Dictionary({{"aps", Dictionary({{"alert", PlistText("two")}})}});
    EngineDidReceiveRemoteNotification(&first);
    EngineDidReceiveRemoteNotification(&second);
    EngineDidReceiveRemoteNotification(nullptr);
    first.dictionary.clear(); // the engine kept its own copy
    ASSERT_EQ(GetReceivedRemoteNotifications().size(), 2u);
    EXPECT_EQ(GetReceivedRemoteNotifications()[0].alertBody, "one");
    EXPECT_EQ(GetReceivedRemoteNotifications()[1].alertBody, "two");

    std::vector<uint8_t> token = {1, 2, 3};
    EngineDidRegisterForRemoteNotifications(&token);
    token = {9};
    EngineDidRegisterForRemoteNotifications(&token);
    token.clear();
    ASSERT_NE(GetRemoteNotificationDeviceToken(), nullptr);
    EXPECT_EQ(*GetRemoteNotificationDeviceToken(), std::vector<uint8_t>{9});

    UIApplicationError error{"no network"};
    EngineDidFailToRegisterForRemoteNotifications(&error);
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "no network");
    UIApplicationError silent;
    EngineDidFailToRegisterForRemoteNotifications(&silent);
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "unknown error");
    ClearReceivedNotificationsForTests();
}
