#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include "Runtime/Foundation/Callbacks/CallbackArray.h"
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobQueue.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"

namespace
{
    // Writes what reaches the engine's log handlers to standard error, where a death test looks.
    void EchoToStandardError(LogType type, const char* format, va_list args)
    {
        std::fprintf(stderr, "handler(%d): ", int(type));
        std::vfprintf(stderr, format, args);
    }

    void NoJob(void*, uint32_t) {}
}

#if VEXEL_ASSERTIONS

TEST(Assert, HoldingConditionIsEvaluatedOnceAndContinues)
{
    int evaluations = 0;
    VEXEL_ASSERT(++evaluations == 1);
    EXPECT_EQ(evaluations, 1);
}

TEST(Assert, BrokenConditionReportsTextFileAndLineThroughTheLogAndStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string where = std::string(__FILE__) + ":[0-9]+";
    EXPECT_DEATH(
        {
            RegisterLogHandler(&EchoToStandardError);
            VEXEL_ASSERT(1 + 1 == 3);
        },
        "Assertion failed: 1 \\+ 1 == 3 \\(" + where + "\\)\n" +
            "handler\\(1\\): Assertion failed: 1 \\+ 1 == 3 \\(" + where + "\\)");
}

// The foundation's invariants: each broken one stops the process before memory is touched.
TEST(Assert, FoundationInvariantsStopOnViolation)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* name;
        std::function<void()> violate;
        const char* condition;
    };
    const Case cases[] = {
        {"index one past the end", [] { dynamic_array<int> a; a.push_back(1); a[1] = 2; }, "i < m_Size"},
        {"const index of an empty array", [] { const dynamic_array<int> a; (void)a[0]; }, "i < m_Size"},
        {"back of an empty array", [] { dynamic_array<int> a; a.back() = 1; }, "m_Size != 0"},
        {"front of an empty array", [] { dynamic_array<int> a; a.front() = 1; }, "m_Size != 0"},
        {"unlock of a lock not held", [] { Mutex m; m.Unlock(); }, "IsLockedByCurrentThread\\(\\)"},
        {"unlock once too often", [] { Mutex m; m.Lock(); m.Unlock(); m.Unlock(); }, "IsLockedByCurrentThread\\(\\)"},
        {"UTF-16 unit at the length", [] { UTF16String text("ab"); (void)text[2]; }, "index >= 0 && index < m_Length"},
        {"negative UTF-16 unit", [] { UTF16String text("ab"); (void)text[-1]; }, "index >= 0 && index < m_Length"},
        {"callback slot past the capacity", [] { CallbackArray<int> callbacks; (void)callbacks.Get(CallbackArray<int>::kMaxCallback); },
         "index < kMaxCallback"},
        {"write into a read-only stream view",
         [] { static const uint32_t bytes[2] = {1, 2}; CommandStreamBuffer view(CommandStreamBuffer::kModeReadOnly, 0);
              view.CreateReadOnly(bytes, sizeof(bytes)); view.WriteValue<uint32_t>(3); },
         "end <= m_Writer.limit"},
        {"for-each index on the marker bit", [] { JobNode node = {}; JobQueue::SetForEachJob(&node, &NoJob, nullptr, kJobQueuedBit); },
         "index < kJobQueuedBit"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.violate(), std::string("Assertion failed: ") + c.condition) << c.name;
}

#else

TEST(Assert, OffInReleaseBuildsWithoutEvaluatingTheCondition)
{
    int evaluations = 0;
    VEXEL_ASSERT(++evaluations == 5);
    EXPECT_EQ(evaluations, 0);
}

#endif
