// The engine's one logging path: EmitLogMessage, console printing and message formatting.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

// Derived from the log mode for listeners and handlers.
enum LogType : int32_t
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4
};

// Log mode bits given by callers.
enum LogMode : int32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeFatal = 0x10,
    kLogModeAssetImportError = 0x40,
    kLogModeAssetImportWarning = 0x80,
    kLogModeScriptingError = 0x100,
    kLogModeScriptingWarning = 0x200,
    kLogModeScriptingLog = 0x400,
    kLogModeScriptCompileError = 0x800,
    kLogModeScriptCompileWarning = 0x1000,
    kLogModeStickyError = 0x2000,
    kLogModeMayIgnoreLineNumber = 0x4000,
    kLogModeReportBug = 0x8000,
    kLogModeScriptingException = 0x20000,
    kLogModeDontExtractStacktrace = 0x40000,
    kLogModeGraphCompileError = 0x100000,
    kLogModeScriptingAssertion = 0x200000
};

void EmitLogMessage(const char* message, int32_t errorNumber, const char* file, int32_t line,
                    int32_t mode, int32_t instanceID, int32_t identifier, uint64_t extra);

int ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ConsolePrintV(int level, const char* format, va_list args);

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

#define VEXEL_LOG_AT(message, mode, instanceID) \
    EmitLogMessage((message), 0, __FILE__, __LINE__, (mode), (instanceID), 0, 0)
#define ErrorString(message) VEXEL_LOG_AT(message, kLogModeError, 0)
#define ErrorStringObject(message, instanceID) VEXEL_LOG_AT(message, kLogModeError, instanceID)
#define WarningString(message) VEXEL_LOG_AT(message, kLogModeScriptingWarning, 0)
#define WarningStringObject(message, instanceID) VEXEL_LOG_AT(message, kLogModeScriptingWarning, instanceID)
#define LogString(message) VEXEL_LOG_AT(message, kLogModeLog, 0)
