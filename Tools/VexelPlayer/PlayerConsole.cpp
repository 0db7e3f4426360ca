#include "Tools/VexelPlayer/PlayerConsole.h"
#include <atomic>
#include <cstdio>
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"

namespace
{
    // Indexed by LogType; messages come from any thread.
    constexpr int kLogTypeCount = 5;
    std::atomic<uint64_t> s_Counts[kLogTypeCount];

    void CountMessage(const std::string&, const std::string&, LogType type, bool)
    {
        if (int(type) >= 0 && int(type) < kLogTypeCount)
            s_Counts[type].fetch_add(1, std::memory_order_relaxed);
    }
}

void InstallPlayerConsole()
{
    SetConsoleLogTypePrefixHook(&PlayerConsoleMarker);
    if (!GetLogMessageCallbacks().IsRegistered(&CountMessage))
        GetLogMessageCallbacks().Register(&CountMessage);
}

uint64_t PlayerConsoleMessageCount(LogType type)
{
    return int(type) >= 0 && int(type) < kLogTypeCount ? s_Counts[type].load(std::memory_order_relaxed) : 0;
}

void PrintPlayerLogCounts()
{
    std::printf("%s%llu errors, %llu asserts, %llu exceptions, %llu warnings, %llu logs\n", kPlayerLogCountsLine,
                static_cast<unsigned long long>(PlayerConsoleMessageCount(kLogTypeError)),
                static_cast<unsigned long long>(PlayerConsoleMessageCount(kLogTypeAssert)),
                static_cast<unsigned long long>(PlayerConsoleMessageCount(kLogTypeException)),
                static_cast<unsigned long long>(PlayerConsoleMessageCount(kLogTypeWarning)),
                static_cast<unsigned long long>(PlayerConsoleMessageCount(kLogTypeLog)));
}
