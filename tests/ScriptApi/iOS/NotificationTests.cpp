// VexelEngine.iOS.LocalNotification and RemoteNotification over doubles of the engine's calls: the
// constructor's InitWrapper, the fire-date conversion in both directions, the finalizers' release.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <thread>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/iOS/Notifications.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"

using namespace VexelEngine::iOS;
using ApplicationTests::Catch;
using ApplicationTests::ClassName;

namespace
{
    constexpr int64_t kReferenceTicks = 631139040000000000;  // 2001-01-01 00:00:00
    constexpr int64_t kTicksPerSecond = 10000000;

    char s_Wrapper;  // the engine's record, by address
    std::thread::id s_TestThread;
    std::vector<std::string> s_Calls;  // test thread only
    std::vector<double> s_SetSeconds;
    double s_FireDate = 0.0;

    bool OnTestThread() { return std::this_thread::get_id() == s_TestThread; }

    void InitWrapperDouble(LocalNotification_Instance* self)
    {
        if (OnTestThread())
            s_Calls.push_back("InitWrapper");
        self->notificationWrapper = &s_Wrapper;
    }

    double GetFireDateDouble(LocalNotification_Instance*) { return s_FireDate; }
    void SetFireDateDouble(LocalNotification_Instance*, double seconds) { s_SetSeconds.push_back(seconds); }

    // Objects the tests drop are finalized on the finalizer thread; only the test thread records.
    template<class Instance>
    void DestroyDouble(Instance* self)
    {
        const bool held = self->notificationWrapper != nullptr;
        self->notificationWrapper = nullptr;
        if (OnTestThread())
            s_Calls.push_back(held ? "Destroy" : "Destroy without record");
    }

    class NotificationScriptTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            static const bool s_Registered = [] {
                namespace Calls = VexelEngine::InternalCalls;
                RegisterInternalCallDouble<Calls::LocalNotification_InitWrapper>(&InitWrapperDouble);
                RegisterInternalCallDouble<Calls::LocalNotification_GetFireDate>(&GetFireDateDouble);
                RegisterInternalCallDouble<Calls::LocalNotification_SetFireDate>(&SetFireDateDouble);
                RegisterInternalCallDouble<Calls::LocalNotification_Destroy>(&DestroyDouble<LocalNotification_Instance>);
                RegisterInternalCallDouble<Calls::RemoteNotification_Destroy>(&DestroyDouble<RemoteNotification_Instance>);
                return true;
            }();
            (void)s_Registered;
            s_TestThread = std::this_thread::get_id();
            s_Calls.clear();
            s_SetSeconds.clear();
        }

        LocalNotification_Instance* NewLocal()
        {
            auto* notification = static_cast<LocalNotification_Instance*>(NewManagedObject(&LocalNotification_Class));
            LocalNotification_ctor(notification, nullptr);
            return notification;
        }
    };

    ManagedDateTime Date(int64_t ticks, int32_t kind)
    {
        ManagedDateTime date{};
        DateTime_ctor_Int64_Kind(&date, ticks, kind, nullptr);
        return date;
    }
}

TEST_F(NotificationScriptTest, ConstructionMakesTheEngineRecordAndTheFinalizerGivesItBack)
{
    LocalNotification_Instance* notification = NewLocal();
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"InitWrapper"}));
    EXPECT_EQ(notification->notificationWrapper, &s_Wrapper);
    EXPECT_TRUE(LocalNotification_Class.HasFlag(kClassHasFinalizer));
    VirtualCall<void>(kSlotFinalize, notification);
    EXPECT_EQ(notification->notificationWrapper, nullptr);

    // Remote notifications are made by the engine only; their finalizer releases likewise.
    auto* remote = static_cast<RemoteNotification_Instance*>(NewManagedObject(&RemoteNotification_Class));
    remote->notificationWrapper = &s_Wrapper;
    EXPECT_TRUE(RemoteNotification_Class.HasFlag(kClassHasFinalizer));
    VirtualCall<void>(kSlotFinalize, remote);
    EXPECT_EQ(remote->notificationWrapper, nullptr);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"InitWrapper", "Destroy", "Destroy"}));
}

TEST_F(NotificationScriptTest, FireDatesCrossAsSecondsSinceTheReferenceDateInUniversalTime)
{
    LocalNotification_Instance* notification = NewLocal();
    const int64_t day = 86400 * kTicksPerSecond;
    LocalNotification_set_fireDate(notification, Date(kReferenceTicks, DateTimeKind_Utc), nullptr);
    LocalNotification_set_fireDate(notification, Date(kReferenceTicks + day, DateTimeKind_Utc), nullptr);
    LocalNotification_set_fireDate(notification, Date(kReferenceTicks + kTicksPerSecond / 4, DateTimeKind_Utc), nullptr);
    // A local date goes through the time zone first: two hours west of UTC here.
    const char* zone = std::getenv("TZ");
    const std::string savedZone = zone != nullptr ? zone : "";
    setenv("TZ", "XST2", 1);
    tzset();
    LocalNotification_set_fireDate(notification, Date(kReferenceTicks + day, DateTimeKind_Local), nullptr);
    if (zone != nullptr)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(s_SetSeconds, (std::vector<double>{0.0, 86400.0, 0.25, 86400.0 + 7200.0}));

    // Back: the reference date plus the seconds, truncated to ticks, of kind unspecified.
    s_FireDate = 86400.12345678;
    const ManagedDateTime read = LocalNotification_get_fireDate(notification, nullptr);
    ManagedDateTime copy = read;
    EXPECT_EQ(DateTime_get_Ticks(&copy, nullptr), kReferenceTicks + 864001234567);
    EXPECT_EQ(DateTime_get_Kind(&copy, nullptr), DateTimeKind_Unspecified);
    s_FireDate = -86400.0;
    copy = LocalNotification_get_fireDate(notification, nullptr);
    EXPECT_EQ(DateTime_get_Ticks(&copy, nullptr), kReferenceTicks - day);
}

TEST_F(NotificationScriptTest, FireDatesOutsideTheDateRangeRaiseInsteadOfOverflowing)
{
    LocalNotification_Instance* notification = NewLocal();
    for (double seconds : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300, -1e300,
                           -7e10 /* before year 1 */, 3e11 /* after year 9999 */})
    {
        s_FireDate = seconds;
        EXPECT_EQ(ClassName(Catch([&] { LocalNotification_get_fireDate(notification, nullptr); })), "System.ArgumentOutOfRangeException")
            << seconds;
    }
}
