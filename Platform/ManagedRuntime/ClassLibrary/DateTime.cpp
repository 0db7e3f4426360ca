// System.DateTime's construction from ticks and from date parts, Now and UtcNow on an injectable
// clock, the calendar parts, the additions and subtractions, the comparisons, Ticks, Kind,
// ToUniversalTime, ToString and Parse of its own text, with System.DateTimeKind and DayOfWeek.
#include <ctime>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord DateTimeKind_Class;
ManagedClassRecord DayOfWeek_Class;

namespace
{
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

    struct CivilDate
    {
        int32_t year;
        int32_t month;
        int32_t day;
        int32_t dayOfYear;  // from 1
    };

    CivilDate CivilFromTicks(int64_t ticks)
    {
        int64_t days = ticks / kTicksPerDay;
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
        const int32_t dayOfYear = int32_t(days) + 1;
        int32_t month = 1;
        while (days >= DaysInMonth(year, month))
            days -= DaysInMonth(year, month++);
        return CivilDate{year, month, int32_t(days) + 1, dayOfYear};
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

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_DateSpanParameters[] = {&DateTime_Class, &TimeSpan_Class};
    MethodRecord s_CalendarMembers[] = {
        MakeMethod<&DateTime_get_UtcNow>("get_UtcNow", kStatic, &DateTime_Class),
        MakeMethod<&DateTime_get_Year>("get_Year", 0, &Int32_Class),
        MakeMethod<&DateTime_get_Month>("get_Month", 0, &Int32_Class),
        MakeMethod<&DateTime_get_Day>("get_Day", 0, &Int32_Class),
        MakeMethod<&DateTime_get_DayOfYear>("get_DayOfYear", 0, &Int32_Class),
        MakeMethod<&DateTime_get_DayOfWeek>("get_DayOfWeek", 0, &DayOfWeek_Class),
        MakeMethod<&DateTime_get_Hour>("get_Hour", 0, &Int32_Class),
        MakeMethod<&DateTime_get_Minute>("get_Minute", 0, &Int32_Class),
        MakeMethod<&DateTime_get_Second>("get_Second", 0, &Int32_Class),
        MakeMethod<&DateTime_get_Millisecond>("get_Millisecond", 0, &Int32_Class),
        MakeMethod<&DateTime_get_Date>("get_Date", 0, &DateTime_Class),
        MakeMethod<&DateTime_AddDays>("AddDays", 0, &DateTime_Class),
        MakeMethod<&DateTime_AddHours>("AddHours", 0, &DateTime_Class),
        MakeMethod<&DateTime_AddMinutes>("AddMinutes", 0, &DateTime_Class),
        MakeMethod<&DateTime_AddSeconds>("AddSeconds", 0, &DateTime_Class),
        MakeMethod<&DateTime_AddTicks>("AddTicks", 0, &DateTime_Class),
        MakeMethod<&DateTime_Add>("Add", 0, &DateTime_Class),
        WithParameterClasses(MakeMethod<&DateTime_op_Subtraction>("op_Subtraction", kStatic, &TimeSpan_Class), s_PairParameters),
        WithParameterClasses(MakeMethod<&DateTime_op_SubtractionSpan>("op_Subtraction", kStatic, &DateTime_Class), s_DateSpanParameters),
        MakeMethod<&DateTime_op_Addition>("op_Addition", kStatic, &DateTime_Class),
        MakeMethod<&DateTime_op_Equality>("op_Equality", kStatic, &Boolean_Class),
        MakeMethod<&DateTime_op_Inequality>("op_Inequality", kStatic, &Boolean_Class),
        MakeMethod<&DateTime_op_GreaterThan>("op_GreaterThan", kStatic, &Boolean_Class),
        MakeMethod<&DateTime_op_LessThanOrEqual>("op_LessThanOrEqual", kStatic, &Boolean_Class),
        MakeMethod<&DateTime_Parse>("Parse", kStatic, &DateTime_Class),
        MakeMethod<&DateTime_TryParse>("TryParse", kStatic, &Boolean_Class),
    };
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
    const CivilDate date = CivilFromTicks(ticks);
    const int64_t secondOfDay = (ticks % kTicksPerDay) / kDateTimeTicksPerSecond;
    std::string text;
    AppendDecimalDigits(text, date.month, 2);
    text += '/';
    AppendDecimalDigits(text, date.day, 2);
    text += '/';
    AppendDecimalDigits(text, date.year, 4);
    text += ' ';
    AppendTimeOfDay(text, secondOfDay);
    return StringFromUtf8Length(text.data(), text.size());
}

ManagedDateTime DateTime_get_UtcNow(void*, const MethodRecord*)
{
    return Make(Clamped(s_Clock != nullptr ? s_Clock() : SystemUtcTicks()), DateTimeKind_Utc);
}

int32_t DateTime_get_Year(ManagedDateTime* self, const MethodRecord*) { return CivilFromTicks(DateTime_get_Ticks(self, nullptr)).year; }
int32_t DateTime_get_Month(ManagedDateTime* self, const MethodRecord*) { return CivilFromTicks(DateTime_get_Ticks(self, nullptr)).month; }
int32_t DateTime_get_Day(ManagedDateTime* self, const MethodRecord*) { return CivilFromTicks(DateTime_get_Ticks(self, nullptr)).day; }
int32_t DateTime_get_DayOfYear(ManagedDateTime* self, const MethodRecord*) { return CivilFromTicks(DateTime_get_Ticks(self, nullptr)).dayOfYear; }
// 0001-01-01 was a Monday.
int32_t DateTime_get_DayOfWeek(ManagedDateTime* self, const MethodRecord*) { return int32_t((DateTime_get_Ticks(self, nullptr) / kTicksPerDay + 1) % 7); }
int32_t DateTime_get_Hour(ManagedDateTime* self, const MethodRecord*) { return int32_t(DateTime_get_Ticks(self, nullptr) / (3600 * kDateTimeTicksPerSecond) % 24); }
int32_t DateTime_get_Minute(ManagedDateTime* self, const MethodRecord*) { return int32_t(DateTime_get_Ticks(self, nullptr) / (60 * kDateTimeTicksPerSecond) % 60); }
int32_t DateTime_get_Second(ManagedDateTime* self, const MethodRecord*) { return int32_t(DateTime_get_Ticks(self, nullptr) / kDateTimeTicksPerSecond % 60); }
int32_t DateTime_get_Millisecond(ManagedDateTime* self, const MethodRecord*) { return int32_t(DateTime_get_Ticks(self, nullptr) / kTicksPerMillisecond % 1000); }

ManagedDateTime DateTime_get_Date(ManagedDateTime* self, const MethodRecord*)
{
    const int64_t ticks = DateTime_get_Ticks(self, nullptr);
    return Make(ticks - ticks % kTicksPerDay, DateTime_get_Kind(self, nullptr));
}

ManagedDateTime DateTime_AddDays(ManagedDateTime* self, double days, const MethodRecord* method) { return DateTime_AddMilliseconds(self, days * 86400000.0, method); }
ManagedDateTime DateTime_AddHours(ManagedDateTime* self, double hours, const MethodRecord* method) { return DateTime_AddMilliseconds(self, hours * 3600000.0, method); }
ManagedDateTime DateTime_AddMinutes(ManagedDateTime* self, double minutes, const MethodRecord* method) { return DateTime_AddMilliseconds(self, minutes * 60000.0, method); }
ManagedDateTime DateTime_AddSeconds(ManagedDateTime* self, double seconds, const MethodRecord* method) { return DateTime_AddMilliseconds(self, seconds * 1000.0, method); }

ManagedDateTime DateTime_AddTicks(ManagedDateTime* self, int64_t ticks, const MethodRecord*)
{
    const int64_t current = DateTime_get_Ticks(self, nullptr);
    if (ticks > kDateTimeMaxTicks - current || ticks < -current)
        RaiseManagedException(GetArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.\nParameter name: value"));
    return Make(current + ticks, DateTime_get_Kind(self, nullptr));
}

ManagedDateTime DateTime_Add(ManagedDateTime* self, ManagedTimeSpan span, const MethodRecord* method) { return DateTime_AddTicks(self, span.ticks, method); }

ManagedTimeSpan DateTime_op_Subtraction(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord*)
{
    return ManagedTimeSpan{DateTime_get_Ticks(&left, nullptr) - DateTime_get_Ticks(&right, nullptr)};
}

ManagedDateTime DateTime_op_SubtractionSpan(void*, ManagedDateTime left, ManagedTimeSpan right, const MethodRecord* method)
{
    if (right.ticks == INT64_MIN)
        RaiseManagedException(GetArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.\nParameter name: value"));
    return DateTime_AddTicks(&left, -right.ticks, method);
}

ManagedDateTime DateTime_op_Addition(void*, ManagedDateTime left, ManagedTimeSpan right, const MethodRecord* method) { return DateTime_AddTicks(&left, right.ticks, method); }

ManagedBool DateTime_op_Equality(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord*)
{
    return DateTime_get_Ticks(&left, nullptr) == DateTime_get_Ticks(&right, nullptr) ? 1 : 0;
}

ManagedBool DateTime_op_Inequality(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method)
{
    return DateTime_op_Equality(nullptr, left, right, method) != 0 ? 0 : 1;
}

ManagedBool DateTime_op_GreaterThan(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method)
{
    return DateTime_op_LessThan(nullptr, right, left, method);
}

ManagedBool DateTime_op_LessThanOrEqual(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method)
{
    return DateTime_op_GreaterThanOrEqual(nullptr, right, left, method);
}

namespace
{
    // "M/d/yyyy[ H:m:s]" with one or two digits in each part but the four of the year.
    bool ParseOwnForm(ManagedString* text, int64_t& ticks)
    {
        int32_t i = 0;
        int32_t end = text->length;
        auto white = [](ManagedChar c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); };
        while (i < end && white(text->chars[i]))
            ++i;
        while (end > i && white(text->chars[end - 1]))
            --end;
        auto number = [&](int32_t minDigits, int32_t maxDigits, int32_t& value) {
            int32_t digits = 0;
            value = 0;
            while (i < end && digits < maxDigits && text->chars[i] >= u'0' && text->chars[i] <= u'9')
            {
                value = value * 10 + (text->chars[i++] - u'0');
                ++digits;
            }
            return digits >= minDigits;
        };
        auto separator = [&](ManagedChar c) { return i < end && text->chars[i] == c ? (++i, true) : false; };
        int32_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
        if (!number(1, 2, month) || !separator(u'/') || !number(1, 2, day) || !separator(u'/') || !number(4, 4, year))
            return false;
        if (i < end)
        {
            if (!white(text->chars[i]))
                return false;
            while (i < end && white(text->chars[i]))
                ++i;
            if (!number(1, 2, hour) || !separator(u':') || !number(1, 2, minute) || !separator(u':') || !number(1, 2, second))
                return false;
        }
        if (i != end || year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
            second > 59)
            return false;
        ticks = TicksFromParts(year, month, day, hour, minute, second);
        return true;
    }
}

ManagedDateTime DateTime_Parse(void*, ManagedString* text, const MethodRecord*)
{
    if (text == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: s"));
    int64_t ticks = 0;
    if (!ParseOwnForm(text, ticks))
        RaiseFormatException("String was not recognized as a valid DateTime.");
    return Make(ticks, DateTimeKind_Unspecified);
}

ManagedBool DateTime_TryParse(void*, ManagedString* text, ManagedDateTime* result, const MethodRecord*)
{
    NullCheck(result);
    int64_t ticks = 0;
    const bool parsed = text != nullptr && ParseOwnForm(text, ticks);
    *result = Make(parsed ? ticks : 0, DateTimeKind_Unspecified);
    return parsed ? 1 : 0;
}

void DefineDateTimeTextMembers(ManagedClassBuilder& builder) { builder.Virtual(kSlotToString, s_ToString); }

void DefineDateTimeClasses(ManagedImage* image)
{
    static const ManagedEnumMember kKindMembers[] = {{"Unspecified", DateTimeKind_Unspecified}, {"Utc", DateTimeKind_Utc}, {"Local", DateTimeKind_Local}};
    ManagedClassBuilder(image, DateTimeKind_Class, "System", "DateTimeKind", &Enum_Class, 0)
        .Enum(&Int32_Class)
        .EnumMembers(kKindMembers)
        .TypeAttributes(kTypeAttrSerializable);
    static const ManagedEnumMember kDays[] = {{"Sunday", 0}, {"Monday", 1},   {"Tuesday", 2}, {"Wednesday", 3},
                                              {"Thursday", 4}, {"Friday", 5}, {"Saturday", 6}};
    ManagedClassBuilder(image, DayOfWeek_Class, "System", "DayOfWeek", &Enum_Class, 0)
        .Enum(&Int32_Class)
        .EnumMembers(kDays)
        .TypeAttributes(kTypeAttrSerializable);
    // DateTime itself is defined with the core classes; its members join it here.
    for (MethodRecord* method : {&s_CtorTicks, &s_CtorTicksKind, &s_CtorParts, &s_CtorPartsKind, &s_GetTicks, &s_GetKind, &s_ToUniversalTime,
                                 &s_GetNow, &s_AddMilliseconds, &s_LessThan, &s_GreaterThanOrEqual})
        ManagedRuntimeInternal::AttachMethod(DateTime_Class, *method);
    for (MethodRecord& method : s_CalendarMembers)
        ManagedRuntimeInternal::AttachMethod(DateTime_Class, method);
}
