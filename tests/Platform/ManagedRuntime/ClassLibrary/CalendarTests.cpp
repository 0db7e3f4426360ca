// DateTime's calendar parts, UTC clock, arithmetic and parsing of its own text, and TimeSpan.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    ManagedDateTime Date(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
                         int32_t kind = DateTimeKind_Unspecified)
    {
        ManagedDateTime value{};
        DateTime_ctor_Parts_Kind(&value, year, month, day, hour, minute, second, kind, nullptr);
        return value;
    }

    std::string TextOf(ManagedDateTime value) { return Utf8(DateTime_ToString(&value, nullptr)); }

    // 2024-03-01 12:00:00 UTC in ticks.
    int64_t FixedClock()
    {
        ManagedDateTime noon = Date(2024, 3, 1, 12, 0, 0, DateTimeKind_Utc);
        return DateTime_get_Ticks(&noon, nullptr);
    }
}

TEST(DateTimeCalendar, PartsDayOfYearAndDayOfWeek)
{
    struct Case
    {
        int32_t year, month, day;
        int32_t dayOfYear;
        int32_t dayOfWeek;  // 0 Sunday
    };
    const Case cases[] = {
        {2024, 12, 31, 366, 2}, {2023, 12, 31, 365, 0}, {2024, 2, 29, 60, 4}, {2023, 3, 1, 60, 3},
        {2000, 3, 1, 61, 3},    {1900, 3, 1, 60, 4},    {1, 1, 1, 1, 1},      {9999, 12, 31, 365, 5},
    };
    for (const Case& c : cases)
    {
        ManagedDateTime value = Date(c.year, c.month, c.day, 13, 14, 15);
        EXPECT_EQ(DateTime_get_Year(&value, nullptr), c.year);
        EXPECT_EQ(DateTime_get_Month(&value, nullptr), c.month);
        EXPECT_EQ(DateTime_get_Day(&value, nullptr), c.day);
        EXPECT_EQ(DateTime_get_DayOfYear(&value, nullptr), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(DateTime_get_DayOfWeek(&value, nullptr), c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(DateTime_get_Hour(&value, nullptr), 13);
        EXPECT_EQ(DateTime_get_Minute(&value, nullptr), 14);
        EXPECT_EQ(DateTime_get_Second(&value, nullptr), 15);
        ManagedDateTime midnight = DateTime_get_Date(&value, nullptr);
        EXPECT_EQ(DateTime_get_Hour(&midnight, nullptr), 0);
        EXPECT_EQ(DateTime_get_Day(&midnight, nullptr), c.day);
    }
}

TEST(DateTimeCalendar, UtcNowArithmeticAndSpans)
{
    SetDateTimeClock(&FixedClock);
    ManagedDateTime now = DateTime_get_UtcNow(nullptr, nullptr);
    SetDateTimeClock(nullptr);
    EXPECT_EQ(DateTime_get_Kind(&now, nullptr), DateTimeKind_Utc);
    EXPECT_EQ(DateTime_get_Ticks(&now, nullptr), FixedClock());
    EXPECT_EQ(TextOf(now), "03/01/2024 12:00:00");

    ManagedDateTime tomorrow = DateTime_AddDays(&now, 1.0, nullptr);
    EXPECT_EQ(DateTime_get_Kind(&tomorrow, nullptr), DateTimeKind_Utc) << "arithmetic keeps the kind";
    EXPECT_EQ(TextOf(DateTime_get_Date(&tomorrow, nullptr)), "03/02/2024 00:00:00");
    ManagedTimeSpan gap = DateTime_op_Subtraction(nullptr, tomorrow, now, nullptr);
    EXPECT_EQ(TimeSpan_get_TotalMilliseconds(&gap, nullptr), 86400000.0);
    EXPECT_EQ(TimeSpan_get_Days(&gap, nullptr), 1);
    ManagedDateTime back = DateTime_AddHours(&tomorrow, -36.5, nullptr);
    EXPECT_EQ(TextOf(back), "02/29/2024 23:30:00");
    ManagedDateTime later = DateTime_AddSeconds(&back, 0.0004, nullptr);
    EXPECT_EQ(DateTime_get_Ticks(&later, nullptr), DateTime_get_Ticks(&back, nullptr)) << "steps are whole milliseconds";
    EXPECT_EQ(DateTime_op_GreaterThan(nullptr, tomorrow, now, nullptr), 1);
    EXPECT_EQ(DateTime_op_LessThanOrEqual(nullptr, tomorrow, now, nullptr), 0);
    EXPECT_EQ(DateTime_op_Equality(nullptr, DateTime_op_Addition(nullptr, now, gap, nullptr), tomorrow, nullptr), 1);
    EXPECT_EQ(DateTime_op_Inequality(nullptr, DateTime_op_SubtractionSpan(nullptr, tomorrow, gap, nullptr), now, nullptr), 0);

    ManagedDateTime last = Date(9999, 12, 31);
    EXPECT_EQ(ClassName(Catch([&] { DateTime_AddDays(&last, 1.0, nullptr); })), "System.ArgumentOutOfRangeException");
}

TEST(DateTimeCalendar, ParsesItsOwnTextForm)
{
    ManagedDateTime value = Date(2024, 12, 31, 23, 59, 58, DateTimeKind_Utc);
    ManagedDateTime read = DateTime_Parse(nullptr, DateTime_ToString(&value, nullptr), nullptr);
    EXPECT_EQ(DateTime_get_Ticks(&read, nullptr), DateTime_get_Ticks(&value, nullptr));
    EXPECT_EQ(DateTime_get_Kind(&read, nullptr), DateTimeKind_Unspecified);

    struct Case
    {
        const char* text;
        const char* parsed;  // null: refused
    };
    const Case cases[] = {
        {"1/2/2003", "01/02/2003 00:00:00"},
        {"  7/4/1999 5:06:07  ", "07/04/1999 05:06:07"},
        {"02/29/2024 00:00:00", "02/29/2024 00:00:00"},
        {"02/29/2023 00:00:00", nullptr},
        {"13/01/2024", nullptr},
        {"12/31/2024 24:00:00", nullptr},
        {"2024-12-31", nullptr},
        {"12/31/2024 10:00", nullptr},
        {"12/31/2024 10:00:00 extra", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        ManagedDateTime parsed{};
        const ManagedBool ok = DateTime_TryParse(nullptr, Text(c.text), &parsed, nullptr);
        if (c.parsed == nullptr)
        {
            EXPECT_EQ(ok, 0) << c.text;
            EXPECT_EQ(DateTime_get_Ticks(&parsed, nullptr), 0) << c.text;
            ManagedException* raised = Catch([&] { DateTime_Parse(nullptr, Text(c.text), nullptr); });
            ASSERT_NE(raised, nullptr) << c.text;
            EXPECT_EQ(ClassName(raised), "System.FormatException");
            EXPECT_EQ(Utf8(raised->message), "String was not recognized as a valid DateTime.");
        }
        else
        {
            EXPECT_EQ(ok, 1) << c.text;
            EXPECT_EQ(TextOf(parsed), c.parsed);
        }
    }
    EXPECT_EQ(ClassName(Catch([] { DateTime_Parse(nullptr, nullptr, nullptr); })), "System.ArgumentNullException");
}

TEST(TimeSpanValues, PartsTotalsTextAndRanges)
{
    ManagedTimeSpan span{};
    TimeSpan_ctor_DHMS(&span, 1, 2, 3, 4, nullptr);
    EXPECT_EQ(TimeSpan_get_Days(&span, nullptr), 1);
    EXPECT_EQ(TimeSpan_get_Hours(&span, nullptr), 2);
    EXPECT_EQ(TimeSpan_get_Minutes(&span, nullptr), 3);
    EXPECT_EQ(TimeSpan_get_Seconds(&span, nullptr), 4);
    EXPECT_EQ(TimeSpan_get_TotalSeconds(&span, nullptr), 93784.0);
    EXPECT_EQ(Utf8(TimeSpan_ToString(&span, nullptr)), "1.02:03:04");

    struct Case
    {
        ManagedTimeSpan span;
        const char* text;
    };
    const Case cases[] = {
        {TimeSpan_FromMilliseconds(nullptr, 1500.4, nullptr), "00:00:01.5000000"},
        {TimeSpan_FromMinutes(nullptr, -90.0, nullptr), "-01:30:00"},
        {TimeSpan_FromHours(nullptr, 25.0, nullptr), "1.01:00:00"},
        {TimeSpan_FromSeconds(nullptr, 0.0, nullptr), "00:00:00"},
        {TimeSpan_FromDays(nullptr, 0.5, nullptr), "12:00:00"},
        {ManagedTimeSpan{std::numeric_limits<int64_t>::max()}, "10675199.02:48:05.4775807"},
        {ManagedTimeSpan{std::numeric_limits<int64_t>::min()}, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases)
    {
        ManagedTimeSpan value = c.span;
        EXPECT_EQ(Utf8(TimeSpan_ToString(&value, nullptr)), c.text);
    }
    ManagedTimeSpan negative = TimeSpan_FromMinutes(nullptr, -90.0, nullptr);
    EXPECT_EQ(TimeSpan_get_Hours(&negative, nullptr), -1);
    EXPECT_EQ(TimeSpan_get_Minutes(&negative, nullptr), -30);
    EXPECT_EQ(TimeSpan_get_TotalHours(&negative, nullptr), -1.5);

    EXPECT_EQ(ClassName(Catch([] { TimeSpan_FromDays(nullptr, 1e300, nullptr); })), "System.OverflowException");
    EXPECT_EQ(ClassName(Catch([] { TimeSpan_FromSeconds(nullptr, std::nan(""), nullptr); })), "System.ArgumentException");
    ManagedTimeSpan out{};
    EXPECT_EQ(ClassName(Catch([&] { TimeSpan_ctor_DHMS(&out, 20000000, 0, 0, 0, nullptr); })), "System.ArgumentOutOfRangeException");
}
