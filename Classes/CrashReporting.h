// The shell's glue around the crash-report collector: start it first thing, save a report left by
// the previous run into "CrashReports", chain an uncaught-exception logger, and append the
// application's and engine's identity to the report of a crash while it is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The start-up sequence; called first by the shell's initialisation.
void ShellStartCrashReporter();
// "<caches>/CrashReports" (the last caches entry).
std::string EngineCrashReporterInit();
// Installs the crash callback and captures the identity; a second call logs and changes nothing.
void EngineCrashReporterAddCallback();

// The uncaught-exception handler chain: `name`, `reason` and `stack` describe the exception.
typedef void (*UncaughtExceptionHandler)(const char* name, const char* reason, const char* stack);
UncaughtExceptionHandler GetUncaughtExceptionHandler();
void SetUncaughtExceptionHandler(UncaughtExceptionHandler handler);
// Reports an exception to the installed handler, as the runtime does for one nobody caught.
void RaiseUncaughtException(const char* name, const char* reason, const char* stack);

// Writes the identity record for the captured values into `buffer` (at most `capacity` bytes);
// returns the bytes needed. The crash callback writes the same bytes.
size_t CrashReporterEncodeIdentityRecord(uint8_t* buffer, size_t capacity);
// ShellStartScriptCrashReporting (the scripts' CrashReporting.Init) is declared in the shell
// interface; its project id and version join the identity record.
// Test control: forgets the installation and the scripts' start, so the next add captures the
// identity again.
void CrashReporterGlueResetForTests();
