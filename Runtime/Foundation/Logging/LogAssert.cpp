#include "Runtime/Foundation/Logging/LogAssert.h"
#include <atomic>
#include <cstdio>
#include <cstring>
#include <list>
#include <set>
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

namespace
{
    // Hooks and settings are set on the main thread during start-up and shutdown and read by any
    // thread that logs.
    std::atomic<PreLogHook> g_PreLogHook{nullptr};
    std::atomic<ConsolePrintHook> g_ConsolePrintHook{nullptr};
    std::atomic<ConsoleLogTypePrefixHook> g_ConsoleLogTypePrefixHook{nullptr};
    std::atomic<int32_t> g_StackTraceLogType{kStackTraceLogScriptOnly};

    // Set while this thread dispatches a message: a message raised meanwhile (by a listener or a
    // hook) is dropped instead of recursing.
    thread_local bool t_InsideLogging = false;

    typedef std::list<LogHandler, StlLabelAllocator<LogHandler, kMemLog>> LogHandlerList;
    std::atomic<LogHandlerList*> g_LogHandlers{nullptr};

    constinit LogMessageCallbackArray g_LogMessageCallbacks;

    struct LogOnceKey
    {
        std::string text;
        int32_t mode;
        int32_t instanceID;
    };

    struct LogOnceKeyLess
    {
        bool operator()(const LogOnceKey& a, const LogOnceKey& b) const
        {
            if (a.instanceID != b.instanceID)
                return a.instanceID < b.instanceID;
            if (a.mode != b.mode)
                return a.mode < b.mode;
            return a.text < b.text;
        }
    };

    typedef std::set<LogOnceKey, LogOnceKeyLess, StlLabelAllocator<LogOnceKey, kMemUtility>> LogOnceSet;
    RuntimeStatic<LogOnceSet> g_LogMessagesOnce(kMemUtility, 16, "LogMessages", nullptr, kRuntimeStaticCreateOnInit, 0);

    enum { kFormatBufferSize = 10240, kDefaultLongMessageLineLength = 1023 };

    int ConsolePrintAtLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    int ConsolePrintAtLevel(int level, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        int result = ConsolePrintV(level, format, args);
        va_end(args);
        return result;
    }

    void CallLogHandler(LogHandler handler, LogType type, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        handler(type, format, args);
        va_end(args);
    }
}

LogMessageCallbackArray& GetLogMessageCallbacks()
{
    return g_LogMessageCallbacks;
}

LogType LogTypeFromMode(int32_t mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x200002)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int ConsoleLevelFromMode(int32_t mode)
{
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x200002)
        return 1;
    return 0;
}

void SetPreLogHook(PreLogHook hook) { g_PreLogHook.store(hook, std::memory_order_release); }
PreLogHook GetPreLogHook() { return g_PreLogHook.load(std::memory_order_acquire); }
void SetConsolePrintHook(ConsolePrintHook hook) { g_ConsolePrintHook.store(hook, std::memory_order_release); }
ConsolePrintHook GetConsolePrintHook() { return g_ConsolePrintHook.load(std::memory_order_acquire); }
void SetConsoleLogTypePrefixHook(ConsoleLogTypePrefixHook hook) { g_ConsoleLogTypePrefixHook.store(hook, std::memory_order_release); }
ConsoleLogTypePrefixHook GetConsoleLogTypePrefixHook() { return g_ConsoleLogTypePrefixHook.load(std::memory_order_acquire); }
void SetStackTraceLogType(int32_t type) { g_StackTraceLogType.store(type, std::memory_order_relaxed); }
int32_t GetStackTraceLogType() { return g_StackTraceLogType.load(std::memory_order_relaxed); }

void RegisterLogHandler(LogHandler handler)
{
    LogHandlerList* list = g_LogHandlers.load(std::memory_order_acquire);
    if (list == nullptr)
    {
        list = VEXEL_NEW(LogHandlerList, kMemLog);
        if (list == nullptr)
            return;
        g_LogHandlers.store(list, std::memory_order_release);
    }
    list->push_back(handler);
}

void EmitLogMessage(const char* message, int32_t errorNumber, const char* file, int32_t line,
                    int32_t mode, int32_t instanceID, int32_t identifier, uint64_t extra)
{
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";
    std::string listenerStackTrace;
    std::string consoleStackTrace;
    std::string fileString(file);
    int32_t localLine = line;
    if (PreLogHook hook = GetPreLogHook())
    {
        std::string messageCopy(message);
        hook(messageCopy, listenerStackTrace, consoleStackTrace, errorNumber, fileString, &localLine, mode, instanceID);
    }
    if (GetStackTraceLogType() == kStackTraceLogNone)
    {
        listenerStackTrace.clear();
        consoleStackTrace.clear();
    }
    FormatAndDispatchLog(message, listenerStackTrace.c_str(), consoleStackTrace.c_str(), errorNumber,
                         fileString.c_str(), localLine, mode, instanceID, identifier, extra);
}

void FormatAndDispatchLog(const char* message, const char* listenerStackTrace, const char* consoleStackTrace,
                          int32_t errorNumber, const char* file, int32_t line, int32_t mode, int32_t instanceID,
                          int32_t, uint64_t)
{
    (void)instanceID;
    LogType type = LogTypeFromMode(mode);
    if (t_InsideLogging)
        return;
    // Cleared on every way out, including an exception thrown through a listener.
    struct InsideLoggingScope
    {
        InsideLoggingScope() { t_InsideLogging = true; }
        ~InsideLoggingScope() { t_InsideLogging = false; }
    } insideLogging;

    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    LogMessageCallbackArray& listeners = GetLogMessageCallbacks();
    if (listeners.GetCount() != 0)
    {
        std::string messageText(message);
        std::string stackTrace(listenerStackTrace != nullptr ? listenerStackTrace : "");
        listeners.Invoke(messageText, stackTrace, type, CurrentThread::IsMainThread());
    }

    // The console's prefix of the type goes before the message's first line.
    std::string consoleText;
    if (ConsoleLogTypePrefixHook prefixHook = GetConsoleLogTypePrefixHook())
        if (const char* prefix = prefixHook(type))
            consoleText = prefix;
    const size_t prefixLength = consoleText.size();
    consoleText += message;
    if (consoleStackTrace != nullptr)
    {
        consoleText += '\n';
        consoleText += consoleStackTrace;
    }

    if (LogHandlerList* handlers = g_LogHandlers.load(std::memory_order_acquire))
    {
        for (LogHandler handler : *handlers)
        {
            if (errorNumber != 0)
                CallLogHandler(handler, type, "%s (Error: %d)\n\n", message, errorNumber);
            else
                CallLogHandler(handler, type, "%s\n\n", message);
        }
    }

    int level = ConsoleLevelFromMode(mode);
    bool multiLine = consoleText.find('\n', prefixLength) != std::string::npos;
    if (errorNumber != 0)
    {
        if (multiLine)
            ConsolePrintAtLevel(level, "%s \n(Error: %i Filename: %s Line: %i)\n\n", consoleText.c_str(), errorNumber, file, line);
        else
            ConsolePrintAtLevel(level, "%s (Error: %i Filename: %s Line: %i)\n", consoleText.c_str(), errorNumber, file, line);
    }
    else if (GetStackTraceLogType() != kStackTraceLogNone || (mode & 0x300) != 0)
    {
        if (multiLine)
            ConsolePrintAtLevel(level, "%s \n(Filename: %s Line: %i)\n\n", consoleText.c_str(), file, line);
        else
            ConsolePrintAtLevel(level, "%s (Filename: %s Line: %i)\n", consoleText.c_str(), file, line);
    }
    else
    {
        consoleText.resize(prefixLength);
        consoleText += message;
        ConsolePrintAtLevel(level, "%s\n", consoleText.c_str());
    }
}

int ConsolePrintV(int level, const char* format, va_list args)
{
    if (format == nullptr)
        return 0;
    if (ConsolePrintHook hook = GetConsolePrintHook())
    {
        va_list hookArgs;
        va_copy(hookArgs, args);
        int result = hook(level, format, hookArgs);
        va_end(hookArgs);
        if (result == 0)
            return 0;
    }
    FILE* out = stdout;
    if (out == nullptr)
        return 0;
    va_list printArgs;
    va_copy(printArgs, args);
    int written = vfprintf(out, format, printArgs);
    va_end(printArgs);
    fflush(out);
    return written;
}

int ConsolePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ConsolePrintV(kConsolePrintLevelPlain, format, args);
    va_end(args);
    return result;
}

std::string FormatStringV(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    buffer[0] = '\0';
    if (format != nullptr)
    {
        va_list copy;
        va_copy(copy, args);
        if (vsnprintf(buffer, sizeof(buffer), format, copy) < 0)
            buffer[0] = '\0';
        va_end(copy);
    }
    return std::string(buffer);
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

void LogMessageOnce(const std::string& message, int32_t mode, int32_t instanceID)
{
    if (LogOnceSet* once = g_LogMessagesOnce.Get())
    {
        if (!once->insert(LogOnceKey{message, mode, instanceID}).second)
            return;
    }
    EmitLogMessage(message.c_str(), 0, "", 0, mode, instanceID, 0, 0);
}

void ClearLogMessagesOnce()
{
    if (LogOnceSet* once = g_LogMessagesOnce.Get())
        once->clear();
}

void CleanupLogging()
{
    LogHandlerList* handlers = g_LogHandlers.exchange(nullptr, std::memory_order_acq_rel);
    VEXEL_DELETE(handlers, kMemLog);
}

void PrintLongMessageByLines(const char* text, int32_t maxLineLength)
{
    if (text == nullptr)
        return;
    // Any limit below 1 would never make progress; it means the default as -1 does.
    size_t limit = maxLineLength > 0 ? size_t(maxLineLength) : size_t(kDefaultLongMessageLineLength);
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };

    const char* p = text;
    while (isBreak(*p))
        ++p;
    while (*p != '\0')
    {
        const char* end = p;
        while (*end != '\0' && !isBreak(*end))
            ++end;
        while (p < end)
        {
            size_t length = size_t(end - p) < limit ? size_t(end - p) : limit;
            std::string piece(p, length);
            ConsolePrintf("%s\n", piece.c_str());
            p += length;
        }
        while (isBreak(*p))
            ++p;
    }
}
