// System.DateTime's construction from ticks and from date parts, Now on an injectable clock,
// AddMilliseconds, the order comparisons, Ticks, Kind, ToUniversalTime and ToString, and
// System.DateTimeKind.
#include <cstdio>
#include <ctime>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord DateTimeKind_Class;

namespace
{
    constexpr int64_t kTicksPerDay = 86400 * kDateTimeTicksPerSecond;
    constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
    // Ticks of 1970-01-01 00:00:00.
    constexpr int64_t kUnixEpochTicks = 621355968000000000;

    bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

    int32_t DaysInMonth(int32_t year, int32_t month)
    {
        static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
    }

    // Days from 0001-01-01 to the date.
    int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day)
    {
        const int64_t y = year - 1;
        int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
        for (int32_t m = 1; m < month; ++m)
            days += DaysInMonth(year, m);
        return days + day - 1;
    }

    ManagedDateTime Make(int64_t ticks, int32_t kind)
    {
        return ManagedDateTime{static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62)};
    }

    void CheckKind(int32_t kind)
    {
        if (kind < DateTimeKind_Unspecified || kind > DateTimeKind_Local)
            RaiseManagedException(GetArgumentException("Invalid DateTimeKind value."));
    }

    int64_t TicksFromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    {
        if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
            RaiseManagedException(GetArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime."));
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            RaiseManagedException(GetArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime."));
        return DaysFromCivil(year, month, day) * kTicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * kDateTimeTicksPerSecond;
    }

    DateTimeClock s_Clock = nullptr;  // set before scripts run; null: the system clock

    int64_t SystemUtcTicks()
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return kUnixEpochTicks + int64_t(now.tv_sec) * kDateTimeTicksPerSecond + now.tv_nsec / 100;
    }

    // The current time zone's offset from UTC at the instant, in ticks (0 when unknown).
    int64_t LocalOffsetTicks(int64_t utcTicks)
    {
        const int64_t sinceEpoch = utcTicks - kUnixEpochTicks;
        time_t instant = static_cast<time_t>(sinceEpoch / kDateTimeTicksPerSecond - (sinceEpoch % kDateTimeTicksPerSecond < 0 ? 1 : 0));
        std::tm parts{};
        if (localtime_r(&instant, &parts) == nullptr)
            return 0;
        return int64_t(parts.tm_gmtoff) * kDateTimeTicksPerSecond;
    }

    int64_t Clamped(int64_t ticks) { return ticks < 0 ? 0 : ticks > kDateTimeMaxTicks ? kDateTimeMaxTicks : ticks; }

    ManagedClassRecord* const s_TicksParameters[] = {&Int64_Class};
    ManagedClassRecord* const s_TicksKindParameters[] = {&Int64_Class, &DateTimeKind_Class};
    ManagedClassRecord* const s_PartsParameters[] = {&Int32_Class, &Int32_Class, &Int32_Class, &Int32_Class, &Int32_Class, &Int32_Class};
    ManagedClassRecord* const s_PartsKindParameters[] = {&Int32_Class, &Int32_Class, &Int32_Class, &Int32_Class,
                                                         &Int32_Class, &Int32_Class, &DateTimeKind_Class};

    MethodRecord s_CtorTicks = WithParameterClasses(MakeMethod<&DateTime_ctor_Int64>(".ctor"), s_TicksParameters);
    MethodRecord s_CtorTicksKind = WithParameterClasses(MakeMethod<&DateTime_ctor_Int64_Kind>(".ctor"), s_TicksKindParameters);
    MethodRecord s_CtorParts = WithParameterClasses(MakeMethod<&DateTime_ctor_Parts>(".ctor"), s_PartsParameters);
    MethodRecord s_CtorPartsKind = WithParameterClasses(MakeMethod<&DateTime_ctor_Parts_Kind>(".ctor"), s_PartsKindParameters);
    MethodRecord s_GetTicks = MakeMethod<&DateTime_get_Ticks>("get_Ticks", 0, &Int64_Class);
    MethodRecord s_GetKind = MakeMethod<&DateTime_get_Kind>("get_Kind", 0, &DateTimeKind_Class);
    MethodRecord s_ToUniversalTime = MakeMethod<&DateTime_ToUniversalTime>("ToUniversalTime", 0, &DateTime_Class);
    MethodRecord s_ToString = MakeValueToString<&DateTime_ToString>();
    MethodRecord s_GetNow = MakeMethod<&DateTime_get_Now>("get_Now", kMethodStatic, &DateTime_Class);
    ManagedClassRecord* const s_DoubleParameters[] = {&Double_Class};
    MethodRecord s_AddMilliseconds = WithParameterClasses(MakeMethod<&DateTime_AddMilliseconds>("AddMilliseconds", 0, &DateTime_Class), s_DoubleParameters);
    ManagedClassRecord* const s_PairParameters[] = {&DateTime_Class, &DateTime_Class};
    MethodRecord s_LessThan = WithParameterClasses(MakeMethod<&DateTime_op_LessThan>("op_LessThan", kMethodStatic, &Boolean_Class), s_PairParameters);
    MethodRecord s_GreaterThanOrEqual =
        WithParameterClasses(MakeMethod<&DateTime_op_GreaterThanOrEqual>("op_GreaterThanOrEqual", kMethodStatic, &Boolean_Class), s_PairParameters);
}

void SetDateTimeClock(DateTimeClock clock) { s_Clock = clock; }

ManagedDateTime DateTime_get_Now(void*, const MethodRecord*)
{
    const int64_t utc = s_Clock != nullptr ? s_Clock() : SystemUtcTicks();
    return Make(Clamped(utc + LocalOffsetTicks(utc)), DateTimeKind_Local);
}

ManagedDateTime DateTime_AddMilliseconds(ManagedDateTime* self, double milliseconds, const MethodRecord*)
{
    NullCheck(self);
    // Rounded to whole milliseconds, as the managed runtime's clock does.
    const double rounded = milliseconds + (milliseconds >= 0.0 ? 0.5 : -0.5);
    if (!(rounded > -315537897600000.0 && rounded < 315537897600000.0))
        RaiseManagedException(GetArgumentOutOfRangeException("Value to add was out of range.\nParameter name: value"));
    const int64_t ticks = DateTime_get_Ticks(self, nullptr) + int64_t(rounded) * 10000;
    if (ticks < 0 || ticks > kDateTimeMaxTicks)
        RaiseManagedException(GetArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.\nParameter name: value"));
    return Make(ticks, DateTime_get_Kind(self, nullptr));
}

ManagedBool DateTime_op_LessThan(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord*)
{
    return DateTime_get_Ticks(&left, nullptr) < DateTime_get_Ticks(&right, nullptr) ? 1 : 0;
}

ManagedBool DateTime_op_GreaterThanOrEqual(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord*)
{
    return DateTime_get_Ticks(&left, nullptr) >= DateTime_get_Ticks(&right, nullptr) ? 1 : 0;
}

void DateTime_ctor_Int64(ManagedDateTime* self, int64_t ticks, const MethodRecord* method)
{
    DateTime_ctor_Int64_Kind(self, ticks, DateTimeKind_Unspecified, method);
}

void DateTime_ctor_Int64_Kind(ManagedDateTime* self, int64_t ticks, int32_t kind, const MethodRecord*)
{
    NullCheck(self);
    if (ticks < 0 || ticks > kDateTimeMaxTicks)
        RaiseManagedException(GetArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks."));
    CheckKind(kind);
    *self = Make(ticks, kind);
}

void DateTime_ctor_Parts(ManagedDateTime* self, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                         const MethodRecord* method)
{
    DateTime_ctor_Parts_Kind(self, year, month, day, hour, minute, second, DateTimeKind_Unspecified, method);
}

void DateTime_ctor_Parts_Kind(ManagedDateTime* self, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                              int32_t second, int32_t kind, const MethodRecord*)
{
    NullCheck(self);
    const int64_t ticks = TicksFromParts(year, month, day, hour, minute, second);
    CheckKind(kind);
    *self = Make(ticks, kind);
}

int64_t DateTime_get_Ticks(ManagedDateTime* self, const MethodRecord*)
{
    NullCheck(self);
    return static_cast<int64_t>(self->dateData & kTicksMask);
}

int32_t DateTime_get_Kind(ManagedDateTime* self, const MethodRecord*)
{
    NullCheck(self);
    return static_cast<int32_t>(self->dateData >> 62);
}

ManagedDateTime DateTime_ToUniversalTime(ManagedDateTime* self, const MethodRecord*)
{
    NullCheck(self);
    const int64_t ticks = DateTime_get_Ticks(self, nullptr);
    if (DateTime_get_Kind(self, nullptr) == DateTimeKind_Utc)
        return *self;
    // The wall-clock time read as if it were UTC, and its real instant from the zone.
    const int64_t sinceEpoch = ticks - kUnixEpochTicks;
    const int64_t wallSeconds = sinceEpoch / kDateTimeTicksPerSecond - (sinceEpoch % kDateTimeTicksPerSecond < 0 ? 1 : 0);
    time_t wall = static_cast<time_t>(wallSeconds);
    std::tm parts{};
    if (gmtime_r(&wall, &parts) == nullptr)
        return Make(ticks, DateTimeKind_Utc);
    parts.tm_isdst = -1;
    const time_t instant = mktime(&parts);
    if (instant == static_cast<time_t>(-1))
        return Make(ticks, DateTimeKind_Utc);
    int64_t utc = ticks - (wallSeconds - int64_t(instant)) * kDateTimeTicksPerSecond;
    if (utc < 0)
        utc = 0;
    if (utc > kDateTimeMaxTicks)
        utc = kDateTimeMaxTicks;
    return Make(utc, DateTimeKind_Utc);
}

ManagedString* DateTime_ToString(ManagedDateTime* self, const MethodRecord*)
{
    NullCheck(self);
    const int64_t ticks = DateTime_get_Ticks(self, nullptr);
    int64_t days = ticks / kTicksPerDay;
    const int64_t secondOfDay = (ticks % kTicksPerDay) / kDateTimeTicksPerSecond;
    // Whole 400-, 100- and 4-year cycles, then single years, from 0001-01-01.
    int32_t year = 1 + int32_t(days / 146097) * 400;
    days %= 146097;
    const int64_t centuries = days / 36524 < 3 ? days / 36524 : 3;
    year += int32_t(centuries) * 100;
    days -= centuries * 36524;
    year += int32_t(days / 1461) * 4;
    days %= 1461;
    const int64_t years = days / 365 < 3 ? days / 365 : 3;
    year += int32_t(years);
    days -= years * 365;
    int32_t month = 1;
    while (days >= DaysInMonth(year, month))
        days -= DaysInMonth(year, month++);
    char text[64];
    std::snprintf(text, sizeof(text), "%02d/%02d/%04d %02d:%02d:%02d", month, int(days) + 1, year, int(secondOfDay / 3600),
                  int(secondOfDay / 60 % 60), int(secondOfDay % 60));
    return StringFromUtf8(text);
}

void DefineDateTimeTextMembers(ManagedClassBuilder& builder) { builder.Virtual(kSlotToString, s_ToString); }

void DefineDateTimeClasses(ManagedImage* image)
{
    static const ManagedEnumMember kKindMembers[] = {{"Unspecified", DateTimeKind_Unspecified}, {"Utc", DateTimeKind_Utc}, {"Local", DateTimeKind_Local}};
    ManagedClassBuilder(image, DateTimeKind_Class, "System", "DateTimeKind", &Enum_Class, 0)
        .Enum(&Int32_Class)
        .EnumMembers(kKindMembers)
        .TypeAttributes(kTypeAttrSerializable);
    // DateTime itself is defined with the core classes; its members join it here.
    for (MethodRecord* method : {&s_CtorTicks, &s_CtorTicksKind, &s_CtorParts, &s_CtorPartsKind, &s_GetTicks, &s_GetKind, &s_ToUniversalTime,
                                 &s_GetNow, &s_AddMilliseconds, &s_LessThan, &s_GreaterThanOrEqual})
        ManagedRuntimeInternal::AttachMethod(DateTime_Class, *method);
}
