// VexelEngine.SystemClock: Unix time of a date-time value. The class library's System.DateTime has
// no members yet, so the least of it that the clock needs lives here (the ticks-and-kind word,
// construction from parts and the universal-time conversion); it moves there when it has them.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord SystemClock_Class;

    // System.DateTime's value: 100 ns ticks since 0001-01-01 in the low 62 bits, the kind
    // (0 unspecified, 1 UTC, 2 local) in the top two.
    struct DateTimeValue
    {
        uint64_t dateData;
    };
    static_assert(sizeof(DateTimeValue) == 8);

    enum DateTimeKind : int32_t { kDateTimeUnspecified = 0, kDateTimeUtc = 1, kDateTimeLocal = 2 };

    struct SystemClock_Statics
    {
        DateTimeValue s_Epoch;
    };

    // A date from its parts (year 1-9999, month 1-12, valid day, hour 0-23, minute and second 0-59);
    // out-of-range parts raise ArgumentOutOfRangeException.
    DateTimeValue DateTimeFromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t kind);
    DateTimeValue DateTimeAddTicks(DateTimeValue value, int64_t ticks);
    // UTC stays, local and unspecified dates go through the current time zone.
    DateTimeValue DateTimeToUniversalTime(DateTimeValue value);
    int64_t DateTimeTicks(DateTimeValue value);

    // Milliseconds since 1970-01-01 00:00:00 UTC, rounded half to even.
    int64_t SystemClock_ToUnixTimeMilliseconds(void*, DateTimeValue date, const MethodRecord* method);

    void DefineSystemClockClass(ManagedImage* image);
}
