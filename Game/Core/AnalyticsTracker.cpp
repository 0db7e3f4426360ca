#include "Game/Core/AnalyticsTracker.h"

ManagedClassRecord AnalyticsTracker_Class;

namespace
{
    void AnalyticsTracker_cctor(void*, const MethodRecord*)
    {
        AnalyticsTrackerStatics()->userId = String_get_Empty(nullptr, nullptr);
        AnalyticsTrackerStatics()->enabled = 0;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Event[] = {&::String_Class, &::String_Class, &::String_Class, &::Int32_Class};
    MethodRecord s_Cctor = MakeMethod<&AnalyticsTracker_cctor>(".cctor", kStatic);
    MethodRecord s_SetUserId = WithParameterClasses(MakeMethod<&AnalyticsTracker_SetUserId>("SetUserId", kStatic), s_String);
    MethodRecord s_LogEvent = WithParameterClasses(MakeMethod<&AnalyticsTracker_LogEvent>("LogEvent", kStatic), s_Event);
    MethodRecord s_LogScreen = WithParameterClasses(MakeMethod<&AnalyticsTracker_LogScreen>("LogScreen", kStatic), s_String);
}

AnalyticsTracker_Statics* AnalyticsTrackerStatics() { return WidgetKit::StaticsOf<AnalyticsTracker_Statics>(AnalyticsTracker_Class); }

void AnalyticsTracker_SetUserId(void*, ManagedString* userId, const MethodRecord*)
{
    StaticConstructorGuard(&AnalyticsTracker_Class);
    AnalyticsTrackerStatics()->userId = userId;
}

void AnalyticsTracker_LogEvent(void*, ManagedString*, ManagedString*, ManagedString*, int32_t, const MethodRecord*) {}
void AnalyticsTracker_LogScreen(void*, ManagedString*, const MethodRecord*) {}

void ResetAnalyticsTrackerStatics()
{
    StaticConstructorGuard(&AnalyticsTracker_Class);
    AnalyticsTracker_cctor(nullptr, nullptr);
}

void DefineAnalyticsTrackerClass(ManagedImage* image)
{
    ManagedClassBuilder(image, AnalyticsTracker_Class, "", "AnalyticsTracker", &VexelEngine::MonoBehaviour_Class, sizeof(VexelEngine::MonoBehaviour_Instance))
        .StaticField("userId", offsetof(AnalyticsTracker_Statics, userId), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("enabled", offsetof(AnalyticsTracker_Statics, enabled), kTypeBoolean, &::Boolean_Class)
        .StaticSize(sizeof(AnalyticsTracker_Statics))
        .StaticConstructor(s_Cctor)
        .Method(s_SetUserId)
        .Method(s_LogEvent)
        .Method(s_LogScreen);
}
