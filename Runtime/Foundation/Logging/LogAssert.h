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

enum StackTraceLogType : int32_t
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2
};

// Level given to the console print hook by plain console prints.
enum { kConsolePrintLevelPlain = 5 };

// The scripting bridge's hook: fills the listener and console stack traces and may change the
// file and line. Changes to the message copy are not used; the result is ignored.
typedef int (*PreLogHook)(std::string& message, std::string& listenerStackTrace, std::string& consoleStackTrace,
                          int32_t errorNumber, std::string& file, int32_t* line, int32_t mode, int32_t instanceID);
// Returns 0 when it printed the text itself; anything else lets standard output print it too.
typedef int (*ConsolePrintHook)(int level, const char* format, va_list args);
// Receives every dispatched message as a format and its arguments.
typedef void (*LogHandler)(LogType type, const char* format, va_list args);
// The text the console writes before a message of the type (null or empty: nothing), so that a
// reader of the console tells the levels apart without reading the message.
typedef const char* (*ConsoleLogTypePrefixHook)(LogType type);

// The central entry of every message. The identifier and extra value play no part in logging.
void EmitLogMessage(const char* message, int32_t errorNumber, const char* file, int32_t line,
                    int32_t mode, int32_t instanceID, int32_t identifier, uint64_t extra);
// The second half of EmitLogMessage, for callers that supply their own stack traces (null: none).
void FormatAndDispatchLog(const char* message, const char* listenerStackTrace, const char* consoleStackTrace,
                          int32_t errorNumber, const char* file, int32_t line, int32_t mode, int32_t instanceID,
                          int32_t identifier, uint64_t extra);

LogType LogTypeFromMode(int32_t mode);
// The level handed to the console print hook for a message of this mode.
int ConsoleLevelFromMode(int32_t mode);

void SetPreLogHook(PreLogHook hook);
PreLogHook GetPreLogHook();
void SetConsolePrintHook(ConsolePrintHook hook);
ConsolePrintHook GetConsolePrintHook();
void SetConsoleLogTypePrefixHook(ConsoleLogTypePrefixHook hook);
ConsoleLogTypePrefixHook GetConsoleLogTypePrefixHook();
void SetStackTraceLogType(int32_t type);
int32_t GetStackTraceLogType();
// Handlers are kept in a list created on the first registration and destroyed by CleanupLogging.
void RegisterLogHandler(LogHandler handler);

int ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ConsolePrintV(int level, const char* format, va_list args);

// Formatted text is cut at 10239 characters.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

// Logs a message once per {text, mode, instance id} until ClearLogMessagesOnce.
void LogMessageOnce(const std::string& message, int32_t mode, int32_t instanceID);
void ClearLogMessagesOnce();

// Releases the logging state; once, from the runtime clean-up.
void CleanupLogging();

// Prints a long text line by line, cutting lines longer than maxLineLength (-1: 1023); empty lines vanish.
void PrintLongMessageByLines(const char* text, int32_t maxLineLength = -1);

#define VEXEL_LOG_AT(message, mode, instanceID) \
    EmitLogMessage((message), 0, __FILE__, __LINE__, (mode), (instanceID), 0, 0)
#define ErrorString(message) VEXEL_LOG_AT(message, kLogModeError, 0)
#define ErrorStringObject(message, instanceID) VEXEL_LOG_AT(message, kLogModeError, instanceID)
#define WarningString(message) VEXEL_LOG_AT(message, kLogModeScriptingWarning, 0)
#define WarningStringObject(message, instanceID) VEXEL_LOG_AT(message, kLogModeScriptingWarning, instanceID)
#define LogString(message) VEXEL_LOG_AT(message, kLogModeLog, 0)
// An error about an object whose console trailer names no source file (file "", line 0): the
// messages about data, where the engine's own source location means nothing to the reader.
#define ErrorStringObjectWithoutFile(message, instanceID) EmitLogMessage((message), 0, "", 0, kLogModeError, (instanceID), 0, 0)
