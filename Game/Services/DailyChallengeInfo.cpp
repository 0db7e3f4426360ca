#include "Game/Services/DailyChallengeInfo.h"

ManagedClassRecord DailyChallengeInfo_Class;

namespace
{
    // 1970-01-01 00:00 in ticks since 0001-01-01.
    constexpr int64_t kUnixEpochTicks = 621355968000000000;

    void DailyChallengeInfo_ctor(DailyChallengeInfo_Instance* self, const MethodRecord*) { NullCheck(self); }
    MethodRecord s_Ctor = MakeMethod<&DailyChallengeInfo_ctor>(".ctor");

    int64_t FloorDivide(int64_t value, int64_t divisor) { return value / divisor - ((value % divisor) < 0 ? 1 : 0); }
}

DailyChallengeInfo_Instance* NewDailyChallengeInfo(int64_t utcTicks)
{
    auto* info = static_cast<DailyChallengeInfo_Instance*>(NewManagedObject(&DailyChallengeInfo_Class));
    const int64_t sinceEpoch = utcTicks - kUnixEpochTicks;
    info->dayNumber = FloorDivide(sinceEpoch, kTicksPerDay);
    info->msUntilNextDay = ((info->dayNumber + 1) * kTicksPerDay - sinceEpoch) / kTicksPerMillisecond;
    info->weekdayIndex = int32_t((info->dayNumber - 3) % 7);
    info->cycleLength = 7;
    DateTime_ctor_Int64_Kind(&info->utcNow, utcTicks, DateTimeKind_Utc, nullptr);
    return info;
}

void DefineDailyChallengeInfoClass(ManagedImage* image)
{
    using T = DailyChallengeInfo_Instance;
    ManagedClassBuilder(image, DailyChallengeInfo_Class, "", "DailyChallengeInfo", &::Object_Class, sizeof(T))
        .Field("source", offsetof(T, source), kTypeObject, &::Object_Class)
        .Field("msUntilNextDay", offsetof(T, msUntilNextDay), kTypeI8, &::Int64_Class)
        .Field("dayNumber", offsetof(T, dayNumber), kTypeI8, &::Int64_Class)
        .Field("weekdayIndex", offsetof(T, weekdayIndex), kTypeI4, &::Int32_Class)
        .Field("cycleLength", offsetof(T, cycleLength), kTypeI4, &::Int32_Class)
        .Field("utcNow", offsetof(T, utcNow), kTypeValueType, &::DateTime_Class)
        .Field("challenge", offsetof(T, challenge), kTypeObject, &::Object_Class)
        .Method(s_Ctor);
}
