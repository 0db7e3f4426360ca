// VEXEL_ASSERT: an invariant the code relies on, where a broken one would corrupt memory or data
// (an index out of range, a state out of order, a lock not held). With VEXEL_ASSERTIONS set (every
// build but Release) a false condition is reported through the engine's logging with its text,
// file and line, also written to standard error, and the process stops at once. In a Release build
// the condition is not evaluated.
#pragma once

#ifndef VEXEL_ASSERTIONS
#define VEXEL_ASSERTIONS 0
#endif

// Reports the failed condition and aborts; never returns.
[[noreturn]] void ReportAssertionFailure(const char* condition, const char* file, int line);

#if VEXEL_ASSERTIONS
#define VEXEL_ASSERT(condition) \
    (static_cast<bool>(condition) ? static_cast<void>(0) : ReportAssertionFailure(#condition, __FILE__, __LINE__))
#else
#define VEXEL_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
