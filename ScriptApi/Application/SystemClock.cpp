#include "ScriptApi/Application/SystemClock.h"
#include <cmath>
#include <cstddef>
#include <ctime>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

namespace VexelEngine
{
    ManagedClassRecord SystemClock_Class;

    namespace
    {
        constexpr int64_t kTicksPerSecond = 10000000;
        constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
        constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
        // Ticks of 1970-01-01 00:00:00.
        constexpr int64_t kUnixEpochTicks = 621355968000000000;
        constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

        SystemClock_Statics* Statics() { return static_cast<SystemClock_Statics*>(SystemClock_Class.staticFields); }

        bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

        int32_t DaysInMonth(int32_t year, int32_t month)
        {
            static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
        }

        // Days from 0001-01-01 to the date.
        int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day)
        {
            int64_t y = year - 1;
            int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
            for (int32_t m = 1; m < month; ++m)
                days += DaysInMonth(static_cast<int32_t>(year), m);
            return days + day - 1;
        }

        DateTimeValue Make(int64_t ticks, int32_t kind)
        {
            return DateTimeValue{static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62)};
        }

        void SystemClock_cctor(void*, const MethodRecord*)
        {
            Statics()->s_Epoch = DateTimeFromParts(1970, 1, 1, 0, 0, 0, kDateTimeUtc);
        }

        MethodRecord s_Cctor = MakeMethod<&SystemClock_cctor>(".cctor", kMethodStatic);
        MethodRecord s_ToUnixTimeMilliseconds =
            MakeMethod<&SystemClock_ToUnixTimeMilliseconds>("ToUnixTimeMilliseconds", kMethodStatic, &::Int64_Class);
    }

    int64_t DateTimeTicks(DateTimeValue value) { return static_cast<int64_t>(value.dateData & kTicksMask); }

    DateTimeValue DateTimeFromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t kind)
    {
        if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 || hour > 23 ||
            minute < 0 || minute > 59 || second < 0 || second > 59)
            RaiseManagedException(GetArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime."));
        if (kind < kDateTimeUnspecified || kind > kDateTimeLocal)
            RaiseManagedException(GetArgumentException("Invalid DateTimeKind value."));
        int64_t ticks = DaysFromCivil(year, month, day) * kTicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
        return Make(ticks, kind);
    }

    DateTimeValue DateTimeAddTicks(DateTimeValue value, int64_t ticks)
    {
        int64_t own = DateTimeTicks(value);
        if ((ticks > 0 && own > kMaxTicks - ticks) || (ticks < 0 && own < -ticks))
            RaiseManagedException(GetArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime."));
        return Make(own + ticks, static_cast<int32_t>(value.dateData >> 62));
    }

    DateTimeValue DateTimeToUniversalTime(DateTimeValue value)
    {
        const int32_t kind = static_cast<int32_t>(value.dateData >> 62);
        const int64_t ticks = DateTimeTicks(value);
        if (kind == kDateTimeUtc)
            return value;
        // The local wall-clock time read as if it were UTC, and its real instant from the zone.
        const int64_t wallSeconds = (ticks - kUnixEpochTicks) / kTicksPerSecond - ((ticks - kUnixEpochTicks) % kTicksPerSecond < 0 ? 1 : 0);
        time_t wall = static_cast<time_t>(wallSeconds);
        std::tm parts{};
        if (gmtime_r(&wall, &parts) == nullptr)
            return Make(ticks, kDateTimeUtc);
        parts.tm_isdst = -1;
        const time_t instant = mktime(&parts);
        if (instant == static_cast<time_t>(-1))
            return Make(ticks, kDateTimeUtc);
        int64_t utc = ticks - (int64_t(wallSeconds) - int64_t(instant)) * kTicksPerSecond;
        if (utc < 0)
            utc = 0;
        if (utc > kMaxTicks)
            utc = kMaxTicks;
        return Make(utc, kDateTimeUtc);
    }

    int64_t SystemClock_ToUnixTimeMilliseconds(void*, DateTimeValue date, const MethodRecord*)
    {
        StaticConstructorGuard(&SystemClock_Class);
        const int64_t spanTicks = DateTimeTicks(DateTimeToUniversalTime(date)) - DateTimeTicks(Statics()->s_Epoch);
        const double milliseconds = static_cast<double>(spanTicks) / 10000.0;
        const double rounded = std::nearbyint(milliseconds);  // the default rounding: half to even
        if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
            RaiseManagedException(GetOverflowException("Arithmetic operation resulted in an overflow."));
        return static_cast<int64_t>(rounded);
    }

    void DefineSystemClockClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, SystemClock_Class, "VexelEngine", "SystemClock", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .StaticField("s_Epoch", offsetof(SystemClock_Statics, s_Epoch), kTypeValueType, &::DateTime_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(SystemClock_Statics))
            .StaticConstructor(s_Cctor)
            .Method(s_ToUnixTimeMilliseconds);
    }
}
