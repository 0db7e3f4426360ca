// Test helper: captures console output and log-listener calls while in scope, and restores the
// previous console print hook and stack-trace setting afterwards.
#pragma once
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"

class LogCapture
{
public:
    struct Print
    {
        int level;
        std::string text;
    };
    struct Message
    {
        std::string message;
        std::string stackTrace;
        LogType type;
        bool isMainThread;
    };

    // passToStandardOutput: the hook's result lets standard output print as well.
    explicit LogCapture(bool passToStandardOutput = false)
        : m_PreviousHook(GetConsolePrintHook()), m_PreviousStackTraceType(GetStackTraceLogType())
    {
        Current() = this;
        s_PassThrough = passToStandardOutput;
        SetConsolePrintHook(&Hook);
        GetLogMessageCallbacks().Register(&Listener);
    }

    ~LogCapture()
    {
        GetLogMessageCallbacks().Unregister(&Listener);
        SetConsolePrintHook(m_PreviousHook);
        SetStackTraceLogType(m_PreviousStackTraceType);
        Current() = nullptr;
    }

    std::vector<Print> Prints() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Prints;
    }
    std::vector<Message> Messages() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Messages;
    }
    // Everything printed, concatenated.
    std::string Text() const
    {
        std::string all;
        for (const Print& print : Prints())
            all += print.text;
        return all;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Prints.clear();
        m_Messages.clear();
    }

private:
    static LogCapture*& Current()
    {
        static LogCapture* current = nullptr;
        return current;
    }

    static int Hook(int level, const char* format, va_list args)
    {
        std::string text = FormatStringV(format, args);
        if (LogCapture* self = Current())
        {
            std::lock_guard<std::mutex> lock(self->m_Mutex);
            self->m_Prints.push_back(Print{level, text});
        }
        return s_PassThrough ? 1 : 0;
    }

    static void Listener(const std::string& message, const std::string& stackTrace, LogType type, bool isMainThread)
    {
        if (LogCapture* self = Current())
        {
            std::lock_guard<std::mutex> lock(self->m_Mutex);
            self->m_Messages.push_back(Message{message, stackTrace, type, isMainThread});
        }
    }

    static inline bool s_PassThrough = false;
    ConsolePrintHook m_PreviousHook;
    int32_t m_PreviousStackTraceType;
    mutable std::mutex m_Mutex;
    std::vector<Print> m_Prints;
    std::vector<Message> m_Messages;
};
