#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"

namespace
{
// Set once on the main thread during start-up, before other threads exist; read-only after.
int32_t g_ArgumentCount = 0;
const char* const* g_Arguments = nullptr;
bool g_BatchMode = false;
bool g_Automated = false;
bool g_RunNativeTests = false;

bool IsSwitch(const char* argument, const char* name)
{
    return argument != nullptr && argument[0] == '-' && StrICmp(argument + 1, name) == 0;
}

int32_t FindSwitch(const char* name)
{
    for (int32_t i = 0; i < g_ArgumentCount; ++i)
        if (IsSwitch(g_Arguments[i], name))
            return i;
    return -1;
}
}

void ParseCommandLine(int32_t argc, const char* const* argv)
{
    g_ArgumentCount = argv != nullptr && argc > 0 ? argc : 0;
    g_Arguments = argv;
    g_BatchMode = HasCommandLineArgument("batchmode");
    g_Automated = HasCommandLineArgument("automated");
    g_RunNativeTests = HasCommandLineArgument("runNativeTests");

    if (HasCommandLineArgument("stackTraceLogType"))
    {
        const std::string value = GetCommandLineArgumentValue("stackTraceLogType");
        if (value == "None")
            SetStackTraceLogType(0);
        else if (value == "ScriptOnly")
            SetStackTraceLogType(1);
        else if (value == "Full")
            SetStackTraceLogType(2);
    }
}

int32_t GetCommandLineArgumentCount() { return g_ArgumentCount; }
const char* const* GetCommandLineArguments() { return g_Arguments; }

bool HasCommandLineArgument(const char* name)
{
    return FindSwitch(name) >= 0;
}

std::vector<std::string> GetCommandLineArgumentValues(const char* name)
{
    std::vector<std::string> values;
    const int32_t index = FindSwitch(name);
    if (index < 0)
        return values;
    for (int32_t i = index + 1; i < g_ArgumentCount; ++i)
    {
        const char* argument = g_Arguments[i];
        if (argument == nullptr || argument[0] == '-')
            break;
        values.emplace_back(argument);
    }
    return values;
}

std::string GetCommandLineArgumentValue(const char* name)
{
    std::vector<std::string> values = GetCommandLineArgumentValues(name);
    return values.empty() ? std::string() : values.front();
}

bool IsInteractiveMode()
{
    return !g_BatchMode && !g_Automated;
}

bool IsRunningNativeTests()
{
    return g_RunNativeTests;
}
