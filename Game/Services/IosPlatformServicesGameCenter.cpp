#include <array>
#include "Game/Services/IosPlatformServices.h"

using namespace VexelEngine;

ManagedClassRecord AchievementGoal_Class;

namespace
{
    ManagedClassRecord* s_TableClass;
}

ManagedClassRecord* AchievementTableClass() { return s_TableClass; }

void IosPlatformServices_BuildAchievementTable(IosPlatformServices_Instance* self, const MethodRecord*) { NullCheck(self); }

ManagedBool IosPlatformServices_ReportStat(IosPlatformServices_Instance* self, ManagedString*, int32_t, ManagedBool report, const MethodRecord*)
{
    NullCheck(self);
    return report == 0 ? 1 : 0;
}

void IosPlatformServices_ReportPlayerProgress(IosPlatformServices_Instance* self, ManagedObjectHeader*, const MethodRecord*) { NullCheck(self); }

void IosPlatformServices_LoadScores(IosPlatformServices_Instance* self, ManagedObjectHeader*, int32_t, int32_t, int32_t, int32_t, ManagedDelegate*, ManagedDelegate*,
                                    const MethodRecord*)
{
    NullCheck(self);
}

ManagedObjectHeader* IosPlatformServices_LoadPlayerRank(IosPlatformServices_Instance*, ManagedObjectHeader*, int32_t, ManagedDelegate*, const MethodRecord*)
{
    return NewIosEndedRoutine();
}

ManagedObjectHeader* IosPlatformServices_SubmitWorldScore(IosPlatformServices_Instance*, ManagedObjectHeader*, int64_t, ManagedDelegate*, ManagedDelegate*, ManagedDelegate*,
                                                          const MethodRecord*)
{
    return NewIosEndedRoutine();
}

ManagedString* IosPlatformServices_GetLocalUserName(IosPlatformServices_Instance*, const MethodRecord*) { return Game::Text(""); }

void DefineIosPlatformServicesGameCenterClasses(ManagedImage* image)
{
    using G = AchievementGoal_Instance;
    ManagedClassBuilder(image, AchievementGoal_Class, "", "AchievementGoal", &::Object_Class, sizeof(G))
        .Field("id", offsetof(G, id), kTypeString, &::String_Class)
        .Field("threshold", offsetof(G, threshold), kTypeI4, &::Int32_Class);
    s_TableClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, WidgetKit::ListClassOf(&AchievementGoal_Class)}.data(), 2);
}
