#include "Runtime/Foundation/Logging/Assert.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include "Runtime/Foundation/Logging/LogAssert.h"

void ReportAssertionFailure(const char* condition, const char* file, int line)
{
    // A failure while reporting one (the logging itself broke an invariant) only stops.
    static std::atomic<bool> s_Reporting{false};
    if (!s_Reporting.exchange(true, std::memory_order_acq_rel))
    {
        char text[1024];
        std::snprintf(text, sizeof(text), "Assertion failed: %s (%s:%d)", condition, file, line);
        // Standard error first: the logging may be the part that is broken, or be inside a message.
        std::fprintf(stderr, "%s\n", text);
        std::fflush(stderr);
        EmitLogMessage(text, 0, file, line, kLogModeAssert, 0, 0, 0);
    }
    std::abort();
}
