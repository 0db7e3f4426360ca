// VexelEngine.iOS.LocalNotification and RemoteNotification: the platform's notifications as script
// objects. Each holds the engine's native record of its notification, made by the engine
// (LocalNotification's constructor through InitWrapper; remote ones only by the engine) and given
// back by Destroy when the collector finalizes the object. Every property is an internal call;
// the script side converts fire dates between date-times and seconds since 1 January 2001.
// CalendarUnit and CalendarIdentifier pass to the engine as their int32 values.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine::iOS
{
    extern ManagedClassRecord LocalNotification_Class;
    extern ManagedClassRecord RemoteNotification_Class;
    extern ManagedClassRecord CalendarUnit_Class;
    extern ManagedClassRecord CalendarIdentifier_Class;

    struct LocalNotification_Instance : ManagedObjectHeader
    {
        void* notificationWrapper;  // the engine's record, set by InitWrapper
    };
    static_assert(offsetof(LocalNotification_Instance, notificationWrapper) == 16);

    struct LocalNotification_Statics
    {
        int64_t m_NSReferenceDateTicks;  // 2001-01-01 00:00:00 UTC
    };

    struct RemoteNotification_Instance : ManagedObjectHeader
    {
        void* notificationWrapper;  // the engine's record of the received payload
    };
    static_assert(offsetof(RemoteNotification_Instance, notificationWrapper) == 16);

    // Base constructor, then InitWrapper.
    void LocalNotification_ctor(LocalNotification_Instance* self, const MethodRecord* method);
    // Destroy, then always the base finalizer (an exception of Destroy is raised again after it).
    void LocalNotification_Finalize(LocalNotification_Instance* self, const MethodRecord* method);
    // The reference date plus the engine's seconds, of kind unspecified; seconds that fall outside
    // the date-time range raise ArgumentOutOfRangeException.
    ManagedDateTime LocalNotification_get_fireDate(LocalNotification_Instance* self, const MethodRecord* method);
    // The value in universal time, as seconds since the reference date.
    void LocalNotification_set_fireDate(LocalNotification_Instance* self, ManagedDateTime value, const MethodRecord* method);
    void RemoteNotification_Finalize(RemoteNotification_Instance* self, const MethodRecord* method);

    // Internal-call wrappers.
    void LocalNotification_InitWrapper(LocalNotification_Instance* self, const MethodRecord* method);
    double LocalNotification_GetFireDate(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_SetFireDate(LocalNotification_Instance* self, double seconds, const MethodRecord* method);
    ManagedString* LocalNotification_get_timeZone(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_timeZone(LocalNotification_Instance* self, ManagedString* value, const MethodRecord* method);
    int32_t LocalNotification_get_repeatInterval(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_repeatInterval(LocalNotification_Instance* self, int32_t value, const MethodRecord* method);
    int32_t LocalNotification_get_repeatCalendar(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_repeatCalendar(LocalNotification_Instance* self, int32_t value, const MethodRecord* method);
    ManagedString* LocalNotification_get_alertBody(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_alertBody(LocalNotification_Instance* self, ManagedString* value, const MethodRecord* method);
    ManagedString* LocalNotification_get_alertAction(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_alertAction(LocalNotification_Instance* self, ManagedString* value, const MethodRecord* method);
    ManagedBool LocalNotification_get_hasAction(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_hasAction(LocalNotification_Instance* self, ManagedBool value, const MethodRecord* method);
    ManagedString* LocalNotification_get_alertLaunchImage(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_alertLaunchImage(LocalNotification_Instance* self, ManagedString* value, const MethodRecord* method);
    int32_t LocalNotification_get_applicationIconBadgeNumber(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_applicationIconBadgeNumber(LocalNotification_Instance* self, int32_t value, const MethodRecord* method);
    ManagedString* LocalNotification_get_soundName(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_soundName(LocalNotification_Instance* self, ManagedString* value, const MethodRecord* method);
    ManagedString* LocalNotification_get_defaultSoundName(void*, const MethodRecord* method);
    ManagedObjectHeader* LocalNotification_get_userInfo(LocalNotification_Instance* self, const MethodRecord* method);
    void LocalNotification_set_userInfo(LocalNotification_Instance* self, ManagedObjectHeader* value, const MethodRecord* method);
    void LocalNotification_Destroy(LocalNotification_Instance* self, const MethodRecord* method);
    ManagedString* RemoteNotification_get_alertBody(RemoteNotification_Instance* self, const MethodRecord* method);
    ManagedBool RemoteNotification_get_hasAction(RemoteNotification_Instance* self, const MethodRecord* method);
    int32_t RemoteNotification_get_applicationIconBadgeNumber(RemoteNotification_Instance* self, const MethodRecord* method);
    ManagedString* RemoteNotification_get_soundName(RemoteNotification_Instance* self, const MethodRecord* method);
    ManagedObjectHeader* RemoteNotification_get_userInfo(RemoteNotification_Instance* self, const MethodRecord* method);
    void RemoteNotification_Destroy(RemoteNotification_Instance* self, const MethodRecord* method);

    void DefineNotificationClasses(ManagedImage* image);
}
