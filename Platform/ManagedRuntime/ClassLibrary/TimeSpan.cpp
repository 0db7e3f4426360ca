// System.TimeSpan: a signed count of 100 ns ticks, its parts and totals, its construction from
// parts and from floating amounts, its comparisons and its text.
#include <cmath>
#include <cstdlib>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord TimeSpan_Class;

namespace
{
    int64_t TicksOf(ManagedTimeSpan* self)
    {
        NullCheck(self);
        return self->ticks;
    }

    ManagedTimeSpan Interval(double value, double millisecondsPerUnit)
    {
        if (std::isnan(value))
            RaiseManagedException(GetArgumentException("TimeSpan does not accept floating point Not-a-Number values."));
        const double milliseconds = value * millisecondsPerUnit;
        const double rounded = milliseconds + (milliseconds >= 0.0 ? 0.5 : -0.5);
        // int64 ticks hold at most 922337203685477 whole milliseconds.
        if (!(rounded > -922337203685477.0 && rounded < 922337203685477.0))
            RaiseManagedException(GetOverflowException("TimeSpan overflowed because the duration is too long."));
        return ManagedTimeSpan{int64_t(rounded) * kTicksPerMillisecond};
    }

    int64_t TotalTicks(int64_t days, int64_t hours, int64_t minutes, int64_t seconds)
    {
        const __int128 total = ((__int128(days) * 24 + hours) * 60 + minutes) * 60 + seconds;
        if (total > INT64_MAX / kDateTimeTicksPerSecond || total < INT64_MIN / kDateTimeTicksPerSecond)
            RaiseManagedException(GetArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long."));
        return int64_t(total) * kDateTimeTicksPerSecond;
    }

    ManagedBool TimeSpan_op_LessThan(void*, ManagedTimeSpan a, ManagedTimeSpan b, const MethodRecord*) { return a.ticks < b.ticks ? 1 : 0; }
    ManagedBool TimeSpan_op_GreaterThan(void*, ManagedTimeSpan a, ManagedTimeSpan b, const MethodRecord*) { return a.ticks > b.ticks ? 1 : 0; }
    ManagedBool TimeSpan_op_Equality(void*, ManagedTimeSpan a, ManagedTimeSpan b, const MethodRecord*) { return a.ticks == b.ticks ? 1 : 0; }
}

void TimeSpan_ctor_Ticks(ManagedTimeSpan* self, int64_t ticks, const MethodRecord*)
{
    NullCheck(self);
    self->ticks = ticks;
}

void TimeSpan_ctor_HMS(ManagedTimeSpan* self, int32_t hours, int32_t minutes, int32_t seconds, const MethodRecord* method)
{
    TimeSpan_ctor_DHMS(self, 0, hours, minutes, seconds, method);
}

void TimeSpan_ctor_DHMS(ManagedTimeSpan* self, int32_t days, int32_t hours, int32_t minutes, int32_t seconds, const MethodRecord*)
{
    NullCheck(self);
    self->ticks = TotalTicks(days, hours, minutes, seconds);
}

int64_t TimeSpan_get_Ticks(ManagedTimeSpan* self, const MethodRecord*) { return TicksOf(self); }
int32_t TimeSpan_get_Days(ManagedTimeSpan* self, const MethodRecord*) { return int32_t(TicksOf(self) / kTicksPerDay); }
int32_t TimeSpan_get_Hours(ManagedTimeSpan* self, const MethodRecord*) { return int32_t(TicksOf(self) / (3600 * kDateTimeTicksPerSecond) % 24); }
int32_t TimeSpan_get_Minutes(ManagedTimeSpan* self, const MethodRecord*) { return int32_t(TicksOf(self) / (60 * kDateTimeTicksPerSecond) % 60); }
int32_t TimeSpan_get_Seconds(ManagedTimeSpan* self, const MethodRecord*) { return int32_t(TicksOf(self) / kDateTimeTicksPerSecond % 60); }
int32_t TimeSpan_get_Milliseconds(ManagedTimeSpan* self, const MethodRecord*) { return int32_t(TicksOf(self) / kTicksPerMillisecond % 1000); }
double TimeSpan_get_TotalDays(ManagedTimeSpan* self, const MethodRecord*) { return double(TicksOf(self)) / double(kTicksPerDay); }
double TimeSpan_get_TotalHours(ManagedTimeSpan* self, const MethodRecord*) { return double(TicksOf(self)) / double(3600 * kDateTimeTicksPerSecond); }
double TimeSpan_get_TotalMinutes(ManagedTimeSpan* self, const MethodRecord*) { return double(TicksOf(self)) / double(60 * kDateTimeTicksPerSecond); }
double TimeSpan_get_TotalSeconds(ManagedTimeSpan* self, const MethodRecord*) { return double(TicksOf(self)) / double(kDateTimeTicksPerSecond); }
double TimeSpan_get_TotalMilliseconds(ManagedTimeSpan* self, const MethodRecord*) { return double(TicksOf(self)) / double(kTicksPerMillisecond); }

ManagedTimeSpan TimeSpan_FromDays(void*, double value, const MethodRecord*) { return Interval(value, 86400000.0); }
ManagedTimeSpan TimeSpan_FromHours(void*, double value, const MethodRecord*) { return Interval(value, 3600000.0); }
ManagedTimeSpan TimeSpan_FromMinutes(void*, double value, const MethodRecord*) { return Interval(value, 60000.0); }
ManagedTimeSpan TimeSpan_FromSeconds(void*, double value, const MethodRecord*) { return Interval(value, 1000.0); }
ManagedTimeSpan TimeSpan_FromMilliseconds(void*, double value, const MethodRecord*) { return Interval(value, 1.0); }

ManagedString* TimeSpan_ToString(ManagedTimeSpan* self, const MethodRecord*)
{
    const int64_t ticks = TicksOf(self);
    // The magnitude as unsigned, so that the smallest span has one too.
    const uint64_t magnitude = ticks < 0 ? uint64_t(0) - uint64_t(ticks) : uint64_t(ticks);
    const uint64_t days = magnitude / uint64_t(kTicksPerDay);
    const uint64_t inDay = magnitude % uint64_t(kTicksPerDay);
    const uint64_t seconds = inDay / uint64_t(kDateTimeTicksPerSecond);
    const uint64_t fraction = inDay % uint64_t(kDateTimeTicksPerSecond);
    std::string text = ticks < 0 ? "-" : "";
    if (days > 0)
    {
        AppendDecimalDigits(text, days);
        text += '.';
    }
    AppendTimeOfDay(text, int64_t(seconds));
    if (fraction > 0)
    {
        text += '.';
        AppendDecimalDigits(text, fraction, 7);
    }
    return StringFromUtf8Length(text.data(), text.size());
}

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_TicksParameters[] = {&Int64_Class};
    ManagedClassRecord* const s_PairParameters[] = {&TimeSpan_Class, &TimeSpan_Class};
    MethodRecord s_Members[] = {
        WithParameterClasses(MakeMethod<&TimeSpan_ctor_Ticks>(".ctor"), s_TicksParameters),
        MakeMethod<&TimeSpan_ctor_HMS>(".ctor"),
        MakeMethod<&TimeSpan_ctor_DHMS>(".ctor"),
        MakeMethod<&TimeSpan_get_Ticks>("get_Ticks", 0, &Int64_Class),
        MakeMethod<&TimeSpan_get_Days>("get_Days", 0, &Int32_Class),
        MakeMethod<&TimeSpan_get_Hours>("get_Hours", 0, &Int32_Class),
        MakeMethod<&TimeSpan_get_Minutes>("get_Minutes", 0, &Int32_Class),
        MakeMethod<&TimeSpan_get_Seconds>("get_Seconds", 0, &Int32_Class),
        MakeMethod<&TimeSpan_get_Milliseconds>("get_Milliseconds", 0, &Int32_Class),
        MakeMethod<&TimeSpan_get_TotalDays>("get_TotalDays", 0, &Double_Class),
        MakeMethod<&TimeSpan_get_TotalHours>("get_TotalHours", 0, &Double_Class),
        MakeMethod<&TimeSpan_get_TotalMinutes>("get_TotalMinutes", 0, &Double_Class),
        MakeMethod<&TimeSpan_get_TotalSeconds>("get_TotalSeconds", 0, &Double_Class),
        MakeMethod<&TimeSpan_get_TotalMilliseconds>("get_TotalMilliseconds", 0, &Double_Class),
        MakeMethod<&TimeSpan_FromDays>("FromDays", kStatic, &TimeSpan_Class),
        MakeMethod<&TimeSpan_FromHours>("FromHours", kStatic, &TimeSpan_Class),
        MakeMethod<&TimeSpan_FromMinutes>("FromMinutes", kStatic, &TimeSpan_Class),
        MakeMethod<&TimeSpan_FromSeconds>("FromSeconds", kStatic, &TimeSpan_Class),
        MakeMethod<&TimeSpan_FromMilliseconds>("FromMilliseconds", kStatic, &TimeSpan_Class),
        WithParameterClasses(MakeMethod<&TimeSpan_op_LessThan>("op_LessThan", kStatic, &Boolean_Class), s_PairParameters),
        WithParameterClasses(MakeMethod<&TimeSpan_op_GreaterThan>("op_GreaterThan", kStatic, &Boolean_Class), s_PairParameters),
        WithParameterClasses(MakeMethod<&TimeSpan_op_Equality>("op_Equality", kStatic, &Boolean_Class), s_PairParameters),
    };
    MethodRecord s_ToString = MakeValueToString<&TimeSpan_ToString>();
}

void DefineTimeSpanClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, TimeSpan_Class, "System", "TimeSpan", &ValueType_Class, 0, kTypeValueType);
    builder.ValueType(sizeof(ManagedTimeSpan))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_ticks", sizeof(ManagedObjectHeader), kTypeI8, &Int64_Class, kFieldAttrPrivate)
        .Virtual(kSlotToString, s_ToString);
    for (MethodRecord& method : s_Members)
        builder.Method(method);
}
