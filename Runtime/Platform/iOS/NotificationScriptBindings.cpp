#include "Runtime/Platform/iOS/NotificationScriptBindings.h"
#include <atomic>
#include <cstring>
#include "Platform/Foundation/Calendar.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Platform/iOS/UserInfoConversion.h"

namespace
{
    // The native record behind a script LocalNotification.
    struct LocalNotificationHandle
    {
        UILocalNotification* notification;  // owned; null when the platform lacks the class
    };

    std::atomic<bool> s_ClassPresent{true};

    // Calendar numbers as scripts count them, in number order.
    const char* const* CalendarTable()
    {
        static const char* const s_Table[] = {NSGregorianCalendar, NSBuddhistCalendar,     NSChineseCalendar, NSHebrewCalendar,
                                              NSIslamicCalendar,   NSIslamicCivilCalendar, NSJapaneseCalendar, NSRepublicOfChinaCalendar,
                                              NSPersianCalendar,   NSIndianCalendar,       NSISO8601Calendar};
        return s_Table;
    }
    const int32_t kCalendarCount = 11;

    int32_t CalendarNumber(const std::string& identifier)
    {
        for (int32_t number = 0; number < kCalendarCount; ++number)
            if (identifier == CalendarTable()[number])
                return number;
        return 0;
    }

    // The script object's first field (its layout is the script assembly's); a call on no object
    // is the script's null reference.
    template<class Instance>
    void*& NotificationRecordField(Instance* self)
    {
        return reinterpret_cast<ScriptingNativeRecordWrapper*>(ScriptingCheckNotNull(self))->nativeRecord;
    }

    UILocalNotification* Local(VexelEngine::iOS::LocalNotification_Instance* self)
    {
        auto* handle = static_cast<LocalNotificationHandle*>(NotificationRecordField(self));
        return handle != nullptr ? handle->notification : nullptr;
    }

    const RemoteNotificationData* Remote(VexelEngine::iOS::RemoteNotification_Instance* self)
    {
        return static_cast<const RemoteNotificationData*>(NotificationRecordField(self));
    }

    // Unset texts cross as null.
    ManagedString* TextOrNull(const std::string& text) { return text.empty() ? nullptr : ScriptingStringNewLength(text.data(), text.size()); }

    std::string NotificationUtf8(ManagedString* value)
    {
        if (value == nullptr)
            return std::string();
        const EngineString text = ScriptingStringToUtf8(value);
        return std::string(text.c_str(), text.size());
    }

    void SetText(VexelEngine::iOS::LocalNotification_Instance* self, std::string UILocalNotification::*field, ManagedString* value)
    {
        if (UILocalNotification* notification = Local(self))
            notification->*field = NotificationUtf8(value);
    }

    ManagedString* GetText(VexelEngine::iOS::LocalNotification_Instance* self, std::string UILocalNotification::*field)
    {
        UILocalNotification* notification = Local(self);
        return notification != nullptr ? TextOrNull(notification->*field) : nullptr;
    }
}

namespace LocalNotificationScriptBindings
{
    void InitWrapper(LocalNotification_Instance* self)
    {
        void*& field = NotificationRecordField(self);
        // A second call replaces the record without losing the first.
        Destroy(self);
        auto* handle = VEXEL_NEW(LocalNotificationHandle, kMemScriptingNativeRuntime);
        handle->notification = s_ClassPresent.load(std::memory_order_relaxed) ? VEXEL_NEW(UILocalNotification, kMemScriptingNativeRuntime) : nullptr;
        field = handle;
    }

    double GetFireDate(LocalNotification_Instance* self)
    {
        UILocalNotification* notification = Local(self);
        return notification != nullptr ? notification->fireDate : 0.0;
    }

    void SetFireDate(LocalNotification_Instance* self, double seconds)
    {
        if (UILocalNotification* notification = Local(self))
            notification->fireDate = seconds;
    }

    ManagedString* get_timeZone(LocalNotification_Instance* self) { return GetText(self, &UILocalNotification::timeZone); }
    void set_timeZone(LocalNotification_Instance* self, ManagedString* value) { SetText(self, &UILocalNotification::timeZone, value); }

    int32_t get_repeatInterval(LocalNotification_Instance* self)
    {
        UILocalNotification* notification = Local(self);
        return notification != nullptr ? notification->repeatInterval : 0;
    }

    void set_repeatInterval(LocalNotification_Instance* self, int32_t value)
    {
        if (UILocalNotification* notification = Local(self))
            notification->repeatInterval = value;
    }

    int32_t get_repeatCalendar(LocalNotification_Instance* self)
    {
        UILocalNotification* notification = Local(self);
        if (notification == nullptr || notification->repeatCalendar.empty())
            return CalendarNumber(NSCalendarCurrentIdentifier());
        return CalendarNumber(notification->repeatCalendar);
    }

    void set_repeatCalendar(LocalNotification_Instance* self, int32_t value)
    {
        UILocalNotification* notification = Local(self);
        if (notification != nullptr && value >= 0 && value < kCalendarCount)
            notification->repeatCalendar = CalendarTable()[value];
    }

    ManagedString* get_alertBody(LocalNotification_Instance* self) { return GetText(self, &UILocalNotification::alertBody); }
    void set_alertBody(LocalNotification_Instance* self, ManagedString* value) { SetText(self, &UILocalNotification::alertBody, value); }
    ManagedString* get_alertAction(LocalNotification_Instance* self) { return GetText(self, &UILocalNotification::alertAction); }
    void set_alertAction(LocalNotification_Instance* self, ManagedString* value) { SetText(self, &UILocalNotification::alertAction, value); }

    ManagedBool get_hasAction(LocalNotification_Instance* self)
    {
        UILocalNotification* notification = Local(self);
        return notification != nullptr && notification->hasAction ? 1 : 0;
    }

    void set_hasAction(LocalNotification_Instance* self, ManagedBool value)
    {
        if (UILocalNotification* notification = Local(self))
            notification->hasAction = value != 0;
    }

    ManagedString* get_alertLaunchImage(LocalNotification_Instance* self) { return GetText(self, &UILocalNotification::alertLaunchImage); }
    void set_alertLaunchImage(LocalNotification_Instance* self, ManagedString* value) { SetText(self, &UILocalNotification::alertLaunchImage, value); }

    int32_t get_applicationIconBadgeNumber(LocalNotification_Instance* self)
    {
        UILocalNotification* notification = Local(self);
        return notification != nullptr ? notification->applicationIconBadgeNumber : 0;
    }

    void set_applicationIconBadgeNumber(LocalNotification_Instance* self, int32_t value)
    {
        if (UILocalNotification* notification = Local(self))
            notification->applicationIconBadgeNumber = value;
    }

    ManagedString* get_soundName(LocalNotification_Instance* self) { return GetText(self, &UILocalNotification::soundName); }
    void set_soundName(LocalNotification_Instance* self, ManagedString* value) { SetText(self, &UILocalNotification::soundName, value); }
    ManagedString* get_defaultSoundName() { return ScriptingStringNew(UILocalNotificationDefaultSoundName); }

    ManagedObjectHeader* get_userInfo(LocalNotification_Instance* self)
    {
        UILocalNotification* notification = Local(self);
        return notification != nullptr ? ConvertDictionaryToScript(notification->userInfo) : nullptr;
    }

    void set_userInfo(LocalNotification_Instance* self, ManagedObjectHeader* value)
    {
        UILocalNotification* notification = Local(self);
        if (notification == nullptr)
            return;
        // Converted whole before it replaces anything: a value that fails leaves the old one.
        notification->userInfo = value != nullptr ? ConvertScriptDictionaryToPlatform(value) : PlistValue();
    }

    void Destroy(LocalNotification_Instance* self)
    {
        void*& field = NotificationRecordField(self);
        auto* handle = static_cast<LocalNotificationHandle*>(field);
        if (handle == nullptr)
            return;
        field = nullptr;
        if (handle->notification != nullptr)
            VEXEL_DELETE(handle->notification, kMemScriptingNativeRuntime);
        VEXEL_DELETE(handle, kMemScriptingNativeRuntime);
    }
}

namespace RemoteNotificationScriptBindings
{
    ManagedString* get_alertBody(RemoteNotification_Instance* self)
    {
        const RemoteNotificationData* data = Remote(self);
        return data != nullptr ? TextOrNull(data->alertBody) : nullptr;
    }

    ManagedBool get_hasAction(RemoteNotification_Instance* self)
    {
        const RemoteNotificationData* data = Remote(self);
        return data != nullptr && data->hasAction ? 1 : 0;
    }

    int32_t get_applicationIconBadgeNumber(RemoteNotification_Instance* self)
    {
        const RemoteNotificationData* data = Remote(self);
        return data != nullptr ? data->applicationIconBadgeNumber : 0;
    }

    ManagedString* get_soundName(RemoteNotification_Instance* self)
    {
        const RemoteNotificationData* data = Remote(self);
        return data != nullptr ? TextOrNull(data->soundName) : nullptr;
    }

    ManagedObjectHeader* get_userInfo(RemoteNotification_Instance* self)
    {
        const RemoteNotificationData* data = Remote(self);
        return ConvertDictionaryToScript(data != nullptr && data->userInfo ? *data->userInfo : PlistValue());
    }

    void Destroy(RemoteNotification_Instance* self)
    {
        void*& field = NotificationRecordField(self);
        auto* data = static_cast<RemoteNotificationData*>(field);
        if (data == nullptr)
            return;
        field = nullptr;
        VEXEL_DELETE(data, kMemScriptingNativeRuntime);
    }
}

ManagedObjectHeader* NewScriptRemoteNotification(const RemoteNotificationData& data)
{
    ScriptingClassPtr klass = GetCommonScriptingClasses().ios_remoteNotification;
    if (klass == nullptr)
        return nullptr;
    ScriptingObject notification = ScriptingObjectNew(klass);
    static_cast<ScriptingNativeRecordWrapper*>(notification)->nativeRecord = VEXEL_NEW(RemoteNotificationData, kMemScriptingNativeRuntime, data);
    return notification;
}

const UILocalNotification* GetScriptLocalNotification(ManagedObjectHeader* notification)
{
    return notification != nullptr ? Local(reinterpret_cast<VexelEngine::iOS::LocalNotification_Instance*>(notification)) : nullptr;
}

void SetLocalNotificationClassPresentForTests(bool present) { s_ClassPresent.store(present, std::memory_order_relaxed); }
