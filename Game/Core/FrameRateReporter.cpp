#include "Game/Core/FrameRateReporter.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include <array>
#include "Game/Core/GameSession.h"
#include "ScriptApi/Application/Analytics.h"

using namespace VexelEngine;

ManagedClassRecord FrameRateReporter_Class;

namespace
{
    ManagedClassRecord* s_EventValuesClass = nullptr;

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&FrameRateReporter_GetInstance>("GetInstance", kMethodStatic, &FrameRateReporter_Class),
        MakeMethod<&FrameRateReporter_Update>("Update"),
        MakeMethod<&FrameRateReporter_Begin>("Begin"),
        MakeMethod<&FrameRateReporter_End>("End", 0, &::Single_Class),
        WithParameterClasses(MakeMethod<&FrameRateReporter_Report>("Report", kMethodStatic), s_Float),
    };
}

FrameRateReporter_Statics* FrameRateReporterStatics() { return WidgetKit::StaticsOf<FrameRateReporter_Statics>(FrameRateReporter_Class); }

FrameRateReporter_Instance* FrameRateReporter_GetInstance(void*, const MethodRecord*)
{
    FrameRateReporter_Statics* statics = FrameRateReporterStatics();
    if (WidgetKit::Alive(statics->instance))
        return statics->instance;
    auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(holder, Game::Text(kFrameRateObjectName), nullptr);
    Object_DontDestroyOnLoad(nullptr, holder, nullptr);
    statics->instance = static_cast<FrameRateReporter_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&FrameRateReporter_Class), nullptr));
    return statics->instance;
}

void FrameRateReporter_Update(FrameRateReporter_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->counting != 0)
        self->frameCount += 1;
}

void FrameRateReporter_Begin(FrameRateReporter_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->frameCount = 0;
    self->startTime = RealTime();
    self->counting = 1;
}

float FrameRateReporter_End(FrameRateReporter_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->counting = 0;
    // No real time since Begin (End in the same frame): no rate can be told, so none is given.
    const float elapsed = RealTime() - self->startTime;
    if (!(elapsed > 0.0f))
        return 0.0f;
    return float(self->frameCount) / elapsed;
}

void FrameRateReporter_Report(void*, float framesPerSecond, const MethodRecord*)
{
    auto* values = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_EventValuesClass));
    StaticConstructorGuard(&GameSession_Class);
    Dictionary_Add<ManagedString*, ManagedObjectHeader*>(values, Game::Text(kFrameRateKeyFps), BoxValue(&::Single_Class, &framesPerSecond));
    Dictionary_Add<ManagedString*, ManagedObjectHeader*>(values, Game::Text(kFrameRateKeyModel), VEXEL_ICALL(SystemInfo_get_deviceModel)());
    Dictionary_Add<ManagedString*, ManagedObjectHeader*>(values, Game::Text(kFrameRateKeyVersion), GameSessionStatics()->versionText);
    // The result code is not looked at.
    Analytics::Analytics_CustomEvent(nullptr, Game::Text(kFrameRateEventName), values, nullptr);
}

void ResetFrameRateReporterStatics() { FrameRateReporterStatics()->instance = nullptr; }

void DefineFrameRateReporterClass(ManagedImage* image)
{
    s_EventValuesClass = MakeGenericClass(&::Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Object_Class}.data(), 2);
    using T = FrameRateReporter_Instance;
    ManagedClassBuilder builder(image, FrameRateReporter_Class, "", "FrameRateReporter", &MonoBehaviour_Class, sizeof(T));
    builder.Field("frameCount", offsetof(T, frameCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("startTime", offsetof(T, startTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("counting", offsetof(T, counting), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("instance", offsetof(FrameRateReporter_Statics, instance), kTypeClass, &FrameRateReporter_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(FrameRateReporter_Statics));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
