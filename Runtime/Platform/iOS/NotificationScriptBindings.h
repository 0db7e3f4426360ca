// The engine side of the script classes VexelEngine.iOS.LocalNotification and RemoteNotification:
// their rows of the iOS layer's binding block. A local notification's record holds a platform
// local notification (none when the platform lacks the class: every call is then a no-op
// answering 0, false or null, except the repeat calendar, which answers the current one); a remote
// notification's record is a copy of the received payload's data. Both records are the script
// object's first field and are freed by Destroy, which may run on the finalizer thread.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"
#include "Runtime/Platform/iOS/Notifications.h"

namespace LocalNotificationScriptBindings
{
    using VexelEngine::iOS::LocalNotification_Instance;
    void InitWrapper(LocalNotification_Instance* self);
    double GetFireDate(LocalNotification_Instance* self);
    void SetFireDate(LocalNotification_Instance* self, double seconds);
    ManagedString* get_timeZone(LocalNotification_Instance* self);
    // An empty name clears the time zone, as null does.
    void set_timeZone(LocalNotification_Instance* self, ManagedString* value);
    int32_t get_repeatInterval(LocalNotification_Instance* self);
    void set_repeatInterval(LocalNotification_Instance* self, int32_t value);
    // The calendar's number (0 Gregorian ... 10 ISO 8601) of the notification's repeat calendar, or of
    // the current calendar when none is set; 0 for an identifier outside the table.
    int32_t get_repeatCalendar(LocalNotification_Instance* self);
    // Numbers outside 0..10 change nothing.
    void set_repeatCalendar(LocalNotification_Instance* self, int32_t value);
    // Texts: null while unset; setting null (or the empty text) clears.
    ManagedString* get_alertBody(LocalNotification_Instance* self);
    void set_alertBody(LocalNotification_Instance* self, ManagedString* value);
    ManagedString* get_alertAction(LocalNotification_Instance* self);
    void set_alertAction(LocalNotification_Instance* self, ManagedString* value);
    ManagedBool get_hasAction(LocalNotification_Instance* self);
    void set_hasAction(LocalNotification_Instance* self, ManagedBool value);
    ManagedString* get_alertLaunchImage(LocalNotification_Instance* self);
    void set_alertLaunchImage(LocalNotification_Instance* self, ManagedString* value);
    int32_t get_applicationIconBadgeNumber(LocalNotification_Instance* self);
    void set_applicationIconBadgeNumber(LocalNotification_Instance* self, int32_t value);
    ManagedString* get_soundName(LocalNotification_Instance* self);
    void set_soundName(LocalNotification_Instance* self, ManagedString* value);
    ManagedString* get_defaultSoundName();
    // A new Hashtable of the user info (empty without user info or notification).
    ManagedObjectHeader* get_userInfo(LocalNotification_Instance* self);
    // The script dictionary converted; null clears the user info.
    void set_userInfo(LocalNotification_Instance* self, ManagedObjectHeader* value);
    void Destroy(LocalNotification_Instance* self);
}

namespace RemoteNotificationScriptBindings
{
    using VexelEngine::iOS::RemoteNotification_Instance;
    // Without a record: null, false, 0 and an empty Hashtable.
    ManagedString* get_alertBody(RemoteNotification_Instance* self);
    ManagedBool get_hasAction(RemoteNotification_Instance* self);
    int32_t get_applicationIconBadgeNumber(RemoteNotification_Instance* self);
    ManagedString* get_soundName(RemoteNotification_Instance* self);
    ManagedObjectHeader* get_userInfo(RemoteNotification_Instance* self);
    void Destroy(RemoteNotification_Instance* self);
}

// A new script RemoteNotification holding a copy of the data; null when the script assembly has
// no such class.
ManagedObjectHeader* NewScriptRemoteNotification(const RemoteNotificationData& data);
// The script LocalNotification's platform notification; null without one.
const UILocalNotification* GetScriptLocalNotification(ManagedObjectHeader* notification);
// Whether the platform offers the local-notification class (tests turn it off; on by default).
void SetLocalNotificationClassPresentForTests(bool present);
