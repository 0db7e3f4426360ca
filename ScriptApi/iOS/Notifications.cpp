#include "ScriptApi/iOS/Notifications.h"
#include <cmath>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/EngineEnumClasses.h"

namespace VexelEngine::iOS
{
    ManagedClassRecord LocalNotification_Class;
    ManagedClassRecord RemoteNotification_Class;
    ManagedClassRecord CalendarUnit_Class;
    ManagedClassRecord CalendarIdentifier_Class;

    namespace
    {
        LocalNotification_Statics* Statics() { return static_cast<LocalNotification_Statics*>(LocalNotification_Class.staticFields); }

        void LocalNotification_cctor(void*, const MethodRecord*)
        {
            ManagedDateTime reference{};
            DateTime_ctor_Parts_Kind(&reference, 2001, 1, 1, 0, 0, 0, DateTimeKind_Utc, nullptr);
            Statics()->m_NSReferenceDateTicks = DateTime_get_Ticks(&reference, nullptr);
        }

        void RemoteNotification_ctor(RemoteNotification_Instance*, const MethodRecord*) {}

        void DestroyLocal(ManagedObjectHeader* self) { LocalNotification_Destroy(static_cast<LocalNotification_Instance*>(self), nullptr); }
        void DestroyRemote(ManagedObjectHeader* self) { RemoteNotification_Destroy(static_cast<RemoteNotification_Instance*>(self), nullptr); }
    }

    void LocalNotification_ctor(LocalNotification_Instance* self, const MethodRecord*)
    {
        // The base constructor is System.Object's, which does nothing.
        LocalNotification_InitWrapper(self, nullptr);
    }

    void LocalNotification_Finalize(LocalNotification_Instance* self, const MethodRecord*) { FinalizeAfterRelease(self, &DestroyLocal); }
    void RemoteNotification_Finalize(RemoteNotification_Instance* self, const MethodRecord*) { FinalizeAfterRelease(self, &DestroyRemote); }

    ManagedDateTime LocalNotification_get_fireDate(LocalNotification_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&LocalNotification_Class);
        const double ticks = LocalNotification_GetFireDate(self, nullptr) * double(kDateTimeTicksPerSecond);
        // Far outside the date-time range (or not a number) the constructor is given ticks it
        // refuses, rather than a conversion that overflows.
        const int64_t total = std::fabs(ticks) < 4e18 ? Statics()->m_NSReferenceDateTicks + static_cast<int64_t>(ticks) : -1;
        ManagedDateTime date{};
        DateTime_ctor_Int64(&date, total, nullptr);
        return date;
    }

    void LocalNotification_set_fireDate(LocalNotification_Instance* self, ManagedDateTime value, const MethodRecord*)
    {
        StaticConstructorGuard(&LocalNotification_Class);
        ManagedDateTime universal = DateTime_ToUniversalTime(&value, nullptr);
        const int64_t ticks = DateTime_get_Ticks(&universal, nullptr) - Statics()->m_NSReferenceDateTicks;
        LocalNotification_SetFireDate(self, double(ticks) / double(kDateTimeTicksPerSecond), nullptr);
    }

    void LocalNotification_InitWrapper(LocalNotification_Instance* self, const MethodRecord*) { VEXEL_ICALL(LocalNotification_InitWrapper)(self); }
    double LocalNotification_GetFireDate(LocalNotification_Instance* self, const MethodRecord*) { return VEXEL_ICALL(LocalNotification_GetFireDate)(self); }
    void LocalNotification_SetFireDate(LocalNotification_Instance* self, double seconds, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_SetFireDate)(self, seconds);
    }
    ManagedString* LocalNotification_get_timeZone(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_timeZone)(self);
    }
    void LocalNotification_set_timeZone(LocalNotification_Instance* self, ManagedString* value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_timeZone)(self, value);
    }
    int32_t LocalNotification_get_repeatInterval(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_repeatInterval)(self);
    }
    void LocalNotification_set_repeatInterval(LocalNotification_Instance* self, int32_t value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_repeatInterval)(self, value);
    }
    int32_t LocalNotification_get_repeatCalendar(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_repeatCalendar)(self);
    }
    void LocalNotification_set_repeatCalendar(LocalNotification_Instance* self, int32_t value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_repeatCalendar)(self, value);
    }
    ManagedString* LocalNotification_get_alertBody(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_alertBody)(self);
    }
    void LocalNotification_set_alertBody(LocalNotification_Instance* self, ManagedString* value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_alertBody)(self, value);
    }
    ManagedString* LocalNotification_get_alertAction(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_alertAction)(self);
    }
    void LocalNotification_set_alertAction(LocalNotification_Instance* self, ManagedString* value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_alertAction)(self, value);
    }
    ManagedBool LocalNotification_get_hasAction(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_hasAction)(self);
    }
    void LocalNotification_set_hasAction(LocalNotification_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_hasAction)(self, value);
    }
    ManagedString* LocalNotification_get_alertLaunchImage(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_alertLaunchImage)(self);
    }
    void LocalNotification_set_alertLaunchImage(LocalNotification_Instance* self, ManagedString* value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_alertLaunchImage)(self, value);
    }
    int32_t LocalNotification_get_applicationIconBadgeNumber(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_applicationIconBadgeNumber)(self);
    }
    void LocalNotification_set_applicationIconBadgeNumber(LocalNotification_Instance* self, int32_t value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_applicationIconBadgeNumber)(self, value);
    }
    ManagedString* LocalNotification_get_soundName(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_soundName)(self);
    }
    void LocalNotification_set_soundName(LocalNotification_Instance* self, ManagedString* value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_soundName)(self, value);
    }
    ManagedString* LocalNotification_get_defaultSoundName(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&LocalNotification_Class);
        return VEXEL_ICALL(LocalNotification_get_defaultSoundName)();
    }
    ManagedObjectHeader* LocalNotification_get_userInfo(LocalNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(LocalNotification_get_userInfo)(self);
    }
    void LocalNotification_set_userInfo(LocalNotification_Instance* self, ManagedObjectHeader* value, const MethodRecord*)
    {
        VEXEL_ICALL(LocalNotification_set_userInfo)(self, value);
    }
    void LocalNotification_Destroy(LocalNotification_Instance* self, const MethodRecord*) { VEXEL_ICALL(LocalNotification_Destroy)(self); }

    ManagedString* RemoteNotification_get_alertBody(RemoteNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(RemoteNotification_get_alertBody)(self);
    }
    ManagedBool RemoteNotification_get_hasAction(RemoteNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(RemoteNotification_get_hasAction)(self);
    }
    int32_t RemoteNotification_get_applicationIconBadgeNumber(RemoteNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(RemoteNotification_get_applicationIconBadgeNumber)(self);
    }
    ManagedString* RemoteNotification_get_soundName(RemoteNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(RemoteNotification_get_soundName)(self);
    }
    ManagedObjectHeader* RemoteNotification_get_userInfo(RemoteNotification_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(RemoteNotification_get_userInfo)(self);
    }
    void RemoteNotification_Destroy(RemoteNotification_Instance* self, const MethodRecord*) { VEXEL_ICALL(RemoteNotification_Destroy)(self); }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        // The internal calls are private; the script's properties are the fireDate pair and the
        // like-named accessors, which the wrappers are themselves.
        MethodRecord s_LocalMethods[] = {
            MakeMethod<&LocalNotification_ctor>(".ctor"),
            MakeMethod<&LocalNotification_get_fireDate>("get_fireDate", 0, &::DateTime_Class),
            MakeMethod<&LocalNotification_set_fireDate>("set_fireDate"),
            MakeMethod<&LocalNotification_InitWrapper>("InitWrapper"),
            MakeMethod<&LocalNotification_GetFireDate>("GetFireDate", 0, &::Double_Class),
            MakeMethod<&LocalNotification_SetFireDate>("SetFireDate"),
            MakeMethod<&LocalNotification_get_timeZone>("get_timeZone"),
            MakeMethod<&LocalNotification_set_timeZone>("set_timeZone"),
            MakeMethod<&LocalNotification_get_repeatInterval>("get_repeatInterval", 0, &CalendarUnit_Class),
            MakeMethod<&LocalNotification_set_repeatInterval>("set_repeatInterval"),
            MakeMethod<&LocalNotification_get_repeatCalendar>("get_repeatCalendar", 0, &CalendarIdentifier_Class),
            MakeMethod<&LocalNotification_set_repeatCalendar>("set_repeatCalendar"),
            MakeMethod<&LocalNotification_get_alertBody>("get_alertBody"),
            MakeMethod<&LocalNotification_set_alertBody>("set_alertBody"),
            MakeMethod<&LocalNotification_get_alertAction>("get_alertAction"),
            MakeMethod<&LocalNotification_set_alertAction>("set_alertAction"),
            MakeMethod<&LocalNotification_get_hasAction>("get_hasAction", 0, &::Boolean_Class),
            MakeMethod<&LocalNotification_set_hasAction>("set_hasAction"),
            MakeMethod<&LocalNotification_get_alertLaunchImage>("get_alertLaunchImage"),
            MakeMethod<&LocalNotification_set_alertLaunchImage>("set_alertLaunchImage"),
            MakeMethod<&LocalNotification_get_applicationIconBadgeNumber>("get_applicationIconBadgeNumber", 0, &::Int32_Class),
            MakeMethod<&LocalNotification_set_applicationIconBadgeNumber>("set_applicationIconBadgeNumber"),
            MakeMethod<&LocalNotification_get_soundName>("get_soundName"),
            MakeMethod<&LocalNotification_set_soundName>("set_soundName"),
            MakeMethod<&LocalNotification_get_defaultSoundName>("get_defaultSoundName", kStatic),
            MakeMethod<&LocalNotification_get_userInfo>("get_userInfo"),
            MakeMethod<&LocalNotification_set_userInfo>("set_userInfo"),
            MakeMethod<&LocalNotification_Destroy>("Destroy"),
        };
        MethodRecord s_LocalCctor = MakeMethod<&LocalNotification_cctor>(".cctor", kStatic);
        MethodRecord s_LocalFinalize = MakeMethod<&LocalNotification_Finalize>("Finalize");

        MethodRecord s_RemoteMethods[] = {
            MakeMethod<&RemoteNotification_ctor>(".ctor"),
            MakeMethod<&RemoteNotification_get_alertBody>("get_alertBody"),
            MakeMethod<&RemoteNotification_get_hasAction>("get_hasAction", 0, &::Boolean_Class),
            MakeMethod<&RemoteNotification_get_applicationIconBadgeNumber>("get_applicationIconBadgeNumber", 0, &::Int32_Class),
            MakeMethod<&RemoteNotification_get_soundName>("get_soundName"),
            MakeMethod<&RemoteNotification_get_userInfo>("get_userInfo"),
            MakeMethod<&RemoteNotification_Destroy>("Destroy"),
        };
        MethodRecord s_RemoteFinalize = MakeMethod<&RemoteNotification_Finalize>("Finalize");
    }

    void DefineNotificationClasses(ManagedImage* image)
    {
        DefineEngineInt32Enum(image, CalendarUnit_Class, "CalendarUnit", nullptr, 0, "VexelEngine.iOS");
        DefineEngineInt32Enum(image, CalendarIdentifier_Class, "CalendarIdentifier", nullptr, 0, "VexelEngine.iOS");

        ManagedClassBuilder local(image, LocalNotification_Class, "VexelEngine.iOS", "LocalNotification", &::Object_Class,
                                  sizeof(LocalNotification_Instance));
        local.Sealed()
            .Field("notificationWrapper", offsetof(LocalNotification_Instance, notificationWrapper), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .StaticField("m_NSReferenceDateTicks", offsetof(LocalNotification_Statics, m_NSReferenceDateTicks), kTypeI8, &::Int64_Class,
                         kFieldAttrPrivate)
            .StaticSize(sizeof(LocalNotification_Statics))
            .StaticConstructor(s_LocalCctor);
        for (MethodRecord& method : s_LocalMethods)
            local.Method(method);
        local.Virtual(kSlotFinalize, s_LocalFinalize);

        ManagedClassBuilder remote(image, RemoteNotification_Class, "VexelEngine.iOS", "RemoteNotification", &::Object_Class,
                                   sizeof(RemoteNotification_Instance));
        remote.Sealed().Field("notificationWrapper", offsetof(RemoteNotification_Instance, notificationWrapper), kTypeI, &::IntPtr_Class,
                              kFieldAttrPrivate);
        for (MethodRecord& method : s_RemoteMethods)
            remote.Method(method);
        remote.Virtual(kSlotFinalize, s_RemoteFinalize);
    }
}
