#include "Platform/Darwin/SystemLog.h"
#include <cstdio>
#include <deque>
#include <mutex>

namespace
{
    std::mutex& SystemLogMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    std::deque<SystemLogEntry>& SystemLogEntries()
    {
        static std::deque<SystemLogEntry> entries;
        return entries;
    }
}

void SystemLogWrite(int level, const char* text)
{
    std::lock_guard<std::mutex> lock(SystemLogMutex());
    std::deque<SystemLogEntry>& entries = SystemLogEntries();
    if (entries.size() >= kSystemLogMaxEntries)
        entries.pop_front();
    entries.push_back(SystemLogEntry{level, text != nullptr ? text : ""});
}

void SystemLogWriteV(int level, const char* format, va_list args)
{
    if (format == nullptr)
        return;
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    std::string text(size_t(length), '\0');
    va_copy(copy, args);
    vsnprintf(text.data(), size_t(length) + 1, format, copy);
    va_end(copy);
    SystemLogWrite(level, text.c_str());
}

std::vector<SystemLogEntry> SystemLogCopyEntries()
{
    std::lock_guard<std::mutex> lock(SystemLogMutex());
    const std::deque<SystemLogEntry>& entries = SystemLogEntries();
    return std::vector<SystemLogEntry>(entries.begin(), entries.end());
}

void SystemLogClear()
{
    std::lock_guard<std::mutex> lock(SystemLogMutex());
    SystemLogEntries().clear();
}
