// The script notification classes over the engine's calls: a LocalNotification's properties on
// its platform notification, the missing platform class, user info converted both ways with its
// errors, and RemoteNotification objects made from received payloads.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Foundation/Calendar.h"
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Runtime/Platform/iOS/NotificationScriptBindings.h"
#include "Runtime/Platform/iOS/UserInfoConversion.h"
#include "ScriptApi/iOS/Notifications.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

using namespace VexelEngine::iOS;
using PlatformScriptTests::Catch;
using PlatformScriptTests::Describe;
using PlatformScriptTests::Text;
using PlatformScriptTests::Utf8;

namespace
{
    const char kInvalid[] = "VexelEngine.VexelException: Invalid key/value type.";
    constexpr int64_t kReferenceTicks = 631139040000000000;

    class ScriptNotificationTest : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE(StartPlatformScriptRuntime()); }
        void TearDown() override { SetLocalNotificationClassPresentForTests(true); }

        // new LocalNotification() as a script makes it.
        LocalNotification_Instance* NewLocal()
        {
            auto* notification = static_cast<LocalNotification_Instance*>(NewManagedObject(&LocalNotification_Class));
            LocalNotification_ctor(notification, nullptr);
            return notification;
        }
    };

    ManagedObjectHeader* Int32(int32_t value) { return BoxValue(&Int32_Class, &value); }
    ManagedObjectHeader* Int64(int64_t value) { return BoxValue(&Int64_Class, &value); }
    ManagedObjectHeader* Byte(uint8_t value) { return BoxValue(&Byte_Class, &value); }

    ManagedList* List(std::vector<ManagedObjectHeader*> items)
    {
        auto* list = static_cast<ManagedList*>(NewManagedObject(&ArrayList_Class));
        for (ManagedObjectHeader* item : items)
            ArrayList_Add(list, item, nullptr);
        return list;
    }

    ManagedDictionary* Table(std::vector<std::pair<ManagedObjectHeader*, ManagedObjectHeader*>> entries)
    {
        auto* table = static_cast<ManagedDictionary*>(NewManagedObject(&Hashtable_Class));
        for (auto& [key, value] : entries)
            Hashtable_Add(table, key, value, nullptr);
        return table;
    }

    ManagedObjectHeader* Get(ManagedObjectHeader* table, const char* key)
    {
        return Hashtable_get_Item(static_cast<ManagedDictionary*>(table), Text(key), nullptr);
    }

    PlistValue Value(PlistValue::Type type)
    {
        PlistValue value;
        value.type = type;
        return value;
    }
}

TEST_F(ScriptNotificationTest, PropertiesLiveOnThePlatformNotification)
{
    LocalNotification_Instance* script = NewLocal();
    const UILocalNotification* platform = GetScriptLocalNotification(script);
    ASSERT_NE(platform, nullptr);
    // Unset texts are null; has-action starts true as the platform's does.
    EXPECT_EQ(LocalNotification_get_alertBody(script, nullptr), nullptr);
    EXPECT_EQ(LocalNotification_get_hasAction(script, nullptr), 1);

    LocalNotification_set_alertBody(script, Text("craft ready"), nullptr);
    LocalNotification_set_alertAction(script, Text("fly"), nullptr);
    LocalNotification_set_alertLaunchImage(script, Text("Launch.png"), nullptr);
    LocalNotification_set_soundName(script, Text("horn.caf"), nullptr);
    LocalNotification_set_timeZone(script, Text("Europe/Oslo"), nullptr);
    LocalNotification_set_repeatInterval(script, 16, nullptr);
    LocalNotification_set_hasAction(script, 0, nullptr);
    LocalNotification_set_applicationIconBadgeNumber(script, 7, nullptr);
    ManagedDateTime date{};
    DateTime_ctor_Int64_Kind(&date, kReferenceTicks + 86400LL * 10000000, DateTimeKind_Utc, nullptr);
    LocalNotification_set_fireDate(script, date, nullptr);

    EXPECT_EQ(platform->alertBody, "craft ready");
    EXPECT_EQ(platform->alertAction, "fly");
    EXPECT_EQ(platform->alertLaunchImage, "Launch.png");
    EXPECT_EQ(platform->soundName, "horn.caf");
    EXPECT_EQ(platform->timeZone, "Europe/Oslo");
    EXPECT_EQ(platform->repeatInterval, 16);
    EXPECT_FALSE(platform->hasAction);
    EXPECT_EQ(platform->applicationIconBadgeNumber, 7);
    EXPECT_EQ(platform->fireDate, 86400.0);
    EXPECT_EQ(Utf8(LocalNotification_get_soundName(script, nullptr)), "horn.caf");
    EXPECT_EQ(LocalNotification_get_applicationIconBadgeNumber(script, nullptr), 7);
    ManagedDateTime read = LocalNotification_get_fireDate(script, nullptr);
    EXPECT_EQ(DateTime_get_Ticks(&read, nullptr), kReferenceTicks + 86400LL * 10000000);

    // Null clears a text and the time zone.
    LocalNotification_set_alertBody(script, nullptr, nullptr);
    LocalNotification_set_timeZone(script, nullptr, nullptr);
    EXPECT_EQ(LocalNotification_get_alertBody(script, nullptr), nullptr);
    EXPECT_EQ(LocalNotification_get_timeZone(script, nullptr), nullptr);
    EXPECT_EQ(Utf8(LocalNotification_get_defaultSoundName(nullptr, nullptr)), UILocalNotificationDefaultSoundName);

    // What the finalizer does; a second release finds nothing.
    LocalNotification_Destroy(script, nullptr);
    EXPECT_EQ(script->notificationWrapper, nullptr);
    LocalNotification_Destroy(script, nullptr);
    EXPECT_EQ(LocalNotification_get_applicationIconBadgeNumber(script, nullptr), 0);
}

TEST_F(ScriptNotificationTest, RepeatCalendarsByNumberAndTheCurrentOneWhenNoneIsSet)
{
    LocalNotification_Instance* script = NewLocal();
    EXPECT_EQ(LocalNotification_get_repeatCalendar(script, nullptr), 0);  // the current calendar: Gregorian
    LocalNotification_set_repeatCalendar(script, 6, nullptr);
    EXPECT_EQ(GetScriptLocalNotification(script)->repeatCalendar, NSJapaneseCalendar);
    EXPECT_EQ(LocalNotification_get_repeatCalendar(script, nullptr), 6);
    LocalNotification_set_repeatCalendar(script, 10, nullptr);
    EXPECT_EQ(LocalNotification_get_repeatCalendar(script, nullptr), 10);
    for (int32_t outside : {11, -1, 1000})
    {
        LocalNotification_set_repeatCalendar(script, outside, nullptr);
        EXPECT_EQ(LocalNotification_get_repeatCalendar(script, nullptr), 10) << outside;
    }
}

TEST_F(ScriptNotificationTest, WithoutThePlatformClassEveryCallIsANoOp)
{
    SetLocalNotificationClassPresentForTests(false);
    LocalNotification_Instance* script = NewLocal();
    ASSERT_NE(script->notificationWrapper, nullptr);
    EXPECT_EQ(GetScriptLocalNotification(script), nullptr);
    LocalNotification_set_alertBody(script, Text("lost"), nullptr);
    LocalNotification_set_applicationIconBadgeNumber(script, 3, nullptr);
    LocalNotification_set_repeatCalendar(script, 4, nullptr);
    LocalNotification_set_userInfo(script, Table({{Text("k"), Text("v")}}), nullptr);
    EXPECT_EQ(LocalNotification_get_alertBody(script, nullptr), nullptr);
    EXPECT_EQ(LocalNotification_get_applicationIconBadgeNumber(script, nullptr), 0);
    EXPECT_EQ(LocalNotification_get_hasAction(script, nullptr), 0);
    EXPECT_EQ(LocalNotification_GetFireDate(script, nullptr), 0.0);
    EXPECT_EQ(LocalNotification_get_userInfo(script, nullptr), nullptr);
    EXPECT_EQ(LocalNotification_get_repeatCalendar(script, nullptr), 0);
    EXPECT_EQ(Utf8(LocalNotification_get_defaultSoundName(nullptr, nullptr)), UILocalNotificationDefaultSoundName);
    LocalNotification_Destroy(script, nullptr);
    EXPECT_EQ(script->notificationWrapper, nullptr);
}

TEST_F(ScriptNotificationTest, UserInfoCrossesToThePlatformAndBackByKind)
{
    LocalNotification_Instance* script = NewLocal();
    // A new notification has no user info: an empty Hashtable.
    ManagedObjectHeader* empty = LocalNotification_get_userInfo(script, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->klass, &Hashtable_Class);
    EXPECT_EQ(Hashtable_get_Count(static_cast<ManagedDictionary*>(empty), nullptr), 0);

    float ratio = 0.5f;
    double precise = 2.25;
    ManagedBool yes = 1;
    ManagedDateTime when{};
    DateTime_ctor_Int64_Kind(&when, kReferenceTicks + 90LL * 10000000, DateTimeKind_Utc, nullptr);
    ManagedDictionary* info = Table({
        {Text("name"), Text("craft")},
        {Text("count"), Int32(3)},
        {Text("big"), Int64(int64_t(1) << 40)},
        {Text("ratio"), BoxValue(&Single_Class, &ratio)},
        {Text("precise"), BoxValue(&Double_Class, &precise)},
        {Text("ok"), BoxValue(&Boolean_Class, &yes)},
        {Text("when"), BoxValue(&DateTime_Class, &when)},
        {Text("list"), List({Int32(1), nullptr, Text("two")})},
        {Text("bytes"), List({Byte(1), Byte(255)})},
        {Text("none"), List({})},
        {Text("nested"), Table({{Text("inner"), Int32(9)}})},
        {Text("skipped"), nullptr},
    });
    LocalNotification_set_userInfo(script, info, nullptr);

    const PlistValue& platform = GetScriptLocalNotification(script)->userInfo;
    ASSERT_EQ(platform.type, PlistValue::kDictionary);
    EXPECT_EQ(platform.dictionary.size(), 11u);  // the null value is skipped
    const PlistValue* count = platform.Find("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->numberType, 'i');
    EXPECT_EQ(platform.Find("big")->numberType, 'q');
    EXPECT_EQ(platform.Find("ratio")->numberType, 'f');
    EXPECT_EQ(platform.Find("ok")->type, PlistValue::kBoolean);
    EXPECT_EQ(platform.Find("when")->type, PlistValue::kDate);
    EXPECT_EQ(platform.Find("when")->text, "2001-01-01T00:01:30Z");
    EXPECT_EQ(platform.Find("list")->array.size(), 2u);
    // A list of bytes is data; an empty list stays an array.
    EXPECT_EQ(platform.Find("bytes")->type, PlistValue::kData);
    EXPECT_EQ(platform.Find("bytes")->text, std::string("\x01\xff", 2));
    EXPECT_EQ(platform.Find("none")->type, PlistValue::kArray);

    ManagedObjectHeader* back = LocalNotification_get_userInfo(script, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(Get(back, "name"))), "craft");
    EXPECT_EQ(Get(back, "count")->klass, &Int32_Class);
    EXPECT_EQ(*static_cast<int32_t*>(UnboxValue(Get(back, "count"))), 3);
    EXPECT_EQ(*static_cast<int64_t*>(UnboxValue(Get(back, "big"))), int64_t(1) << 40);
    EXPECT_EQ(*static_cast<float*>(UnboxValue(Get(back, "ratio"))), 0.5f);
    EXPECT_EQ(*static_cast<double*>(UnboxValue(Get(back, "precise"))), 2.25);
    EXPECT_EQ(Get(back, "ok")->klass, &Boolean_Class);
    ManagedObjectHeader* date = Get(back, "when");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->klass, &DateTime_Class);
    EXPECT_EQ(DateTime_get_Ticks(static_cast<ManagedDateTime*>(UnboxValue(date)), nullptr), kReferenceTicks + 90LL * 10000000);
    ManagedObjectHeader* bytes = Get(back, "bytes");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->klass, &ArrayList_Class);
    ASSERT_EQ(ArrayList_get_Count(static_cast<ManagedList*>(bytes), nullptr), 2);
    EXPECT_EQ(ArrayList_get_Item(static_cast<ManagedList*>(bytes), 1, nullptr)->klass, &Byte_Class);
    EXPECT_EQ(ArrayList_get_Count(static_cast<ManagedList*>(Get(back, "list")), nullptr), 2);
    EXPECT_EQ(*static_cast<int32_t*>(UnboxValue(Get(Get(back, "nested"), "inner"))), 9);

    // Null removes the user info.
    LocalNotification_set_userInfo(script, nullptr, nullptr);
    EXPECT_EQ(GetScriptLocalNotification(script)->userInfo.type, PlistValue::kNone);
}

TEST_F(ScriptNotificationTest, UnsupportedUserInfoRaisesAndLeavesTheUserInfoAsItWas)
{
    LocalNotification_Instance* script = NewLocal();
    LocalNotification_set_userInfo(script, Table({{Text("kept"), Int32(1)}}), nullptr);
    ManagedList* cycle = List({});
    ArrayList_Add(cycle, cycle, nullptr);
    ManagedChar letter = u'x';
    struct Case
    {
        const char* name;
        ManagedObjectHeader* info;
        std::string expected;
    };
    const Case cases[] = {
        {"a key that is not a string", Table({{Int32(4), Text("v")}}), kInvalid},
        {"a value of another kind", Table({{Text("c"), BoxValue(&Char_Class, &letter)}}), kInvalid},
        {"bytes then something else", Table({{Text("b"), List({Byte(1), Int32(2)})}}), kInvalid},
        {"a list that holds itself", Table({{Text("loop"), cycle}}), "System.ArgumentException: User info nests deeper than 128 levels."},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Describe(Catch([&] { LocalNotification_set_userInfo(script, c.info, nullptr); })), c.expected) << c.name;
        const PlistValue* kept = GetScriptLocalNotification(script)->userInfo.Find("kept");
        ASSERT_NE(kept, nullptr) << c.name;
        EXPECT_EQ(kept->integer, 1) << c.name;
    }
    // Numbers of a type code scripts have no box for are skipped when read.
    UILocalNotification odd;
    odd.userInfo = Value(PlistValue::kDictionary);
    PlistValue shortNumber = Value(PlistValue::kInteger);
    shortNumber.numberType = 's';
    odd.userInfo.dictionary.emplace_back("short", shortNumber);
    ManagedObjectHeader* read = ConvertDictionaryToScript(odd.userInfo);
    EXPECT_EQ(Hashtable_get_Count(static_cast<ManagedDictionary*>(read), nullptr), 0);
}

TEST_F(ScriptNotificationTest, RemoteNotificationsReadTheReceivedPayload)
{
    PlistValue alert = Value(PlistValue::kString);
    alert.text = "relay open";
    PlistValue badge = Value(PlistValue::kInteger);
    badge.integer = 5;
    PlistValue aps = Value(PlistValue::kDictionary);
    aps.dictionary = {{"alert", alert}, {"badge", badge}};
    PlistValue one = Value(PlistValue::kInteger);
    one.integer = 1;
    PlistValue two = Value(PlistValue::kReal);
    two.real = 2.5;
    PlistValue pair = Value(PlistValue::kArray);
    pair.array = {one, two};
    PlistValue payload = Value(PlistValue::kDictionary);
    payload.dictionary = {{"aps", aps}, {"route", pair}};

    auto* remote = static_cast<RemoteNotification_Instance*>(NewScriptRemoteNotification(ParseRemoteNotification(payload)));
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->klass, &RemoteNotification_Class);
    EXPECT_EQ(Utf8(RemoteNotification_get_alertBody(remote, nullptr)), "relay open");
    EXPECT_EQ(RemoteNotification_get_hasAction(remote, nullptr), 1);
    EXPECT_EQ(RemoteNotification_get_applicationIconBadgeNumber(remote, nullptr), 5);
    EXPECT_EQ(RemoteNotification_get_soundName(remote, nullptr), nullptr);
    ManagedObjectHeader* info = RemoteNotification_get_userInfo(remote, nullptr);
    ManagedObjectHeader* route = Get(info, "route");
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->klass, &ArrayList_Class);
    ASSERT_EQ(ArrayList_get_Count(static_cast<ManagedList*>(route), nullptr), 2);
    EXPECT_EQ(ArrayList_get_Item(static_cast<ManagedList*>(route), 0, nullptr)->klass, &Int64_Class);
    EXPECT_EQ(ArrayList_get_Item(static_cast<ManagedList*>(route), 1, nullptr)->klass, &Double_Class);

    // Only "aps": no user info, an empty Hashtable for the script.
    PlistValue bare = Value(PlistValue::kDictionary);
    bare.dictionary = {{"aps", aps}};
    auto* plain = static_cast<RemoteNotification_Instance*>(NewScriptRemoteNotification(ParseRemoteNotification(bare)));
    EXPECT_EQ(Hashtable_get_Count(static_cast<ManagedDictionary*>(RemoteNotification_get_userInfo(plain, nullptr)), nullptr), 0);

    RemoteNotification_Destroy(remote, nullptr);
    RemoteNotification_Destroy(remote, nullptr);
    EXPECT_EQ(RemoteNotification_get_alertBody(remote, nullptr), nullptr);
    EXPECT_EQ(RemoteNotification_get_hasAction(remote, nullptr), 0);
    EXPECT_EQ(RemoteNotification_get_applicationIconBadgeNumber(remote, nullptr), 0);
    // A call on no object is the script's null reference.
    EXPECT_EQ(Describe(Catch([] { RemoteNotificationScriptBindings::get_alertBody(nullptr); })).rfind("System.NullReferenceException", 0), 0u);
}
